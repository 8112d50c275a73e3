// Readiness for war, whether a commander may be ordered, and the map
// predicates and random province choices of the computer players.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <vector>

#include "ai/aiphase.h"
#include "ai/predicates.h"
#include "ai/tests/aiworld.h"
#include "host/tests/draws.h"

namespace {

constexpr int N = 3;

class Predicates : public AiWorld {};

struct OtswCase {
    int aggression, turn;
    std::vector<draws::want> steer;  // what the draws come out as
    int ready, ndraws;
};

const OtswCase otswcases[] = {
    {-1, 0, {}, 1, 0},
    {0, 5, {}, 1, 0},
    {1, 10, {draws::eq(100, 9)}, 1, 1},
    {1, 10, {draws::eq(100, 10)}, 0, 1},
    {1, 0, {draws::any(100)}, 0, 1},
    {1, 40, {}, 1, 0},
    {2, 20, {}, 0, 0},
    {2, 21, {draws::eq(400, 20)}, 1, 1},
    {2, 21, {draws::eq(400, 21)}, 0, 1},
    {2, 39, {draws::ge(400, 39)}, 0, 1},
    {2, 40, {}, 1, 0},
    {3, 0, {}, 1, 0},
    {4, 39, {}, 0, 0},
    {4, 40, {}, 1, 0},
};

class Otsw : public Predicates, public testing::WithParamInterface<OtswCase> {};

TEST_P(Otsw, ReadinessByAggressionAndTurn)
{
    const OtswCase &c = GetParam();
    kingdom[N].aggression = int16_t(c.aggression);
    curturn = c.turn;
    if (!c.steer.empty()) ASSERT_TRUE(draws::seek(c.steer));
    // The draw, when one is made, is the one peekrnd shows beforehand.
    int next = c.aggression == 2 ? peekrnd(400) : peekrnd(100);
    int ready = -1;
    EXPECT_EQ(draws::count([&] { ready = otsw(N); }), c.ndraws);
    EXPECT_EQ(ready, c.ready);
    if (c.ndraws) EXPECT_EQ(ready, next < c.turn);
}

INSTANTIATE_TEST_SUITE_P(Cases, Otsw, testing::ValuesIn(otswcases),
                         [](const testing::TestParamInfo<OtswCase> &i) {
                             return "A" + std::to_string(i.param.aggression + 1) + "T" + std::to_string(i.param.turn) +
                                    "_" + std::to_string(i.index);
                         });

TEST_F(Predicates, OtswOfANegativeNationIsFatal)
{
    EXPECT_EXIT(otsw(-1), testing::ExitedWithCode(1), "otsw: bad p");
}

// Strength 10 of a unit of hit points 10 with plain skills; a unit of x hit
// points adds x.
int plain(AiWorld &w)
{
    int t = w.newtype(10);
    monster[t].att = monster[t].def = monster[t].prot = 10;
    return t;
}

struct GodCase {
    const char *name;
    int troophp;                  // the army's strength is 10 + this
    std::vector<int> research;    // school levels in school order
    int nation;
    int avail;
};

const GodCase godcases[] = {
    {"Strength99", 89, {5, 2, 3, 9, 2, 3}, N, 0},
    {"Strength100ButNoResearch", 90, {4, 1, 2, 8, 1, 2}, N, 0},
    {"Construction9", 90, {4, 1, 2, 9, 1, 2}, N, 1},
    {"Conjuration5", 90, {5}, N, 1},
    {"Alteration2", 90, {0, 2}, N, 1},
    {"Evocation3", 90, {0, 0, 3}, N, 1},
    {"Enchantment2", 90, {0, 0, 0, 0, 2}, N, 1},
    {"Thaumaturgy3", 90, {0, 0, 0, 0, 0, 3}, N, 1},
    {"BloodAndDivineDoNotCount", 90, {0, 0, 0, 0, 0, 0, 9, 9}, N, 0},
    {"TheNationOfTheDead", 500, {9, 9, 9, 9, 9, 9}, 28, 0},
};

class GodAvail : public Predicates, public testing::WithParamInterface<GodCase> {};

TEST_P(GodAvail, StrengthAndResearch)
{
    const GodCase &c = GetParam();
    line(2);
    int t = plain(*this);
    int god = nationat(c.nation, 2, 1, t);
    int s = givesquad(god, 0);
    newtroop(t, c.nation, 1, s, c.troophp);
    for (size_t i = 0; i < c.research.size(); i++) spellstuff[c.nation].research.level[i] = int16_t(c.research[i]);
    EXPECT_EQ(ai_avail(god), c.avail);
    // Another commander of the same nation is not held to it.
    int other = newcom(t, c.nation, 1);
    EXPECT_EQ(ai_avail(other), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, GodAvail, testing::ValuesIn(godcases),
                         [](const testing::TestParamInfo<GodCase> &i) { return std::string(i.param.name); });

TEST_F(Predicates, CommandersThatMayNotBeOrdered)
{
    line(2);
    int t = plain(*this);
    int c = newcom(t, N, 1);
    EXPECT_EQ(ai_avail(c), 1);
    EXPECT_EQ(ai_avail(-1), 0);
    EXPECT_EQ(ai_avail(MAXCOMS), 0);
    com[c].hostord = 20;  // building a fortress
    EXPECT_EQ(ai_avail(c), 0);
    com[c].hostord = 19;
    EXPECT_EQ(ai_avail(c), 1);
    monster[t].mflags |= MF_IMMOBILE;
    EXPECT_EQ(ai_avail(c), 0);
    monster[t].mflags = 0;
    com[c].unr = -1;
    EXPECT_EQ(ai_avail(c), 0);
}

struct HostileCase {
    int holder;
    int relation;  // of N towards the holder, when the holder is a nation
    int hostile;
};

const HostileCase hostilecases[] = {
    {N, 50, 0},    // never its own castle
    {4, 1, 1},     {4, 0, 0},  {4, -1, 0}, {79, 75, 1}, {0, 0, 0},
    {23, 0, 1},    {24, 0, 1}, {25, 0, 1},  // the special sides and the independents
    {80, 0, 1},    {84, 0, 1}, {-1, 0, 1}, {-128, 0, 1}, {127, 0, 1},  // no nation
};

class Hostile : public Predicates, public testing::WithParamInterface<HostileCase> {};

TEST_P(Hostile, ByTheCastleHolder)
{
    const HostileCase &c = GetParam();
    line(2);
    land[2].castle = int8_t(c.holder);
    land[2].owner = N;  // the owner does not matter
    if (c.holder >= 0 && c.holder < 80) relations[N][c.holder] = int8_t(c.relation);
    EXPECT_EQ(ishostile(N, 2), c.hostile);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hostile, testing::ValuesIn(hostilecases));

TEST_F(Predicates, WarsCountPlayingNationsOnly)
{
    kingdom[4].controller = 1;
    kingdom[5].controller = 2;
    kingdom[6].controller = -1;  // eliminated
    kingdom[7].controller = 0;   // open
    for (int j : {4, 5, 6, 7, 25}) relations[N][j] = 10;
    EXPECT_EQ(nbrofwars(N), 2);
    relations[N][5] = -1;
    EXPECT_EQ(nbrofwars(N), 1);
    relations[4][N] = 10;  // the other way round does not count
    relations[N][4] = 0;
    EXPECT_EQ(nbrofwars(N), 0);
}

// A 4 x 3 grid: row 0 is 1..4, row 1 is 5..8, row 2 is 9..12.
TEST_F(Predicates, BorderlandsCountProvincesWithANeighbourOfTheSameKind)
{
    grid(4, 3);
    for (int n : {N, 4, 5}) kingdom[n].controller = 2;
    prov(1, N, 100), prov(2, N, 100), prov(5, N, 100), prov(6, N, 100);
    prov(3, 4, 100);   // beside 2
    prov(7, 4, 100);   // beside 6
    prov(9, 5, 100);   // beside 5
    EXPECT_EQ(borderlands(N, 4), 2);
    EXPECT_EQ(borderlands(N, 5), 1);
    EXPECT_EQ(borderlands(N, -1), 3) << "own neighbours do not count";
    EXPECT_EQ(borderlands(N, INDEPS), 1) << "6 touches 10";
    prov(10, 6, 100);  // a nation that is not in play
    EXPECT_EQ(borderlands(N, INDEPS), 0);
    EXPECT_EQ(borderlands(N, 6), 1);
    EXPECT_EQ(borderlands(N, -1), 3) << "only playing nations count";
    prov(9, 6, 100);
    EXPECT_EQ(borderlands(N, -1), 2);
    // A neighbour of the other kind does not border.
    sea(3);
    EXPECT_EQ(borderlands(N, 4), 1);
    sea(2);
    EXPECT_EQ(borderlands(N, 4), 2) << "sea beside sea";
    // Numbers beyond the map are passed over.
    geo[1].nbor[5] = 1400;
    land[1400].owner = 4;
    EXPECT_EQ(borderlands(N, 4), 2);
    // A nation on its own borders nobody.
    for (int l = 1; l <= 12; l++) prov(l, N, 100);
    EXPECT_EQ(borderlands(N, -1), 0);
}

TEST_F(Predicates, CommandersByOrderInAProvince)
{
    line(3);
    int t = plain(*this);
    int a = newcom(t, N, 2), b = newcom(t, 4, 2), c = newcom(t, N, 2), d = newcom(t, N, 3);
    int bodya = body(a);
    // Outside the phase the commanders are walked, within it the
    // province's list is; an order given within it is counted at once.
    for (int inphase = 0; inphase < 2; inphase++) {
        std::optional<aiphasescope> phase;
        if (inphase) phase.emplace();
        com[a].unr = bodya;
        unit[body(b)].hp = 10;
        com[a].hostord = com[b].hostord = com[d].hostord = 7;
        com[c].hostord = 3;
        EXPECT_EQ(nbrlandorder(2, 7), 2) << "phase " << inphase;
        com[c].hostord = 1;
        EXPECT_EQ(nbrlandorder(2, 7), 2) << "phase " << inphase;
        EXPECT_EQ(nbrlandorder(2, 1), 1) << "phase " << inphase;
        EXPECT_EQ(nbrlandorder(3, 7), 1) << "phase " << inphase;
        EXPECT_EQ(nbrlandorder(1, 7), 0) << "phase " << inphase;
        unit[body(b)].hp = 0;
        EXPECT_EQ(nbrlandorder(2, 7), 1) << "phase " << inphase;
        com[a].unr = -1;
        EXPECT_EQ(nbrlandorder(2, 7), 0) << "phase " << inphase;
    }
}

TEST_F(Predicates, RandomProvinceOfANation)
{
    line(8);
    for (int l : {2, 5, 7}) prov(l, N, 100);
    const int mine[3] = {2, 5, 7};
    for (int pick = 0; pick < 3; pick++) {
        ASSERT_TRUE(draws::seek({draws::eq(3, pick)}));
        int l = 0;
        EXPECT_EQ(draws::count([&] { l = randland(N); }), 1);
        EXPECT_EQ(l, mine[pick]);
    }
    ASSERT_TRUE(draws::seek({draws::eq(8, 7)}));
    EXPECT_EQ(randland(-1), 8);
    int none = 0;
    EXPECT_EQ(draws::count([&] { none = randland(6); }), 0) << "no draw without a province";
    EXPECT_EQ(none, -1);
}

// Hostile provinces owned by a playing nation, chosen by rnd(count), which
// is drawn even when there are none.
TEST_F(Predicates, RandomEnemyProvince)
{
    line(6);
    kingdom[N].controller = kingdom[4].controller = kingdom[5].controller = 2;
    prov(1, N, 100);
    prov(2, 4, 100);
    prov(3, 5, 100);
    prov(4, 4, 100);
    land[5].owner = 4, land[5].castle = N;  // besieged by N: not hostile
    land[6].owner = N, land[6].castle = 4;  // N's own, besieged by 4
    for (int inphase = 0; inphase < 2; inphase++) {
        std::optional<aiphasescope> phase;
        if (inphase) phase.emplace();
        memset(relations[N], 0, sizeof relations[N]);
        int l = -1;
        EXPECT_EQ(draws::count([&] { l = randenemyland(N); }), 1);
        EXPECT_EQ(l, 0);
        relations[N][4] = 10;
        const int theirs[3] = {2, 4, 6};
        for (int pick = 0; pick < 3; pick++) {
            ASSERT_TRUE(draws::seek({draws::eq(3, pick)}));
            EXPECT_EQ(randenemyland(N), theirs[pick]) << "phase " << inphase;
        }
        relations[N][5] = 1;  // a second war
        ASSERT_TRUE(draws::seek({draws::eq(4, 3)}));
        EXPECT_EQ(randenemyland(N), 6);
        relations[N][4] = 0;  // a truce
        ASSERT_TRUE(draws::seek({draws::eq(1, 0)}));
        EXPECT_EQ(randenemyland(N), 3);
    }
}

// The literal walk: count, draw, walk again to the one drawn.
int literalenemyland(int nation)
{
    auto enemy = [&](int l) { return ishostile(nation, l) && playing(land[l].owner); };
    int count = 0;
    for (int l = 1; l <= nbrlands; l++) count += enemy(l);
    int pick = rnd(count);
    for (int l = 1; l <= nbrlands; l++)
        if (enemy(l) && pick-- == 0) return l;
    return 0;
}

// Inside the players' phase each nation's hostile provinces are listed
// once; on random worlds with relations changing between the calls the
// choices and the draws are those of the literal walk.
TEST_F(Predicates, TheEnemyListChoosesAsTheLiteralWalk)
{
    seedrnd(77);
    for (int world = 0; world < 20; world++) {
        fresh();
        memset(relations, 0, sizeof relations);
        int n = 10 + rnd(200);
        line(n);
        for (int j = 0; j < 10; j++) kingdom[j].controller = int16_t(rnd(4) - 1);
        for (int l = 1; l <= n; l++) {
            land[l].owner = int8_t(rnd(12));
            land[l].castle = rnd(4) ? land[l].owner : int8_t(rnd(30));
        }
        for (int i = 0; i < 30; i++) relations[rnd(10)][rnd(10)] = int8_t(rnd(3) - 1);
        aiphasescope phase;
        for (int call = 0; call < 200; call++) {
            int nation = rnd(10);
            if (rnd(5) == 0) relations[nation][rnd(10)] = int8_t(rnd(3) ? 10 : 0);
            int seed = rnd(1000);
            seedrnd(seed);
            int want = literalenemyland(nation);
            rngstaterec after = rngstate;
            seedrnd(seed);
            ASSERT_EQ(randenemyland(nation), want) << "world " << world << " call " << call;
            ASSERT_EQ(memcmp(&after, &rngstate, sizeof after), 0);
        }
    }
}

TEST_F(Predicates, LandPassableByKind)
{
    line(2);
    sea(2);
    EXPECT_EQ(landpassable(1, 0x200), 1);
    EXPECT_EQ(landpassable(1, 0x100), 0);
    EXPECT_EQ(landpassable(2, 0x100), 1);
    EXPECT_EQ(landpassable(2, 0x200 | 0x400), 0) << "flying does not cross the sea here";
}

}  // namespace
