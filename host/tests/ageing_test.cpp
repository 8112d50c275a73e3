// Growing old, and new units born past their age.
#include <gtest/gtest.h>

#include "core/content/fxids.h"
#include "core/rules/getters.h"
#include "core/tests/createworld.h"
#include "host/afflict.h"
#include "host/ageing.h"

namespace {

class Ageing : public CreateWorld {
public:
    void TearDown() override
    {
        recruiting = 0;
        CreateWorld::TearDown();
    }
    // How many of n units of the type, aged one year at age, gain an
    // affliction.
    int stricken(int type, int age, int n, int quiet = 0)
    {
        int hit = 0;
        for (int i = 0; i < n; i++) {
            int u = newunit(type, 1, 2);
            unit[u].age = (int16_t)age;
            ageunit(u, 1, quiet);
            EXPECT_EQ(unit[u].age, age + 1);
            hit += unit[u].aff != 0;
        }
        return hit;
    }
};

TEST_F(Ageing, YoungerAndNoYears)
{
    int u = newunit(newtype(), 1, 2);
    unit[u].age = 5;
    ageunit(u, 0, 0);
    EXPECT_EQ(unit[u].age, 5);
    ageunit(u, -10, 0);
    EXPECT_EQ(unit[u].age, 0);
    ageunit(-1, 5, 0);
}

TEST_F(Ageing, DiseaseTakesAHitPointEveryYear)
{
    int t = newtype(30);
    int u = newunit(t, 1, 2, 30);
    unit[u].age = 20;
    unit[u].aff = AFF_DISEASED;
    ageunit(u, 3, 0);
    EXPECT_EQ(unit[u].age, 23);
    EXPECT_EQ(unit[u].hp, 27);
    EXPECT_EQ(unit[u].aff, AFF_DISEASED);  // young: no stroke
    EXPECT_EQ(stricken(t, 50, 100), 0);      // at its limit, not past it
}

TEST_F(Ageing, OldAgeStrikesByTheLimit)
{
    int short25 = newtype(), long100 = newtype();
    typefx(short25, UFX_MAXAGE, 25);
    typefx(long100, UFX_MAXAGE, 100);
    // Strokes come with 50 % and 25 %; nearly every stroke leaves a mark.
    int a = stricken(short25, 30, 400), b = stricken(long100, 120, 400);
    EXPECT_GT(a, 150);
    EXPECT_LT(a, 220);
    EXPECT_GT(b, 60);
    EXPECT_LT(b, 120);
    EXPECT_EQ(stricken(short25, 30, 200, 1), 0);  // quiet
    // A province of Growth halves the chance of the short-lived.
    for (int8_t &s : land[2].scale) s = 0;
    land[2].scale[3] = -5;
    EXPECT_LT(stricken(short25, 30, 400), 120);
}

TEST_F(Ageing, RecruitsComeWithoutDiseaseFrightOrFeeblemind)
{
    int t = newtype();
    typefx(t, UFX_MAXAGE, 25);
    recruiting = 1;
    for (int i = 0; i < 300; i++) {
        int u = newunit(t, 1, 2);
        unit[u].age = 40;
        ageunit(u, 1, 0);
        EXPECT_EQ(unit[u].aff & (AFF_DISEASED | AFF_FEEBLEMIND | AFF_FRIGHT), 0u);
    }
}

TEST_F(Ageing, DeathMagesShakeOffTheDisease)
{
    int t = newtype();
    typefx(t, UFX_MAXAGE, 25);
    int diseased = 0;
    for (int i = 0; i < 200; i++) {
        int c = ArmyWorld::newcom(t, 1, 2);
        com[c].paths[5] = 30;
        unit[body(c)].age = 40;
        ageunit(body(c), 1, 0);
        diseased += (unit[body(c)].aff & AFF_DISEASED) != 0;
    }
    EXPECT_EQ(diseased, 0);
}

TEST_F(Ageing, NewUnitPastItsAge)
{
    int t = newtype(30);
    typefx(t, UFX_MAXAGE, 25);
    int u = newunit(t, 1, 2, 30);
    unit[u].age = 40;
    unit[u].aff = AFF_DISEASED;
    ageexcess(u, 1);
    EXPECT_EQ(unit[u].age, 40);
    EXPECT_EQ(unit[u].hp, 15);  // fifteen years past the limit
    EXPECT_TRUE(unit[u].aff & AFF_DISEASED);
    unit[u].age = 25;
    ageexcess(u, 0);
    EXPECT_EQ(unit[u].hp, 15);
    ageexcess(-1, 1);
}

}  // namespace
