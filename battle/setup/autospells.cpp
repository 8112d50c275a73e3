// The spells cast for commanders without their choosing: the storm some
// beings bring, the spells of their items (once as the battle starts, or
// at the start of every round) and their own autospell.
#include <cstring>

#include "battle/setup/autodefence.h"
#include "core/state/btlstate.h"
#include "battle/spells/castspell.h"
#include "battle/spells/spellchoice.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/rules/unitfx.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/battlemsg/battlemsg.h"

namespace {

constexpr int STORMBRINGER = 446;
constexpr uint32_t SPEC_UNDERWATER = 0x800000, SPEC_ONLYWATER = 0x2000000;

// Effects aimed where the spell's evaluation finds its best square; the
// others are cast where the commander stands.
bool aimed(int e)
{
    switch (e) {
    case 2: case 3: case 10: case 11: case 23: case 24: case 28: case 66: case 96: case 103: case 106: case 600: case 601:
        return true;
    default: return false;
    }
}

// The spell an item of many whispers casts this time: a new draw for each
// spell it might be, until one comes.
int nethgul()
{
    static const struct {
        const char *name;
        int below;
    } tries[] = {{"Enslave Mind", 10}, {"Horror Mark", 20}, {"Blink", 5}, {"Body Ethereal", 15}, {"Soul Slay", 20}, {"Paralyze", 20}};
    for (const auto &t : tries)
        if (rnd(100) < t.below) return name2spell(t.name);
    return name2spell("Mind Burn");
}

// One cast for the commander; shown names the item of an every-round cast.
void autocast(int c, int s, const char *shown)
{
    if (s <= 0 || s >= MAXSPELL) return;
    const spellrow &sp = spell[s];
    const unitrec &me = unit[com[c].unr];
    dbgprint1("Autospell is %s\n", sp.name);
    bool sea = me.lnr >= 0 && me.lnr < MAXLANDS && (geo[me.lnr].spec & GEO_SEA);
    uint32_t spec = uint32_t(sp.spec);
    if ((spec & SPEC_ONLYWATER) && !sea) {
        dbgprint1("  no water for autospell\n");
        return;
    }
    if (sea && !(spec & SPEC_UNDERWATER)) {
        dbgprint1("  too much water for autospell\n");
        return;
    }
    int x = me.x, y = me.y;
    if (aimed(sp.effect)) {
        int v = evalspell(c, s, 1, btlstate.turn, 0, &x, &y);
        if (v < 1 || x < 1 || y < 1) return;
        if (shown) battlemsg("%s casts %s", shown, sp.name);
    }
    castspell(c, s, 0, x, y, CAST_PREBATTLE, btlstate.watching);
}

bool alive(int c)
{
    int b = com[c].unr;
    return b >= 0 && b < MAXUNITS && unit[b].hp > 0 && unit[b].lnr == batland;
}

}  // namespace

void prebtlspells(int side, int r)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b < 0 || b >= MAXUNITS || unit[b].owner != side || !alive(c)) continue;
        if (r == 0 && unit[b].type == STORMBRINGER) autocast(c, name2spell("Storm"), nullptr);
        for (int slot = 0; slot < 8; slot++) {
            int it = com[c].items[slot];
            if (it <= 0 || it >= MAXITEM || !item[it].spell2 || !item[it].spell2[0]) continue;
            const itemrow &ir = item[it];
            bool repeat = ir.fxid[0] == UFX_AUTOSPELLREPEAT;
            if (repeat != (r == 1)) continue;
            int times = repeat ? ir.fxval[0] : 1;
            bool whispers = strcmp(ir.spell2, "Nethgul") == 0;
            for (int k = 0; k < times && alive(c); k++) {
                dbgprint1("item %s casting autospell %s (cr%d)\n", ir.name, ir.spell2, r);
                autocast(c, whispers ? nethgul() : name2spell(ir.spell2), repeat ? ir.name : nullptr);
            }
        }
        if (r == 0 && alive(c)) {
            int s = getitemfx(c, UFX_AUTOSPELL, 0);
            if (s > 0) autocast(c, s, nullptr);
        }
    }
}
