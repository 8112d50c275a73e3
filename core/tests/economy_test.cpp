// Income, resources, supply, research, gem income and Sovrant strength of
// hand-made provinces.
#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/rules/economy.h"
#include "core/content/fxids.h"
#include "core/rules/getters.h"
#include "core/rules/research.h"
#include "core/rules/supply.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/tests/econworld.h"

namespace {

// The tests run the economy rules on the game's global tables: a case builds a small world through
// the fixture, changes a few fields and compares the returned number with one worked out by hand.
// The large case tables rebuild the world before each entry, so entries don't affect one another,
// while the tests written out step by step build on their earlier lines and depend on their order.
// Bad arguments are expected to end the process with code 1 and a message; gtest runs such a
// statement in a child process, so the test goes on with its world unchanged. The supply search is
// also checked against the full path walk on random maps.
constexpr int N = 70, OTHER = 71, THIRD = 72;
constexpr int P = 3;  // the province most cases look at

// Enchantments of the wonders and of the economy.
constexpr int PYRE = 17, PERPETUALSTORM = 16, WRATHOFSEA = 18, BOUNTY = 27, MISERY = 33, RICHES = 35,
              OAK = 46, MAELSTROM = 47, WELL = 48, GATE = 49, FATAMORGANA = 53, FOCUS = 54, UTTERDARK = 56,
              CARRION = 82;

// N, OTHER and THIRD lie among the nation rows that fresh() blanks, so natfx() starts from an
// empty attribute list for them. Cases that use nation 10 or 37 must blank that row themselves;
// TearDown() puts it back, since the whole nation table is saved.
class Economy : public EconWorld {
public:
    // Province P of nation N with 5000 people, at neutral scales, tax 100.
    void base()
    {
        // This must come first: prov() writes only owner, castle, people and fortress, so scales,
        // unrest, sites or enchantments of an earlier case would otherwise stay in force.
        fresh();
        // People are stored in tens, so 500 stands for 5000. That gives 50 gold, one for 100
        // people, and the case that sets poppergold to 50 gets 100.
        prov(P, N, 500);
    }
};
using E = Economy;

// Shared by the tests of gi() and gbr(). The setup gets the fixture as an argument, so most of the
// table's lambdas need no capture to reach its helpers.
struct incomecase {
    const char *what;
    std::function<void(E &)> setup;
    // The nation is the one that asks, not always the owner: besiegers and strangers ask about the
    // same province and get other answers.
    int nation, want;
};

// Bonuses and penalties of the scales are not symmetric. Turmoil and sloth cost gold under any
// Sovrant or none, order and productivity pay only when the province's Sovrant belongs to the
// owner, and growth pays even without one.
TEST_F(Economy, IncomeOfAProvince)
{
    int siegefort = 0;
    // The wanted values fit percentages of the plain 50 gold, rounded down. Turmoil 3 at 7 percent
    // a step gives 50 x 79 / 100 = 39, and order 3 gives 50 x 121 / 100 = 60. Temperature costs 5
    // percent for each step away from the people's ideal: heat 1 is three steps from an ideal of
    // cold 2, so 50 x 85 / 100 = 42.
    incomecase cases[] = {
        {"5000 people at neutral scales", [](E &) {}, N, 50},
        {"gold multiple", [](E &) { gameinfo.goldmult = 150; }, N, 75},
        {"people per gold", [](E &) { generalvals.poppergold = 50; }, N, 100},
        {"tax", [](E &) { land[P].tax = 50; }, N, 25},
        {"event bonus", [](E &) { land[P].incbonus = 10; }, N, 60},
        {"found gold site", [](E &e) { e.addsite(P, LFX_GOLD, 7); }, N, 57},
        {"unfound gold site", [](E &e) { e.addsite(P, LFX_GOLD, 7, 0); }, N, 50},
        {"base income is never negative", [](E &) { land[P].incbonus = -80; }, N, 0},
        {"turmoil 3 under no Sovrant", [](E &) { land[P].scale[0] = 3; }, N, 39},
        {"turmoil 3 under own Sovrant", [](E &) { land[P].scale[0] = 3, land[P].sovnation = N; }, N, 39},
        {"order 3 under a foreign Sovrant", [](E &) { land[P].scale[0] = -3, land[P].sovnation = OTHER; }, N, 50},
        {"order 3 under own Sovrant", [](E &) { land[P].scale[0] = -3, land[P].sovnation = N; }, N, 60},
        {"death 2", [](E &) { land[P].scale[3] = 2; }, N, 48},
        {"growth 2", [](E &) { land[P].scale[3] = -2; }, N, 52},
        {"the deathless nation", [](E &) { prov(P, 37, 500), nation[37] = nationrow{}, land[P].scale[3] = 2; }, 37, 50},
        {"sloth 2", [](E &) { land[P].scale[1] = 2; }, N, 48},
        {"productivity 2 abroad", [](E &) { land[P].scale[1] = -2; }, N, 50},
        {"productivity 2 at home", [](E &) { land[P].scale[1] = -2, land[P].sovnation = N; }, N, 52},
        {"cold 2 for a people of neutral taste", [](E &) { land[P].scale[2] = 2; }, N, 45},
        {"cold 2 for a cold people", [](E &) { land[P].scale[2] = 2, E::natfx(N, LFX_IDEALCOLD, 2); }, N, 50},
        {"heat 1 for a cold people", [](E &) { land[P].scale[2] = -1, E::natfx(N, LFX_IDEALCOLD, 2); }, N, 42},
        {"the sea has no temperature", [](E &) { land[P].scale[2] = 3, geo[P].spec = GEO_SEA; }, N, 50},
        {"wrath of the sea on a river", [](E &e) { e.global(WRATHOFSEA, OTHER), geo[P].spec = GEO_FRESHWATER; }, N, 35},
        {"wrath of the sea, dry land", [](E &e) { e.global(WRATHOFSEA, OTHER); }, N, 50},
        {"wrath of the sea at sea", [](E &e) { e.global(WRATHOFSEA, OTHER), geo[P].spec = GEO_SEA | GEO_FRESHWATER; }, N, 50},
        {"perpetual storm", [](E &e) { e.global(PERPETUALSTORM, OTHER); }, N, 40},
        {"perpetual storm at sea", [](E &e) { e.global(PERPETUALSTORM, OTHER), geo[P].spec = GEO_SEA; }, N, 50},
        {"bounty of the Sovrant's nation", [](E &e) { e.global(BOUNTY, N), land[P].sovnation = N, land[P].sovstr = 3; }, N, 80},
        {"bounty counts at most 10", [](E &e) { e.global(BOUNTY, N), land[P].sovnation = N, land[P].sovstr = 12; }, N, 150},
        {"bounty of another nation", [](E &e) { e.global(BOUNTY, OTHER), land[P].sovnation = N, land[P].sovstr = 3; }, N, 50},
        {"bounty without Sovrant", [](E &e) { e.global(BOUNTY, N), land[P].sovnation = N; }, N, 50},
        {"well of misery", [](E &e) { e.global(MISERY, OTHER); }, N, 55},
        {"own fata morgana", [](E &e) { e.global(FATAMORGANA, N); }, N, 52},
        {"another's fata morgana", [](E &e) { e.global(FATAMORGANA, OTHER); }, N, 50},
        {"utterdark", [](E &e) { e.global(UTTERDARK, OTHER); }, N, 5},
        {"income site, unfound too", [](E &e) { e.addsite(P, LFX_INCOME, 5, 0); }, N, 37},
        {"income site, stronger Sovrant", [](E &e) { e.addsite(P, LFX_INCOME, 5), land[P].sovstr = 8; }, N, 30},
        {"income site of nation 10",
         [](E &e) { prov(P, 10, 500), nation[10] = nationrow{}, e.addsite(P, LFX_INCOME, 5); }, 10, 52},
        {"unrest 50", [](E &) { land[P].unrest = 50; }, N, 25},
        {"unrest 100", [](E &) { land[P].unrest = 100; }, N, 16},
        {"unrest below 0 is none", [](E &) { land[P].unrest = -30; }, N, 50},
        {"income below 1 is none", [](E &) { land[P].unrest = 5000; }, N, 0},
        {"own fortress", [&](E &e) { land[P].fort = (int8_t)e.newfort(20); }, N, 55},
        {"besieged owner", [&](E &e) { land[P].fort = (int8_t)(siegefort = e.newfort(20)), land[P].castle = OTHER; }, N, 40},
        {"besieger", [&](E &e) { land[P].fort = (int8_t)e.newfort(20), land[P].castle = OTHER; }, OTHER, 11},
        {"third nation during a siege", [&](E &e) { land[P].fort = (int8_t)e.newfort(20), land[P].castle = OTHER; }, THIRD, 0},
        {"holder without a fortress", [](E &) { land[P].castle = OTHER; }, OTHER, 0},
        {"owner while another holds no fortress", [](E &) { land[P].castle = OTHER; }, N, 50},
        {"a stranger", [](E &) {}, OTHER, 0},
    };
    for (const incomecase &c : cases) {
        // The rebuild does not restore nation rows below 70, so rows 10 and 37 stay blank for the
        // rest of this test once a case has blanked them.
        base();
        c.setup(*this);
        // Unrest fits 50 x 50 / (50 + unrest): 25 at unrest 50, 16 at 100, and nothing at 5000,
        // where the quotient is below 1. In a siege the owner's 40 is 80 percent of the plain 50,
        // while the besieger's 11 is 20 percent of the 55 that the fortress would yield in peace.
        EXPECT_EQ(gi(P, c.nation), c.want) << c.what;
    }
    (void)siegefort;
}

// A player's income takes in the provinces it besieges as well as those it owns, so one province
// can pay two players.
TEST_F(Economy, IncomeOfAPlayer)
{
    prov(3, N, 500);
    prov(4, N, 200);
    prov(5, OTHER, 500, newfort(20));
    // Set after prov(), which would put the castle back to the owner. Province 5 now pays 11 to N
    // as besieger and 40 to OTHER as owner.
    land[5].castle = N;
    prov(6, OTHER, 500);
    EXPECT_EQ(getkinc(N), 50 + 20 + 11);
    EXPECT_EQ(getkinc(OTHER), 40 + 50);
    EXPECT_EQ(getkinc(THIRD), 0);
    EXPECT_EQ(gbi(3), 50);
    // Numbers outside the players end the program, whereas a valid player without provinces, such
    // as THIRD, simply gets 0.
    EXPECT_EXIT(getkinc(85), testing::ExitedWithCode(1), "getkinc: bad player");
    EXPECT_EXIT(getkinc(-1), testing::ExitedWithCode(1), "getkinc: bad player");
    EXPECT_EXIT(gbi(-1), testing::ExitedWithCode(1), "gbi: bad lnr");
    EXPECT_EXIT(gi(-1, N), testing::ExitedWithCode(1), "gi: bad lnr");
}

TEST_F(Economy, BaseResources)
{
    // Order of the steps shows where rounding or limits matter. The two multiples work in turn, 20
    // x 150 / 100 = 30 and then 30 x 50 / 100 = 15. A site's resources are added before a small
    // population halves the sum: (20 + 5) / 2 = 12. Fata morgana counts for the owner's
    // enchantment even when another nation asks, and not for the asker's.
    incomecase cases[] = {
        {"plain", [](E &) {}, N, 20},
        {"resource multiple", [](E &) { gameinfo.resmult = 150; }, N, 30},
        {"both multiples, in turn", [](E &) { gameinfo.resmult = 150, generalvals.resourcemult = 50; }, N, 15},
        {"riches of the Sovrant's nation", [](E &e) { e.global(RICHES, N), land[P].sovnation = N, land[P].sovstr = 2; }, N, 28},
        {"riches count at most 5", [](E &e) { e.global(RICHES, N), land[P].sovnation = N, land[P].sovstr = 9; }, N, 40},
        {"riches of another", [](E &e) { e.global(RICHES, OTHER), land[P].sovnation = N, land[P].sovstr = 2; }, N, 20},
        {"owner's fata morgana", [](E &e) { e.global(FATAMORGANA, N); }, OTHER, 24},
        {"asker's fata morgana", [](E &e) { e.global(FATAMORGANA, OTHER); }, OTHER, 20},
        {"utterdark", [](E &e) { e.global(UTTERDARK, OTHER); }, N, 2},
        {"sloth 2", [](E &) { land[P].scale[1] = 2; }, N, 16},
        {"productivity 2 abroad", [](E &) { land[P].scale[1] = -2; }, N, 20},
        {"productivity 2 at home", [](E &) { land[P].scale[1] = -2, land[P].sovnation = N; }, N, 24},
        {"unrest 100", [](E &) { land[P].unrest = 100; }, N, 10},
        {"unrest below 0 is none", [](E &) { land[P].unrest = -100; }, N, 20},
        {"resource site", [](E &e) { e.addsite(P, LFX_RES, 5); }, N, 25},
        {"few people", [](E &) { land[P].pop = 50; }, N, 10},
        {"few people, site too", [](E &e) { land[P].pop = 50, e.addsite(P, LFX_RES, 5); }, N, 12},
    };
    for (const incomecase &c : cases) {
        base();
        // Base resources are set between base() and the setup, so the case starts from 20 and its
        // setup still has the last word. Unrest weighs less here than on gold: at 100 it leaves
        // half, 10 of 20.
        land[P].bres = 20;
        c.setup(*this);
        EXPECT_EQ(gbr(P, c.nation), c.want) << c.what;
    }
    EXPECT_EXIT(gbr(-1, N), testing::ExitedWithCode(1), "gbr: bad lnr");
}

// Two rules meet here: grd() sums the percentages that the neighbouring fortresses draw from a
// province, and gr() gives what a nation can use there, either what is left over or, at a
// fortress, what it collects.
TEST_F(Economy, FortressesDrawOnTheResourcesAround)
{
    // Province 3 without a fortress between the fortresses 4 and 5.
    int f40 = 0;
    // A call discards the earlier changes to castles, links and owners. Since fresh() sets the
    // fortress counter back, f40 gets the same row each time, and 4 and 5 share that one type with
    // administration 40.
    auto world = [&](int bres3) {
        fresh();
        f40 = newfort(40);
        for (int l = 3; l <= 6; l++) prov(l, N, 500), land[l].bres = 40;
        land[3].bres = (int16_t)bres3;
        land[4].fort = land[5].fort = (int8_t)f40;
        link(3, 4);
        link(3, 5);
    };
    world(40);
    // Both neighbours draw their administration, 40 + 40 = 80 percent, which leaves 20 percent of
    // the province's 40.
    EXPECT_EQ(grd(3), 80);
    EXPECT_EQ(gr(3, N), 8);  // 20 % of 40
    EXPECT_EQ(gr(3, OTHER), 0);
    land[5].castle = OTHER;  // a besieged fortress draws nothing
    EXPECT_EQ(grd(3), 40);
    // With 40 percent drawn, 24 would be left, but the answer is 20: a province without a fortress
    // can use at most half of its own resources.
    EXPECT_EQ(gr(3, N), 20);
    land[5].castle = N;
    link(3, 6);
    land[6].fort = (int8_t)f40;
    // A sum of 100 percent or more leaves nothing. The minimum of 2 seen further down does not
    // lift this 0.
    EXPECT_EQ(grd(3), 120);
    EXPECT_EQ(gr(3, N), 0);
    world(3);
    land[5].fort = 0;
    EXPECT_EQ(gr(3, N), 2);  // half of 3, at least 2
    land[3].owner = land[3].castle = 80;  // no nation draws for an owner beyond the nations
    EXPECT_EQ(grd(3), 0);

    // The fortress 4 collects from its fortless neighbour 3.
    world(40);
    // The fortress has its own 40 in full and takes 40 percent of the neighbour's 40, which is 16.
    // Fortress 5 draws as much, and as the two together stay below 100 percent neither share is
    // cut.
    EXPECT_EQ(gr(4, N), 40 + 16);
    natfx(N, LFX_CASTLEPROD, 50);
    // The nation's 50 percent applies to the fortress province alone, 40 x 150 / 100 = 60; the
    // neighbour's 16 is unchanged.
    EXPECT_EQ(gr(4, N), 60 + 16);
    // Blanks the row again, because world() would leave the attribute out of force only from the
    // next rebuild and the next case needs the plain 40.
    nation[N] = nationrow{};
    link(3, 6);
    land[6].fort = (int8_t)f40;  // 3 now feeds three fortresses: 40 x 100 / 120
    EXPECT_EQ(gr(4, N), 40 + 13);
    world(40);
    geo[3].spec = GEO_SEA;  // the sea feeds no land fortress
    EXPECT_EQ(gr(4, N), 40);
    world(40);
    land[3].owner = OTHER;
    EXPECT_EQ(gr(4, N), 40);
    // Under siege both owner and holder get half of the province's own 40. Province 3 belongs to
    // OTHER by now, yet the besieger gets no share of it, in line with the rule that a besieged
    // fortress draws nothing.
    land[4].castle = OTHER;
    EXPECT_EQ(gr(4, N), 20);
    EXPECT_EQ(gr(4, OTHER), 20);
    EXPECT_EQ(gr(4, THIRD), 0);
    world(0);
    land[4].bres = 0;
    // Even with nothing to collect from itself or its neighbour, a fortress still yields 2.
    EXPECT_EQ(gr(4, N), 2);
    EXPECT_EXIT(grd(-1), testing::ExitedWithCode(1), "grd: bad lnr");
    EXPECT_EXIT(gr(-1, N), testing::ExitedWithCode(1), "gr: bad lnr");
}

TEST_F(Economy, RecruitmentCosts)
{
    int w1 = FIRSTWEAPON, w2 = FIRSTWEAPON + 1, a1 = FIRSTARMOR;
    weapon[w1].rcost = 2;
    weapon[w2].rcost = 1;
    armor[a1].rcost = 4;
    int t = newtype();
    monster[t].rcost = 3;
    monster[t].weapons[0] = (int16_t)w1;
    monster[t].weapons[1] = (int16_t)w2;
    // Put in entry 1 with entry 0 empty, and still counted: the armour list is read past gaps,
    // unlike the weapon list tested below.
    monster[t].armors[1] = (int16_t)a1;
    // The gear costs 2 + 1 + 4 = 7 and is scaled by a size of 2 in halves, so 3 + 7 = 10. The
    // attribute set next replaces that size by 3: 3 + 21 x 50 / 100 = 13, rounded down.
    EXPECT_EQ(monrescost(t), 3 + 2 * 7 * 50 / 100);
    typefx(t, UFX_RESSIZE, 3);
    EXPECT_EQ(monrescost(t), 3 + 3 * 7 * 50 / 100);
    int gap = newtype();  // the weapon list ends at the first empty entry
    monster[gap].rcost = 1;
    monster[gap].weapons[1] = (int16_t)w1;
    EXPECT_EQ(monrescost(gap), 1);
    int cheap = newtype();
    monster[cheap].rcost = -20;
    // A negative total is raised to 0, so a cheap type can't pay for others in a queue.
    EXPECT_EQ(monrescost(cheap), 0);
    EXPECT_EQ(monrescost(-1), 0);

    land[P].nuque = 2;
    land[P].uque[0] = land[P].uque[1] = (int16_t)t;
    land[P].uque[2] = (int16_t)cheap;  // beyond the count
    land[P].cque = (int16_t)gap;
    // The entry in cque is not counted yet, since its own count ncque is still 0. The two queued
    // units cost 13 each.
    EXPECT_EQ(rq(P), 2 * 13);
    land[P].ncque = 1;
    EXPECT_EQ(rq(P), 2 * 13 + 1);
    EXPECT_EQ(rq(-1), 0);
    land[P].cque = 3000;
    EXPECT_EXIT(rq(P), testing::ExitedWithCode(1), "rq: bad m in cque");
    // The bad entry in cque is still there, but the message now names uque: that queue is checked
    // first.
    land[P].uque[1] = -1;
    EXPECT_EXIT(rq(P), testing::ExitedWithCode(1), "rq: bad m in uque");
}

struct supplycase {
    const char *what;
    std::function<void(E &)> setup;
    // Passed on as the third argument of gs(). With 0 the land's own supply is returned to whoever
    // asks; with 1 ownership, sieges and fortresses nearby count too.
    int nation, full, want;
};

// The land's values fit 400 for each 10000 people plus a flat 10, so 5000 people give 200 + 10.
// People above 10000 count half: 15000 count as 12500 and give 500 + 10. Multiples and scales
// change only the first part, which is why a supply multiple of 50 gives 110 and not 105.
TEST_F(Economy, Supply)
{
    // A fortress adds four times its administration, here 80, divided by the number of provinces
    // on the way with both ends counted: 80 in place, 80 / 2 = 40 next door, 80 / 3 = 26 one
    // further, and 80 / 5 = 16 at the last province in reach. Only the nearest counts. Besiegers
    // get the stores divided by the siege's length, 300 / 3 = 100, and the full 300 at length 0.
    supplycase cases[] = {
        {"5000 people at neutral scales", [](E &) {}, N, 0, 210},
        {"15000 people feed less than three times as many", [](E &) { land[P].pop = 1500; }, N, 0, 2500 * 400 / 2000 + 10},
        {"just below 10000", [](E &) { land[P].pop = 999; }, N, 0, 409},
        {"supply multiple", [](E &) { generalvals.supplymult = 50; }, N, 0, 110},
        {"death 2", [](E &) { land[P].scale[3] = 2; }, N, 0, 150},
        {"growth 2", [](E &) { land[P].scale[3] = -2; }, N, 0, 270},
        {"death 2 for a nation that needs no growth",
         [](E &) { land[P].scale[3] = 2, E::natfx(N, LFX_NODEATHSUPPLY, 1); }, N, 0, 210},
        {"cold 2 for a neutral people", [](E &) { land[P].scale[2] = 2; }, N, 0, 170},
        {"cold 2 for a cold people", [](E &) { land[P].scale[2] = 2, E::natfx(N, LFX_IDEALCOLD, 2); }, N, 0, 210},
        {"without the full flag anyone asks", [](E &) {}, OTHER, 0, 210},
        {"only the low 16 bits of the flag", [](E &) {}, N, 0x10000, 210},
        {"owner, no fortress near", [](E &) {}, N, 1, 210},
        {"owner of a fortress", [](E &e) { land[P].fort = (int8_t)e.newfort(20); }, N, 1, 290},
        {"a fortress next door", [](E &e) { prov(4, N, 0, e.newfort(20)), E::link(P, 4); }, N, 1, 250},
        {"a fortress two steps away",
         [](E &e) { prov(4, N, 0), prov(5, N, 0, e.newfort(20)), E::link(P, 4), E::link(4, 5); }, N, 1, 236},
        {"the way leads through own provinces only",
         [](E &e) { prov(4, OTHER, 0), prov(5, N, 0, e.newfort(20)), E::link(P, 4), E::link(4, 5); }, N, 1, 210},
        {"the nearer of two fortresses",
         [](E &e) {
             // Both provinces use one type, so only the distance can make a difference: by way of
             // 4 the bonus would be 26, through province 6 it is 40.
             int f = e.newfort(20);
             prov(4, N, 0), prov(5, N, 0, f), prov(6, N, 0, f);
             E::link(P, 4), E::link(4, 5), E::link(P, 6);
         },
         N, 1, 250},
        {"a fortress five steps away",
         [](E &e) {
             for (int l = 4; l <= 7; l++) prov(l, N, 0), E::link(l - 1, l);
             land[7].fort = (int8_t)e.newfort(20);
         },
         N, 1, 226},
        {"six steps is too far",
         [](E &e) {
             for (int l = 4; l <= 8; l++) prov(l, N, 0), E::link(l - 1, l);
             land[8].fort = (int8_t)e.newfort(20);
         },
         N, 1, 210},
        {"a besieged owner", [](E &e) { land[P].fort = (int8_t)e.newfort(20, 300), land[P].castle = OTHER; }, N, 1, 189},
        {"the besieger lives on the stores", [](E &e) { land[P].fort = (int8_t)e.newfort(20, 300), land[P].castle = OTHER; }, OTHER, 1, 300},
        {"for a while", [](E &e) { land[P].fort = (int8_t)e.newfort(20, 300), land[P].castle = OTHER, land[P].siege = 3; }, OTHER, 1, 100},
        {"a stranger", [](E &) {}, THIRD, 1, 0},
    };
    for (const supplycase &c : cases) {
        base();
        c.setup(*this);
        EXPECT_EQ(gs(P, c.nation, c.full), c.want) << c.what;
    }
    EXPECT_EXIT(gs(-1, N, 0), testing::ExitedWithCode(1), "gs: bad lnr");
    // Provinces are numbered from 1 to nbrlands, so in a world of ten both 0 and 11 are refused.
    EXPECT_EXIT(supline(0, N, 0, 0, 1, 5), testing::ExitedWithCode(1), "supline: bad lnr");
    EXPECT_EXIT(supline(11, N, 0, 0, 1, 5), testing::ExitedWithCode(1), "supline: bad lnr");
    base();
    geo[P].nbor[0] = 11;
    EXPECT_EXIT(supline(P, N, 0, 0, 1, 5), testing::ExitedWithCode(1), "msl: bad nbor");
    // With the full flag gs() looks along the borders for a fortress and so meets the same bad
    // neighbour.
    EXPECT_EXIT(gs(P, N, 1), testing::ExitedWithCode(1), "msl: bad nbor");
}

// The direct search gives what the walk over every path gives, on random
// maps of owned, foreign and besieged provinces with fortresses of many
// administrations, one-way borders among them, for every search depth; a
// bad neighbour list ends both where the walk reads it, and neither beyond.
TEST_F(Economy, SupplyLinesFoundDirectly)
{
    // The fixed seed repeats the maps on the next run, so a mismatch can be found again from the
    // map number in the message.
    std::mt19937 rng(5);
    auto pick = [&](int n) { return int(rng() % unsigned(n)); };
    const int nations[3] = {N, OTHER, THIRD};
    for (int map = 0; map < 40; map++) {
        fresh();
        // Entry 0 means no fortress, so about a quarter of the provinces have none. The three
        // types fit the reserved rows because fresh() starts their counter over for each map.
        int forts[4] = {0, newfort(1 + pick(40)), newfort(1 + pick(40)), newfort(1 + pick(40))};
        // Must follow fresh(), which sets ten provinces. The larger map goes beyond those, so the
        // loop below clears the neighbour lists and fills in owners itself.
        nbrlands = 30 + pick(50);
        for (int l = 1; l <= nbrlands; l++) {
            for (int16_t &b : geo[l].nbor) b = 0;
            prov(l, nations[pick(3)], 100, forts[pick(4)]);
            // About one province in five gets a holder drawn at random, which may again be its
            // owner; the rest stay unbesieged.
            if (pick(5) == 0) land[l].castle = int8_t(nations[pick(3)]);
        }
        // One, two or three tries for each province, depending on the map number, give both thin
        // maps with isolated parts and dense ones with many loops.
        for (int e = 0; e < nbrlands * (1 + map % 3); e++) {
            int a = 1 + pick(nbrlands), b = 1 + pick(nbrlands);
            // Lists fill from the front without gaps, so a used entry 18 means 19 neighbours. Both
            // ends are tested because link() writes to both lists.
            auto full = [](int x) { return geo[x].nbor[18] > 0; };
            if (a == b || full(a) || full(b)) continue;
            // About one border in six is entered at one end only, so a search that took borders as
            // two-way would differ from the walk.
            if (pick(6) == 0) {
                int i = 0;
                while (geo[a].nbor[i] > 0) i++;
                geo[a].nbor[i] = int16_t(b);
            } else {
                link(a, b);
            }
        }
        // Depths from 0 to 6 cover no search at all up to one step more than the depth of 5 used
        // below. ASSERT stops at the first mismatch instead of printing thousands.
        for (int l = 1; l <= nbrlands; l++)
            for (int n : nations)
                for (int depth = 0; depth <= 6; depth++)
                    ASSERT_EQ(supplyreach(l, n, depth), supline(l, n, 0, 0, 1, depth))
                        << "map " << map << " province " << l << " nation " << n << " depth " << depth;
    }

    base();
    // A chain 3-4-5-6-7 without a fortress, so neither search can stop early on a find. At depth 5
    // province 7 is reached as the fifth, but its own neighbours are not looked at.
    for (int l = 4; l <= 7; l++) prov(l, N, 0), link(l - 1, l);
    geo[7].nbor[1] = 11;  // read by neither: province 7 is the fifth of the search
    EXPECT_EQ(supplyreach(P, N, 5), supline(P, N, 0, 0, 1, 5));
    geo[6].nbor[2] = 11;  // the fourth: read by both
    EXPECT_EXIT(supline(P, N, 0, 0, 1, 5), testing::ExitedWithCode(1), "msl: bad nbor");
    EXPECT_EXIT(supplyreach(P, N, 5), testing::ExitedWithCode(1), "msl: bad nbor");
    EXPECT_EXIT(supplyreach(0, N, 5), testing::ExitedWithCode(1), "supline: bad lnr");
}

TEST_F(Economy, SupplyUsed)
{
    // The default flags make an eating unit; the size is set afterwards, since supply use is
    // counted by size.
    auto sized = [&](int size, uint32_t flags = 0) {
        int t = newtype(10, flags);
        monster[t].size = (int16_t)size;
        return t;
    };
    int two = sized(2), one = sized(1), four = sized(4), eater = sized(2), spirit = sized(6, MF_NEEDNOTEAT);
    // The attribute multiplies the size of 2, so this unit eats for 6.
    typefx(eater, UFX_SUPPLYSIZE, 3);
    for (int i = 0; i < 3; i++) newunit(two, N, P);
    newunit(one, N, P);
    newunit(four, N, P);
    newunit(eater, N, P);
    newunit(spirit, N, P);
    newunit(two, OTHER, P);
    newunit(four, N, P, 0);  // dead
    newunit(four, N, 4);     // elsewhere
    // Sizes are summed first and then halved: 17 / 2 = 8. The spirit, the dead unit, the unit
    // elsewhere and the other nation's unit add nothing.
    EXPECT_EQ(supused(P, N), (3 * 2 + 1 + 6 + 4) / 2);
    int forager = sized(2);
    typefx(forager, UFX_SUPPLYBONUS, 5);
    newunit(forager, N, P);
    // The forager eats too, so its size joins the sum before its bonus is taken off: 19 / 2 = 9,
    // less 5 is 4.
    EXPECT_EQ(supused(P, N), (3 * 2 + 1 + 6 + 4 + 2) / 2 - 5);
    EXPECT_EQ(supused(P, THIRD), 0);
    // The same by the province lists a screen's pass opens.
    unitindexscope index;
    EXPECT_EQ(supused(P, N), (3 * 2 + 1 + 6 + 4 + 2) / 2 - 5);
    EXPECT_EQ(supused(P, THIRD), 0);
}

// The sign turns round: a negative value, magic, helps. Scale 2 halves and rounds away from zero,
// so 1 gives -1 and 3 gives -2; scale 3 passes the value on; scale 4 adds something only at 3,
// which gives -4. Values beyond 3 count as 3.
TEST_F(Economy, ScaleEffectOnResearch)
{
    struct Case {
        int scale, v, want;
    } cases[] = {
        {2, -4, 2}, {2, -3, 2}, {2, -2, 1}, {2, -1, 1}, {2, 0, 0}, {2, 1, -1}, {2, 2, -1}, {2, 3, -2}, {2, 9, -2},
        {3, -3, 3}, {3, 1, -1}, {3, 3, -3}, {4, 1, -1}, {4, -2, 2}, {4, 3, -4}, {0, 3, 0}, {1, -2, 0},
    };
    for (const Case &c : cases) {
        generalvals.researchscale = c.scale;
        EXPECT_EQ(scaleeff(c.v), c.want) << "scale " << c.scale << " value " << c.v;
    }
}

// The points fit the sum of the research paths plus 2, so 2 + 1 + 2 = 5. Without paths the result
// is 0 and not 2, while a bonus of 1 counts like a level: 1 + 2 = 3. A minimum from an item is a
// floor and is not added. Magic helps only under the own Sovrant, but drain hurts anywhere.
TEST_F(Economy, ResearchOfAMage)
{
    using F = std::function<void(E &, int c)>;
    struct Case {
        const char *what;
        F setup;
        int bonus, want;
    } cases[] = {
        {"fire 2 and astral 1", [](E &, int) {}, 0, 5},
        {"no magic", [](E &, int c) { com[c].paths[0] = com[c].paths[4] = 0; }, 0, 0},
        {"no magic, a bonus", [](E &, int c) { com[c].paths[0] = com[c].paths[4] = 0; }, 1, 3},
        {"holy does not research", [](E &, int c) { com[c].paths[8] = 4; }, 0, 5},
        {"no magic, a minimum from an item",
         [](E &e, int c) { com[c].paths[0] = com[c].paths[4] = 0, com[c].items[0] = (int16_t)e.newitem(ICLASS_MISC, UFX_MINRESEARCH, 4); }, 0, 4},
        {"a minimum below the paths", [](E &e, int c) { com[c].items[0] = (int16_t)e.newitem(ICLASS_MISC, UFX_MINRESEARCH, 4); }, 0, 5},
        {"a large negative bonus", [](E &, int) {}, -10, 0},
        {"experience 50", [](E &, int c) { unit[com[c].unr].xp = 50; }, 0, 7},
        {"research bonus", [](E &e, int c) { com[c].items[0] = (int16_t)e.newitem(ICLASS_MISC, UFX_RESEARCHBONUS, 3); }, 0, 8},
        {"scholar hero", [](E &, int c) { com[c].heroab = 103, com[c].hlvl = 45; }, 0, 7},
        {"sloth helps a slothful researcher", [](E &e, int c) { E::typefx(unit[com[c].unr].type, UFX_PRODRESEARCH, 1), land[2].scale[1] = 2; }, 0, 7},
        {"magic 3 at home", [](E &, int) { land[2].scale[5] = -3, land[2].sovnation = N; }, 0, 7},
        {"magic 3 abroad", [](E &, int) { land[2].scale[5] = -3; }, 0, 5},
        {"drain 3 abroad", [](E &, int) { land[2].scale[5] = 3; }, 0, 3},
        {"drain 3 at home", [](E &, int) { land[2].scale[5] = 3, land[2].sovnation = N; }, 0, 3},
        {"a drain mage: magic 3 at home",
         [](E &, int c) { E::typefx(unit[com[c].unr].type, UFX_MAGICRESEARCH, 1), land[2].scale[5] = -3, land[2].sovnation = N; }, 0, 7},
        {"a drain mage: drain 3 at home",
         [](E &, int c) { E::typefx(unit[com[c].unr].type, UFX_MAGICRESEARCH, 1), land[2].scale[5] = 3, land[2].sovnation = N; }, 0, 5},
        {"a drain mage: magic 3 abroad",
         [](E &, int c) { E::typefx(unit[com[c].unr].type, UFX_MAGICRESEARCH, 1), land[2].scale[5] = -3; }, 0, 5},
        {"at least 1",
         [](E &, int c) {
             com[c].paths[4] = 0, com[c].paths[0] = 1;  // 3 points
             // Sloth 3 takes 3 and drain 3 takes 2, so 3 - 3 - 2 = -2 would result; a mage with
             // magic is kept at 1.
             E::typefx(unit[com[c].unr].type, UFX_PRODRESEARCH, -1), land[2].scale[1] = 3, land[2].scale[5] = 3;
         },
         0, 1},
    };
    for (const auto &k : cases) {
        fresh();
        // The commander stands in province 2, so the setups change the scales there and not in P.
        int c = newcom(newtype(), N, 2);
        com[c].paths[0] = 2;
        com[c].paths[4] = 1;
        k.setup(*this, c);
        EXPECT_EQ(getresearch(c, k.bonus), k.want) << k.what;
    }
    // Numbers that name no commander give 0 and do not end the program, even with a bonus of 5.
    EXPECT_EQ(getresearch(-1, 5), 0);
    EXPECT_EQ(getresearch(MAXCOMS, 5), 0);
    EXPECT_EQ(getresearch(highestcom + 1, 5), 0);
}

TEST_F(Economy, StrongestPath)
{
    int c = newcom(newtype(), N, 2);
    // Without magic the answer is 0, which is also the number of the first path, so a caller can't
    // tell the two apart by this value.
    EXPECT_EQ(bestpath(c), 0);
    com[c].paths[8] = 5;  // holy is no research path
    EXPECT_EQ(bestpath(c), 0);
    com[c].paths[2] = 2;
    com[c].paths[5] = 2;
    // On a tie the lower path number wins: 2 and 5 are both at level 2.
    EXPECT_EQ(bestpath(c), 2);
    com[c].paths[7] = 3;
    EXPECT_EQ(bestpath(c), 7);
    EXPECT_EQ(bestpath(-1), 0);
}

TEST_F(Economy, ResearchSpentByDifficultyAndLevel)
{
    // The total is the price of the levels reached plus the points towards the next. Difficulty
    // shifts the start in one list of prices: level k costs entry difficulty + k - 1, counted from
    // 0. Difficulty 3 thus starts at 100, and difficulty 9 runs past the end and repeats the last
    // 5000. At -5 the first five levels fall before the list and cost nothing, so six levels cost
    // 20.
    struct Case {
        int difficulty, level, points, want;
    } cases[] = {
        {0, 1, 0, 20},
        {0, 2, 0, 60},
        {0, 10, 0, 20 + 40 + 60 + 100 + 160 + 260 + 420 + 680 + 1100 + 1780},
        {1, 0, 15, 15},
        {1, 2, 5, 40 + 60 + 5},
        {3, 1, 0, 100},
        {3, 10, 0, 100 + 160 + 260 + 420 + 680 + 1100 + 1780 + 3000 + 4000 + 5000},
        {3, 12, 0, 100 + 160 + 260 + 420 + 680 + 1100 + 1780 + 3000 + 4000 + 5000},  // ten levels at most
        {9, 5, 0, 1780 + 3000 + 4000 + 5000 + 5000},  // a difficulty from a damaged file stays in the table
        {-5, 6, 0, 20},
    };
    for (const Case &c : cases) {
        fresh();
        gameinfo.researchdiff = (int8_t)c.difficulty;
        spellstuff[N].research.level[4] = (int16_t)c.level;
        spellstuff[N].research.points[4] = (int16_t)c.points;
        EXPECT_EQ(totresearch(N), c.want) << "difficulty " << c.difficulty << " level " << c.level;
    }
    fresh();
    gameinfo.researchdiff = 0;
    EXPECT_EQ(researchcost(1), 20);
    EXPECT_EQ(researchcost(10), 1780);
    gameinfo.researchdiff = 3;
    EXPECT_EQ(researchcost(10), 5000);
    // Seven schools count; the eighth entry is none of them.
    gameinfo.researchdiff = 1;
    for (int s = 0; s < 8; s++) spellstuff[N].research.level[s] = 1, spellstuff[N].research.points[s] = 1;
    // A school costs 40 for its level plus 1 point; counting the eighth entry would give 328
    // instead of 287.
    EXPECT_EQ(totresearch(N), 7 * 41);
    EXPECT_EQ(totresearch(84), 0);
    EXPECT_EXIT(totresearch(85), testing::ExitedWithCode(1), "grs: bad p");
    EXPECT_EXIT(totresearch(-1), testing::ExitedWithCode(1), "grs: bad p");
}

TEST_F(Economy, GemIncomeFromSitesAndWonders)
{
    prov(3, N, 100);
    prov(4, OTHER, 100);
    land[4].castle = N;  // held during a siege: its sites are the holder's
    prov(5, N, 100);
    land[5].castle = OTHER;
    addsite(3, LFX_FIREGEMS, 2);
    addsite(3, LFX_FIREGEMS, 1);
    addsite(3, LFX_BLOODSLAVES, 5);
    addsite(3, LFX_AIRGEMS, 4, 0);  // not found
    addsite(4, LFX_FIREGEMS, 3);
    addsite(5, LFX_FIREGEMS, 7);
    // Province 3 gives 2 + 1 and the besieged province 4 gives 3. Province 5 is owned by N but
    // held by OTHER, so its 7 go there.
    EXPECT_EQ(visinc(N, 0), 6);
    EXPECT_EQ(visinc(N, 7), 5);
    EXPECT_EQ(visinc(N, 1), 0);
    EXPECT_EQ(visinc(OTHER, 0), 7);

    fresh();
    global(PYRE, N);
    global(GATE, N);
    global(WELL, N);
    global(FOCUS, N);
    global(MISERY, N);
    global(OAK, OTHER);
    global(CARRION, N);
    // Indexed by path. Several wonders of one nation add up, as in 21 + 3, and the enchantment
    // given to OTHER must not show up here.
    int want[8] = {20, 20, 0, 20, 5, 21 + 3, 6, 0};
    for (int p = 0; p < 8; p++) EXPECT_EQ(visinc(N, p), want[p]) << "path " << p;
    EXPECT_EQ(visinc(OTHER, 6), 10);
    fresh();
    global(MAELSTROM, N);
    int mael[8] = {1, 3, 15, 1, 5, 1, 1, 0};
    for (int p = 0; p < 8; p++) EXPECT_EQ(visinc(N, p), mael[p]) << "path " << p;
    EXPECT_EQ(visinc(N, 8), 0);
    EXPECT_EQ(visinc(N, -1), 0);

    // A wonder whose entry names no nation gives nothing and ends nothing.
    fresh();
    global(PYRE, -1);
    global(MAELSTROM, 99);
    EXPECT_EQ(visinc(N, 0), 0);
    // Nation -1 also gets nothing, although an enchantment now carries that same -1: equal numbers
    // alone are not a match.
    EXPECT_EQ(visinc(-1, 0), 0);
}

TEST_F(Economy, SovrantStrengthOfAGod)
{
    int god = newcom(newtype(), N, 3);
    com[god].sovstr = 3;
    // The god is found through king_cnr, which fresh() sets to -1; without this line the call for
    // N would end the program as it does for OTHER.
    kingdom[N].king_cnr = (int16_t)god;
    for (int l = 1; l <= 10; l++) prov(l, N, 100), land[l].temple = 1;
    land[10].castle = OTHER;  // its temple is the holder's
    land[9].temple = 0;
    // Eight temples count, as 9 has none and 10 is held by another. One point for five temples,
    // rounded down, gives 3 + 1; with all ten it is 3 + 2.
    EXPECT_EQ(getsovstr(N), 3 + 8 / 5);
    land[9].temple = 1;
    land[10].castle = N;
    EXPECT_EQ(getsovstr(N), 3 + 10 / 5);
    // These players get 0 although they have no god either, where an ordinary nation without one
    // ends the program.
    for (int p : {23, 24, 25}) EXPECT_EQ(getsovstr(p), 0);
    EXPECT_EXIT(getsovstr(OTHER), testing::ExitedWithCode(1), "getsovstr: bad god");
    EXPECT_EXIT(getsovstr(85), testing::ExitedWithCode(1), "getsovstr: bad player");
}

}  // namespace
