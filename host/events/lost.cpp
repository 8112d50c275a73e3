/*
 * Plays out the fate of units whose province is one of the off-map places: first the harm of the
 * place, then attacks, then a chance of coming back. Each stage walks the unit table anew and
 * tests hit points and place again, so whoever an earlier stage killed or moved out is passed over
 * later. Commanders are attacked through horrorattack, while units that are no commander's own
 * body are killed outright. acc stands apart and rolls hostile astral mages against a scrying
 * commander.
 */
#include "host/events/lost.h"

#include "ai/predicates.h"
#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/spell.h"
#include "core/rules/unitfx.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/events/horrors.h"
#include "host/battles/hostbattle.h"
#include "host/economy/provfx.h"
#include "battle/damage/shapes.h"
#include "host/events/stage.h"
#include "host/economy/upkeep.h"
#include "core/state/messages.h"

namespace {

constexpr int IMP = 303, DEVIL = 304, ICEELEMENTAL = 831, UNFROZEN = 1203, WINTERWOLF = 511, FROSTFIEND = 449;

bool livingat(int u, int place) { return unit[u].hp > 0 && unit[u].lnr == place; }

// The commander whose own body the unit is; -1.
int owncom(int u)
{
    // The commander record must name the unit back. A cnr alone is not enough, since the commander
    // it points to may have another unit as his body.
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u ? c : -1;
}

// Each unit of the place in unit order; units the calls make are visited
// when their number comes.
template <class F> void eachat(int place, F f)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (livingat(u, place)) f(u);
}

// Where a unit coming back lands: a province of its own nation when the
// first draw says so, else any; 0 or less for none.
int homecoming(int u, int ownpct) { return randland(rnd(100) < ownpct ? unit[u].owner : -1); }

// A unit coming back to a province of another nation changes shape, the
// unfit drown, and it fights at once.
void arrive(int u, int lnr)
{
    // Changing lnr puts the unit lists of the lands out of date, so they are marked stale before
    // the battle code can walk them.
    unit[u].lnr = int16_t(lnr);
    stalelandlists();
}

void fightforeign(int u, int lnr)
{
    if (land[lnr].owner == unit[u].owner) return;
    // Neither call takes a unit or province, so they are not limited to the newcomer. They run
    // before the battle so that it is fought with the shapes and losses already settled.
    terrshape();
    drowning();
    h_b(lnr, BATTLE_SPELL, 1, lnr);
}

// The creatures of a hell that come for a lost commander, drawn for him.
void hellattack(int c, int place)
{
    // The draws for Cocytos follow one another, so the later chances apply only to what is left:
    // 25 per cent ice elemental, 18.75 unfrozen, about 14 winter wolves and about 42 frost fiends.
    int type, count;
    if (place == INFERNO) {
        if (rnd(100) < 50) type = IMP, count = openrolls(30, 2);
        else type = DEVIL, count = openroll(8);
    } else if (rnd(100) < 25) {
        type = ICEELEMENTAL, count = 1;
    } else if (rnd(100) < 25) {
        type = UNFROZEN, count = openrolls(10, 2);
    } else if (rnd(100) < 25) {
        type = WINTERWOLF, count = openroll(20);
    } else {
        type = FROSTFIEND, count = openroll(8);
    }
    horrorattack(c, type, count);
}

// The way back out of a hell.
void hellreturn(int place, int fxid, int path, const char *placename, const char *magic)
{
    eachat(place, [&](int u) {
        // The chance is 8 per cent plus the unit's return effect: an effect of 20 gives 28, and
        // from 92 on the return is certain.
        if (rnd(100) >= getunitfx(u, fxid, 0) + 8) return;
        int dest = homecoming(u, 50);
        // Without a province to land in the unit stays where it is, unchanged.
        if (dest <= 0) return;
        arrive(u, dest);
        int c = owncom(u);
        if (c >= 0) {
            int m = newmsg(-1, unit[u].owner, MSG_LAND, dest);
            t2msg(m, "%s returned\n\n%s who was banished to %s has found a way back to to %s. ", com[c].name,
                  com[c].name, placename, land[dest].name);
            // Only a path the commander already has can grow, and 4 is the highest level that
            // still does, so this reaches 5 at most.
            if (rnd(100) < 10 && com[c].paths[path] >= 1 && com[c].paths[path] <= 4) {
                com[c].paths[path]++;
                t2msg(m, "The experience led %s to an increased understanding of %s magic. ", com[c].name, magic);
            }
        }
        // The fight comes last because it may kill the newcomer; the report and the path gain
        // above still need his record.
        fightforeign(u, dest);
    });
}

// The creature of the void that comes for a lost commander: its count is
// drawn with it, but one comes.
int spawnfromvoid()
{
    int count = 0;
    return voidspawn(roll(25), &count);
}

}  // namespace

void host_lostintime()
{
    dbgprint("host: lostintimeandspace\n");
    eachat(LOSTINVOID, [](int u) {
        // The chance of more insanity is 100 / k in whole numbers: certain at 1 or less, 33 per
        // cent at 3, none above 100.
        int k = getunitfx(u, UFX_VOIDBEING, 0);
        if (k <= 0) k = 1;
        if (rnd(100) < 100 / k) addunitfx(u, UFX_INSANE, openroll(6), 1);
    });
    eachat(LOSTINVOID, [](int u) {
        if (rnd(100) >= 20) return;
        int c = owncom(u);
        if (c < 0) {
            killunit(u);
            return;
        }
        int type;
        if (rnd(100) < 25) {
            // Negative types are choosehorror's codes. Code -3, a greater horror, comes in 5 per
            // cent of this quarter, or 1.25 per cent of the attacks.
            type = rnd(100) < 5 ? -3 : -roll(2);
        } else {
            type = spawnfromvoid();
        }
        horrorattack(c, type, 1);
    });
    eachat(LOSTINVOID, [](int u) {
        if (rnd(100) >= 5) return;
        int c = owncom(u);
        // Astral skill b helps twice: it raises the chance of landing at home and lowers that of
        // feeble mind. Level 0 gives 10 and 50 per cent, level 2 gives 50 and 30, and from level 5
        // both are settled in his favour.
        int b = c >= 0 ? com[c].paths[PATH_ASTRAL] : 0;
        int dest = homecoming(u, 20 * b + 10);
        if (dest <= 0) return;
        arrive(u, dest);
        if (rnd(100) < 50 - 10 * b) unit[u].aff |= AFF_FEEBLEMIND;
        if (c >= 0) {
            int m = newmsg(-1, unit[u].owner, MSG_LAND, dest);
            t2msg(m, "%s returned\n\n%s who was lost in time and space has now returned to %s. ", com[c].name,
                  com[c].name, land[dest].name);
            // The gain in astral magic, up to level 5, is paid for with further insanity.
            if (com[c].paths[PATH_ASTRAL] < 5 && rnd(100) < 30) {
                addunitfx(u, UFX_INSANE, openrolls(50, 2), 1);
                com[c].paths[PATH_ASTRAL]++;
                t2msg(m, "The experience led %s to an increased understandings of the astral world. ", com[c].name);
            }
        }
        fightforeign(u, dest);
    });
}

void host_lostinhell()
{
    dbgprint("host: lost in some hell\n");
    // The damage has a pass of its own, so those it kills are no longer there to be attacked or
    // brought home below.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (livingat(u, INFERNO)) hitunit(-1, u, openroll(20), 2, 0x60, 1, 0, 0);
        else if (livingat(u, COCYTOS)) hitunit(-1, u, openroll(20), 2, 0x280, 1, 2, 0);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        if (!livingat(u, INFERNO) && !livingat(u, COCYTOS)) continue;
        if (rnd(100) >= 50) continue;
        int c = owncom(u);
        if (c < 0) killunit(u);
        else hellattack(c, unit[u].lnr);
    }
    hellreturn(INFERNO, UFX_INFERNORETURN, PATH_FIRE, "Inferno", "fire");
    hellreturn(COCYTOS, UFX_COCYTOSRETURN, PATH_WATER, "Cocytos", "water");
}

int acc(int cnr, int lnr, int msg)
{
    int su = cnr >= 0 && cnr < MAXCOMS ? com[cnr].unr : -1;
    // A commander number outside the table has been turned into -1 above, so it ends here too,
    // just like a record without a body.
    fatalif(su < 0 || su >= MAXUNITS, "acc: bad unr");
    int nation = unit[su].owner;
    for (int k = 0; k <= highestcom && k < MAXCOMS; k++) {
        int ku = com[k].unr;
        if (ku < 0 || ku >= MAXUNITS || !livingat(ku, lnr) || unit[ku].owner == nation) continue;
        // Each astral level adds 40 per cent: level 1 gives 40, level 2 gives 80, level 3 is
        // certain, and a mage without astral magic cannot succeed.
        if (rnd(100) >= 40 * com[k].paths[PATH_ASTRAL]) continue;
        unit[su].aff |= AFF_FEEBLEMIND;
        int m = msg >= 0 ? msg : newmsg(-1, nation, MSG_COM, cnr);
        t2msg(m,
              "A hostile mage discovered %s's astral cord and severed it. %s became feeble minded and will "
              "probably never fully recover.",
              com[cnr].name, com[cnr].name);
        t2msg(newmsg(-1, unit[ku].owner, MSG_COM, k),
              "%s discovered a hostile mage scrying upon your land. %s severed the astral cord of the mage called "
              "%s. This will probably render the enemy insane for life.",
              com[k].name, com[k].name, com[cnr].name);
        return 1;
    }
    return 0;
}
