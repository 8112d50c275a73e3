// Upkeep and desertion, units that cannot live where they stand, besieged
// provinces that revert, and the end-of-turn clean-up.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/terrain.h"
#include "core/tests/armyworld.h"
#include "host/tests/hostgame.h"
#include "host/economy/upkeep.h"

namespace {

// Runs the economy's closing steps on small armies built by hand: upkeep and desertion, drowning,
// lands that revert and the clean-up. Random results are predicted by replay: deserters makes the
// draws from a seed, puts the tables back, and the host, given the same seed, must lose the same
// units. The world is global, so loops over cases call reset before each one, and SetUp again
// where owners, gold or types must be made anew.
class Upkeep : public ArmyWorld {
public:
    static std::string logtext() { return slurp("log.txt"); }
    void SetUp() override
    {
        ArmyWorld::SetUp();
        // All nations start without gold and with controller 0. Nation 1 alone then gets a
        // controller of 1, along with every land and castle, so a test changes only the province
        // it is about.
        for (kingdomrec &k : kingdom) k.controller = 0, k.gold = 0;
        kingdom[1].controller = 1;
        for (int l = 1; l <= nbrlands; l++) land[l].owner = land[l].castle = 1;
    }
    int costing(int gcost, uint32_t flags = 0)
    {
        // Each call makes a new type, so setting its price cannot change units made earlier.
        int t = newtype(10, flags);
        monster[t].gcost = (int16_t)gcost;
        return t;
    }
    // Who deserts from the seed at the chance: the eligible units in order
    // whose draw falls below it, each killed as it goes (a death draws too).
    // The tables are as before afterwards.
    static std::vector<int> deserters(const std::vector<int> &eligible, int chance, int seed)
    {
        // A death writes to both tables and may move the two counters, so all four are kept and
        // put back. The generator is not, so callers must seed again before running the host.
        std::vector<unitrec> units(unit, unit + highestunit + 1);
        std::vector<comrec> coms(com, com + highestcom + 1);
        int hu = highestunit, hc = highestcom;
        seedrnd(seed);
        std::vector<int> gone;
        // The chance is tested before the draw, so a chance of -1 uses up no random number. A draw
        // runs from 0 to 99, which makes a chance of 10 ten in a hundred.
        for (int u : eligible)
            if (chance > 0 && rnd(100) < chance) {
                killunit(u);
                gone.push_back(u);
            }
        std::copy(units.begin(), units.end(), unit);
        std::copy(coms.begin(), coms.end(), com);
        highestunit = hu;
        highestcom = hc;
        // Killing units may leave messages, and these would turn up in the reports compared later.
        clearmsgs();
        return gone;
    }
    static int alive(int n)
    {
        int k = 0;
        for (int u = 0; u <= highestunit; u++) k += unit[u].hp > 0 && unit[u].owner == n;
        return k;
    }
};

TEST_F(Upkeep, WhatTheTroopsCost)
{
    // The total is divided by 15 with the remainder dropped: 14 gives 0, two of 14 make 28 and
    // give 1, a sacred 30 counts as 15 and gives 1, and a commander of 45 gives 3.
    struct Case {
        const char *what;
        std::function<void(Upkeep &)> world;
        int upkeep;
    } cases[] = {
        {"a unit of 14 costs nothing", [](Upkeep &w) { newunit(w.costing(14), 1, 2); }, 0},
        {"one of 15 costs 1", [](Upkeep &w) { newunit(w.costing(15), 1, 2); }, 1},
        {"two of 14 together cost 1", [](Upkeep &w) { newunit(w.costing(14), 1, 2), newunit(w.costing(14), 1, 3); },
         1},
        {"a sacred one half", [](Upkeep &w) { newunit(w.costing(30, MF_HOLY), 1, 2); }, 1},
        {"a prophet nothing", [](Upkeep &w) { unit[newunit(w.costing(300), 1, 2)].ben |= 1u << 25; }, 0},
        {"a god nothing", [](Upkeep &w) { unit[newunit(w.costing(300), 1, 2)].ben2 |= 1u << 10; }, 0},
        {"a mercenary nothing", [](Upkeep &w) { unit[newunit(w.costing(300), 1, 2)].home = -2; }, 0},
        {"the dead nothing", [](Upkeep &w) { newunit(w.costing(300), 1, 2, 0); }, 0},
        {"another nation's nothing", [](Upkeep &w) { newunit(w.costing(300), 2, 2); }, 0},
        {"a commander his price", [](Upkeep &w) { newcom(w.costing(45), 1, 2); }, 3},
    };
    for (const Case &k : cases) {
        reset();
        k.world(*this);
        EXPECT_EQ(upk(1), k.upkeep) << k.what;
    }
    newunit(MAXMONSTER - 1, 1, 2);
    // The unit is made with the last valid type and then moved one past it, so building it does
    // not touch a bad index.
    unit[highestunit].type = MAXMONSTER;
    EXPECT_EXIT(upk(1), testing::ExitedWithCode(1), "upk: bad m");
}

TEST_F(Upkeep, AShortageMakesTroopsDesert)
{
    // 20 soldiers of 15 gold: an upkeep of 20.
    struct Case {
        const char *what;
        // The chance is 25 times the shortage over the upkeep, at most 10. With 12 gold, 25 * 8 /
        // 20 = 10; with none it would be 25 and is cut to 10.
        int gold, chance;  // the chance per soldier; -1 no message at all
        int goldafter;
    } cases[] = {
        {"paid exactly", 20, -1, 0},
        {"paid with gold left", 25, -1, 5},
        {"one gold short: 25 / 20 = 1 in a hundred", 19, 1, 0},
        {"40 per cent short: 10 in a hundred", 12, 10, 0},
        {"all short: no more than 10", 0, 10, 0},
    };
    for (const Case &k : cases) {
        reset();
        SetUp();
        int t = costing(15);
        int c = newcom(t, 1, 2);  // commanders never desert
        std::vector<int> soldiers;
        // 19 soldiers and the commander at 15 gold make 300, and 300 / 15 is the upkeep of 20.
        for (int i = 0; i < 19; i++) soldiers.push_back(newunit(t, 1, 2));
        int merc = newunit(costing(0), 1, 2);  // costs nothing, never deserts
        unit[merc].home = -2;
        kingdom[1].gold = k.gold;
        // The commander is left out of the list, and he has the lowest unit number. If the host
        // spent a draw on him, every soldier's draw would shift and the lists would differ.
        std::vector<int> want = deserters(soldiers, k.chance, 777);
        if (k.chance > 0) {
            // The seed proves something only if another chance gives another list; otherwise a
            // wrong chance would pass.
            EXPECT_NE(want, deserters(soldiers, k.chance == 1 ? 10 : 1, 777)) << "the chance shows";
        }
        seedrnd(777);
        host_upkeep();
        std::vector<int> gone;
        for (int u : soldiers)
            if (unit[u].hp <= 0) gone.push_back(u);
        EXPECT_EQ(gone, want) << k.what;
        EXPECT_GT(unit[com[c].unr].hp, 0);
        EXPECT_GT(unit[merc].hp, 0);
        // When the nation is short its gold goes to 0 and not below.
        EXPECT_EQ(kingdom[1].gold, k.goldafter) << k.what;
        if (k.chance < 0) {
            EXPECT_EQ(reports(1), "") << k.what;
            int next = peekrnd(100);
            seedrnd(777);
            EXPECT_EQ(next, peekrnd(100)) << "no draw: " << k.what;
        }
    }
}

TEST_F(Upkeep, WhatTheNationHears)
{
    // At -100 gold the chance is at its limit of 10. With 199 gold for 200 soldiers it is 25 * 1 /
    // 200 = 0, so no one can desert, yet the nation still hears of the shortage.
    struct Case {
        int soldiers, gold;
        bool lucky;  // whether the one soldier's draw falls below 10
        const char *text;
    } cases[] = {
        {1, -100, true, "Upkeep cost for the troops was 1 gold this season. You couldn't afford this and one unit has "
                        "deserted|"},
        {3, -100, true, "Upkeep cost for the troops was 3 gold this season. You couldn't afford this and 3 units have "
                        "deserted|"},
        {1, -100, false, "Upkeep cost for the troops was 1 gold this season. You couldn't afford this and the troops "
                         "are getting angry.|"},
        {200, 199, false, "Upkeep cost for the troops was 200 gold this season. You couldn't afford this and the "
                          "troops are getting angry.|"},
    };
    for (const Case &k : cases) {
        reset();
        int t = costing(15);
        std::vector<int> soldiers;
        for (int i = 0; i < k.soldiers; i++) soldiers.push_back(newunit(t, 1, 2));
        kingdom[1].gold = k.gold;
        // A seed at which all of them, or none, desert.
        int seed = 1;
        // Seeds are tried from 1 until the replay loses exactly the number wanted. With 200
        // soldiers the chance is 0, so any seed will do and the search is skipped.
        if (k.soldiers < 4)
            while (int(deserters(soldiers, 10, seed).size()) != (k.lucky ? k.soldiers : 0)) seed++;
        seedrnd(seed);
        host_upkeep();
        EXPECT_EQ(reports(1), k.text);
    }
}

class Drowning : public Upkeep {
public:
    int walker = -1, fish = -1;
    void SetUp() override
    {
        Upkeep::SetUp();
        // Province 3 becomes sea, while 2 and 4, which the tests also use, are taken as land.
        geo[3].spec = GEO_SEA;
        walker = newtype();
        fish = newtype(10, MF_AQUATIC);
    }
};

TEST_F(Drowning, ACommanderWhoMayNotDiveDrownsHisArmy)
{
    int c = newcom(walker, 1, 3);
    snprintf(com[c].name, sizeof com[c].name, "Bold");
    addunitfx(body(c), UFX_NOSEA, 100, 0);  // he may not be here
    int s = givesquad(c, 0);
    int a = newtroop(walker, 1, 3, s), b = newtroop(walker, 1, 3, s), swimmer = newtroop(fish, 1, 3, s);
    snprintf(land[3].name, sizeof land[3].name, "The Deep");
    drowning();
    for (int u : {body(c), a, b}) EXPECT_LE(unit[u].hp, 0) << u;
    EXPECT_GT(unit[swimmer].hp, 0) << "a swimmer swims";
    // The swimmer outlives his commander, and his squad number must then be cleared, as no one
    // leads that squad any more.
    EXPECT_EQ(unit[swimmer].snr, -1);
    // The nation's report gives the commander's own name and the province; the log line gives the
    // type alone.
    EXPECT_NE(reports(1).find("Bold the Type2900 drowned in The Deep.|"), std::string::npos) << reports(1);
    EXPECT_NE(logtext().find("  Type2900 drowned\n"), std::string::npos);
}

TEST_F(Drowning, WhoLivesWhereHeStands)
{
    // A water-breather's army at sea; an aquatic troop ashore carried by
    // its commander, one too many left behind; an aquatic unit alone on land.
    int diver = newcom(walker, 1, 3);
    // The effect is set on the type, which the diver shares with his trooper, so both of them have
    // it.
    typefx(unit[body(diver)].type, UFX_WATERBREATHING, 100);
    int ds = givesquad(diver, 0);
    int under = newtroop(walker, 1, 3, ds);
    int carrier = newcom(newtype(), 1, 2);
    // The carrier has a type of his own, so only he carries. A value of 2 is enough for the first
    // aquatic trooper but not for the second.
    typefx(unit[body(carrier)].type, UFX_LANDCARRY, 2);
    int cs = givesquad(carrier, 0);
    int carried = newtroop(fish, 1, 2, cs), dropped = newtroop(fish, 1, 2, cs);
    int stranded = newunit(fish, 1, 4);
    drowning();
    for (int u : {body(diver), under, body(carrier), carried}) EXPECT_GT(unit[u].hp, 0) << u;
    EXPECT_EQ(unit[under].snr, ds);
    EXPECT_LE(unit[dropped].hp, 0);
    EXPECT_LE(unit[stranded].hp, 0);

    // Nothing wrong anywhere: nothing happens.
    reset();
    // Makes the sea and the two types again after the reset, so walker does not hold a number from
    // the old world.
    SetUp();
    int c = newcom(walker, 1, 2);
    int s = givesquad(c, 0);
    newtroop(walker, 1, 2, s);
    drowning();
    // Units are numbered as they are made, so the trooper is the one right after his commander's
    // body.
    EXPECT_EQ(unit[body(c) + 1].snr, s);
    EXPECT_EQ(alive(1), 2);
}

TEST_F(Upkeep, AnUndefendedSiegeReverts)
{
    for (int l : {2, 3}) {
        land[l].fort = 1;
        // The castle stays with nation 1 from SetUp. An owner that differs from the castle's
        // holder is how a siege looks in the tables.
        land[l].owner = 2;  // nation 2 besieges nation 1's forts
    }
    newunit(newtype(), 2, 3);  // a besieger is left in province 3
    revertlands();
    EXPECT_EQ(land[2].owner, 1);
    EXPECT_EQ(land[3].owner, 2);
    EXPECT_GE(land[2].unrest, 7);
    EXPECT_NE(logtext().find("  land  has 0 defenders\n"), std::string::npos) << logtext();
}

class Aftermath : public Upkeep {
public:
    void SetUp() override
    {
        Upkeep::SetUp();
        gameinfo.hofsize = 5;
        // -1 marks an empty place. A 0 would name commander 0, who would then be kept as a hero
        // when he died.
        for (int16_t &s : score) s = -1;
    }
    // The scores are global and outlast the test, so they are emptied again here.
    void TearDown() override
    {
        for (int16_t &s : score) s = -1;
        Upkeep::TearDown();
    }
};

TEST_F(Aftermath, OrdersTheTurnMadeImpossibleAreCancelled)
{
    struct Case {
        const char *what;
        // The commander is always nation 1's and stands in province 2. Owner 1 with castle 2 means
        // he besieges another's castle; owner 2 with castle 1 means his own is besieged.
        int order, owner, castle, lab;
        bool cancelled;
    } cases[] = {
        {"research with a laboratory", 4, 1, 1, 1, false},
        {"research without one", 4, 1, 1, 0, true},
        {"research where nothing is ours", 4, 2, 2, 1, true},
        {"research where only the castle is ours", 4, 2, 1, 1, false},
        {"a ritual without a laboratory", 9, 1, 1, 0, true},
        {"a monthly ritual without one", 60, 1, 1, 0, true},
        {"an uprising in our own castle", 34, 2, 1, 0, true},
        {"an uprising elsewhere", 34, 2, 2, 0, false},
        {"pillage of what we hold", 30, 1, 1, 0, false},
        {"pillage of a besieged land", 30, 1, 2, 0, true},
        {"reanimation in foreign land", 22, 2, 1, 0, true},
        {"reanimation at home", 27, 1, 1, 0, false},
        {"a search abroad", 7, 2, 2, 0, true},
        {"a blood hunt abroad", 8, 2, 1, 0, true},
        {"capturing slaves abroad", 51, 2, 2, 0, true},
        {"capturing slaves at home", 51, 1, 2, 0, false},
        {"preaching abroad", 6, 2, 2, 0, false},
    };
    for (const Case &k : cases) {
        reset();
        SetUp();
        land[2].owner = (int8_t)k.owner;
        land[2].castle = (int8_t)k.castle;
        land[2].lab = (int8_t)k.lab;
        int c = newcom(newtype(), 1, 2);
        com[c].hostord = (int8_t)k.order;
        host_aftermath();
        // A cancelled order becomes 0. Preaching abroad is kept, which shows that foreign land
        // alone does not cancel an order.
        EXPECT_EQ(com[c].hostord, k.cancelled ? 0 : k.order) << k.what;
    }
}

TEST_F(Aftermath, TheDeadAreForgottenButHeroesAndGods)
{
    int hero = newcom(newtype(), 1, 2), god = newcom(newtype(), 1, 2), plain = newcom(newtype(), 1, 2);
    int living = newcom(newtype(), 1, 2);
    // A place in score holds a commander's number, and that is what makes him a hero to be
    // remembered.
    score[0] = (int16_t)hero;
    unit[body(god)].ben2 |= 1u << 10;
    int hb = body(hero), gb = body(god), pb = body(plain);
    // Setting hp directly leaves the links between commander and body whole, so whatever is cut
    // afterwards was cut by the clean-up.
    for (int u : {hb, gb, pb}) unit[u].hp = 0;
    unit[body(living)].order = 3;
    land[4].defence = 12;
    land[4].fortdef = 2;
    host_aftermath();
    EXPECT_EQ(com[hero].unr, hb);
    EXPECT_EQ(com[god].unr, gb);
    EXPECT_EQ(com[plain].unr, -1);
    // The link is cleared from both ends, so the dead body does not point to a commander's place
    // that may be used again.
    EXPECT_EQ(unit[pb].cnr, -1);
    EXPECT_EQ(com[living].unr, body(living));
    EXPECT_EQ(unit[body(living)].order, 0);
    EXPECT_EQ(land[4].fortdef, 12) << "the defence bought is now the turn's start";
}

TEST_F(Aftermath, TheArenaCallsItsChampion)
{
    int champion = newcom(newtype(), 1, 2), other = newcom(newtype(), 1, 2);
    // Item 1 marks the champion. The first run, without enchantment 38, shows that the item alone
    // gives no order; with both, his order becomes 49.
    com[champion].items[3] = 1;
    host_aftermath();
    EXPECT_EQ(com[champion].hostord, 0) << "no arena";
    addench(38, 0, -1, 5);
    host_aftermath();
    EXPECT_EQ(com[champion].hostord, 49);
    EXPECT_EQ(com[other].hostord, 0);
}

TEST_F(Aftermath, LargerShapesShrinkBack)
{
    int big = newtype(30), small = newtype(10), bigger = newtype(50);
    // The shape at 30 may change to the one at 10, but that one's own next shape is 50 and larger.
    // So u stops at small after one step and does not go on to bigger.
    typefx(big, UFX_SHAPECHANGE, small);
    typefx(small, UFX_SHAPECHANGE, bigger);
    int u = newunit(big, 1, 2, 30), v = newunit(small, 1, 2, 10);
    int c = newcom(big, 1, 2);
    aftershapes();
    EXPECT_EQ(unit[u].type, small);
    EXPECT_EQ(unit[v].type, small) << "it changes only to a smaller shape";
    EXPECT_EQ(unit[body(c)].type, big) << "a commander keeps his";
}

}  // namespace
