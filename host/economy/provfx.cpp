/*
 * Applies the monthly effects that sites and nations have on a province. dofeat is the centre: it
 * takes an effect code with its value and acts on the land, on the units there, or by bringing new
 * units. host_featfx feeds it the effects of the sites with nation -1, so those that depend on a
 * nation's own Sovrant do nothing on that path. Effects that bring units make the unit lists
 * stale, and therefore every walk over units goes through everyunit, which renews them first.
 */
#include "host/economy/provfx.h"

#include <algorithm>
#include <climits>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/rules/landquery.h"
#include "core/rules/population.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/events/horrors.h"
#include "host/driver/host.h"
#include "host/bodies/insanity.h"
#include "core/state/messages.h"

namespace {

// Monster types the effects bring.
enum : int {
    // Some of these numbers start a run: a random step is added to T_LONGDEAD, T_TRIARIUS and
    // T_CARRIONBEAST. T_LONGDEAD, for one, covers 191 to 196, so the monsters that follow must
    // belong to the same group.
    T_LONGDEADHORSEMAN = 189, T_MOUNDKING2 = 188, T_MOUNDKING = 190, T_LONGDEAD = 191, T_SOULLESS = 197,
    T_GHOUL = 198, T_KNIGHTSEPULCHRE = 184, T_VELITE = 186, T_LEGIONNAIRE = 187, T_CENSOR = 260,
    T_TRIARIUS = 1657, T_MANIKIN = 313, T_MANDRAGORA = 314, T_CARRIONBEAST = 715, T_SAGITTARIAN = 1093,
    T_SEACULTIST = 1639, T_HYBRIDCULTIST = 1575, T_CULTIST = 1640, T_MADCULTIST = 1564, T_PEASANT = 1565,
    T_MADONE = 1566, T_MADMERMAN = 1568, T_MADHYBRID = 1576, T_MADMAN = 962, T_DEEPDREAMER = 1571,
    T_MERMANDREAMER = 1572, T_TRITONDREAMER = 1574, T_HUMANDREAMER = 1570,
    T_GREATEROTHERNESS = 754, T_VASTNESS = 762, T_THINGSHOULDNOTBE = 751, T_DWELLERDEEP = 759,
    T_THINGBEYOND = 750, T_OTHERNESS = 755, T_FORMLESSSPAWN = 966, T_ELDERTHING = 752, T_THINGVOID = 753,
    T_MANYEYES = 758, T_VILETHING = 757, T_LESSEROTHERNESS = 756,
};

// Holy forces striking the unholy: 10 points of damage.
constexpr int HOLYDAMAGE = 10;
constexpr int EFF_DAMAGE = 2;
constexpr int HOLYPATH = 8;
constexpr int SPEC_HOLYFORCE = 0x4001080;
constexpr int SPEC_HOLYFIRE = 0x1088;

// Three attributes mean something else here than elsewhere: the one that
// raises a province's income brings fevers under one's own Sovrant, the
// nation's heresy is the Void's spawning, the sites' insanity frightens.
constexpr int FX_FEVERS = LFX_INCOME;
constexpr int FX_VOID = LFX_HERESY;
constexpr int FX_FRIGHT = LFX_INSANITY;

bool atsea(int lnr) { return geo[lnr].spec & GEO_SEA; }
bool forest(int lnr) { return geo[lnr].spec & GEO_FOREST; }

// The second argument of popgang is the commander's type: -1 here brings plain units alone, while
// commanderof below gives a type there and a unit count of 0.
void unitsof(int nation, int lnr, int type, int count) { popgang(type, -1, count, nation, lnr); }
void commanderof(int nation, int lnr, int type) { popgang(0, type, 0, nation, lnr); }

// Every living unit in the province as it stands now: lists that units made
// by an earlier effect have made stale are taken again first.
template <class F> void everyunit(int lnr, F f)
{
    if (staleindexopen()) reindexunits();
    forunitsin(lnr, f);
}

// One matching flag is enough, so a mask of several kinds catches units of any of them.
bool hasflag(int u, uint32_t flags) { return monster[unit[u].type].mflags & flags; }

// Strikes every matching unit with the chance; the owner of the last one
// struck hears of it.
void holyforce(int lnr, int value, uint32_t kinds, int spec, const char *text)
{
    // Stays -1 when nobody is struck, and then no message is sent.
    int owner = -1;
    everyunit(lnr, [&](int u) {
        if (!hasflag(u, kinds) || rnd(100) >= value) return;
        // Noted before the blow, which the unit may not survive.
        owner = unit[u].owner;
        hitunit(-1, u, HOLYDAMAGE, EFF_DAMAGE, spec, 1, HOLYPATH, 0);
    });
    if (owner >= 0) t2msg(newmsg(-1, owner, MSG_LAND, lnr), text, land[lnr].name);
}

void deadrise(int n, int lnr)
{
    const landrec &l = land[lnr];
    int s = l.sovstr;
    // Sovrant 6 with a temple and a goldmult of 100 gives 5 + 8 = 13, which the next step turns
    // into 22 draws.
    int k = s / 2 + 2;
    if (l.temple != 0) k += gameinfo.goldmult * 8 / 100;
    // When there is no room for 1000 more units, a single draw is made so that the dead do not
    // fill the unit table.
    int draws = freeunits(1000) ? k * 175 / 100 : 1;
    bool sea = atsea(lnr);
    for (int i = 0; i < draws; i++) {
        // The roll runs from 0 to s - 1, so a stronger Sovrant opens up more of the cases below;
        // at 1 only the ghoul can come. s must be at least 1, which dofeat ensures.
        int r = rnd(s);
        // At the capital, or where a fortress stands, the roll is usually replaced by 90 to 95:
        // two chances in six for velites, three for the next group, and 95 falls through to the
        // default.
        if ((kingdom[n].capital == lnr && rnd(100) < 90) || (l.fort > 0 && rnd(100) < 66)) r = 90 + rnd(6);
        switch (r) {
        case 0:
            // When the coin fails or the province is sea, the draw is spent and brings nothing.
            if (rnd(100) < 50 && !sea) unitsof(n, lnr, T_GHOUL, 1);
            break;
        case 1:
        case 3:
            unitsof(n, lnr, T_SOULLESS, 1);
            break;
        case 2: case 4: case 6: case 7: case 9: case 10:
            unitsof(n, lnr, T_LONGDEAD + rnd(6), 1);
            if (rnd(100) < 3) commanderof(n, lnr, T_MOUNDKING);
            break;
        case 5:
        case 8:
            if (rnd(100) < 50 && !sea) unitsof(n, lnr, T_LONGDEADHORSEMAN, 1);
            if (rnd(100) < 1) commanderof(n, lnr, T_MOUNDKING2);
            break;
        case 90:
        case 91:
            unitsof(n, lnr, T_VELITE, 1);
            break;
        case 92: case 93: case 94:
            // Two times in three it is one of the two types from T_TRIARIUS on, otherwise a
            // legionnaire.
            unitsof(n, lnr, rnd(3) < 2 ? T_TRIARIUS + rnd(2) : T_LEGIONNAIRE, 1);
            if (rnd(100) < 1) commanderof(n, lnr, T_CENSOR);
            break;
        default:
            if (rnd(100) < 50 && !sea) unitsof(n, lnr, T_KNIGHTSEPULCHRE, 1);
            break;
        }
    }
}

void carrion(int n, int lnr)
{
    landrec &l = land[lnr];
    int g = l.scale[SC_GROWTH], m = l.scale[SC_MAGIC], s = l.sovstr;
    bool sea = atsea(lnr);
    // A lower growth value raises the chance: Sovrant 6 with growth -2 gives 8 in 10, and with
    // growth 6 or more it never happens.
    if (rnd(10) < s - g && !sea) {
        // Each creature uses up one corpse, from the first heap while it lasts and then from the
        // second. Without corpses none is made.
        int16_t *c = l.corpses[0] > 0 ? &l.corpses[0] : l.corpses[1] > 0 ? &l.corpses[1] : nullptr;
        if (c) {
            (*c)--;
            // The mandragora is rare: 1 percent at neutral scales and 7 when magic and growth both
            // stand at -3.
            unitsof(n, lnr, rnd(100) < 1 - m - g ? T_MANDRAGORA : T_MANIKIN, 1);
        }
    }
    if (rnd(10) < s - g && !sea && forest(lnr)) {
        int t = randhorror(n, lnr, 2 - m - g);
        // Manikins and mandragoras belong to the corpses above, so such a draw becomes one of two
        // beasts instead.
        if (t == T_MANIKIN || t == T_MANDRAGORA) t = T_CARRIONBEAST + rnd(2);
        unitsof(n, lnr, t, 1);
    }
    // The chance is in percent and growth weighs double: Sovrant 6 with growth -3 gives 12.
    if (rnd(100) < s - 2 * g && !sea && forest(lnr) && l.temple != 0) unitsof(n, lnr, T_SAGITTARIAN, 1);
}

// Four separate draws, for creatures of the Void, a cultist commander, madmen and dreamers; any
// number of them may succeed in one month.
void thevoid(int n, int lnr)
{
    const landrec &l = land[lnr];
    int s = l.sovstr, m = l.scale[SC_MAGIC], k = l.scale[SC_PROD];
    bool sea = atsea(lnr);
    // Five parts in 500 make a percent: Sovrant 5 with magic -2 gives 60 in 500, or 12 percent.
    if (rnd(500) < (2 * s - m) * 5) {
        int count = 0;
        // The dice grow with the Sovrant, so a stronger one reaches higher rows of the table.
        // voidspawn sets count as well as the type.
        int t = voidspawn(rolls(s / 3 + 4, 2), &count);
        if (t >= 0 && count > 0) unitsof(n, lnr, t, count);
    }
    // At Sovrant 6 this is 6 in 75, or 8 percent. The population caps it, so an empty province
    // brings no cultist.
    if (rnd(75) < std::min<int>(s, l.pop)) {
        int t;
        if (sea) t = T_SEACULTIST;
        else if (lic(lnr) && rnd(100) < 50) t = T_HYBRIDCULTIST;
        else t = rnd(2) == 0 ? T_CULTIST : T_MADCULTIST;
        commanderof(n, lnr, t);
    }
    // Half the population caps the chance here and in the next draw: Sovrant 6 would give 60
    // percent, but a population of 40 allows only 20.
    if (rnd(100) < std::min(10 * s, l.pop / 2)) {
        int count = openrolls(8, 2);
        static constexpr int seamad[3] = {T_PEASANT, T_MADONE, T_MADMERMAN};
        int t = sea ? seamad[rnd(3)] : lic(lnr) ? T_MADHYBRID : T_MADMAN;
        unitsof(n, lnr, t, count);
    }
    // The production scale shifts the chance: Sovrant 6 with a scale of 2 gives 40 percent, and a
    // sum of zero or less gives none.
    if (rnd(100) < std::min(5 * (k + s), l.pop / 2)) {
        int count = openrolls(8, 2);
        static constexpr int seadreamers[3] = {T_DEEPDREAMER, T_MERMANDREAMER, T_TRITONDREAMER};
        unitsof(n, lnr, sea ? seadreamers[rnd(3)] : T_HUMANDREAMER, count);
    }
}

// One Void roll: the type, and the die of its count (0 for exactly one).
struct voidrow {
    int from;  // the smallest roll of the row
    int type;
    int die;
};
// Rows must stay in falling order of from, as the first one not above the roll is taken: 18 passes
// 21 and 20 and stops at 17. The INT_MIN row matches anything and so ends the search.
constexpr voidrow voidrows[] = {
    {21, T_GREATEROTHERNESS, 2}, {20, T_VASTNESS, 0},      {17, T_GREATEROTHERNESS, 0},
    {16, T_VASTNESS, 0},         {15, T_THINGSHOULDNOTBE, 0}, {14, T_GREATEROTHERNESS, 4},
    {13, T_DWELLERDEEP, 2},      {12, T_THINGBEYOND, 3},   {11, T_OTHERNESS, 4},
    {10, T_FORMLESSSPAWN, 4},    {9, T_ELDERTHING, 5},     {8, T_THINGVOID, 3},
    {7, T_MANYEYES, 3},          {6, T_VILETHING, 4},      {INT_MIN, T_LESSEROTHERNESS, 6},
};

}  // namespace

int voidspawn(int roll, int *count)
{
    // The parameter hides the dice function of the same name, so the count below has to call it as
    // ::roll.
    const voidrow *r = voidrows;
    while (roll < r->from) r++;
    *count = r->die > 0 ? ::roll(r->die) : 1;
    return r->type;
}

void dofeat(int n, int lnr, int code, int value)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "dofeat: bad lnr");
    landrec &l = land[lnr];
    // With nation -1 both flags are false. The first asks only for the nation's Sovrant in the
    // province; the second also asks that the nation own the land, and it guards the effects that
    // bring units.
    bool own = n >= 0 && l.sovnation == n && l.sovstr >= 1;
    bool owned = own && l.owner == n;
    switch (code) {
    case LFX_UNREST:
        dbgprint("  changing morale in lnr %d\n", lnr);
        // A positive value calms the province and a negative one stirs it up, always within 0 to
        // 500.
        l.unrest = int16_t(std::clamp(l.unrest - value, 0, 500));
        break;
    case LFX_DISEASE:
        dbgprint("  disease in lnr %d\n", lnr);
        everyunit(lnr, [&](int u) {
            if (rnd(100) < value) unit[u].aff |= AFF_DISEASED;
        });
        break;
    case LFX_HORRORMARK:
        dbgprint("  horror marking in lnr %d\n", lnr);
        everyunit(lnr, [&](int u) {
            if (rnd(100) < value) addunitfx(u, UFX_HORRORMARKED, 1, 1);
        });
        break;
    // Here value picks the scale and is not a chance. Half the time the scale moves one step, down
    // here and up for LFX_BADSCALE, and it stays within SCALEMAX of zero.
    case LFX_GOODSCALE:
        // A scale outside the six (a mod's value) changes nothing.
        if (rnd(100) < 50 && value >= 0 && value < NSCALES)
            l.scale[value] = int8_t(std::max(l.scale[value] - 1, -SCALEMAX));
        break;
    case LFX_BADSCALE:
        if (rnd(100) < 50 && value >= 0 && value < NSCALES)
            l.scale[value] = int8_t(std::min(l.scale[value] + 1, SCALEMAX));
        break;
    case LFX_DEATHS:
        if (own) {
            // Thousandths for each point of Sovrant: population 1000, Sovrant 5 and value 2 cost
            // 10. The product is made in 64 bits and cannot exceed the population.
            int deaths = int(std::min<long long>(l.pop, 1LL * l.pop * l.sovstr * value / 1000));
            l.pop = int16_t(std::clamp(l.pop - deaths, 0, 32767));
            l.corpses[0] = int16_t(std::clamp(l.corpses[0] + deaths, 0, 32767));
        }
        break;
    case LFX_DEADRISE:
        if (owned) deadrise(n, lnr);
        break;
    case FX_FEVERS:
        // The fevers spare those made for the swamps, the cold-blooded and
        // the lifeless.
        if (own)
            everyunit(lnr, [&](int u) {
                // The chance comes from the Sovrant alone, 8 percent at 6; value plays no part.
                if (!hasflag(u, MF_SWAMPSURVIVAL | MF_COLDBLOOD | MF_INANIMATE) && rnd(75) < l.sovstr)
                    unit[u].aff |= AFF_DISEASED;
            });
        break;
    case LFX_KILLUNDEAD:
        dbgprint("  undead kill in lnr %d\n", lnr);
        holyforce(lnr, value, MF_UNDEAD, SPEC_HOLYFORCE,
                  "Your undead troops in %s are being killed by a holy force native to this province.");
        break;
    case LFX_KILLDEMONS:
        dbgprint("  demon/undead kill in lnr %d\n", lnr);
        holyforce(lnr, value, MF_UNDEAD | MF_DEMON, SPEC_HOLYFIRE,
                  "Your undead and demonic troops in %s are being struck by holy fire.");
        break;
    case LFX_CARRION:
        if (owned) carrion(n, lnr);
        break;
    case LFX_HEALING:
        dbgprint("  healing in lnr %d\n", lnr);
        everyunit(lnr, [&](int u) {
            // A starving unit is passed over and does not heal until that mark is gone.
            if (!(unit[u].aff & AFF_STARVING) && rnd(100) < value) healaff(u);
        });
        break;
    case LFX_CURSING:
        dbgprint("  cursing in lnr %d\n", lnr);
        everyunit(lnr, [&](int u) {
            if (rnd(100) < value) unit[u].aff |= AFF_CURSED;
        });
        break;
    case FX_VOID:
        if (owned) thevoid(n, lnr);
        break;
    case FX_FRIGHT:
        everyunit(lnr, [&](int u) {
            if (rnd(100) >= value) return;
            // Units of the nation whose Sovrant stands here add just 1 to the roll, all others its
            // full strength: at 5 a stranger takes four points more on the same roll.
            int amount = openroll(6) + (unit[u].owner == l.sovnation ? 1 : l.sovstr);
            addinsanity(u, amount, -1);
        });
        break;
    }
}

void host_featfx()
{
    dbgprint("host: featfx (highestland %d)\n", nbrlands);
    unitindexscope index;
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
        for (int i = 0; i < 4 && land[lnr].site[i] > 0; i++) {
            // The walk over a province's sites ends at the first empty place, so they must be
            // stored without gaps. A number beyond the table is skipped, but the places after it
            // are still looked at.
            int s = land[lnr].site[i];
            if (s >= MAXSITE) continue;
            // The effect list of a site likewise ends at its first code of 0 or less.
            for (int k = 0; k < SITEFX && site[s].fxid[k] > 0; k++) dofeat(-1, lnr, site[s].fxid[k], site[s].fxval[k]);
        }
}
