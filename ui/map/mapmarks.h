// The world map's overlays are worked out as marks, one a GUI area to add
// with its builder's arguments, and then added to the GUI: what a province
// shows can be read without a window, and the adding is one place that
// watches the room left in the area table.
#pragma once

#include <cstdint>
#include <span>

enum {
    MK_SPRITE,   // AddSpriteArea: file, nr at x, y (lower left), w, h
    MK_PULSE,    // AddPulseSprite: the same, blinking with period p0
    MK_SPR40C,   // AddSprite40Centred: centred on x, y
    MK_SPR50C,   // AddSprite50Centred: centred on x, y the bottom
    MK_TINTED,   // AddColourSpriteArea in r, g, b, a
    MK_RECT,     // AGR in r, g, b, a
    MK_OUTLINE,  // AddRectOutline of thickness p0 in r, g, b, a
    MK_NAME,     // AddAreaText of province lnr's name, height h, centred on x, in r, g, b, a (-1 the text colour)
    MK_ARROW,    // AddArrowArea: width w, full length p0, angle p1, drawn length p2, alpha p3
};
struct mapmark {
    int16_t kind, file, nr;
    int16_t lnr;
    float x, y, w, h;
    float r, g, b, a;
    float p0, p1, p2, p3;
};

constexpr int MAXMARKS = 8192;

// Empties the marks being worked out; marks() are those made since.
void clearmarks();
std::span<const mapmark> marks();
// A mark of the kind at (x, y) of size (w, h), white, to be filled in. When
// the list is full (no province needs that many) it is not kept.
mapmark *addmark(int kind, int file, int nr, float x, float y, float w, float h);

// Adds the marks to the GUI's areas, as long as 2,000 areas are left for
// the screen's own panels and buttons; the first call of a pass that finds
// too few left says so in the log ("Warning: out of guiareas").
void putmarks(std::span<const mapmark> marks);
