#include "core/state/armies.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/rules/create.h"
#include "core/rules/getters.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/content/monster.h"
#include "core/state/units.h"
#include "core/state/messages.h"

// The loops stay inside the tables whatever the highest-used counters say.
static int lastunit() { return highestunit < MAXUNITS ? highestunit : MAXUNITS - 1; }
static int lastcom() { return highestcom < MAXCOMS ? highestcom : MAXCOMS - 1; }

static bool at(const unitrec &u, int lnr, int nation)
{
    return u.hp > 0 && (lnr == -1 || u.lnr == lnr) && (nation == -1 || u.owner == nation);
}

static bool listssquad(const comrec &c, int sqd)
{
    for (int32_t s : c.sqd)
        if (s == sqd) return true;
    return false;
}

int findmonunit(int type)
{
    int any = -1;
    for (int u = 0; u <= lastunit(); u++) {
        if (unit[u].type != type) continue;
        if (unit[u].hp > 0) return u;
        if (any < 0) any = u;
    }
    return any;
}

int nbrofunits(int lnr, int nation)
{
    int n = 0;
    for (int u = 0; u <= lastunit(); u++)
        if (at(unit[u], lnr, nation)) n++;
    return n;
}

int nbroffreeunits(int lnr, int nation, int type)
{
    int n = 0;
    auto count = [&](int u) {
        const unitrec &r = unit[u];
        if (at(r, lnr, nation) && r.snr == -1 && (type == -1 || r.type == type) && unit2com(u) < 0) n++;
    };
    // One province by its list where one is kept; every province (-1) or a
    // place off the map by the whole table.
    if (lnr >= 0 && lnr < MAXLANDS) {
        forunitsin(lnr, count);
    } else {
        for (int u = 0; u <= lastunit(); u++) count(u);
    }
    return n;
}

int sumunittypeval(int lnr, int nation)
{
    int n = 0;
    for (int u = 0; u <= lastunit(); u++)
        if (at(unit[u], lnr, nation) && unit[u].type >= 0 && unit[u].type < MAXMONSTER)
            n += monster[unit[u].type].size;
    return n;
}

int nbrofcoms(int lnr, int nation)
{
    int n = 0;
    for (int c = 0; c <= lastcom(); c++) {
        int u = com[c].unr;
        if (u >= 0 && u < MAXUNITS && at(unit[u], lnr, nation)) n++;
    }
    return n;
}

// The commander's record and body, checked as comunits and comhassquad must.
static int combody(int cnr)
{
    fatalif(cnr < 0 || cnr > highestcom || cnr >= MAXCOMS, "comunits: bad cnr");
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "comunits: bad unr");
    return u;
}

int comunits(int cnr, int *undead, int *magic)
{
    int body = combody(cnr);
    int n[3] = {0, 0, 0};
    int lnr = unit[body].lnr;
    for (int32_t s : com[cnr].sqd)
        forsquad(s, [&](int u) {
            if (unit[u].lnr == lnr) n[leadclass(unit[u].type)]++;
        });
    if (undead) *undead = n[LC_UNDEAD];
    if (magic) *magic = n[LC_MAGIC];
    return n[LC_NORMAL];
}

int comhassquad(int cnr)
{
    combody(cnr);
    for (int32_t s : com[cnr].sqd)
        if (s != -1) return 1;
    return 0;
}

static const char *typename_(int type)
{
    return type >= 0 && type < MAXMONSTER ? monster[type].name : "?";
}

int unit2combroken(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return -1;
    int c = unit[unr].cnr;
    if (c < 0) return -1;
    if (c <= highestcom && c < MAXCOMS && com[c].unr == unr) return c;
    // The body names a commander that does not name it back: the tables are
    // broken and every answer built on them would be wrong.
    bool inside = c < MAXCOMS;
    int cu = inside ? com[c].unr : -1;
    bool cuok = cu >= 0 && cu < MAXUNITS;
    dbgprint("---------- unit2com -----------\n");
    dbgprint("unr%d cnr%d (deaths%d) unr%d\n", unr, c, inside ? com[c].deathcount : 0, cu);
    dbgprint("highestunit %d highestcom %d\n", highestunit, highestcom);
    dbgprint("unr%d (hp%d) type %s -> cnr%d\n", unr, unit[unr].hp, typename_(unit[unr].type), c);
    dbgprint("cnr%d unr%d (hp%d) type %s\n", c, cu, cuok ? unit[cu].hp : 0, cuok ? typename_(unit[cu].type) : "?");
    fatal("unit2com inconsistency");
    return -1;
}

int unit2leader(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return -1;
    int sqd = unit[unr].snr;
    for (int c = 0; c <= lastcom(); c++) {
        if (comfree(c)) continue;
        if (com[c].unr == unr) return c;
        if (sqd != -1 && listssquad(com[c], sqd)) return c;
    }
    return -1;
}

// The squad numbers of the playing nations and the special sides.
constexpr int SQUADNUMBERS = (SQUADNATIONS + 1) * SQUADSPERNATION;

namespace {

// squad2commemo's table: one more than the first commander of each squad
// number listed, 0 elsewhere (zero pages from the system, touched only
// where squads are listed); the numbers set, to be set back when the memo
// ends.
bool leadersopen = false, leadersmade = false;
int32_t *leaders = nullptr;
std::vector<int32_t> leaderset;

// One more than the first commander in use listing each squad number into
// table (which holds 0 for every number), in one pass over the commanders;
// the numbers written into set, for setting them back to 0.
void firstleaders(int32_t *table, std::vector<int32_t> &set)
{
    for (int c = 0; c <= lastcom(); c++) {
        if (comfree(c)) continue;
        for (int32_t s : com[c].sqd)
            if (s >= 0 && s < SQUADNUMBERS && table[s] == 0) {
                table[s] = c + 1;
                set.push_back(s);
            }
    }
}

void makeleaders()
{
    if (!leaders) leaders = static_cast<int32_t *>(calloc(SQUADNUMBERS, sizeof(int32_t)));
    fatalif(!leaders, "squad2commemo: out of memory");
    firstleaders(leaders, leaderset);
    leadersmade = true;
}

}  // namespace

squad2commemo::squad2commemo() { leadersopen = true; }

squad2commemo::~squad2commemo()
{
    for (int32_t s : leaderset) leaders[s] = 0;
    leaderset.clear();
    leadersopen = leadersmade = false;
}

int squad2com(int sqd)
{
    if (sqd == -1) return -1;
    if (leadersopen && sqd >= 0 && sqd < SQUADNUMBERS) {
        if (!leadersmade) makeleaders();
        return leaders[sqd] - 1;
    }
    for (int c = 0; c <= lastcom(); c++)
        if (!comfree(c) && listssquad(com[c], sqd)) return c;
    return -1;
}

// The commander that lists each squad number, the lowest one as squadcom
// answers, found in one pass over the commanders: asking squadcom for every
// unit would walk them once for each squad.
void fixunitsquads()
{
    static std::vector<int32_t> leader(SQUADNUMBERS);
    std::vector<int32_t> listed;
    firstleaders(leader.data(), listed);
    // Taken once: the walk writes squad numbers, which the compiler must
    // otherwise assume may be the highest-unit mark.
    int last = lastunit();
    for (int u = 0; u <= last; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0 || r.snr == -1) continue;
        int c = r.snr >= 0 && r.snr < SQUADNUMBERS ? leader[r.snr] - 1 : squadcom(r.snr);
        int cu = c >= 0 ? com[c].unr : -1;
        bool keep = cu >= 0 && cu < MAXUNITS && unit[cu].hp > 0 && unit[cu].owner == r.owner &&
                    (unit[cu].lnr == r.lnr || unit[cu].lnr == 0);
        if (!keep) r.snr = -1;
    }
    for (int32_t s : listed) leader[s] = 0;
}

void fixcomsquads()
{
    // The squads living units carry, sorted once.
    static int32_t carried[MAXUNITS];
    int n = 0;
    for (int u = 0; u <= lastunit(); u++)
        if (unit[u].hp > 0 && unit[u].snr != -1) carried[n++] = unit[u].snr;
    std::sort(carried, carried + n);
    for (int c = 0; c <= lastcom(); c++) {
        if (comfree(c)) continue;
        for (int32_t &s : com[c].sqd)
            if (s != -1 && !std::binary_search(carried, carried + n, s)) s = -1;
    }
}

// The army sizes one player can see, for the map and the nation overview.
struct casrec {
    int32_t size;
    int32_t type1, count1, type2, count2;
    int16_t coms;
};
static casrec cache[MAXLANDS];

void cas(int player)
{
    dbgprint("Cache army sizes for player %d\n", player);
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        casrec &e = cache[l];
        e.coms = (int16_t)nbrofcoms(l, player);
        if (land[l].owner == player || land[l].castle == player) {
            int t1, c1, t2, c2;
            e.size = commontypes(player, l, &t1, &c1, &t2, &c2);
            e.type1 = t1;
            e.count1 = c1;
            e.type2 = t2;
            e.count2 = c2;
            continue;
        }
        int m = sctmsg(player, l);
        if (m < 0) {
            e.size = 0;
            e.type1 = e.type2 = -1;
            e.count1 = e.count2 = 0;
            continue;
        }
        // A scout report keeps its accuracy, the army size and the main type
        // in its further values.
        int seen = mess[m].value[2], main = mess[m].value[3];
        dbgprint("cas: %d %d in %d\n", seen, main, l);
        e.size = e.count1 = seen;
        e.type1 = main;
        e.type2 = -1;
        e.count2 = 0;
    }
}

static bool cached(int lnr) { return lnr >= 1 && lnr <= nbrlands && lnr < MAXLANDS; }

int casarmysize(int lnr) { return cached(lnr) ? cache[lnr].size : 0; }

void casinfo(int lnr, int *type1, int *count1, int *type2, int *count2)
{
    bool ok = cached(lnr);
    if (type1) *type1 = ok ? cache[lnr].type1 : 0;
    if (count1) *count1 = ok ? cache[lnr].count1 : 0;
    if (type2) *type2 = ok ? cache[lnr].type2 : 0;
    if (count2) *count2 = ok ? cache[lnr].count2 : 0;
}

int cascoms(int lnr) { return cached(lnr) ? cache[lnr].coms : 0; }
