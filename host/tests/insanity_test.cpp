// Insane commanders and the orders they choose.
#include <gtest/gtest.h>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/rules/afflict.h"
#include "host/bodies/insanity.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

// Draws come in a fixed order, so the tests list them, seek a generator state that yields the list
// and then check that exactly that many were made. A draw too many or too few shows a step added
// or lost even where the order chosen is the same.
class Insanity : public HostWorld {
public:
    int t = 0;
    void SetUp() override
    {
        // The base goes first: its fresh() sets ntypes back to 0, which would throw away a type
        // made earlier. For the same reason the loops that call fresh() make t anew.
        HostWorld::SetUp();
        t = newtype();
    }
    static int acted(int u) { return unitfx(u, UFX_ACTEDINSANE); }
};

TEST_F(Insanity, WhoActsInsanelyThisTurn)
{
    using draws::ge;
    using draws::lt;
    // An insanity of 30 acts when rnd(100) is below 30. The feebleminded commander still costs
    // that draw but ends with no mark and no order, while the sane one and the troop cost none.
    struct Case {
        const char *name;
        bool commander;
        int insanity;
        uint32_t aff;
        std::vector<draws::want> draw;
        int acts;
    } cases[] = {
        {"sane", true, 0, 0, {}, 0},
        // Acting, he takes up his nation's staged ritual: two draws more.
        {"acts", true, 30, 0, {lt(100, 30), lt(100, 50), draws::any(9)}, 1},
        {"keeps his wits", true, 30, 0, {ge(100, 30)}, 0},
        {"feebleminded: drawn for, but no order of his own", true, 30, AFF_FEEBLEMIND, {lt(100, 30)}, 0},
        {"a troop is never drawn for", false, 30, 0, {}, 0},
    };
    for (const Case &k : cases) {
        fresh();
        t = newtype();
        constexpr int N = CreateWorld::TESTNATION;  // a nation row without heresy
        int u = k.commander ? body(newcom(t, N, 2)) : newunit(t, N, 2);
        if (k.insanity) addunitfx(u, UFX_INSANE, k.insanity, 1);
        // A mark of 2 cannot be mistaken for the 1 set this turn, so the test sees both that an
        // old mark is taken away and that a new one replaces it instead of adding to it.
        addunitfx(u, UFX_ACTEDINSANE, 2, 1);  // last turn's
        unit[u].aff = k.aff;
        ASSERT_TRUE(draws::seek(k.draw)) << k.name;
        EXPECT_EQ(draws::count(host_insanity), int(k.draw.size())) << k.name;
        EXPECT_EQ(acted(u), k.acts) << k.name;
        if (k.commander) EXPECT_EQ(com[unit[u].cnr].hostord, k.acts ? 62 : 0) << k.name;
    }
}

TEST_F(Insanity, TheDeadKeepTheirMarkAndSquadsAreMended)
{
    int c = newcom(t, 1, 2);
    int sqd = givesquad(c, 0);
    // Only the place differs between these two: the commander stands in province 2, so the troop
    // in 3 loses its squad number and the one beside him keeps it.
    int away = newtroop(t, 1, 3, sqd), with = newtroop(t, 1, 2, sqd);
    int dead = newunit(t, 1, 2, 0);
    addunitfx(dead, UFX_ACTEDINSANE, 1, 1);
    host_insanity();
    EXPECT_EQ(acted(dead), 1);
    EXPECT_EQ(unit[away].snr, -1);
    EXPECT_EQ(unit[with].snr, sqd);
    EXPECT_NE(logtext().find("host: insanity\n"), std::string::npos);
}

// The orders an insane commander picks, each path with its draws.
TEST_F(Insanity, TheOrderHeChooses)
{
    using draws::any;
    using draws::eq;
    using draws::ge;
    using draws::lt;
    constexpr int N = CreateWorld::TESTNATION;
    // The tries run in this order: ritual (50 in 100), research (25), site slots 0 to 3 (25 each),
    // preaching (25), calling god (20), search (25), sneaking (20), prophet (10). A try whose
    // condition fails has still used its draw, and the next one follows. A site does not end the
    // slots: with 0 and 3 both drawn, 3 wins. When slot 1 is taken, slot 2 is passed over without
    // a draw.
    struct Case {
        const char *name;
        bool heretic, lab, stealthy;
        std::vector<int> sites;  // slots holding a site he may enter
        int oldorder;
        std::vector<draws::want> draw;
        int order, a1, a2;  // a2 -1: 1 + the last draw
    };
    auto fail = [] { return ge(100, 25); };
    const Case cases[] = {
        {"the staged ritual", false, true, false, {}, 7, {lt(100, 50), eq(9, 4)}, 62, 4, 0},
        {"a heretic nation has no ritual: research instead", true, true, false, {}, 7, {lt(100, 50), lt(100, 25)}, 4, 0,
         0},
        {"research", false, true, false, {}, 7, {ge(100, 50), lt(100, 25)}, 4, 0, 0},
        {"no laboratory: the draw is made, then preaching", false, false, false, {}, 7,
         {ge(100, 50), lt(100, 25), fail(), fail(), fail(), fail(), lt(100, 25)}, 6, 0, 0},
        {"the first site", false, false, false, {0}, 7,
         {ge(100, 50), fail(), lt(100, 25), fail(), fail(), fail(), any(10)}, 50, 0, -1},
        {"a later site replaces it", false, false, false, {0, 3}, 7,
         {ge(100, 50), fail(), lt(100, 25), fail(), fail(), lt(100, 25), any(10)}, 50, 3, -1},
        {"slot 1: slot 2 is not tried", false, false, false, {1, 2}, 7,
         {ge(100, 50), fail(), fail(), lt(100, 25), fail(), any(10)}, 50, 1, -1},
        {"slot 1 drawn but closed: slot 2", false, false, false, {2}, 7,
         {ge(100, 50), fail(), fail(), lt(100, 25), lt(100, 25), fail(), any(10)}, 50, 2, -1},
        {"slot 3 alone", false, false, false, {3}, 7,
         {ge(100, 50), fail(), fail(), fail(), fail(), lt(100, 25), any(10)}, 50, 3, -1},
        {"call god", false, false, false, {}, 7,
         {ge(100, 50), fail(), fail(), fail(), fail(), fail(), ge(100, 25), lt(100, 20)}, 14, 0, 0},
        {"search", false, false, false, {}, 7,
         {ge(100, 50), fail(), fail(), fail(), fail(), fail(), ge(100, 25), ge(100, 20), lt(100, 25)}, 7, 0, 0},
        {"sneaks", false, false, true, {}, 2,
         {ge(100, 50), fail(), fail(), fail(), fail(), fail(), ge(100, 25), ge(100, 20), ge(100, 25), lt(100, 20)}, 2,
         6, 0},
        {"a prophet of the heresy", true, false, false, {}, 7,
         {lt(100, 50), fail(), fail(), fail(), fail(), fail(), ge(100, 25), ge(100, 20), ge(100, 25), lt(100, 20),
          lt(100, 10)},
         10, 0, 0},
        {"no prophet without the heresy: the order stays cancelled", false, false, false, {}, 7,
         {ge(100, 50), fail(), fail(), fail(), fail(), fail(), ge(100, 25), ge(100, 20), ge(100, 25), lt(100, 20),
          lt(100, 10)},
         0, 0, 0},
        {"a move stays cancelled, its destination kept", false, false, false, {}, 1,
         {ge(100, 50), fail(), fail(), fail(), fail(), fail(), ge(100, 25), ge(100, 20), ge(100, 25), ge(100, 20),
          ge(100, 10)},
         0, 6, 0},
    };
    for (const Case &k : cases) {
        fresh();
        t = newtype(10, k.stealthy ? MF_STEALTHY : 0);
        int c = newcom(t, N, 2);
        land[2].owner = land[2].castle = int8_t(N);
        land[2].lab = int8_t(k.lab);
        for (int s : k.sites) {
            land[2].site[s] = 50;  // a training ground: no path asked
            land[2].sitefound[s] = 1;
        }
        // Both values are written for every row, zeros included, so a heretic row leaves nothing
        // behind for the next.
        nation[N].fxid[0] = int16_t(k.heretic ? 167 : 0);
        nation[N].fxval[0] = k.heretic ? 1 : 0;
        com[c].hostord = int8_t(k.oldorder);
        // In the rows whose old order is 1 or 2 the 6 is still there afterwards; where the old
        // order was 7 it is cleared or replaced.
        com[c].hosta1 = 6;
        ASSERT_TRUE(draws::seek(k.draw)) << k.name;
        int last = 0;
        {
            // The draw left open by any(10) decides hosta2. Reading the same ranges ahead shows
            // what it will be, and putting the state back lets insanecom draw the same numbers: a
            // last draw of 7 means hosta2 must be 8.
            rngstaterec at = rngstate;
            for (size_t i = 0; i < k.draw.size(); i++) last = rnd(k.draw[i].n);
            rngstate = at;
        }
        EXPECT_EQ(draws::count([&] { insanecom(c); }), int(k.draw.size())) << k.name;
        EXPECT_EQ(com[c].hostord, k.order) << k.name;
        EXPECT_EQ(com[c].hosta1, k.a1) << k.name;
        EXPECT_EQ(com[c].hosta2, k.a2 < 0 ? 1 + last : k.a2) << k.name;
    }
}

TEST_F(Insanity, WhoCannotBeGivenAnOrder)
{
    int c = newcom(t, 1, 2);
    com[c].hostord = 7;
    addunitfx(body(c), UFX_ACTEDINSANE, 1, 1);  // acted insanely this turn already
    // No draw at all means the refusal comes before the first try. -1 and MAXCOMS lie just outside
    // the commander table.
    for (int who : {c, -1, MAXCOMS}) EXPECT_EQ(draws::count([&] { insanecom(who); }), 0) << who;
    EXPECT_EQ(com[c].hostord, 7);
    int d = newcom(t, 1, 2);
    com[d].unr = -1;
    EXPECT_EQ(draws::count([&] { insanecom(d); }), 0);
}

}  // namespace
