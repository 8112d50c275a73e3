// The agents' phase: commanders sent to stir up a province, or to seduce,
// corrupt, lure or kill an enemy commander there.
#include <algorithm>
#include <vector>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/state/armies.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/landquery.h"
#include "host/events/events.h"
#include "host/events/horrors.h"
#include "host/battles/hostbattle.h"
#include "host/events/stage.h"
#include "core/state/messages.h"

namespace {

// These five orders bring a commander into this phase. host_assassin leaves each agent it handles
// on ORD_HIDE, whether or not he found a victim, so an order is tried once and does not repeat
// next turn.
constexpr int ORD_HIDE = 2, ORD_UPRISING = 34, ORD_ASSASSINATE = 48, ORD_SEDUCE = 57, ORD_CORRUPT = 58,
              ORD_LURE = 61;

// The victim's three fields stay -1 until one is drawn; the functions below index with them
// unchecked, so they may run only once a victim is set. lnr keeps the place of work even after
// takeaway has moved both bodies.
struct agent {
    int a, au, nation, lnr;  // the agent, his body, his nation, where he works
    int v, vu, vnation;      // the victim, his body, his nation
};

const char *typename_(int unr) { return monster[unit[unr].type].name; }

// The commanders standing in each province, in commander order, listed
// once and again after an agent's work has moved anyone: a victim is then
// drawn from his province's few instead of a look over every commander.
struct comsbyland {
    // False means the lists must be rebuilt before the next pick. Whoever moves, kills or turns a
    // commander has to clear it, since pick can drop entries that no longer fit but cannot find
    // newcomers.
    bool fresh = false;
    std::vector<int> start, list;

    // A counting sort: province l's commanders end up in list from start[l] up to, not including,
    // start[l + 1]. With two commanders in province 1 and one in province 2, start[1..3] becomes
    // 0, 2, 3.
    void build()
    {
        start.assign(size_t(nbrlands) + 2, 0);
        // Gives -1 for a commander without a valid living body or outside provinces 1 to nbrlands,
        // which also keeps out the battle copy, province 0.
        auto at = [](int c) {
            int u = com[c].unr;
            if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return -1;
            int l = unit[u].lnr;
            return l >= 1 && l <= nbrlands ? l : -1;
        };
        int top = std::min(highestcom, MAXCOMS - 1);
        std::vector<int> where(size_t(top + 1));
        for (int c = 0; c <= top; c++)
            if ((where[size_t(c)] = at(c)) > 0) start[size_t(where[size_t(c)]) + 1]++;
        for (size_t l = 1; l < start.size(); l++) start[l] += start[l - 1];
        list.assign(size_t(start.back()), 0);
        // The write positions advance in a copy, because start itself must keep marking where each
        // province begins.
        std::vector<int> fill(start.begin(), start.end() - 1);
        // Going up by commander number keeps each province's share in that order, which decides
        // whom a given random number picks.
        for (int c = 0; c <= top; c++)
            if (int l = where[size_t(c)]; l > 0) list[size_t(fill[size_t(l)]++)] = c;
        fresh = true;
    }
    // As randcom(lnr, owner, 1): a random living commander of the owner in
    // the province, one draw among them; -1 (no draw) when there is none.
    int pick(int lnr, int owner)
    {
        if (!fresh) build();
        // The list is sorted by province only, so the owner is tested here, and body and place are
        // tested again in case they changed since the build.
        auto ok = [&](int c) {
            int u = com[c].unr;
            return u >= 0 && u < MAXUNITS && unit[u].hp > 0 && unit[u].lnr == lnr && unit[u].owner == owner;
        };
        int n = 0;
        for (int i = start[size_t(lnr)]; i < start[size_t(lnr) + 1]; i++) n += ok(list[size_t(i)]);
        if (n == 0) return -1;
        // Just one number is drawn, after counting. With three matches and r = 1, the first match
        // lowers r to 0 and the second is returned.
        int r = rnd(n);
        for (int i = start[size_t(lnr)]; i < start[size_t(lnr) + 1]; i++)
            if (ok(list[size_t(i)]) && r-- == 0) return list[size_t(i)];
        return -1;
    }
};

// Whether the victim would give in to a seducer or a siren at all.
bool willing(int vu)
{
    // With a modifier of 0 a male is willing and a female is not; at 1 or more neither is, and
    // below 0 both are.
    int m = getunitfx(vu, UFX_SEDUCEMOD, 1);
    bool female = (monster[unit[vu].type].mflags & MF_FEMALE) != 0;
    return (!female && m < 1) || m < 0;
}

// The victim's will against a spell on his mind: his dice are thrown first.
bool resists(int vu)
{
    // A separate statement fixes whose dice come first; in one expression the language would leave
    // that order open. A tie does not resist: resistance 18 with a roll of 7 only equals 16 with a
    // roll of 9.
    int own = getmr(vu) + openrolls(6, 2);
    return own > openrolls(6, 2) + 16;
}

// The victim's morale against the agent's art: true when the agent wins.
bool overcome(int vu, int art)
{
    // Here too the victim rolls first, and a tie goes to the agent: morale 12 with a roll of 7
    // loses to art 10 with a roll of 9.
    int own = getmaxmorale(vu) + openrolls(6, 2);
    return own <= openrolls(6, 2) + art;
}

// The victim goes with the agent to the province, now of the agent's
// nation and alone: his troops stay behind.
void takeaway(const agent &g, int to)
{
    unit[g.vu].lnr = int16_t(to);
    unit[g.au].lnr = int16_t(to);
    unit[g.vu].owner = int8_t(g.nation);
    // If the victim was himself an agent whose turn is still to come, clearing his order keeps him
    // from acting in this phase for his new nation.
    com[g.v].hostord = 0;
    com[g.a].hostord = 0;
    for (int32_t &s : com[g.v].sqd) s = -1;
    // Province and owner were written straight into the units, so the index is marked stale before
    // the squads are put right.
    staleunitindex();
    fixunitsquads();
}

// The agent and the victim fight in a copy of the province; both reports
// get the replay.
void stagedfight(const agent &g, int guards, bool sea, int m1, int m2)
{
    // Land 0 is the stage. The sea flag goes on after the copy is made and on geo[0] alone, so the
    // real province keeps its terrain.
    repland(g.lnr);
    if (sea) geo[0].spec |= GEO_SEA;
    land[0].owner = land[0].castle = int8_t(g.vnation);
    com[g.a].hostord = 0;
    // Both leave for land 0 and must be back before killand clears it; the victim's guards value
    // has to be the same both ways.
    movetoland(g.a, g.lnr, 0, 0);
    movetoland(g.v, g.lnr, 0, guards);
    saveorder(g.v);
    int seed = h_b(0, BATTLE_FIELD, 0, g.lnr);
    restoreorder();
    movetoland(g.a, 0, g.lnr, 0);
    movetoland(g.v, 0, g.lnr, guards);
    killand(0);
    stageseed(m1, seed);
    stageseed(m2, seed);
}

int tell(int nation, int kind, int value, int lnr) { return stagereport(nation, kind, value, lnr); }

void uprising(const agent &g)
{
    landrec &l = land[g.lnr];
    // The sum is capped at 500: unrest 495 with a roll of 12 stays at 500. The warning goes to the
    // holder of the castle, not to the nation of the drawn victim.
    l.unrest = int16_t(std::min(l.unrest + openroll(20), 500));
    t2msg(tell(l.castle, MSG_LAND, g.lnr, g.lnr), "The unrest in %s is increasing. This could be the work of enemy spies.",
          l.name);
}

// Where a seducer runs with the victim: a neighbour his nation holds, or
// with the art of flying home his capital; -1 none.
int escape(const agent &g)
{
    // An agent with this art runs to his capital or nowhere: when it is lost, neighbouring
    // provinces are not tried instead.
    if (getunitfx(g.au, UFX_SEDUCECAPITAL, 0) > 0) {
        int cap = g.nation < MAXKINGDOMS ? kingdom[g.nation].capital : -1;
        return cap >= 1 && cap <= nbrlands && land[cap].owner == g.nation ? cap : -1;
    }
    // Neighbours are drawn blindly until one belongs to the nation, so its own are equally likely.
    // A province without neighbours ends the search at once.
    for (int i = 0; i < 1000; i++) {
        int e = randnbr(g.lnr);
        if (e < 0) return -1;
        if (land[e].owner == g.nation) return e;
    }
    // The result is thrown away, but the draw moves the random sequence on; without it every later
    // roll would change.
    randnbr(g.lnr);
    return -1;
}

void seduce(const agent &g)
{
    const char *an = com[g.a].name, *vn = com[g.v].name, *where = land[g.lnr].name;
    // The way out is settled before any dice for the seduction, and without one there is no fight
    // and the victim's nation hears nothing.
    int e = escape(g);
    if (e < 0) {
        t2msg(tell(g.nation, MSG_COM, g.a, g.lnr),
              "With nowhere to run with the victim afterwards, %s aborted the seduction attempt.", an);
        return;
    }
    bool small = monster[unit[g.vu].type].size < 4;
    bool will = small && willing(g.vu);
    // The stronger of the two arts counts, not their sum, and the agent's own modifier is added to
    // it.
    int art = std::max(getunitfx(g.au, UFX_SEDUCTION, 0), getunitfx(g.au, UFX_SEDUCECAPITAL, 0)) +
              getunitfx(g.au, UFX_SEDUCEMOD, 1);
    // The tests stop at the first failure, so an unwilling or too large victim costs no dice.
    // Reordering them would change the random sequence.
    if (will && !resists(g.vu) && overcome(g.vu, art)) {
        dbgprint("  %s succeeded seduction of %s in land %s\n", an, vn, where);
        t2msg(tell(g.nation, MSG_COM, g.a, g.lnr),
              "%s successfully seduced an enemy commander called %s. %s has been happily transported to your home "
              "with help of the %s.",
              an, vn, heshe_cap(g.vu), typename_(g.au));
        t2msg(tell(g.vnation, MSG_LAND, g.lnr, g.lnr), "%s disappeared one night and was never seen again.", vn);
        takeaway(g, e);
        return;
    }
    dbgprint("  %s failed seduction of %s in land %s\n", an, vn, where);
    int mv = tell(g.vnation, MSG_BATTLE, 0, g.lnr);
    t2msg(mv, "%s managed to resist an hostile seduction attempt and a battle ensued.", vn);
    int ma = tell(g.nation, MSG_BATTLE, 0, g.lnr);
    // A victim refused for size alone gets the plain text below, unless his morale is above 19.
    if ((small && !will) || getmaxmorale(g.vu) > 19)
        t2msg(ma,
              "%s failed to seduce %s and a battle ensued. In fact %s wasn't even remotely interested in the beauty "
              "of the %s.",
              an, vn, vn, typename_(g.au));
    else
        t2msg(ma, "%s failed to seduce %s and a battle ensued.", an, vn);
    stagedfight(g, 1, false, mv, ma);
}

void corrupt(const agent &g)
{
    const char *an = com[g.a].name, *vn = com[g.v].name, *where = land[g.lnr].name;
    int cap = g.nation < MAXKINGDOMS ? kingdom[g.nation].capital : -1;
    // Unlike escape, this asks who holds the capital's castle, not who owns the province. Without
    // a home the attempt is not called off: it fails and leads to a fight.
    bool home = cap >= 1 && cap <= nbrlands && land[cap].castle == g.nation;
    if (monster[unit[g.vu].type].size < 6 && home && overcome(g.vu, getunitfx(g.au, UFX_CORRUPTION, 0))) {
        dbgprint("  %s succeeded corruption of %s in land %s\n", an, vn, where);
        t2msg(tell(g.nation, MSG_COM, g.a, g.lnr),
              "%s successfully corrupted an enemy commander called %s. %s has been transported to your home with "
              "help of the demon lord.",
              an, vn, heshe_cap(g.vu));
        t2msg(tell(g.vnation, MSG_LAND, g.lnr, g.lnr), "%s disappeared one night and was never seen again.", vn);
        takeaway(g, cap);
        return;
    }
    dbgprint("  %s failed corruption of %s in land %s\n", an, vn, where);
    int mv = tell(g.vnation, MSG_BATTLE, 0, g.lnr);
    t2msg(mv, "%s managed to resist an hostile corruption attempt and a battle ensued.", vn);
    int ma = tell(g.nation, MSG_BATTLE, 0, g.lnr);
    t2msg(ma, "%s failed to corrupt %s and a battle ensued.", an, vn);
    stagedfight(g, 1, false, mv, ma);
}

void lure(const agent &g)
{
    const char *an = com[g.a].name, *vn = com[g.v].name, *where = land[g.lnr].name;
    bool will = willing(g.vu);
    // There is no size limit and no need for a refuge, since the victim comes to the water and not
    // to the agent's home.
    if (will && !resists(g.vu) && overcome(g.vu, getunitfx(g.au, UFX_LURE, 0))) {
        dbgprint("  %s succeeded luring %s in land %s\n", an, vn, where);
        if (!canswim(g.vu)) {
            t2msg(tell(g.nation, MSG_COM, g.a, g.lnr),
                  "%s successfully lured an enemy commander called %s into the sea where he drowned.", an, vn);
            t2msg(tell(g.vnation, MSG_LAND, g.lnr, g.lnr),
                  "%s disappeared one night and was never seen again. This night some people heard the most "
                  "beautiful song.",
                  vn);
            // The reports are written while the victim still lives; his death then leaves squads
            // to put right.
            killunit(g.vu);
            fixunitsquads();
            return;
        }
        int ma = tell(g.nation, MSG_BATTLE, 0, g.lnr);
        t2msg(ma,
              "%s successfully lured an enemy commander called %s into the sea. Unfortunatelly he didn't drown and a "
              "battle ensued.",
              an, vn);
        int mv = tell(g.vnation, MSG_BATTLE, 0, g.lnr);
        t2msg(mv,
              "%s disappeared one night and entered the sea. This night some people heard the most beautiful song. "
              "%s was disappointed to find a fish being instead of the beatiful female he had envisioned. He "
              "attacked her in rage and disappointment.",
              vn, vn);
        // The fight is set at sea and the victim brings no guards, having walked in alone.
        stagedfight(g, 0, true, ma, mv);
        return;
    }
    dbgprint("  %s failed luring %s in land %s\n", an, vn, where);
    // A failed song leads to no battle, though this report is of the battle kind; no replay is
    // attached to it.
    t2msg(tell(g.vnation, MSG_BATTLE, 0, g.lnr), "%s managed to resist a magically alluring song that was heard from "
                                                  "the water.",
          vn);
    int ma = tell(g.nation, MSG_COM, g.a, g.lnr);
    if (!will || getmaxmorale(g.vu) > 19)
        t2msg(ma,
              "%s failed to lure an enemy called %s into the water. In fact %s wasn't attracted at all to this most "
              "beatiful song.",
              an, vn, vn);
    else
        t2msg(ma, "%s failed to lure an enemy called %s into the sea.", an, vn);
}

void assassinate(const agent &g)
{
    const char *an = com[g.a].name, *vn = com[g.v].name;
    dbgprint("  %s trying to assinate %s in land %s\n", an, vn, land[g.lnr].name);
    int mv = tell(g.vnation, MSG_BATTLE, 0, g.lnr);
    t2msg(mv, "%s was the victim of an assassination attempt.", vn);
    int ma = tell(g.nation, MSG_BATTLE, 0, g.lnr);
    t2msg(ma, "%s tried to assassinate %s the %s.", an, vn, typename_(g.vu));
    // No dice decide whether the attempt comes off: the staged fight settles it. Both reports must
    // exist first, as the replay is attached to them afterwards.
    stagedfight(g, 1, false, mv, ma);
}

}  // namespace

void host_assassin()
{
    dbgprint("host: assassin\n");
    comsbyland present;
    for (int a = 0; a <= highestcom && a < MAXCOMS; a++) {
        int ord = com[a].hostord;
        if (ord != ORD_UPRISING && ord != ORD_ASSASSINATE && ord != ORD_SEDUCE && ord != ORD_CORRUPT &&
            ord != ORD_LURE)
            continue;
        int au = com[a].unr;
        // An agent skipped here keeps his order, as the reset at the end of the loop is not
        // reached.
        if (au < 0 || au >= MAXUNITS || unit[au].hp <= 0 || unit[au].lnr < 1 || unit[au].lnr > nbrlands) continue;
        agent g{a, au, unit[au].owner, unit[au].lnr, -1, -1, -1};
        // The victim comes from the commanders of the province's owner. In his own nation's
        // province an agent may draw a friend or himself; the nation test below then stops the
        // work, but the random number is spent.
        g.v = present.pick(g.lnr, land[g.lnr].owner);
        if (g.v >= 0) {
            g.vu = com[g.v].unr;
            g.vnation = unit[g.vu].owner;
        }
        if (g.v >= 0 && g.vnation != g.nation) {
            switch (ord) {
            case ORD_UPRISING: uprising(g); break;
            case ORD_SEDUCE: seduce(g); break;
            case ORD_CORRUPT: corrupt(g); break;
            case ORD_LURE: lure(g); break;
            default: assassinate(g); break;
            }
            // An uprising moves nobody, so the lists stay good. The other orders may move or kill
            // someone, and the next pick rebuilds.
            if (ord != ORD_UPRISING) present.fresh = false;
        }
        // This comes after the work because takeaway and stagedfight set the agent's order to 0.
        com[a].hostord = ORD_HIDE;
        com[a].hosta1 = 0;
    }
}
