// The computer players' spending on nation settings: province defence, a
// mercenary bid, taxes, gem trade and the gems commanders hand in.
#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "ai/choosers.h"
#include "ai/tests/aiworld.h"
#include "core/content/fxids.h"
#include "host/tests/draws.h"

namespace {

// Checks the computer players' spending routines one at a time: a test builds a tiny world, sets
// gold, gems or land values, runs one ai_ function for nation N and compares what it left behind.
// Most tests are table driven, a row giving the start, the expected end and often a list of wanted
// draws. draws::seek puts the random generator where the coming draws fit that list, so it must
// come right before the run; draws::count performs the run and returns how many draws it took.
// That count is checked as well, since it shows which conditions were reached before or after a
// draw.
constexpr int N = 72;

// Common base of the fixtures here.
class Economy : public AiWorld {
public:
    void SetUp() override
    {
        AiWorld::SetUp();
        // Bids reads messages back from the log. Set after the base SetUp, so nothing done there
        // can undo it.
        dbglevel = 1;
    }
};

struct DefenceCase {
    const char *name;
    int gold, defence;
    // Called without a test for emptiness, and an empty std::function throws; a row with nothing
    // to change passes plainland.
    std::function<void()> setup;
    std::vector<draws::want> steer;  // every draw the two passes make
    int wdefence, wgold;
};

void plainland() {}

// For a single province, each pass draws rnd(100) and goes on below 75, then draws once before
// each point it may buy, rnd(5) in the first pass and rnd(30) in the second. Raising defence from
// 0 to 3 costs 1 + 2 + 3 = 6 gold. The first pass needs more than 20 gold: 21 buys one point,
// leaving 20, and the next roll buys nothing. The second needs more than 50: 60 pays 6 and 7, and
// the 47 left end it. Sea and siege are looked at after the rnd(100), so those rows still take two
// draws.
const DefenceCase defencecases[] = {
    {"TwentyGoldBuysNothing", 20, 0, plainland,
     {draws::lt(100, 75), draws::any(5), draws::lt(100, 75), draws::any(30)}, 0, 20},
    {"TwentyOneBuysLevelOneAndStops", 21, 0, plainland,
     {draws::lt(100, 75), draws::any(5), draws::any(5), draws::lt(100, 75), draws::any(30)}, 1, 20},
    {"EachPointCostsItsNewLevel", 1000, 0, plainland,
     {draws::lt(100, 75), draws::any(5), draws::ge(5, 1), draws::ge(5, 2), draws::lt(5, 3), draws::ge(100, 75)}, 3,
     1000 - 1 - 2 - 3},
    {"TheSecondPassNeedsFiftyOneAPoint", 60, 5, plainland,
     {draws::lt(100, 75), draws::any(5), draws::lt(100, 75), draws::ge(30, 6), draws::ge(30, 7), draws::ge(30, 8)}, 7,
     60 - 6 - 7},
    {"ARollAtTheLevelStops", 1000, 2, plainland,
     {draws::lt(100, 75), draws::eq(5, 1), draws::ge(100, 75)}, 2, 1000},
    {"ThreeInFourProvinces", 1000, 0, plainland, {draws::ge(100, 75), draws::ge(100, 75)}, 0, 1000},
    {"NotAtSea", 1000, 0, [] { AiWorld::sea(1); }, {draws::lt(100, 75), draws::lt(100, 75)}, 0, 1000},
    {"AtSeaForAnUnderwaterNation", 1000, 0,
     [] {
         // Same sea as the row before, but the nation attribute lets the purchase through: 1 gold
         // for level 1, then a roll of 0 against level 1 stops the pass.
         AiWorld::sea(1);
         EconWorld::natfx(N, LFX_UWNATION, 1);
     },
     {draws::lt(100, 75), draws::eq(5, 0), draws::eq(5, 0), draws::ge(100, 75)}, 1, 999},
    {"NotWhileBesieged", 1000, 0, [] { land[1].castle = INDEPS; }, {draws::lt(100, 75), draws::lt(100, 75)}, 0,
     1000},
};

class Defence : public Economy, public testing::WithParamInterface<DefenceCase> {};

TEST_P(Defence, Bought)
{
    const DefenceCase &k = GetParam();
    line(1);
    nationat(N, 2, 1);
    k.setup();
    // Set after the case's setup, so the table's level holds whatever the setup did to the
    // province.
    land[1].defence = int8_t(k.defence);
    kingdom[N].gold = k.gold;
    ASSERT_TRUE(draws::seek(k.steer));
    // The steer list names every draw of the run, so its length is the expected count; a new draw
    // in ai_defence needs a new entry in each row.
    EXPECT_EQ(draws::count([] { ai_defence(N); }), int(k.steer.size()));
    EXPECT_EQ(land[1].defence, k.wdefence);
    EXPECT_EQ(kingdom[N].gold, k.wgold);
}

INSTANTIATE_TEST_SUITE_P(Cases, Defence, testing::ValuesIn(defencecases),
                         [](const testing::TestParamInfo<DefenceCase> &i) { return i.param.name; });

// The first pass walks the provinces up, the second down; a draw for every
// province, held or not.
TEST_F(Economy, DefencePassesWalkUpThenDown)
{
    line(3);
    nationat(N, 2, 1);
    prov(2, N, 100);
    // At defence 5 no rnd(5) roll is high enough, so the first pass buys nothing and the order of
    // the second decides who gets the gold.
    land[1].defence = land[2].defence = 5;
    kingdom[N].gold = 52;
    // Upwards: two draws each for provinces 1 and 2, one for 3, which the nation does not hold.
    // Downwards: one for 3, three for 2, which buys a point and rolls again, and two for 1.
    // Together 11.
    ASSERT_TRUE(draws::seek({draws::lt(100, 75), draws::any(5), draws::lt(100, 75), draws::any(5), draws::any(100),
                             draws::any(100), draws::lt(100, 75), draws::ge(30, 6), draws::any(30),
                             draws::lt(100, 75), draws::ge(30, 6)}));
    EXPECT_EQ(draws::count([] { ai_defence(N); }), 11);
    EXPECT_EQ(land[2].defence, 6);
    // Province 1 rolls high enough too, but province 2 has paid 6 of the 52 gold, and 46 is below
    // what the second pass needs.
    EXPECT_EQ(land[1].defence, 5);
    EXPECT_EQ(kingdom[N].gold, 46);
}

struct TaxCase {
    // dark is the value given to LFX_DEATHS, 0 leaving the attribute off.
    int dark, unrest, tax;
};

// From 3 up the tax is 200 whatever the unrest. At 1 or 2 it is 100 up to unrest 5 and 90 above,
// even at 200. At 0 or below it falls in steps: 90 above 5, 80 above 20, 50 above 50. The rows sit
// on both sides of these limits.
const TaxCase taxcases[] = {
    {3, 0, 200}, {5, 300, 200}, {1, 5, 100}, {2, 5, 100}, {1, 6, 90},  {2, 200, 90},
    {0, 0, 100}, {0, 5, 100},   {0, 6, 90},  {0, 20, 90}, {0, 21, 80}, {0, 50, 80},
    {0, 51, 50}, {-1, 51, 50},  {-1, 0, 100},
};

class Tax : public Economy, public testing::WithParamInterface<TaxCase> {};

TEST_P(Tax, ByAttributeAndUnrest)
{
    const TaxCase &k = GetParam();
    line(3);
    nationat(N, 2, 1);
    prov(2, N, 100);
    land[2].castle = INDEPS;  // besieged: left as it is
    if (k.dark) natfx(N, LFX_DEATHS, k.dark);
    land[1].unrest = land[2].unrest = int16_t(k.unrest);
    // 77 is a rate no row expects, so a province still showing it was not touched.
    land[1].tax = land[2].tax = land[3].tax = 77;
    EXPECT_EQ(draws::count([] { ai_tax(N); }), 0);
    EXPECT_EQ(land[1].tax, k.tax);
    EXPECT_EQ(land[2].tax, 77);
    EXPECT_EQ(land[3].tax, 77);
}

INSTANTIATE_TEST_SUITE_P(Cases, Tax, testing::ValuesIn(taxcases),
                         [](const testing::TestParamInfo<TaxCase> &i) {
                             // Test names may hold only letters, digits and underscores; adding 1
                             // turns the -1 rows into Attr0 and avoids a minus sign.
                             return "Attr" + std::to_string(i.param.dark + 1) + "Unrest" +
                                    std::to_string(i.param.unrest);
                         });

// Fire, Air, Water, Earth, Astral, Death, Nature.
using Gems = std::array<int, 7>;

struct TradeCase {
    const char *name;
    Gems gems;
    // attribute is the nation effect switched on, 0 for none.
    int gold, attribute;
    std::vector<draws::want> steer;
    Gems wgems;
    int wgold, ndraws;
};

// Without a favour, Fire above 125 is sold down to 90 at 15 gold, and Earth down to 90 at 10, each
// only if gold is below 1000 when its turn comes. Astral favour turns what lies above 50 into
// Astral at two for one, rounded down: 80 Fire give 15, 51 Earth lose one gem for nothing, and
// Water is left alone. Death favour keeps 5 of each: 5 Fire bring 75 gold despite the 2000 in
// hand, 40 Air, 20 Water and 100 Earth give a quarter, 20 Astral a half. The limits of 100 and 150
// are tested between gem types, so one conversion may overshoot: 10 + 200 / 2 = 110.
const TradeCase tradecases[] = {
    {"FireAboveAHundredAndTwentyFiveSold", {126, 0, 0, 0, 0, 0, 0}, 999, 0, {}, {90, 0, 0, 0, 0, 0, 0}, 999 + 36 * 15,
     0},
    {"FireAtAHundredAndTwentyFiveKept", {125, 0, 0, 0, 0, 0, 0}, 0, 0, {}, {125, 0, 0, 0, 0, 0, 0}, 0, 0},
    {"NothingSoldWithAThousandGold", {500, 0, 0, 500, 0, 0, 0}, 1000, 0, {}, {500, 0, 0, 500, 0, 0, 0}, 1000, 0},
    {"EarthSoldAtTen", {0, 0, 0, 300, 0, 0, 0}, 0, 0, {}, {0, 0, 0, 90, 0, 0, 0}, 2100, 0},
    // The Fire sale brings the gold to a thousand: the Earth stays.
    {"TheFireSaleMayStopTheEarthSale", {200, 0, 0, 300, 0, 0, 0}, 0, 0, {}, {90, 0, 0, 300, 0, 0, 0}, 1650, 0},
    {"OtherGemsAreNotSold", {0, 500, 500, 0, 500, 500, 500}, 0, 0, {}, {0, 500, 500, 0, 500, 500, 500}, 0, 0},
    {"AstralFavourConverts", {80, 60, 500, 51, 0, 70, 50}, 0, LFX_FAVOURASTRAL, {draws::lt(100, 10)},
     {50, 50, 500, 50, 15 + 5 + 0 + 10, 50, 50}, 0, 1},
    {"AstralConversionStopsAtAHundred", {250, 80, 0, 0, 10, 0, 0}, 2000, LFX_FAVOURASTRAL, {draws::lt(100, 10)},
     {50, 80, 0, 0, 110, 0, 0}, 2000, 1},
    {"AstralFavourNineTimesInTen", {80, 0, 0, 0, 0, 0, 0}, 2000, LFX_FAVOURASTRAL, {draws::ge(100, 10)},
     {80, 0, 0, 0, 0, 0, 0}, 2000, 1},
    {"DeathFavourConverts", {10, 45, 25, 105, 25, 0, 6}, 2000, LFX_FAVOURDEATH, {draws::lt(100, 10)},
     {5, 5, 5, 5, 5, 10 + 5 + 25 + 10 + 0, 5}, 2000 + 75, 1},
    {"DeathConversionStopsAtAHundredAndFifty", {0, 800, 0, 100, 0, 0, 0}, 2000, LFX_FAVOURDEATH, {draws::lt(100, 10)},
     {0, 5, 0, 100, 0, 198, 0}, 2000, 1},
    {"DeathFavourNineTimesInTen", {10, 0, 0, 0, 0, 0, 0}, 2000, LFX_FAVOURDEATH, {draws::ge(100, 10)},
     {10, 0, 0, 0, 0, 0, 0}, 2000, 1},
};

class Trade : public Economy, public testing::WithParamInterface<TradeCase> {};

TEST_P(Trade, Gems)
{
    const TradeCase &k = GetParam();
    if (k.attribute) natfx(N, k.attribute, 1);
    for (int p = 0; p < 7; p++) kingdom[N].treasury[p] = int16_t(k.gems[p]);
    kingdom[N].gold = k.gold;
    // Rows with an empty list expect no draw at all, so the generator's position does not matter
    // to them.
    if (!k.steer.empty()) ASSERT_TRUE(draws::seek(k.steer));
    EXPECT_EQ(draws::count([] { ai_trade(N); }), k.ndraws);
    for (int p = 0; p < 7; p++) EXPECT_EQ(kingdom[N].treasury[p], k.wgems[p]) << "path " << p;
    EXPECT_EQ(kingdom[N].gold, k.wgold);
}

INSTANTIATE_TEST_SUITE_P(Cases, Trade, testing::ValuesIn(tradecases),
                         [](const testing::TestParamInfo<TradeCase> &i) { return i.param.name; });

struct DeposCase {
    const char *name;
    // carried is what the commander holds, stored what the treasury has of the same gem; the w
    // fields are the same two after the run.
    int path, level, carried, stored;
    int wcarried, wstored;
};

// A commander without the path gives everything, even to a treasury of 1000. With it he keeps
// twice his level, or just his level for path 7, and gives only while fewer than 300 are stored:
// at 299 he hands in 6 of 10, making 305. In the last row 32700 + 100 is cut to 32767, the int16_t
// maximum, yet he still loses all 100.
const DeposCase deposcases[] = {
    {"WithoutThePathAllIsHandedIn", 0, 0, 10, 1000, 0, 1010},
    {"AMageKeepsTwiceHisLevel", 0, 2, 5, 0, 4, 1},
    {"NotWhenHeHasNoMoreThanThat", 0, 2, 4, 0, 4, 0},
    {"NotIntoAFullEnoughTreasury", 0, 2, 10, 300, 10, 300},
    {"BelowThreeHundredStillTaken", 3, 2, 10, 299, 4, 305},
    {"BloodSlavesKeepHisLevel", 7, 2, 5, 0, 2, 3},
    {"HolyGems", 8, 1, 9, 0, 2, 7},
    // The treasury holds no more than 32767.
    {"TheTreasurySaturates", 7, 0, 100, 32700, 0, 32767},
};

class Depos : public Economy, public testing::WithParamInterface<DeposCase> {};

TEST_P(Depos, HandedIn)
{
    const DeposCase &k = GetParam();
    line(2);
    nationat(N, 2, 1);
    land[1].lab = 1;
    prov(2, N, 100);  // no laboratory
    // Two commanders alike except for where they stand, so a difference in the result comes from
    // the laboratory.
    int here = newcom(newtype(), N, 1), away = newcom(newtype(), N, 2);
    for (int c : {here, away}) {
        com[c].paths[k.path] = int8_t(k.level);
        com[c].gems[k.path] = int8_t(k.carried);
    }
    kingdom[N].treasury[k.path] = int16_t(k.stored);
    EXPECT_EQ(draws::count([] { ai_depos(N); }), 0);
    EXPECT_EQ(com[here].gems[k.path], k.wcarried);
    EXPECT_EQ(com[away].gems[k.path], k.carried);
    EXPECT_EQ(kingdom[N].treasury[k.path], k.wstored);
}

INSTANTIATE_TEST_SUITE_P(Cases, Depos, testing::ValuesIn(deposcases),
                         [](const testing::TestParamInfo<DeposCase> &i) { return i.param.name; });

// Only where the nation holds the castle of a laboratory.
TEST_F(Economy, GemsAreHandedInAtTheNationsOwnLaboratory)
{
    line(2);
    nationat(N, 2, 1);
    land[1].lab = 1;
    // Only the owner changes; the castle remains the nation's, and that is what counts.
    land[1].owner = 5;  // besieging the nation's castle
    int c = newcom(newtype(), N, 1);
    com[c].gems[0] = 10;
    int other = newcom(newtype(), 5, 1);
    com[other].gems[0] = 10;
    ai_depos(N);
    EXPECT_EQ(com[c].gems[0], 0);
    EXPECT_EQ(kingdom[N].treasury[0], 10);
    // Another nation's commander in the same province keeps his gems and adds nothing to the
    // treasury.
    EXPECT_EQ(com[other].gems[0], 10);
    land[1].castle = 5;
    com[c].gems[0] = 10;
    ai_depos(N);
    EXPECT_EQ(com[c].gems[0], 10);
}

// The capital 1 of the nation, with the independents' provinces 2, 3 and 4
// around it; five bands for hire alike, led by one commander.
class Mercs : public Economy {
public:
    int leader = -1;
    void SetUp() override
    {
        Economy::SetUp();
        nbrlands = 4;
        // Province 1 goes to the independents with the rest; nationat below then makes it the
        // nation's capital.
        for (int l = 1; l <= 4; l++) prov(l, INDEPS, 100);
        for (int l = 2; l <= 4; l++) link(1, l);
        nationat(N, 2, 1);
        leader = newcom(newtype(), INDEPS, 0);
        // The slots are all alike, so the outcome is the same whichever one the random pick lands
        // on.
        for (mercslotrec &m : mercslot) {
            m = mercslotrec{};
            m.cnr = int16_t(leader);
            m.owner = -1;
            m.minprice = 100;
        }
        // Bids and the provinces they are made for run parallel to the slots: bid[s] is for the
        // band in mercslot[s].
        for (int s = 0; s < 5; s++) kingdom[N].bid[s] = 0, kingdom[N].bidlnr[s] = -1;
        kingdom[N].gold = 500;
    }
    static int bids()
    {
        int n = 0;
        for (int16_t b : kingdom[N].bid) n += b > 0;
        return n;
    }
    // First slot with a bid, or -1 when there is none; test the result before using it as an
    // index.
    static int bidslot()
    {
        for (int s = 0; s < 5; s++)
            if (kingdom[N].bid[s] > 0) return s;
        return -1;
    }
};

struct MercCase {
    const char *name;
    std::function<void(Mercs &)> setup;
    std::vector<draws::want> steer;
    // gold is what remains after the run; a bid is paid for at once, 500 - 100 = 400.
    int bid, gold, ndraws;  // bid 0: none
};

// Stands in for an empty std::function, which would throw when called.
void asis(Mercs &) {}

// Only the nation's own provinces draw the rnd(100). A failed search takes 1 + 10 + 10 = 21 draws,
// and a success on the first try 2. The price is 100, halved to 50 for the present employer, and
// cut to the gold in hand when that is less, so 80 gold bids 80 and leaves 0.
const MercCase merccases[] = {
    // The province's draw, then one for the slot once two hostile
    // neighbours are seen.
    {"AFreeBand", asis, {draws::lt(100, 50)}, 100, 400, 2},
    {"HalfTheTime", asis, {draws::ge(100, 50)}, 0, 500, 1},
    {"NotWithSeventyFiveGold", [](Mercs &) { kingdom[N].gold = 75; }, {}, 0, 75, 0},
    {"NoMoreThanTheGold", [](Mercs &) { kingdom[N].gold = 80; }, {draws::lt(100, 50)}, 80, 0, 2},
    {"HalfPriceForTheEmployer",
     [](Mercs &) {
         for (mercslotrec &m : mercslot) m.owner = N, m.turnsleft = 1;
     },
     {draws::lt(100, 50)}, 50, 450, 2},
    {"AnotherEmployerPaysInFull",
     [](Mercs &) {
         for (mercslotrec &m : mercslot) m.owner = 5, m.turnsleft = 1;
     },
     {draws::lt(100, 50)}, 100, 400, 2},
    // Ten tries after the second hostile neighbour and ten after the third.
    {"NeverOnAContractOfTwoMonths",
     [](Mercs &) {
         for (mercslotrec &m : mercslot) m.turnsleft = 2;
     },
     {draws::lt(100, 50)}, 0, 500, 21},
    {"NotTwiceOnOneBand",
     [](Mercs &) {
         // Every slot already carries a bid of 1, so all twenty tries are refused.
         for (int16_t &b : kingdom[N].bid) b = 1;
     },
     {draws::lt(100, 50)}, 0, 500, 21},
    {"OneHostileNeighbourIsNotEnough",
     [](Mercs &) {
         // Provinces 3 and 4 now draw their own rnd(100) before 1 does, hence three draws, and 1
         // is left with province 2 as its one hostile neighbour.
         AiWorld::prov(3, N, 100);
         AiWorld::prov(4, N, 100);
     },
     {draws::any(100), draws::any(100), draws::lt(100, 50)}, 0, 500, 3},
    {"HostileSeasDoNotCount",
     [](Mercs &) {
         AiWorld::sea(2);
         AiWorld::sea(3);
     },
     {draws::lt(100, 50)}, 0, 500, 1},
    {"ADeadLeaderLeavesTheBand", [](Mercs &w) { unit[com[w.leader].unr].hp = 0; }, {draws::lt(100, 50)}, 0, 500,
     21},
};

class Bids : public Mercs, public testing::WithParamInterface<MercCase> {};

TEST_P(Bids, Placed)
{
    const MercCase &k = GetParam();
    k.setup(*this);
    // One row starts with bids in place, so no new bid means unchanged slots rather than empty
    // ones.
    int16_t kept[5];
    for (int s = 0; s < 5; s++) kept[s] = kingdom[N].bid[s];
    if (!k.steer.empty()) ASSERT_TRUE(draws::seek(k.steer));
    EXPECT_EQ(draws::count([] { ai_mercs(N); }), k.ndraws);
    EXPECT_EQ(kingdom[N].gold, k.gold);
    std::string log = logtext();
    // Only the row that starts with 75 gold also ends with it; there the run stops before the
    // message and before any draw.
    EXPECT_EQ(occurrences(log, "AI 72 might decide to get some mercs"), kingdom[N].gold == 75 ? 0 : 1);
    if (k.bid) {
        EXPECT_EQ(bids(), 1);
        int s = bidslot();
        ASSERT_GE(s, 0);
        EXPECT_EQ(kingdom[N].bid[s], k.bid);
        EXPECT_EQ(kingdom[N].bidlnr[s], 1);
    } else {
        for (int s = 0; s < 5; s++) EXPECT_EQ(kingdom[N].bid[s], kept[s]);
    }
    // Each slot found with the dead leader loses him, with a warning.
    int cleared = 0;
    // The bands share one leader, but a slot is cleared only when it is itself picked, so the
    // number depends on the draws and is compared with the warnings instead of a constant.
    for (const mercslotrec &m : mercslot) cleared += m.cnr == -1;
    EXPECT_EQ(occurrences(log, "*** Warning: merc commander dead"), cleared);
    // Keeps the comparison above from passing on zero against zero in the row that is about the
    // dead leader.
    if (std::string(k.name) == "ADeadLeaderLeavesTheBand") EXPECT_GT(cleared, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, Bids, testing::ValuesIn(merccases),
                         [](const testing::TestParamInfo<MercCase> &i) { return i.param.name; });

// One bid a turn: of two provinces that could bid, the higher numbered
// one (the walk goes down) places it, and the walk ends.
TEST_F(Mercs, OneBidATurn)
{
    nbrlands = 5;
    prov(5, N, 100);
    // Provinces 2 and 3 give province 5 the two hostile neighbours it needs; province 1 has three
    // and would qualify as well.
    link(5, 2);
    link(5, 3);
    ASSERT_TRUE(draws::seek({draws::lt(100, 50)}));
    // One draw for province 5 and one for the slot: province 1 is never reached.
    EXPECT_EQ(draws::count([] { ai_mercs(N); }), 2);
    EXPECT_EQ(bids(), 1);
    EXPECT_EQ(kingdom[N].bidlnr[bidslot()], 5);
    EXPECT_EQ(kingdom[N].gold, 400);
}

// A band in a sea province needs a leader who can enter the sea: the
// province and the neighbour both.
TEST_F(Mercs, AtSeaOnlyWithASwimmer)
{
    sea(1);
    sea(2);
    sea(3);
    ASSERT_TRUE(draws::seek({draws::lt(100, 50)}));
    // From a sea province hostile seas do count, so the search runs its full twenty tries, and
    // each fails on the leader.
    EXPECT_EQ(draws::count([] { ai_mercs(N); }), 21);
    EXPECT_EQ(bids(), 0);
    monster[unit[com[leader].unr].type].mflags |= MF_AQUATIC;
    // The first run used up draws, so the generator has to be placed again. That run bid nothing,
    // so gold and slots are still as they were set up.
    ASSERT_TRUE(draws::seek({draws::lt(100, 50)}));
    ai_mercs(N);
    EXPECT_EQ(bids(), 1);
}

}  // namespace
