/*
 * Chooses the squares and units a blast reaches, then summons, lays lingering entries or hits the
 * victims one by one, depending on the effect. blastsquare takes the credit overrides, reserves
 * list space, lets one of the target functions fill it according to aoe, shows the explosion and
 * only then applies the effect. The lists lie in two static stacks shared by nested blasts, so
 * each blast must release its part before its caller goes on. Random numbers are drawn while
 * targets are chosen, so reordering those steps changes the course of a battle.
 */
#include "battle/damage/blast.h"

#include <cstring>

#include "battle/damage/battlespr.h"
#include "battle/view/btlview.h"
#include "battle/damage/btlfx.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/damage/damage.h"
#include "battle/setup/grid.h"
#include "battle/round/missiles.h"
#include "battle/damage/tempunits.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/summons.h"
#include "core/content/weapon.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitcheck.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/rules/wpnarm.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/events/horrors.h"

int blastoverland = -1;
int blastoverowner = -1;
int casttmpsqd = -1;

constexpr uint32_t SPEC_NOSHIELD = 0x4;
constexpr uint32_t SPEC_NEVERMISS = 0x4000;
constexpr uint32_t SPEC_OWNSIDE = 0x400000;
constexpr uint32_t SPEC_NOBONUS = 0x200000;
constexpr uint32_t BEN_COMMASTER = 0x20000000;
constexpr uint32_t BEN_COMSLAVE = 0x40000000;
constexpr uint32_t BEN2_ILLUSION = 0x1000000;
constexpr int COMMUNIONTYPE = 538;
constexpr int SPECIALSIDE = 24;
constexpr int EN_UNLEASHED = 57;

// Between battles there is no field: no square is inside it.
static bool inbattle() { return batland >= 0; }
// The outermost ring of squares does not count as inside: with a width of 10, x runs from 1 to 8.
static bool inside(int x, int y) { return inbattle() && x > 0 && x < bgsize.w - 1 && y > 0 && y < bgsize.h - 1; }

// Squares listed by the walk under way; reset by each walk for what it set.
static uint8_t walked[BGW * BGH];

// A place off the grid counts as not listed, so a walk may stop there; its turn is then spent
// without yielding a square.
static bool listed(int x, int y) { return x >= 0 && x < BGW && y >= 0 && y < BGH && walked[x * BGH + y]; }

int blastwalk(int x, int y, int n, int *xs, int *ys, int cap)
{
    int count = 0;
    auto add = [&](int px, int py) {
        // A dropped square is not marked either, so each mark has its entry in xs and ys and the
        // clean-up at the end finds them all.
        if (!inside(px, py) || count >= cap) return;
        xs[count] = px;
        ys[count] = py;
        walked[px * BGH + py] = 1;
        count++;
    };
    add(x, y);
    // The start has used the first turn, so n = 1 draws nothing. Each further turn sets out from
    // the start again, which keeps the squares clustered around it.
    for (int k = 1; k < n; k++) {
        int dx = 0, dy = 0;
        do {
            dx += rnd(3) - 1;
            dy += rnd(3) - 1;
        } while (listed(x + dx, y + dy));
        add(x + dx, y + dy);
    }
    // A mark left behind would make later walks step over that square as if already taken.
    for (int i = 0; i < count; i++) walked[xs[i] * BGH + ys[i]] = 0;
    return count;
}

// The lists of the blasts under way. A blast's hits can set off another
// blast (a death blast), which takes its lists from behind the caller's, so
// neither overwrites the other; the frames stay small however deep the
// chain goes. A blast that finds the store full gets shorter lists.
constexpr int BLASTSTORE = 64 * 1024;
// unr is the unit that stands for the square when the explosion is shown, or -1 to show it on the
// bare square.
struct sqentry {
    int16_t x, y;
    int32_t unr;
};
static sqentry sqstore[BLASTSTORE];
static int32_t vicstore[BLASTSTORE];
static int sqtop = 0, victop = 0;

namespace {
struct blastlists {
    sqentry *sq;
    int32_t *vic;
    int nsq = 0, nvic = 0, sqcap, viccap;
    int sqbase, vicbase;
    // The whole wanted length is reserved at once, because a nested blast starts at the new top
    // while this one's lists are still being read. With 65536 entries and 2000 squares per
    // field-wide blast, 32 fit inside one another and a 33rd gets 1536 squares.
    blastlists(int wantsq, int wantvic)
    {
        sqbase = sqtop;
        vicbase = victop;
        sqcap = wantsq < BLASTSTORE - sqtop ? wantsq : BLASTSTORE - sqtop;
        viccap = wantvic < BLASTSTORE - victop ? wantvic : BLASTSTORE - victop;
        sq = sqstore + sqtop;
        vic = vicstore + victop;
        sqtop += sqcap;
        victop += viccap;
    }
    // Nested blasts end before their caller, so putting the old tops back frees just this blast's
    // part. This holds only while the lists are locals that are not copied.
    ~blastlists()
    {
        sqtop = sqbase;
        victop = vicbase;
    }
    bool addsq(int x, int y, int u)
    {
        if (nsq >= sqcap) return false;
        sq[nsq++] = {int16_t(x), int16_t(y), u};
        return true;
    }
    void addvic(int u)
    {
        if (nvic < viccap) vic[nvic++] = u;
    }
};
}  // namespace

static bool fieldwide(int aoe) { return aoe >= 662 && aoe <= 666; }

// Every living unit of the land is a candidate; 662..665 draw for each.
static void fieldtargets(blastlists &l, int aoe, uint32_t spec, int H, int O)
{
    static const int chance[5] = {5, 50, 10, 25, 100};
    static const int shown[5] = {10, 75, 20, 50, 100};
    auto consider = [&](int u) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.lnr != H) return;
        // Type 666 takes everyone without a draw. For the others the draw comes before the side is
        // checked, so units of the wrong side use up a number too.
        bool taken = aoe == 666 || rnd(100) < chance[aoe - 662];
        if (!taken || ((spec & SPEC_OWNSIDE) && r.owner != O)) return;
        bool seen = false;
        // Looks back over the last 15 squares only. A repeat missed further back costs one more
        // explosion, not a second hit, as victims are listed separately.
        for (int i = l.nsq - 1; i >= 0 && i >= l.nsq - 15 && !seen; i--) seen = l.sq[i].x == r.x && l.sq[i].y == r.y;
        if (!seen && !l.addsq(r.x, r.y, u)) dbgprint1("bs: out of blastvics (aoe %d)\n", aoe);
        if (l.nvic < MAXBLASTVICS) l.addvic(u);
    };
    if (H == batland) {
        for (int u : battleunits()) consider(u);
    } else {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) consider(u);
    }
    int m = aoe == 666 && (spec & SPEC_OWNSIDE) ? 0 : shown[aoe - 662];
    // Adds random squares without a unit, which bring no victims: 664 on a field 50 wide gives 20
    // * 50 / 25 = 40 of them. A lasting effect is laid on these squares as well.
    for (int i = 0; i < m * bgsize.w / 25; i++) {
        int x = rnd(bgsize.w), y = rnd(bgsize.h);
        l.addsq(x, y, -1);
    }
}

static void areatargets(blastlists &l, int x, int y, int aoe)
{
    // sqcap is at most MAXBLASTSQUARES, so this bound also keeps the walk within the two local
    // arrays.
    int n = aoe < l.sqcap ? aoe : l.sqcap;
    int xs[MAXBLASTSQUARES], ys[MAXBLASTSQUARES];
    n = blastwalk(x, y, n, xs, ys, n);
    for (int i = 0; i < n; i++) {
        const int32_t *s = bg[xs[i]][ys[i]];
        l.addsq(xs[i], ys[i], s[0]);
        for (int k = 0; k < BGSLOTS && s[k] >= 0; k++)
            if (l.nvic < MAXBLASTVICS) l.addvic(s[k]);
    }
}

// The caster himself, or with a communion all its members in the land.
static void selftargets(blastlists &l, int unr, int H)
{
    if (!(unit[unr].ben & BEN_COMMASTER)) {
        l.addvic(unr);
        return;
    }
    dbgprint2("blast communion\n");
    int owner = unit[unr].owner;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int b = com[c].unr;
        if (b < 0 || b >= MAXUNITS) continue;
        const unitrec &r = unit[b];
        // Units of COMMUNIONTYPE are left to the second loop, which takes them whether or not they
        // are commanders; taking them here too would hit them twice.
        if (r.hp <= 0 || r.lnr != H || r.owner != owner || !ismage(c) || r.type == COMMUNIONTYPE) continue;
        if (!(r.ben & BEN_COMSLAVE) && b != unr) continue;
        dbgprint1("communion member(?) %d\n", b);
        if (l.nvic < MAXBLASTVICS) l.addvic(b);
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.lnr == H && r.owner == owner && r.type == COMMUNIONTYPE && l.nvic < MAXBLASTVICS) l.addvic(u);
    }
}

// One unit of the square, if the blast hits it.
static void singletarget(blastlists &l, int x, int y, int effect, uint32_t spec)
{
    bool onfield = inbattle() && x >= 0 && x < BGW && y >= 0 && y < BGH;
    // The square is listed before anyone is chosen, so an explosion shows even where nobody stands
    // or the blast misses.
    l.addsq(x, y, onfield ? bg[x][y][0] : -1);
    int n = onfield ? squarecount(x, y) : 0;
    if (n == 0) return;
    int v = bg[x][y][rnd(n)];
    l.sq[l.nsq - 1].unr = v;
    int attack = squaresize(x, y) + openrolls(6, 2);
    if ((spec & SPEC_NEVERMISS) || effect == 81) attack += 999;
    if (!(spec & SPEC_NOBONUS)) attack += 2;
    // Fatigue of 100 lowers defence by 5, while a shield value of 3 raises it by 6. A tie counts
    // as a hit.
    int defence = openrolls(6, 2) + 2 - unit[v].fatigue / 20;
    if (!(spec & SPEC_NOSHIELD)) defence += 2 * getshlddef(v);
    // Drawn even for a unit without an air shield. The 100 it adds is outweighed by the 999 of a
    // blast that never misses.
    if (rnd(100) < getunitfx(v, UFX_AIRSHIELD, 0)) defence += 100;
    if (attack >= defence) l.addvic(v);
}

// A summoned unit that cannot live in the sea it is called to dies.
static void drowncheck(int u, int H)
{
    // A negative unit is accepted so that the result of a failed newtempunit can be passed
    // straight in.
    if (u < 0 || H < 0 || H >= MAXLANDS) return;
    if ((geo[H].spec & GEO_SEA) && !canswim(u)) killunit(u);
}

static void summon(int effect, int unr, int x, int y, int dmg, int H, int O)
{
    if (O < 0) {
        dbgprint(effect == 43 ? "***** Warning bordsummon without owner!!!\n" : "***** Warning: summon without owner!!!\n");
        return;
    }
    if (effect == 1) {
        int t;
        // Damage -1 asks for a soulless and needs at least one body in corpses[1]; other values go
        // to sumtype to choose the type.
        if (dmg == -1) {
            if (H < 0 || H >= MAXLANDS || land[H].corpses[1] < 1) return;
            t = getsoulless(O, H, 10, 100, 1);
        } else {
            t = sumtype(O, H, dmg);
        }
        if (t < 0) return;
        int u = newtempunit(t, x, y, O, casttmpsqd);
        if (u < 0) return;
        if (monster[t].mflags & MF_ILLUSION) unit[u].ben2 |= BEN2_ILLUSION;
        drowncheck(u, H);
    } else if (effect == 43) {
        // The unit appears in the first or last row inside the border, with even chances. On a
        // field 30 wide its column lies between 2 and 27.
        int row = rnd(100) > 49 ? bgsize.h - 2 : 1;
        int col = 2 + rnd(bgsize.w - 4);
        drowncheck(newtempunit(dmg, col, row, O, casttmpsqd), H);
    } else if (effect == 31) {
        // The chance is drawn only when the enchantment is found. One time in four, 307 is raised
        // to 308, and 308 gives way to a great horror.
        if ((dmg == 307 || dmg == 308) && findench(EN_UNLEASHED, -1, -1) >= 0 && rnd(100) < 25) {
            if (dmg == 308) {
                ntc(greathorror(), x, y, O);
                return;
            }
            dmg = 308;
        }
        int u = newtempunit(dmg, x, y, SPECIALSIDE, -1);
        if (u >= 0) unit[u].snr = -1;
    } else {
        // Only effect 21 gets here from blastsquare. Its unit is made without being handed
        // casttmpsqd.
        int t = sumtype(O, H, dmg);
        if (t >= 0) ntc(t, x, y, O);
    }
}

static void lasting(const blastlists &l, int unr, int dmg, int effect, uint32_t spec, int explspr, int explsize, int O)
{
    for (int i = 0; i < l.nsq; i++) {
        int e = addbattlespr(l.sq[i].x, l.sq[i].y, explspr >= 0 ? explspr : 202, explsize > 0 ? explsize : 4, 1);
        if (e < 0) continue;
        battlesprrec &s = battlespr[e];
        // Effect 1007 is repeated as 7, which is below 1000 and so cannot lay further entries;
        // 1000 itself gives 0, no repeat. The entry's rounds stay 0, so battlesprround does not
        // end it.
        s.repblast = (int16_t)(effect % 1000);
        s.blastdmg = dmg;
        s.blastflags = int32_t(spec);
        s.caster = unr;
        s.owner = (int16_t)O;
    }
}

int blastsquare(int unr, int x, int y, int dmg, int aoe, int effect, int spec, int explspr, int explsize, int power,
                int path)
{
    dbgprint2("blastsqr: unr%d x%d y%d aoe%d dmg%d eff%d spc%d as%d al%d\n", unr, x, y, aoe, dmg, effect, spec, power,
              path);
    fatalif(unr >= MAXUNITS, "blastsquare: bad unr");
    int H = blastoverland >= 0 ? blastoverland : unr >= 0 ? unit[unr].lnr : batland;
    int O = blastoverowner >= 0 ? blastoverowner : unr >= 0 ? unit[unr].owner : -1;
    // Cleared before any hit, since a blast set off by a victim would otherwise be credited to
    // this land and owner.
    blastoverland = blastoverowner = -1;
    uint32_t bits = uint32_t(spec);

    // Without a land, 662 to 666 are treated as plain areas of that many squares.
    bool wide = fieldwide(aoe) && H >= 0;
    int wantsq = wide ? MAXBLASTSQUARES : aoe >= 1 ? (aoe < MAXBLASTSQUARES ? aoe : MAXBLASTSQUARES) : 1;
    int wantvic = wide ? MAXBLASTVICS : aoe >= 1 ? (aoe * BGSLOTS < MAXBLASTVICS ? aoe * BGSLOTS : MAXBLASTVICS)
                                                 : MAXBLASTVICS;
    blastlists l(wantsq, wantvic);

    if (wide) {
        fieldtargets(l, aoe, bits, H, O);
    } else if (aoe >= 1) {
        areatargets(l, x, y, aoe);
    } else if (aoe == 0) {
        // A blast on the caster's own square needs no roll to hit. It lists no square, so it shows
        // no explosion and a lasting effect lays nothing.
        if (unr >= 0 && unit[unr].x == x && unit[unr].y == y) selftargets(l, unr, H);
        else singletarget(l, x, y, effect, bits);
    }
    if (l.nvic > 0) uniterror(unit[l.vic[0]].lnr < 0, "blastsquare: bad land", l.vic[0]);

    if (explspr < -1) blastflash(explspr);
    if (explspr >= 0 && explsize > 0 && inbattle()) {
        for (int i = 0; i < l.nsq; i++) {
            if (l.sq[i].unr >= 0) addmsunit(l.sq[i].unr, explspr, explsize);
            else addmssq(l.sq[i].x, l.sq[i].y, explspr, explsize);
        }
    }

    // Summons and lasting effects stand on the field of a battle.
    if (effect == 1 || effect == 43 || effect == 31 || effect == 21) {
        if (inbattle()) summon(effect, unr, x, y, dmg, H, O);
        return 0;
    }
    if (effect >= 1000) {
        if (inbattle()) lasting(l, unr, dmg, effect, bits, explspr, explsize, O);
        return 0;
    }
    int best = 0;
    // The victims were fixed before the first hit, so one killed by a chained blast is still
    // passed on to hitunit.
    for (int i = 0; i < l.nvic; i++) {
        int v = l.vic[i];
        dbgprint2("  affectvic vic%d hv%d\n", v, unit[v].hp);
        int r = hitunit(unr, v, dmg, effect, spec, power, path, aoe > 0 ? -1 : 0);
        if (r > best) best = r;
    }
    return best;
}

int weaponarea(int w) { return w > 0 && w < MAXWEAPON ? weapon[w].spare2 : 0; }
