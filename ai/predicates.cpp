/*
 * Answers questions about nations, provinces and commanders straight from the global game tables,
 * and picks random provinces. Most functions check their indexes before touching a table and
 * return a plain "no" or 0 for a bad one; otsw stops the program instead. Hostility is judged by
 * who holds the castle, while enemyland also asks who owns the land. randenemyland reaches its
 * answer by a kept list within the computer players' phase and by a full scan outside it, with the
 * same single draw and the same ascending province order either way.
 */
#include "ai/predicates.h"

#include <cstring>

#include "ai/aiphase.h"
#include "ai/strength.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/rules/getters.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int ORD_BUILDFORT = 20;
constexpr int NODEADNATION = 28;  // its god never marches out

static bool mapland(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }

bool playing(int n)
{
    return n >= 0 && n < MAXNATIONS && (kingdom[n].controller == CTRL_HUMAN || kingdom[n].controller == CTRL_COMPUTER);
}

// A province owned by one nation whose castle another holds is held by neither, since both fields
// must match.
bool held(int nation, int lnr) { return mapland(lnr) && land[lnr].owner == nation && land[lnr].castle == nation; }

int ai_avail(int cnr)
{
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return 0;
    if (com[cnr].hostord == ORD_BUILDFORT) return 0;
    const unitrec &u = unit[com[cnr].unr];
    if (u.type < 0 || u.type >= MAXMONSTER || (monster[u.type].mflags & MF_IMMOBILE)) return 0;
    int n = u.owner;
    // Only a kingdom's king_cnr goes on to the stricter tests below; any other commander is
    // available at this point.
    if (n < 0 || n >= MAXKINGDOMS || kingdom[n].king_cnr != cnr) return 1;
    if (comstr(cnr) < 100 || n == NODEADNATION) return 0;
    // One school at its threshold is enough: lv[1] at 2 passes alone, while lv[0] at 4 with lv[3]
    // at 8 does not.
    const int16_t *lv = spellstuff[n].research.level;
    // Conjuration, Alteration, Evocation, Construction, Enchantment, Thaumaturgy.
    if (lv[0] >= 5 || lv[1] >= 2 || lv[2] >= 3 || lv[3] >= 9 || lv[4] >= 2 || lv[5] >= 3) return 1;
    return 0;
}

int otsw(int nation)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "otsw: bad p");
    int a = kingdom[nation].aggression, t = curturn;
    if (a <= 0) return 1;
    // From turn 40 the answer is 1 for every aggression, including values the switch would refuse.
    if (t >= 40) return 1;
    switch (a) {
    // At turn 30 this succeeds for 30 draws in 100, and the next case for 30 in 400; before turn
    // 21 that case draws nothing.
    case 1: return rnd(100) < t;
    case 2: return t < 21 ? 0 : rnd(400) < t;
    case 3: return 1;
    default: return 0;
    }
}

int landpassable(int lnr, int moveflags)
{
    if (lnr < 0 || lnr >= MAXLANDS) return 0;
    // The two bits are MOVE_SEA and MOVE_LAND of ai/pathfind.h and must stay equal to them.
    return (geo[lnr].spec & GEO_SEA) ? (moveflags & 0x100) != 0 : (moveflags & 0x200) != 0;
}

int ishostile(int nation, int lnr)
{
    if (lnr < 0 || lnr >= MAXLANDS) return 0;
    int holder = land[lnr].castle;
    if (holder == nation) return 0;
    // Tested before relations is indexed, so a holder outside the table never reaches it.
    if (holder == 23 || holder == 24 || holder == INDEPS || holder < 0 || holder >= MAXNATIONS) return 1;
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    return relations[nation][holder] > 0;
}

int nbrofwars(int nation)
{
    if (nation < 0 || nation >= MAXNATIONS) return 0;
    int n = 0;
    for (int j = 0; j < MAXNATIONS; j++)
        if (playing(j) && relations[nation][j] > 0) n++;
    return n;
}

int borderlands(int nation, int other)
{
    int count = 0;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        if (land[l].owner != nation) continue;
        bool sea = geo[l].spec & GEO_SEA;
        for (int i = 0; i < 20; i++) {
            int n = geo[l].nbor[i];
            if (n <= 0) break;
            if (!mapland(n) || bool(geo[n].spec & GEO_SEA) != sea) continue;
            int o = land[n].owner;
            if (other == -1 ? o != nation && playing(o) : o == other) {
                count++;
                break;
            }
        }
    }
    return count;
}

int nbrlandorder(int lnr, int order)
{
    int n = 0;
    if (aiphaseopen() && lnr >= 0 && lnr < MAXLANDS) {
        forcomsin(lnr, [&](int c) { n += com[c].hostord == order; });
        return n;
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        if (unit[u].lnr == lnr && com[c].hostord == order) n++;
    }
    return n;
}

int randland(int nation)
{
    int count = 0;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (nation == -1 || land[l].owner == nation) count++;
    if (count == 0) return -1;
    // With three matches and a pick of 1, the first match lowers pick to 0 and the second is
    // returned; provinces that do not match leave pick alone.
    int pick = rnd(count);
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if ((nation == -1 || land[l].owner == nation) && pick-- == 0) return l;
    return -1;
}

namespace {

// The nation's own province counts too while a hostile side holds its castle.
bool enemyland(int nation, int l) { return ishostile(nation, l) && playing(land[l].owner); }

// Within the computer players' phase each nation's hostile provinces are
// listed once: owners and castle holders stay fixed then, so the list
// changes only with the nation's own row of relations, which it is
// checked against at every use (a declaration or a truce renews it).
struct enemylist {
    uint32_t stamp;
    uint8_t hostile[MAXNATIONS];
    int16_t count;
    int16_t lands[MAXLANDS];
};
enemylist enemies[MAXNATIONS];

const enemylist &enemiesof(int nation)
{
    enemylist &e = enemies[nation];
    uint8_t now[MAXNATIONS];
    // Only the sign matters, so a relation moving from one positive value to another keeps the
    // list.
    for (int j = 0; j < MAXNATIONS; j++) now[j] = relations[nation][j] > 0;
    if (e.stamp == aiphasestamp() && !memcmp(now, e.hostile, sizeof now)) return e;
    memcpy(e.hostile, now, sizeof now);
    e.count = 0;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (enemyland(nation, l)) e.lands[e.count++] = int16_t(l);
    e.stamp = aiphasestamp();
    return e;
}

}  // namespace

int randenemyland(int nation)
{
    if (aiphaseopen() && nation >= 0 && nation < MAXNATIONS) {
        const enemylist &e = enemiesof(nation);
        // Drawn before the empty test, so an empty list uses the random sequence just as the scan
        // below does.
        int pick = rnd(e.count);
        return e.count > 0 ? e.lands[pick] : 0;
    }
    int count = 0;
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (enemyland(nation, l)) count++;
    int pick = rnd(count);
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++)
        if (enemyland(nation, l) && pick-- == 0) return l;
    return 0;
}
