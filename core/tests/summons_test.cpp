// The summon choosers: raised dead by nation and corpses, the ghost and
// ghoul codes, ice elementals in cold lands and the unique summon groups.
// Each chooser is drawn many times; every result must be one the nation's
// row allows, and every one it allows must turn up.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>

#include "core/state/lands.h"
#include "core/base/rng.h"
#include "core/content/summons.h"

namespace {

constexpr int LNR = 10;
landrec savedland;

// Gives every test land 10 with no corpses and a neutral temperature, and puts the saved land back
// afterwards. Tests may therefore change the corpse counters and the scale without restoring them.
class Summons : public ::testing::Test {
protected:
    void SetUp() override
    {
        savedland = land[LNR];
        land[LNR].corpses[0] = land[LNR].corpses[1] = 0;
        land[LNR].scale[2] = 0;
        // A fixed seed makes the draws the same in every run, so a result that fails to turn up
        // does so repeatably and not now and then.
        seedrnd(12345);
    }
    void TearDown() override { land[LNR] = savedland; }

    static void corpses(int first, int second)
    {
        land[LNR].corpses[0] = int16_t(first);
        land[LNR].corpses[1] = int16_t(second);
    }
    // Comparing the returned set with the expected one checks both directions: a type that is not
    // allowed adds a member, and one that never comes up leaves a gap. Rare results need a larger
    // n.
    static std::set<int> draws(const std::function<int()> &f, int n = 600)
    {
        std::set<int> s;
        for (int i = 0; i < n; i++) s.insert(f());
        return s;
    }
};

// After nation and land come the per cent chance of the nation's own kind, the per cent chance of
// preferring the second corpse counter, and the number of corpses to use up.
TEST_F(Summons, SoullessUseTheCorpseCounters)
{
    corpses(5, 3);
    // Taking 2 from 5 leaves 3. The next call asks for 10 and stops at 0, without taking the rest
    // from the second counter.
    EXPECT_EQ(getsoulless(0, LNR, 0, 0, 2), 197);  // the fuller first counter
    EXPECT_EQ(land[LNR].corpses[0], 3);
    EXPECT_EQ(getsoulless(0, LNR, 0, 0, 10), 197);  // never below 0
    EXPECT_EQ(land[LNR].corpses[0], 0);
    EXPECT_EQ(land[LNR].corpses[1], 3);
    int t = getsoulless(0, LNR, 0, 0, 2);  // the first is now the smaller
    EXPECT_TRUE(t == 914 || t == 915);
    EXPECT_EQ(land[LNR].corpses[1], 1);

    corpses(9, 1);
    // At 100 per cent the second counter is used although it holds 1 against 9. Once it is empty,
    // the next call falls back to the first and takes that from 9 to 8.
    t = getsoulless(0, LNR, 0, 100, 1);  // the second whenever it holds any
    EXPECT_TRUE(t == 914 || t == 915);
    EXPECT_EQ(land[LNR].corpses[0], 9);
    EXPECT_EQ(land[LNR].corpses[1], 0);
    EXPECT_EQ(getsoulless(0, LNR, 0, 100, 1), 197);
    EXPECT_EQ(land[LNR].corpses[0], 8);

    // No land: a Soulless, and no counter anywhere is touched.
    corpses(0, 7);
    EXPECT_EQ(draws([] { return getsoulless(0, -1, 0, 100, 5); }), std::set<int>{197});
    EXPECT_EQ(land[LNR].corpses[1], 7);
}

TEST_F(Summons, SoullessVariantsByNation)
{
    // The first set belongs to the first corpse counter, and the second to the other. Some nations
    // keep the common types in the mix even at a chance of 100, such as 197 for nation 17.
    static const struct {
        int nation;
        std::set<int> first, second;
    } cases[] = {
        {0, {197}, {914, 915}},
        {17, {315, 197}, {916, 917, 914, 915}},
        {42, {315, 197}, {916, 917, 914, 915}},
        {9, {317}, {918}},
        {59, {317}, {918}},
        {10, {319}, {921, 922}},
        {18, {1716, 1724, 1731}, {1717, 1718, 1725, 1726, 1731}},
        {68, {1716, 1724, 1731}, {1717, 1718, 1725, 1726, 1731}},
        {21, {318}, {919, 920}},
        {66, {318}, {919, 920}},
        {22, {318}, {919}},
        {67, {318}, {919}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nation);
        EXPECT_EQ(draws([&] { return getsoulless(c.nation, -1, 100, 0, 0); }), c.first);
        // The draws use up 0 corpses each, so the second counter stays filled through all 600 of
        // them.
        corpses(0, 30000);
        EXPECT_EQ(draws([&] { return getsoulless(c.nation, LNR, 100, 100, 0); }), c.second);
    }
    // A variant chance of 0 never gives the nation's kind.
    EXPECT_EQ(draws([] { return getsoulless(9, -1, 0, 0, 0); }), std::set<int>{197});
}

TEST_F(Summons, LongdeadAndGhouls)
{
    const std::set<int> plain = {191, 192, 193, 194, 195, 196};
    // The sets are for a chance of 100; at 0 each nation gets the plain types and ghoul 198.
    // Nation 63 has a kind of its own, 316, but still draws the plain ones beside it.
    static const struct {
        int nation;
        std::set<int> longdead;
        int ghoul;
    } cases[] = {
        {0, {191, 192, 193, 194, 195, 196}, 198},
        {63, {316, 191, 192, 193, 194, 195, 196}, 198},
        {28, {186, 187, 1657, 1658}, 198},
        {39, {615, 616, 617, 618, 619}, 198},
        {43, {1720, 1721, 1722, 1727, 1728, 1729, 1732}, 1715},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.nation);
        EXPECT_EQ(draws([&] { return getlongdead(c.nation, 100); }), c.longdead);
        EXPECT_EQ(draws([&] { return getlongdead(c.nation, 0); }), plain);
        EXPECT_EQ(draws([&] { return getghoul(c.nation, 100); }), std::set<int>{c.ghoul});
        EXPECT_EQ(draws([&] { return getghoul(c.nation, 0); }), std::set<int>{198});
    }
}

TEST_F(Summons, SummonCodes)
{
    // -1 needs corpses in the land, but uses none of them.
    EXPECT_EQ(sumtype(0, LNR, -1), -1);
    corpses(4, 0);
    EXPECT_EQ(draws([] { return sumtype(0, LNR, -1); }), std::set<int>{197});
    EXPECT_EQ(land[LNR].corpses[0], 4);
    corpses(0, 4);
    EXPECT_EQ(draws([] { return sumtype(0, LNR, -1); }), (std::set<int>{914, 915}));
    EXPECT_EQ(land[LNR].corpses[1], 4);
    corpses(0, 0);
    EXPECT_EQ(draws([] { return sumtype(0, -1, -1); }), std::set<int>{197});
    // With 10 per cent, the nation's kind turns up now and then.
    EXPECT_EQ(draws([] { return sumtype(9, -1, -1); }, 2000), (std::set<int>{197, 317}));

    EXPECT_EQ(draws([] { return sumtype(0, -1, -2); }), (std::set<int>{191, 192, 193, 194, 195, 196}));
    // The nation's own five types share a small chance, so this takes more draws than the default
    // 600 to see each of them.
    EXPECT_EQ(draws([] { return sumtype(10, -1, -2); }, 2000),
              (std::set<int>{191, 192, 193, 194, 195, 196, 615, 616, 617, 618, 619}));
    EXPECT_EQ(draws([] { return sumtype(0, -1, -3); }), (std::set<int>{1539, 1540, 1541}));
    EXPECT_EQ(draws([] { return sumtype(0, -1, -4); }), std::set<int>{198});
    EXPECT_EQ(draws([] { return sumtype(64, -1, -4); }, 2000), (std::set<int>{198, 1715}));
    // A negative code without a meaning gives -1, while 0 and the positive code 1500 come back as
    // the unit type itself.
    EXPECT_EQ(sumtype(0, LNR, -5), -1);
    EXPECT_EQ(sumtype(0, LNR, 0), 0);
    EXPECT_EQ(sumtype(0, LNR, 1500), 1500);
}

TEST_F(Summons, WaterElementalsFreezeInColdLands)
{
    // From cold 2 upwards, codes 408 to 413 are raised by 423: 408 becomes 831 and 413 becomes
    // 836. Codes 407 and 414 lie just outside the range, cold 1 is not enough, and without a land
    // nothing changes.
    static const struct {
        int lnr, cold, code, result;
    } cases[] = {
        {LNR, 2, 408, 831}, {LNR, 3, 413, 836}, {LNR, 2, 410, 833}, {LNR, 1, 410, 410},
        {LNR, -3, 410, 410}, {LNR, 3, 407, 407}, {LNR, 3, 414, 414}, {-1, 3, 410, 410},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.code * 10 + c.cold);
        land[LNR].scale[2] = int8_t(c.cold);
        EXPECT_EQ(sumtype(0, c.lnr, c.code), c.result);
    }
}

TEST_F(Summons, UniqueGroups)
{
    // Groups 1 to 13 draw from their lists, and numbers from 100 upwards stand for the unit type
    // itself. Those between, as well as 0 and -1, give -1.
    static const struct {
        int group;
        std::set<int> types;
    } cases[] = {
        {1, {821, 822, 823, 824, 825, 306}},
        {2, {826, 827, 828, 829, 305}},
        {3, {818, 819, 820, 492}},
        {4, {469, 906}},
        {5, {470}},
        {6, {359, 907, 908}},
        {7, {563, 911, 912}},
        {8, {631, 910}},
        {9, {909}},
        {10, {446, 810, 900, 1405}},
        {11, {621, 980, 981}},
        {12, {1375, 1376, 1377, 1492, 1493, 1494}},
        {13, {1484, 1485, 1486, 1487}},
        {100, {100}},
        {2500, {2500}},
        {0, {-1}},
        {14, {-1}},
        {99, {-1}},
        {-1, {-1}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.group);
        EXPECT_EQ(draws([&] { return getuniquecom(c.group); }), c.types);
        // Each getuniquecom call sets this global, so it is read after the draws. Group 1 leaves
        // 6, group 100 leaves 1, and a number without a group leaves 0.
        EXPECT_EQ(uniquegroupsize, c.types.count(-1) ? 0 : int(c.types.size()));
    }
}

}  // namespace
