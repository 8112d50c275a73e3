// The scales' drift, the Sovrant's bookkeeping of people, unrest and
// corpses, and the Hybrids of coastal fortresses.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/content/fxids.h"
#include "core/state/terrain.h"
#include "host/economy/scales.h"
#include "host/tests/draws.h"
#include "host/tests/sovworld.h"

namespace {

using draws::any;
using draws::eq;
using draws::ge;
using draws::lt;

constexpr int EN_SECONDSUN = 41, EN_QUARNHOLT = 44, EN_FATAMORGANA = 53;

class Scales : public SovWorld {
public:
    void SetUp() override
    {
        SovWorld::SetUp();
        one();
    }
    // One province of nation N, in the first month (the season asks for heat).
    void one()
    {
        fresh();
        sovfresh();
        nbrlands = 1;
        prov(1, N);
        land[1].unrest = 100;
        curturn = 1;
    }
};

TEST_F(Scales, TheirDrift)
{
    struct Case {
        const char *name;
        std::function<void(Scales &)> world;
        std::vector<draws::want> wants;
        int draws;
        std::vector<int> scales;  // the six afterwards
        int unrest;
    } cases[] = {
        {"the season warms", [](Scales &) { land[1].scale[SC_HEAT] = 1; }, {lt(20, 6)}, 1, {0, 0, 0, 0, 0, 0}, 100},
        {"the season fails to warm", [](Scales &) { land[1].scale[SC_HEAT] = 1; }, {ge(20, 6)}, 1,
         {0, 0, 1, 0, 0, 0}, 100},
        {"autumn cools", [](Scales &) { curturn = 7; }, {lt(20, 4)}, 1, {0, 0, 1, 0, 0, 0}, 100},
        {"at the season's heat nothing moves", [](Scales &) { land[1].scale[SC_HEAT] = -1; }, {lt(20, 2)}, 1,
         {0, 0, -1, 0, 0, 0}, 100},
        {"the Sovrant pulls every scale towards the god's",
         [](Scales &) {
             sov(1, N, 2);
             for (int s = 0; s < NSCALES; s++) sovrant[N].scale[s] = int8_t(s % 2 ? 3 : -3);
             land[1].scale[SC_HEAT] = -1;
         },
         {ge(20, 2), lt(20, 8), ge(20, 8), lt(20, 4), lt(20, 8), ge(20, 8), lt(20, 8)}, 7,
         {-1, 0, -2, 1, 0, 1}, 100},
        {"Fata Morgana calms its nation's provinces",
         [](Scales &) { global(EN_FATAMORGANA, N); }, {lt(20, 4)}, 1, {0, 0, -1, 0, 0, 0}, 90},
        {"Fata Morgana of another nation", [](Scales &) { global(EN_FATAMORGANA, OTHER); }, {lt(20, 4)}, 1,
         {0, 0, -1, 0, 0, 0}, 100},
        {"a second sun", [](Scales &) { global(EN_SECONDSUN, OTHER); }, {ge(20, 4), lt(100, 75)}, 2,
         {0, 0, -1, 0, 0, 0}, 100},
        {"Quarnholt", [](Scales &) { global(EN_QUARNHOLT, OTHER); }, {ge(20, 4), lt(100, 50), eq(4, 2)}, 3,
         {0, 0, 1, 0, 0, 0}, 103},
        {"Quarnholt fails", [](Scales &) { global(EN_QUARNHOLT, OTHER); }, {ge(20, 4), ge(100, 50)}, 2,
         {0, 0, 0, 0, 0, 0}, 100},
        {"out of bounds is brought back", [](Scales &) { land[1].scale[SC_LUCK] = 10, land[1].scale[SC_ORDER] = -7; },
         {lt(20, 4)}, 1, {-3, 0, -1, 0, 3, 0}, 100},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        one();
        c.world(*this);
        ASSERT_TRUE(draws::seek(c.wants));
        EXPECT_EQ(draws::count(host_scales), c.draws);
        EXPECT_EQ(std::vector<int>(land[1].scale, land[1].scale + NSCALES), c.scales);
        EXPECT_EQ(land[1].unrest, c.unrest);
    }
}

// Sites of a neighbour under another Sovrant pull the province's scales
// towards their value, in neighbour order.
TEST_F(Scales, NeighbouringSites)
{
    nbrlands = 3;
    link(1, 2);
    link(1, 3);
    prov(2, OTHER);
    prov(3, OTHER);
    sov(2, OTHER, 1);
    addsite(2, {{LFX_COLDPULL, 2}, {LFX_ORDERPULL, 1}});
    addsite(3, {{LFX_GROWTHPULL, 2}});
    land[1].scale[SC_HEAT] = 1;
    land[1].scale[SC_ORDER] = -2;
    land[1].scale[SC_GROWTH] = 1;
    // Province 1 draws its season (heat 1 to 0); then for neighbour 2: the
    // cold pull of 2 (heat 0 to -1, a draw below 2 of 9), the heat pull of
    // 0 (heat -1 below it: a draw below 1, failed), the order pull of 1
    // (order -2 to -1, a draw below 3), no productivity or growth pull
    // (neither scale is below 0: no draw). Neighbour 3 has the same, no,
    // Sovrant: its growth pull is passed by.
    ASSERT_TRUE(draws::seek({lt(20, 6), lt(9, 2), ge(9, 1), lt(9, 3)}));
    host_scales();
    EXPECT_EQ(land[1].scale[SC_HEAT], -1);
    EXPECT_EQ(land[1].scale[SC_ORDER], -1);
    EXPECT_EQ(land[1].scale[SC_GROWTH], 1);
}

TEST_F(Scales, Faults)
{
    land[1].scale[SC_MAGIC] = 11;
    EXPECT_DEATH(host_scales(), "scale bounds check");
    land[1].scale[SC_MAGIC] = -11;
    EXPECT_DEATH(host_scales(), "scale bounds check");
    land[1].scale[SC_MAGIC] = 0;
    sov(1, 80, 1);
    EXPECT_DEATH(host_scales(), "host_scales: bad p");
}

TEST_F(Scales, PeopleUnrestAndCorpses)
{
    struct Case {
        const char *name;
        std::function<void()> world;
        int pop, unrest, c0, c1;
    } cases[] = {
        {"corpses keep two thirds", [] { land[1].corpses[0] = 1, land[1].corpses[1] = 3; }, 1000, 98, 0, 2},
        {"negative counters start at 0", [] { land[1].corpses[0] = -5, land[1].pop = -3; }, 0, 0, 0, 0},
        {"a foreign Sovrant stirs unrest", [] { sov(1, OTHER, 4); }, 1000, 100, 0, 0},
        {"the own Sovrant does not", [] { sov(1, N, 4); }, 1000, 98, 0, 0},
        {"unrest within 0..500", [] { land[1].unrest = 900; }, 1000, 500, 0, 0},
        {"unrest at most the people", [] { land[1].pop = 40; }, 40, 40, 0, 0},
        {"unrest never below 0", [] { land[1].unrest = 1; }, 1000, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        one();
        kingdom[OTHER].controller = 0;  // its Sovrant's effects do not act
        c.world();
        ASSERT_TRUE(draws::seek({eq(3, 2)}));
        EXPECT_EQ(draws::count(host_sovrantfx), 1);
        EXPECT_EQ(land[1].pop, c.pop);
        EXPECT_EQ(land[1].unrest, c.unrest);
        EXPECT_EQ(land[1].corpses[0], c.c0);
        EXPECT_EQ(land[1].corpses[1], c.c1);
    }
}

// Growth adds, death takes: g × people × deathdeath / 1000, rounded half
// away from zero.
TEST_F(Scales, GrowthAndDeath)
{
    struct Case {
        int g, pop, deathdeath, pop2;
    } cases[] = {
        {-3, 1000, 2, 1006}, {-2, 1000, 2, 1004}, {-1, 1250, 2, 1253}, {-1, 1249, 2, 1251}, {0, 1250, 2, 1250},
        {1, 1250, 2, 1247},  {1, 1249, 2, 1247},  {2, 1000, 2, 996},   {3, 1000, 2, 994},   {3, 100, 2, 99},
        {3, 1000, 10, 970},  {-3, 32000, 1000, 32767}, {3, 1000, 1000, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("g " + std::to_string(c.g) + " people " + std::to_string(c.pop) + " deathdeath " +
                     std::to_string(c.deathdeath));
        one();
        land[1].scale[SC_GROWTH] = int8_t(c.g);
        land[1].pop = int16_t(c.pop);
        generalvals.deathdeath = c.deathdeath;
        host_sovrantfx();
        EXPECT_EQ(land[1].pop, c.pop2);
    }
}

// The Sovrant nation's attributes act in its provinces when it is in play
// and its Sovrant stands there.
TEST_F(Scales, TheNationsEffects)
{
    natfx(N, LFX_UNREST, 20);
    natfx(N, LFX_GOLD, 5);  // not an effect
    natfx(N, LFX_UNREST, 30);
    struct Case {
        const char *name;
        int controller, str, unrest;
    } cases[] = {
        {"in play", 1, 2, 200 - 1 - 50},
        {"a computer's", 2, 2, 200 - 1 - 50},
        {"no strength", 1, 0, 199},
        {"out of the game", -1, 2, 199},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        land[1].unrest = 200;
        sov(1, N, c.str);
        kingdom[N].controller = int16_t(c.controller);
        ASSERT_TRUE(draws::seek({eq(3, 1)}));
        host_sovrantfx();
        EXPECT_EQ(land[1].unrest, c.unrest);
    }
}

// A strength of 10 makes both extra Hybrids certain, one of 0 rules them
// out.
TEST_F(Scales, Hybrids)
{
    struct Case {
        const char *name;
        int str;
        std::function<void()> world;
        int hybrids;
    } cases[] = {
        {"the holder's own fortress", 10, [] {}, 3},
        {"no extra ones without strength", 0, [] {}, 1},
        {"a besieged fortress has the extra ones only", 10, [] { land[1].owner = OTHER; }, 2},
        {"a besieged fortress without strength", 0, [] { land[1].owner = OTHER; }, 0},
        {"no fortress", 10, [] { land[1].fort = 0; }, 0},
        {"inland", 10, [] { geo[2].spec = 0; }, 0},
        {"another Sovrant", 10, [] { land[1].sovnation = OTHER; }, 0},
        {"a nation that breeds none", 10, [] { nation[N] = nationrow{}; }, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        one();
        natfx(N, LFX_HYBRIDS, 1);
        nbrlands = 2;
        link(1, 2);
        geo[2].spec = GEO_SEA;
        land[1].fort = 1;
        sov(1, N, c.str);
        c.world();
        host_hybrids();
        int made = 0;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].hp <= 0) continue;
            EXPECT_GE(unit[u].type, 967);
            EXPECT_LE(unit[u].type, 969);
            EXPECT_EQ(unit[u].owner, N);
            EXPECT_EQ(unit[u].lnr, 1);
            EXPECT_EQ(unit[u].snr, -1);
            made++;
        }
        EXPECT_EQ(made, c.hybrids);
    }
}

}  // namespace
