#include "host/magic/comstuff.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/summons.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/getters.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/state/enchlist.h"
#include "core/state/ench.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/magic/explore.h"
#include "host/events/horrors.h"
#include "host/driver/host.h"
#include "host/orders/orderrules.h"

constexpr int ORD_HEAL = 16, ORD_ALLIES = 17, ORD_ENTERSITE = 50, ORD_SLAVES = 51;
constexpr int ORD_GHOULS = 21, ORD_ZOMBIES = 22, ORD_SKELETONS = 23, ORD_HORSES = 24;
constexpr int ORD_LICTORS = 25, ORD_SNAKES = 26, ORD_MANIKINS = 27;
constexpr int ORD_SPIRITS = 54, ORD_SHADOWS = 55, ORD_APPARITIONS = 56;
constexpr int LONGDEADHORSEMAN = 189, LICTOR = 259, TOMBWYRM = 693;
constexpr int DISSPIRIT = 674, SHADOW = 675, APPARITION = 677;
constexpr int SCRYING = 36, SCRYINGXID = 57, SCRYINGMIGHT = 5;
constexpr int LOWSLOTS = 1000;  // fewer free unit slots than this: raise one at a time
constexpr int SITE_UNIT = 18, SITE_XP = 22, SITE_VOID = 57, SITE_EXPLORE = 192, SITE_SCRY = 72;

namespace {

// Free unit slots: counted at the first need, then lowered by every unit
// made; -1 not counted. The slots above the highest one in use are free,
// so while a thousand of them are left there is no need to count.
int freeslots = -1;

int countfree();
int slotsfree()
{
    int top = MAXUNITS - 1 - highestunit;
    if (freeslots < 0 && top >= LOWSLOTS) return top;
    if (freeslots < 0) freeslots = countfree();
    return freeslots;
}

// The province lists, made at the first walk of a province.
std::optional<unitindexscope> listed;
// The units made in this phase, which the province lists taken at its start
// do not hold.
std::vector<int> made;
std::vector<uint8_t> ismade(MAXUNITS);

// Every living unit in the province, those made in this phase included.
template <class F> void eachin(int lnr, F f)
{
    if (!listed) listed.emplace();
    forlisted(lnr, [&](int w) {
        if (!ismade[w] && unit[w].hp > 0 && unit[w].lnr == lnr) f(w);
    });
    for (size_t i = 0; i < made.size(); i++) {
        int w = made[i];
        if (unit[w].hp > 0 && unit[w].lnr == lnr) f(w);
    }
}

int countfree()
{
    int n = MAXUNITS - (highestunit + 1);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp <= 0) n++;
    return n;
}

// The void contact and the summoning abilities are asked of every
// commander each turn. They come only from a body's own attribute slots,
// its type's row and its items (no flag, path or hero rule gives them), so
// a commander none of whose sources names one is passed by without the ten
// look-ups.
constexpr int ABILITYIDS[] = {UFX_VOIDCONTACT, UFX_SOVSUMMON, UFX_SOVSUMMONHALF, UFX_CHANCESUMMON, UFX_ORDERSUMMON,
                              UFX_SUMMON1,     UFX_SUMMON5,   UFX_COLDSUMMON,    UFX_RAISESCALE,   UFX_LOWERSCALE};
constexpr int NABILITIES = sizeof ABILITYIDS / sizeof ABILITYIDS[0];

unsigned abilitybit(int id)
{
    for (int i = 0; i < NABILITIES; i++)
        if (ABILITYIDS[i] == id) return 1u << i;
    return 0;
}

// Each commander's, taken before the orders; UNKNOWN for one off the map then.
std::vector<uint16_t> typeabilities(MAXMONSTER), itemabilities(MAXITEM), comabilities(MAXCOMS);
constexpr uint16_t UNKNOWN = 0xffff;

void gatherabilities()
{
    for (int t = 0; t < MAXMONSTER; t++) {
        unsigned m = 0;
        for (int i = 0; i < MONFX && monster[t].fxid[i] != 0; i++) m |= abilitybit(monster[t].fxid[i]);
        typeabilities[t] = uint16_t(m);
    }
    for (int it = 0; it < MAXITEM; it++) {
        unsigned m = 0;
        for (int i = 0; i < ITEMFX && item[it].fxid[i] != 0; i++) m |= abilitybit(item[it].fxid[i]);
        itemabilities[it] = uint16_t(m);
    }
}

// Which of the abilities the commander may have: a bit clear is one he
// has not.
unsigned abilities(int c)
{
    const unitrec &u = unit[com[c].unr];
    unsigned m = u.type >= 0 && u.type < MAXMONSTER ? typeabilities[u.type] : 0;
    for (int i = 0; i < 4; i++) m |= abilitybit(u.fxid[i]);
    for (int16_t it : com[c].items)
        if (it > 0 && it < MAXITEM) m |= itemabilities[it];
    return m;
}

struct actor {
    int c, u, n, P, H;
    bool sea, ownsov;
    int sov;  // P's Sovrant strength when it is N's, else 0
    unsigned may;  // the abilities he may have
};

// count units of the type for the commander, into his first squad.
void create(const actor &a, int type, int count)
{
    if (count < 1 || type < 0 || type >= MAXMONSTER) return;
    for (int i = 0; i < count; i++) {
        // A full table is known from the count: no search for a free slot
        // that cannot succeed.
        if (slotsfree() <= 0) return;
        int u = addunits2com(type, a.n, 1, a.P, com[a.c].sqd[0]);
        if (u < 0) {
            freeslots = 0;
            return;
        }
        if (freeslots > 0) freeslots--;
        if (!ismade[u]) made.push_back(u), ismade[u] = 1;
    }
}

// At sea only a type that can swim is made.
void summon(const actor &a, int type, int count)
{
    if (a.sea && !monswim(type)) return;
    create(a, type, count);
}

int sovbonus(const actor &a, int die) { return a.ownsov && rnd(die) < a.sov ? 1 : 0; }
int fewslots(int n) { return slotsfree() < LOWSLOTS ? std::min(n, 1) : n; }

const char *tname(int t) { return t >= 0 && t < MAXMONSTER ? monster[t].name : ""; }

void entersite(const actor &a)
{
    comrec &r = com[a.c];
    int slot = r.hosta1;
    // An orders file names the slot; one outside the four does nothing.
    if (slot < 0 || slot > 3) return;
    landrec &l = land[a.P];
    int s = l.site[slot];
    if (s <= 0 || s >= MAXSITE) return;
    dbgprint("  %s is entering site (%s)\n", r.name, site[s].name);
    if (!l.sitefound[slot]) return;
    for (int i = 0; i < SITEFX; i++) {
        int kind = site[s].fxid[i], v = site[s].fxval[i];
        switch (kind) {
        case SITE_UNIT:
            create(a, v, 1);
            break;
        case SITE_XP:
            eachin(a.P, [&](int w) {
                if (unit[w].owner != a.n || monster[unit[w].type].mor == 50) return;
                bool his = w == a.u;
                for (int32_t q : r.sqd) his |= q >= 0 && unit[w].snr == q;
                if (his) unit[w].xp = int16_t(std::min(unit[w].xp + v, 32767));
            });
            break;
        case SITE_VOID:
            h_vs(a.c);
            break;
        case SITE_EXPLORE:
            h_par(a.c, s, l.abil[slot]);
            l.abil[slot]++;
            break;
        case SITE_SCRY: {
            int target = r.hosta2;
            if (target >= 1 && target <= nbrlands) {
                int e = addench(SCRYING, target, a.u, v);
                if (e >= 0) {
                    ench[e].xid = SCRYINGXID;
                    ench[e].might = SCRYINGMIGHT;
                    dbgprint("  created land ench Scrying %d (might %d) (turnsleft %d)\n", e, ench[e].might,
                             ench[e].value);
                }
            }
            rho(a.c);
            break;
        }
        default:
            break;
        }
    }
}

void heal(const actor &a)
{
    int pct = getitemfx(a.c, UFX_HEALER, 0);
    eachin(a.P, [&](int w) {
        if (rnd(100) >= pct) return;
        if (unit[w].owner != a.n || (unit[w].aff & AFF_STARVING) || oldage(w) >= 1) return;
        if (monster[unit[w].type].mflags & (MF_UNDEAD | MF_INANIMATE)) return;
        healaff(w);
    });
}

void order(const actor &a)
{
    comrec &r = com[a.c];
    landrec &l = land[a.P];
    int H = a.H, n = 0;
    switch (r.hostord) {
    case ORD_HEAL:
        heal(a);
        break;
    case ORD_ALLIES:
        for (int k = 0; k < 5; k++) {
            int t = getitemfx(a.c, UFX_ALLIES1 + k, 0);
            if (t <= 0) continue;
            dbgprint("  %s is creating %s\n", r.name, tname(t));
            create(a, t, k + 1);
        }
        break;
    case ORD_SLAVES: {
        int t = getitemfx(a.c, UFX_CAPTURESLAVES, 0);
        if (t <= 0 || t >= MAXMONSTER) break;
        n = openroll(6) + 4;
        if (l.pop < rnd(10)) n = 0;
        else if (l.pop < rnd(20) + 10) n /= 2;
        dbgprint("  %s is capturing %d %s\n", r.name, n, tname(t));
        if (n > 0) {
            l.pop = int16_t(std::max(l.pop - (n + 4) / 5, 0));
            create(a, t, n);
        }
        break;
    }
    case ORD_GHOULS:
        dbgprint("  %s raising ghoul\n", r.name);
        if (a.sea) break;
        n = fewslots(H + 3 + sovbonus(a, 5));
        n = std::min<int>(n, l.pop);
        if (n < 1) break;
        l.pop = int16_t(l.pop - n);
        for (int i = 0; i < n; i++) create(a, getghoul(a.n, 50), 1);
        break;
    case ORD_ZOMBIES: {
        dbgprint("  %s raising zombies\n", r.name);
        n = 8 * H + sovbonus(a, 5);
        n = fewslots(std::min(n, l.corpses[0] + l.corpses[1]));
        int c = a.n == 42 || a.n == 63 ? 25 : 50;
        for (int i = 0; i < n; i++) create(a, getsoulless(a.n, a.P, c, 90, 1), 1);
        break;
    }
    case ORD_SKELETONS: {
        dbgprint("  %s raising skeletons\n", r.name);
        n = fewslots(H + 3 + sovbonus(a, 5));
        int c = a.n == 28 || a.n == 50 ? 10 : a.n == 17 || a.n == 42 || a.n == 63 ? 25 : 75;
        for (int i = 0; i < n; i++) create(a, getlongdead(a.n, c), 1);
        break;
    }
    case ORD_HORSES:
        dbgprint("  %s raising horses\n", r.name);
        create(a, LONGDEADHORSEMAN, H + 2 + sovbonus(a, 5));
        break;
    case ORD_LICTORS:
        dbgprint("  %s reviving lictors\n", r.name);
        if (!a.sea) create(a, LICTOR, H - 3 + sovbonus(a, 10));
        break;
    case ORD_SNAKES:
        dbgprint("  %s raising snakes\n", r.name);
        if (!a.sea) create(a, TOMBWYRM, H - 2);
        break;
    case ORD_MANIKINS:
        dbgprint("  %s animating manikins\n", r.name);
        n = H;
        if (n > 0 && l.sovnation != a.n) n = rnd(2) + n / 2;
        if (a.sea) break;
        for (int i = 0; i < n; i++) create(a, randhorror(a.n, a.P, 10), 1);
        break;
    case ORD_SPIRITS:
        dbgprint("  %s calling dis. spirits\n", r.name);
        n = std::min<int>(fewslots(5 * H), l.corpses[0]);
        if (n < 1) break;
        l.corpses[0] = int16_t(l.corpses[0] - n);
        create(a, DISSPIRIT, n);
        break;
    case ORD_SHADOWS:
        dbgprint("  %s calling shadows\n", r.name);
        if (!a.sea) create(a, SHADOW, H);
        break;
    case ORD_APPARITIONS:
        dbgprint("  %s calling apparitions\n", r.name);
        if (a.sea) break;
        n = std::min<int>(H - 1, l.pop);
        if (n < 1) break;
        l.pop = int16_t(std::max(l.pop - 10 * n, 0));
        create(a, APPARITION, n);
        break;
    case ORD_ENTERSITE:
        entersite(a);
        break;
    default:
        break;
    }
}

// The summoning abilities, after the order.
void summons(const actor &a)
{
    auto fx = [&](int id) { return a.may & abilitybit(id) ? getitemfx(a.c, id, 0) : 0; };
    int t;
    if ((t = fx(UFX_SOVSUMMON)) > 0) {
        dbgprint(" fx_sovsummon\n");
        if (a.ownsov && a.sov > 0) summon(a, t, openroll(a.sov));
    }
    if ((t = fx(UFX_SOVSUMMONHALF)) > 0) {
        dbgprint(" fx_halfsovsummon\n");
        if (a.ownsov && a.sov > 0) summon(a, t, roll((a.sov + 1) / 2));
    }
    if ((t = fx(UFX_CHANCESUMMON)) > 0) {
        dbgprint(" fx_minorsovsummon\n");
        if (a.ownsov && rnd(100) < 5 * a.sov) summon(a, t, 1);
    }
    if ((t = fx(UFX_ORDERSUMMON)) > 0) {
        dbgprint(" fx_chaossummon\n");
        int k = 3 * land[a.P].scale[SC_ORDER] + 5;
        if (k > 0) summon(a, t, openroll(k));
    }
    if ((t = fx(UFX_SUMMON1)) > 0) {
        dbgprint(" fx_summon1\n");
        summon(a, t, 1);
    }
    if ((t = fx(UFX_SUMMON5)) > 0) {
        dbgprint(" fx_summon5\n");
        summon(a, t, 5);
    }
    if ((t = fx(UFX_COLDSUMMON)) > 0) {
        dbgprint(" fx_coldsummon1\n");
        if (land[a.P].scale[SC_HEAT] > 0) summon(a, t, 1);
    }
    if ((t = fx(UFX_RAISESCALE)) > 0) {
        dbgprint(" fx_incscale\n");
        if (t < NSCALES && rnd(100) < 50) {
            dbgprint("  fx_incscale in lnr %d\n", a.P);
            int8_t &s = land[a.P].scale[t];
            s = int8_t(std::min(s + 1, 3));
        }
    }
    if ((t = fx(UFX_LOWERSCALE)) > 0) {
        dbgprint(" fx_decscale\n");
        if (t < NSCALES && rnd(100) < 50) {
            dbgprint("  fx_decscale in lnr %d\n", a.P);
            int8_t &s = land[a.P].scale[t];
            s = int8_t(std::max(s - 1, -3));
        }
    }
}

// The commander's living body on the map, or -1.
int bodyonmap(int c)
{
    int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
    return unit[u].lnr > 0 && unit[u].lnr < MAXLANDS ? u : -1;
}

}  // namespace

void comstuff()
{
    dbgprint("host: comstuff\n");
    gatherabilities();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = bodyonmap(c);
        comabilities[c] = UNKNOWN;
        if (u < 0) continue;
        comabilities[c] = uint16_t(abilities(c));
        if (!(comabilities[c] & abilitybit(UFX_VOIDCONTACT))) continue;
        int v = getitemfx(c, UFX_VOIDCONTACT, 1);
        if (v > 0 && !(land[unit[u].lnr].temple && com[c].hostord == ORD_ENTERSITE))
            addunitfx(u, UFX_VOIDCONTACT, -v, 1);
    }
    freeslots = -1;
    for (int u : made) ismade[u] = 0;
    made.clear();
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = bodyonmap(c);
        if (u < 0) continue;
        fatalif(unit[u].type < 0 || unit[u].type >= MAXMONSTER, "comstuff: bad mtype");
        fatalif(unit[u].owner < 0, "comstuff: bad player");
        actor a;
        a.c = c, a.u = u, a.n = unit[u].owner, a.P = unit[u].lnr;
        int o = com[c].hostord;
        // Only the raising and calling orders ask his holy level.
        a.H = (o >= ORD_GHOULS && o <= ORD_MANIKINS) || (o >= ORD_SPIRITS && o <= ORD_APPARITIONS)
                  ? getpathlvl(c, PATH_HOLY)
                  : 0;
        a.sea = (geo[a.P].spec & GEO_SEA) != 0;
        a.ownsov = land[a.P].sovnation == a.n;
        a.sov = a.ownsov ? land[a.P].sovstr : 0;
        order(a);
        // A site may have killed him or sent him away: his abilities act
        // only while he still stands there.
        if (unit[u].hp <= 0 || unit[u].lnr != a.P) continue;
        // A site may have given him an item.
        a.may = o == ORD_ENTERSITE || comabilities[c] == UNKNOWN ? abilities(c) : comabilities[c];
        if (a.may) summons(a);
    }
    listed.reset();
}
