// The Eater of the Dead: eating, growing, breaking free and splitting.
#include <gtest/gtest.h>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "host/bodies/deadeater.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

// An Eater passes through these types in order. The last is the form that has broken free.
constexpr int EATER1 = 994, EATER2 = 995, EATER3 = 996, EATERFREE = 997;
constexpr int P = 3;

// The corpses eaten are kept as an effect on the unit, and growth, escape and splitting all go by
// that number. A test sets it directly and calls host_deadeater() once, which stands for one turn.
class Eater : public HostWorld {
public:
    static int eaten(int u) { return getunitfx(u, UFX_CORPSESEATEN, 1); }
    static int eater(int type, int owner, int e, int lnr = P)
    {
        // It starts with its type's full hit points. With e at 0 no effect is added, so the unit
        // is one that has not eaten yet.
        int u = newunit(type, owner, lnr, monster[type].hp);
        if (e) addunitfx(u, UFX_CORPSESEATEN, e, 1);
        return u;
    }
};

TEST_F(Eater, EatsTheFirstCountersCorpsesFirst)
{
    // This form takes up to five corpses a turn: from 3 and 10 it eats all 3, then 2 of the second
    // counter, leaving 0 and 8. Five corpses heal 10, so 20 becomes 30. The maximum is only looked
    // at before healing: 40 stays 40, but 39 goes to 49.
    struct Case {
        int c0, c1, hp;
        int wantc0, wantc1, wante, wanthp;
    } cases[] = {
        {3, 10, 20, 0, 8, 5, 30},     // 2 hit points a corpse, below the maximum
        {9, 10, 20, 4, 10, 5, 30},
        {0, 2, 20, 0, 0, 2, 24},
        {0, 0, 20, 0, 0, 0, 20},
        {3, 10, 40, 0, 8, 5, 40},     // at the maximum the new corpses' 10 only raise it
        {3, 10, 39, 0, 8, 5, 49},     // below it: no cap on what is gained
    };
    for (const Case &k : cases) {
        fresh();
        int u = eater(EATER1, 1, 0);
        unit[u].hp = int16_t(k.hp);
        land[P].corpses[0] = int16_t(k.c0);
        land[P].corpses[1] = int16_t(k.c1);
        host_deadeater();
        EXPECT_EQ(land[P].corpses[0], k.wantc0) << k.c0 << "," << k.c1;
        EXPECT_EQ(land[P].corpses[1], k.wantc1) << k.c0 << "," << k.c1;
        EXPECT_EQ(eaten(u), k.wante);
        EXPECT_EQ(unit[u].hp, k.wanthp) << k.c0 << "," << k.c1 << " hp " << k.hp;
        EXPECT_EQ(unit[u].type, EATER1);
    }
    EXPECT_NE(logtext().find("Deadeater 0 eaten 5\n"), std::string::npos);
}

TEST_F(Eater, Stages)
{
    const char *promising = "The eater of the dead is growing in power and it is starting to look really promising.";
    const char *soon = "The eater of the dead is growing in power and if it continues to grow at this rate it will "
                       "soon become impossible to control.";
    const char *free = "The eater of the dead has grown too powerful and it is now impossible to control.";
    // Growth needs more than 50 or 100, and the chance to break free needs more than 150, so each
    // limit is tried at its value and one above. Break-out happens when rnd(100) is below 20. The
    // draw list also states how many dice the turn may use.
    struct Case {
        const char *name;
        int type, owner, e;
        std::initializer_list<draws::want> draw;
        int wanttype, wantowner;
        const char *report;
    } cases[] = {
        {"50 is not enough", EATER1, 1, 50, {}, EATER1, 1, nullptr},
        {"51 grows", EATER1, 1, 51, {}, EATER2, 1, promising},
        {"one stage a turn", EATER1, 1, 160, {}, EATER2, 1, promising},
        {"100 is not enough", EATER2, 1, 100, {}, EATER2, 1, nullptr},
        {"101 grows", EATER2, 1, 101, {}, EATER3, 1, soon},
        {"150: no chance drawn", EATER3, 1, 150, {}, EATER3, 1, nullptr},
        {"151 and held", EATER3, 1, 151, {draws::ge(100, 20)}, EATER3, 1, nullptr},
        {"151 and free", EATER3, 1, 151, {draws::lt(100, 20)}, EATERFREE, 25, free},
        {"a free one still owned", EATERFREE, 1, 0, {draws::lt(100, 20)}, EATERFREE, 25, free},
        {"a free one still owned, held", EATERFREE, 1, 0, {draws::ge(100, 20)}, EATERFREE, 1, nullptr},
        {"the independents' own at 250", EATERFREE, 25, 250, {}, EATERFREE, 25, nullptr},
    };
    for (const Case &k : cases) {
        fresh();
        int u = eater(k.type, k.owner, k.e);
        ASSERT_TRUE(draws::seek(k.draw));
        // The state is saved after the seek, so that only the draws of the turn itself are
        // counted.
        rngstaterec from = rngstate;
        host_deadeater();
        // An Eater that breaks free goes on to a battle, which may draw more dice, so the number
        // is compared only where the owner stays the same.
        if (k.wantowner == k.owner) EXPECT_EQ(draws::since(from), int(k.draw.size())) << k.name;
        EXPECT_EQ(unit[u].type, k.wanttype) << k.name;
        EXPECT_EQ(unit[u].owner, k.wantowner) << k.name;
        // The report goes to the nation that owned the Eater before the turn, even when it has
        // just lost it.
        std::vector<std::string> told = reports(k.owner);
        if (k.report) {
            ASSERT_EQ(told.size(), 1u) << k.name;
            EXPECT_EQ(told[0], k.report) << k.name;
            EXPECT_EQ(mess[0].kind, MSG_LAND);
            EXPECT_EQ(mess[0].value[0], P);
        } else {
            EXPECT_TRUE(told.empty()) << k.name;
        }
        // Only an Eater that changed hands in this turn must have a commander record. The unit and
        // the record have to point at each other.
        if (k.wantowner == 25 && k.owner != 25) {
            int c = unit[u].cnr;
            ASSERT_GE(c, 0) << k.name;
            EXPECT_EQ(com[c].unr, u);
            EXPECT_STREQ(com[c].name, "The Eater of the Dead");
        }
    }
}

TEST_F(Eater, BreakingFreeWithNoCommanderRecordLeft)
{
    // In nation 1's province, with none of its troops there to hold it.
    land[P].owner = land[P].castle = 1;
    int u = eater(EATER3, 1, 151);
    // The squad number only has to differ from -1, so that the check below can see it cleared.
    unit[u].snr = 5000;
    int t = newtype();
    // Every commander slot still free is taken by nation 2, far off in province 9, so the Eater
    // cannot be given a record.
    for (int c = highestcom + 1; c < MAXCOMS; c++) newcom(t, 2, 9);
    ASSERT_TRUE(draws::seek({draws::lt(100, 20)}));
    host_deadeater();
    // It stays a unit of the independents, out of its old master's squad.
    EXPECT_EQ(unit[u].type, EATERFREE);
    EXPECT_EQ(unit[u].owner, 25);
    EXPECT_EQ(unit[u].cnr, -1);
    EXPECT_EQ(unit[u].snr, -1);
    // Becoming the free type does not refill or change its hit points: they are still those of the
    // type before.
    EXPECT_EQ(unit[u].hp, monster[EATER3].hp);
    // The battle is fought all the same: the province falls to it.
    EXPECT_EQ(land[P].owner, 25);
    std::vector<std::string> told = reports(1);
    // The order matters: the loss of control is told before the conquest that follows from it.
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "The eater of the dead has grown too powerful and it is now impossible to control.");
    EXPECT_EQ(told[1], "Our undefended province Land3 has been conquered by the enemy.\n\n");
    EXPECT_NE(logtext().find("host_battle att 25 def -1\n"), std::string::npos);
}

TEST_F(Eater, TheSplitFightsInTheEatersProvince)
{
    // The new Eater goes next door; the battle is where the old one stands.
    link(P, 4);
    land[P].owner = land[P].castle = 1;
    land[4].owner = land[4].castle = 1;
    // A split needs more than 250, as the row at 250 in the stages test shows. It moves 100 to the
    // new Eater, so 260 leaves 160.
    int u = eater(EATERFREE, 25, 260);
    host_deadeater();
    EXPECT_EQ(eaten(u), 160);
    EXPECT_EQ(land[P].owner, 25);
    EXPECT_EQ(land[4].owner, 1);
    // The commander made last is the new Eater's. It stands in province 4, which keeps its owner
    // because no battle is fought there.
    EXPECT_EQ(unit[com[highestcom].unr].lnr, 4);
}

TEST_F(Eater, SplitsIntoANeighbourThatEatsTheSameTurn)
{
    link(P, 4);
    link(P, 5);
    // The neighbours hold different numbers of corpses, so the total tells where the new Eater
    // fed: 100 + 3 or 100 + 7. Seven in one turn is also more than the five the first form
    // manages.
    land[4].corpses[0] = 3;
    land[5].corpses[1] = 7;
    int u = eater(EATERFREE, 25, 260);
    host_deadeater();
    EXPECT_EQ(eaten(u), 160);
    int c = highestcom;
    ASSERT_GE(c, 0);
    int b = com[c].unr;
    // The pass goes up the unit table, so the new Eater is reached in the same turn only if its
    // index is higher than the old one's.
    ASSERT_GT(b, u);
    EXPECT_EQ(unit[b].type, EATERFREE);
    EXPECT_EQ(unit[b].owner, 25);
    EXPECT_STREQ(com[c].name, "The Eater of the Dead");
    ASSERT_TRUE(unit[b].lnr == 4 || unit[b].lnr == 5) << unit[b].lnr;
    // Made further up the table, it ate where it stands in the same pass.
    EXPECT_EQ(eaten(b), unit[b].lnr == 4 ? 103 : 107);
    EXPECT_EQ(land[unit[b].lnr].corpses[0] + land[unit[b].lnr].corpses[1], 0);
}

TEST_F(Eater, SplitsInPlaceWithoutNeighbours)
{
    // This is the smallest number that splits: 251 becomes 151 and 100. With no neighbour linked,
    // the new Eater stays in the same province.
    int u = eater(EATERFREE, 25, 251);
    host_deadeater();
    EXPECT_EQ(eaten(u), 151);
    int b = com[highestcom].unr;
    EXPECT_EQ(unit[b].lnr, P);
    EXPECT_EQ(eaten(b), 100);
}

}  // namespace
