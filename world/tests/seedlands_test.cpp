// Seeding a new world: victory-point provinces, names, population,
// resources, garrisons, kinds and magic sites, and the same world from the
// same seeds.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "core/base/rng.h"
#include "core/content/landnamelists.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/content/landnames.h"
#include "world/seed/garrison.h"
#include "world/seed/landname.h"
#include "world/seed/seedlands.h"
#include "world/seed/sites.h"
#include "world/seed/vpdist.h"
#include "world/tests/seedworld.h"

namespace fs = std::filesystem;

namespace {

// Seeds provinces on small hand-made maps and compares the outcome with values found another way:
// tables of wanted numbers, a replay of the same random draws, a plain search of paths, or lines
// read back from the log. A test lays out geo and the settings in newgame, gameinfo or mapinfo,
// seeds the generator where draws matter, then calls seedlands or a single step of it and reads
// land, unit and site. These are globals, so a test that seeds several times calls fresh() in
// between, and the fixtures put back what they replaced. The Sites fixture swaps the site table
// for one with regular, predictable rows.
class Seeding : public SeedWorld {
public:
    // The pattern needs two capture groups that match whole numbers, since both are handed to
    // stoi. The pairs come back in the order of the log.
    static std::vector<std::pair<int, int>> loglines(const std::string &pattern)
    {
        std::vector<std::pair<int, int>> v;
        std::string log = logtext();
        std::regex re(pattern);
        for (auto it = std::sregex_iterator(log.begin(), log.end(), re); it != std::sregex_iterator(); ++it)
            v.push_back({std::stoi((*it)[1]), std::stoi((*it)[2])});
        return v;
    }
};

TEST_F(Seeding, VictoryPointProvincesSpreadOut)
{
    // 25 provinces hold no 10 lands four steps apart: the minimum falls by
    // one after every 20 failed draws.
    grid(5, 5);
    // 5 + 3 + 2 asks for ten provinces; the place in vpprovinces, plus one, is the value that
    // land.flags ends up with.
    newgame.vpprovinces[0] = 5, newgame.vpprovinces[1] = 3, newgame.vpprovinces[2] = 2;
    // Set before seeding, as the loop below reads the line logged for each try.
    dbglevel = 2;
    seedrnd(8);
    seedlands();
    std::vector<std::pair<int, int>> placed = loglines("VP in (\\d+), mindist (-?\\d+)\n");
    ASSERT_EQ(placed.size(), 10u);
    // Nothing is placed yet, so the first draw cannot be too near anything and succeeds at the
    // starting minimum, 99 / 20 = 4 in whole numbers.
    EXPECT_EQ(placed[0].second, 4) << "99 / 20";
    std::string log = logtext();
    // The tries of each placement count down from 99.
    size_t at = 0;
    // The cursor at only moves forward through the log, so each round reads just the tries that
    // belong to one placement.
    for (auto [l, mindist] : placed) {
        int tries = 0;
        for (;;) {
            size_t t = log.find("... trying ", at);
            size_t vp = log.find("VP in ", at);
            // When the next try lies beyond the next "VP in", this placement is done. Stepping one
            // past that line keeps the next round from finding it again.
            if (t == std::string::npos || t > vp) {
                at = vp + 1;
                break;
            }
            // The 8 skips the length of "mindist ", and stoi stops at the first character after
            // the number.
            int m = std::stoi(log.substr(log.find("mindist ", t) + 8));
            // Tries 0 to 19 give 99 to 80, so 4; try 20 gives 79 / 20 = 3.
            EXPECT_EQ(m, (99 - tries) / 20) << "try " << tries;
            tries++;
            at = t + 1;
        }
        // The placement must succeed at the minimum of its last try, whose index is tries - 1:
        // after 21 tries that is (99 - 20) / 20 = 3.
        EXPECT_EQ(mindist, (99 - (tries - 1)) / 20);
    }
    int tiers[4] = {};
    // The flags serve directly as an index, which relies on seeding leaving nothing but 0 to 3
    // there.
    for (int l = 1; l <= nbrlands; l++) tiers[land[l].flags]++;
    EXPECT_EQ(tiers[1], 5);
    EXPECT_EQ(tiers[2], 3);
    EXPECT_EQ(tiers[3], 2);
    EXPECT_EQ(tiers[0], 15);
}

TEST_F(Seeding, VictoryPointsStopWhenEveryProvinceHasThem)
{
    // Nine are asked for where four fit, and the other two tiers stay at the zero set by SetUp.
    // Seeding has to give up rather than draw for ever.
    grid(2, 2);
    newgame.vpprovinces[0] = 9;
    seedlands();
    for (int l = 1; l <= 4; l++) EXPECT_EQ(land[l].flags, 1);
    EXPECT_EQ(loglines("VP in (\\d+), mindist (-?\\d+)\n").size(), 4u);
}

// The breadth-first distance gives what a depth-first search of every path
// of up to six steps gives.
TEST_F(Seeding, DistancesMatchTheSearchOfEveryPath)
{
    // A generator apart from the game's, with a fixed seed, so the random maps are the same on
    // every run.
    std::mt19937 gen(5);
    // The search the distances are defined by: from a, the bound lowered to
    // each shorter way found.
    static int bound;
    // Here d is the number of steps taken to reach a, and p and q are the last two provinces left
    // behind. The result is the length of the whole way from the start, not just of the rest from
    // a.
    std::function<int(int, int, int, int, int)> dfs = [&](int a, int b, int d, int p, int q) {
        // With bound at 6 a province reached in 5 steps may still look at its neighbours and
        // return 6, but one reached in 6 goes no further. This also ends walks round a loop.
        if (bound <= d) return NODIST;
        // A neighbour list ends at its first entry that is not positive, or after 20 entries.
        for (int i = 0; i < 20 && geo[a].nbor[i] > 0; i++)
            if (geo[a].nbor[i] == b) return d + 1;
        int best = NODIST;
        for (int i = 0; i < 20 && geo[a].nbor[i] > 0; i++) {
            int n = geo[a].nbor[i];
            // Turning back to either of the last two provinces cannot belong to a shortest way, so
            // skipping them loses nothing. The zeros passed at the start match no link.
            if (n == p || n == q) continue;
            int r = dfs(n, b, d + 1, a, p);
            // Lowering the bound cuts off later branches that could at best equal the way already
            // found.
            if (r < best) best = r, bound = r;
        }
        return best;
    };
    for (int round = 0; round < 12; round++) {
        int n = 30;
        nbrlands = n;
        for (int l = 1; l <= n; l++) geo[l] = georec{}, land[l].flags = 0;
        // Sparse links, one way as often as both.
        for (int l = 1; l <= n; l++)
            for (int k = 0; k < 2; k++) {
                int m = 1 + int(gen() % n);
                if (m == l) continue;
                // Stops at the first free slot or at b itself, so a repeated link is written over
                // itself and not listed twice. A full list drops the link.
                auto add = [](int a, int b) {
                    int i = 0;
                    while (i < 20 && geo[a].nbor[i] > 0 && geo[a].nbor[i] != b) i++;
                    if (i < 20) geo[a].nbor[i] = int16_t(b);
                };
                add(l, m);
                if (gen() % 2) add(m, l);
            }
        // The draws may hit the same province again, so a round has one to three provinces with
        // points.
        for (int k = 0; k < 3; k++) land[1 + gen() % n].flags = 1;
        for (int l = 1; l <= n; l++) {
            int want = NODIST;
            for (int i = 1; i <= n; i++)
                if (i != l && land[i].flags & 7) {
                    // The previous search may have lowered the bound, so it is raised again before
                    // each new one.
                    bound = 6;
                    // Links can be one way, so direction matters: vpdist counts from the province
                    // with points to l, whereas landdist below counts from l to the other. A
                    // province's own points are left out.
                    int d = dfs(i, l, 0, 0, 0);
                    if (d < want) want = d;
                }
            EXPECT_EQ(vpdist(l), want) << "round " << round << " province " << l;
            int other = 1 + int(gen() % n);
            bound = 6;
            EXPECT_EQ(landdist(l, other), other == l ? landdist(l, other) : dfs(l, other, 0, 0, 0)) << l << " " << other;
        }
    }
}

TEST_F(Seeding, PopulationByTerrain)
{
    // base is the wanted result of basepopulation, r the random fraction handed to
    // scalepopulation, and pop the wanted result of that.
    struct Case {
        uint32_t spec;
        int base;
        float r;
        int pop;
    };
    // Factors multiply: large, farm and fresh water give 800 * 1.5 * 1.5 * 1.2 = 2160. The land
    // rows fit a scale of 0.75 + r / 2, so 400 at 0.99 becomes 400 * 1.245 = 498. At r = 0 the sea
    // falls to a quarter, 800 to 200, and the deep sea reaches its base at 0.75 where the shallow
    // sea does at 0.5.
    const Case cases[] = {
        {0, 800, 0.5f, 800},
        {GEO_LARGE | GEO_FARM | GEO_FRESHWATER, 2160, 0.f, 1620},
        {GEO_SMALL, 400, 0.99f, 498},
        {GEO_LARGE, 1200, 0.f, 900},
        {GEO_FARM, 1200, 0.f, 900},
        {GEO_WASTE, 200, 0.f, 150},
        {GEO_SWAMP | GEO_FOREST, 200, 0.f, 150},
        {GEO_MOUNTAIN | GEO_FOREST, 400, 0.f, 300},
        {GEO_CAVE, 400, 0.f, 300},
        {GEO_BORDERMOUNT, 400, 0.f, 300},
        {GEO_FOREST, 600, 0.f, 450},
        {GEO_SEA, 800, 0.5f, 800},
        {GEO_SEA, 800, 0.f, 200},
        {GEO_SEA | GEO_DEEPSEA, 800, 0.75f, 800},
        {GEO_SEA | GEO_DEEPSEA | GEO_FRESHWATER, 960, 0.f, 240},
    };
    nbrlands = 1;
    for (const Case &k : cases) {
        geo[1].spec = k.spec;
        EXPECT_EQ(basepopulation(1), k.base) << k.spec;
        EXPECT_EQ(scalepopulation(1, k.base, k.r), k.pop) << k.spec;
    }
}

TEST_F(Seeding, ResourcesByTerrain)
{
    struct Case {
        uint32_t spec;
        std::function<int(int)> want;  // from the open-ended d40
    };
    // The order of the whole-number steps counts. For a farm in the mountains with a roll of 5,
    // (40 + 5) / 2 * 2 is 44, not 45, because the halving comes first.
    const Case cases[] = {
        {0, [](int d) { return 40 + d; }},
        {GEO_SMALL, [](int d) { return 20 + d; }},
        {GEO_LARGE | GEO_FARM, [](int d) { return (60 + d) / 2; }},
        {GEO_MOUNTAIN | GEO_FARM, [](int d) { return (40 + d) / 2 * 2; }},
        {GEO_FOREST, [](int d) { return (40 + d) * 3 / 2; }},
        {GEO_CAVE | GEO_FOREST, [](int d) { return (40 + d) * 2; }},
        {GEO_SEA, [](int d) { return 40 + d; }},
    };
    for (const Case &k : cases)
        for (int seed : {1, 2, 3, 40}) {
            grid(1, 1, [&](int) { return k.spec; });
            strcpy(land[1].name, "Named");
            // The seed is set twice: once to learn the roll, once for seedlands to meet the same
            // one. This holds only while the resource roll is the first thing seedlands draws from
            // this generator; a draw added ahead of it would upset the wanted values.
            seedrnd(seed);
            int d = openroll(40);
            seedrnd(seed);
            seedlands();
            EXPECT_EQ(land[1].bres, k.want(d)) << k.spec << " seed " << seed;
            EXPECT_EQ(land[1].corpses[0], 0);
            EXPECT_EQ(land[1].corpses[1], 0);
            // grid rewrites only geo and the number of provinces, so what this seeding left in the
            // game has to be emptied before the next.
            fresh();
        }
}

TEST_F(Seeding, GarrisonStrength)
{
    struct Case {
        int game, map, pop, vp, want;
    };
    // A map strength of -1 leaves the game's in force; any other shown here replaces it, and
    // population and points then change nothing: 3 stays 3 with 100 people. Otherwise a strength
    // of 5 drops to 3 below 150 people and rises to 8 at 2100, and two victory points add 4,
    // giving 9. A strength of 1 with 100 people stays at 1, while 0 stays 0 whatever is added.
    const Case cases[] = {
        {5, -1, 800, 0, 5},  {5, -1, 1001, 0, 6}, {5, -1, 1600, 0, 7}, {5, -1, 2100, 0, 8},
        {5, -1, 349, 0, 4},  {5, -1, 149, 0, 3},  {5, -1, 800, 2, 9},  {1, -1, 100, 0, 1},
        {0, -1, 2100, 3, 0}, {5, 3, 100, 0, 3},   {5, 0, 2000, 1, 0},  {0, 7, 800, 0, 7},
    };
    nbrlands = 1;
    for (const Case &k : cases) {
        gameinfo.indepstr = int8_t(k.game);
        mapinfo.indepstr = k.map;
        land[1].pop = int16_t(k.pop);
        land[1].flags = int16_t(k.vp);
        EXPECT_EQ(garrisonstrength(1), k.want) << k.game << " " << k.map << " " << k.pop << " " << k.vp;
    }
}

TEST_F(Seeding, SiteChance)
{
    struct Case {
        uint32_t spec;
        int game, map, vp, want;
    };
    // A farm takes 20 off but not below 5: 24 gives 5 and 26 gives 6. Many sites add 25, and
    // victory points then add nothing more, so 65 stands with or without them. On a plain, points
    // add 20. The map's frequency replaces the game's unless it is -1.
    const Case cases[] = {
        {GEO_FARM, 20, -1, 0, 5},           {GEO_FARM, 40, -1, 0, 20},        {GEO_FARM, 24, -1, 0, 5},
        {GEO_FARM, 26, -1, 0, 6},           {0, 40, -1, 0, 40},               {0, 40, 10, 0, 10},
        {GEO_MANYSITES, 40, -1, 0, 65},     {GEO_MANYSITES, 40, -1, 2, 65},   {0, 40, -1, 1, 60},
        {GEO_WASTE, 40, -1, 0, 60},         {GEO_SEA | GEO_DEEPSEA, 40, -1, 0, 55},
        {GEO_SEA, 40, -1, 0, 40},           {GEO_SWAMP, 40, -1, 0, 50},       {GEO_CAVE, 0, -1, 0, 10},
        {GEO_BORDERMOUNT | GEO_MANYSITES, 40, -1, 0, 75}, {GEO_FOREST, 40, -1, 3, 70},
    };
    nbrlands = 1;
    for (const Case &k : cases) {
        geo[1].spec = k.spec;
        gameinfo.sitefreq = int8_t(k.game);
        mapinfo.sitefreq = k.map;
        land[1].flags = int16_t(k.vp);
        EXPECT_EQ(sitechance(1), k.want) << k.spec << " " << k.game << " " << k.map << " " << k.vp;
    }
}

TEST_F(Seeding, GarrisonsKindsAndHeldProvinces)
{
    grid(6, 5, [](int l) { return l % 4 == 0 ? GEO_FOREST : 0u; });
    // A unit already in province 7 (an earlier step of creation).
    int u = highestunit + 1;
    clearunit(u);
    unit[u].type = int16_t(name2mon("Militia"));
    unit[u].hp = 5;
    unit[u].lnr = 7;
    unit[u].owner = 3;
    // unitsin looks no further than highestunit, so the count must take in the new unit or
    // province 7 would seem empty.
    highestunit = u;
    land[9].poptype = 17;  // a kind some earlier step chose
    seedrnd(2);
    seedlands();
    EXPECT_EQ(unitsin(7), 1) << "a province that holds units gets no garrison";
    int garrisoned = 0;
    for (int l = 1; l <= nbrlands; l++) {
        EXPECT_GE(land[l].poptype, 0) << l;
        EXPECT_GT(land[l].pop, 0) << l;
        EXPECT_GT(land[l].bres, 0) << l;
        EXPECT_NE(land[l].name[0], 0) << l;
        garrisoned += unitsin(l) > 0;
    }
    EXPECT_EQ(land[7].poptype, 39) << "no chooser ran: the default kind";
    // A garrison is not certain in each of the 30 provinces, so only a broad majority is asked
    // for.
    EXPECT_GT(garrisoned, 20);
}

TEST_F(Seeding, TheSameSeedsGiveTheSameWorld)
{
    // The first match decides: 45 divides by both 9 and 5 and is sea, 35 by both 7 and 5 and is
    // forest.
    grid(8, 6, [](int l) {
        return l % 9 == 0 ? GEO_SEA : l % 7 == 0 ? GEO_FOREST : l % 5 == 0 ? GEO_MOUNTAIN | GEO_FARM : 0u;
    });
    newgame.vpprovinces[0] = 3, newgame.vpprovinces[1] = 1;
    // Returns the seeded world as one run of bytes. Both random generators are set, as a leftover
    // state in either could make two runs differ.
    auto seed = [&](int s) {
        fresh();
        seedrnd(s);
        vsrand(s);
        seedlands();
        std::vector<unsigned char> bytes;
        auto add = [&](const void *p, size_t n) {
            auto *c = static_cast<const unsigned char *>(p);
            bytes.insert(bytes.end(), c, c + n);
        };
        // Only the part of the record ahead of pillage is compared, so a field added before it
        // joins the comparison and one added after does not. The commanders below are cut at
        // arrowtime in the same way, while units are compared whole.
        for (int l = 1; l <= nbrlands; l++) add(&land[l], offsetof(landrec, pillage));
        for (int u = 0; u <= highestunit; u++) add(&unit[u], sizeof unit[u]);
        for (int c = 0; c <= highestcom; c++) add(&com[c], offsetof(comrec, arrowtime));
        return bytes;
    };
    std::vector<unsigned char> a = seed(11), b = seed(11);
    EXPECT_EQ(a.size(), b.size());
    EXPECT_TRUE(a == b);
    // Without this, a seeding that ignored its seed would pass.
    EXPECT_FALSE(seed(12) == a);
}

// A site table of our own: 150 rows of every terrain word and rarity.
class Sites : public SeedWorld {
public:
    // Must hold MAXSITE rows, as the copies both ways span the whole table.
    std::unique_ptr<siterow[]> kept = std::make_unique<siterow[]>(MAXSITE);
    static constexpr int ROWS = 150;
    void SetUp() override
    {
        // The shared set-up goes first, so the table kept is the one it leaves behind; TearDown
        // undoes the two in the opposite order.
        SeedWorld::SetUp();
        memcpy(kept.get(), site, sizeof site);
        for (int s = 0; s < MAXSITE; s++) site[s] = siterow{};
        const int32_t locs[] = {0x1, 0x2, 0x4, 0x8, 0x20, 0x40, 0x80, 0x100};
        // Row 0 stays blank. Terrain and rarity repeat together after 24 rows, so 150 rows hold
        // each pair at least six times. The remainders are tied, though: a row's terrain fixes its
        // level (s % 8 and s % 4), and its path fixes its rarity (s % 9 and s % 3).
        for (int s = 1; s <= ROWS; s++) {
            snprintf(site[s].name, sizeof site[s].name, "Site%d", s);
            site[s].loc = locs[s % 8];
            site[s].rarity = int16_t(s % 3);
            site[s].path = int16_t(s % 9);
            site[s].level = int16_t(s % 4);
        }
        site[ROWS + 1].path = ENDPATH;
        // Comes after the end mark is written, since the end of the table has to be found anew
        // whenever it moves.
        startsites();
    }
    void TearDown() override
    {
        memcpy(site, kept.get(), sizeof site);
        SeedWorld::TearDown();
    }
};

TEST_F(Sites, EachSiteFitsItsProvince)
{
    // 1 plain, 2 sea, 3 deep sea, 4 forest, 5 mountain, 6 swamp, 7 waste, 8
    // a plain by the sea, 9 a cave.
    const uint32_t specs[] = {0, 0, GEO_SEA, GEO_SEA | GEO_DEEPSEA, GEO_FOREST, GEO_MOUNTAIN, GEO_SWAMP, GEO_WASTE, 0, GEO_CAVE};
    nbrlands = 9;
    for (int l = 1; l <= 9; l++) geo[l] = georec{}, geo[l].spec = specs[l];
    // Linked both ways, so province 8 counts as lying by the sea while province 2 must still get
    // nothing but sea sites.
    geo[8].nbor[0] = 2;
    geo[2].nbor[0] = 8;
    // The terrain bits allowed for each province, with index 0 unused. The deep sea also takes
    // plain sea sites, the plain by the sea also takes coastal ones, and a cave shares the
    // mountain's.
    const int32_t fitting[] = {0, 0x1, 0x20, 0x20 | 0x100, 0x2, 0x4, 0x80, 0x8, 0x1 | 0x40, 0x4};
    for (int l = 1; l <= 9; l++)
        for (int rarity = 0; rarity < 3; rarity++)
            for (int seed = 0; seed < 10; seed++) {
                seedrnd(seed);
                int s = randomsite(l, rarity, -1, -1);
                // Stops the test on -1, which would otherwise be used as an index into site.
                ASSERT_GT(s, 0) << "province " << l << " rarity " << rarity << " seed " << seed;
                EXPECT_TRUE(site[s].loc & fitting[l]) << "province " << l << " site " << s;
                EXPECT_EQ(site[s].rarity, rarity);
            }
    // A path and level narrow the choice.
    seedrnd(1);
    // Plains rows are the multiples of 8, and path 4 wants a remainder of 4 by 9, which leaves
    // rows 40 and 112. Both have rarity 1 and level 0.
    int s = randomsite(1, 1, 4, 0);
    ASSERT_GT(s, 0);
    EXPECT_EQ(site[s].path, 4);
    EXPECT_EQ(site[s].level, 0);
    // A multiple of 8 is also a multiple of 4, so a plains row has level 0 and nothing else.
    EXPECT_EQ(randomsite(1, 1, 4, 1), -1) << "no plains site of that path at level 1";
}

TEST_F(Sites, NoneThatFitsAndBadCalls)
{
    nbrlands = 1;
    geo[1].spec = GEO_SEA;
    for (int s = 1; s <= ROWS; s++) site[s].loc = 0x1;  // plains only
    EXPECT_EQ(randomsite(1, 0, -1, -1), -1);
    EXPECT_NE(logtext().find("Can't find any site lnr1 rarity0 path-1 lvl-1\n"), std::string::npos);
    // One past the largest province number, 1503. The exit happens in a child process, so the test
    // itself carries on.
    EXPECT_EXIT(randomsite(1504, 0, -1, -1), testing::ExitedWithCode(1), "randomsite: bad lnr");
    EXPECT_EXIT(randomsite(-1, 0, -1, -1), testing::ExitedWithCode(1), "randomsite: bad lnr");
    EXPECT_EXIT(randomsite(1, 3, -1, -1), testing::ExitedWithCode(1), "randomsite: bad rarity");
    // Moves the end of the table up to row 99; after startsites has run again, randomsite refuses
    // to draw from so short a table.
    site[99].path = ENDPATH;
    startsites();
    EXPECT_EXIT(randomsite(1, 0, -1, -1), testing::ExitedWithCode(1), "randomsite: bad highestsite");
}

TEST_F(Sites, AUniqueSiteOncePerWorld)
{
    grid(10, 10);
    for (int s = 1; s <= ROWS; s++) site[s].loc = 0x1 | (s == 40 ? SITELOC_UNIQUE : 0), site[s].rarity = 0;
    gameinfo.sitefreq = 75;
    int placed = 0;
    for (int seed = 0; seed < 3; seed++) {
        fresh();
        seedrnd(seed);
        seedlands();
        int count[MAXSITE] = {};
        for (int l = 1; l <= nbrlands; l++)
            for (int k = 0; k < 4; k++)
                if (land[l].site[k] > 0) count[land[l].site[k]]++;
        EXPECT_LE(count[40], 1) << seed;
        placed += count[40];
        int again = 0;
        // Counts the rows placed more than once, to show that the limit belongs to the unique site
        // and not to sites at large.
        for (int n : count) again += n > 1;
        EXPECT_GT(again, 0) << seed << ": other sites may come again";
    }
    // One seed may leave the unique site out, but if all three did, the check for at most one
    // would prove nothing.
    EXPECT_GT(placed, 0);
}

// A unique site a garrison brings counts as placed: no random site repeats it.
TEST_F(Sites, AGarrisonsUniqueSiteIsPlaced)
{
    grid(2, 1, [](int) { return GEO_SEA; });
    for (int s = 1; s <= ROWS; s++) site[s].loc = 0x1;
    // The other rows are plains only and both provinces are sea, so row 40 is the one site that
    // can be drawn here.
    strcpy(site[40].name, "The Queen's Galley");
    site[40].loc = 0x20 | SITELOC_UNIQUE;
    site[40].rarity = 0;
    seedrnd(1);
    // Shows that province 2 can get the site beforehand. Once the template has put it in province
    // 1, the same call finds nothing.
    EXPECT_EQ(randomsite(2, 0, -1, -1), 40);
    runtemplate(57, 1, 4);
    EXPECT_EQ(land[1].site[0], 40);
    EXPECT_EQ(randomsite(2, 0, -1, -1), -1);
}

TEST_F(Sites, SeededSitesFollowTheTerrainAndTheMap)
{
    // Sea provinces never get a plains site; a province that asks for a
    // death site gets one, found.
    grid(8, 8, [](int l) { return l % 2 ? GEO_SEA : (l == 10 ? (0x2000u << 5) : 0u); });
    gameinfo.sitefreq = 75;
    seedrnd(4);
    seedlands();
    int sea = 0;
    for (int l = 1; l <= nbrlands; l++)
        for (int k = 0; k < 4; k++) {
            int s = land[l].site[k];
            if (s < 1) continue;
            if (l % 2) {
                EXPECT_TRUE(site[s].loc & 0x20) << l;
                sea++;
            }
            // A site starts out found when its level is below 1, and so does the one province 10
            // asked for, which takes its first slot.
            EXPECT_EQ(land[l].sitefound[k], site[s].level < 1 || (l == 10 && k == 0) ? 1 : 0) << l << " " << k;
        }
    // Makes sure the terrain check above met at least one sea site.
    EXPECT_GT(sea, 0);
    EXPECT_GT(land[10].site[0], 0);
    EXPECT_EQ(site[land[10].site[0]].path, 5);
    EXPECT_EQ(site[land[10].site[0]].level, 0);
}

TEST_F(Seeding, NamesByTerrainWithoutRepeats)
{
    struct Case {
        uint32_t spec;
        int list;
        bool draws;  // a forest chance is drawn
    };
    const Case cases[] = {
        {0, LNPLAINS, false},
        {GEO_SEA, LNSEA, false},
        {GEO_SEA | GEO_DEEPSEA, LNDEEPSEA, false},
        {GEO_SWAMP | GEO_FARM, LNSWAMP, false},
        {GEO_FARM | GEO_FOREST, LNFARM, false},
        {GEO_MOUNTAIN, LNMOUNTAIN, false},
        {GEO_CAVE, LNMOUNTAIN, false},
        {GEO_BORDERMOUNT, LNMOUNTAIN, false},
        {GEO_FOREST, LNFOREST, false},
        {GEO_FOREST | GEO_MOUNTAIN, -1, true},
        {GEO_FOREST | GEO_BORDERMOUNT, -1, true},
    };
    nbrlands = 1;
    for (const Case &k : cases) {
        geo[1].spec = k.spec;
        for (int seed = 0; seed < 20; seed++) {
            seedrnd(seed);
            // Shows the number that the coming draw will give without using it up, so the list
            // chosen can be foretold.
            int first = peekrnd(100);
            rngstaterec before = rngstate;
            int list = landnamelistof(1);
            // A moved index is the sign that a number was drawn; terrain with a fixed list must
            // leave the generator alone.
            bool drew = rngstate.index != before.index;
            EXPECT_EQ(drew, k.draws) << k.spec;
            if (k.list >= 0) EXPECT_EQ(list, k.list) << k.spec;
            else if (k.spec & GEO_MOUNTAIN) EXPECT_EQ(list, first < 50 ? LNFOREST : LNMOUNTAIN) << seed;
            else EXPECT_EQ(list, first < 75 ? LNFOREST : LNMOUNTAIN) << seed;
        }
    }
    // Twenty plains and a list of two names: the second province draws
    // again until its name differs; the later ones keep their 25th draw.
    loadlandnamesfrom("t", "list plains\nAndoria, Epernia\nlist farm\nF\nlist swamp\nS\nlist forest\nW\n"
                           "list mountain\nM\nlist sea\nO\nlist deepsea\nD\n");
    countlandnames();
    grid(5, 4);
    dbglevel = 2;
    seedrnd(3);
    for (int l = 1; l <= nbrlands; l++) setlandname(l);
    EXPECT_STRNE(land[1].name, land[2].name);
    for (int l = 1; l <= nbrlands; l++)
        EXPECT_TRUE(!strcmp(land[l].name, "Andoria") || !strcmp(land[l].name, "Epernia")) << land[l].name;
    // Tries are numbered from 0, so the 25th is try24. With two names for twenty provinces,
    // repeats cannot be avoided.
    EXPECT_NE(logtext().find(" try24\n"), std::string::npos) << "a name kept after 25 draws";
    // The name lists outlive the test, so the usual ones are loaded and counted again for the
    // tests that follow.
    loadlandnames();
    countlandnames();
}

// Every province of the largest map gets a name no other province holds,
// whatever its shares of sea, deep sea and mountains: the lists are long
// enough, and a province whose draws met only names in use takes the next
// free one of its list.
TEST_F(Seeding, EveryProvinceOfTheLargestMapHasANameOfItsOwn)
{
    auto names = [](const char *what) {
        std::map<std::string, int> seen;
        for (int l = 1; l <= nbrlands; l++) {
            EXPECT_TRUE(land[l].name[0]) << what << ": province " << l;
            // Looking up a new name enters it with 0, which no province has as its number, so a
            // value other than 0 is the earlier holder of the name.
            if (int &first = seen[land[l].name]; first)
                ADD_FAILURE() << what << ": provinces " << first << " and " << l << " are both " << land[l].name;
            else
                first = l;
        }
    };
    struct Part {
        uint32_t spec;
        int count;
    };
    // The parts of each case add up to 1503, such as 900 + 250 + 353, which the assertion on
    // MAXMAPLAND below holds them to.
    const struct {
        const char *what;
        std::vector<Part> parts;
    } cases[] = {
        {"all under water", {{GEO_SEA, 1000}, {GEO_SEA | GEO_DEEPSEA, 503}}},
        {"under water, much of it deep", {{GEO_SEA, 853}, {GEO_SEA | GEO_DEEPSEA, 650}}},
        {"dry and flat", {{0, 1150}, {GEO_FOREST, 353}}},
        {"mountains", {{GEO_MOUNTAIN, 900}, {GEO_FOREST | GEO_MOUNTAIN, 250}, {0, 353}}},
    };
    for (const auto &c : cases) {
        nbrlands = 0;
        for (const Part &p : c.parts)
            for (int i = 0; i < p.count; i++) geo[++nbrlands].spec = p.spec;
        ASSERT_EQ(nbrlands, MAXMAPLAND);
        // Cleared for the whole map before the first name is drawn, or names from the case before
        // would count as in use.
        for (int l = 1; l <= nbrlands; l++) land[l].name[0] = 0;
        seedrnd(7);
        for (int l = 1; l <= nbrlands; l++) setlandname(l);
        names(c.what);
    }

    // The largest map the generator makes, all of it under water.
    std::string data = (fs::path(SOV3_BINARY).parent_path() / "data").string();
    // The generator runs as a process of its own with a fixed seed, and its settings, temporary
    // files and maps go to the scratch directory, from which the map is read back below.
    RunResult r = runsov3("-T --makemap big --mapprov 1495 --seapart 100",
                          "SOV3_DATA=" + data + " SOV3_CONF=" + dir.path("conf") + " SOV3_TEMP=" + dir.path("tmp") +
                              " SOV3_LOCALMAPS=" + dir.path("local") + " SOV3_SEED=5 SDL_AUDIODRIVER=dummy");
    ASSERT_EQ(r.status, 0) << r.err;
    // Clears the terrain of the hand-made cases so that only the generated map is looked at.
    memset(geo, 0, sizeof geo);
    nbrlands = -1;
    ASSERT_EQ(readmapfile("", "big.map", MAPGEOMETRY), 1);
    nbrlands = 1495;
    int shallow = 0, deep = 0;
    for (int l = 1; l <= nbrlands; l++) {
        ASSERT_TRUE(geo[l].spec & GEO_SEA) << l;
        (geo[l].spec & GEO_DEEPSEA ? deep : shallow)++;
        land[l].name[0] = 0;
    }
    // Both name lists must be put to real use; a map almost wholly shallow or wholly deep would
    // leave one of them hardly tried.
    EXPECT_GT(shallow, 450);
    EXPECT_GT(deep, 250);
    for (int l = 1; l <= nbrlands; l++) setlandname(l);
    names("the generated map");
}

}  // namespace
