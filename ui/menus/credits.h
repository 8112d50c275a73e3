// The closing credits: rows of text rolling up over the animated battle-map
// backdrop until a key or a click.
#pragma once

#include <functional>
#include <span>

struct creditrow {
    float size;        // text size; 0 the roll's end (it starts over), -1 the table's end
    float x;           // left edge, -1 centred
    float r, g, b, a;  // pure white takes the default credits colour
    const char *text;
};

// The roll in motion: the offset of its first row from the bottom of the
// screen and its speed in units a millisecond.
struct rollrec {
    float offset = 0;
    float speed = 0.04f;
};
// The roll of the last (or running) rollcredits, for those who watch it.
extern rollrec creditsroll;

// Shows the roll until the player presses Escape, Enter or space or clicks;
// nothing without a window someone can see. The frame time is capped at
// 10 ms meanwhile and restored.
void rollcredits();

// One frame's rows of the table at the roll's offset: add(row, y) for each
// row in view, from the top row down; when the end row has come up into
// view the roll goes back to its start.
void rollrows(std::span<const creditrow> rows, rollrec &roll, const std::function<void(const creditrow &, float)> &add);
// The roll moved on by ms milliseconds after wheel steps of the mouse
// wheel (up positive, each 0.02 faster).
void rollmove(rollrec &roll, int ms, int wheel);
