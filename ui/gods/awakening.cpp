// "Choose Awakening": how the god begins the game.
#include <cstdio>

#include "core/base/fatal.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "gfx/window/input.h"
#include "ui/gods/designer.h"
#include "ui/toolkit/gui.h"
#include "world/gods/design.h"

void chooseawake(int n)
{
    if (n < 0 || n >= MAXNATIONS) fatal("DD: bad player");
    // The points line and the changes below belong to the design under way, so a missing or freed
    // god commander ends here, before a box is built.
    if (godesign.cnr < 0 || comfree(godesign.cnr)) fatal("DD: bad god");
    static const char *const states[3][2] = {
        {"Awake (0 points)", "An awake Pretender God will start in your home province on the first turn."},
        {"Dormant (gain 150 points)", "A dormant Pretender God will awake in a years time, give or take a few months."},
        {"Imprisoned (gain 250 points)",
         "An imprisoned Pretender God will break free in three years time, give or take half a year."},
    };
    // A choice is applied at once and the box built anew, so that the points left and the marked
    // row follow it; Exit merely leaves.
    for (;;) {
        NewBox();
        SetBoxTitle("Choose Awakening");
        SetTextScale(0.85f);
        AddBoxText(0, "%d points left", designpoints());
        AddGap(3);
        for (int s = GOD_AWAKE; s <= GOD_IMPRISONED; s++) {
            // The state serves as index into states and as offset from ROW_AWAKE: state 1 gets id
            // 11, and 11 - 10 gives it back below.
            AddListRow(int(ROW_AWAKE) + s, sovrant[n].awake == s, "%s", states[s][0]);
            AddTooltip("%s", states[s][1]);
        }
        AddGap(3);
        AddBoxText(AW_EXIT, "Exit");
        AddShortcut(AW_EXIT, key_escape);
        AddShortcut(AW_EXIT, key_return);
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == AW_EXIT) return;
        // An id outside the three rows, such as a negative one, changes nothing and the box comes
        // up again.
        if (id >= int(ROW_AWAKE) && id <= int(ROW_AWAKE) + GOD_IMPRISONED) setawakening(id - ROW_AWAKE);
    }
}
