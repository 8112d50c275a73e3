// The ready-made modal dialogs of the screens: simple menus, the number
// chooser, the multi-line entry and the information box, the one-frame
// text panel and the line added to a box. Each builds its own box and runs
// the frame function until it has its answer. The one-line entries
// (inpline, inpstr, inpnbr), OkMsg and progressbox are called through
// core/base, whose window forms are the boxes of this folder.
#pragma once

// Simple menus: a new box, a text with an id (shown literally), the box
// placed centred, and the frame function run until an id comes back.
void dlgnew();
void dlgtext(int id, const char *text);
void dlgplace();
int dlgrun();

// The number chooser: the title, the text and the value with a minus and a
// plus glyph, the help as the idle tooltip. 1 a step up, -1 a step down, 0
// "Ok" (Enter, Escape); a step not allowed is not offered. The caller
// applies the step and calls again; from the second pass on the box does
// not fade in.
int plusminus(const char *title, const char *text, const char *help, int value, int plus, int minus);

// A letter of up to 1,400 characters typed into buffer (which holds at
// least 1,401); Enter breaks lines. 1 "Ok" with the text, 2 "Cancel" with
// the buffer emptied. A missing title or buffer is fatal.
int inpscroll(const char *title, char *buffer);
constexpr int SCROLLTEXT = 1400;

// The title, the text and, with a cancel id other than 0, "Cancel": the id
// chosen.
int infobox(int cancelid, const char *title, const char *text);

// The formatted text on a box of one frame, not waited on: the frame
// function's answer.
int ShowText(const char *format, ...) __attribute__((format(printf, 1, 2)));
// One formatted line (at most 1,000 characters) added as plain text to the
// box being built.
void ListMsg(const char *format, ...) __attribute__((format(printf, 1, 2)));
