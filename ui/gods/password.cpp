/*
 * Runs its own small loop until Ok or Cancel comes, ignoring other ids. The text is typed into the
 * caller's buffer, which is therefore emptied at the start and again on Cancel.
 */
#include "ui/gods/password.h"

#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/toolkit/gui.h"

enum { PW_OK = 1, PW_CANCEL = 2 };

int passwordentry(const char *title, char *buffer, int length)
{
    buffer[0] = 0;
    NewBox();
    SetBoxTitle("%s", title);
    AddPasswordInput(buffer, length, PW_OK, "%s", "");
    AddGap(3);
    AddBoxText(PW_OK, "Ok");
    AddBoxText(PW_CANCEL, "Cancel");
    AddShortcut(PW_CANCEL, key_escape);
    PlaceBox(-1, -1);
    int ok = 0;
    for (;;) {
        int id = RunScreen(1, 0);
        if (id == PW_OK) {
            ok = 1;
            break;
        }
        if (id == PW_CANCEL) {
            buffer[0] = 0;
            break;
        }
    }
    // The field lets the keys go with the box.
    guistate.focus = nullptr;
    // A new empty box takes the place of the password box before the caller goes on.
    NewBox();
    return ok;
}
