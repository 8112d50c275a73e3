// What a random event does to its province, and the people who leave it.
#include <algorithm>
#include <climits>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/event.h"
#include "core/rules/create.h"
#include "core/rules/population.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "core/rules/landquery.h"
#include "host/events/events.h"
#include "host/battles/hostbattle.h"
#include "host/events/stage.h"
#include "core/state/messages.h"

namespace {

constexpr int INDEPENDENTS = 25;
constexpr int NATIONSPAN = 85;

// Values are worked out in a wider type and pinned to lo..hi before narrowing, so a 16-bit field
// saturates instead of wrapping; callers pass lo 0 where a negative stock or population makes no
// sense.
int16_t clamp16(long v, long lo = -32768, long hi = 32767) { return int16_t(std::clamp(v, lo, hi)); }

struct eventrun {
    int lnr, owner, other;  // the province, its owner, a random other nation
    // Stays in force for the later effects of the same row, so an EVE_SIDE effect has to come
    // before the commanders, units or heroes it is meant to govern.
    int side = INDEPENDENTS;  // whose units the event makes
    int made = 0;             // commanders it has made
    int cursed = 0, diseased = 0;

    // The nation an effect value names.
    int nationof(int v) const { return v == -1 ? other : v <= -2 ? owner : v; }
};

// A treasury path an effect names: 0..7, else fatal.
int16_t &treasury(int owner, int path)
{
    fatalif(path < 0 || path > 7, "bad vis");
    return kingdom[owner].treasury[path];
}

// The loss is rolled without looking at the stock, and the floor of 0 absorbs the excess: a stock
// of 4 with a loss of 9 ends at 0.
void losegems(int owner, int path)
{
    int16_t &t = treasury(owner, path);
    t = clamp16(t - openrolls(6, 3), 0);
}

// A lone monster attacks one of the owner's commanders in a copy of the
// province.
void monsterattack(const eventrun &r, int type)
{
    // With no commander to attack, or no monster made, the function returns before province 0 is
    // touched.
    int h = randcom(r.lnr, r.owner, 1);
    if (h < 0) return;
    int m = popgang(0, type, 0, INDEPENDENTS, r.lnr);
    if (m < 0) return;
    repland(r.lnr);
    // Province 0 is handed to the commander's nation before either fighter is moved in.
    land[0].owner = land[0].castle = unit[com[h].unr].owner;
    movetoland(h, r.lnr, 0, 0);
    movetoland(m, r.lnr, 0, 1);
    h_b(0, BATTLE_FIELD, 1, r.lnr);
    // The commander has to be back in the real province before killand is called on province 0.
    movetoland(h, 0, r.lnr, 0);
    killand(0);
}

// Five named heroes with their gear and battle orders.
void heroes(eventrun &r)
{
    struct hero {
        int type;
        const char *items[5];
        int order, target;
    };
    static const hero band[5] = {
        {646, {"Wraith Sword", "Precious", "Greenstone Armor"}, 1, 0},
        {647, {"Cat Charm", "Faithful", "Black Steel Full Plate", "Black Steel Kite Shield", "Horror Helmet"}, 1, 1},
        {648, {"Longbow of Accuracy", "Boots of Quickness"}, 2, 7},
        {649, {"Ice Pebble Staff", "Bracers of Protection"}, -1, 0},
        {650, {"Rune Smasher", "Bracers of Protection"}, -1, 0},
    };
    for (const hero &h : band) {
        // additem and setubp take no unit, so they depend on popgang having just made one; when it
        // fails, the hero's gear and orders are skipped too.
        if (popgang(0, h.type, 0, r.side, r.lnr) < 0) continue;
        r.made++;
        for (const char *it : h.items)
            if (it) additem(it, 100);
        // An order of -1 leaves the battle orders as popgang set them.
        if (h.order >= 0) setubp(h.order, h.target);
    }
}

// Each living unit of the province with the chance gains the affliction;
// the owner's new sufferers are counted.
int afflictall(const eventrun &r, int chance, uint32_t bit)
{
    int n = 0;
    // Earlier effects of the same event may have made units, so a stale index is rebuilt before
    // the province is walked.
    if (staleindexopen()) reindexunits();
    forunitsin(r.lnr, [&](int u) {
        // The roll comes first and is made even for a unit that already has the affliction; such a
        // unit is then left alone and not counted again.
        if (rnd(100) >= chance || (unit[u].aff & bit)) return;
        unit[u].aff |= bit;
        n += unit[u].owner == r.owner;
    });
    return n;
}

// The coded ranges are tested first, where the offset from the base code gives the size, then the
// single codes. Effects run in row order and pass side and made on to the ones after them.
void effect(eventrun &r, int code, int v)
{
    landrec &l = land[r.lnr];
    if (code >= EVE_GEMS && code < EVE_GEMS + 4) {
        int16_t &t = treasury(r.owner, v);
        // The offset sets the number of rolls: EVE_GEMS + 2 adds openrolls(6, 3).
        t = clamp16(t + openrolls(6, code - EVE_GEMS + 1));
        return;
    }
    if (code >= EVE_COMMANDERS && code < EVE_COMMANDERS + 4) {
        static const int count[4] = {1, 2, 4, 5};
        for (int i = 0; i < count[code - EVE_COMMANDERS]; i++)
            if (popgang(0, v, 0, r.side, r.lnr) >= 0) r.made++;
        return;
    }
    if (code >= EVE_UNITS && code < EVE_UNITS + 16) {
        int n = openrolls(6, code - EVE_UNITS + 1);
        // popsquad is given neither nation nor province, so it is used only once this event has
        // made a commander; otherwise popgang makes the units without one.
        if (r.made == 0) popgang(v, -1, n, r.side, r.lnr);
        else popsquad(v, n);
        return;
    }
    if (code >= EVE_SHIFTUP && code < EVE_SHIFTUP + 3) {
        // Scales stay within -3..3: a scale of 2 under EVE_SHIFTUP + 2 would reach 5 and is held
        // at 3. A scale number outside the table is ignored.
        if (v >= 0 && v < NSCALES) l.scale[v] = int8_t(std::min(l.scale[v] + code - EVE_SHIFTUP + 1, 3));
        return;
    }
    if (code >= EVE_SHIFTDOWN && code < EVE_SHIFTDOWN + 3) {
        if (v >= 0 && v < NSCALES) l.scale[v] = int8_t(std::max(l.scale[v] - (code - EVE_SHIFTDOWN + 1), -3));
        return;
    }
    switch (code) {
    case EVE_SIDE: r.side = r.nationof(v); break;
    case EVE_ATTACK: monsterattack(r, v); break;
    case EVE_INCOME: l.incbonus = clamp16(l.incbonus + v); break;
    case EVE_POPKILL: {
        // The dead go to the province's corpses: of 250 people, a value of 30 kills 75, leaving
        // 175 and adding 75 corpses.
        int lost = l.pop * v / 100;
        l.pop = clamp16(l.pop - lost, 0);
        l.corpses[0] = clamp16(l.corpses[0] + lost, 0);
        break;
    }
    case EVE_MIGRATE: migrate(r.lnr, v); break;
    case EVE_UNREST: l.unrest = clamp16(l.unrest + v, 0, 500); break;
    case EVE_LAB: l.lab = int8_t(v); break;
    case EVE_ITEM: {
        // The argument of randitem is itself drawn from 0..v. The item goes into the owner's first
        // empty store slot and is lost when the store is full.
        int it = randitem(rnd(v + 1));
        if (it <= 0) break;
        for (int16_t &s : kingdom[r.owner].store)
            if (s <= 0) {
                s = int16_t(it);
                break;
            }
        break;
    }
    case EVE_GOLD: {
        // The result is held within 0..INT32_MAX, so a loss larger than the treasury leaves 0 and
        // not a debt.
        long g = long(kingdom[r.owner].gold) + v;
        kingdom[r.owner].gold = int32_t(std::clamp(g, 0L, long(INT32_MAX)));
        break;
    }
    case EVE_SOVRANTROLL:
        // Goes to the side in force, which is the independents unless an earlier EVE_SIDE changed
        // it.
        l.sovnation = int8_t(r.side);
        l.sovstr = int16_t(roll(v));
        break;
    case EVE_EQUIP:
        if (r.made > 0) addequip(v);
        break;
    case EVE_FORT:
        if (l.fort <= 0) l.fort = int8_t(v);
        break;
    case EVE_SOVRANTTO:
        l.sovnation = int8_t(r.nationof(v));
        // The strength already there carries over to the new nation, raised to 1 if it was lower.
        l.sovstr = std::max<int16_t>(l.sovstr, 1);
        break;
    case EVE_DEFENCE: l.defence = int8_t(std::clamp(l.defence + v, 0, 125)); break;
    case EVE_TEMPLE: l.temple = int8_t(v); break;
    case EVE_REVOLT:
        // r.owner keeps the former owner, so later gold, gem and item effects of the row, and the
        // message, still go to the nation that lost the province.
        l.owner = l.castle = INDEPENDENTS;
        l.defence = 0;
        break;
    case EVE_GEMLOSS:
        if (v == EVE_ALLGEMS)
            for (int p = 0; p <= 6; p++) losegems(r.owner, p);
        else
            losegems(r.owner, v);
        break;
    case EVE_HEROES: heroes(r); break;
    case EVE_CURSE: r.cursed += afflictall(r, v, AFF_CURSED); break;
    case EVE_DISEASE: r.diseased += afflictall(r, v, AFF_DISEASED); break;
    case EVE_SLAY:
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            const unitrec &x = unit[u];
            // A unit that is a commander's own body is spared; only other units of the type die.
            bool body = x.cnr >= 0 && x.cnr < MAXCOMS && com[x.cnr].unr == u;
            if (x.hp > 0 && x.lnr == r.lnr && x.type == v && !body) killunit(u);
        }
        break;
    case EVE_SOVRANTCHANGE:
        l.sovstr = int16_t(std::clamp(l.sovstr + v, 0, 10));
        // Strength 0 and a sovereign nation do not go together here, so the nation is cleared with
        // it.
        if (l.sovstr == 0) l.sovnation = -1;
        break;
    case EVE_SITE:
        // The new site takes the first empty of the four places and is marked found at once; with
        // all four taken nothing happens.
        for (int s = 0; s < 4; s++)
            if (l.site[s] <= 0) {
                l.site[s] = int16_t(v);
                l.sitefound[s] = 1;
                break;
            }
        break;
    default: break;  // the ritual mark (40) and unknown codes do nothing
    }
}

}  // namespace

void processevent(int lnr, int evt)
{
    fatalif(lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS, "processevent: bad lnr");
    fatalif(evt < 0 || evt >= MAXEVENT, "processevent: bad evtnr");
    int owner = land[lnr].owner;
    // The independents, 25, are inside the span, so their provinces have events too; only an owner
    // outside 0..84 stops here, with nothing applied.
    if (owner < 0 || owner >= NATIONSPAN) {
        dbgprint("***** Warning: Land %d is owned by player %d\n", lnr, owner);
        return;
    }
    // If no other nation in play turns up in 1000 draws from 0..79, the owner stands in for the
    // other nation.
    int other = owner;
    for (int i = 0; i < 1000; i++) {
        int n = rnd(80);
        if (n != owner && kingdom[n].controller >= 1) {
            other = n;
            break;
        }
    }
    eventrun r{lnr, owner, other};
    const eventrow &e = event[evt];
    for (int i = 0; i < EVENTEFFS && e.eff[i] > 0; i++) effect(r, e.eff[i], e.effval[i]);

    int m = newmsg(-1, owner, MSG_LAND, lnr);
    t2msg(m, "An unexpected event has occured in %s.\n\n%s", land[lnr].name, e.text ? e.text : "");
    if (r.cursed > 0) t2msg(m, "\n\n%d of your military units have been cursed for the rest of their lives.", r.cursed);
    if (r.diseased > 0)
        t2msg(m, "\n\n%d of your military units have been diseased by festering toads.", r.diseased);
}

void migrate(int lnr, int percent)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "migrate: bad lnr");
    landrec &l = land[lnr];
    int pop = l.pop;
    // With 400 people and 30 percent, 120 leave and 60 arrive.
    int moved = percent * pop / 100;
    l.pop = clamp16(pop - moved, 0);
    int d = randnbr(lnr);
    // The leavers are already subtracted, so in a province without a neighbour they are simply
    // gone.
    if (d < 0) return;
    if (land[d].owner == l.owner) d = randnbr(lnr);
    land[d].pop = clamp16(land[d].pop + percent * pop / 200);
    // The threshold looks at those who left, not at those who arrived: 51 leavers bring a message
    // though only about half of them get there.
    if (land[d].owner != l.owner && moved > 50)
        t2msg(newmsg(-1, land[d].owner, MSG_LAND, d),
              "An unexpected event has occured in %s.\n\nA huge number of people have suddenly immigrated to this "
              "province",
              land[d].name);
}
