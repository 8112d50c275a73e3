// "Load Pretender God": the nation's saved gods, one of which is checked and
// brought into the game being made.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "gfx/window/input.h"
#include "ui/gods/designer.h"
#include "ui/toolkit/gui.h"
#include "world/gods/design.h"

screenrows loadgodrows(int n, int selected)
{
    screenrows rows;
    for (int slot = 0; slot < MAXNEWLORDS; slot++) {
        char name[100];
        int got = savedgodname(n, slot, name, sizeof name);
        // A negative answer leaves the slot out, while 0 still gets a row, as a bad file, so that
        // it can be selected and deleted. Ids follow the slot and not the row: slot 3 is 103 even
        // when the slots before it are empty.
        if (got < 0) continue;
        screenrow r{ROW_SLOT + slot, got ? name : "<Bad file>"};
        r.selected = slot == selected;
        rows.push_back(r);
    }
    if (rows.empty()) {
        rows.push_back({0, "No saved Pretender Gods available for this nation."});
    } else {
        rows.push_back({LP_LOAD, "Load Pretender"});
        rows.push_back({LP_DELETE, "Delete Pretender"});
    }
    rows.push_back({LP_CANCEL, "Cancel"});
    return rows;
}

int loadpretender(int n, int, const char *gname, char *password)
{
    // Emptied first, so that Cancel returns an empty password.
    password[0] = 0;
    int selected = -1;
    for (;;) {
        // Built anew each pass, so that the list follows a selection or a deletion.
        screenrows rows = loadgodrows(n, selected);
        SaveListScroll(1);
        NewBox();
        SetBoxTitle("Load Pretender God for %s", nation[n].name);
        SetTextScale(0.85f);
        for (const screenrow &r : rows) {
            if (r.id >= ROW_SLOT) {
                AddListRow(r.id, r.selected, "%s", r.text.c_str());
                continue;
            }
            if (r.id == LP_LOAD || r.id == LP_CANCEL) AddGap(3);
            addrow(r);
        }
        AddShortcut(LP_CANCEL, key_escape);
        UseListScroll(1);
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == LP_CANCEL) return 0;
        if (id >= ROW_SLOT && id < ROW_SLOT + MAXNEWLORDS) {
            selected = id - ROW_SLOT;
        } else if (id == LP_LOAD && selected >= 0) {
            // Load and Delete are shown even with no slot selected; the test on selected makes
            // them do nothing then.
            const char *why = "";
            if (loaddesign(selected, gname, &why)) {
                // The caller's buffer must hold GODPASSLEN + 1 characters, the end mark included.
                strcpyn(password, godesign.password, GODPASSLEN + 1);
                return 1;
            }
            // The reason goes to the log and the player gets the general message; the slot stays
            // selected.
            dbgprint("Load Pretender slot %d: %s\n", selected, why);
            OkMsg("Load failed");
        } else if (id == LP_DELETE && selected >= 0) {
            char path[PATHLEN];
            // The name is the nation's stem and the slot, so slot 3 ends in _3.2h.
            snprintf(path, sizeof path, "%s/newlords/%s_%d.2h", savepath, nationstem(n), selected);
            unlink(path);
            // Without this a second Delete or a Load would still aim at the slot just removed.
            selected = -1;
        }
    }
}
