// Missiles in flight and the lingering effects on battle squares: what
// making them draws, when they land, and how their pools fill and empty.
#include <gtest/gtest.h>

#include "battle/damage/battlespr.h"
#include "battle/round/missiles.h"
#include "battle/tests/battleworld.h"
#include "battle/view/btlview.h"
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

// A flight watched: the steps keep their 5 ms each of the battle's clock,
// a frame moving the view's clock on by 20 ms; under a clock that only the
// missiles' frames move on (250 ms each) a frame shows 50 steps and nothing
// waits. The ticks are those of the flight unseen, whatever is drawn.
struct Watcher {
    static constexpr uint32_t START = 600000;  // ten minutes into the game
    static inline uint32_t clock, frameclock;
    static inline int scenes, missiles, frames, leaveat, slowat;
    struct Case {
        bool byframes;
        int speed, leaveat, slowat, frames;
    };
    static void watch(const Case &c)
    {
        clock = START;
        frameclock = 0;
        scenes = missiles = frames = 0;
        leaveat = c.leaveat, slowat = c.slowat;
        btlview = {};
        btlview.clock = [] { return clock; };
        btlview.wait = [](uint32_t start, int ms) {
            if (clock < start + uint32_t(ms)) clock = start + uint32_t(ms);
        };
        btlview.msscene = [] { scenes++; };
        btlview.missile = [](int) { missiles++; };
        btlview.msframe = [] {
            clock += 20;
            frameclock += 250;
            if (++frames == leaveat) btlstate.watching = 0;
            if (frames == slowat) btlstate.speed = 100;  // 'f' again: back to the normal speed
        };
        if (c.byframes) btlview.msclock = [] { return frameclock; };
        btlstate.speed = c.speed;
        btlstate.watching = 1;
    }
};

TEST_F(Missiles, AWatchedFlightKeepsItsTime)
{
    btlviewhooks keep = btlview;
    int speed = btlstate.speed;
    // 20 squares at speed 1: 641 steps to land and one that finds the pool
    // idle, 3,210 ms of the battle's clock.
    const int flight = 642 * 5;
    const Watcher::Case cases[] = {
        {false, 100, 0, 0, 161},  // a frame each 4 steps, the 20 ms a frame takes
        {false, 300, 0, 0, 54},   // fast: a frame takes 60 ms of the battle's clock
        {true, 100, 0, 0, 13},    // a frame each 250 ms of flight
        {true, 300, 0, 0, 13},
        {false, 100, 3, 0, 3},    // left after the third frame: the rest flown unseen
        {false, 300, 0, 2, 0},    // slowed down in flight: the frames depend on where
        {true, 300, 0, 2, 0},
    };
    clearmissiles();
    addms(1, 1, 21, 1, 0, 10, 2, -1, 0, 1);
    missilejump = false;
    long before = ticksprs;
    animmissiles();
    long unseen = ticksprs - before;
    missilejump = true;
    for (const Watcher::Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "by frames " << c.byframes << " speed " << c.speed << " left at "
                                        << c.leaveat << " slowed at " << c.slowat);
        Watcher::watch(c);
        clearmissiles();
        addms(1, 1, 21, 1, 0, 10, 2, -1, 0, 1);
        before = ticksprs;
        EXPECT_EQ(animmissiles(), 1);
        EXPECT_EQ(ticksprs - before, unseen) << "the ticks of the unseen flight";
        EXPECT_EQ(hghmissile, -1);
        if (c.frames) EXPECT_EQ(Watcher::frames, c.frames);
        EXPECT_EQ(Watcher::scenes, Watcher::frames) << "a scene for each frame";
        // The missile is drawn in the drawn steps only; the last step,
        // which finds the pool idle, may be drawn without it.
        EXPECT_LE(Watcher::missiles, Watcher::frames);
        EXPECT_GE(Watcher::missiles, Watcher::frames - 1);
        int took = int(Watcher::clock - Watcher::START);
        if (c.byframes) {
            EXPECT_EQ(took, 20 * Watcher::frames) << "only the frames took time";
        } else if (c.leaveat) {
            EXPECT_EQ(took, 20 * c.leaveat);
        } else if (c.slowat) {
            EXPECT_GT(took, 2 * flight / 3) << "the rest at the normal speed";
            EXPECT_LE(took, flight + 20) << "no wait for the time of the faster clock";
        } else {
            EXPECT_GE(took, flight * 100 / c.speed - 5) << "the flight took its time";
            EXPECT_LE(took, flight * 100 / c.speed + 20);
        }
    }
    btlview = keep;
    btlstate.speed = speed;
    btlstate.watching = 0;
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
