/*
 * Lets a box already built be dismissed by key, then runs it.
 */
#include "ui/dialogs/waitok.h"

#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/toolkit/gui.h"

int waitok()
{
    AddShortcut(1, ' ');
    AddShortcut(1, 13);
    AddShortcut(1, key_escape);
    return RunScreen(1, 0);
}
