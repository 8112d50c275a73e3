// What the network screens share: their ids and keys, and the frame of a
// box that is built anew every frame the server or client loop runs.
#pragma once

#include "gfx/frame/frame.h"
#include "ui/prefs/prefsbox.h"
#include "ui/toolkit/gui.h"

namespace netbox {

constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
// Ids every network box uses; a nation's button is ROW_NATION + the
// nation, its marks MARK_ + the nation (shown, never answered).
enum { ID_OK = 1, ID_CANCEL = 2, ID_EXIT = 999, ROW_NATION = 1000, MARK_UNPLAYED = 2000, MARK_CLAIMED = 3000 };
static_assert(ROW_NATION + 80 <= MARK_UNPLAYED && MARK_UNPLAYED + 80 <= MARK_CLAIMED);

// The nation a row id names, or -1.
inline int nationof(int id, int base) { return id >= base && id < base + 80 ? id - base : -1; }

// One frame of the box that build() adds the items of: laid out centred,
// without a fade, keeping what the toolkit knew of the same box in the
// last frame, and drawn in the scene mode; the frame function's answer.
template <class Build> int boxframe(int mode, Build build)
{
    prefs::keptgui kept = prefs::keepgui();
    NewBox();
    SetBoxFade(0);
    build();
    PlaceBox(-1, -1);
    prefs::restoregui(kept);
    return RunScreen(0, mode);
}

// The nations' buttons two a row, so that a whole era fits the box: each
// a text by add(n) at the left of its half.
template <class Add> void tworows(const int *which, int count, Add add)
{
    BoxAlign(IT_LEFT);
    for (int k = 0; k < count; k++) {
        bool left = k % 2 == 0;
        SetNewLine(0);
        TabTo(left ? 0 : 210);
        add(which[k]);
        // SetNewLine(1) ends the row at the item added last.
        if (!left || k + 1 == count) SetNewLine(1);
    }
    BoxAlign(IT_CENTRE);
}

// A small square before a line: the line's nation is marked.
inline void mark(int id, float r, float g, float b) { AddColourBox(id, 10, r, g, b, 1); }

}  // namespace netbox
