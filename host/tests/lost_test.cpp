// The lost: units in time and space, in Inferno and in Cocytos, how they
// suffer, die and come back; and the astral cord of a scrying mage.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/rules/afflict.h"
#include "host/events/lost.h"
#include "host/events/stage.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

class Lost : public HostWorld {
public:
    int type = 0;
    void SetUp() override
    {
        HostWorld::SetUp();
        type = newtype(500);
        for (int l = 1; l <= nbrlands; l++) land[l].owner = land[l].castle = 1;
    }
    int lostcom(int place, int astral = 0)
    {
        int c = newcom(type, 1, place);
        snprintf(com[c].name, sizeof com[c].name, "Wanderer%d", c);
        unit[body(c)].hp = 500;
        com[c].paths[4] = int8_t(astral);
        return c;
    }
    static int living(int place)
    {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].lnr == place;
        return n;
    }
};

TEST_F(Lost, TimeAndSpaceWearOnTheMind)
{
    int voidling = newtype();
    typefx(voidling, UFX_VOIDBEING, 3);
    int a = newunit(voidling, 1, LOSTINVOID), b = newunit(type, 1, LOSTINVOID);
    // A being of the void goes mad a third as often (100 / 3): 32 does, 33
    // does not; the others by 100 of 100. Then neither dies nor returns.
    std::vector<draws::want> w = {draws::eq(100, 32), draws::eq(6, 2), draws::any(100), draws::eq(6, 0),
                                  draws::ge(100, 20), draws::ge(100, 20), draws::ge(100, 5), draws::ge(100, 5)};
    ASSERT_TRUE(draws::seek(w));
    host_lostintime();
    EXPECT_EQ(unitfx(a, UFX_INSANE), 3);
    EXPECT_GT(unitfx(b, UFX_INSANE), 0);
    ASSERT_TRUE(draws::seek({draws::eq(100, 33), draws::any(100)}));
    int before = unitfx(a, UFX_INSANE);
    host_lostintime();
    EXPECT_EQ(unitfx(a, UFX_INSANE), before);
    EXPECT_NE(logtext().find("host: lostintimeandspace\n"), std::string::npos);
}

TEST_F(Lost, WhoDiesInTheVoid)
{
    typefx(type, UFX_VOIDBEING, 1000);  // no madness: one draw each
    int troop = newunit(type, 1, LOSTINVOID), c = lostcom(LOSTINVOID);
    int elsewhere = newunit(type, 1, INFERNO);
    // Both draw below 20: the troop dies; the commander is only attacked,
    // and an attack off the map stages nothing (its horror is chosen, -1).
    std::vector<draws::want> w = {draws::any(100), draws::any(100), draws::lt(100, 20), draws::lt(100, 20),
                                  draws::lt(100, 25), draws::ge(100, 5), draws::eq(2, 0), draws::ge(100, 5)};
    ASSERT_TRUE(draws::seek(w));
    host_lostintime();
    EXPECT_LE(unit[troop].hp, 0);
    EXPECT_GT(unit[body(c)].hp, 0);
    EXPECT_EQ(unit[body(c)].lnr, LOSTINVOID);
    EXPECT_GT(unit[elsewhere].hp, 0);
    EXPECT_EQ(logtext().find("Monsterassassination"), std::string::npos);
}

TEST_F(Lost, TheReturnFromTimeAndSpace)
{
    struct Case {
        const char *name;
        int astral;
        std::vector<draws::want> steer;
        int dest;  // 0: stays lost
        bool feeble, wiser;
    } cases[] = {
        // Pass 1 and 2 draw first: no madness (a void being), no death.
        {"home, with a feeble mind", 0,
         {draws::lt(100, 5), draws::lt(100, 10), draws::eq(4, 3), draws::lt(100, 50), draws::ge(100, 30)}, 4, true,
         false},
        {"anywhere, his mind whole, wiser", 1,
         {draws::lt(100, 5), draws::ge(100, 30), draws::eq(10, 6), draws::ge(100, 40), draws::lt(100, 30)}, 7, false,
         true},
        {"an astral master goes home more often", 2,
         {draws::lt(100, 5), {100, [](int r) { return r >= 30 && r < 50; }}, draws::eq(4, 1), draws::ge(100, 30),
          draws::lt(100, 30)},
         2, false, true},
        {"at 5 always home, never feeble, no wiser", 5,
         {draws::lt(100, 5), draws::any(100), draws::eq(4, 3), draws::any(100)}, 4, false, false},
    };
    for (const Case &c : cases) {
        fresh();
        type = newtype(500);
        typefx(type, UFX_VOIDBEING, 1000);  // no madness while lost: 100 / 1000 = 0
        for (int l = 1; l <= nbrlands; l++) land[l].owner = land[l].castle = int8_t(l <= 4 ? 1 : 25);
        int k = lostcom(LOSTINVOID, c.astral);
        std::vector<draws::want> w = {draws::any(100), draws::ge(100, 20)};
        for (const draws::want &d : c.steer) w.push_back(d);
        ASSERT_TRUE(draws::seek(w)) << c.name;
        int u = body(k);
        host_lostintime();
        ASSERT_EQ(unit[u].lnr, c.dest) << c.name;
        EXPECT_EQ((unit[u].aff & AFF_FEEBLEMIND) != 0, c.feeble) << c.name;
        EXPECT_EQ(com[k].paths[4], c.astral + c.wiser) << c.name;
        EXPECT_EQ(unitfx(u, UFX_INSANE) > 0, c.wiser) << c.name;
        std::vector<std::string> told = reports(1);
        ASSERT_GE(told.size(), 1u) << c.name;
        std::string text = "Wanderer0 returned\n\nWanderer0 who was lost in time and space has now returned to Land" +
                           std::to_string(c.dest) + ". ";
        if (c.wiser) text += "The experience led Wanderer0 to an increased understandings of the astral world. ";
        EXPECT_EQ(told[0], text) << c.name;
        EXPECT_EQ(mess[0].kind, MSG_LAND);
        EXPECT_EQ(mess[0].value[0], c.dest);
        // A foreign province without defenders falls to him.
        EXPECT_EQ(land[c.dest].owner, 1) << c.name;
    }
}

TEST_F(Lost, NoWayHomeForANationWithoutLand)
{
    for (int l = 1; l <= nbrlands; l++) land[l].owner = land[l].castle = 25;
    typefx(type, UFX_VOIDBEING, 1000);
    int k = lostcom(LOSTINVOID, 3);
    int troop = newunit(type, 1, LOSTINVOID);
    // Home (70 of 70): nowhere, he stays; the troop lands anywhere and is
    // told nothing.
    ASSERT_TRUE(draws::seek({draws::any(100), draws::any(100), draws::ge(100, 20), draws::ge(100, 20),
                             draws::lt(100, 5), draws::lt(100, 70), draws::lt(100, 5), draws::ge(100, 10),
                             draws::eq(10, 2), draws::ge(100, 50)}));
    host_lostintime();
    EXPECT_EQ(unit[body(k)].lnr, LOSTINVOID);
    EXPECT_EQ(unit[troop].lnr, 3);
    for (const std::string &t : reports(1)) EXPECT_EQ(t.find("returned"), std::string::npos) << t;
    EXPECT_EQ(land[3].owner, 1) << "the troop took the empty province";
}

TEST_F(Lost, TheHells)
{
    // Many of each kind, to see the chances at work from a fixed seed.
    std::vector<int> troops, lords;
    for (int i = 0; i < 100; i++) {
        troops.push_back(newunit(type, 1, i % 2 ? INFERNO : COCYTOS, 500));
        lords.push_back(lostcom(i % 2 ? INFERNO : COCYTOS));
        for (int p : {0, 1, 2, 3}) com[lords.back()].paths[p] = 2;
    }
    int safe = newunit(type, 1, 3, 500);
    typefx(type, UFX_INFERNORETURN, 92);  // Inferno lets them all go
    host_lostinhell();
    EXPECT_EQ(unit[safe].hp, 500);
    int dead = 0;
    for (int u : troops) dead += unit[u].hp <= 0;
    EXPECT_GT(dead, 30);
    EXPECT_LT(dead, 70);
    // Every lord lives (attacks off the map stage nothing); all of Inferno's
    // came back, Cocytos kept most of its own (8 in 100).
    int back = 0, cocytos = 0, wiser = 0;
    for (int c : lords) {
        const unitrec &u = unit[body(c)];
        EXPECT_GT(u.hp, 0);
        if (u.lnr >= 1) back++;
        if (u.lnr == COCYTOS) cocytos++;
        // Fire (path 0) from Inferno, water (2) from Cocytos; air and earth
        // stay.
        wiser += com[c].paths[0] == 3 || com[c].paths[2] == 3;
        EXPECT_EQ(com[c].paths[1], 2);
        EXPECT_EQ(com[c].paths[3], 2);
    }
    EXPECT_GE(back, 50);
    EXPECT_GT(cocytos, 35);
    EXPECT_GT(wiser, 0);
    EXPECT_LT(wiser, 20);
    std::vector<std::string> told = reports(1);
    EXPECT_EQ(int(told.size()), back);
    int inferno = 0, gains = 0;
    for (const std::string &t : told) {
        inferno += t.find(" who was banished to Inferno has found a way back to to ") != std::string::npos;
        gains += t.find(". The experience led Wanderer") != std::string::npos &&
                 (t.find("increased understanding of fire magic. ") != std::string::npos ||
                  t.find("increased understanding of water magic. ") != std::string::npos);
    }
    EXPECT_EQ(inferno, 50);
    EXPECT_EQ(gains, wiser);
    EXPECT_EQ(logtext().find("Monsterassassination"), std::string::npos);
}

TEST_F(Lost, AHostileAstralMageSeversTheCord)
{
    for (int l = 1; l <= nbrlands; l++) land[l].owner = 2;
    int s = newcom(type, 1, 6);
    snprintf(com[s].name, sizeof com[s].name, "Seer");
    int plain = newcom(type, 2, 4), own = newcom(type, 1, 4), mage = newcom(type, 2, 4), dead = newcom(type, 2, 4),
        second = newcom(type, 2, 4);
    snprintf(com[mage].name, sizeof com[mage].name, "Watcher");
    com[own].paths[4] = 5;
    com[mage].paths[4] = 2;
    com[dead].paths[4] = 5;
    unit[body(dead)].hp = 0;
    com[second].paths[4] = 3;
    // The plain hostile commander rolls too, but 40 x 0 never succeeds; the
    // mage's 79 is below 80; the second is not asked.
    ASSERT_TRUE(draws::seek({draws::any(100), draws::eq(100, 79)}));
    EXPECT_EQ(draws::count([s] { EXPECT_EQ(acc(s, 4, -1), 1); }), 2);
    EXPECT_TRUE(unit[body(s)].aff & AFF_FEEBLEMIND);
    ASSERT_EQ(reports(1).size(), 1u);
    EXPECT_EQ(reports(1)[0], "A hostile mage discovered Seer's astral cord and severed it. Seer became feeble minded "
                             "and will probably never fully recover.");
    ASSERT_EQ(reports(2).size(), 1u);
    EXPECT_EQ(reports(2)[0], "Watcher discovered a hostile mage scrying upon your land. Watcher severed the astral "
                             "cord of the mage called Seer. This will probably render the enemy insane for life.");
    for (int m = 0; m <= highestmsg; m++) EXPECT_EQ(mess[m].kind, MSG_COM);
    EXPECT_EQ(mess[0].value[0], s);
    EXPECT_EQ(mess[1].value[0], mage);

    // The news goes on the report the scryer has open; no success, no news.
    clearmsgs();
    unit[body(s)].aff = 0;
    int open = newmsg(-1, 1, MSG_LAND, 4);
    t2msg(open, "Scrying. ");
    com[second].paths[4] = 0;
    ASSERT_TRUE(draws::seek({draws::any(100), draws::eq(100, 80)}));
    EXPECT_EQ(draws::count([s, open] { EXPECT_EQ(acc(s, 4, open), 0); }), 3);
    EXPECT_STREQ(mess[open].text, "Scrying. ");
    EXPECT_EQ(highestmsg, open);
    EXPECT_EQ(unit[body(s)].aff, 0u);
    com[second].paths[4] = 3;  // 120 of 100
    ASSERT_TRUE(draws::seek({draws::any(100), draws::ge(100, 80)}));
    EXPECT_EQ(acc(s, 4, open), 1);
    EXPECT_EQ(std::string(mess[open].text).rfind("Scrying. A hostile mage discovered Seer's", 0), 0u);
    // Where no hostile commander stands there is nothing to draw.
    EXPECT_EQ(draws::count([s] { EXPECT_EQ(acc(s, 6, -1), 0); }), 0);
    com[s].unr = -1;
    EXPECT_EXIT(acc(s, 4, -1), testing::ExitedWithCode(1), "acc: bad unr");
    (void)plain;
}

}  // namespace
