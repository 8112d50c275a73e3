// Melee: what the defenders do before a blow, trampling, repels, the
// attacks a victim has taken, retaliation and the blessing's weapons.
#include <gtest/gtest.h>

#include "battle/damage/btlfx.h"
#include "battle/round/melee.h"
#include "battle/round/movement.h"
#include "battle/tests/battleworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/rules/combat.h"

namespace {

class Melee : public BattleWorld {
public:
    static constexpr int SPEAR = 1, SWORD = 6;  // a spear of length 4, a mace of 1
    int fighter(int hp = 50, int w = SPEAR, int size = 2)
    {
        int t = troop(size, hp);
        monsterrow &m = monster[t];
        m.att = m.def = 10;
        m.str = 10;
        m.mor = 10;
        m.weapons[0] = (int16_t)w;
        return t;
    }
    int at(int type, int owner, int x, int y)
    {
        int u = onfield(type, owner, x, y, monster[type].hp);
        unit[u].home = 0;  // no morale of home
        unit[u].ap = 20;
        return u;
    }
};

// An attacker of morale 10 against an awe of 5 strikes only when his roll
// beats the other by 5 or more.
TEST_F(Melee, AweStopsTheWeakOfHeart)
{
    prepare(FIELD, 1, 2);
    int a = at(fighter(), 1, 10, 10);
    int d = at(fighter(5000), 2, 11, 10);  // lives through every blow
    addunitfx(d, UFX_AWE, 5, 0);
    ASSERT_EQ(getmaxmorale(a), 10);
    int stopped = 0, struck = 0;
    for (int seed = 0; seed < 60; seed++) {
        unit[a].xp = 0;  // each attack teaches: morale would grow
        seedrnd(seed);
        int mine = 10 + openrolls(6, 2);
        bool awed = mine < openrolls(6, 2) + 5 + 10;
        seedrnd(seed);
        unit[a].ap = 20;
        unit[a].fatigue = 0;
        int r = atkman(a, 11, 10);
        if (awed) {
            EXPECT_EQ(r, 0) << seed;
            EXPECT_EQ(unit[a].ap, 0) << seed;
            stopped++;
        } else {
            struck++;
        }
    }
    EXPECT_GT(stopped, 0);
    EXPECT_GT(struck, 0);
}

// A size-6 trampler moves into a square of size-2 units, pushes the
// survivors aside and gets back three quarters of its speed.
TEST_F(Melee, Trampling)
{
    int beast = fighter(200, SPEAR, 6);
    monster[beast].mflags |= MF_TRAMPLE;
    monster[beast].ap = 16;
    prepare(FIELD, 1, 2);
    int a = at(beast, 1, 10, 10);
    int v[3];
    for (int &u : v) u = at(fighter(40, SPEAR, 2), 2, 11, 10);
    unit[a].ap = 4;
    EXPECT_EQ(atkman(a, 11, 10), 0);
    EXPECT_EQ(unit[a].ap, 4 + 3 * getmaxap(a, 1) / 4);
    EXPECT_LE(std::abs(unit[a].x - 11) + std::abs(unit[a].y - 10), 2);
    for (int s = 0; s < BGSLOTS; s++) EXPECT_NE(bg[10][10][s], a) << "it left its square";
    for (int u : v) {
        EXPECT_LT(unit[u].hp, 40) << "every one of them trampled";
        if (unit[u].hp > 0) {
            EXPECT_LE(std::abs(unit[u].x - 11), 3);
        }
    }
    // Against a unit as large as itself it fights as any other.
    int giant = at(fighter(200, SPEAR, 6), 2, 20, 20);
    int b = at(beast, 1, 19, 20);
    EXPECT_NE(atkman(b, 20, 20), 0 + 99);
    EXPECT_EQ(unit[b].x, 19);
    (void)giant;
}

// Only a defender's weapon longer than the blow's can repel it.
TEST_F(Melee, LongerWeaponsRepel)
{
    ASSERT_GT(weapon[SPEAR].len, weapon[SWORD].len);
    struct Case {
        int attacker, defender;
        bool repels;
    } cases[] = {{SWORD, SPEAR, true}, {SPEAR, SWORD, false}, {SPEAR, SPEAR, false}};
    dbglevel = 2;
    for (const Case &c : cases) {
        reset();
        nbrlands = 12;
        prepare(FIELD, 1, 2);
        int a = at(fighter(500, c.attacker), 1, 10, 10);
        int d = at(fighter(500, c.defender), 2, 11, 10);
        remove("log.txt");
        for (int seed = 0; seed < 30; seed++) {
            seedrnd(seed);
            unit[a].hp = unit[d].hp = 500;
            atkman(a, 11, 10);
        }
        EXPECT_EQ(logtext().find("repells") != std::string::npos, c.repels) << c.attacker << " against " << c.defender;
    }
}

TEST_F(Melee, EachBlowCountsAgainstTheDefence)
{
    prepare(FIELD, 1, 2);
    int d = at(fighter(500), 2, 11, 10);
    for (int i = 0; i < 4; i++) {
        int a = at(fighter(500), 1, 10, 9 + i);
        atkman(a, 11, 10);
    }
    EXPECT_EQ(unit[d].atk, 4) << "four blows: -4 to defend";
}

TEST_F(Melee, AFireShieldEndsTheAttack)
{
    int two = fighter(1);
    monster[two].weapons[1] = SWORD;
    prepare(FIELD, 1, 2);
    int a = at(two, 1, 10, 10);
    int d = at(fighter(500), 2, 11, 10);
    addunitfx(d, UFX_FIRESHIELD, 30, 0);
    // Every blow that hits burns the striker; the first one kills him, and
    // no blow follows it.
    dbglevel = 2;
    for (int seed = 0; seed < 40; seed++) {
        unit[a].hp = 1;
        unit[d].atk = 0;
        remove("log.txt");
        seedrnd(seed);
        atkman(a, 11, 10);
        if (unit[a].hp <= 0) {
            EXPECT_EQ(count(logtext(), "striking with weapon"), unit[d].atk + 1);
            return;
        }
    }
    ADD_FAILURE() << "no blow hit";
}

// A unit blessed in Fire and Death follows a blow that hit with the
// blessed flames, then the withering touch.
TEST_F(Melee, TheBlessingsWeapons)
{
    prepare(FIELD, 1, 2);
    kingdom[1].godpaths[0] = 9;
    kingdom[1].godpaths[5] = 9;
    int a = at(fighter(100), 1, 10, 10);
    unit[a].ben |= 1u;
    int d = at(fighter(5000), 2, 11, 10);
    monster[unit[d].type].def = -50;  // every blow hits
    dbglevel = 2;
    remove("log.txt");
    seedrnd(3);
    EXPECT_GE(atkman(a, 11, 10), 1);
    std::string log = logtext();
    size_t fire = log.find("dmg5 spec" + std::to_string(weapon[292].wflags));
    size_t touch = log.find("dmg5 spec" + std::to_string(weapon[448].wflags));
    ASSERT_NE(fire, std::string::npos) << log;
    ASSERT_NE(touch, std::string::npos);
    EXPECT_LT(fire, touch);
    kingdom[1].godpaths[0] = kingdom[1].godpaths[5] = 0;
}

TEST_F(Melee, FacingEachOther)
{
    prepare(FIELD, 1, 2);
    int a = at(fighter(), 1, 10, 10), b = at(fighter(), 2, 12, 10), c = at(fighter(), 2, 10, 14);
    unit[a].facing = 0;
    unit[b].facing = 1;
    EXPECT_EQ(faceoff(a, b), 1);
    EXPECT_EQ(faceoff(b, a), 1);
    unit[b].facing = 0;
    EXPECT_EQ(faceoff(a, b), 0) << "its back is turned";
    EXPECT_EQ(faceoff(a, c), 1) << "one column";
    EXPECT_EQ(faceoff(-1, a), 0);
}

}  // namespace
