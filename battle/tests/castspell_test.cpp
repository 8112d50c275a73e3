// Casting a battle spell: its range, gems and levels, its fatigue, the
// squares it reaches and the chain of blasts where it lands.
#include <gtest/gtest.h>

#include "battle/damage/btlfx.h"
#include "battle/spells/castspell.h"
#include "battle/round/missiles.h"
#include "battle/spells/spellhit.h"
#include "battle/tests/spellworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/state/enchlist.h"
#include "core/state/terrain.h"

namespace {

class Casting : public SpellWorld {
public:
    void again() { BattleWorld::again(DEF, ATT); }
};

TEST_F(Casting, ScaledValues)
{
    const int rows[][3] = {{5, 3, 5}, {1005, 3, 8}, {2011, 3, 17}, {1000, 0, 0}, {1010, 3, 13}, {999, 9, 999},
                           {3002, 1, 5}, {-4, 2, -4}};
    for (auto [v, l, want] : rows) EXPECT_EQ(scaledval(v, l), want) << v << " at " << l;
}

// The range grows with the level, and is checked before a gem is spent; a
// cast needs its levels, which one extra gem can give, and its gems.
TEST_F(Casting, RangeGemsAndLevels)
{
    struct Case {
        const char *what;
        int range, fatiguecost, pathlevel;
        int level, carried, asked, dist, mode;
        int result, left;  // gems carried afterwards
    } cases[] = {
        {"range 1010 reaches 13 at level 3", 1010, 100, 1, 3, 5, 1, 13, CAST_SKILL, CS_CAST, 4},
        {"and not 14: nothing spent", 1010, 100, 1, 3, 5, 1, 14, CAST_SKILL, CS_RANGE, 5},
        {"5 asked, 3 carried: 3 used", 20, 100, 1, 1, 3, 5, 5, CAST_SKILL, CS_CAST, 0},
        {"a gem cost of 4, 3 carried: no skill cast", 20, 400, 1, 1, 3, 3, 5, CAST_SKILL, CS_GEMS, 3},
        {"but an item cast", 20, 400, 1, 1, 3, 3, 5, CAST_ITEM, CS_CAST, 0},
        {"a level short", 20, 100, 3, 2, 5, 1, 5, CAST_SKILL, CS_LEVEL, 5},
        {"one extra gem makes up for it", 20, 100, 3, 2, 5, 2, 5, CAST_SKILL, CS_CAST, 3},
    };
    for (const Case &c : cases) {
        int s = newspell("Bolt", PATH_FIRE, c.pathlevel);
        spell[s].range = (int16_t)c.range;
        spell[s].fatiguecost = (int16_t)c.fatiguecost;
        int m = mage(ATT, 5, 10, PATH_FIRE, c.level);
        com[m].gems[PATH_FIRE] = (int8_t)c.carried;
        dbglevel = 1;
        remove("log.txt");
        EXPECT_EQ(castspell(m, s, c.asked, 5 + c.dist, 10, c.mode, 0), c.result) << c.what;
        EXPECT_EQ(com[m].gems[PATH_FIRE], c.left) << c.what;
        if (c.asked > c.carried && c.result != CS_RANGE) {
            char line[40];
            snprintf(line, sizeof line, "Only got %d mg", c.carried);
            EXPECT_EQ(count(logtext(), line), 1) << c.what;
        }
        again();
    }
}

TEST_F(Casting, WhoCannotCast)
{
    int s = newspell("Bolt");
    struct Case {
        int hp, ap, fatigue, result;
    } cases[] = {{0, 10, 0, CS_DEAD}, {30, 0, 0, CS_NOAP}, {30, 10, 100, CS_TIRED}, {30, 10, 99, CS_CAST}};
    for (const Case &c : cases) {
        int m = mage(ATT, 5, 10);
        unit[body(m)].hp = (int16_t)c.hp;
        unit[body(m)].ap = (int16_t)c.ap;
        unit[body(m)].fatigue = (int16_t)c.fatigue;
        EXPECT_EQ(castspell(m, s, 0, 12, 10, CAST_SKILL, 0), c.result);
        again();
    }
}

// The fatigue of a skill cast: the cost shared by the margin of levels
// (and the gems above the cost), the land's magic, the caster's burden;
// double for fire in the rain unless the spell works under water. An item
// cast costs 5 and a round; a pre-battle cast nothing.
TEST_F(Casting, Fatigue)
{
    struct Case {
        const char *what;
        int path, level, pathlevel, fatiguecost, magic;
        bool rain, underwater;
        int mode, fatigue;
    } cases[] = {
        {"plain", PATH_FIRE, 1, 1, 20, 0, false, false, CAST_SKILL, 20},
        {"a level to spare halves it", PATH_FIRE, 2, 1, 20, 0, false, false, CAST_SKILL, 10},
        {"a land of magic", PATH_FIRE, 1, 1, 20, 3, false, false, CAST_SKILL, 26},
        {"a land of drain", PATH_FIRE, 1, 1, 20, -3, false, false, CAST_SKILL, 14},
        {"fire in the rain", PATH_FIRE, 1, 1, 20, 0, true, false, CAST_SKILL, 40},
        {"fire that works under water", PATH_FIRE, 1, 1, 20, 0, true, true, CAST_SKILL, 20},
        {"water in the rain", PATH_WATER, 1, 1, 20, 0, true, false, CAST_SKILL, 20},
        {"at least 1", PATH_FIRE, 1, 1, 0, 0, false, false, CAST_SKILL, 1},
        {"from an item", PATH_FIRE, 0, 1, 20, 0, false, false, CAST_ITEM, 5},
        {"before the battle", PATH_FIRE, 0, 1, 20, 0, false, false, CAST_PREBATTLE, 0},
    };
    for (const Case &c : cases) {
        int s = newspell("Bolt", c.path, c.pathlevel);
        spell[s].fatiguecost = (int16_t)c.fatiguecost;
        if (c.underwater) spell[s].spec |= 0x800000;
        land[FIELD].scale[5] = (int8_t)c.magic;
        btlstate.rain = c.rain;
        int m = mage(ATT, 5, 10, c.path, c.level);
        int b = body(m);
        int ap = unit[b].ap;
        ASSERT_EQ(castspell(m, s, 0, 12, 10, c.mode, 0), CS_CAST) << c.what;
        EXPECT_EQ(unit[b].fatigue, c.fatigue) << c.what;
        EXPECT_EQ(unit[b].ap, c.mode == CAST_PREBATTLE ? ap : ap - getmaxap(b, 1)) << c.what;
        again();
    }
}

// The squares of one effect: the landing square first, then a walk about
// it, at most the area, fewer at the border; one missile lands on each.
// The effect count grows with the level, and a Howl in mountains or
// forests doubles it.
TEST_F(Casting, TheSquaresItReaches)
{
    int s = newspell("Blast");
    spell[s].aoe = 5;
    dbglevel = 2;
    bool fewer = false;
    for (int seed = 0; seed < 60; seed++) {
        int m = mage(ATT, 5, 10);
        for (auto [tx, ty] : {std::pair{15, 10}, std::pair{1, 1}}) {
            remove("log.txt");
            seedrnd(seed);
            unit[body(m)].ap = 10;
            unit[body(m)].fatigue = 0;
            ASSERT_EQ(castspell(m, s, 0, tx, ty, CAST_PREBATTLE, 0), CS_CAST);
            std::vector<std::string> got = blastlines();
            ASSERT_FALSE(got.empty());
            ASSERT_LE(got.size(), 5u);
            char first[40];
            snprintf(first, sizeof first, "unr%d x%d y%d ", body(m), tx, ty);
            EXPECT_EQ(got[0].rfind(first, 0), 0u) << got[0];
            if (got.size() < 5) fewer = true;
            EXPECT_EQ(hghmissile, -1) << "every missile has landed";
        }
        again();
    }
    EXPECT_TRUE(fewer);

    struct Case {
        const char *name;
        int nreff, level;
        uint32_t terrain;
        size_t blasts;
    } cases[] = {{"Blast", 2, 1, 0, 2},       {"Blast", 1002, 3, 0, 5}, {"Howl", 2, 1, GEO_MOUNTAIN, 4},
                 {"Howl", 2, 1, GEO_FOREST, 4}, {"Howl", 2, 1, GEO_SWAMP, 2}, {"Blast", 2, 1, GEO_FOREST, 2}};
    for (const Case &c : cases) {
        int k = newspell(c.name);
        spell[k].nreff = (int16_t)c.nreff;
        geo[FIELD].spec = c.terrain;
        int m = mage(ATT, 5, 10, PATH_FIRE, c.level);
        remove("log.txt");
        ASSERT_EQ(castspell(m, k, 0, 15, 10, CAST_SKILL, 0), CS_CAST);
        EXPECT_EQ(blastlines().size(), c.blasts) << c.name << " " << c.nreff;
        again();
    }
}

// The casting pose is a draw of the game's generator, but not before the
// battle.
TEST_F(Casting, ThePoseDraws)
{
    int s = newspell("Bolt");
    int m = mage(ATT, 5, 10);
    seedrnd(40);
    rngstaterec from = rngstate;
    castspell(m, s, 0, 12, 10, CAST_ITEM, 0);
    int item = drawsfrom(from);
    EXPECT_EQ(unit[body(m)].animkind, 4);
    EXPECT_GE(unit[body(m)].animtime, 100);
    unit[body(m)].ap = 10;
    unit[body(m)].animkind = 0;
    seedrnd(40);
    from = rngstate;
    castspell(m, s, 0, 12, 10, CAST_PREBATTLE, 0);
    EXPECT_EQ(drawsfrom(from), item - 1);
    EXPECT_EQ(unit[body(m)].animkind, 0);
}

// Blood spells are paid with the blood slaves about the caster.
TEST_F(Casting, BloodSlavesAreTheGems)
{
    int s = newspell("Blood Bolt", PATH_BLOOD, 1);
    spell[s].fatiguecost = 200;
    int m = mage(ATT, 5, 10, PATH_BLOOD, 2);
    int slaves[3];
    for (int i = 0; i < 3; i++) {
        slaves[i] = soldier(ATT, 4, 9 + i, 5);
        unit[slaves[i]].type = 326;
    }
    dbglevel = 1;
    remove("log.txt");
    EXPECT_EQ(castspell(m, s, 4, 15, 10, CAST_SKILL, 0), CS_CAST);
    EXPECT_EQ(count(logtext(), "Only got 3 blood slaves"), 1);
    int dead = 0;
    for (int u : slaves) dead += unit[u].hp <= 0;
    EXPECT_EQ(dead, 3);
    unit[body(m)].ap = 10;
    EXPECT_EQ(castspell(m, s, 2, 15, 10, CAST_SKILL, 0), CS_GEMS) << "none left";
}

// A master casts with his communion's bonus and shares the fatigue.
TEST_F(Casting, ACommunionCasts)
{
    int s = newspell("Bolt", PATH_FIRE, 3);
    spell[s].fatiguecost = 40;
    int m = mage(ATT, 5, 10, PATH_FIRE, 1);
    unit[body(m)].ben |= 1u << 29;
    EXPECT_EQ(castspell(m, s, 0, 15, 10, CAST_SKILL, 0), CS_LEVEL) << "level 1 alone";
    int members[4];
    for (int &k : members) {
        k = mage(ATT, 3, 3 + (&k - members), PATH_FIRE, 1);
        unit[body(k)].ben |= 1u << 30;
    }
    // Four members give +2: level 3, the spell's own.
    ASSERT_EQ(castspell(m, s, 0, 15, 10, CAST_SKILL, 0), CS_CAST);
    // 40 at margin 0 over four members: 10 each, all of the master's own
    // level, and 10 for him.
    EXPECT_EQ(unit[body(m)].fatigue, 10);
    for (int k : members) EXPECT_EQ(unit[body(k)].fatigue, 10);
}

// Where a missile lands, each link of the chain blasts: the first link's
// small area is the missile's square, later ones grow with the level; the
// damage grows with it unless it names a thing; power comes from the
// caster's margin and penetration.
TEST_F(Casting, TheChainWhereItLands)
{
    int a = newspell("First"), b = newspell("Second"), c = newspell("Third");
    spell[a].aoe = 3;
    spell[a].damage = 1005;
    spell[a].nextspell = (int16_t)b;
    spell[b].aoe = 1002;
    spell[b].damage = 2004;
    spell[b].nextspell = (int16_t)c;
    spell[c].aoe = 11001;
    spell[c].effect = 10;
    spell[c].damage = 1024;
    int m = mage(ATT, 5, 10, PATH_FIRE, 4);
    spell[a].pathlevel[0] = 1;
    addunitfx(body(m), UFX_PENETRATION, 2, 1);
    dbglevel = 2;
    mspellhit(m, a, 3, 20, 10);
    std::vector<std::string> got = blastlines();
    ASSERT_EQ(got.size(), 3u);
    char want[3][80];
    int u = body(m);
    // power (4 + 1 - 1) / 2 + 2 = 4
    snprintf(want[0], 80, "unr%d x20 y10 aoe1 dmg8 eff2 spc0 as4 al0", u);
    snprintf(want[1], 80, "unr%d x20 y10 aoe5 dmg10 eff2 spc0 as4 al0", u);
    snprintf(want[2], 80, "unr%d x20 y10 aoe4 dmg1024 eff10 spc0 as4 al0", u);
    for (int i = 0; i < 3; i++) EXPECT_EQ(got[i], want[i]);

    // Without a caster: power 1; off the field's first row, nothing.
    remove("log.txt");
    mspellhit(-1, a, 3, 20, 10);
    got = blastlines();
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0], "unr-1 x20 y10 aoe1 dmg8 eff2 spc0 as1 al0");
    remove("log.txt");
    mspellhit(m, a, 3, 0, 10);
    EXPECT_TRUE(blastlines().empty());

    // A chain that comes back to itself stops after 100 links.
    spell[c].nextspell = (int16_t)a;
    dbglevel = 1;
    remove("log.txt");
    mspellhit(m, a, 3, 20, 10);
    EXPECT_EQ(count(logtext(), "***** Warning: spell"), 1);
    EXPECT_EXIT(addmvspl(body(m), 5001, 1, 3, 3, ATT), testing::ExitedWithCode(1), "addmvspl: bad spellnr");
}

}  // namespace
