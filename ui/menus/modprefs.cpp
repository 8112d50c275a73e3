// The mod preferences screen and a mod's information screen, over the
// found-mod records and the enabled list of core/mods.
#include "ui/menus/modprefs.h"

#include <cstdio>

#include "core/base/config.h"
#include "core/base/modlist.h"
#include "core/base/paths.h"
#include "core/mods/mods.h"
#include "gfx/frame/frame.h"
#include "ui/prefs/prefs.h"
#include "ui/toolkit/box.h"

// Builds modal boxes and turns the number RunScreen returns back into a mod. Each pass of the list
// gives every found mod a row whose id carries its index and whether it is enabled, runs the box,
// acts on the answer and builds the box again, so a change shows at once. A negative answer is a
// right click on a row and opens the information box. Both screens read the modhead table, so the
// scan has to come before the first row.
constexpr int KEY_RETURN = 13, KEY_ESCAPE = 27;
constexpr char NARROWSPACE = char(164);

enum { ID_EXIT = 999, ROW_ENABLE = 1000, ROW_DISABLE = 2000, ROW_END = 3000 };
// Keeps the id ranges apart, so that an id names one mod and one action: 1003 enables mod 3, 2003
// disables it.
static_assert(ROW_ENABLE + MAXMODS <= ROW_DISABLE && ROW_DISABLE + MAXMODS <= ROW_END);

// The mod a row id (or its right click) stands for, -1 none.
static int rowof(int id, int base)
{
    int m = id - base;
    // hfm is the last used index, not a count, so it is itself a valid mod.
    return m >= 0 && m <= hfm && m < MAXMODS ? m : -1;
}

std::string versiontext(int major, int minor)
{
    char t[40];
    snprintf(t, sizeof t, minor >= 1 && minor <= 9 ? "%d.0%d" : "%d.%d", major, minor);
    return t;
}

int modinfo(int mod)
{
    const modheadrec &h = modhead[mod];
    int r;
    do {
        NewBox();
        if (h.icon[0]) {
            SetTextScale(2.5f);
            AddImage(0, 4, "%s/%s", modpath, h.icon);
            AddGap(2);
        }
        SetTextScale(0.85f);
        AddBoxText(0, "%s, version %s", h.name, versiontext(h.major, h.minor).c_str());
        AddGap(3);
        BoxAlign(IT_LEFT);
        AddBoxText(0, "%s", h.description);
        AddGap(3);
        BoxAlign(IT_CENTRE);
        SetTextScale(1);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        AddShortcut(ID_EXIT, KEY_RETURN);
        PlaceBox(-1, -1);
        r = RunScreen(1, 0);
    } while (r != ID_EXIT);
    return ID_EXIT;
}

void modprefs()
{
    scanmods();
    for (;;) {
        NewBox();
        SetBoxTitle("Mod Preferences");
        BoxAlign(IT_LEFT);
        SetTextScale(0.85f);
        for (int i = 0; i <= hfm; i++) {
            const modheadrec &h = modhead[i];
            // The icon and the name share a row.
            SetNewLine(0);
            if (h.icon[0]) AddImage(0, 4, "%s/%s", modpath, h.icon);
            if (findenabledmod(h.file) < 0) {
                AddBoxText(ROW_ENABLE + i, "%c%s", NARROWSPACE, h.name);
                AddTooltip("Enable this mod, (right click) info");
            } else {
                AddBoxText(ROW_DISABLE + i, "%c%s (enabled)", NARROWSPACE, h.name);
                AddTooltip("Disable this mod, (right click) info");
            }
            SetNewLine(1);
        }
        AddGap(4);
        BoxAlign(IT_CENTRE);
        SetTextScale(1);
        AddGap(3);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        AddShortcut(ID_EXIT, KEY_RETURN);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        if (r == ID_EXIT) break;
        int m;
        // At most one range fits. For 2003 the first test gets 1003, which is past MAXMODS, and
        // the second gets 3, so mod 3 is disabled. For -2003 both fail, and with the sign turned
        // the last test gets 3. An answer that fits no range only redraws the list.
        if ((m = rowof(r, ROW_ENABLE)) >= 0) enablemod(modhead[m].file);
        else if ((m = rowof(r, ROW_DISABLE)) >= 0) disablemod(modhead[m].file);
        else if ((m = rowof(-r, ROW_ENABLE)) >= 0 || (m = rowof(-r, ROW_DISABLE)) >= 0) modinfo(m);
    }
    // Reached only through Exit, so any number of changes costs one write.
    writeconfig();
}

// The Preferences menu opens the screen through its hook.
[[maybe_unused]] static const bool hookset = (modprefsscreen = modprefs, true);
