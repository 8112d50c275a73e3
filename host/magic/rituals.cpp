/*
 * Carries out the commanders' orders to cast rituals and then fights the battles those rituals set
 * off. host_c walks the commanders in a direction drawn by chance; castphase::cast checks an
 * order, hands it to castlabspell and queues the province where a battle is due. castphase::fight
 * works through the queue only after the last commander has had his turn. ccls gives price and
 * permission, but cast uses only its price and tests the path levels itself. No gems are taken
 * here for the ritual at hand; a monthly order pays in advance for its next casting.
 */
#include "host/magic/rituals.h"

#include <cstdint>

#include "battle/setup/driver.h"
#include "battle/spells/spellchoice.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/rules/unitkind.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/events/horrors.h"
#include "host/battles/hostbattle.h"
#include "host/magic/labspell.h"
#include "host/orders/movement.h"
#include "host/magic/ritualtarget.h"
#include "battle/damage/shapes.h"
#include "host/economy/upkeep.h"

namespace {

constexpr int32_t SPEC_SEAONLY = 0x2000000;
constexpr int32_t SPEC_UNDERWATER = 0x800000;
constexpr int SPHINX = 159;
constexpr int MAXSPELLBATTLES = 100;
// A province that keeps starting battles is left after this many.
constexpr int MAXREPEATS = 20;

int level(int cnr, int path) { return path >= 0 && path <= 8 ? getpathlvl(cnr, path) : 0; }

bool levelsreach(int cnr, const spellrow &s)
{
    if (level(cnr, s.path[0]) < s.pathlevel[0]) return false;
    return s.path[1] < 0 || level(cnr, s.path[1]) >= s.pathlevel[1];
}

// A nation or path out of range counts as an empty treasury, so callers need no test of their own
// before comparing it with a price.
int gemsof(int nation, int path)
{
    if (nation < 0 || nation >= MAXKINGDOMS || path < 0 || path > 8) return 0;
    return kingdom[nation].treasury[path];
}

struct spellbattle {
    int16_t lnr, nation;
};

// Entries are fought in the order they were cast. A province queued twice is fought over twice,
// each time with its own caster's nation.
struct castphase {
    spellbattle queue[MAXSPELLBATTLES];
    int queued = 0;

    void add(int lnr, int nation)
    {
        // The target comes straight from the order, so a number that is no province on this map is
        // dropped without a word.
        if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS) return;
        if (queued >= MAXSPELLBATTLES) {
            dbgprint("***** Warning: no room for the spell battle in province %d\n", lnr);
            return;
        }
        queue[queued++] = {int16_t(lnr), int16_t(nation)};
    }
    void cast(int cnr);
    void fight();
};

// The effects whose battle is fought in the target province. 10049 is not among them because cast
// queues its battle where the caster stands.
bool queuesbattle(int effect)
{
    switch (effect) {
    case 10019: case 10037: case 10038: case 10077: case 10079: case 10080: case 10092: case 10095:
        return true;
    default:
        return false;
    }
}

// Whether an item of the commander's grants the spell; with first4 only
// one of the first four the items grant.
bool itemspell(int cnr, int s, bool first4)
{
    // The list of granted spells ends at the first value of 0 or less; without first4 that end is
    // the only thing that stops the loop.
    for (int k = 0; !first4 || k < 4; k++) {
        int g = gispl(cnr, k);
        if (g <= 0) return false;
        if (g == s) return true;
    }
    return false;
}

void castphase::cast(int cnr)
{
    comrec &c = com[cnr];
    // Order 9 is cast once and cleared below; order 60 stands from month to month for as long as
    // it can be paid.
    if (c.unr < 0 || c.unr >= MAXUNITS || (c.hostord != 9 && c.hostord != 60)) return;
    int body = c.unr;
    // A fallen hero keeps his record and his order; the dead cast nothing.
    if (unit[body].hp <= 0) return;
    int nation = unit[body].owner;
    int lnr = unit[body].lnr;
    int s = c.hosta1;
    int gems = c.hosta2;
    bool fromitem = false;
    if (s < 0 || s >= MAXSPELL || inspellbook(nation, s) < 0) {
        // Spell 0 never counts as an item's. With s at -1 the casting is skipped, but control
        // still reaches the end, where either kind of order is cleared.
        fromitem = s >= 1 && s < MAXSPELL && itemspell(cnr, s, false);
        if (!fromitem) {
            dbgprint("Trying to cast a non researched spell\n");
            s = -1;
        }
    }
    if (lnr < 1) {
        c.hostord = 0;
        return;
    }
    if (s >= 0) {
        fatalif(lnr >= MAXLANDS, "host_c: bad lnr");
        fatalif(nation < 0 || nation >= MAXKINGDOMS, "host_c: bad p");
        const spellrow &sp = spell[s];
        dbgprint("  com%d(%s) is casting spell %d(%s) (a2=%d, a3=%d)\n", cnr, c.name, s, sp.name, gems, c.hosta3);
        int cost = 0;
        // Only the price is wanted. The verdict would ask the treasury for the whole price again,
        // while the gems named in the order count as paid.
        ccls(cnr, s, &cost);
        if (gems >= 1 && !levelsreach(cnr, sp)) {
            // An item asks a quarter of the full price, without the discount of ccls: at a
            // fatiguecost of 2000 the book wants 20 gems and an item 5.
            dbgprint("  %s is too low level\n", c.name);
        } else if (fromitem ? gems < sp.fatiguecost / 400 : gems < cost) {
            // Only a hand-made orders file holds a ritual paid below its
            // price: the gems it names were never taken.
            dbgprint("  %s is casting too cheaply\n", c.name);
        } else {
            // Read before the casting, which may give the record to someone else. The battle is
            // queued before the test for death, so it takes place even when the caster dies.
            int target = c.hosta3;
            castlabspell(cnr, s, gems);
            if (queuesbattle(sp.effect)) add(target, nation);
            else if (sp.effect == 10049) add(lnr, nation);
            // The dome that killed him may have given his record away.
            if (unit[body].hp <= 0 || c.unr != body) return;
            hgu(cnr, sp.path[0], gems);
            // Leaves without touching hostord, since the record may no longer be his.
            if (unit[body].hp <= 0 || c.unr != body) return;
        }
    }
    if (c.hostord != 60) {
        c.hostord = 0;
        return;
    }
    dbgprint("monthly %d\n", s);
    bool renewable = s >= 1;
    // This effect gets a new target for next month; when none is found the order ends.
    if (renewable && spell[s].effect == 10048) {
        c.hosta3 = ritualtarget(nation, cnr, s);
        if (c.hosta3 < 1) renewable = false;
    }
    // With the spell among the first four his items grant, the order stands and no gems are taken
    // for next month. One further down the list pays like a spell from the book.
    if (renewable && itemspell(cnr, s, true)) return;
    if (!renewable) {
        c.hostord = 0;
        return;
    }
    const spellrow &sp = spell[s];
    int p = sp.path[0];
    // Next month costs the same gems as this one, not a new price. The range test on p matters
    // when gems is 0: gemsof then lets a bad path through, and the treasury would be indexed out
    // of bounds.
    if (!levelsreach(cnr, sp) || gemsof(nation, p) < gems || p < 0 || p > 8) {
        c.hostord = 0;
        return;
    }
    kingdom[nation].treasury[p] = int16_t(kingdom[nation].treasury[p] - gems);
}

void castphase::fight()
{
    // Runs even when no battle is queued, while drowning and fleeunits run only around battles.
    terrshape();
    if (queued == 0) return;
    drowning();
    for (int i = 0; i < queued; i++) {
        const spellbattle &b = queue[i];
        int r = 0;
        // The same battle is called again until h_b returns 0. The caster's nation is set anew
        // before each round.
        for (int k = 0;; k++) {
            if (k >= MAXREPEATS) {
                dbgprint("***** Warning: the spell battles in province %d go on; they stop here\n", b.lnr);
                break;
            }
            if (b.nation >= 0) spellbattlecaster = b.nation;
            r = h_b(b.lnr, BATTLE_SPELL, 1, b.lnr);
            dbgprint("Resolve spell battle %d %d\n", b.lnr, r);
            if (r == 0) break;
        }
        ratu(b.lnr, 1);
    }
    fleeunits();
}

}  // namespace

void host_c()
{
    dbgprint("host: cast\n");
    castphase phase;
    // As one ritual may change what the next one finds, the drawn direction keeps low numbers from
    // always going first.
    if (rnd(100) < 50) {
        for (int c = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1; c >= 0; c--) phase.cast(c);
    } else {
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++) phase.cast(c);
    }
    phase.fight();
}

int ccls(int cnr, int splnr, int *costp)
{
    fatalif(cnr < 0 || splnr < 0 || cnr >= MAXCOMS || splnr >= MAXSPELL, "ccls: fel!");
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "ccls: bad unr");
    const spellrow &s = spell[splnr];
    int lnr = unit[u].lnr;
    int nation = unit[u].owner;
    int cost = s.fatiguecost / 100;
    if (s.school >= 0 && s.school <= 6) {
        // The bonus is a percentage rounded in the caster's disfavour: 7 gems at 20 percent lose 1
        // and cost 6. Above 100 percent the price stops at 0.
        int r = landfx(lnr, LFX_CONJBONUS + s.school, 0, 0);
        cost -= cost * r / 100;
        if (cost < 0) cost = 0;
    }
    // Set before the first refusal, so the price holds whatever the result.
    if (costp) *costp = cost;
    if (s.effect < 10000) return -1;
    bool onmap = lnr >= 1 && lnr < MAXLANDS;
    uint32_t terrain = onmap ? geo[lnr].spec : 0;
    if (onmap) {
        // The two flags are tested separately: a ritual only for the sea needs both, or it is
        // refused on land with -4 and in the sea with -5.
        if ((s.spec & SPEC_SEAONLY) && !(terrain & GEO_SEA)) return -4;
        if (!(s.spec & SPEC_UNDERWATER) && (terrain & GEO_SEA)) return -5;
    }
    int type = unit[u].type;
    if (type >= 0 && type < MAXMONSTER && (monster[type].mflags & MF_IMMOBILE)) {
        switch (s.effect) {
        case 10077: case 10078: case 10079: case 10080: case 10095: return -6;
        // Of the immobile kinds only this one is refused effect 10019; the effects above are
        // closed to all of them.
        case 10019:
            if (type == SPHINX) return -6;
            break;
        default: break;
        }
    }
    if (!levelsreach(cnr, s)) return -2;
    if (gemsof(nation, s.path[0]) < cost) return -3;
    int m = spellfx(splnr, SFX_CASTERTERRAIN);
    // Every bit of the mask must be present. Off the map terrain is 0, so such a ritual is refused
    // there.
    if (m >= 1 && (terrain & uint32_t(m)) != uint32_t(m)) return -7;
    return 1;
}

int mayretreat(int unr, int lnr)
{
    if (unr < 0 || unr >= MAXUNITS || lnr < 1 || lnr >= MAXLANDS) return 0;
    if (land[lnr].owner != unit[unr].owner) return 0;
    if (geo[lnr].spec & GEO_SEA) return canswim(unr) ? 1 : 0;
    return canleavesea(unr) ? 1 : 0;
}
