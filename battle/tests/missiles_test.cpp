// Missiles in flight and the lingering effects on battle squares: what
// making them draws, when they land, and how their pools fill and empty.
#include <gtest/gtest.h>

#include "battle/damage/battlespr.h"
#include "battle/round/missiles.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/spell.h"
#include "core/state/btlstate.h"

namespace {

class Missiles : public BattleWorld {
public:
    void SetUp() override
    {
        BattleWorld::SetUp();
        clearmissiles();
        clearbattlespr();
    }
    // Steps of the pool until the slot has landed.
    static int stepstoland(int slot)
    {
        int steps = 0;
        while (missile[slot].state >= 0 && missile[slot].state <= MS_LANDED && steps < 10000) {
            for (int pass = 1; pass <= 3; pass++) tickspr(slot, 1, 0, pass);
            steps++;
        }
        return steps;
    }
};

TEST_F(Missiles, EachMissileDrawsTwoNumbers)
{
    for (int seed : {3, 400, 0x2a01}) {
        seedrnd(seed);
        rngstaterec start = rngstate;
        int j[4];
        for (int &v : j) v = rnd(7) - 3;
        int after = peekrnd(4096);
        rngstate = start;
        clearmissiles();
        int a = addms(1, 1, 5, 1, 0, 10, 2, -1, 0, 1);
        int b = addmw(2, 2, 9, 9, 1, 10, 2, -1, 0, 7, 0, 0, 3, 2);
        EXPECT_EQ(missile[a].jx, j[0]);
        EXPECT_EQ(missile[a].jy, j[1]);
        EXPECT_EQ(missile[b].jx, j[2]);
        EXPECT_EQ(missile[b].jy, j[3]);
        EXPECT_EQ(peekrnd(4096), after) << "four draws for two missiles";
        // Flying them draws nothing.
        animmissiles();
        EXPECT_EQ(peekrnd(4096), after);
    }
    EXPECT_EQ(missile[0].mirrored, 1);
    EXPECT_EQ(missile[1].shooter, 7);
    EXPECT_EQ(missile[1].owner, 3);
}

TEST_F(Missiles, WhenTheyLand)
{
    struct Case {
        int sx, sy, tx, ty, sprite, speed, steps;
    } cases[] = {
        {5, 5, 5, 5, 10, 1, 1},    // its own square: the first tick
        {5, 5, 9, 2, -1, 1, 1},    // no sprite: at once
        {1, 1, 4, 1, 10, 1, 97},   // 3 squares, 32 ticks each
        {1, 1, 4, 1, 10, 2, 49},   // twice as fast
        {1, 1, 4, 1, 10, 3, 33},
        {1, 1, 4, 1, 10, 0, 97},   // a speed below 1 flies as 1
        {1, 1, 4, 1, 10, 9, 33},
        {2, 8, 4, 3, 10000 + 73, 1, 225},
    };
    for (const Case &c : cases) {
        clearmissiles();
        int m = addms(c.sx, c.sy, c.tx, c.ty, 0, c.sprite, 3, -1, 0, c.speed);
        EXPECT_EQ(stepstoland(m), c.steps) << c.sx << "," << c.sy << " to " << c.tx << "," << c.ty << " speed " << c.speed;
        EXPECT_EQ(missile[m].state, -1) << "no impact: the slot is free at once";
    }
    // With an impact the slot stays while it is shown.
    clearmissiles();
    int m = addms(3, 3, 3, 3, 0, 10, 1, 5, 2, 1);
    EXPECT_EQ(stepstoland(m), 1);
    EXPECT_EQ(missile[m].state, MS_LANDED + 1);
    int shown = 0;
    while (missile[m].state > 0) {
        tickspr(m, 1, 0, 1);
        shown++;
    }
    EXPECT_EQ(shown, 40);
    EXPECT_EQ(tickspr(m, 1, 0, 1), 0) << "a free slot is idle";
    EXPECT_EXIT(tickspr(MAXMISSILES, 1, 0, 1), testing::ExitedWithCode(1), "tickspr: bad ms");
}

TEST_F(Missiles, ThePoolEmptiesWhenAllHaveLanded)
{
    EXPECT_EQ(animmissiles(), 0);
    addms(1, 1, 30, 20, 1, 10, 2, -1, 0, 1);
    addms(1, 1, 2, 1, 0, 10, 2, 7, 3, 2);
    EXPECT_EQ(animmissiles(), 1);
    EXPECT_EQ(hghmissile, -1);
    EXPECT_EQ(animmissiles(), 0);
}

TEST_F(Missiles, AFullPoolDropsNewMissiles)
{
    dbglevel = 1;
    for (int i = 0; i < MAXMISSILES; i++) ASSERT_EQ(addms(1, 1, 2, 2, 0, 10, 1, -1, 0, 1), i);
    rngstaterec full = rngstate;
    EXPECT_EQ(addms(1, 1, 2, 2, 0, 10, 1, -1, 0, 1), -1);
    EXPECT_EQ(addmw(1, 1, 2, 2, 0, 10, 1, -1, 0, -1, 1, 0, 0, 1), -1);
    int u = newunit(troop(), 1, FIELD);
    EXPECT_EQ(addmvspl(u, 1, 0, 2, 2, 1), -1);
    EXPECT_EQ(rngstate.index, full.index) << "a dropped missile draws nothing";
    std::string log = logtext();
    for (const char *line : {"addms: out of spr", "addmw: out of spr", "addmspell: out of spr"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(hghmissile, MAXMISSILES - 1);
}

TEST_F(Missiles, ImpactsOnSquaresAndUnits)
{
    addmssq(4, 4, 5, 0);
    addmssq(-1, 4, 5, 2);
    addmssq(4, 4, -1, 2);
    EXPECT_EQ(hghmissile, -1) << "nothing to show";
    addmssq(4, 5, 1005, 2);
    ASSERT_EQ(hghmissile, 0);
    EXPECT_EQ(missile[0].tx, 4);
    EXPECT_EQ(missile[0].ty, 5);
    EXPECT_EQ(missile[0].state, MS_LANDED);

    int t = troop(1);
    int a = newunit(t, 1, FIELD), b = newunit(t, 1, FIELD), c = newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    for (int u : {a, b, c}) ASSERT_EQ(deploy(u, 7, 8), 1);
    int away = newunit(t, 1, FIELD);
    unit[away].x = unit[away].y = -1;  // off the field
    clearmissiles();
    addmsunit(away, 3, 2);
    addmsunit(c, 3, 0);
    EXPECT_EQ(hghmissile, -1);
    addmsunit(b, 3, 2);
    addmsunit(c, 3, 2);
    ASSERT_EQ(hghmissile, 1);
    // Three units in a square stand at x offsets 5, 22, 13 and y 14, 21, 29.
    EXPECT_EQ(missile[0].jx, 22 - 16);
    EXPECT_EQ(missile[0].jy, 21 - 16);
    EXPECT_EQ(missile[1].jx, 13 - 16);
    EXPECT_EQ(missile[1].jy, 29 - 16);
}

TEST_F(Missiles, SpellsFlyFromTheirCaster)
{
    int t = troop(1);
    int u = newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    ASSERT_EQ(deploy(u, 12, 9), 1);
    int sp = 5;
    spell[sp].flightspr = 10073;
    spell[sp].flightframes = 4;
    for (int speed : {0, 3}) {
        for (int &id : spell[sp].fxid) id = 0;
        if (speed) {
            spell[sp].fxid[0] = 302;
            spell[sp].fxval[0] = speed;
        }
        clearmissiles();
        int m = addmvspl(u, sp, 77, 30, 4, 2);
        const missilerec &r = missile[m];
        EXPECT_EQ(r.sx, 12);
        EXPECT_EQ(r.sy, 9);
        EXPECT_EQ(r.tx, 30);
        EXPECT_EQ(r.sprite, 10073);
        EXPECT_EQ(r.frames, 4);
        EXPECT_EQ(r.arc, 1);
        EXPECT_EQ(r.impact, -1);
        EXPECT_EQ(r.spell, sp);
        EXPECT_EQ(r.splval, 77);
        EXPECT_EQ(r.owner, 2);
        EXPECT_EQ(r.shooter, u);
        EXPECT_EQ(r.speed, speed ? speed : 1);
    }
    EXPECT_EXIT(addmvspl(highestunit + 1, sp, 0, 1, 1, 1), testing::ExitedWithCode(1), "addmvspl: bad unr");
    EXPECT_EXIT(addmvspl(u, -1, 0, 1, 1, 1), testing::ExitedWithCode(1), "addmvspl: bad spellnr");
    EXPECT_EXIT(addmvspl(u, 5001, 0, 1, 1, 1), testing::ExitedWithCode(1), "addmvspl: bad spellnr");
}

TEST_F(Missiles, LingeringEffects)
{
    int a = addbattlespr(3, 4, 120, 5, 0);
    int b = addbattlespr(6, 7, 10054, 1, 1);
    ASSERT_EQ(a, 0);
    ASSERT_EQ(b, 1);
    const battlesprrec &r = battlespr[a];
    EXPECT_EQ(r.x, 3);
    EXPECT_EQ(r.y, 4);
    EXPECT_EQ(r.kind, 120);
    EXPECT_EQ(r.period, 50);
    EXPECT_EQ(r.countdown, -1);
    EXPECT_EQ(r.owner, -1);
    EXPECT_EQ(r.caster, -1);
    EXPECT_EQ(r.repblast, 0);
    EXPECT_GE(battlespr[b].countdown, 0);
    EXPECT_LT(battlespr[b].countdown, 50);
    EXPECT_EQ(bview.spritepool, 1);

    battlespr[a].caster = 9;
    battlespr[b].caster = 9;
    unlinkbattlespr(9);
    EXPECT_EQ(battlespr[a].caster, -1);
    EXPECT_EQ(battlespr[b].caster, -1);

    // Entries with a number of rounds end with their last round; the others
    // stay, and a freed entry is taken first.
    battlespr[a].rounds = 2;
    battlespr[b].rounds = 1;
    battlesprround();
    EXPECT_EQ(battlespr[b].kind, -1);
    EXPECT_EQ(bview.spritepool, 0);
    battlesprround();
    EXPECT_EQ(battlespr[a].kind, -1);
    EXPECT_EQ(bview.spritepool, -1);
    int c = addbattlespr(1, 1, 5, 1, 0), d = addbattlespr(1, 1, 5, 1, 0);
    battlespr[c].kind = -1;
    EXPECT_EQ(addbattlespr(2, 2, 5, 1, 0), c);
    EXPECT_EQ(bview.spritepool, d);

    dbglevel = 1;
    clearbattlespr();
    for (int i = 0; i < MAXBATTLESPR; i++) ASSERT_EQ(addbattlespr(1, 1, 5, 1, 0), i);
    EXPECT_EQ(addbattlespr(1, 1, 5, 1, 0), -1);
    EXPECT_NE(logtext().find("***warning: Out of battlespr!"), std::string::npos);
    clearbattlespr();
    EXPECT_EQ(bview.spritepool, -1);
    EXPECT_EQ(newbattlespr(), 0);
}

}  // namespace
