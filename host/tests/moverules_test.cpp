// The rules of commander orders: what an army may carry when it sneaks,
// dives, leaves the sea or flies, where it may be ordered to move, the
// cancellation of an order with its refund, and who may enter a site.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

#include "ai/pathfind.h"
#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/rules/unitfx.h"
#include "core/content/fxids.h"
#include "core/content/site.h"
#include "core/rules/building.h"
#include "core/state/enchlist.h"
#include "core/state/terrain.h"
#include "core/tests/armyworld.h"
#include "host/orders/moverules.h"
#include "host/orders/orderrules.h"
#include "core/rules/crossings.h"
#include "core/rules/gemcosts.h"

namespace {

// Puts the order rules to the test one call at a time, without running a turn. OrderRules gives
// the provinces to nation 1 and builds armies whose types are made for them alone; a test then
// changes a type, a unit or an enchantment and asks the rule again. The capacity rules answer 1
// when the whole army may go, 0 when a troop prevents it and -1 when the commander himself cannot.
// Moves adds a row of provinces for paths and reach, and Cancel a commander with a filled
// treasury, so that refunds show as differences.
class OrderRules : public ArmyWorld {
public:
    void SetUp() override
    {
        ArmyWorld::SetUp();
        // Own land is the cheap case for movement, and some rules look at the castle's owner as
        // well, so both start as nation 1's and a test changes what it needs.
        for (int l = 1; l <= nbrlands; l++) land[l].owner = land[l].castle = 1;
    }
    // A commander of nation 1 in province 2 and a squad of troops of the
    // given sizes and flags.
    int army(uint32_t comflags, std::vector<int> sizes, uint32_t troopflags = 0)
    {
        // The commander and each troop get a new type, so an effect or flag put on one type by a
        // test does not reach another army.
        int c = newcom(newtype(10, comflags), 1, 2);
        int s = givesquad(c, 0);
        for (int size : sizes) {
            int t = newtype(10, troopflags);
            monster[t].size = (int16_t)size;
            newtroop(t, 1, 2, s);
        }
        return c;
    }
    static int comtype(int c) { return unit[body(c)].type; }
    static std::string logtext() { return slurp("log.txt"); }
};

TEST_F(OrderRules, SneakingNeedsRoomForEveryoneSeen)
{
    // A commander's own size is 2 here. If he is seen he takes that from the capacity, so a
    // capacity of 2 is just enough for him and 1 is too little; if he is stealthy all of it is
    // left for the seen troops, as with 2 + 4 = 6.
    struct Case {
        const char *what;
        uint32_t comflags;
        int cap;
        std::vector<int> seen, hidden;
        int may;
    } cases[] = {
        {"the load fills the capacity", MF_STEALTHY, 6, {2, 4}, {}, 1},
        {"one size point short", MF_STEALTHY, 5, {2, 4}, {}, 0},
        {"stealthy troops need no room", MF_STEALTHY, 0, {}, {3, 3}, 1},
        {"a commander who is seen counts himself", 0, 2, {}, {5}, 1},
        {"a commander too large for his own capacity", 0, 1, {}, {}, 0},
    };
    for (const Case &k : cases) {
        // The armies of earlier rows stay in the world. That does no harm, since the rule is asked
        // about one commander and the capacity sits on his own type.
        int c = army(k.comflags, k.seen);
        typefx(comtype(c), UFX_SNEAKCAP, k.cap);
        for (int size : k.hidden) {
            int t = newtype(10, MF_STEALTHY);
            monster[t].size = (int16_t)size;
            newtroop(t, 1, 2, com[c].sqd[0]);
        }
        EXPECT_EQ(maysneak(c), k.may) << k.what;
    }
    // The first number past the last commander is refused by ending the program; gtest runs the
    // call in a child process so that the test can go on.
    EXPECT_EXIT(maysneak(highestcom + 1), testing::ExitedWithCode(1), "maysneak: bad cnr");
}

TEST_F(OrderRules, UnderWaterTheCapacityCarriesWhoCannotSwim)
{
    // With detach set, a troop that does not fit is put out of the squad and the rest go. From a
    // capacity of 5 the first troop takes 2, the 4 does not fit into the remaining 3, but the 1
    // does, so troops 0 and 2 stay. A troop that may never dive is not put out even then: the
    // result is 0 and the squad is whole.
    struct Case {
        const char *what;
        int cap;
        std::vector<int> sizes;
        int nosea;      // the troop (index) that may never enter the sea; -1 none
        bool comnosea;  // the commander may not
        int detach;
        int result;
        std::vector<int> staying;  // troops still in the squad afterwards
    } cases[] = {
        {"everyone fits", 6, {2, 2}, -1, false, 0, 1, {0, 1}},
        {"too heavy", 5, {2, 4}, -1, false, 0, 0, {0, 1}},
        {"detached: the capacity stays for a smaller one", 5, {2, 4, 1}, -1, false, 1, 1, {0, 2}},
        {"a troop that may never dive", 20, {2, 2}, 1, false, 1, 0, {0, 1}},
        {"a commander who may never dive", 20, {2}, -1, true, 0, -1, {0}},
        {"the commander does not fit himself", -1, {}, -1, false, 1, -1, {}},
    };
    for (const Case &k : cases) {
        int c = army(0, k.sizes);
        // The column cap is the room left for troops, so a row of 6 gives the type 8. With -1 the
        // type gets 1, less than the commander's own 2, and he is refused.
        typefx(comtype(c), UFX_WATERBREATHING, k.cap + 2);  // his own size is 2
        if (k.comnosea) typefx(comtype(c), UFX_NOSEA, 100);
        // army() makes the commander's body and then his troops one after another, so their unit
        // numbers follow his.
        int first = body(c) + 1;
        if (k.nosea >= 0) addunitfx(first + k.nosea, UFX_NOSEA, 100, 0);
        EXPECT_EQ(watermove(c, k.detach), k.result) << k.what;
        std::vector<int> staying;
        for (int i = 0; i < int(k.sizes.size()); i++)
            if (unit[first + i].snr == com[c].sqd[0]) staying.push_back(i);
        EXPECT_EQ(staying, k.staying) << k.what;
    }

    // Swimmers need no room, and a world under water takes everyone.
    int swimmers = army(0, {4, 4}, MF_AQUATIC);
    EXPECT_EQ(watermove(swimmers, 0), -1) << "the commander himself cannot swim";
    // Exactly the commander's size: enough, because the aquatic troops take nothing from it.
    typefx(comtype(swimmers), UFX_WATERBREATHING, 2);
    EXPECT_EQ(watermove(swimmers, 0), 1);
    int heavy = army(0, {9});
    // No one in this army has water breathing or swims, so the enchantment alone lets it in.
    addench(59, -1, -1, 1000);
    EXPECT_EQ(watermove(heavy, 0), 1);
}

TEST_F(OrderRules, AshoreAndAloftTheCapacityCarriesTheOthers)
{
    int fish = army(MF_AQUATIC, {});
    EXPECT_EQ(landmove(fish, 0), -1) << "an aquatic commander cannot leave the sea";
    typefx(comtype(fish), UFX_LEAVESEA, 1);
    EXPECT_EQ(landmove(fish, 0), 1);

    int shore = army(0, {2, 3}, MF_AQUATIC);
    typefx(comtype(shore), UFX_LANDCARRY, 4);
    EXPECT_EQ(landmove(shore, 0), 0);
    // The capacity of 4 takes the troop of 2 and then has no room for the one of 3. The call
    // before this one was made without detach and left the squad whole, so there is still someone
    // to put out.
    EXPECT_EQ(landmove(shore, 1), 1);
    EXPECT_EQ(unit[body(shore) + 2].snr, -1) << "the one that did not fit stays behind";

    int bird = army(MF_FLYING, {2, 2});
    // The bird flies by itself and needs no room, so its two troops of 2 may fill the 4
    // completely. The walker below has to fit into his own capacity, and 1 is less than his size
    // of 2.
    typefx(comtype(bird), UFX_FLIGHT, 4);
    EXPECT_EQ(flymove(bird, 0), 1);
    int walker = army(0, {});
    typefx(comtype(walker), UFX_FLIGHT, 1);
    EXPECT_EQ(flymove(walker, 0), -1) << "he must carry himself first";
    unit[body(walker)].ben |= 1u << 17;
    EXPECT_EQ(flymove(walker, 0), 1) << "a winged body carries itself";
    EXPECT_EXIT(flymove(highestcom + 1, 0), testing::ExitedWithCode(1), "flymove: bad cnr");
}

TEST_F(OrderRules, TheMovementWord)
{
    int slow = army(MF_FLYING | MF_FORESTSURVIVAL | MF_MOUNTAINSURVIVAL, {2}, MF_FLYING | MF_FORESTSURVIVAL);
    // The points of the word are those of the slowest in the army, so the commander and the troop
    // must both be set.
    for (int t : {comtype(slow), int(unit[body(slow) + 1].type)}) monster[t].mapmove = 1;
    typefx(comtype(slow), UFX_FLIGHT, 10);
    // On land a flier gains a point below 3; a strong flight capacity lifts
    // the army to 3.
    EXPECT_EQ(moveflags(slow), 3 | MOVE_LAND | MOVE_FLY | MOVE_FOREST);
    int c = army(0, {2});
    for (int t : {comtype(c), int(unit[body(c) + 1].type)}) monster[t].mapmove = 2;
    monster[unit[body(c) + 1].type].mapmove = 1;
    EXPECT_EQ(moveflags(c), 1 | MOVE_LAND);
    unit[body(c)].owner = unit[body(c) + 1].owner = 41;
    EXPECT_EQ(moveflags(c) & 0x800, 0x800);
}

// The words given again inside a memo's stretch are those asked afresh, and
// so is the log: every asking logs its flight lines. A commander's slot
// that names another body gets that body's word, and once the stretch
// ends every change is seen again.
TEST_F(OrderRules, TheMovementWordsOfAStretchAreThoseAskedAfresh)
{
    int bird = army(MF_FLYING, {2, 2});
    typefx(comtype(bird), UFX_FLIGHT, 4);
    int walker = army(0, {3});  // may not fly: two lines a time
    int slow = army(MF_FORESTSURVIVAL, {2}, MF_FORESTSURVIVAL);
    monster[comtype(slow)].mapmove = 1;
    com[slow].items[3] = int16_t(newitem(1, UFX_LANDCARRY, 5));
    // Each word, and the item slot its last query of an item left.
    auto ask = [&] {
        std::vector<int> words;
        for (int round = 0; round < 2; round++)
            for (int c : {bird, walker, slow, walker}) {
                fxitemslot = 7;
                words.push_back(moveflags(c));
                words.push_back(fxitemslot);
            }
        return words;
    };
    // The log starts afresh before both runs, so the two texts can be compared as a whole.
    dbgreset();
    std::vector<int> plain = ask();
    std::string plainlog = logtext();
    ASSERT_NE(plainlog.find("No flymove " + std::to_string(walker) + "\n"), std::string::npos);
    dbgreset();
    std::vector<int> kept;
    {
        moveflagsmemo memo;
        kept = ask();
    }
    EXPECT_EQ(kept, plain);
    EXPECT_EQ(logtext(), plainlog);

    int flier = newunit(newtype(10, MF_FLYING), 1, 2);
    typefx(unit[flier].type, UFX_FLIGHT, 10);  // carries the walker's troop
    int walkerword = moveflags(walker);
    int flierword;
    {
        moveflagsmemo memo;
        // This asking puts the walker's word into the memo; without it the change of body below
        // would prove nothing.
        EXPECT_EQ(moveflags(walker), walkerword);
        // Body and commander point at each other, so the old body is released and both ends of the
        // new link are set. The commander's number stays the same, and a memo that went by it
        // alone would give the old word.
        unit[com[walker].unr].cnr = -1;
        com[walker].unr = flier;
        unit[flier].cnr = walker;
        flierword = moveflags(walker);
    }
    EXPECT_NE(flierword, walkerword);
    // The memo has ended here, so the word given inside it is compared with a fresh one.
    EXPECT_EQ(flierword, moveflags(walker));

    int birdword = moveflags(bird);
    {
        moveflagsmemo memo;
        EXPECT_EQ(moveflags(bird), birdword);
    }
    monster[comtype(bird)].mflags |= MF_MOUNTAINSURVIVAL;
    // The troops need the flag too, because a terrain counts for the army only if all in it can
    // cross it.
    for (int u = body(bird) + 1; u <= body(bird) + 2; u++) monster[unit[u].type].mflags |= MF_MOUNTAINSURVIVAL;
    EXPECT_EQ(moveflags(bird), birdword | MOVE_MOUNTAIN) << "the stretch is over";
}

// Provinces 1..10 in a row, all of nation 1.
class Moves : public OrderRules {
public:
    void SetUp() override
    {
        OrderRules::SetUp();
        for (int l = 1; l <= nbrlands; l++) {
            // The neighbours are filled from the front, so the two ends of the row have a single
            // one, in the first place.
            int k = 0;
            if (l > 1) geo[l].nbor[k++] = (int16_t)(l - 1);
            if (l < nbrlands) geo[l].nbor[k++] = (int16_t)(l + 1);
        }
    }
    int walker(int lnr, int mapmove)
    {
        int c = newcom(newtype(), 1, lnr);
        monster[comtype(c)].mapmove = (int16_t)mapmove;
        return c;
    }
};

TEST_F(Moves, ThePathFinderReachesAsFarAsTheMovePoints)
{
    // step is the next province on the way, ok whether the goal is within reach this turn. With 3
    // points a province of one's own costs 100 / 3 = 33: three make 99 and fit into 100, four make
    // 132 and do not, though the first step is still given.
    struct Case {
        const char *what;
        int from, to, flags, step, ok;
    } cases[] = {
        {"three steps of own land with 3 points", 1, 4, 3 | MOVE_LAND, 2, 1},
        {"four steps: the step is given, not the reach", 1, 5, 3 | MOVE_LAND, 2, 0},
        {"one point: only a neighbour", 3, 4, 1 | MOVE_LAND, 4, 1},
        {"one point, two away", 3, 5, 1 | MOVE_LAND, 4, 0},
        {"backwards", 6, 4, 3 | MOVE_LAND, 5, 1},
        {"no move points", 1, 2, MOVE_LAND, 0, 0},
        {"the same province", 4, 4, 3 | MOVE_LAND, 0, 0},
        {"a sea province without sea travel", 1, 2, 3 | MOVE_LAND, 0, 0},
    };
    for (const Case &k : cases) {
        // The sea row is recognised by its text, so the two strings must be kept the same.
        geo[2].spec = strcmp(k.what, "a sea province without sea travel") == 0 ? GEO_SEA : 0;
        int ok = -1;
        // peekrnd() shows the next draw without taking it, so the same number afterwards means
        // that the search drew nothing.
        int before = peekrnd(1000);
        EXPECT_EQ(findpath(1, k.from, k.to, k.flags, &ok), k.step) << k.what;
        EXPECT_EQ(ok, k.ok) << k.what;
        EXPECT_EQ(peekrnd(1000), before) << "no draw: " << k.what;
    }
    geo[2].spec = 0;
    int ok = -1;
    findpath(1, 1, 4, 3 | MOVE_LAND, &ok);
    // The distances are counted from the goal back to the start, so the goal has the smallest.
    EXPECT_EQ(aidist[4], 7);
    EXPECT_EQ(aidist[3], 7 + 33) << "7, and the cost of each province entered on the way";
    EXPECT_EQ(aidist[2], 7 + 2 * 33);

    // Foreign land: a walker reaches only a neighbour; a flier any.
    land[5].owner = land[5].castle = 2;
    // Not even a first step is given: the walker may enter foreign land only from next door. The
    // flier pays 33 + 33 = 66 and goes by way of 4.
    EXPECT_EQ(findpath(1, 3, 5, 3 | MOVE_LAND, &ok), 0);
    EXPECT_EQ(ok, 0);
    EXPECT_EQ(findpath(1, 3, 5, 3 | MOVE_LAND | MOVE_FLY, &ok), 4);
    EXPECT_EQ(ok, 1);
    EXPECT_EQ(findpath(1, 4, 5, 3 | MOVE_LAND, &ok), 5);
    EXPECT_EQ(ok, 1) << "a neighbour costs 100 at most";
    EXPECT_EXIT(ai_movecost(1, -1, 3), testing::ExitedWithCode(1), "ai_movecost: bad lnr");
}

TEST_F(Moves, TheCostOfEnteringAProvince)
{
    geo[2].spec = GEO_FOREST;
    geo[3].spec = GEO_SEA;
    land[4].owner = 2;
    // An easy province costs 100 divided by the move points, 25 with 4 points, and no less than 1,
    // as the row with 200 points shows. A hard one, such as a forest without the skill or foreign
    // land on foot, costs the full 100. 999 stands for a province that cannot be entered, or an
    // army without points.
    struct Case {
        int lnr, flags, cost;
    } cases[] = {
        {1, 4 | MOVE_LAND, 25},    {2, 4 | MOVE_LAND, 100},  {2, 4 | MOVE_LAND | MOVE_FOREST, 25},
        {2, 4 | MOVE_FLY, 25},     {3, 4 | MOVE_LAND, 999},  {3, 4 | MOVE_SEA, 100},
        {3, 4 | MOVE_SEA | MOVE_FREEPASSAGE, 25},           {4, 4 | MOVE_LAND, 100},
        {4, 4 | MOVE_FLY, 25},     {1, 0, 999},              {1, 200 | MOVE_LAND, 1},
    };
    for (const Case &k : cases) EXPECT_EQ(ai_movecost(1, k.lnr, k.flags), k.cost) << k.lnr << " " << k.flags;
    addench(16, -1, -1, 1000);
    EXPECT_EQ(ai_movecost(1, 2, 4 | MOVE_FLY), 100) << "a storm grounds the fliers";
    EXPECT_EQ(ai_movecost(1, 4, 4 | MOVE_FLY), 100);
}

TEST_F(Moves, WhereAnArmyMayBeOrdered)
{
    int c = walker(2, 2);
    EXPECT_EQ(mapmove(c, 3), 1);
    // Two points make each province cost 50, so 4 is reached with exactly 100 and 5 would take
    // 150.
    EXPECT_EQ(mapmove(c, 4), 1);
    EXPECT_EQ(mapmove(c, 5), 0);
    EXPECT_EQ(mapmove(c, 0), 0);
    EXPECT_EQ(mapmove(c, 2), 0) << "staying is no move";
    EXPECT_EQ(mapmove(c, nbrlands + 1), 0);
    unit[body(c)].lnr = -11;
    EXPECT_EQ(mapmove(c, 3), 0) << "an army lost in time goes nowhere";
    unit[body(c)].lnr = 2;

    int rock = walker(2, 2);
    monster[comtype(rock)].mflags |= MF_IMMOBILE;
    EXPECT_EQ(mapmove(rock, 3), 0);
    EXPECT_NE(logtext().find("com 1 is immobile\n"), std::string::npos);

    // Nobody at the screen: an army that cannot go stays still.
    int stuck = walker(2, 2);
    int s = givesquad(stuck, 0);
    int lame = newtroop(newtype(), 1, 2, s);
    // One troop without move points brings the whole army down to 0. mapmove() only refuses and
    // leaves the squad as it is; it takes dropimmobile() to put him out, after which the
    // commander's 2 points count again.
    monster[unit[lame].type].mapmove = 0;
    EXPECT_EQ(mapmove(stuck, 3), 0);
    EXPECT_EQ(unit[lame].snr, s);
    dropimmobile(stuck);
    EXPECT_EQ(unit[lame].snr, -1);
    EXPECT_EQ(mapmove(stuck, 3), 1);
    EXPECT_EXIT(mapmove(highestcom + 1, 3), testing::ExitedWithCode(1), "mapmove: bad cnr");
}

TEST_F(Moves, TheFrozenSeaIsRefusedBeforeAnyPath)
{
    geo[3].spec = GEO_SEA;
    int diver = walker(2, 2);
    monster[comtype(diver)].mflags |= MF_AQUATIC;
    typefx(comtype(diver), UFX_LEAVESEA, 1);
    // The way is open before the freeze, so the refusal further down can come from the enchantment
    // alone.
    EXPECT_EQ(mapmove(diver, 3), 1);
    addench(28, -1, -1, 1000);
    // The call above has already logged its path, and that line would spoil the check that the
    // path finder was not asked.
    remove("log.txt");
    EXPECT_EQ(mapmove(diver, 3), 0);
    std::string log = logtext();
    EXPECT_NE(log.find("sea is frozen\n"), std::string::npos);
    EXPECT_EQ(log.find("from 2(sea0) to 3"), std::string::npos) << "the path finder is not asked";
    EXPECT_EQ(mapmove(diver, 1), 1) << "land to land is not frozen";
}

TEST_F(Moves, ASailingArmyCrossesOneSea)
{
    // 1 - 2(sea) - 3 and 3 - 4(sea) - 5(sea) - 6: one sea between 1 and 3,
    // two between 3 and 6.
    for (int l : {2, 4, 5}) geo[l].spec = GEO_SEA;
    EXPECT_EQ(boatmove(-1, 1, 3), 1);
    EXPECT_EQ(boatmove(-1, 3, 6), 0);
    EXPECT_EQ(boatmove(-1, 1, 2), 0) << "a sea province is no landing";
    EXPECT_EQ(boatmove(-1, 1, 1), 0);
    EXPECT_EXIT(boatmove(-1, 1505, 3), testing::ExitedWithCode(1), "boatmove: bad from");

    int sailor = walker(1, 1);
    EXPECT_EQ(mapmove(sailor, 3), 0) << "a walker cannot cross";
    typefx(comtype(sailor), UFX_SAILING, 1);
    // One move point is enough although the goal is two provinces away, so the crossing is not
    // measured by the cost of the path.
    EXPECT_EQ(mapmove(sailor, 3), 1);
    addench(16, -1, -1, 1000);
    EXPECT_EQ(mapmove(sailor, 3), 0) << "no ship sails in the storm";
}

class Cancel : public OrderRules {
public:
    // Numbers of the commander, the spell and the item; SetUp gives the spell and the item the
    // paths by which the refunds are told apart.
    int c = -1, spl = 1, it = -1;
    void SetUp() override
    {
        OrderRules::SetUp();
        c = newcom(newtype(), 1, 2);
        kingdom[1].gold = 1000;
        kingdom[1].controller = 1;
        // Some gems in each path, so that a refund to the wrong one, or gems taken away, would
        // show.
        for (int16_t &t : kingdom[1].treasury) t = 10;
        spell[spl].path[0] = 2;
        it = newitem(1);
        item[it].mainpath = 3;
        item[it].secondarypath = 5;
    }
};

TEST_F(Cancel, EachOrderGivesBackWhatItHeld)
{
    // A row gives the order with its three arguments, then whether it is cancelled, the gold and
    // gems given back and what is left in hosta1. The first ritual gives back the 7 of a2 to the
    // spell's path 2, and nothing for the 4 in a3. Gems of -1 mean the cost of training in the
    // path a1.
    struct Case {
        const char *what;
        int order, a1, a2, a3;
        std::function<void(int)> world;
        int cancelled, gold, path, gems, a1after;
    } cases[] = {
        {"a ritual", 9, 1, 7, 4, nullptr, 1, 0, 2, 7, 0},
        {"a monthly ritual", 60, 1, 3, 0, nullptr, 1, 0, 2, 3, 0},
        {"a ritual of no path", 9, 1, 7, 0, [](int) { spell[1].path[0] = -1; }, 1, 0, 2, 0, 0},
        {"forging", 11, -1, 5, 6, nullptr, 1, 0, 3, 5, 0},
        {"a laboratory", 18, 0, 0, 0, nullptr, 1, labcost(1), 0, 0, 0},
        {"a temple", 19, 0, 0, 0, nullptr, 1, templecost(1), 0, 0, 0},
        {"a fort not begun", 20, 1, 0, 0, nullptr, 1, fortcost(1, forttype(1, 2)), 0, 0, 0},
        {"a fort under way", 20, 1, 0, 0, [](int) { land[2].fort = -2; }, 1, 0, 0, 0, 0},
        {"a computer's fort under way", 20, 1, 0, 0,
         [](int) {
             // -2 marks the fort as under way. A human's order is then cancelled without gold, a
             // computer's is not cancelled at all.
             land[2].fort = -2;
             kingdom[1].controller = 2;
         },
         0, 0, 0, 0, 1},
        {"a computer's fort not begun", 20, 1, 0, 0, [](int) { kingdom[1].controller = 2; }, 1,
         fortcost(1, forttype(1, 2)), 0, 0, 0},
        {"empowerment", 5, 4, 0, 0, nullptr, 1, 0, 4, -1, 0},
        {"dispelling", 15, 0, 8, 0, nullptr, 1, 0, 4, 8, 0},
        {"a move keeps its destination", 1, 6, 0, 0, nullptr, 1, 0, 0, 0, 6},
        {"a sneak keeps it", 2, 6, 0, 0, nullptr, 1, 0, 0, 0, 6},
        {"a move patrol keeps it", 46, 6, 0, 0, nullptr, 1, 0, 0, 0, 6},
        {"an attack clears it", 47, 2, 0, 0, nullptr, 1, 0, 0, 0, 0},
        {"the champion's prize", 49, 0, 0, 0, [](int c) { com[c].items[0] = 1; }, 0, 0, 0, 0, 0},
        {"the arena without the prize", 49, 0, 0, 0, nullptr, 1, 0, 0, 0, 0},
        {"acting insanely", 6, 3, 0, 0, [](int c) { addunitfx(com[c].unr, UFX_ACTEDINSANE, 1, 0); }, 0, 0, 0, 0, 3},
    };
    for (const Case &k : cases) {
        SetUp();
        // Taken after SetUp, which makes the commander anew and sets c.
        comrec &m = com[c];
        m.hostord = (int8_t)k.order;
        // The item's number is not known in the table, so forging has -1 there and gets the real
        // one here.
        m.hosta1 = k.order == 11 ? it : k.a1;
        m.hosta2 = k.a2;
        m.hosta3 = k.a3;
        if (k.world) k.world(c);
        // Asked before the cancellation, while the order is still in place.
        int gems = k.gems < 0 ? traincost(c, k.a1) : k.gems;
        kingdomrec before = kingdom[1];
        EXPECT_EQ(rho(c), k.cancelled) << k.what;
        EXPECT_EQ(kingdom[1].gold - before.gold, k.gold) << k.what;
        for (int p = 0; p < 9; p++) {
            int want = p == k.path ? gems : 0;
            // Forging holds gems of two paths: a2 goes back to the main path 3 and a3 to the
            // secondary path 5. The others of the nine paths must not change.
            if (k.order == 11 && p == 5) want = k.a3;
            EXPECT_EQ(kingdom[1].treasury[p] - before.treasury[p], want) << k.what << " path " << p;
        }
        EXPECT_EQ(m.hostord, k.cancelled ? 0 : k.order) << k.what;
        // An order that is refused keeps its arguments; a cancelled one loses them, except for the
        // goal of a move, a sneak or a move patrol.
        EXPECT_EQ(m.hosta1, k.cancelled ? k.a1after : (k.order == 11 ? it : k.a1)) << k.what;
        if (k.cancelled) {
            EXPECT_EQ(m.hosta2 | m.hosta3, 0) << k.what;
        }
        TearDown();
    }
    // The loop ended with TearDown, so the checks below, and the TearDown that gtest calls at the
    // end, need a world again.
    SetUp();
    // Commanders out of range are answered with 0 here, while the movement rules end the program
    // for them.
    EXPECT_EQ(rho(-1), 0);
    EXPECT_EQ(rho(highestcom + 1), 0);
    spell[spl].path[0] = 20;
    com[c].hostord = 9;
    com[c].hosta1 = spl;
    EXPECT_EXIT(rho(c), testing::ExitedWithCode(1), "rho: bad mt0");
}

TEST_F(Cancel, ATreasuryNeverOverflows)
{
    kingdom[1].treasury[2] = 32000;
    com[c].hostord = 9;
    com[c].hosta1 = spl;
    com[c].hosta2 = 30000;
    EXPECT_EQ(rho(c), 1);
    // 32000 + 30000 = 62000 does not fit into 16 bits and would turn negative; the sum stops at
    // 32767 and the rest is lost.
    EXPECT_EQ(kingdom[1].treasury[2], 32767);
    spell[spl].path[0] = 9;  // a path without a treasury of its own
    com[c].hostord = 9;
    com[c].hosta1 = spl;
    com[c].hosta2 = 30;
    kingdomrec before = kingdom[1];
    EXPECT_EQ(rho(c), 1);
    // The order is cancelled all the same, but the whole record of the nation is unchanged:
    // nothing was written past the nine treasuries, which end at 8.
    EXPECT_EQ(memcmp(&before, &kingdom[1], sizeof before), 0);
}

TEST_F(OrderRules, WhoMayEnterASite)
{
    int s = 900;
    site[s] = siterow{};
    site[s].path = 4;
    site[s].fxid[0] = LFX_SCRY;
    int plain = 901;
    site[plain] = siterow{};
    site[plain].fxid[0] = LFX_FIREGEMS;
    land[2].site[0] = (int16_t)s;
    land[2].sitefound[0] = 1;
    land[2].site[1] = (int16_t)plain;
    land[2].sitefound[1] = 1;
    land[2].site[2] = (int16_t)s;  // not found yet
    int mage = newcom(newtype(), 1, 2);
    com[mage].paths[4] = 1;
    int other = newcom(newtype(), 1, 2);
    // ces() answers 1 when the commander may enter, 0 when the slot offers nothing to enter, and a
    // negative number for the reason that stops him.
    EXPECT_EQ(ces(mage, 0), 1);
    EXPECT_EQ(ces(other, 0), -1) << "an astral site needs an astral mage";
    EXPECT_EQ(ces(mage, 1), 0) << "a site of no enterable kind";
    EXPECT_EQ(ces(mage, 2), 0) << "a site not found";
    EXPECT_EQ(ces(mage, 3), 0) << "no site";
    com[other].hostord = 50;
    com[other].hosta1 = 0;
    // The order and its slot make him count as entering, although he lacks the path the site asks
    // for. The place is then taken, and the mage gets -2.
    EXPECT_EQ(siteenterers(2, 0), 1);
    EXPECT_EQ(ces(mage, 0), -2);
    land[2].castle = 2;
    // The other commander still has his order, so a castle of another nation is reported ahead of
    // a place already taken.
    EXPECT_EQ(ces(mage, 0), -3);
    EXPECT_EXIT(ces(mage, 4), testing::ExitedWithCode(1), "ces: bad sitenr");
    site[s].level = 5;
    // Path 4 moves the icon on by 3 × 4 = 12 and the level picks one within the three: level 5
    // gives 171, level 1 gives 170.
    EXPECT_EQ(siteicon(s), 157 + 3 * 4 + 2);
    site[s].level = 1;
    EXPECT_EQ(siteicon(s), 157 + 3 * 4 + 1);
    // The site table is global and outlives the test, so the two rows used here are emptied again.
    site[s] = siterow{};
    site[plain] = siterow{};
}

}  // namespace
