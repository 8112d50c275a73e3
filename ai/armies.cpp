#include "ai/armies.h"

#include "ai/aiphase.h"
#include "ai/battleplan.h"
#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/predicates.h"
#include "ai/troopmemo.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/leadership.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/rules/wpnarm.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/transfer.h"

constexpr int HOME_MERCENARY = -2;
constexpr int REGROUPCHANCE = 20;
constexpr int LONGRANGE = 20;   // a missile weapon of this range makes an archer
constexpr int FASTAP = 17;      // battle action points of fast troops
constexpr int MORALE50 = 50;
constexpr int MAXCARRIED = 127; // a carried gem count is a byte
constexpr int TREASURYMAX = 32767;

namespace {

bool immobiletype(int type) { return type >= 0 && type < MAXMONSTER && (monster[type].mflags & MF_IMMOBILE); }

void guards(int cnr, const char *message)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, message);
}

// Whether fc and cfc leave the commander as he is.
bool nofill(int body) { return unit[body].home == HOME_MERCENARY || immobiletype(unit[body].type); }

// The walk of fc and cfc: the living units of the commander's owner in his
// province with no squad and not of the type that last failed, in number
// order; take(u) says whether the unit is refused (its type then fails).
template <class F> void fill(int cnr, F take)
{
    int body = com[cnr].unr;
    int lnr = unit[body].lnr, owner = unit[body].owner;
    int failed = -1;
    forunitsin(lnr, [&](int u) {
        const unitrec &r = unit[u];
        if (r.owner != owner || r.snr != -1 || r.type == failed) return;
        if (!take(u)) failed = r.type;
    });
    splitsquads(cnr);
}

bool move(int u, int cnr) { return tu1(u, cnr, com[cnr].sqd[0], 1) != 0; }

}  // namespace

void fc(int cnr)
{
    guards(cnr, "fc: bad unr");
    if (nofill(com[cnr].unr)) return;
    fill(cnr, [&](int u) {
        const unitrec &r = unit[u];
        if (getunitfx(u, UFX_HOMEREGEN, 1) >= 1 || isbody(u) || immobiletype(r.type)) return true;
        return move(u, cnr);
    });
}

void cfc(int cnr)
{
    guards(cnr, "cfc: bad unr");
    int body = com[cnr].unr;
    if (nofill(body)) return;
    int swims = canswim(body), leaves = canleavesea(body);
    fill(cnr, [&](int u) {
        if (canswim(u) != swims || canleavesea(u) != leaves || immobiletype(unit[u].type)) return false;
        if (isbody(u)) return true;
        return move(u, cnr);
    });
}

namespace {

// The living units of the distinct squads (not -1) among the links, each
// once; the squads are taken before any unit is moved.
int squadunits(const int32_t *links, int *out)
{
    int n = 0;
    for (int k = 0; k < 5; k++) {
        int s = links[k];
        bool seen = false;
        for (int j = 0; j < k; j++) seen = seen || links[j] == s;
        if (s == -1 || seen) continue;
        forsquad(s, [&](int u) { out[n++] = u; });
    }
    return n;
}

int measurerole(int u)
{
    int w = grw(u, 0);
    if (w > 0 && w < MAXWEAPON && weapon[w].range >= LONGRANGE) return 1;
    int type = unit[u].type;
    if (monster[type].mflags & MF_FLYING) return 2;
    if (monster[type].mor == MORALE50) return 3;
    if (getmaxap(u, 1) < FASTAP) return 0;
    return 4;
}

// Asked of every unit of an army at each of the two fillings of a nation's
// run, and of the same troops again by the nations after.
troopmemo roles(measurerole);
int role(int u) { return roles(u); }

void tosquad(int u, int sqd)
{
    unit[u].snr = sqd;
    notesquad(u);
}

bool empty(int sqd)
{
    bool none = true;
    forsquad(sqd, [&](int) { none = false; });
    return none;
}

int moved[MAXUNITS];

}  // namespace

void splitsquads(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "splitsquads: bad cnr");
    comrec &c = com[cnr];
    int32_t held[5];
    bool any = false;
    for (int k = 0; k < 5; k++) {
        held[k] = c.sqd[k];
        any = any || held[k] != -1;
    }
    if (!any) return;
    int owner = unit[c.unr].owner;
    for (int k = 1; k < 5; k++)
        if (c.sqd[k] == -1) c.sqd[k] = newsquad(owner);

    int n = squadunits(c.sqd, moved);
    for (int i = 0; i < n; i++) tosquad(moved[i], c.sqd[role(moved[i])]);

    // Poison-cloud carriers make up a squad 3 that nobody else fills; they
    // come from the old squads only, not from those just made.
    if (c.sqd[3] != -1 && empty(c.sqd[3])) {
        n = squadunits(held, moved);
        for (int i = 0; i < n; i++)
            if (getunitfx(moved[i], UFX_POISONCLOUD, 1) > 0) tosquad(moved[i], c.sqd[3]);
    }
    for (int k = 0; k < 5; k++)
        if (c.sqd[k] != -1 && empty(c.sqd[k])) c.sqd[k] = -1;
}

int landfreeunits(int lnr)
{
    if (lnr < 0 || lnr >= MAXLANDS) return 0;
    int owner = land[lnr].owner, n = 0;
    forunitsin(lnr, [&](int u) {
        if (unit[u].owner == owner && unit[u].snr == -1 && !isbody(u)) n++;
    });
    return n;
}

void ai_givegems(int cnr, int factor)
{
    if (cnr < 0 || cnr >= MAXCOMS) return;
    comrec &c = com[cnr];
    int u = c.unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return;
    int lnr = unit[u].lnr, n = unit[u].owner;
    if (lnr < 0 || lnr >= MAXLANDS || land[lnr].lab <= 0 || n < 0 || n >= MAXKINGDOMS) return;
    for (int p = 0; p < 8; p++) {
        int level = getpathlvl(cnr, p);
        if (level <= 0) continue;
        int16_t &t = kingdom[n].treasury[p];
        int a = level;
        if (t >= 120) a *= 4;
        else if (t >= 50) a *= 2;
        a = a * factor - c.gems[p];
        if (a > 20) a = 20;
        if (a > t) continue;
        // The stores are a byte and 16 bits: neither is filled past its top.
        if (c.gems[p] + a > MAXCARRIED) a = MAXCARRIED - c.gems[p];
        if (t - a > TREASURYMAX) a = t - TREASURYMAX;
        t = int16_t(t - a);
        c.gems[p] = int8_t(c.gems[p] + a);
    }
}

void fillcoms(int nation)
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        if (!held(nation, l) || rnd(100) >= REGROUPCHANCE) continue;
        forunitsin(l, [&](int u) {
            if (unit[u].owner == nation && unit[u].home != HOME_MERCENARY) unit[u].snr = -1;
        });
        forcomsin(l, [&](int c) {
            int b = com[c].unr;
            if (unit[b].owner != nation || unit[b].home == HOME_MERCENARY) return;
            for (int32_t &s : com[c].sqd) s = -1;
        });
    }
    int last = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    static int16_t mine[MAXCOMS];
    int owned = owncoms(nation, last, mine);
    for (int i = 0; i < owned; i++)
        if (ownbody(nation, mine[i]) >= 0) scpo(mine[i]);
    dbgprint2("  fill up commanders\n");

    // None of these tests draws: the cheap ones go first.
    auto room = [&](int c) { return ai_avail(c) && leadok(c) == 0; };
    for (int pass = 0; pass < 3; pass++)
        for (int i = 0; i < owned; i++) {
            int c = mine[i];
            if (ownbody(nation, c) < 0) continue;
            bool now = pass == 0 ? !ismagic(c) : pass == 1 ? ispriest(c) : ismage(c) && !ispriest(c);
            if (now && room(c)) cfc(c);
        }
    for (int pass = 0; pass < 2; pass++)
        for (int i = owned - 1; i >= 0; i--) {
            int c = mine[i];
            if (ownbody(nation, c) < 0 || bool(ismagic(c)) != (pass == 1) || !room(c)) continue;
            fc(c);
            ai_formation(c);
        }
}
