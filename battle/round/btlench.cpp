/*
 * Lets enchantments and a side's due avenger strikes act on the battlefield. battleenchantments
 * walks the table and hands each entry for the battle province or the whole world to act, whose
 * switch on the id either sends blasts or changes units directly. The counters for avenger strikes
 * and spawns are kept in btlstate and so carry over from call to call.
 */
#include "battle/round/btlench.h"

#include "battle/damage/blast.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/setup/grid.h"
#include "battle/damage/tempunits.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/landweather.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/sound/sound.h"

namespace {

constexpr int PATH_AIR = 1;
constexpr int SPAWNTYPE = 816;
constexpr uint32_t BEN_BERSERK = 1u << 8;
constexpr uint32_t AFF_DISEASED = 1u << 0;
constexpr int MINDLESS = 50;
constexpr int AVENGERSOUND = 30;

bool alive(int u) { return unit[u].hp > 0 && unit[u].lnr == batland; }
bool here(int id) { return findench(id, batland, -1) >= 0; }

// One blast of an enchantment, aimed at square (1, 1) of the field.
void strike(int caster, bool override, int dmg, int aoe, int effect, int spec, int spr, int size, int power, int path)
{
    if (override) blastoverland = batland;
    blastsquare(caster, 1, 1, dmg, aoe, effect, spec, spr, size, power, path);
}

void act(const enchrec &e)
{
    // An enchantment whose caster is outside the unit table still acts, with -1 as the source of
    // its blasts.
    int c = e.unr >= 0 && e.unr < MAXUNITS ? e.unr : -1;
    int t = land[batland].scale[2];
    bool wet = btlstate.rain || btlstate.storm;
    auto blast = [c, &e](int dmg, int aoe, int effect, int spec, int spr, int size, int power, int path) {
        // Id 5 is the one case that blasts without first setting blastoverland.
        strike(c, e.id != 5, dmg, aoe, effect, spec, spr, size, power, path);
    };
    switch (e.id) {
    case 3: blast(1, 663, 2, 135296, 10204, 9, 3, 4); break;
    case 4: blast(10, 663, 3, 0x80080, 10234, 9, 1, 5); break;
    case 5: blast(2, 663, 103, 0x20001080, 10249, 9, 2, 4); break;
    case 6:
        // Ids 6 and 9 cancel each other: when both are found on the battle land neither blasts.
        // Here a higher t weakens the blast, so t = 1 gives 4 when dry and 1 in rain or storm; for
        // id 9 a higher t strengthens it.
        if (!here(9)) blast(wet ? 2 - t : 5 - t, 663, 3, 160, 10227, 5, 1, 0);
        break;
    case 9:
        if (!here(6)) blast(btlstate.storm ? t + 6 : t + 4, 663, 3, 640, 10228, 5, 1, 2);
        break;
    case 10:
        if (btlstate.underwater) break;
        for (int u : battleunits())
            if (alive(u) && unit[u].hp < getmaxhp(u) && !(monster[unit[u].type].mflags & MF_UNDEAD))
                unit[u].aff |= AFF_DISEASED;
        break;
    case 11:
        blast(4, 663, 2, 64, 10180, 9, 1, -1);
        blast(1024, 666, 11, 0, -1, 0, 1, -1);
        break;
    case 12: blast(1, 666, 4, 0x40080, 10060, 9, 1, 5); break;
    case 13:
        for (int u : battleunits()) {
            unitrec &r = unit[u];
            if (!alive(u) || r.owner != e.nation) continue;
            // The 5 in 100 roll is made only for units without the berserk attribute, and being
            // wounded is enough by itself.
            bool rage = getunitfx(u, UFX_BERSERK, 0) > 0 || rnd(100) < 5 || r.hp < getmaxhp(u);
            if (rage && monster[r.type].mor != MINDLESS) r.ben |= BEN_BERSERK;
        }
        break;
    case 15:
        if (land[batland].sovnation == e.nation && land[batland].sovstr >= 1) blast(999, 666, 105, 266368, -1, 0, 1, 4);
        break;
    case 21:
        blast(5, 663, 2, 0x1000048, -1, 0, 3, 4);
        blast(4096, 663, 11, 0x1000000, -1, 0, 1, 4);
        break;
    case 25: blast(6, 663, 2, 96, 10248, 9, 1, 0); break;
    case 34: blast(15, stormench(batland) ? 664 : 662, 2, 2176, 10219, 9, 1, 1); break;
    case 45: blast(5, 664, 7, 8320, 10059, 5, 1, 6); break;
    case 58: blast(2, 663, 56, 4224, -1, 0, 1, 0); break;
    case 71: {
        // One strike per path level of the caster; without a caster there are none.
        int n = c >= 0 ? getpathlvl(unit2com(c), PATH_AIR) : 0;
        for (int i = 0; i < n; i++) {
            int x = rnd(bgsize.w), y = rnd(bgsize.h);
            int m = randsummontype();
            blastoverland = batland;
            blastsquare(c, x, y, m, 0, 1, 0, -1, 0, 1, 1);
        }
        break;
    }
    case 78: {
        // The spawned units need an owner, which is read from the caster.
        if (c < 0 || unit[c].owner < 0) break;
        int owner = unit[c].owner;
        for (int u : battleunits()) {
            const unitrec &r = unit[u];
            if (!alive(u) || r.hp >= getmaxhp(u) || r.type == SPAWNTYPE) continue;
            if (monster[r.type].mflags & (MF_INANIMATE | MF_UNDEAD)) continue;
            // The chance falls with each earlier turn of this enchantment: 20 in 100 at a count of
            // 0, 14 at 3, and nothing from 10 on.
            if (rnd(100) < (10 - btlstate.spawncount) * 2) newtempunit(SPAWNTYPE, r.x, r.y, owner, -1);
        }
        // Counted once per action, even when nothing was spawned.
        btlstate.spawncount++;
        break;
    }
    case 84: blast(1, 666, 8, 0x400080, 10121, 9, 1, 6); break;
    default: break;
    }
}

}  // namespace

int randsummontype()
{
    int m = 297 + rnd(2);
    // The second pair replaces the first in 10 of 100 cases, so 297 and 298 come up 45 times in
    // 100 each, 695 and 696 5 times each.
    if (rnd(100) < 10) m = 695 + rnd(2);
    return m;
}

void holyavenger(int s)
{
    int k = s == leftplayer ? 0 : s == rightplayer ? 1 : -1;
    if (k < 0 || btlstate.avenger[k] <= 0) return;
    int t = randenmunit(batland, s);
    // The strike is used up before the target is checked, so one without an enemy to hit is spent
    // as well.
    btlstate.avenger[k]--;
    if (t < 0) return;
    if (btlstate.watching) soundfx(AVENGERSOUND);
    blastsquare(-1, unit[t].x, unit[t].y, 20, 0, 2, 0x5080, 1317, 4, 1, 8);
}

void battleenchantments()
{
    // An enchantment's blast may end or add enchantments: the bound is
    // read again at every entry.
    for (int i = 0; i <= highestench && i < MAXENCH; i++) {
        const enchrec &e = ench[i];
        if (e.id <= 0 || (e.lnr != batland && e.lnr != -1)) continue;
        // act gets a copy because its blasts may change the table while it still reads the entry.
        enchrec copy = e;
        act(copy);
    }
}
