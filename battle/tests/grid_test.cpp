// The battlefield grid: its size, putting units into squares, the walks
// that find room near a point, the placement of armies and the weather.
#include <gtest/gtest.h>

#include "battle/damage/btlfx.h"
#include "battle/round/movement.h"
#include "battle/tests/battleworld.h"
#include "core/content/monster.h"
#include "core/rules/create.h"
#include "core/base/rng.h"
#include "core/state/enchlist.h"
#include "core/state/terrain.h"

namespace {

class Grid : public BattleWorld {};

// How many draws lie between two states of the game's generator.

TEST_F(Grid, TheFieldGrowsWithTheArmies)
{
    struct Case {
        int lnr, castle, units, w, h;
    } cases[] = {
        {0, 0, 249, 25, 20},  {0, 0, 250, 60, 30},    {0, 0, 1500, 60, 30},   {0, 0, 1600, 61, 31},
        {0, 0, 13300, 118, 148}, {0, 0, 20300, 118, 218}, {FIELD, 0, 10, 60, 30}, {0, 1, 10, 60, 30},
    };
    int t = troop();
    for (const Case &c : cases) {
        reset();
        nbrlands = 12;
        land[0].fort = 3;  // counts only at the castle
        for (int i = 0; i < c.units; i++) newunit(t, 1, c.lnr);
        newunit(t, 1, c.lnr + 1);  // elsewhere: not counted
        prepare(c.lnr, 1, 2, c.castle);
        EXPECT_EQ(bgsize.w, c.w) << c.units << " in " << c.lnr;
        EXPECT_EQ(bgsize.h, c.h) << c.units << " in " << c.lnr;
        EXPECT_EQ(leftline, c.w / 5 + 2);
        EXPECT_EQ(rightline, c.w - (c.w / 5 + 2));
    }
    dbglevel = 1;
    reset();
    for (int i = 0; i < 1700; i++) newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    EXPECT_NE(logtext().find("Battlefield enlarged to 62 32 (1700 units)"), std::string::npos);
}

TEST_F(Grid, DeployTakesAUnitWhereItFits)
{
    int big = troop(4), mid = troop(3), small = troop(2), none = troop(0), one = troop(1);
    int anchor = newunit(big, 1, FIELD);
    prepare(FIELD, 1, 2);
    ASSERT_EQ(deploy(anchor, 10, 10), 1);
    struct Case {
        int type, owner, x, y, result, atx, aty;
    } cases[] = {
        {mid, 1, 10, 10, -3, -1, -1},   // 4 + 3 > 6
        {small, 2, 10, 10, -2, -1, -1}, // another owner's square
        {small, 1, 10, 10, 1, 10, 10},  // 4 + 2 = 6
        {one, 1, 10, 10, -3, -1, -1},   // full
        {one, 1, 0, 0, 1, 1, 1},        // kept off the border
        {one, 1, 500, -4, 1, 58, 1},
        {one, 1, 20, 7, -4, -1, -1},    // blocked
    };
    bgmask[20 * BGH + 7] = 1;
    for (const Case &c : cases) {
        int u = newunit(c.type, c.owner, FIELD);
        unit[u].x = unit[u].y = -1;
        EXPECT_EQ(deploy(u, c.x, c.y), c.result) << c.x << " " << c.y;
        EXPECT_EQ(unit[u].x, c.atx);
        EXPECT_EQ(unit[u].y, c.aty);
    }
    EXPECT_EQ(squarecount(10, 10), 2);
    EXPECT_EQ(squaresize(10, 10), 6);
    // Six slots of nothing: the seventh finds none.
    for (int i = 0; i < 6; i++) ASSERT_EQ(deploy(newunit(none, 1, FIELD), 30, 5), 1);
    EXPECT_EQ(deploy(newunit(none, 1, FIELD), 30, 5), -1);

    EXPECT_EXIT(deploy(highestunit + 1, 5, 5), testing::ExitedWithCode(1), "deploy: bad unr");
    int dead = newunit(one, 1, FIELD);
    unit[dead].hp = -1;
    EXPECT_EXIT(deploy(dead, 5, 5), testing::ExitedWithCode(1), "deploying dead guy");
}

// A square's size points and the owner of its first unit, which deploy
// asks on every try, are what its units give after every change to them:
// placing, a shape change, leaving, a step, changing hands, a unit made in
// the slot of a corpse that still lies there, the corpses taken off, and a
// new battle on the squares of the last.
TEST_F(Grid, ASquareAnswersForTheUnitsInItAfterEveryChange)
{
    int one = troop(1), two = troop(2), three = troop(3);
    auto differ = [] {
        int n = 0;
        for (int x = 0; x < 40; x++)
            for (int y = 0; y < 40; y++) {
                const int32_t *sq = bg[x][y];
                int sum = 0;
                for (int s = 0; s < BGSLOTS && sq[s] >= 0; s++) sum += monster[unit[sq[s]].type].size;
                int owner = sq[0] >= 0 ? unit[sq[0]].owner : -1;
                if (squaresize(x, y) != sum || squareowner(x, y) != owner) n++;
            }
        return n;
    };
    auto put = [](int type, int owner, int x, int y) {
        int u = newunit(type, owner, FIELD, 50);
        btlunitadd(u);
        EXPECT_EQ(deploy(u, x, y), 1);
        return u;
    };
    prepare(FIELD, 1, 2);
    int a = put(one, 1, 5, 5), b = put(two, 1, 5, 5), c = put(three, 2, 6, 5);
    EXPECT_EQ(differ(), 0) << "placed";
    EXPECT_EQ(squaresize(5, 5), 3);
    EXPECT_EQ(hitunit(-1, b, three, 54, 0, 1, -1, 0), 1);
    EXPECT_EQ(differ(), 0) << "a shape changed";
    EXPECT_EQ(squaresize(5, 5), 4);
    EXPECT_EQ(deploy(put(three, 1, 9, 9), 5, 5), -3) << "no room left by the larger shape";
    bgremove(a);
    EXPECT_EQ(differ(), 0) << "the first left";
    unit[b].ap = 10;
    EXPECT_EQ(move(b, 0, 1, 0), 1);
    EXPECT_EQ(differ(), 0) << "stepped";
    EXPECT_EQ(squareowner(5, 5), -1);
    EXPECT_EQ(hitunit(c, b, 100, 29, 0, 1, -1, 0), 1);
    EXPECT_EQ(unit[b].owner, 2);
    EXPECT_EQ(differ(), 0) << "changed hands";
    int d = put(one, 1, 12, 12), e = put(one, 1, 12, 12);
    unit[d].hp = 0;
    EXPECT_EQ(newunitin(d, three, 2, 1), d);
    EXPECT_EQ(bg[12][12][0], d) << "the corpse's slot was made again where it lay";
    EXPECT_EQ(differ(), 0) << "made in a corpse's slot";
    unit[d].hp = 0;
    removecorpses();
    EXPECT_EQ(bg[12][12][0], e);
    EXPECT_EQ(differ(), 0) << "the corpses taken off";
    prepare(FIELD, 1, 2);
    put(one, 2, 6, 5);
    EXPECT_EQ(differ(), 0) << "the next battle";
    EXPECT_EQ(squaresize(6, 5), 1);
}

TEST_F(Grid, RemovingAUnitMovesTheOthersUp)
{
    int t = troop(1);
    int a = newunit(t, 1, FIELD), b = newunit(t, 1, FIELD), c = newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    for (int u : {a, b, c}) ASSERT_EQ(deploy(u, 4, 4), 1);
    bgremove(b);
    EXPECT_EQ(bg[4][4][0], a);
    EXPECT_EQ(bg[4][4][1], c);
    EXPECT_EQ(bg[4][4][2], -1);
    EXPECT_EQ(unit[b].x, -1);
    EXPECT_EQ(unit[b].y, -1);
    // A unit off the field only forgets its place.
    unit[b].x = 500;
    bgremove(b);
    EXPECT_EQ(unit[b].x, -1);
    EXPECT_EQ(squarecount(4, 4), 2);
}

TEST_F(Grid, DistanceCountsDiagonalsShort)
{
    struct Case {
        int x1, y1, x2, y2, d;
    } cases[] = {
        {0, 0, 5, 5, 8},  {0, 0, 10, 0, 10}, {0, 0, 10, 10, 16}, {3, 3, 3, 3, 0}, {0, 0, 1, 1, 1},
        {0, 0, 4, 4, 6},  {4, 2, 0, 0, 5},   {7, 0, 0, 7, 11},   {0, 20, 0, 0, 20},
    };
    for (const Case &c : cases) {
        EXPECT_EQ(sqdist(c.x1, c.y1, c.x2, c.y2), c.d) << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
        EXPECT_EQ(sqdist(c.x2, c.y2, c.x1, c.y1), c.d);
    }
}

// Units deployed at one point of the middle spread out but stay on their
// own half of the field.
TEST_F(Grid, AWalkKeepsToItsHalf)
{
    int t = troop(6);
    int n = 120;
    int first = highestunit + 1;
    for (int i = 0; i < 2 * n; i++) newunit(t, i < n ? 1 : 2, FIELD);
    prepare(FIELD, 1, 2);
    int mid = bgsize.w / 2;
    for (int i = 0; i < 2 * n; i++) deploy_side(first + i, mid, bgsize.h / 2, i < n ? 0 : 1);
    for (int i = 0; i < 2 * n; i++) {
        const unitrec &u = unit[first + i];
        ASSERT_GE(u.x, 1);
        ASSERT_LE(u.x, bgsize.w - 2);
        ASSERT_GE(u.y, 1);
        ASSERT_LE(u.y, bgsize.h - 2);
        if (i < n) {
            EXPECT_LE(u.x, mid) << i;
        } else {
            EXPECT_GE(u.x, mid) << i;
        }
    }
    // The square at the middle line holds only one side.
    EXPECT_EQ(squarecount(mid, bgsize.h / 2), 1);
}

// A half with no room left ends the walk: the one free square is found
// wherever it is, and with none the program ends with a message.
TEST_F(Grid, AWalkWithNoRoomEnds)
{
    int t = troop(1);
    int u = newunit(t, 1, FIELD);
    prepare(FIELD, 1, 2);
    int w = bgsize.w, h = bgsize.h;
    for (int x = 0; x <= w / 2; x++)
        for (int y = 0; y < h; y++) bgmask[x * BGH + y] = 1;
    bgmask[1 * BGH + (h - 2)] = 0;
    deploy_side(u, 10, 10, 0);
    EXPECT_EQ(unit[u].x, 1);
    EXPECT_EQ(unit[u].y, h - 2);

    bgremove(u);
    bgmask[1 * BGH + (h - 2)] = 1;
    EXPECT_EXIT(deploy_side(u, 10, 10, 0), testing::ExitedWithCode(1), "no space left on bg");
    // Without a half to keep to, the other side of the field takes it.
    deploynear(u, 10, 10);
    EXPECT_GT(unit[u].x, w / 2);
}

TEST_F(Grid, SquadMatesStandTogether)
{
    int t = troop(6);
    int c = army(1, FIELD, t, 8);
    prepare(FIELD, 1, 2);
    int s = com[c].sqd[0];
    int lead = squadfirst(s);
    ASSERT_EQ(deploy(lead, 20, 15), 1);
    for (int u = lead + 1; u <= highestunit; u++) {
        ASSERT_EQ(spiralplace(u, 20, 15, 0), 1);
        EXPECT_LE(std::abs(unit[u].x - 20), 2) << u;
        EXPECT_LE(std::abs(unit[u].y - 15), 2) << u;
    }
    // No two in one square: each fills it.
    for (int u = lead; u <= highestunit; u++) EXPECT_EQ(squarecount(unit[u].x, unit[u].y), 1);
}

TEST_F(Grid, ArmiesDeployOnTheirLines)
{
    int t = troop(1);
    struct Case {
        int lnr, side, cx, cy, sx, sy;
        int comx, comy, sqdx, sqdy;
    } cases[] = {
        // 60 x 30: lines at 14 and 46.
        {FIELD, 0, 4, -2, 6, 3, 18, 13, 20, 18},
        {FIELD, 1, 4, -2, 6, 3, 42, 13, 40, 18},
        // 25 x 20 in the scratch land: lines at 7 and 18, positions halved.
        {0, 0, 4, -2, 6, 3, 9, 9, 10, 11},
        {0, 1, 4, -2, 6, 3, 16, 9, 15, 11},
    };
    for (const Case &k : cases) {
        reset();
        nbrlands = 12;
        int player = k.side == 0 ? 2 : 1;
        int c = army(player, k.lnr, t, 3);
        com[c].cxpos = (int8_t)k.cx;
        com[c].cypos = (int8_t)k.cy;
        com[c].sqdxpos[0] = (int8_t)k.sx;
        com[c].sqdypos[0] = (int8_t)k.sy;
        int loose = newunit(t, player, k.lnr);  // no squad
        prepare(k.lnr, 1, 2);
        deployunits(player, k.lnr, k.side);
        int b = com[c].unr;
        EXPECT_EQ(unit[b].x, k.comx) << k.lnr << " side " << k.side;
        EXPECT_EQ(unit[b].y, k.comy);
        EXPECT_EQ(unit[b].facing, k.side);
        int first = squadfirst(com[c].sqd[0]);
        EXPECT_EQ(unit[first].x, k.sqdx) << k.lnr << " side " << k.side;
        EXPECT_EQ(unit[first].y, k.sqdy);
        EXPECT_EQ(unit[loose].x, k.side == 0 ? leftline : rightline);
        EXPECT_EQ(unit[loose].y, bgsize.h / 2);
        for (int u = 0; u <= highestunit; u++) EXPECT_GE(unit[u].x, 1) << u;
    }
}

TEST_F(Grid, WeatherDrawsOnlyWhatItAsks)
{
    struct Case {
        uint32_t spec;
        bool stormench;
        int heat, growth;
        int draws;
    } cases[] = {
        {0, false, 0, 0, 1},        // the rain test
        {0, false, -1, 2, 1},
        {0, false, -2, 0, 0},       // cold: no test at all
        {0, false, 2, 0, 1},        // the storm test
        {GEO_SEA, false, 2, 0, 0},  // neither under water
        {GEO_SEA, false, 0, 0, 0},
        {0, true, -3, 0, 1},        // the storm enchantment's draw only
        {0, true, 0, 0, 2},         // and the rain test, rain or not
        {0, true, 1, 0, 2},         // and the storm test
        {GEO_SEA, true, 0, 0, 1},
    };
    int t = troop();
    for (const Case &c : cases) {
        reset();
        nbrlands = 12;
        geo[FIELD].spec = c.spec;
        land[FIELD].scale[2] = (int8_t)c.heat;
        land[FIELD].scale[3] = (int8_t)c.growth;
        if (c.stormench) addench(16, -1, -1, 1000);
        newunit(t, 1, FIELD);
        batland = FIELD;
        btlunitsinit(FIELD);
        for (int seed : {0, 77, 300, 4000, 9000}) {
            btlstate.storm = btlstate.rain = btlstate.underwater = 1;
            seedrnd(seed);
            rngstaterec before = rngstate;
            bgsetup(0);
            EXPECT_EQ(drawsfrom(before), c.draws) << c.spec << " " << c.stormench << " " << c.heat;
            EXPECT_EQ(btlstate.underwater, (c.spec & GEO_SEA) ? 1 : 0);
            if (c.draws == 0 || (c.spec & GEO_SEA)) {
                EXPECT_EQ(btlstate.storm, 0);
            }
            if (c.draws == 0 || c.heat < -1) {
                EXPECT_EQ(btlstate.rain, 0);
            }
        }
    }
}

}  // namespace
