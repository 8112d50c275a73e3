/*
 * Puts a movement question to the player in a box and repeats until it has a usable answer; Remove
 * is accepted only when the caller allows it, matching the button's presence.
 */
#include "ui/orders/movequestion.h"

#include "core/base/dbg.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/toolkit/box.h"

enum { ID_REMOVE = 1, ID_STAY = 2 };

int askmove(const char *question, int removable)
{
    dbgprint1("movequestion %s\n", question);
    NewBox();
    AddBoxText(0, "%s", question);
    AddGap(3);
    if (removable) AddBoxText(ID_REMOVE, "Remove");
    AddBoxText(ID_STAY, "Stay");
    AddShortcut(ID_STAY, key_escape);
    PlaceBox(-1, -1);
    for (;;) {
        int id = RunScreen(1, 0);
        if (id == ID_REMOVE && removable) return MOVEQ_REMOVE;
        if (id == ID_STAY) return MOVEQ_STAY;
    }
}
