// Peopling provinces: gangs, follow-up squads, bodyguards, items and gear,
// emptying a province and the distance to a player.
#include <gtest/gtest.h>

#include <chrono>

#include "core/state/armies.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/tests/createworld.h"

namespace {

class Population : public CreateWorld {
public:
    static int members(int sqd)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].snr == sqd) n++;
        return n;
    }
    static bool haslink(int c, int sqd)
    {
        for (int32_t s : com[c].sqd)
            if (s == sqd) return true;
        return false;
    }
};

TEST_F(Population, LoneCommanderThenSquads)
{
    int leader = newtype(), troop = newtype();
    int c = popgang(troop, leader, 0, 4, 6);
    ASSERT_GE(c, 0);
    EXPECT_EQ(popcur.cnr, c);
    EXPECT_EQ(popcur.snr, -1);
    EXPECT_EQ(popcur.nsquads, 0);
    EXPECT_EQ(popcur.nation, 4);
    EXPECT_EQ(popcur.lnr, 6);
    EXPECT_EQ(unit[body(c)].lnr, 6);
    EXPECT_EQ(unit[body(c)].home, -1);
    for (int k = 0; k < 5; k++) EXPECT_EQ(com[c].sqd[k], -1);
    EXPECT_EQ(highestunit, 0);  // no troops came with him

    int s = popsquad(troop, 3);
    EXPECT_EQ(com[c].sqd[0], s);
    EXPECT_EQ(members(s), 3);
    EXPECT_EQ(popcur.nsquads, 1);
}

TEST_F(Population, GangSquadsAndTheFifthSquad)
{
    int leader = newtype(), troop = newtype(), other = newtype();
    int c = popgang(troop, leader, 5, 2, 3);
    int first = popcur.snr;
    EXPECT_GE(first, 2 * 5000);
    EXPECT_LT(first, 3 * 5000);
    EXPECT_EQ(com[c].sqd[0], first);
    EXPECT_EQ(members(first), 5);
    EXPECT_EQ(popcur.nsquads, 1);
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].type == troop) {
            EXPECT_EQ(unit[u].lnr, 3);
            EXPECT_EQ(unit[u].owner, 2);
        }

    int s2 = popsquad(other, 2), s3 = popsquad(other, 2), s4 = popsquad(other, 2);
    EXPECT_EQ(com[c].sqd[1], s2);
    EXPECT_EQ(com[c].sqd[2], s3);
    EXPECT_EQ(com[c].sqd[3], s4);
    int units = highestunit;
    int s5 = popsquad(other, 2);  // four squads made: a number, no units
    EXPECT_GE(s5, 0);
    EXPECT_EQ(highestunit, units);
    EXPECT_EQ(com[c].sqd[4], -1);
    EXPECT_EQ(popcur.nsquads, 4);

    // More troops go to the first squad, not the last.
    EXPECT_EQ(popmore(troop, 2), first);
    EXPECT_EQ(members(first), 7);
    EXPECT_EQ(popmore(troop, 0), first);
}

TEST_F(Population, TroopsWithoutACommanderKeepTheCurrentOne)
{
    int leader = newtype(), troop = newtype();
    int c = popgang(troop, leader, 1, 2, 3);
    EXPECT_EQ(popgang(troop, -1, 4, 7, 8), -1);
    EXPECT_EQ(popcur.cnr, c);
    EXPECT_EQ(popcur.nation, 7);
    EXPECT_EQ(popcur.snr, -1);
    EXPECT_EQ(nbroffreeunits(8, 7, troop), 4);  // loose in province 8
    // Follow-up calls still act on the old commander, with the new call's
    // nation and province.
    int s = popsquad(troop, 1);
    EXPECT_TRUE(haslink(c, s));
    EXPECT_GE(s, 7 * 5000);
    EXPECT_LT(s, 8 * 5000);
}

TEST_F(Population, WhoChargesIntoBattle)
{
    int plain = newtype(), berserk = newtype(), immortal = newtype(10, MF_IMMORTAL), big = newtype(25);
    typefx(berserk, UFX_BERSERK, 3);
    struct Case {
        int type, nation, cord;
        bool mage;
    } cases[] = {
        {plain, 25, 0, false},   {berserk, 4, 1, false}, {immortal, 4, 1, false}, {immortal, 4, 0, true},
        {big, 4, 0, false},      {big, 25, 1, false},    {big, 25, 0, true},
    };
    for (const Case &k : cases) {
        if (k.mage) magic({{(int16_t)k.type, 0, 1}});
        int c = popgang(0, k.type, 0, k.nation, 2);
        EXPECT_EQ(com[c].cord, k.cord) << k.type << " " << k.nation << " " << k.mage;
        EXPECT_EQ(com[c].ctarg, 0);
        magic({});
    }
    // A temporary gang leaves the rule of the independents out.
    int c = poptempgang(0, big, 0, 25, 2);
    EXPECT_EQ(com[c].cord, 0);

    // Independents of the two kinds 22 and 23 charge whatever their size.
    monsterrow keep[2] = {monster[22], monster[23]};
    for (int t : {22, 23}) {
        monster[t] = monster[plain];
        EXPECT_EQ(com[popgang(0, t, 0, 25, 2)].cord, 1) << t;
        EXPECT_EQ(com[popgang(0, t, 0, 4, 2)].cord, 0) << t;
    }
    monster[22] = keep[0];
    monster[23] = keep[1];
}

TEST_F(Population, TemporaryGang)
{
    int leader = newtype(), troop = newtype();
    int c = poptempgang(troop, leader, 3, 1, 4);
    EXPECT_EQ(unit[body(c)].tmp, 1);
    EXPECT_EQ(members(popcur.snr), 3);
    for (int u = 0; u <= highestunit; u++) EXPECT_EQ(unit[u].tmp, 1);
    EXPECT_EQ(popcur.nsquads, 1);
    poptempgang(troop, -1, 2, 1, 4);  // no commander, yet a squad counts as made
    EXPECT_EQ(popcur.nsquads, 1);
}

TEST_F(Population, IndependentCommander)
{
    int t = newtype();
    int c = popcom(t, 9);
    EXPECT_EQ(unit[body(c)].owner, 25);
    EXPECT_EQ(unit[body(c)].lnr, 9);
    EXPECT_EXIT(popcom(t, 0), testing::ExitedWithCode(1), "popcom: bad lnr");
    EXPECT_EXIT(popcom(t, MAXLANDS), testing::ExitedWithCode(1), "popcom: bad lnr");
}

TEST_F(Population, BodyguardsAndBattleOrders)
{
    int leader = newtype(), troop = newtype();
    EXPECT_EXIT(addbodyguards(troop, 2), testing::ExitedWithCode(1), "addbodyguards: bad cnr");
    setubp(1, 2);  // no current commander: nothing
    int c = popgang(troop, leader, 2, 1, 4);
    EXPECT_EQ(addbodyguards(troop, 0), -1);
    int g = addbodyguards(troop, 3);
    EXPECT_EQ(com[c].sqd[1], g);
    EXPECT_EQ(com[c].sqdord[1], 4);
    EXPECT_EQ(com[c].sqdord[0], 0);
    setubp(5, 7);
    EXPECT_EQ(com[c].cord, 5);
    EXPECT_EQ(com[c].ctarg, 7);
}

TEST_F(Population, ItemsByName)
{
    int leader = newtype(), troop = newtype();
    int it = levelitem(ICLASS_MISC, 50);
    item[it].name = "Test Pebble";
    EXPECT_EXIT(additem("Test Pebble", 100), testing::ExitedWithCode(1), "additem: bad cnr");
    int c = popgang(troop, leader, 0, 1, 4);
    dbglevel = 1;
    EXPECT_EQ(additem("test pebble", 0), 0);
    EXPECT_EQ(additem("test pebble", 100), it);
    bool worn = false;
    for (int16_t i : com[c].items) worn |= i == it;
    EXPECT_TRUE(worn);
    EXPECT_EQ(additem("Nothing Such", 100), 0);
    EXPECT_NE(logtext().find("*** Warning: additem, No item called Nothing Such\n"), std::string::npos);
}

TEST_F(Population, RandomItemOfALevel)
{
    EXPECT_EQ(randitem(0), 0);
    int a = levelitem(ICLASS_MISC, 0), b = levelitem(ICLASS_MISC, 0);
    levelitem(ICLASS_MISC, 1);
    std::set<int> got;
    for (int i = 0; i < 40; i++) got.insert(randitem(0));
    EXPECT_EQ(got, (std::set<int>{a, b}));
}

TEST_F(Population, GearOfABloodMage)
{
    int leader = newtype(), troop = newtype();
    EXPECT_EXIT(addequip(1), testing::ExitedWithCode(1), "addequip: bad cnr");
    addequip(0);  // nothing to do, so no commander is needed
    int c = popgang(troop, leader, 0, 1, 4);
    com[c].paths[7] = 1;
    com[c].gems[7] = 2;
    // The same draws, made by hand: one open d5 for the level, an open d6
    // less one for the slaves, and five item rolls (no item of any level
    // exists, so none draws further).
    rngstaterec start = rngstate;
    int want = 2 + openrolls(5, 1) + openroll(6) - 1;
    for (int i = 0; i < 5; i++) rnd(100);
    int next = peekrnd(1000);
    rngstate = start;
    addequip(1);
    EXPECT_EQ(com[c].gems[7], want);
    EXPECT_EQ(peekrnd(1000), next);
    for (int p = 0; p < 7; p++) EXPECT_EQ(com[c].gems[p], 0);
}

TEST_F(Population, GearItemsByChance)
{
    int leader = newtype(), troop = newtype();
    int c = popgang(troop, leader, 0, 1, 4);
    int cheap = levelitem(ICLASS_MISC, 0);
    int dear = levelitem(ICLASS_MISC, 2);
    int none = 0, cheapseen = 0;
    for (int i = 0; i < 60; i++) {
        for (int16_t &s : com[c].items) s = 0;
        addequip(1);  // only the first roll (10 %) can give a level 0 item
        bool any = false;
        for (int16_t s : com[c].items) {
            EXPECT_TRUE(s == 0 || s == cheap);
            cheapseen += s == cheap;
            any |= s != 0;
        }
        none += !any;
    }
    EXPECT_GT(none, 30);
    EXPECT_GT(cheapseen, 0);
    // At level 13 the first and the last roll are certain; the three at
    // level 1 find no item.
    for (int16_t &s : com[c].items) s = 0;
    addequip(13);
    int cheaps = 0, dears = 0;
    for (int16_t s : com[c].items) {
        cheaps += s == cheap;
        dears += s == dear;
    }
    EXPECT_EQ(cheaps, 1);
    EXPECT_EQ(dears, 1);
}

TEST_F(Population, EmptyingAProvince)
{
    int t = newtype();
    int here = ArmyWorld::newcom(t, 1, 5);
    int god = ArmyWorld::newcom(t, 2, 5);
    unit[body(god)].ben2 |= 1u << 10;
    int there = ArmyWorld::newcom(t, 1, 6);
    int loose = newunit(t, 3, 5);
    btlstate.watching = 7;
    killand(5);
    EXPECT_EQ(btlstate.watching, 7);
    EXPECT_LE(unit[loose].hp, 0);
    EXPECT_LE(unit[body(god)].hp, 0);
    EXPECT_EQ(com[here].unr, -1);
    EXPECT_EQ(unit[com[god].unr].lnr, -7);  // the god's record waits
    EXPECT_GT(unit[body(there)].hp, 0);
    killand(-1);  // nothing
}

TEST_F(Population, ScratchProvinceIsResetToo)
{
    int t = newtype();
    int u = newunit(t, 3, 0);
    landrec &l = land[0];
    l.sovnation = 4;
    l.sovstr = 3;
    l.fort = 5;
    l.defence = 9;
    l.fortdef = 8;
    for (int8_t &s : l.scale) s = 2;
    geo[0].spec = 0x44;
    killand(0);
    EXPECT_LE(unit[u].hp, 0);
    EXPECT_EQ(l.sovnation, -1);
    EXPECT_EQ(l.sovstr, 0);
    EXPECT_EQ(l.fort, 0);
    EXPECT_EQ(l.defence, 0);
    EXPECT_EQ(l.fortdef, 0);
    for (int8_t s : l.scale) EXPECT_EQ(s, 0);
    EXPECT_EQ(geo[0].spec, 0u);
    // Any other province keeps its land.
    land[3].sovnation = 4;
    killand(3);
    EXPECT_EQ(land[3].sovnation, 4);
    highestunit = MAXUNITS;
    EXPECT_EXIT(killand(3), testing::ExitedWithCode(1), "killand: unit overflow");
    highestunit = 0;
}

TEST_F(Population, GarrisonTemplates)
{
    EXPECT_EQ(pickgarrison(0, 1), -1);
    garrison[0] = {10, 1, {}, {}, {}, {}};
    garrison[1] = {5, 2, {}, {}, {}, {}};
    garrison[2] = {20, 1, {}, {}, {}, {}};
    hghgarrison = 2;
    EXPECT_EQ(pickgarrison(0, 1), 0);
    EXPECT_EQ(pickgarrison(9, 1), 0);
    EXPECT_EQ(pickgarrison(10, 1), 2);
    EXPECT_EQ(pickgarrison(29, 1), 2);
    EXPECT_EQ(pickgarrison(30, 1), -1);
    EXPECT_EQ(pickgarrison(4, 2), 1);

    int leader = newtype(), troop = newtype();
    garrison[0] = {1, 1, {(int16_t)leader, 0, 0, 0, 0}, {(int16_t)troop, 0, 0, 0, 0}, {2, 0, 0, 0, 0},
                   {1, 0, 0, 0, 0}};
    popgarrison(4, 3, 0);
    EXPECT_EQ(highestcom, 0);  // the empty commander entries make no one
    int troops = 0;
    for (int u = 0; u <= highestunit; u++) troops += unit[u].type == troop && unit[u].hp > 0;
    EXPECT_EQ(troops, 6);  // two one-sided dice, times three
}

class Near : public CreateWorld {
public:
    // A line of provinces 1 - 2 - 3 - 4 - 5 - 6; 3 is sea.
    void SetUp() override
    {
        CreateWorld::SetUp();
        for (int p = 1; p < 6; p++) link(p, p + 1);
        geo[3].spec = 0x4;
    }
};

TEST_F(Near, DistanceAndKind)
{
    land[6].owner = 2;
    struct Case {
        int lnr, dist, kind, want;
    } cases[] = {
        {6, 0, 0, 1}, {5, 0, 0, 0}, {5, 1, 0, 1}, {4, 2, 0, 1}, {4, 1, 0, 0},
        {2, 9, 0, 0},  // the sea blocks the way by land
        {2, 4, 2, 1}, {2, 3, 2, 0}, {3, 5, 0, 0},  // a sea start for a land search
        {3, 3, 1, 0}, {0, 5, 2, 0},
    };
    for (const Case &k : cases)
        EXPECT_EQ(nearplayer(k.lnr, k.dist, k.kind), k.want) << k.lnr << " " << k.dist << " " << k.kind;
    land[6].owner = 25;  // the independents are no player
    EXPECT_EQ(nearplayer(4, 5, 2), 0);
    land[3].owner = 0;
    EXPECT_EQ(nearplayer(3, 0, 1), 1);
}

TEST_F(Near, ManyWaysAreWalkedOnce)
{
    // Every province neighbours twenty others: a walk of every path of
    // length 40 would never end.
    nbrlands = 1500;
    memset(geo, 0, sizeof geo);
    for (int p = 1; p <= 1500; p++)
        for (int i = 0; i < 20; i++) geo[p].nbor[i] = (int16_t)(1 + (p + i * 37) % 1500);
    land[1500].owner = 3;
    auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(nearplayer(1, 40, 0), 1);
    for (int p = 1; p <= 1500; p++) land[p].owner = 25;
    EXPECT_EQ(nearplayer(1, 40, 0), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - t0, std::chrono::seconds(1));
}

}  // namespace
