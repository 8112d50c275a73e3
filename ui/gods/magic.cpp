// "Magic Skills": the god's level in each of the eight paths, bought a level
// at a time at the design's price.
#include <cstdio>

#include "core/base/fatal.h"

#include "core/content/spell.h"
#include "core/state/units.h"
#include "gfx/window/input.h"
#include "ui/gods/designer.h"
#include "ui/map/overlays.h"
#include "ui/toolkit/gui.h"
#include "world/gods/bless.h"
#include "world/gods/cost.h"
#include "world/gods/design.h"

// The gem sprites follow the order of the paths: path 2 is sprite 87.
constexpr int ICON_GEM = 85;  // + path
static const char *const pathnames[8] = {"Fire", "Air", "Water", "Earth", "Astral", "Death", "Nature", "Blood"};

screenrows magicrows()
{
    screenrows rows;
    char t[300];
    snprintf(t, sizeof t, "%d points left", designpoints());
    rows.push_back({0, t});
    snprintf(t, sizeof t, "Learning a new path costs %d points", godesign.pathcost);
    rows.push_back({0, t});
    for (int k = PATH_FIRE; k <= PATH_BLOOD; k++) {
        char key[40];
        snprintf(key, sizeof key, "short %s", pathnames[k]);
        // The content may rename a path under "short" and its built-in name; an empty description
        // falls back to that name.
        std::string name = description(key);
        rows.push_back({MAGIC_ROW + k, name.empty() ? pathnames[k] : name});
    }
    char bless[1000] = "";
    // The bless lines appear when blesstext reports something, and carry id 0 like the other plain
    // lines.
    if (blesstext(godesign.nation, bless, sizeof bless) > 0) {
        rows.push_back({0, bless});
        rows.push_back({0, "The prophet and all blessed holy troops will receive this bonus"});
    }
    rows.push_back({MAGIC_OK, "Ok"});
    return rows;
}

static void pathinfo(int k)
{
    char key[40];
    snprintf(key, sizeof key, "path %s", pathnames[k]);
    std::string text = description(key);
    NewBox();
    SetBoxTitle("Magic Path Info");
    SetTextScale(0.85f);
    AddBoxText(0, "%s", text.empty() ? pathnames[k] : text.c_str());
    AddGap(3);
    AddBoxText(MAGIC_OK, "Ok");
    AddShortcut(MAGIC_OK, key_return);
    AddShortcut(MAGIC_OK, key_escape);
    PlaceBox(-1, -1);
    // Any other answer is ignored, so the box stays until Ok, Enter or Escape.
    while (waitanswer() != MAGIC_OK) {
    }
}

// Raising and lowering take effect at once through the design's rules, so Ok has nothing to store;
// each pass reads levels, points and prices afresh.
void magicscreen()
{
    if (godesign.nation < 0 || godesign.cnr < 0) fatal("fel i magidesign");
    for (;;) {
        screenrows rows = magicrows();
        NewBox();
        SetBoxTitle("Magic Skills");
        SetTextScale(0.85f);
        for (const screenrow &r : rows) {
            // The path rows are ids 1 to 8; the plain lines (0) and Ok (999) fall outside and are
            // added as they stand.
            if (r.id < MAGIC_ROW || r.id > MAGIC_ROW + PATH_BLOOD) {
                if (r.id == MAGIC_OK) AddGap(3);
                addrow(r);
                // The price line has id 0 like its neighbours and is known by its first word:
                // rewording it in magicrows loses the gap.
                if (r.text.rfind("Learning", 0) == 0) AddGap(3);
                continue;
            }
            int k = r.id - MAGIC_ROW;
            BoxAlign(IT_LEFT);
            SetNewLine(0);
            // The icon has an id of its own, 20 + path, so that a right click on it can mean info
            // while one on the name means a step down.
            AddIcon30(MAGIC_ICON + k, SPR_ICONS, ICON_GEM + k, 0);
            TabTo(45);
            addrow(r);
            TabTo(140);
            // One small gem for each level, with the name's id, so that clicks on them count as
            // clicks on the name.
            for (int l = 0; l < com[godesign.cnr].paths[k]; l++) AddScaledSprite(r.id, SPR_ICONS, ICON_GEM + k, 0, 0.7f);
            SetNewLine(1);
            BoxAlign(IT_CENTRE);
        }
        AddShortcut(MAGIC_OK, key_return);
        AddShortcut(MAGIC_OK, key_escape);
        PlaceBox(-1, -1);
        int id = waitanswer();
        if (id == MAGIC_OK) return;
        int a = id < 0 ? -id : id;
        if (a >= MAGIC_ICON && a <= MAGIC_ICON + PATH_BLOOD && id < 0) {
            pathinfo(a - MAGIC_ICON);
            continue;
        }
        // Icon and name meet in the same path here: 22 and 3 both raise path 2, -3 lowers it, and
        // -22 has already opened its info. Ids that give no path are dropped.
        int k = a >= MAGIC_ICON ? a - MAGIC_ICON : a - MAGIC_ROW;
        if (k < PATH_FIRE || k > PATH_BLOOD) continue;
        if (id > 0) raisepath(k);
        else lowerpath(k);
    }
}
