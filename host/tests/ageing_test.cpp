// Growing old, and new units born past their age.
#include <gtest/gtest.h>

#include "core/content/fxids.h"
#include "core/rules/getters.h"
#include "core/tests/createworld.h"
#include "core/rules/afflict.h"
#include "host/bodies/ageing.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

// Checks how years are added to units and what old age costs them. The first fixture calls ageunit
// and ageexcess directly and, where the result is random, ages many units and holds the count of
// stricken ones within bounds. The second runs the whole host_age phase, with draws::seek choosing
// the coming random draws and draws::count telling how many the phase took. Both work on global
// tables, so age, limits, afflictions and turn must be set before the call under test.
class Ageing : public CreateWorld {
public:
    void TearDown() override
    {
        // Tests set this global to 1; resetting it here keeps it from reaching later tests, even
        // when one ends early.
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
            // Counts units with a mark, not strokes, so a stroke that leaves none goes uncounted.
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
    // Five less ten would be -5; the age stops at 0.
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
    // Of 400 units, 50 % is 200 and 25 % is 100. The upper bounds lie closer than the lower ones
    // because a stroke can only fail to leave a mark, not leave two.
    EXPECT_GT(a, 150);
    EXPECT_LT(a, 220);
    EXPECT_GT(b, 60);
    EXPECT_LT(b, 120);
    EXPECT_EQ(stricken(short25, 30, 200, 1), 0);  // quiet
    // A province of Growth halves the chance of the short-lived.
    for (int8_t &s : land[2].scale) s = 0;
    // The units stand in province 2, so this scale reaches them: the 50 % falls to 25 %, about 100
    // of 400, which the bound of 120 tells apart from the unhalved 200.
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
        // Age 40 against a limit of 25 invites strokes, so with this path level no unit of the 200
        // may end up diseased.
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
    // 40 - 25 = 15 years over, one hit point each: 30 - 15 = 15.
    EXPECT_EQ(unit[u].hp, 15);  // fifteen years past the limit
    EXPECT_TRUE(unit[u].aff & AFF_DISEASED);
    // Exactly at the limit there is no excess, so the hit points stay at 15.
    unit[u].age = 25;
    ageexcess(u, 0);
    EXPECT_EQ(unit[u].hp, 15);
    ageexcess(-1, 1);
}

// The yearly ageing phase.
class AgePhase : public HostWorld {
public:
    static constexpr uint32_t QUICK = 0x40000;
    int t = 0;
    void SetUp() override
    {
        HostWorld::SetUp();
        t = newtype();
    }
    static void gift(int nation)
    {
        ench[0].id = 30;
        ench[0].lnr = -1;
        ench[0].nation = int16_t(nation);
        ench[0].value = 1000;
        // The gift sits in slot 0, which this makes the highest one in use.
        highestench = 0;
    }
};

TEST_F(AgePhase, TheTenthMonthAgesEveryone)
{
    int fast = newtype();
    typefx(fast, UFX_FASTAGEING, 2);
    int a = newunit(t, 1, 2), b = newunit(fast, 1, 2), dead = newunit(t, 2, 3, 0);
    for (int u : {a, b, dead}) unit[u].age = 20;
    curturn = 9;
    EXPECT_EQ(draws::count(host_age), 0);
    EXPECT_EQ(unit[a].age, 20);
    // 22 = 12 + 10.
    curturn = 22;  // month 10 of the second year
    EXPECT_EQ(draws::count(host_age), 0);
    EXPECT_EQ(unit[a].age, 21);
    EXPECT_EQ(unit[b].age, 23);  // attribute 303 of 2: three years
    // The attribute adds to the ordinary year: 1 + 2 = 3.
    EXPECT_EQ(unit[dead].age, 21);
    EXPECT_NE(logtext().find("host: age\n"), std::string::npos);
}

TEST_F(AgePhase, OneYearAtATime)
{
    // Past its limit, a fast-ageing unit is aged three times a single year.
    int fast = newtype();
    typefx(fast, UFX_FASTAGEING, 2);
    typefx(fast, UFX_MAXAGE, 10);
    int u = newunit(fast, 1, 2);
    unit[u].age = 30;
    dbglevel = 2;
    curturn = 10;
    host_age();
    EXPECT_EQ(unit[u].age, 33);
    // The text includes the number of years, so a single call for three years would not match it.
    std::string log = logtext(), want = std::string("Age ") + monster[fast].name + " 1 years";
    int n = 0;
    for (size_t at = log.find(want); at != std::string::npos; at = log.find(want, at + 1)) n++;
    EXPECT_EQ(n, 3) << log;
}

TEST_F(AgePhase, QuickeningItemsAgeTheirBearersNowAndThen)
{
    using draws::eq;
    using draws::ge;
    using draws::lt;
    struct Case {
        const char *name;
        int owner, giftto;  // -1: no gift
        std::initializer_list<draws::want> draw;
        int years;
    } cases[] = {
        {"aged", 1, -1, {eq(12, 0)}, 1},
        {"spared", 1, -1, {ge(12, 1)}, 0},
        {"gifted, half the time spared", 1, 1, {eq(12, 0), ge(100, 50)}, 0},
        {"gifted, aged after all", 1, 1, {eq(12, 0), lt(100, 50)}, 1},
        {"gifted, no second chance drawn", 1, 1, {ge(12, 1)}, 0},
        {"another nation's gift", 1, 2, {eq(12, 0)}, 1},
    };
    for (const Case &k : cases) {
        fresh();
        t = newtype();
        if (k.giftto >= 0) gift(k.giftto);
        int u = newunit(t, k.owner, 2);
        unit[u].ben = QUICK;
        unit[u].age = 20;
        newunit(t, k.owner, 2);  // without the bit: no draw
        // The dead bearer has the bit too, yet the draw count below leaves no room for a draw on
        // its behalf.
        int dead = newunit(t, k.owner, 2, 0);
        unit[dead].ben = QUICK;
        // Not the tenth month, so a year gained here can come only from the bit.
        curturn = 3;
        // Seeking comes after the units are made, directly before the phase, so that no other draw
        // uses up the chosen ones.
        ASSERT_TRUE(draws::seek(k.draw));
        EXPECT_EQ(draws::count(host_age), int(k.draw.size())) << k.name;
        EXPECT_EQ(unit[u].age, 20 + k.years) << k.name;
    }
}

TEST_F(AgePhase, TheGiftOfHealthSparesItsNationHalfTheYears)
{
    int fast = newtype();
    typefx(fast, UFX_FASTAGEING, 2);
    gift(1);
    int own = newunit(fast, 1, 2), other = newunit(fast, 2, 2);
    unit[own].age = unit[other].age = 20;
    curturn = 10;
    // Three years for each: a draw for each of the gifted nation's years
    // (kept, skipped, kept), none for the other's.
    ASSERT_TRUE(draws::seek({draws::lt(100, 50), draws::ge(100, 50), draws::lt(100, 50)}));
    EXPECT_EQ(draws::count(host_age), 3);
    // Two of the three years are kept: 20 + 2 = 22.
    EXPECT_EQ(unit[own].age, 22);
    EXPECT_EQ(unit[other].age, 23);
}

}  // namespace
