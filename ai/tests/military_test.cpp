// How a computer player moves its armies: sieges broken and castles
// stormed, attacks of combined armies, sneaking, random marches, the front,
// the magnets, gathering leaders, patrols, assassins, and how far one move
// order takes an army on a long march.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/military.h"
#include "ai/pathfind.h"
#include "ai/predicates.h"
#include "ai/strength.h"
#include "ai/tests/aiworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "host/orders/movement.h"
#include "host/orders/moverules.h"
#include "host/tests/draws.h"

namespace {

constexpr int N = 3;  // the computer nation
constexpr int E = 5;  // its enemy
constexpr int ORD_MOVE = 1, ORD_SNEAK = 2, ORD_PATROL = 3, ORD_STORM = 31, ORD_BREAKSIEGE = 32;
constexpr int ORD_ASSASSINATE = 48, ORD_SEDUCE = 57;

class Military : public AiWorld {
public:
    int kind = -1;  // units of strength 10 that walk three provinces a turn

    void SetUp() override
    {
        AiWorld::SetUp();
        for (int32_t &b : aibest) b = 0;
        aiestimate = 0;
        kind = plain();
    }
    int plain(uint32_t mflags = 0)
    {
        int t = newtype(10, mflags);
        monster[t].att = monster[t].def = monster[t].prot = 10;
        monster[t].ap = 12;
        monster[t].mapmove = 3;
        return t;
    }
    // A commander of the nation in the province with troops making up the
    // strength (a multiple of 10, the commander's own 10 included).
    int army(int owner, int lnr, int strength, int type = -1)
    {
        int c = newcom(type >= 0 ? type : kind, owner, lnr);
        snprintf(com[c].name, sizeof com[c].name, "Leader%d", c);
        if (strength > 10) {
            int sqd = givesquad(c, 0);
            for (int s = 10; s < strength; s += 10) newtroop(kind, owner, lnr, sqd);
        }
        return c;
    }
    static void hostile(int a, int b) { relations[a][b] = relations[b][a] = 1; }
};

// ---------------------------------------------------------------------------
// Sieges.

struct SiegeCase {
    const char *name;
    int ours, theirs;
    bool immortal, ownsovrant;
    int best;  // the defender's score so far
    int wantorder, wantgems;
};

const SiegeCase siegecases[] = {
    {"TheStrongerBreakOutWithDoubleGems", 300, 250, false, false, 0, ORD_BREAKSIEGE, 16},
    {"EqualStrengthStaysInside", 300, 300, false, true, 0, 0, 0},
    {"AnImmortalSalliesInItsOwnSovrant", 300, 300, true, true, 0, ORD_BREAKSIEGE, 8},
    {"AnImmortalStaysInsideElsewhere", 300, 300, true, false, 0, 0, 0},
    {"AWeakImmortalSalliesToo", 100, 300, true, true, 0, ORD_BREAKSIEGE, 8},
    {"AScoreOf2000IsNotBeaten", 300, 250, false, false, 2000, 0, 0},
};

class Sieges : public Military, public testing::WithParamInterface<SiegeCase> {};

TEST_P(Sieges, Besieged)
{
    const SiegeCase &k = GetParam();
    line(3);
    nationat(N, 2, 1);
    prov(2, E, 100);
    land[2].castle = N;  // the castle is ours, the province theirs
    land[2].lab = 1;
    land[2].sovnation = int8_t(k.ownsovrant ? N : E);
    int ours = army(N, 2, k.ours, k.immortal ? plain(MF_IMMORTAL) : -1);
    int theirs = army(E, 2, k.theirs);
    // A mage of level 2 on each side, for the gems (his magic adds to the
    // strength of both alike).
    com[ours].paths[PATH_EARTH] = com[theirs].paths[PATH_EARTH] = 2;
    ASSERT_EQ(comstr(ours) - comstr(theirs), k.ours - k.theirs);
    kingdom[N].treasury[PATH_EARTH] = 130;
    aibest[ours] = k.best;
    ai_besieged(N);
    EXPECT_EQ(com[ours].hostord, k.wantorder);
    EXPECT_EQ(aibest[ours], k.wantorder ? 2000 : k.best);
    EXPECT_EQ(com[ours].gems[PATH_EARTH], k.wantgems);
    EXPECT_EQ(com[theirs].hostord, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Sieges, testing::ValuesIn(siegecases),
                         [](const testing::TestParamInfo<SiegeCase> &i) { return std::string(i.param.name); });

struct StormCase {
    const char *name;
    int walls, ours, theirs;
    int wantorder;
};

const StormCase stormcases[] = {
    {"WallsDownAndStronger", 0, 300, 250, ORD_STORM},
    {"NoEnemyInside", 0, 20, 0, ORD_STORM},
    {"WallsStanding", 1, 300, 0, 0},
    {"WallsDownButNotStronger", 0, 300, 300, 0},
};

class Storms : public Military, public testing::WithParamInterface<StormCase> {};

TEST_P(Storms, Besieging)
{
    const StormCase &k = GetParam();
    line(3);
    nationat(N, 2, 1);
    prov(2, N, 100);
    land[2].castle = E;  // the province is ours, the castle theirs
    land[2].walls = int16_t(k.walls);
    int ours = army(N, 2, k.ours);
    if (k.theirs > 0) army(E, 2, k.theirs);
    ai_besieging(N);
    EXPECT_EQ(com[ours].hostord, k.wantorder);
    EXPECT_EQ(aibest[ours], k.wantorder ? 1000 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Storms, testing::ValuesIn(stormcases),
                         [](const testing::TestParamInfo<StormCase> &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// Attacks.

// An army in province 1 beside the independents of province 2 attacks only
// above 150: the leader's draw, then the neighbour's; no neighbour draw for
// an army too weak to go.
TEST_F(Military, AnAttackNeedsMoreThan150)
{
    dbglevel = 1;
    line(3);
    nationat(N, 2, 1);
    for (int strength : {150, 160}) {
        int c = army(N, 1, strength);
        ASSERT_TRUE(draws::seek({draws::lt(100, 90), draws::lt(100, 75)}));
        EXPECT_EQ(draws::count([] { ai_attack(N); }), strength > 150 ? 2 : 1) << strength;
        EXPECT_EQ(com[c].hostord, strength > 150 ? ORD_MOVE : 0) << strength;
        EXPECT_EQ(com[c].hosta1, strength > 150 ? 2 : 0) << strength;
        EXPECT_EQ(aibest[c], strength > 150 ? strength / 5 : 0) << strength;
        unit[body(c)].hp = 0;
    }
    std::string attack = std::string(com[highestcom].name) + " (str160) attacking " + land[2].name + " (str0) (good 32)";
    EXPECT_EQ(occurrences(logtext(), attack), 1);
}

// Joiners come only from commanders of higher numbers in the province, and
// each keeps its own score; the leader scores the whole.
TEST_F(Military, JoinersAreOnlyOfHigherNumbers)
{
    line(3);
    nationat(N, 2, 1);
    int lower = army(N, 1, 100);
    int leader = army(N, 1, 100);
    int higher = army(N, 1, 60);
    int elsewhere = army(N, 3, 100);
    prov(3, N, 100);
    // The lower one does not lead (its draw fails); the leader takes the
    // higher one without a draw (the total is below 250).
    ASSERT_TRUE(draws::seek({draws::ge(100, 90), draws::lt(100, 90), draws::lt(100, 75)}));
    ai_attack(N);
    EXPECT_EQ(com[lower].hostord, 0);
    EXPECT_EQ(com[leader].hostord, ORD_MOVE);
    EXPECT_EQ(com[leader].hosta1, 2);
    EXPECT_EQ(aibest[leader], 160 / 5);
    EXPECT_EQ(com[higher].hostord, ORD_MOVE);
    EXPECT_EQ(com[higher].hosta1, 2);
    EXPECT_EQ(aibest[higher], 60 / 5);
    EXPECT_NE(com[elsewhere].hosta1, 2);
}

// A leader whose order may not be changed does not attack, and the walk
// goes on to the next commander.
TEST_F(Military, ALeaderThatMayNotChangeItsOrderDoesNotAttack)
{
    line(3);
    nationat(N, 2, 1);
    int stuck = army(N, 1, 300);
    unit[body(stuck)].fxid[0] = UFX_ACTEDINSANE;
    unit[body(stuck)].fxval[0] = 1;
    com[stuck].hostord = 7;
    int next = army(N, 1, 60);
    aibest[next] = 12;  // no joiner, and no leader at 60 either
    int other = army(N, 1, 200);
    // Leader draw, (joiners over 250: a draw each), neighbour draw; then the
    // second commander's leader draw, the third's and its neighbour draw.
    ASSERT_TRUE(draws::seek({draws::lt(100, 90), draws::ge(100, 50), draws::lt(100, 75), draws::lt(100, 90),
                             draws::lt(100, 75)}));
    ai_attack(N);
    EXPECT_EQ(com[stuck].hostord, 7);
    EXPECT_EQ(aibest[stuck], 0);
    EXPECT_EQ(com[other].hostord, ORD_MOVE);
    EXPECT_EQ(aibest[other], 40);
}

// In estimate mode 1 a neighbour with a big field army behind a small
// immobile defence looks weak; in mode 0 it does not (and the last chance
// of 3 in 100 fails).
TEST_F(Military, EstimateModeOneSeesOnlyTheImmobileDefence)
{
    line(3);
    nationat(N, 2, 1);
    nationat(E, 2, 3);
    hostile(N, E);
    prov(2, E, 100);
    land[2].fortdef = 2;
    army(E, 2, 500);
    int gate = newunit(plain(MF_IMMOBILE), E, 2);
    ASSERT_EQ(fixedlandstr(2), 20 + unitstr(gate));
    ASSERT_GT(landstr(2), 500);
    for (int mode : {0, 1}) {
        aiestimate = mode;
        int c = army(N, 1, 200);
        ASSERT_TRUE(draws::seek({draws::lt(100, 90), draws::lt(100, 75), draws::ge(100, 3)}));
        ai_attack(N);
        EXPECT_EQ(com[c].hostord, mode == 1 ? ORD_MOVE : 0) << mode;
        unit[body(c)].hp = 0;
    }
}

// No draw for a neighbour that is not hostile or cannot be entered.
TEST_F(Military, OnlyHostileEnterableNeighboursAreDrawnFor)
{
    line(4);
    nationat(N, 2, 2);
    prov(1, N, 100);
    sea(3);
    int c = army(N, 2, 200);
    ASSERT_TRUE(draws::seek({draws::lt(100, 90)}));
    EXPECT_EQ(draws::count([] { ai_attack(N); }), 1);
    EXPECT_EQ(com[c].hostord, 0);
}

// ---------------------------------------------------------------------------
// The front.

// A line 1..6 of own provinces, 7 independent.
struct FrontCase {
    int from, depth, want;
};

const FrontCase frontcases[] = {
    {6, 0, 6},   // beside the enemy
    {5, 0, -1},  // one away, no depth left
    {5, 1, 6},   // its only way on is forward... or back, tried up to five times
    {3, 1, -1},  // three away, one level
};

TEST_F(Military, FindFront)
{
    line(7);
    nationat(N, 2, 1);
    for (int l = 2; l <= 6; l++) prov(l, N, 100);
    int f = MOVE_LAND | 3;
    for (const FrontCase &k : frontcases) {
        for (int seed = 0; seed < 20; seed++) {
            seedrnd(seed);
            int got = findfront(N, k.from, k.depth, f);
            // Back from 5 is 4, which is no front: five tries almost always
            // find the way forward.
            if (k.from == 5 && k.depth == 1 && got == -1) continue;
            EXPECT_EQ(got, k.want) << k.from << " depth " << k.depth << " seed " << seed;
        }
    }
    EXPECT_EQ(findfront(N, 6, 2, MOVE_SEA | 3), -1) << "a walker's word is needed to enter";
}

TEST_F(Military, AnArmyMovesToTheFront)
{
    dbglevel = 2;
    line(4);
    nationat(N, 2, 1);
    prov(2, N, 100);
    prov(3, N, 100);
    int c = army(N, 2, 100);
    seedrnd(1);
    ai_front(N);
    EXPECT_EQ(com[c].hostord, ORD_MOVE);
    EXPECT_EQ(com[c].hosta1, 3);
    EXPECT_EQ(aibest[c], 10);
    EXPECT_EQ(occurrences(logtext(), std::string(com[c].name) + " move to front (good 10)"), 1);
}

// ---------------------------------------------------------------------------
// Sneaking and random marches.

// From province 2, whose neighbours are own province 1 and independent 3,
// the hostile one is chosen three times as often.
TEST_F(Military, SneakTargetsPreferHostileLandThreeToOne)
{
    line(3);
    nationat(N, 2, 1);
    prov(2, N, 100);
    int hostilepicks = 0, picks = 4000;
    seedrnd(5);
    for (int i = 0; i < picks; i++) hostilepicks += randmovetarget(N, 2, MOVE_LAND | 3) == 3;
    EXPECT_NEAR(double(hostilepicks) / picks, 0.75, 0.03);
    EXPECT_EQ(randmovetarget(N, 2, MOVE_SEA | 3), 2) << "nothing enterable: stay";
}

// A stealthy commander without magic sneaks; into his own province he
// scores an open-ended d10, into a hostile one 10 more than an open-ended
// d50. A mage without the assassin's attribute does not sneak.
TEST_F(Military, StealthyCommandersSneak)
{
    line(3);
    nationat(N, 2, 1);
    prov(2, N, 100);
    int t = plain(MF_STEALTHY);
    typefx(t, UFX_STEALTH, 40);
    int owngoes = 0, hostilegoes = 0;
    for (int seed = 0; seed < 200; seed++) {
        int c = newcom(t, N, 2);
        int mage = newcom(t, N, 2);
        com[mage].paths[PATH_FIRE] = 1;
        ASSERT_GT(stealthstr(c), 14);
        seedrnd(seed);
        ai_sneak(N);
        EXPECT_EQ(com[mage].hostord, 0);
        ASSERT_EQ(com[c].hostord, ORD_SNEAK) << seed;
        if (com[c].hosta1 == 3) {
            hostilegoes++;
            EXPECT_GT(aibest[c], 10);
        } else {
            owngoes++;
            EXPECT_EQ(com[c].hosta1, 1);
            EXPECT_GE(aibest[c], 1);
        }
        unit[body(c)].hp = unit[body(mage)].hp = 0;
    }
    EXPECT_GT(hostilegoes, 2 * owngoes);
}

// With a single own neighbour the march stays put about half of the time:
// one draw to stay, a second (of one) to go.
TEST_F(Military, ASingleOwnNeighbourIsLeftHalfOfTheTime)
{
    line(3);
    nationat(N, 2, 1);
    prov(2, N, 100);
    int stayed = 0, runs = 2000;
    for (int seed = 0; seed < runs; seed++) {
        seedrnd(seed);
        int got = -1;
        int drawn = draws::count([&] { got = randownmove(1, 1, MOVE_LAND | 3); });
        if (got == 1) {
            stayed++;
            EXPECT_EQ(drawn, 1);
        } else {
            EXPECT_EQ(got, 2);
            EXPECT_EQ(drawn, 2);
        }
    }
    EXPECT_NEAR(double(stayed) / runs, 0.5, 0.04);
    EXPECT_EQ(randownmove(1, 0, MOVE_LAND | 3), 1);
    EXPECT_EQ(randownmove(3, 2, MOVE_LAND | 3), 3) << "no neighbour of the same owner";
}

TEST_F(Military, RandomMarchesGoOverOwnLand)
{
    line(4);
    nationat(N, 2, 1);
    prov(2, N, 100);
    prov(3, N, 100);
    int c = army(N, 2, 30);
    seedrnd(2);
    ai_randmove(N);
    EXPECT_EQ(com[c].hostord, ORD_MOVE);
    EXPECT_TRUE(com[c].hosta1 == 1 || com[c].hosta1 == 3) << com[c].hosta1;
    EXPECT_EQ(aibest[c], 3);
}

// ---------------------------------------------------------------------------
// Long marches.

// Own provinces 1..10 in a line: three move points carry an army three
// provinces on. The way is found only within the path finder's fill
// (distances below 200 from the target are expanded: seven provinces).
TEST_F(Military, TravelGoesAsFarAsOneOrderReaches)
{
    line(10);
    for (int l = 1; l <= 10; l++) prov(l, N, 100);
    int c = army(N, 1, 50);
    EXPECT_EQ(ai_travel(c, 7), 4);
    EXPECT_EQ(ai_travel(c, 3), 3);
    EXPECT_EQ(ai_travel(c, 9), 0) << "beyond the fill";
    EXPECT_EQ(ai_travel(c, 1), 0) << "already there";
    EXPECT_EQ(ai_travel(-1, 3), 0);
    land[1].castle = E;
    EXPECT_EQ(ai_travel(c, 7), 0) << "not from a besieged province";
    land[1].castle = N;
    monster[unit[body(c)].type].mflags |= MF_IMMOBILE;
    EXPECT_EQ(ai_travel(c, 7), 0) << "an immobile commander";
}

// A flying army carried by its commander's flight, with a member that has
// no map move of its own, raises "This army is immobile" at the screen;
// the computer's march asks nobody and goes with the army whole.
TEST_F(Military, TravelAsksNobody)
{
    line(10);
    for (int l = 1; l <= 10; l++) prov(l, N, 100);
    int c = army(N, 1, 10, plain(MF_FLYING));
    com[c].items[0] = int16_t(newitem(1, UFX_FLIGHT, 10));
    int slow = plain();
    monster[slow].mapmove = 0;
    int u = newtroop(slow, N, 1, givesquad(c, 0));
    static int asked;
    asked = 0;
    int (*kept)(const char *, int) = movequestion;
    int (*recorder)(const char *, int) = [](const char *, int) {
        asked++;
        return MOVEQ_REMOVE;
    };
    movequestion = recorder;
    EXPECT_GT(ai_travel(c, 7), 1);
    EXPECT_EQ(asked, 0);
    EXPECT_EQ(movequestion, recorder) << "put back";
    EXPECT_EQ(unit[u].snr, com[c].sqd[0]);
    mapmove(c, 2);
    EXPECT_EQ(asked, 1) << "the screen's move asks";
    movequestion = kept;
}

// The magnet draws armies of held provinces; gems are handed before the
// order is given, even when it is then refused.
TEST_F(Military, MagnetsDrawArmies)
{
    dbglevel = 2;
    line(10);
    for (int l = 1; l <= 10; l++) prov(l, N, 100);
    land[1].lab = 1;
    int c = army(N, 1, 80);
    int stuck = army(N, 1, 80);
    unit[body(stuck)].fxid[0] = UFX_ACTEDINSANE;
    unit[body(stuck)].fxval[0] = 1;
    for (int x : {c, stuck}) com[x].paths[PATH_EARTH] = 2;
    kingdom[N].treasury[PATH_EARTH] = 130;
    ai_magnet(N, 0, 4);
    EXPECT_EQ(com[c].hostord, 0);
    ai_magnet(N, 7, 4);
    EXPECT_EQ(com[c].hostord, ORD_MOVE);
    EXPECT_EQ(com[c].hosta1, 4);
    EXPECT_EQ(aibest[c], 20);
    EXPECT_EQ(com[stuck].hostord, 0);
    EXPECT_EQ(com[c].gems[PATH_EARTH], 8);
    EXPECT_EQ(com[stuck].gems[PATH_EARTH], 8);
    EXPECT_EQ(occurrences(logtext(), std::string(com[c].name) + " magnet to 7 (good 20)"), 1);
    EXPECT_EQ(occurrences(logtext(), std::string(com[stuck].name) + " magnet to"), 0);
}

// Leaders without troops go towards the held province with the most free
// units; one that leads a squad stays.
TEST_F(Military, LeadersGatherWhereFreeUnitsWait)
{
    line(10);
    for (int l = 1; l <= 10; l++) prov(l, N, 100);
    for (int i = 0; i < 2; i++) newunit(kind, N, 5);
    for (int i = 0; i < 3; i++) newunit(kind, N, 7);
    land[6].castle = E;  // not held: its free units do not count
    for (int i = 0; i < 5; i++) newunit(kind, N, 6);
    int lone = newcom(kind, N, 1);
    int leading = army(N, 1, 30);
    ai_movetoarmies(N);
    EXPECT_EQ(com[lone].hostord, ORD_MOVE);
    EXPECT_EQ(com[lone].hosta1, 4);
    EXPECT_GT(aibest[lone], 0);
    EXPECT_LE(aibest[lone], 9);
    EXPECT_EQ(com[leading].hostord, 0);
}

// ---------------------------------------------------------------------------
// Patrols and assassins.

TEST_F(Military, PatrolsScoreTwoInUnrest)
{
    line(3);
    nationat(N, 2, 1);
    prov(2, N, 100);
    land[2].unrest = 10;
    int calm = newcom(kind, N, 1);
    int restless = newcom(kind, N, 2);
    int busy = newcom(kind, N, 2);
    aibest[busy] = 2;
    ai_patrol(N);
    EXPECT_EQ(com[calm].hostord, ORD_PATROL);
    EXPECT_EQ(aibest[calm], 1);
    EXPECT_EQ(com[restless].hostord, ORD_PATROL);
    EXPECT_EQ(aibest[restless], 2);
    EXPECT_EQ(com[busy].hostord, 0);
}

struct AssassinCase {
    const char *name;
    bool seducer, enemyhere, hostileland;
    int wantorder, wantbest, wantdraws;
};

const AssassinCase assassincases[] = {
    {"AnAssassin", false, true, true, ORD_ASSASSINATE, 50, 1},
    {"ASeducer", true, true, true, ORD_SEDUCE, 150, 1},
    {"NobodyToKill", false, false, true, 0, 0, 1},
    {"NotHostile", false, true, false, 0, 0, 0},
};

class Assassins : public Military, public testing::WithParamInterface<AssassinCase> {};

TEST_P(Assassins, Sent)
{
    const AssassinCase &k = GetParam();
    line(3);
    nationat(N, 2, 1);
    prov(2, E, 100);
    if (k.hostileland) hostile(N, E);
    int t = plain();
    typefx(t, UFX_ASSASSIN, 1);
    int c = newcom(t, N, 2);
    if (k.seducer) com[c].items[0] = int16_t(newitem(1, UFX_SEDUCECAPITAL, 1));
    if (k.enemyhere) newcom(kind, E, 2);
    ASSERT_TRUE(draws::seek({draws::lt(100, 50)}));
    rngstaterec from = rngstate;
    ai_assassin(N);
    EXPECT_GE(draws::since(from), k.wantdraws);
    if (k.wantdraws == 0) EXPECT_EQ(draws::since(from), 0);
    EXPECT_EQ(com[c].hostord, k.wantorder);
    EXPECT_EQ(aibest[c], k.wantbest);
}

INSTANTIATE_TEST_SUITE_P(Cases, Assassins, testing::ValuesIn(assassincases),
                         [](const testing::TestParamInfo<AssassinCase> &i) { return std::string(i.param.name); });

}  // namespace
