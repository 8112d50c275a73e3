// Moving on the battlefield: what a step costs and where it leads, striking
// instead of stepping, walking round a wall, and flight.
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "battle/round/movement.h"
#include "battle/tests/battleworld.h"
#include "core/base/binio.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "gfx/terrain/heightfield.h"

namespace {

class Movement : public BattleWorld {
public:
    int t = 0;
    void SetUp() override
    {
        BattleWorld::SetUp();
        t = troop(1, 100);
    }
    int placed(int owner, int x, int y, int type = -1)
    {
        int u = onfield(type < 0 ? t : type, owner, x, y, 100);
        unit[u].ap = 20;
        return u;
    }
};

TEST_F(Movement, WhatAStepCosts)
{
    prepare(FIELD, 1, 2);
    struct Case {
        int dx, dy;
        uint32_t ben2, aff;
        int result, ap, fatiguemin, fatiguemax, facing;
    } cases[] = {
        {1, 1, 0, 0, 1, 17, 0, 0, 0},       {-1, 0, 0, 0, 1, 18, 0, 0, 1},
        {0, 1, 0, 0, 1, 18, 0, 0, 0},       {1, 0, 1u << 2, 0, 1, 19, 0, 0, 0},
        {-1, -1, 1u << 2, 0, 1, 19, 0, 0, 1}, {1, 0, 0, 1u << 5, 1, 17, 1, 4, 0},
        {0, 0, 0, 0, -2, 20, 0, 0, 0},
    };
    for (const Case &c : cases) {
        int u = placed(1, 20, 10);
        unit[u].facing = 0;
        unit[u].ben2 = c.ben2;
        unit[u].aff = c.aff;
        EXPECT_EQ(move(u, c.dx, c.dy, 0), c.result) << c.dx << "," << c.dy;
        EXPECT_EQ(unit[u].ap, c.ap) << c.dx << "," << c.dy;
        EXPECT_GE(unit[u].fatigue, c.fatiguemin);
        EXPECT_LE(unit[u].fatigue, c.fatiguemax);
        EXPECT_EQ(unit[u].facing, c.facing) << "a vertical step keeps the facing";
        if (c.result == 1) {
            EXPECT_EQ(unit[u].x, 20 + c.dx);
            EXPECT_EQ(bg[20 + c.dx][10 + c.dy][0], u);
        }
        bgremove(u);
        unit[u].hp = 0;
    }
}

TEST_F(Movement, StepsThatFail)
{
    prepare(FIELD, 1, 2);
    int u = placed(1, 1, 5);
    EXPECT_EQ(move(u, -1, 0, 0), -1) << "the border is no square to stand on";
    unit[u].ap = 0;
    EXPECT_EQ(move(u, 1, 0, 0), -3);
    unit[u].ap = 5;
    unit[u].fatigue = 100;
    EXPECT_EQ(move(u, 1, 0, 0), -4);
    unit[u].fatigue = 0;
    bgmask[2 * BGH + 5] = 1;
    EXPECT_EQ(move(u, 1, 0, 0), -5);
    EXPECT_EXIT(move(highestunit + 1, 1, 0, 0), testing::ExitedWithCode(1), "move: bad unr");

    // Into an enemy square: a strike, and the mover stays.
    int a = placed(1, 10, 10), e = placed(2, 11, 10);
    EXPECT_EQ(move(a, 1, 0, 0), 2);
    EXPECT_EQ(unit[a].x, 10);
    EXPECT_EQ(bg[11][10][0], e);
    // A full square of its own: refused, unless forced.
    int big = troop(6, 100);
    int own = placed(1, 10, 11, big);
    EXPECT_EQ(move(a, 0, 1, 0), -2) << "refused";
    EXPECT_EQ(move(a, 0, 1, 1), 2) << "forced: struck";
    EXPECT_EQ(unit[a].y, 10);
    EXPECT_EQ(bg[10][11][0], own);
}

// A paralysed or helpless unit takes no step and strikes no blow, asked
// anew at every move: of each unit for itself, and again once it is freed.
TEST_F(Movement, ADisabledUnitStaysWhereItIs)
{
    prepare(FIELD, 1, 2);
    struct Case {
        const char *what;
        void (*disable)(int u);
        void (*free)(int u);
    } cases[] = {
        {"paralysed", [](int u) { unit[u].fxid[1] = UFX_PARALYZED, unit[u].fxval[1] = 3; },
         [](int u) { unit[u].fxval[1] = 0; }},
        {"entangled", [](int u) { unit[u].fxid[0] = UFX_ENTANGLED, unit[u].fxval[0] = 1; },
         [](int u) { unit[u].fxid[0] = 0; }},
        {"helpless", [](int u) { unit[u].aff |= 1u << 14; }, [](int u) { unit[u].aff = 0; }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int held = placed(1, 10, 10), fresh = placed(1, 10, 14);
        c.disable(held);
        EXPECT_EQ(move(held, 1, 0, 0), -6);
        EXPECT_EQ(oneautomove(held, 30, 10, 0), 0);
        EXPECT_EQ(unit[held].x, 10);
        EXPECT_EQ(oneautomove(fresh, 30, 14, 0), 1) << "the next unit is its own";
        EXPECT_EQ(unit[fresh].x, 11);
        EXPECT_EQ(oneautomove(held, 30, 10, 0), 0) << "and the held one is still held";
        EXPECT_EQ(unit[held].x, 10);
        c.free(held);
        EXPECT_EQ(oneautomove(held, 30, 10, 0), 1);
        EXPECT_EQ(unit[held].x, 11);
        for (int u : {held, fresh}) {
            bgremove(u);
            unit[u].hp = 0;
        }
    }
}

TEST_F(Movement, TheImmobileStrikeButNeverWalk)
{
    int rock = troop(1, 100);
    monster[rock].mflags |= MF_IMMOBILE;
    prepare(FIELD, 1, 2);
    int u = placed(1, 10, 10, rock);
    EXPECT_EQ(oneautomove(u, 30, 10, 0), 0);
    EXPECT_EQ(unit[u].x, 10);
    int e = placed(2, 11, 11);
    EXPECT_EQ(automeele(u), 1);
    EXPECT_LT(unit[e].hp + unit[u].ap, 100 + 20) << "it struck";
}

// A unit beside foes strikes the first square of them in its order of
// looking (left, right, the row above, the row below), passes over its own
// side's squares, and takes a corpse that lies first in a square off the
// field before it looks again, striking the foe behind it.
TEST_F(Movement, AutomaticMeleeStrikesTheFirstFoeAroundIt)
{
    struct Case {
        const char *what;
        std::vector<std::pair<int, int>> foes, own;
        std::pair<int, int> corpse;  // a dead foe first in this square, {0, 0} none
        std::pair<int, int> struck;  // {0, 0}: no blow
    } cases[] = {
        {"left", {{-1, 0}}, {}, {0, 0}, {-1, 0}},
        {"right", {{1, 0}}, {}, {0, 0}, {1, 0}},
        {"above left", {{-1, -1}}, {}, {0, 0}, {-1, -1}},
        {"above", {{0, -1}}, {}, {0, 0}, {0, -1}},
        {"above right", {{1, -1}}, {}, {0, 0}, {1, -1}},
        {"below left", {{-1, 1}}, {}, {0, 0}, {-1, 1}},
        {"below", {{0, 1}}, {}, {0, 0}, {0, 1}},
        {"below right", {{1, 1}}, {}, {0, 0}, {1, 1}},
        {"left before right", {{1, 0}, {-1, 0}}, {}, {0, 0}, {-1, 0}},
        {"the row above before the one below", {{0, 1}, {1, -1}}, {}, {0, 0}, {1, -1}},
        {"own squares passed over", {{1, 1}}, {{-1, 0}, {1, 0}, {0, -1}}, {0, 0}, {1, 1}},
        {"only its own about", {}, {{-1, 0}, {1, 1}}, {0, 0}, {0, 0}},
        {"nobody about", {}, {}, {0, 0}, {0, 0}},
        {"a corpse before a foe", {{-1, 0}, {1, 0}}, {}, {-1, 0}, {-1, 0}},
        {"a corpse alone", {{1, 1}}, {}, {0, -1}, {1, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        again(2, 1);
        int x = 10, y = 10;
        int u = placed(1, x, y);
        int dead = -1;
        if (c.corpse.first || c.corpse.second) {
            dead = placed(2, x + c.corpse.first, y + c.corpse.second);
            unit[dead].hp = 0;
        }
        std::vector<int> foes;
        for (auto [dx, dy] : c.foes) foes.push_back(placed(2, x + dx, y + dy));
        for (auto [dx, dy] : c.own) placed(1, x + dx, y + dy);
        bool blow = c.struck.first || c.struck.second;
        EXPECT_EQ(automeele(u), blow ? 1 : 0);
        EXPECT_EQ(unit[u].x, x) << "a blow, no step";
        for (size_t i = 0; i < foes.size(); i++) {
            bool there = c.foes[i] == c.struck;
            EXPECT_EQ(unit[foes[i]].atk > 0, there) << "foe " << i;
        }
        if (dead >= 0) {
            EXPECT_EQ(unit[dead].x, -1) << "the corpse taken off the field";
            EXPECT_NE(bg[x + c.corpse.first][y + c.corpse.second][0], dead);
        }
    }
}

TEST_F(Movement, TheWalkKeepsItsRowForAWhile)
{
    prepare(FIELD, 1, 2);
    struct Case {
        int gx, gy, x, y;  // goal, and the square after one step
    } cases[] = {
        {30, 13, 11, 10},  // 3 rows over 20 columns: straight on
        {30, 20, 11, 11},  // 10 rows: down as well
        {10, 4, 10, 9},    // straight up
        {2, 10, 9, 10},
    };
    for (const Case &c : cases) {
        int u = placed(1, 10, 10);
        EXPECT_EQ(oneautomove(u, c.gx, c.gy, 0), 1);
        EXPECT_EQ(unit[u].x, c.x) << c.gx << "," << c.gy;
        EXPECT_EQ(unit[u].y, c.y) << c.gx << "," << c.gy;
        bgremove(u);
        unit[u].hp = 0;
    }
}

// A wall between a unit and its goal on a map written for the test: the
// unit walks along it, the side of smaller y first, until it is past.
TEST_F(Movement, AWallIsWalkedRound)
{
    hfield.width = hfield.depth = 64;
    AllocHfM();
    for (int x = 0; x < 64; x++)
        for (int z = 0; z < 64; z++) hfield.height[x][z] = 0;
    UpdateArrays();
    bgsize.w = 60;
    bgsize.h = 30;
    bgoriginx = 0;
    bgoriginz = 0;
    // A wall three squares wide across rows 6..17 at column 20.
    std::string path = dir.path("wall.d3m");
    SaveMap(path.c_str());
    FILE *f = fopen(path.c_str(), "ab");
    for (int v : {4488, 102, 15 + 15, 7 + 7, 1, -1, 1234}) writeint(v, f);
    for (int x = 0; x < 64; x++)
        for (int z = 0; z < 64; z++) writeshort(x == 10 && z >= 3 && z <= 8 ? 1 : 0, f);
    writeint(1234, f);
    writeint(0, f);
    writeint(1234, f);
    fclose(f);
    int u = newunit(t, 1, FIELD, 100);
    prepare(FIELD, 1, 2);
    LoadBattleMap(path.c_str(), 0, 0, 0);
    ASSERT_TRUE(bgmask[20 * BGH + 10]);
    ASSERT_FALSE(bgmask[20 * BGH + 5]);
    ASSERT_EQ(deploy(u, 18, 10), 1);
    dbglevel = 2;
    int minrow = 10;
    for (int i = 0; i < 30 && unit[u].x < 22; i++) {
        unit[u].ap = 20;
        ASSERT_EQ(oneautomove(u, 30, 10, 0), 1) << i;
        ASSERT_FALSE(bgmask[unit[u].x * BGH + unit[u].y]);
        minrow = std::min(minrow, int(unit[u].y));
    }
    EXPECT_GE(unit[u].x, 22) << "past the wall";
    EXPECT_LT(minrow, 6) << "round its upper end";
    std::string log = logtext();
    EXPECT_NE(log.find("pathfinding required from 19 10 to 30 10"), std::string::npos);
    EXPECT_NE(log.find("findbattlepath ret 1 (0 -1)"), std::string::npos);
}

TEST_F(Movement, AWalkThatFindsTheGoalOrNot)
{
    prepare(FIELD, 1, 2);
    // An open field: the walk reaches any goal.
    EXPECT_EQ(straightline(0, 5, 5, 20, 9, 1), 1);
    // A wall that shuts the row off on the side the walk turns to.
    for (int y = 0; y < 30; y++) bgmask[10 * BGH + y] = 1;
    EXPECT_EQ(straightline(0, 5, 5, 20, 5, 1), 0);
    EXPECT_EQ(straightline(0, 5, 5, 20, 5, 2), 0);
    EXPECT_EQ(straightline(0, 0, 5, 20, 5, 2), 0) << "off the field's inside";
}

TEST_F(Movement, Flight)
{
    int bird = troop(1, 100);
    monster[bird].mflags |= MF_FLYING;
    monster[bird].ap = 20;
    prepare(FIELD, 1, 2);
    int u = placed(1, 5, 5, bird);
    int walker = placed(1, 6, 6);
    EXPECT_EQ(flyunit(walker, 30, 10), 0);
    EXPECT_EQ(flyunit(u, -1, 10), 0);
    EXPECT_EQ(flyunit(u, 30, 10), 1);
    EXPECT_LE(std::abs(unit[u].x - 30), 2);
    EXPECT_EQ(bg[5][5][0], -1) << "left its square";
    EXPECT_EQ(unit[u].ap, 20 - (getmaxap(u, 1) + 1) / 2);
    unit[u].ap = 0;
    EXPECT_EQ(flyunit(u, 10, 10), 0);
}

}  // namespace
