/*
 * Builds the program's simple dialog boxes and turns the id the player activates into each
 * caller's return code. A box is filled between NewBox and PlaceBox, then RunScreen shows it and
 * gives the id. The dlg functions offer those steps singly, to be called in that order, while the
 * others run the whole sequence themselves. ListMsg only adds a line to the box being built.
 */
#include "ui/dialogs/dialogs.h"

#include <SDL.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/base/dialogs.h"
#include "core/base/fatal.h"
#include "core/base/notice.h"
#include "gfx/frame/frame.h"
#include "ui/toolkit/gui.h"

constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
constexpr int GLYPH_MINUS = 247, GLYPH_PLUS = 245;
// ID_STEPOK stands apart because plusminus uses 1 and 2 for its steps.
enum { ID_OK = 1, ID_CANCEL = 2, ID_STEPOK = 999 };

void dlgnew() { NewBox(); }
// Text goes through "%s", so percent signs in it stay literal.
void dlgtext(int id, const char *text) { AddBoxText(id, "%s", text ? text : ""); }
void dlgplace() { PlaceBox(-1, -1); }
int dlgrun() { return RunScreen(1, 0); }

// Makes one step per call: 1 for plus, -1 for minus, 0 for Ok. The value is only shown; the caller
// must change it and call again.
int plusminus(const char *title, const char *text, const char *help, int value, int plus, int minus)
{
    for (int pass = 0;; pass++) {
        NewBox();
        if (pass > 0) SetBoxFade(0);
        SetTooltipFade(0);
        SetBoxMinWidth(300);
        SetBoxMaxWidth(300);
        AddLargeText(0, "%s", title ? title : "");
        AddGap(4);
        AddBoxText(0, "%s", text ? text : "");
        AddGap(2);
        BoxAlign(IT_LEFT);
        SetTextSize(22);
        SetNewLine(0);
        TabTo(120);
        // With minus 0 the sign is plain text under id 0 and gets no shortcut below, so that step
        // cannot be chosen; plus works alike.
        AddBoxText(minus ? 2 : 0, "%c", GLYPH_MINUS);
        TabTo(140);
        AddBoxText(0, "%d ", value);
        TabTo(175);
        AddBoxText(plus ? 1 : 0, "%c", GLYPH_PLUS);
        SetNewLine(1);
        BoxAlign(IT_CENTRE);
        AddGap(3);
        if (help && help[0]) SetIdleTooltip("%s", help);
        AddBoxText(ID_STEPOK, "Ok");
        AddShortcut(ID_STEPOK, KEY_ENTER);
        AddShortcut(ID_STEPOK, KEY_ESCAPE);
        if (plus) {
            AddShortcut(1, '+');
            AddShortcut(1, 'u');
            AddShortcut(1, SDLK_UP);
        }
        if (minus) {
            AddShortcut(2, '-');
            AddShortcut(2, 'd');
            AddShortcut(2, SDLK_DOWN);
        }
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        SetBoxFade(0);
        SetTooltipFade(1);
        if (r == ID_STEPOK) return 0;
        if (r == 1) return 1;
        if (r == 2) return -1;
    }
}

// The window's form of inpline (core/base/dialogs.h): the buffer already
// holds the starting text, which the field shows until the first key.
static int entrybox(const char *title, char *buffer, int length, int cancel, int wait)
{
    // Gives 1 for Ok, 0 for Cancel and -1 when the screen ends without an id and wait is 0;
    // otherwise the box is built again.
    for (;;) {
        NewBox();
        SetBoxTitle("%s", title);
        AddTextInput(buffer, length, ID_OK, "%s", "");
        AddGap(3);
        AddBoxText(ID_OK, "Ok");
        if (cancel) AddBoxText(ID_CANCEL, "Cancel");
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        defaultentry[0] = 0;
        if (r == ID_CANCEL && cancel) {
            // Cancelling drops the starting text too.
            buffer[0] = 0;
            return 0;
        }
        if (r == 0 && !wait) return -1;
        if (r == ID_OK) return 1;
    }
}

// Gives 1 for Ok and 2 for Cancel, and clears whatever the buffer held. The buffer must have room
// for SCROLLTEXT.
int inpscroll(const char *title, char *buffer)
{
    if (!title || !buffer) {
        fatal("inpscroll: bad ptr");
        return 2;
    }
    buffer[0] = 0;
    for (;;) {
        NewBox();
        AddBoxText(0, "%s", title);
        AddGap(4);
        SetTextScale(0.85f);
        AddTextArea(0, buffer, SCROLLTEXT);
        SetTextScale(1);
        AddGap(3);
        AddBoxText(ID_OK, "Ok");
        AddBoxText(ID_CANCEL, "Cancel");
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        if (r == ID_OK) return 1;
        if (r == ID_CANCEL) {
            buffer[0] = 0;
            return 2;
        }
    }
}

// A cancelid of 0 leaves the button out.
int infobox(int cancelid, const char *title, const char *text)
{
    NewBox();
    SetBoxMaxWidth(600);
    AddLargeText(0, "%s", title ? title : "");
    AddGap(4);
    AddBoxText(0, "%s", text ? text : "");
    AddGap(2);
    if (cancelid) AddBoxText(cancelid, "Cancel");
    PlaceBox(-1, -1);
    return RunScreen(1, 0);
}

int ShowText(const char *format, ...)
{
    // Longer text is cut to 4,999 characters.
    char t[5000];
    va_list ap;
    va_start(ap, format);
    vsnprintf(t, sizeof t, format, ap);
    va_end(ap);
    if (!windowshown()) return 0;
    NewBox();
    SetBoxMaxWidth(500);
    AddBoxText(0, "%s", t);
    PlaceBox(-1, -1);
    return RunScreen(0, 0);
}

void ListMsg(const char *format, ...)
{
    char t[1001];
    va_list ap;
    va_start(ap, format);
    vsnprintf(t, sizeof t, format, ap);
    va_end(ap);
    // The formatted text is passed as an argument, so a percent sign in it is not read as a format
    // again.
    AddBoxText(0, "%s", t);
}

// Initialising this constant stores entrybox as the entry form; the comma expression then yields
// 0.
[[maybe_unused]] static const int entryset = (noticeforms.entry = entrybox, 0);
