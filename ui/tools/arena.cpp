// The console's test battles: province 0 made into the arena, the two sides
// peopled as the settings say and fought through hosting's battle, watched
// when a window is open.
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <utility>

#include "core/base/dbg.h"
#include "core/base/dialogs.h"
#include "core/base/str.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/rules/population.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/scales.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/battles/hostbattle.h"
#include "ui/tools/console.h"

namespace {

// Fights the console's test battles on land 0, reading what to field from the shared console
// record. testbattle asks for its spells or item first, then has setuparena reset and dress the
// land, peoples the two sides with popgang and adjusts the commanders it returns. Last it runs h_b
// twice on that land, as a field battle and then as a storm. GOOD owns the land and its castle,
// and EVIL's commander carries the storming order.
constexpr int GOOD = 3, EVIL = 4;
constexpr int ORD_STORM = 31, CAST = 5;
constexpr uint32_t SPELLTESTAFF = 0x80000;
constexpr int ENTRYLEN = 35;

// Writes just the listed path and level pairs; a path left out keeps the level popgang gave it.
void paths(int c, std::initializer_list<std::pair<int, int>> levels)
{
    for (const auto &[p, l] : levels) com[c].paths[p] = int8_t(l);
}

}  // namespace

void setuparena()
{
    const consolerec &a = console;
    // Comes before the writes below, so that fort, terrain and scales land on the cleared record.
    killand(0);
    landrec &l = land[0];
    l.fort = int8_t(a.fort);
    geo[0].spec = a.terrain;
    l.scale[SC_HEAT] = int8_t(a.heat);
    l.scale[SC_GROWTH] = int8_t(a.growth);
    const char *name = "the test arena";
    switch (a.kind) {
    case 1: name = "The Arena"; break;
    case 2: name = "The Void"; break;
    // Kinds 3 and 4 override the console's terrain and heat set above, while fort and growth
    // stand. The scale counts cold upwards, hence -3 for Inferno and 3 for Cocytos.
    case 3:
        name = "Inferno";
        geo[0].spec = GEO_WASTE;
        l.scale[SC_HEAT] = -3;
        break;
    case 4:
        name = "Cocytos";
        geo[0].spec = GEO_WASTE;
        l.scale[SC_HEAT] = 3;
        break;
    default: break;
    }
    strcpyn(l.name, name, sizeof l.name);
}

void testbattle(int kind, int n)
{
    const consolerec &a = console;
    char itemname[ENTRYLEN + 1] = "";
    int firstpath = -1;
    if (kind == TEST_SPELL) {
        spellstuff[GOOD].spellbook[0] = -1;
        char last[ENTRYLEN + 1] = "";
        for (int i = 0; i < n; i++) {
            char name[ENTRYLEN + 1] = "";
            inpstr("which spell", name, ENTRYLEN, 1);
            // A name no spell has is left out of the book.
            if (findspellname(name) < 0) {
                dbgprint1("console: no spell %s, skipped\n", name);
                continue;
            }
            addspellname(name, GOOD);
            strcpyn(last, name, sizeof last);
        }
        // The last accepted name counts, not the last one typed, since a skipped name never
        // reaches it. With none accepted firstpath stays -1.
        int s = last[0] ? findspellname(last) : -1;
        if (s >= 0) firstpath = spell[s].path[0];
    }
    gameinfo.gametype = 1;
    if (nbrlands < 0) nbrlands = 0;
    if (kind == TEST_ITEM) inpstr("Which magic item?", itemname, ENTRYLEN, 1);
    setuparena();
    // Set after setuparena, which clears the land and names no owner.
    land[0].owner = land[0].castle = int8_t(GOOD);

    if (kind != TEST_SPELL) {
        popgang(a.goodtype, a.goodcom, a.goodcount, GOOD, 0);
        if (kind == TEST_ITEM) additem(itemname, 100);
        int c = popgang(a.eviltype, a.evilcom, a.evilcount, EVIL, 0);
        if (c >= 0) com[c].hostord = int8_t(ORD_STORM);
    } else {
        int c;
        // A type of -1 picks a stock side of two gangs; c keeps the second gang's commander, who
        // becomes the caster.
        if (a.goodtype == -1) {
            popgang(520, -1, 2, GOOD, 0);
            c = popgang(686, 472, 20, GOOD, 0);
        } else {
            c = popgang(a.goodtype, a.spellcom, a.goodcount, GOOD, 0);
        }
        if (c >= 0) {
            unit[com[c].unr].aff |= SPELLTESTAFF;
            paths(c, {{0, 5}, {1, 5}, {2, 5}, {3, 5}, {4, 6}, {5, 5}, {6, 5}, {8, 5}});
            // Path 7 is missing from the list above and is raised only when the last accepted
            // spell has it as first path.
            if (firstpath == 7) com[c].paths[7] = 5;
            com[c].cord = int8_t(CAST);
            addequip(4);
        }
        int e;
        if (a.eviltype == -1) {
            popgang(519, -1, 3, EVIL, 0);
            e = popgang(145, 264, 30, EVIL, 0);
        } else {
            e = popgang(a.eviltype, a.evilcom, a.evilcount, EVIL, 0);
        }
        if (e >= 0) {
            com[e].hostord = int8_t(ORD_STORM);
            paths(e, {{4, 1}, {8, 1}, {5, 1}});
        }
    }
    h_b(0, BATTLE_FIELD, 0, 0);
    h_b(0, BATTLE_STORM, 0, 0);
}
