// The province's own defence: commanders and troops raised for the battle
// from the bought defence level, by the nation's defence settings (its sea
// settings at sea), and the guardians some of the owner's enchantments add.
#include "battle/setup/autodefence.h"

#include "core/state/btlstate.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "core/rules/visibility.h"

namespace {

constexpr int EN_GUARDIANS = 51, EN_SEAGUARDS = 52, EN_FATA = 53;
constexpr int PERTEN = 20;  // troops per 10 levels when the nation names none

// What the defence raises: a commander and four troop types with their
// ratios, an elite commander and two elite troop types.
struct defence {
    int com = 34;
    int troop[4] = {30, 0, 0, 0}, ratio[4] = {PERTEN, 0, 0, 0};
    int elitecom = 0;
    int elite[2] = {31, 0}, eliteratio[2] = {PERTEN, 0};
};

// A setting of the nation replaces the value when it is positive.
void take(int n, int id, int &v)
{
    int a = nationfx(n, id);
    if (a > 0) v = a;
}

// A troop type and its ratio; a type given without its ratio raises the
// usual number.
void taketroop(int n, int typeid_, int ratioid, int &type, int &ratio)
{
    int t = nationfx(n, typeid_);
    if (t > 0) {
        type = t;
        if (ratio <= 0) ratio = PERTEN;
    }
    take(n, ratioid, ratio);
}

// The keys of one set of defence settings, and the log line of its
// commander.
struct keys {
    int com, troop, ratio, troop2, ratio2, troop3, ratio3, troop4, ratio4;
    int elitecom, elite, eliteratio, elite2, eliteratio2;
    const char *line;
};
constexpr keys SEAKEYS = {LFX_SEADEFCOM1,  LFX_SEADEFUNIT1,  LFX_SEADEFMULT1,  LFX_SEADEFUNIT1B, LFX_SEADEFMULT1B,
                          LFX_SEADEFUNIT3, LFX_SEADEFMULT3,  LFX_SEADEFUNIT4,  LFX_SEADEFMULT4,  LFX_SEADEFCOM2,
                          LFX_SEADEFUNIT2, LFX_SEADEFMULT2,  LFX_SEADEFUNIT2B, LFX_SEADEFMULT2B,
                          "Special uw defence, uwdefcom1 %d\n"};
constexpr keys LANDKEYS = {LFX_DEFCOM1,  LFX_DEFUNIT1, LFX_DEFMULT1, LFX_DEFUNIT1B, LFX_DEFMULT1B,
                           LFX_DEFUNIT3, LFX_DEFMULT3, LFX_DEFUNIT4, LFX_DEFMULT4,  LFX_DEFCOM2,
                           LFX_DEFUNIT2, LFX_DEFMULT2, LFX_DEFUNIT2B, LFX_DEFMULT2B, "Special defence, defcom1 %d\n"};

// A nation's commander replaces the default with his own troop type;
// every other setting replaces its value when it is given.
void settings(int p, const keys &k, defence &d)
{
    if (nationfx(p, k.com) > 0) {
        d.com = nationfx(p, k.com);
        dbgprint1(k.line, d.com);
        d.troop[0] = nationfx(p, k.troop);
    }
    take(p, k.ratio, d.ratio[0]);
    taketroop(p, k.troop2, k.ratio2, d.troop[1], d.ratio[1]);
    taketroop(p, k.troop3, k.ratio3, d.troop[2], d.ratio[2]);
    taketroop(p, k.troop4, k.ratio4, d.troop[3], d.ratio[3]);
    take(p, k.elitecom, d.elitecom);
    take(p, k.elite, d.elite[0]);
    take(p, k.eliteratio, d.eliteratio[0]);
    taketroop(p, k.elite2, k.eliteratio2, d.elite[1], d.eliteratio[1]);
}

// A type that takes another shape in this land is raised in that shape.
void landshape(int &t, int lnr)
{
    if (t <= 0 || t >= MAXMONSTER) return;
    int s = monfx(t, UFX_LANDSHAPE, lnr);
    if (s > 0 && s < MAXMONSTER) t = s;
}

// A commander of the type for the owner, made for this battle and standing
// in the land at full strength; -1 when none could be made.
int defender(int type, int p, int lnr)
{
    if (type <= 0 || type >= MAXMONSTER) return -1;
    int c = newcom(type, p);
    if (c < 0) return -1;
    int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return -1;
    unitrec &b = unit[u];
    b.tmp = 1;
    b.lnr = b.home = (int16_t)lnr;
    b.hp = (int16_t)getmaxhp(u);
    return c;
}

// n troops of the type under the commander (nothing for a commander that
// could not be made or a type of no row).
void troops(int c, int type, int n)
{
    if (c < 0 || type <= 0 || type >= MAXMONSTER || n <= 0) return;
    nt2c(c, type, n);
}

bool held(int id, int p) { return findench(id, -1, p) >= 0; }

}  // namespace

void autodefence(int lnr)
{
    int p = land[lnr].owner;
    int e = land[lnr].defence;
    dbgprint1("Creating auto defence for lnr%d p%d def%d\n", lnr, p, e);
    if (!defok(p, lnr)) {
        dbgprint1("  def not ok\n");
        return;
    }
    bool sea = geo[lnr].spec & GEO_SEA;
    defence d;
    if (sea && nationfx(p, LFX_SEADEFCOM1) > 0) settings(p, SEAKEYS, d);
    settings(p, LANDKEYS, d);
    if (!sea) {
        landshape(d.com, lnr);
        landshape(d.elitecom, lnr);
        for (int &t : d.troop) landshape(t, lnr);
        for (int &t : d.elite) landshape(t, lnr);
    }

    int c = -1;
    if (e >= 1 && d.com > 0) {
        c = defender(d.com, p, lnr);
        for (int i = 0; i < 4; i++)
            if (d.ratio[i] > 0) troops(c, d.troop[i], e * d.ratio[i] / 10);
    }
    if (e >= 20) {
        int k = d.elitecom > 0 ? defender(d.elitecom, p, lnr) : c;
        for (int i = 0; i < 2; i++)
            if (d.eliteratio[i] > 0) troops(k, d.elite[i], (e - 19) * d.eliteratio[i] / 10);
    }
    if (e < 1) return;

    if (held(EN_GUARDIANS, p)) {
        int g = defender(532, p, lnr);
        troops(g, 532, 5);
        troops(g, 532, 5);
    }
    if (held(EN_SEAGUARDS, p) && sea) {
        int g = defender(564, p, lnr);
        troops(g, 565, roll(4) - 1);
        troops(g, 642, roll(6) - 1);
        troops(g, 816, roll(6) - 1);
        if (rnd(100) < 25) troops(g, 564, roll(6) - 1);
        if (geo[lnr].spec & GEO_DEEPSEA) {
            troops(g, 438, roll(8) - 1);
            if (rnd(100) < 25) troops(g, 1664, 1);
        } else {
            troops(g, 1062, roll(6) - 1);
            troops(g, 1063, roll(6) - 1);
            troops(g, 1064, roll(6) - 1);
            if (rnd(100) < 25) troops(g, 1234, 1);
        }
    }
    if (held(EN_FATA, p)) {
        int g = defender(297, p, lnr);
        dbgprint1("fata com %d\n", g);
        troops(g, 297, 15);
        troops(g, 297, 15);
        if (rnd(100) < 25) troops(g, 298, roll(3));
    }
}
