// Where a nation starts: each fault that refuses a province (the last one
// found is the one logged), how long each lasts through the tries, the
// special start, and a map with no place at all.
#include <gtest/gtest.h>

#include <functional>

#include "core/base/dbg.h"
#include "core/state/kingdoms.h"
#include "host/tests/draws.h"
#include "world/newgame/startland.h"
#include "world/tests/seedworld.h"

namespace {

constexpr int LAND = 0, COAST = 12, UNDERWATER = 21;  // early nations: plain, wanting a coast, under the sea

class StartLand : public SeedWorld {
public:
    // A 10 x 10 grid of land whose top row is sea; province 45 is the one
    // looked at.
    static constexpr int V = 45;
    void SetUp() override
    {
        SeedWorld::SetUp();
        grid(10, 10, [](int l) { return l > 90 ? GEO_SEA : 0u; });
        mapinfo.laststart = -1;
    }
    static void startlist(std::initializer_list<int> l)
    {
        mapinfo.laststart = -1;
        for (int p : l) mapinfo.start[++mapinfo.laststart] = p;
    }
    // The fault logged for the first try.
    std::string firstfault(int k)
    {
        std::string log = logtext();
        size_t at = log.find("Hard to find start for pl " + std::to_string(k) + ", ");
        if (at == std::string::npos) return "";
        size_t end = log.find('\n', at);
        return log.substr(at, end - at);
    }
};

TEST_F(StartLand, FaultsAndHowLongTheyLast)
{
    struct Case {
        const char *what;
        int nation;
        std::function<void()> make;
        int bad;    // logged on the first try
        int tries;  // the try that takes V after all; -1 when V is never taken
    } cases[] = {
        {"owned by a nation", LAND, [] { land[V].owner = 3; }, 1, -1},
        {"owned by the independents is free", LAND, [] { land[V].owner = 25; }, 0, 0},
        {"a centre off the picture", LAND, [] { geo[V].x = 0; }, 2, -1},
        {"land for a nation under the sea", UNDERWATER, [] {}, 3, -1},
        {"sea for a nation of the land", LAND, [] { geo[V].spec = GEO_SEA; }, 4, -1},
        {"owned and sea: the later fault is named", LAND, [] { land[V].owner = 3, geo[V].spec = GEO_SEA; }, 4, -1},
        {"owned, sea and no start", LAND,
         [] { land[V].owner = 3, geo[V].spec = GEO_SEA | GEO_NOSTART; }, 7, -1},
        {"a nation next door, for 4000 tries", LAND, [] { land[V + 1].owner = 3; }, 5, 4000},
        {"a nation three provinces away, for 100 tries", LAND, [] { land[V + 3].owner = 3; }, 6, 100},
        {"a nation eight provinces away, for 50 tries", LAND, [] { land[89].owner = 3; }, 6, 50},
        {"a nation nine provinces away is no matter", LAND, [] { land[90].owner = 3; }, 0, 0},
        {"the independents next door are no matter", LAND, [] { land[V + 1].owner = 25; }, 0, 0},
        {"no start", LAND, [] { geo[V].spec = GEO_NOSTART; }, 7, -1},
        {"inland for a nation of the coast, for 2000 tries", COAST, [] {}, 8, 2000},
        {"on the coast for a nation of the coast", COAST, [] {}, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        dbgreset();
        int v = V;
        if (c.bad == 0 && c.nation == COAST) v = 85;  // beside the sea row
        c.make();
        startlist({v});
        rngstaterec from = rngstate;
        int got = findstart(c.nation);
        int made = draws::since(from);
        if (c.bad == 0) {
            EXPECT_EQ(got, v);
            EXPECT_EQ(made, 1);
            EXPECT_EQ(firstfault(c.nation), "");
        } else {
            char want[120];
            snprintf(want, sizeof want, "Hard to find start for pl %d, %d(geo%d), bad %d", c.nation, v,
                     int(geo[v].spec), c.bad);
            EXPECT_EQ(firstfault(c.nation), want);
        }
        if (c.tries > 0) {
            EXPECT_EQ(got, v);
            EXPECT_EQ(made, c.tries + 1);
        }
        // A fault that lasts: after 5000 tries of the list any province.
        if (c.tries < 0) {
            EXPECT_NE(got, v);
            EXPECT_GT(made, 5000);
        }
        TearDown();
    }
}

// The special start is taken on the first try, even on a province where no
// nation may start and next to another nation, without a draw; when it is
// refused for anything else the search goes on in the start list.
TEST_F(StartLand, TheSpecialStart)
{
    geo[V].spec = GEO_NOSTART;
    land[V + 1].owner = 3;
    mapinfo.specstart[LAND] = V;
    startlist({12});
    EXPECT_EQ(draws::count([&] { EXPECT_EQ(findstart(LAND), V); }), 0);
    EXPECT_NE(logtext().find("specstart 0 45\n"), std::string::npos);

    for (auto [what, make] : std::initializer_list<std::pair<const char *, std::function<void()>>>{
             {"owned", [] { land[V].owner = 3; }},
             {"at sea", [] { geo[V].spec = GEO_SEA; }},
         }) {
        SCOPED_TRACE(what);
        SetUp();
        make();
        mapinfo.specstart[LAND] = V;
        startlist({12});
        EXPECT_EQ(findstart(LAND), 12);
        TearDown();
    }
    // Another nation's special start is not this one's.
    SetUp();
    mapinfo.specstart[5] = V;
    startlist({12});
    EXPECT_EQ(findstart(LAND), 12);
}

TEST_F(StartLand, NoPlaceToStart)
{
    grid(6, 6, [](int) { return GEO_SEA; });
    EXPECT_EXIT(findstart(LAND), testing::ExitedWithCode(1), "can't find a valid starting province");
    // The nation under the sea finds its place there.
    int v = findstart(UNDERWATER);
    EXPECT_GE(v, 1);
    EXPECT_LE(v, 36);
}

TEST_F(StartLand, TheCapitalsPeople)
{
    for (int seed = 0; seed < 50; seed++) {
        seedrnd(seed);
        capitalpop(7);
        EXPECT_GE(land[7].pop, 2951);
        EXPECT_LE(land[7].pop, 3050);
        EXPECT_EQ(land[7].bres, 80);
    }
}

}  // namespace
