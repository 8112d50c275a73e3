// Morale at a round's start: squad tests, the beings only some commanders
// can lead, and the rout of a whole army.
#include <gtest/gtest.h>

#include <cstring>

#include "battle/round/morale.h"
#include "battle/round/newround.h"
#include "battle/round/orders.h"
#include "core/rules/squads.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "gfx/battlemsg/battlemsg.h"

namespace {

class Morale : public BattleWorld {
public:
    static constexpr int ATT = 1, DEF = 2;
    int kind = -1;
    void SetUp() override
    {
        BattleWorld::SetUp();
        prepare(FIELD, DEF, ATT);
        dbglevel = 2;
    }
    int type(int mor = 10)
    {
        int t = troop(1, 10);
        monster[t].mor = (int16_t)mor;
        return t;
    }
    // A unit standing at (x, y) in the battle, not at home.
    int soldier(int t, int owner, int x, int y, int sqd = -1)
    {
        int u = onfield(t, owner, x, y, monster[t].hp);
        unit[u].home = 0;
        unit[u].snr = sqd;
        squadnote(u);
        return u;
    }
    // A commander of the owner at (x, y); its body.
    int leader(int owner, int x, int y, int t = -1)
    {
        int c = newcom(t >= 0 ? t : type(), owner, FIELD);
        int u = body(c);
        unit[u].hp = 10;
        unit[u].home = 0;
        btlunitadd(u);
        EXPECT_EQ(deploy(u, x, y), 1);
        return u;
    }
    void again() { BattleWorld::again(DEF, ATT); }
};

// The army's rout: no fighting commander means 125; losses below a half or
// a quarter of the start 25 and 50; once a side has routed every other
// side stands firm at -40 until the turn rules raise it; the attacker
// breaks from turn 51, the defender from 71; side 24 holds before turn 55.
TEST_F(Morale, Rout)
{
    struct Case {
        const char *what;
        int side, turn;
        bool commander;
        int start;         // the side's hit points after the set-up (now 40, 50 with its commander)
        int routed;        // the side already routed, -1 none
        int autobreak;
        bool troopsbreak, leaderbreaks;
    } cases[] = {
        {"no commander", ATT, 10, false, 40, -1, 125, true, false},
        {"a commander", ATT, 10, true, 40, -1, 0, false, false},
        {"attacker at turn 50", ATT, 50, true, 40, -1, 0, false, false},
        {"attacker at turn 51", ATT, 51, true, 40, -1, 130, true, true},
        {"attacker at turn 61", ATT, 61, true, 40, -1, 140, true, true},
        {"defender at turn 70", DEF, 70, true, 40, -1, 0, false, false},
        {"defender at turn 71", DEF, 71, true, 40, -1, 130, true, true},
        {"defender at turn 81", DEF, 81, true, 40, -1, 140, true, true},
        {"the other routed", ATT, 10, false, 40, DEF, -40, false, false},
        {"the other routed, turn 51", ATT, 51, false, 40, DEF, 130, true, false},
        {"itself routed before", ATT, 10, false, 40, ATT, 125, true, false},
        {"below a quarter", ATT, 10, true, 250, -1, 50, false, true},
        {"below a half", ATT, 10, true, 120, -1, 25, false, false},
        {"below a half, the other routed", ATT, 10, true, 120, DEF, -40, false, false},
        {"side 24 at turn 54", 24, 54, false, 40, -1, 0, false, false},
        {"side 24 at turn 55", 24, 55, false, 40, -1, 125, true, false},
    };
    for (const Case &c : cases) {
        int t = type();
        int troops[4];
        for (int i = 0; i < 4; i++) troops[i] = soldier(t, c.side, 10 + i, 10, c.side * 5000 + 1);
        int chief = c.commander ? leader(c.side, 9, 9) : -1;
        btlstate.turn = c.turn;
        btlstate.starthp[c.side == ATT ? 1 : 0] = c.start;
        sqdsizetab.routed = c.routed;
        armyrout(c.side);
        std::string log = logtext();
        char line[120];
        snprintf(line, sizeof line, "Mrlreport (%s): good%d broken%d autobreak%d turn%d\n",
                 c.side == ATT ? "left" : "right", 4, btlstate.deaths[1], c.autobreak, c.turn);
        EXPECT_EQ(count(log, line), 1) << c.what << "\n" << log;
        for (int u : troops) EXPECT_EQ(unit[u].order == ORD_BROKEN, c.troopsbreak) << c.what;
        if (chief >= 0) EXPECT_EQ(unit[chief].order == ORD_BROKEN, c.leaderbreaks) << c.what;
        bool routs = c.autobreak >= 50;
        EXPECT_EQ(sqdsizetab.routed, routs ? c.side : c.routed) << c.what;
        EXPECT_EQ(btlmsgs.count, routs ? 0 : -1) << c.what;
        if (routs) {
            char msg[120];
            snprintf(msg, sizeof msg, "The armies of %s are routed", sidename(c.side));
            EXPECT_STREQ(btlmsgs.line[0], msg) << c.what;
        }
        EXPECT_EQ(count(log, "Break tests for eveyone"), c.autobreak >= 25 && c.autobreak < 50 ? 1 : 0) << c.what;
        if (c.autobreak == 25)
            for (int u : troops) EXPECT_EQ(unit[u].mprob, 1) << c.what;
        again();
    }
}

// The lines of a rout, and the independents' own message.
TEST_F(Morale, TheWordsOfARout)
{
    struct Case {
        int side;
        bool leaderless;
        const char *msg, *line;
    } cases[] = {
        {ATT, true, "The armies of %s are routed", "Army rout 100 for %s\n"},
        {25, true, "The Independent armies are routed", "Army rout 100 for %s\n"},
        {ATT, false, "The armies of %s are routed", "Army rout 50 for %s (no units left)\n"},
    };
    for (const Case &c : cases) {
        int t = type();
        soldier(t, c.side, 10, 10);
        if (!c.leaderless) leader(c.side, 9, 9);
        if (c.side == 25) prepare(FIELD, 25, ATT);
        btlstate.starthp[c.side == ATT ? 1 : 0] = 1000;
        armyrout(c.side);
        char msg[120], line[120];
        snprintf(msg, sizeof msg, c.msg, sidename(c.side));
        snprintf(line, sizeof line, c.line, sidename(c.side));
        EXPECT_STREQ(btlmsgs.line[btlmsgs.count], msg);
        EXPECT_EQ(count(logtext(), line), 1) << line;
        EXPECT_EQ(count(logtext(), c.side == ATT ? "Mrlreport (left)" : "Mrlreport (right)"), 1);
        again();
    }
}

// A rout of 50 breaks the commanders, except an immortal one while his side
// holds the land's Sovrant, and the fearless.
TEST_F(Morale, WhoStandsWhenTheLeadersBreak)
{
    struct Case {
        uint32_t flags;
        int mor;
        bool sovrant;
        bool breaks;
    } cases[] = {
        {0, 10, false, true},
        {0, 10, true, true},
        {MF_IMMORTAL, 10, false, true},
        {MF_IMMORTAL, 10, true, false},
        {0, 50, false, false},
    };
    for (const Case &c : cases) {
        int t = type(c.mor);
        monster[t].mflags |= c.flags;
        int chief = leader(ATT, 9, 9, t);
        int troop = soldier(type(), ATT, 10, 10, ATT * 5000 + 2);
        btlstate.starthp[1] = 1000;  // far below a quarter left
        if (c.sovrant) {
            land[FIELD].sovnation = ATT;
            land[FIELD].sovstr = 1;
        }
        armyrout(ATT);
        EXPECT_EQ(unit[chief].order == ORD_BROKEN, c.breaks) << c.flags << " " << c.mor << " " << c.sovrant;
        EXPECT_NE(unit[troop].order, ORD_BROKEN);
        again();
    }
}

// A squad with morale problems is tested when its losses and morale call
// for it: (h living of the l it had, morale g, problems m, limit h/2).
// The d4 is always drawn; the test scores 5h/l (rounded) + g + 2d6
// against 13 + 2d6 and a failed one breaks the whole squad.
TEST_F(Morale, SquadTests)
{
    struct Case {
        int h, l, g, m;
        bool due;
    } cases[] = {
        {8, 10, 8, 4, true},   {8, 10, 8, 3, false},  {8, 10, 9, 4, false}, {7, 10, 10, 3, true},
        {7, 10, 11, 3, true},  {7, 10, 12, 3, false}, {6, 10, 30, 3, true}, {6, 10, 30, 2, false},
        {6, 20, 30, 1, true},  {7, 20, 30, 1, false}, {9, 10, 5, 9, false}, {12, 20, 30, 6, true},
    };
    for (const Case &c : cases) {
        int t = type(c.g);
        int sqd = ATT * 5000 + 3;
        std::vector<int> members;
        for (int i = 0; i < c.l; i++) members.push_back(soldier(t, ATT, 5 + i, 5, sqd));
        mksqdsizes();
        for (int i = c.h; i < c.l; i++) unit[members[i]].hp = 0;
        unit[members[1]].mprob = (int16_t)c.m;
        ASSERT_EQ(getfullss(sqd), c.l);
        rngstaterec from = rngstate;
        moraletests(ATT);
        std::string log = logtext();
        char head[100];
        snprintf(head, sizeof head, "Squad %d has %d morale problems (fullss %d limit %d)\n", sqd, c.m, c.l, c.h / 2);
        EXPECT_EQ(count(log, head), 1) << c.h << "/" << c.l << " g" << c.g << " m" << c.m << "\n" << log;
        int q = (5 * c.h + c.l / 2) / c.l;
        char check[100];
        snprintf(check, sizeof check, "Squad %d check:___ goodmorale %d+", sqd, q + c.g);
        size_t at = log.find(check);
        EXPECT_EQ(at != std::string::npos, c.due) << c.h << "/" << c.l << " g" << c.g << " m" << c.m << "\n" << log;
        if (c.due && at != std::string::npos) {
            int good, v, bad, w;
            ASSERT_EQ(sscanf(log.c_str() + at, "Squad %*d check:___ goodmorale %d+%d badmorale %d+%d", &good, &v, &bad, &w),
                      4);
            EXPECT_EQ(bad, 13);
            bool broke = good + v < bad + w;
            for (int i = 0; i < c.h; i++) EXPECT_EQ(unit[members[i]].order == ORD_BROKEN, broke);
        } else {
            EXPECT_EQ(drawsfrom(from), 1) << "only the d4";
            for (int i = 0; i < c.h; i++) EXPECT_NE(unit[members[i]].order, ORD_BROKEN);
        }
        for (int i = 0; i < c.h; i++) EXPECT_EQ(unit[members[i]].mprob, 0);
        again();
    }
}

// A small squad is tested when its d4 reaches its size; a lone unit with a
// problem is always tested.
TEST_F(Morale, SmallSquadsAndLoneUnits)
{
    for (int r = 1; r <= 4; r++) {
        int t = type(30);
        int sqd = ATT * 5000 + 4;
        for (int i = 0; i < 3; i++) soldier(t, ATT, 5 + i, 5, sqd);
        mksqdsizes();
        unit[squadfirst(sqd)].mprob = 1;
        seedrnd(seedwhere([r] { return roll(4) == r; }));
        moraletests(ATT);
        EXPECT_EQ(count(logtext(), "check:___"), r >= 3 ? 1 : 0) << r;
        again();
    }
    int lone = soldier(type(30), ATT, 5, 5);
    unit[lone].mprob = 1;
    moraletests(ATT);
    EXPECT_EQ(count(logtext(), "Squad -1 check:___ goodmorale 35+"), 1) << logtext();
}

// Undead and demons break without a commander who can lead them, magic
// beings likewise; those that answer to nobody never do.
TEST_F(Morale, BeingsWithoutALeader)
{
    struct Case {
        uint32_t kind;       // the troop's leadership bits
        uint32_t leads;      // the commander's
        bool breaks;
    } cases[] = {
        {MF2_UNHOLY, 0, true},
        {MF2_UNHOLY, MF2_OKUNDEADLEADER, false},
        {MF2_UNHOLY, MF2_OKMAGICLEADER, true},
        {MF2_MAGICBEING, 0, true},
        {MF2_MAGICBEING, MF2_OKMAGICLEADER, false},
        {MF2_MAGICBEING | MF2_UNHOLY, MF2_OKUNDEADLEADER, false},
        {MF2_UNHOLY | MF2_MARKHUNTER, 0, false},
        {MF2_MAGICBEING | MF2_MARKHUNTER, 0, false},
        {0, 0, false},
    };
    for (const Case &c : cases) {
        int lt = type();
        monster[lt].mflags2 |= c.leads;
        int chief = leader(ATT, 9, 9, lt);
        int t = type();
        monster[t].mflags2 |= c.kind;
        int u = soldier(t, ATT, 10, 10, ATT * 5000 + 5);
        leadership(ATT);
        EXPECT_EQ(unit[u].order == ORD_BROKEN, c.breaks) << c.kind << " led by " << c.leads;
        EXPECT_NE(unit[chief].order, ORD_BROKEN);
        // A broken or retreating commander leads nobody.
        unit[u].order = 0;
        unit[chief].order = ORD_RETREAT;
        leadership(ATT);
        EXPECT_EQ(unit[u].order == ORD_BROKEN, c.kind && !(c.kind & MF2_MARKHUNTER)) << c.kind;
        again();
    }
}

}  // namespace
