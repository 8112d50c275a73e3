// Pillage, income, taxes and patrols over a small world.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/content/fxids.h"
#include "core/rules/economy.h"
#include "host/economy/income.h"
#include "host/orders/movement.h"
#include "host/tests/draws.h"
#include "host/tests/sovworld.h"

namespace {

using draws::any;
using draws::eq;
using draws::ge;
using draws::lt;

// The expected report texts name this province as Land2, the name fresh() gives to number 2, so
// the two must change together.
constexpr int P = 2;
constexpr int ORD_PATROL = 3, ORD_PILLAGE = 30;

// Where a roll matters, a test has draws::seek leave the generator at a state whose next draws are
// the wanted ones, then runs h_inc and compares the tables and report texts. Nothing may draw
// between the two, or the wanted draws are spent on something else. Looped cases call fresh() and
// then sovfresh(), so that no case sees what an earlier one left.
class Income : public SovWorld {
public:
    // A commander of nation N ordered to pillage province P, of a type of
    // size 2 and the pillage bonus; his army's strength is 2 + 2 × bonus.
    int pillager(int bonus)
    {
        int t = newtype();
        if (bonus) typefx(t, UFX_PILLAGEBONUS, bonus);
        int c = newcom(t, N, P);
        snprintf(com[c].name, sizeof com[c].name, "Grabber");
        com[c].hostord = ORD_PILLAGE;
        return c;
    }
};

// Strength: the size, twice the pillage bonus, half the fear, and
// swiftness; the squads count where they stand with him.
TEST_F(Income, PillageStrength)
{
    int plain = newtype();
    int fearsome = newtype();
    typefx(fearsome, UFX_FEAR, 5);
    int flier = newtype(10, MF_FLYING);
    monster[flier].ap = 20;
    int swift = newtype();
    monster[swift].ap = 15;
    int steady = newtype();
    monster[steady].ap = 14;
    int looter = newtype();
    typefx(looter, UFX_PILLAGEBONUS, 3);

    // Half the fear is a whole number: fear 5 adds 2, so 2 + 2 = 4. ap 14 and 15 mark the edge
    // where swiftness begins to count, 2 against 3, and the looter comes to 2 + 2 × 3 = 8.
    struct Case {
        int type;
        int want;
    } cases[] = {{plain, 2}, {fearsome, 4}, {flier, 4}, {swift, 3}, {steady, 2}, {looter, 8}};
    for (const Case &c : cases) EXPECT_EQ(unitpillstr(newunit(c.type, N, P)), c.want) << monster[c.type].name;

    int c = newcom(looter, N, P);
    int s0 = givesquad(c, 0), s3 = givesquad(c, 3);
    newtroop(plain, N, P, s0);
    newtroop(flier, N, P, s0);
    newtroop(swift, N, P, s3);
    newtroop(plain, N, P + 1, s0);     // elsewhere
    newtroop(plain, N, P, s0, 0);      // dead
    newtroop(plain, N, P, s0 + 1);     // another squad
    // His own 8 comes first, then the plain troop and the flier of s0 and the swift one of s3, 17
    // in all. The last three troops each fail one condition: the province, being alive, or the
    // squad.
    EXPECT_EQ(landpillstr(c), 8 + 2 + 4 + 3);
}

TEST_F(Income, PillageStrengthOfANumberOutsideTheTableIsFatal)
{
    newunit(newtype(), N, P);
    EXPECT_DEATH(unitpillstr(-1), "unitpillstr: bad unr");
    EXPECT_DEATH(unitpillstr(1), "unitpillstr: bad unr");
}

TEST_F(Income, Pillage)
{
    // Population is counted in tens of people: 3 off the pop is reported as 30 killed. A failed
    // attempt kills 1 plus the draw of four, and a 3, the highest, draws again: 3, 3, 1 gives 1 +
    // 3 + 3 + 1 = 8. Strength 150 with a draw of 19 kills 1600 of 5000, 320 in a thousand;
    // strength 50 with 49 kills 150 in a thousand. The gold is half the population lost.
    struct Case {
        const char *name;
        int pop, bonus;
        std::vector<draws::want> wants;  // after these, four open d50 without a maximum
        int draws, pop2, corpses, gold;
        const char *report;
    } cases[] = {
        {"population 100 against strength 2 fails", 100, 0, {eq(4, 2)}, 5, 97, 3, 0,
         "Grabber tried to pillage Land2. 30 people were killed before they managed to put up defences and repel "
         "the pillagers."},
        {"an open-ended failure", 100, 0, {eq(4, 3), eq(4, 3), eq(4, 1)}, 7, 92, 8, 0,
         "Grabber tried to pillage Land2. 80 people were killed before they managed to put up defences and repel "
         "the pillagers."},
        {"population 99 against strength 2 succeeds at a rate of 6", 99, 0, {any(50)}, 5, 99, 0, 0,
         "Grabber has pillaged in Land2. 0 people were killed and 0 gold were confiscated."},
        {"population 0 yields nothing", 0, 0, {any(50)}, 5, 0, 0, 0,
         "Grabber has pillaged in Land2. 0 people were killed and 0 gold were confiscated."},
        {"a strong army kills at its rate", 5000, 74, {eq(50, 19)}, 5, 3400, 1600, 800,
         "Grabber has pillaged in Land2. 16000 people were killed and 800 gold were confiscated."},
        {"the rate is at most three times the strength", 2000, 24, {eq(50, 49)}, 5, 1700, 300, 150,
         "Grabber has pillaged in Land2. 3000 people were killed and 150 gold were confiscated."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sovfresh();
        land[P].pop = int16_t(c.pop);
        land[P].unrest = 10;
        land[P].corpses[0] = 0;
        int cnr = pillager(c.bonus);
        std::vector<draws::want> wants = c.wants;
        // The four unrest rolls each add 1 plus their draw. Draws below 49 keep a roll from going
        // on, so each costs exactly one draw and the expected counts hold. That also bounds the
        // unrest: at least 10 + 4 × 1 = 14, at most 10 + 4 × 49.
        for (int i = 0; i < 4; i++) wants.push_back(lt(50, 49));
        ASSERT_TRUE(draws::seek(wants));
        EXPECT_EQ(draws::count(h_inc), c.draws);
        EXPECT_EQ(land[P].pop, c.pop2);
        EXPECT_EQ(land[P].corpses[0], c.corpses);
        EXPECT_EQ(kingdom[N].gold, c.gold);
        EXPECT_EQ(land[P].pillage, c.gold);
        EXPECT_GE(land[P].unrest, 14);
        EXPECT_LE(land[P].unrest, 10 + 4 * 49);
        EXPECT_EQ(reports(N), std::vector<std::string>{c.report});
        EXPECT_EQ(com[cnr].hostord, ORD_PILLAGE);
    }
}

TEST_F(Income, PillageFaults)
{
    int c = pillager(0);
    unit[body(c)].lnr = -6;
    // Off the map there is nobody to pillage.
    EXPECT_EQ(draws::count(h_inc), 0);
    EXPECT_TRUE(reports(N).empty());
    // A full report store: the pillage happens, its report is dropped.
    unit[body(c)].lnr = P;
    // Population 99 is small enough for strength 2 to succeed. Messages to another nation then
    // fill the store until newmsg gives -1, and the unrest is the sign that the pillage still took
    // place.
    land[P].pop = 99;
    for (int m = 0; m < MAXMSG; m++) newmsg(-1, OTHER, MSG_PLAIN, 0);
    ASSERT_EQ(newmsg(-1, N, MSG_PLAIN, 0), -1);
    h_inc();
    EXPECT_TRUE(reports(N).empty());
    EXPECT_GT(land[P].unrest, 0);
    unit[body(c)].hp = 0;
    EXPECT_DEATH(h_inc(), "bad pillager");
}

// Income sees the people that pillage left: the gold is counted after it,
// before the taxes of this turn.
TEST_F(Income, IncomeFollowsPillage)
{
    prov(P, N, 5000);
    land[P].tax = 100;
    pillager(74);
    ASSERT_TRUE(draws::seek({eq(50, 19)}));
    h_inc();
    ASSERT_EQ(land[P].pop, 3400);
    // Taking off the 800 pillaged leaves this turn's income. getkinc is asked when 3400 people are
    // left, so the two agree only if the income was also counted after the killing. Tax 100 keeps
    // the taxes from moving the population afterwards.
    int gold = kingdom[N].gold - 800;
    EXPECT_EQ(gold, getkinc(N));
}

TEST_F(Income, GemTreasuriesSaturate)
{
    prov(P, N);
    addsite(P, {{lfxgems(2), 5}});
    kingdom[N].treasury[2] = 32765;
    kingdom[OTHER].treasury[2] = 32765;  // holds no site
    h_inc();
    EXPECT_EQ(kingdom[N].treasury[2], 32767);
    EXPECT_EQ(kingdom[OTHER].treasury[2], 32765);
}

TEST_F(Income, Taxes)
{
    // Tax 100 is the neutral point. Tax 200 adds 20 unrest and costs 3 in a hundred of the people,
    // 2000 to 1940; tax 40 takes 20 unrest off. Unrest stays within 0..500, and tax 101 costs a
    // population of 2000 a single unit but 1000 none.
    struct Case {
        int tax, unrest, pop;
        int unrest2, pop2;
    } cases[] = {
        {100, 50, 2000, 50, 2000},   {99, 50, 2000, 50, 2000},   {101, 50, 2000, 50, 1999},
        {200, 50, 2000, 70, 1940},   {40, 50, 2000, 30, 2000},   {200, 495, 2000, 500, 1940},
        {0, 20, 2000, 0, 2000},      {101, 50, 1000, 50, 1000},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("tax " + std::to_string(c.tax) + " unrest " + std::to_string(c.unrest));
        fresh();
        sovfresh();
        prov(P, N, c.pop);
        land[P].tax = int16_t(c.tax);
        land[P].unrest = int16_t(c.unrest);
        h_inc();
        EXPECT_EQ(land[P].unrest, c.unrest2);
        EXPECT_EQ(land[P].pop, c.pop2);
    }
}

// A special side's provinces keep their taxes' effects and have no
// patrols: no draw is made for them. The field before the site slots is
// cleared in every province.
TEST_F(Income, ASpecialSidesProvinceIsLeftAlone)
{
    kingdom[INDEPS].controller = 3;
    land[P].tax = 200;
    land[P].unrest = 50;
    land[P].kept0 = 7;
    land[P + 1].kept0 = 8;
    EXPECT_EQ(draws::count(h_inc), 0);
    EXPECT_EQ(land[P].unrest, 50);
    EXPECT_EQ(land[P].pop, 1000);
    EXPECT_EQ(land[P].kept0, 0);
    EXPECT_EQ(land[P + 1].kept0, 0);

    // Every other owned province draws its patrol roll, even with no patrol.
    prov(P, N);
    prov(P + 1, 0);
    // With no patrol the strength is 0, so the roll comes up below 0 + 25 and the find is rnd(0 +
    // 1), which can only be 0. Two provinces with two draws each make the four.
    ASSERT_TRUE(draws::seek({lt(50, 25), any(1), lt(50, 25), any(1)}));
    EXPECT_EQ(draws::count(h_inc), 4);
}

TEST_F(Income, AnOwnerPastTheNationsIsFatal)
{
    land[P].owner = 85;
    EXPECT_DEATH(h_inc(), "h_inc: bad land owner");
}

constexpr const char *SAFE = "Patrolling troops in Land2 have killed %d filthy brigands and trouble makers. This "
                             "land is now safe and orderly.";
constexpr const char *UNRULY = "Patrolling troops in Land2 have killed %d filthy brigands and trouble makers. There "
                               "are still many unruly subjects in this land that have to be eliminated.";

TEST_F(Income, Patrols)
{
    // The killed are the smaller of k and the unrest, and they come off the unrest: 10 - 4 = 6 is
    // safe, 30 - 4 = 26 is not, and 5 - 1 = 4 is not either because only one was killed. In these
    // rows a kill costs one unit of population, or none where there is none, and then no corpses
    // are left.
    struct Case {
        const char *name;
        int unrest, pop, k;   // k: rnd(s + 1) drawn
        bool rolls;           // the patrol roll comes up
        int unrest2, pop2, corpses;
        const char *text;
    } cases[] = {
        {"the land made safe", 10, 1000, 4, true, 6, 999, 4, SAFE},
        {"unrest left", 30, 1000, 4, true, 26, 999, 4, UNRULY},
        {"one brigand is never safety", 5, 1000, 1, true, 4, 999, 1, UNRULY},
        {"at most the unrest", 2, 1000, 4, true, 0, 999, 2, SAFE},
        {"few people make few corpses", 30, 0, 4, true, 26, 0, 0, UNRULY},
        {"nothing found", 30, 1000, 0, true, 30, 1000, 0, nullptr},
        {"the roll fails", 30, 1000, 4, false, 30, 1000, 0, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        fresh();
        sovfresh();
        prov(P, N, c.pop);
        land[P].tax = 100;
        land[P].unrest = int16_t(c.unrest);
        int t = newtype();
        monster[t].prec = 20;
        monster[t].ap = 20;
        int cnr = newcom(t, N, P);
        com[cnr].hostord = ORD_PATROL;
        com[cnr].hosta1 = 5;
        int s = destealthstr(P, 0);
        // The patrol's strength is read once the commander has his order. rnd(s + 1) gives s at
        // most, so a strength under 4 could never draw the 4 that rows ask for.
        ASSERT_GE(s, 4);
        if (c.rolls) ASSERT_TRUE(draws::seek({lt(50, s + 25), eq(s + 1, c.k)}));
        else ASSERT_TRUE(draws::seek({ge(50, s + 25)}));
        h_inc();
        EXPECT_EQ(land[P].unrest, c.unrest2);
        EXPECT_EQ(land[P].pop, c.pop2);
        EXPECT_EQ(land[P].corpses[0], c.corpses);
        std::vector<std::string> want;
        if (c.text) {
            char text[300];
            snprintf(text, sizeof text, c.text, c.unrest - c.unrest2);
            want.push_back(text);
        }
        EXPECT_EQ(reports(N), want);
        // The patrol's argument is cleared for the next turn.
        EXPECT_EQ(com[cnr].hosta1, 0);
    }
}

}  // namespace
