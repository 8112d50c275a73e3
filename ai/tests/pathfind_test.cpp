// Paths over the province map: the first step towards a target, whether it
// is reached this turn, what entering a province costs, and the distance
// table against the recursive definition it replaces.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "ai/aiphase.h"
#include "ai/pathfind.h"
#include "ai/tests/aiworld.h"
#include "core/base/rng.h"
#include "core/state/enchlist.h"

namespace {

constexpr int N = 3;  // the nation whose armies move
constexpr int WALK3 = MOVE_LAND | 3;

class Paths : public AiWorld {};

// A province of another nation.
void foreign(int l) { AiWorld::prov(l, 7, 100); }

struct PathCase {
    const char *name;
    std::function<void()> map;  // after a line of 6 own provinces
    int from, to, flags;
    int step, ok;
    int dist;                   // the step's distance; -1 not checked
};

const PathCase pathcases[] = {
    // Three move points: each own province costs 100 / 3 = 33.
    {"ThreeStepsAwayIsReached", [] {}, 1, 4, WALK3, 2, 1, 7 + 2 * 33},
    {"FourStepsAwayIsNotButTheStepIsGiven", [] {}, 1, 5, WALK3, 2, 0, 7 + 3 * 33},
    {"TheWayBack", [] {}, 6, 3, WALK3, 5, 1, 7 + 2 * 33},
    {"OneMovePointReachesANeighbour", [] {}, 3, 4, MOVE_LAND | 1, 4, 1, 7},
    {"OneMovePointPaysAHundredAProvince", [] {}, 3, 5, MOVE_LAND | 1, 4, 0, 107},
    {"MovePointsAboveAHundredCountAsAHundred", [] {}, 1, 6, MOVE_LAND | 255, 2, 1, 7 + 4},
    // Foreign targets: a walker may only step into a neighbour.
    {"AForeignNeighbourIsEntered", [] { foreign(4); }, 3, 4, WALK3, 4, 1, 7},
    {"AForeignTargetTwoAwayIsRefusedToWalkers", [] { foreign(5); }, 3, 5, WALK3, 0, 0, -1},
    {"AFlierGetsTheFirstStep", [] { foreign(5), foreign(4); }, 3, 5, MOVE_LAND | MOVE_FLY | 3, 4, 1, 7 + 33},
    {"FreePassageLiftsTheNeighbourRule", [] { foreign(5), foreign(4); }, 3, 5,
     MOVE_LAND | MOVE_FREEPASSAGE | 3, 4, 0, 107},
    {"ForeignLandOnTheWayCostsWalkersAHundred", [] { foreign(3); }, 1, 4, WALK3, 2, 0, 7 + 100 + 33},
    // A world-wide storm grounds fliers.
    {"AStormMakesFliersPayLikeWalkers", [] { foreign(5), foreign(4), addench(16, -1, -1, 0); }, 3, 5,
     MOVE_LAND | MOVE_FLY | 3, 4, 0, 107},
    {"AStormInOneProvinceIsNoStorm", [] { foreign(5), foreign(4), addench(16, 2, -1, 0); }, 3, 5,
     MOVE_LAND | MOVE_FLY | 3, 4, 1, 7 + 33},
    // Terrain of own provinces.
    {"OwnForestCostsAHundred", [] { geo[3].spec |= GEO_FOREST; }, 1, 4, WALK3, 2, 0, 7 + 100 + 33},
    {"ForestSurvivalCrossesItAtTheUsualCost", [] { geo[3].spec |= GEO_FOREST; }, 1, 4, WALK3 | MOVE_FOREST, 2, 1, 73},
    {"MountainSurvivalDoesNotHelpInASwamp", [] { geo[3].spec |= GEO_SWAMP; }, 1, 4, WALK3 | MOVE_MOUNTAIN, 2, 0, 140},
    {"OneSurvivalOfAMixedProvinceIsEnough", [] { geo[3].spec |= GEO_SWAMP | GEO_MOUNTAIN; }, 1, 4,
     WALK3 | MOVE_MOUNTAIN, 2, 1, 73},
    {"FliersIgnoreTerrain", [] { geo[3].spec |= GEO_FOREST; }, 1, 4, WALK3 | MOVE_FLY, 2, 1, 73},
    // The sea: entered only with the sea bit; free passage makes it cheap.
    {"AWalkerDoesNotCrossTheSea", [] { AiWorld::sea(3); }, 1, 4, WALK3, 0, 0, -1},
    {"ASwimmerPaysAHundredAtSea", [] { AiWorld::sea(3); }, 1, 4, WALK3 | MOVE_SEA, 2, 0, 7 + 100 + 33},
    {"FreePassageAtSea", [] { AiWorld::sea(3); }, 1, 4, WALK3 | MOVE_SEA | MOVE_FREEPASSAGE, 2, 1, 73},
    {"ASeaTargetIsRefusedWithoutTheSeaBit", [] { AiWorld::sea(4); }, 3, 4, WALK3, 0, 0, -1},
    {"ALandTargetIsRefusedWithoutTheLandBit", [] {}, 3, 4, MOVE_SEA | 3, 0, 0, -1},
    // Refused before anything is filled.
    {"TheTargetIsTheOrigin", [] {}, 3, 3, WALK3, 0, 0, -1},
    {"ATargetOfZero", [] {}, 3, 0, WALK3, 0, 0, -1},
    {"ANegativeTarget", [] {}, 3, -2, WALK3, 0, 0, -1},
    {"ATargetBeyondTheMap", [] {}, 6, 7, WALK3, 0, 0, -1},
    {"NoMovePoints", [] {}, 3, 4, MOVE_LAND, 0, 0, -1},
};

class PathTable : public Paths, public testing::WithParamInterface<PathCase> {};

TEST_P(PathTable, FirstStepAndReach)
{
    const PathCase &c = GetParam();
    line(6);
    for (int l = 1; l <= 6; l++) prov(l, N, 100);
    c.map();
    for (int inphase = 0; inphase < 2; inphase++) {
        std::optional<aiphasescope> phase;
        if (inphase) phase.emplace();
        int ok = -1;
        rngstaterec before = rngstate;
        // Asked twice, so that inside the players' phase the kept table answers too.
        for (int again = 0; again < 2; again++) {
            EXPECT_EQ(findpath(N, c.from, c.to, c.flags, &ok), c.step) << "phase " << inphase;
            EXPECT_EQ(ok, c.ok) << "phase " << inphase;
            if (c.dist >= 0) EXPECT_EQ(aidist[c.step], c.dist) << "phase " << inphase;
        }
        EXPECT_EQ(memcmp(&before, &rngstate, sizeof before), 0) << "no draws";
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, PathTable, testing::ValuesIn(pathcases),
                         [](const testing::TestParamInfo<PathCase> &i) { return std::string(i.param.name); });

// Of neighbours at the same distance the first listed is taken; a later
// one only when strictly nearer.
TEST_F(Paths, TiesGoToTheFirstNeighbourListed)
{
    grid(3, 3);  // 1 lists 2 (right) before 4 (below)
    for (int l = 1; l <= 9; l++) prov(l, N, 100);
    int ok = 0;
    EXPECT_EQ(findpath(N, 1, 9, WALK3, &ok), 2);
    EXPECT_EQ(aidist[2], aidist[4]);
    std::swap(geo[1].nbor[0], geo[1].nbor[1]);
    EXPECT_EQ(findpath(N, 1, 9, WALK3, &ok), 4);
    geo[4].spec |= GEO_FOREST;
    EXPECT_EQ(findpath(N, 1, 9, WALK3, &ok), 2) << "the later neighbour is nearer now";
}

// The step's distance may be exactly 100 and still be reached.
TEST_F(Paths, ADistanceOfAHundredIsReached)
{
    line(100);
    for (int l = 1; l <= 100; l++) prov(l, N, 100);
    int ok = 0;
    int fast = MOVE_LAND | 60;  // each province costs 1
    EXPECT_EQ(findpath(N, 1, 95, fast, &ok), 2);
    EXPECT_EQ(aidist[2], 100);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(findpath(N, 1, 96, fast, &ok), 2);
    EXPECT_EQ(aidist[2], 101);
    EXPECT_EQ(ok, 0);
}

// A neighbour list ends at its first value of 0 or less; a number beyond
// the map is passed over, and the provinces listed after it still count.
TEST_F(Paths, NeighbourListsEndAtZeroAndSkipProvincesBeyondTheMap)
{
    line(4);
    for (int l = 1; l <= 4; l++) prov(l, N, 100);
    geo[1].nbor[0] = 1400;  // before 2
    geo[1].nbor[1] = 2;
    geo[1].nbor[2] = -1;
    geo[1].nbor[3] = 4;     // after the end
    aidist[1400] = 0;
    int ok = 0;
    EXPECT_EQ(findpath(N, 1, 4, WALK3, &ok), 2);
    EXPECT_EQ(aidist[2], 73);
    EXPECT_EQ(aidist[1400], 0) << "never written";
}

// The kept tables of the players' phase go when the phase ends: a province
// that changed hands between two phases is costed anew.
TEST_F(Paths, TablesKeptInThePlayersPhaseEndWithIt)
{
    line(6);
    for (int l = 1; l <= 6; l++) prov(l, N, 100);
    int ok = 0;
    {
        aiphasescope phase;
        EXPECT_EQ(findpath(N, 1, 4, WALK3, &ok), 2);
        EXPECT_EQ(ok, 1);
    }
    prov(3, 7, 100);
    {
        aiphasescope phase;
        EXPECT_EQ(findpath(N, 1, 4, WALK3, &ok), 2);
        EXPECT_EQ(ok, 0);
        EXPECT_EQ(aidist[2], 7 + 100 + 33);
    }
}

TEST_F(Paths, BadProvincesAreFatal)
{
    line(3);
    EXPECT_EXIT(ai_setdist(N, -1, WALK3, 7, 200), testing::ExitedWithCode(1), "ai_setdist: bad lnr");
    EXPECT_EXIT(ai_movecost(N, -1, WALK3), testing::ExitedWithCode(1), "ai_movecost: bad lnr");
    EXPECT_EXIT(ai_setdist(N, MAXLANDS, WALK3, 7, 200), testing::ExitedWithCode(1), "ai_setdist: bad lnr");
}

// The fill as its definition reads: set the distance, and below the limit
// recurse into every enterable neighbour that this makes nearer.
void literalsetdist(int nation, int l, int f, int d, int limit)
{
    aidist[l] = int16_t(d);
    if (d >= limit) return;
    for (int i = 0; i < 20; i++) {
        int n = geo[l].nbor[i];
        if (n <= 0) break;
        if (n > nbrlands) continue;
        int c = ai_movecost(nation, n, f);
        bool kind = (geo[n].spec & GEO_SEA) ? (f & MOVE_SEA) : (f & MOVE_LAND);
        if (kind && d + c < aidist[n]) literalsetdist(nation, n, f, d + c, limit);
    }
}

// On random maps (random links, seas, terrain, owners, storms) and random
// movement words, the distance table equals the recursive fill's, inside
// the players' phase and outside it.
TEST_F(Paths, TheFillGivesTheRecursiveTable)
{
    seedrnd(991);
    for (int map = 0; map < 30; map++) {
        fresh();
        memset(relations, 0, sizeof relations);
        int n = 20 + rnd(60);
        nbrlands = n;
        for (int l = 1; l <= n; l++) {
            prov(l, rnd(4), 100);
            geo[l].spec = 0;
            if (rnd(5) == 0) geo[l].spec |= GEO_SEA;
            if (rnd(4) == 0) geo[l].spec |= GEO_FOREST;
            if (rnd(6) == 0) geo[l].spec |= GEO_MOUNTAIN;
            if (rnd(6) == 0) geo[l].spec |= GEO_SWAMP;
        }
        for (int l = 2; l <= n; l++) link(l, 1 + rnd(l - 1));
        for (int k = 0; k < n; k++) {
            int a = 1 + rnd(n), b = 1 + rnd(n);
            if (a != b) link(a, b);
        }
        if (rnd(3) == 0) addench(16, -1, -1, 0);
        for (int q = 0; q < 20; q++) {
            int nation = rnd(4), to = 1 + rnd(n);
            int f = rnd(8) | (rnd(2) ? MOVE_LAND : 0) | (rnd(2) ? MOVE_SEA : 0) | (rnd(3) ? 0 : MOVE_FLY) |
                    (rnd(3) ? 0 : MOVE_FOREST) | (rnd(4) ? 0 : MOVE_MOUNTAIN | MOVE_SWAMP) |
                    (rnd(4) ? 0 : MOVE_FREEPASSAGE);
            if (rnd(3) == 0) f |= 1 + rnd(255);
            // Any start and limit, as the fill's callers may give them.
            int d = 1 + rnd(20), limit = d + rnd(300);
            for (int l = 1; l <= n; l++) aidist[l] = NODIST;
            literalsetdist(nation, to, f, d, limit);
            std::vector<int16_t> anylimit(aidist + 1, aidist + n + 1);
            for (int l = 1; l <= n; l++) aidist[l] = NODIST;
            ai_setdist(nation, to, f, d, limit);
            ASSERT_EQ(std::vector<int16_t>(aidist + 1, aidist + n + 1), anylimit) << "map " << map << " query " << q;

            for (int l = 1; l <= n; l++) aidist[l] = NODIST;
            literalsetdist(nation, to, f, 7, 200);
            std::vector<int16_t> want(aidist + 1, aidist + n + 1);

            // findpath's answer from every province, with and without kept tables.
            for (int from = 1; from <= n; from++) {
                int ok1 = 0, ok2 = 0;
                int s1 = findpath(nation, from, to, f, &ok1);
                int s2;
                {
                    aiphasescope phase;
                    findpath(nation, from, to, f, &ok2);
                    s2 = findpath(nation, from, to, f, &ok2);
                }
                ASSERT_EQ(s1, s2);
                ASSERT_EQ(ok1, ok2);
                if (s1 > 0) ASSERT_EQ(aidist[s1], want[s1 - 1]);
            }
        }
    }
}

}  // namespace
