// Blasts: the squares and victims they reach, their hit test, what they
// show, the summons and lasting effects they leave, blasts set off inside
// blasts, and blasts between battles.
#include <gtest/gtest.h>

#include <functional>
#include <set>

#include "battle/damage/battlespr.h"
#include "battle/damage/blast.h"
#include "battle/damage/btlfx.h"
#include "battle/damage/damage.h"
#include "battle/round/missiles.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/terrain.h"
#include "core/state/btlstate.h"

namespace {

class Blasts : public BattleWorld {
public:
    int t = 0;
    void SetUp() override
    {
        BattleWorld::SetUp();
        t = troop(1, 100);
    }
    // n units of the owner deployed in a row from (x, y).
    std::vector<int> row(int owner, int n, int x, int y, int hp = 100)
    {
        std::vector<int> us;
        for (int i = 0; i < n; i++) {
            us.push_back(onfield(t, owner, x + i, y, hp));
        }
        return us;
    }
    static int marked(int u) { return unitfx(u, UFX_PRECBONUS); }
};

// The battlefield-wide areas: one draw for each living unit of 662..665,
// then the squares they show; 666 takes everyone without a draw.
TEST_F(Blasts, TheWholeField)
{
    prepare(FIELD, 1, 2);
    std::vector<int> mine = row(1, 6, 5, 5), theirs = row(2, 5, 5, 8);
    int away = newunit(t, 2, FIELD + 1);
    int caster = mine[0];
    struct Case {
        int aoe, spec;
        int shown;  // squares shown per 25 columns
        bool all, ownonly;
    } cases[] = {
        {662, 0, 10, false, false}, {663, 0, 75, false, false}, {664, 0, 20, false, false},
        {665, 0, 50, false, false}, {666, 0, 100, true, false}, {666, 0x400000, 0, true, true},
        {663, 0x400000, 75, false, true},
    };
    int w = bgsize.w;
    for (const Case &c : cases) {
        for (int u = 0; u <= highestunit; u++) addunitfx(u, UFX_PRECBONUS, -marked(u), 1);
        // Effect 600 marks the victims; nothing is shown.
        seedrnd(1234);
        blastsquare(caster, 5, 5, UFX_PRECBONUS, c.aoe, 600, c.spec, -1, 0, 1, -1);
        int taken = 0;
        for (int u : mine) taken += marked(u) > 0;
        for (int u : theirs) {
            if (c.ownonly) {
                EXPECT_EQ(marked(u), 0) << c.aoe;
            }
            taken += marked(u) > 0;
        }
        EXPECT_EQ(marked(away), 0);
        if (c.all) {
            EXPECT_EQ(taken, c.ownonly ? 6 : 11) << c.aoe;
        }
        // The same choice shown, without a victim's draws: one draw per
        // unit (not for 666), two for the place of each square shown, and
        // each explosion two (the square of every victim and the others).
        clearmissiles();
        seedrnd(1234);
        rngstaterec from = rngstate;
        blastsquare(caster, 5, 5, UFX_PRECBONUS, c.aoe, 0, c.spec, 120, 3, 1, -1);
        int squares = c.shown * w / 25;
        EXPECT_EQ(drawsfrom(from), (c.all ? 0 : 11) + 4 * squares + 2 * taken) << c.aoe << " " << c.spec;
    }
}

TEST_F(Blasts, AnAreaWalksToItsSquares)
{
    prepare(FIELD, 1, 2);
    for (int seed = 0; seed < 40; seed++) {
        for (auto [x, y, n] : {std::tuple{20, 15, 5}, {1, 1, 5}, {30, 10, 40}, {58, 28, 9}}) {
            int xs[100], ys[100];
            seedrnd(seed);
            int k = blastwalk(x, y, n, xs, ys, 100);
            EXPECT_LE(k, n);
            std::set<std::pair<int, int>> seen;
            for (int i = 0; i < k; i++) {
                EXPECT_TRUE(xs[i] > 0 && xs[i] < bgsize.w - 1 && ys[i] > 0 && ys[i] < bgsize.h - 1);
                EXPECT_TRUE(seen.insert({xs[i], ys[i]}).second) << "no square twice";
            }
            EXPECT_EQ(xs[0], x) << "the landing square first";
            EXPECT_EQ(ys[0], y);
            if (x == 20) {
                EXPECT_EQ(k, n) << "room enough in the middle";
            }
        }
    }
    // Off the field's inside nothing is kept, but the walk is made.
    int xs[10], ys[10];
    seedrnd(3);
    rngstaterec from = rngstate;
    EXPECT_EQ(blastwalk(0, 0, 3, xs, ys, 10), 0);
    EXPECT_GE(drawsfrom(from), 4);
}

TEST_F(Blasts, OneUnitOfTheSquare)
{
    prepare(FIELD, 1, 2);
    std::vector<int> us = row(2, 1, 10, 10);
    int v = us[0];
    addunitfx(v, UFX_AIRSHIELD, 100, 0);
    int caster = row(1, 1, 5, 5)[0];
    for (int seed = 0; seed < 30; seed++) {
        addunitfx(v, UFX_PRECBONUS, -marked(v), 1);
        seedrnd(seed);
        blastsquare(caster, 10, 10, UFX_PRECBONUS, 0, 600, 0x4000, -1, 0, 1, -1);
        EXPECT_EQ(marked(v), 1) << "0x4000 never misses";
        seedrnd(seed);
        blastsquare(caster, 10, 10, UFX_PRECBONUS, 0, 600, 0, -1, 0, 1, -1);
        EXPECT_EQ(marked(v), 1) << "the air shield turns it";
    }
    // The draws: which unit, the two rolls, the air shield.
    seedrnd(7);
    rngstaterec from = rngstate;
    blastsquare(caster, 10, 10, UFX_PRECBONUS, 0, 0, 0x4000, -1, 0, 1, -1);
    int n = drawsfrom(from);
    EXPECT_GE(n, 6);  // rnd(count), two open 2d6, rnd(100)
    seedrnd(7);
    blastsquare(caster, 11, 10, UFX_PRECBONUS, 0, 0, 0, -1, 0, 1, -1);
    EXPECT_EQ(drawsfrom(rngstaterec(from)), 0) << "an empty square draws nothing";
}

TEST_F(Blasts, ACommunionSharesTheSpell)
{
    int mage = troop(1, 10);
    auto caster = [&](uint32_t ben, int owner, int paths) {
        int c = newcom(mage, owner, FIELD);
        com[c].paths[0] = (int8_t)paths;
        unit[body(c)].ben |= ben;
        return body(c);
    };
    int master = caster(0x20000000, 1, 2);
    int slave = caster(0x40000000, 1, 1);
    int notslave = caster(0, 1, 1);
    int nomage = caster(0x40000000, 1, 0);
    int foreign = caster(0x40000000, 2, 1);
    int keeper = newunit(538, 1, FIELD);
    prepare(FIELD, 1, 2);
    // A communion is made in battle: the reset before it ends any other.
    unit[master].ben |= 0x20000000;
    for (int u : {slave, nomage, foreign}) unit[u].ben |= 0x40000000;
    for (int u : {master, slave, notslave, nomage, foreign, keeper}) btlunitadd(u);
    ASSERT_EQ(deploy(master, 5, 5), 1);
    blastsquare(master, 5, 5, UFX_PRECBONUS, 0, 600, 0, -1, 0, 1, -1);
    EXPECT_EQ(marked(master), 1);
    EXPECT_EQ(marked(slave), 1);
    EXPECT_EQ(marked(keeper), 1);
    EXPECT_EQ(marked(notslave), 0);
    EXPECT_EQ(marked(nomage), 0);
    EXPECT_EQ(marked(foreign), 0);
    // Without the communion the caster alone.
    ASSERT_EQ(deploy(notslave, 8, 5), 1);
    blastsquare(notslave, 8, 5, UFX_PRECBONUS, 0, 600, 0, -1, 0, 1, -1);
    EXPECT_EQ(marked(notslave), 1);
    EXPECT_EQ(marked(slave), 1);
}

TEST_F(Blasts, Summons)
{
    int walker = troop(2, 10), swimmer = troop(2, 10), ghost = troop(2, 10), leader = troop(2, 10);
    monster[swimmer].mflags = MF_AQUATIC;
    monster[ghost].mflags = MF_ILLUSION;
    int caster = newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    ASSERT_EQ(deploy(caster, 5, 5), 1);
    casttmpsqd = 200 * 5000 + 17;
    auto made = [](int before) { return highestunit > before ? highestunit : -1; };

    int before = highestunit;
    blastsquare(caster, 20, 10, walker, 0, 1, 0, -1, 0, 1, -1);
    int u = made(before);
    ASSERT_GE(u, 0);
    EXPECT_EQ(unit[u].type, walker);
    EXPECT_EQ(unit[u].owner, 1);
    EXPECT_EQ(unit[u].tmp, 1);
    EXPECT_EQ(unit[u].snr, casttmpsqd);
    EXPECT_EQ(unit[u].lnr, FIELD);
    EXPECT_LE(std::abs(unit[u].x - 20), 2);
    before = highestunit;
    blastsquare(caster, 20, 10, ghost, 0, 1, 0, -1, 0, 1, -1);
    EXPECT_TRUE(unit[made(before)].ben2 & 0x1000000) << "an illusion";

    // From the corpses: none when there are none.
    land[FIELD].corpses[1] = 0;
    before = highestunit;
    blastsquare(caster, 20, 10, -1, 0, 1, 0, -1, 0, 1, -1);
    EXPECT_EQ(highestunit, before);
    land[FIELD].corpses[1] = 3;
    blastsquare(caster, 20, 10, -1, 0, 1, 0, -1, 0, 1, -1);
    ASSERT_GE(made(before), 0);
    EXPECT_TRUE(monster[unit[highestunit].type].mflags & MF_UNDEAD);

    // At the edge of the field.
    before = highestunit;
    blastsquare(caster, 20, 10, walker, 0, 43, 0, -1, 0, 1, -1);
    u = made(before);
    ASSERT_GE(u, 0);
    EXPECT_TRUE(unit[u].y <= 2 || unit[u].y >= bgsize.h - 3) << unit[u].y;

    // For the monster side, without squad; a commander of a summon.
    before = highestunit;
    blastsquare(caster, 20, 10, walker, 0, 31, 0, -1, 0, 1, -1);
    u = made(before);
    ASSERT_GE(u, 0);
    EXPECT_EQ(unit[u].owner, 24);
    EXPECT_EQ(unit[u].snr, -1);
    int coms = highestcom;
    blastsquare(caster, 20, 10, leader, 0, 21, 0, -1, 0, 1, -1);
    ASSERT_EQ(highestcom, coms + 1);
    EXPECT_EQ(unit[com[highestcom].unr].type, leader);
    EXPECT_EQ(unit[com[highestcom].unr].tmp, 1);

    // No owner: nothing, with a warning.
    before = highestunit;
    blastsquare(-1, 20, 10, walker, 0, 1, 0, -1, 0, 1, -1);
    blastsquare(-1, 20, 10, walker, 0, 43, 0, -1, 0, 1, -1);
    EXPECT_EQ(highestunit, before);
    std::string log = logtext();
    EXPECT_NE(log.find("***** Warning: summon without owner!!!"), std::string::npos);
    EXPECT_NE(log.find("***** Warning bordsummon without owner!!!"), std::string::npos);
    casttmpsqd = -1;

    // Called to the sea, a land being drowns; a swimmer lives.
    geo[FIELD].spec = GEO_SEA;
    before = highestunit;
    blastsquare(caster, 20, 10, walker, 0, 1, 0, -1, 0, 1, -1);
    EXPECT_LE(unit[made(before)].hp, 0);
    before = highestunit;
    blastsquare(caster, 20, 10, swimmer, 0, 1, 0, -1, 0, 1, -1);
    EXPECT_GT(unit[made(before)].hp, 0);
}

TEST_F(Blasts, UnleashedHorrors)
{
    int caster = newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    ASSERT_EQ(deploy(caster, 5, 5), 1);
    addench(57, -1, -1, 1000);
    seedrnd(seedwhere([] { return rnd(100) < 25; }));
    int before = highestunit;
    blastsquare(caster, 20, 10, 307, 0, 31, 0, -1, 0, 1, -1);
    EXPECT_EQ(unit[highestunit].type, 308) << "raised one step";
    EXPECT_EQ(highestunit, before + 1);
    int coms = highestcom;
    // An empty square: the blast draws nothing before the summon's chance.
    seedrnd(seedwhere([] { return rnd(100) < 25; }));
    blastsquare(caster, 40, 20, 308, 0, 31, 0, -1, 0, 1, -1);
    ASSERT_EQ(highestcom, coms + 1);
    int h = unit[com[highestcom].unr].type;
    EXPECT_TRUE(h == 651 || h == 1148 || h == 1151) << h;
    EXPECT_EQ(unit[com[highestcom].unr].owner, 1);
    seedrnd(seedwhere([] { return rnd(100) >= 25; }));
    blastsquare(caster, 30, 5, 307, 0, 31, 0, -1, 0, 1, -1);
    EXPECT_EQ(unit[highestunit].type, 307);
}

// A lasting effect stays on its squares and blasts again at the end of its
// owner's rounds.
TEST_F(Blasts, LastingEffects)
{
    prepare(FIELD, 1, 2);
    std::vector<int> us = row(2, 1, 12, 12, 1000);
    int caster = row(1, 1, 4, 4)[0];
    seedrnd(11);
    blastsquare(caster, 12, 12, UFX_PRECBONUS, 3, 1600, 0, 140, 3, 1, -1);
    int n = bview.spritepool + 1;
    ASSERT_GE(n, 1);
    ASSERT_LE(n, 3);
    EXPECT_EQ(battlespr[0].x, 12);
    EXPECT_EQ(battlespr[0].repblast, 600);
    EXPECT_EQ(battlespr[0].owner, 1);
    EXPECT_EQ(battlespr[0].caster, caster);
    EXPECT_EQ(battlespr[0].kind, 140);
    EXPECT_EQ(marked(us[0]), 0) << "nothing yet";
    repeatblasts(2);
    EXPECT_EQ(marked(us[0]), 0) << "not the other side's round";
    repeatblasts(1);
    EXPECT_EQ(marked(us[0]), 1);
    repeatblasts(1);
    EXPECT_EQ(marked(us[0]), 2);
    // Without a sprite of its own it shows the default.
    blastsquare(caster, 12, 12, 1, 1, 1002, 0, -1, 0, 1, -1);
    EXPECT_EQ(battlespr[bview.spritepool].kind, 202);
    EXPECT_EQ(battlespr[bview.spritepool].frames, 4);
    battlespr[bview.spritepool].repblast = 0;
    EXPECT_EXIT(repeatblasts(1), testing::ExitedWithCode(1), "non repeating effect sprite");
}

// A blast that kills a burster sets off a blast inside its own victim loop,
// which kills another; every loop finishes its own victims.
TEST_F(Blasts, BlastsInsideBlasts)
{
    prepare(FIELD, 1, 2);
    std::vector<int> bursters = row(2, 2, 10, 10, 1);
    for (int b : bursters) unit[b].ben2 |= 1u << 26;
    std::vector<int> far = row(2, 4, 40, 20, 5000);
    int caster = row(1, 1, 2, 2, 5000)[0];
    dbglevel = 2;
    blastsquare(caster, 10, 10, 40, 666, 2, 0x80, -1, 0, 1, -1);
    for (int b : bursters) {
        EXPECT_LE(unit[b].hp, 0);
        EXPECT_FALSE(unit[b].ben2 & (1u << 26)) << "a burst comes once";
    }
    // The far units were hit by the field-wide blast alone: its loop went
    // on after the bursts.
    for (int u : far) EXPECT_LT(unit[u].hp, 5000) << u;
    std::string log = logtext();
    int bursts = 0;
    for (size_t p = log.find("aoe35"); p != std::string::npos; p = log.find("aoe35", p + 1)) bursts++;
    EXPECT_EQ(bursts, 2);
}

// Between battles a blast reaches no square: nothing on the field or in
// the squads changes; damage draws as it does in a battle.
TEST_F(Blasts, BetweenBattles)
{
    std::vector<int> us;
    prepare(FIELD, 1, 2);
    us = row(2, 3, 10, 10, 50);
    batland = -1;
    int32_t grid[BGSLOTS];
    memcpy(grid, bg[10][10], sizeof grid);
    int sprites = bview.spritepool;
    for (int aoe : {0, 1, 5, 663}) {
        clearmissiles();
        blastsquare(-1, 10, 10, 30, aoe, 2, 0x80, 120, 3, 1, -1);
        EXPECT_EQ(memcmp(grid, bg[10][10], sizeof grid), 0) << aoe;
        EXPECT_EQ(hghmissile, -1) << "nothing shown";
        for (int u : us) {
            EXPECT_EQ(unit[u].hp, 50) << aoe;
            EXPECT_EQ(unit[u].mprob, 0);
        }
    }
    blastsquare(-1, 10, 10, 30, 3, 1002, 0, 120, 3, 1, -1);
    EXPECT_EQ(bview.spritepool, sprites) << "no lasting effect";
    // A wound draws the same whether a battle runs or not (for a unit off
    // the field, which shows no splash).
    for (int seed : {1, 50, 900}) {
        int a = newunit(t, 2, FIELD, 50), b = newunit(t, 2, FIELD, 50);
        unit[a].x = unit[a].y = unit[b].x = unit[b].y = -1;
        batland = -1;
        seedrnd(seed);
        damage(a, 20, 0, 0);
        int after = peekrnd(100000);
        batland = FIELD;
        seedrnd(seed);
        damage(b, 20, 0, 0);
        EXPECT_EQ(peekrnd(100000), after) << seed;
        EXPECT_EQ(unit[a].hp, unit[b].hp);
    }
    batland = -1;
}

// A blast on a field set up for battle: who dies, who bursts, who takes a
// new shape, and the draws it makes.
TEST_F(Blasts, OnAPreparedField)
{
    int first = -1;
    for (int run = 0; run < 2; run++) {
        reset();
        ntypes = 0;
        nbrlands = 12;
        t = troop(1, 100);
        int big = troop(2, 400), grunt = troop(1, 10), shifter = troop(1, 10), burster = troop(1, 10);
        int ghoul = troop(1, 5000);
        monster[ghoul].mflags = MF_UNDEAD;
        monster[ghoul].mr = 0;  // the burst tests magic resistance
        typefx(shifter, UFX_SHAPECHANGE, big);
        int g = newunit(grunt, 2, FIELD, 10), s = newunit(shifter, 2, FIELD, 10), b = newunit(burster, 2, FIELD, 10);
        unit[b].ben2 |= 1u << 26;
        int near = newunit(ghoul, 2, FIELD, 5000);
        int caster = newunit(t, 1, FIELD);
        prepare(FIELD, 2, 1);
        for (int u : {g, s, b}) ASSERT_EQ(deploy(u, 20, 10), 1);
        ASSERT_EQ(deploy(near, 21, 10), 1);
        ASSERT_EQ(deploy(caster, 5, 5), 1);
        seedrnd(4243);
        rngstaterec from = rngstate;
        blastsquare(caster, 20, 10, 30, 1, 2, 0x80, 120, 3, 1, -1);
        animmissiles();
        EXPECT_LE(unit[g].hp, 0);
        EXPECT_EQ(unit[s].type, big) << "a new shape takes the fall";
        EXPECT_GT(unit[s].hp, 0);
        EXPECT_EQ(btlstate.shape[0], s);
        EXPECT_LE(unit[b].hp, 0);
        EXPECT_LT(unit[near].hp, 5000) << "the burst reached the undead on the next square";
        int n = drawsfrom(from);
        // Counted once: the blast, three victims' rolls and wounds, a burst
        // over 35 squares with its explosions, the death cries.
        if (run == 0) first = n;
        EXPECT_EQ(n, first) << "a fresh field draws alike";
        EXPECT_EQ(n, 444);
    }
}

}  // namespace
