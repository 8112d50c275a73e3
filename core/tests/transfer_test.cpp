// Moving a unit into a commander's squad.
#include <gtest/gtest.h>

#include "core/tests/createworld.h"
#include "core/rules/transfer.h"

#include <vector>

#include "core/state/unitindex.h"
#include "core/state/terrain.h"
#include "host/orders/moverules.h"

namespace {

class Transfer : public CreateWorld {
public:
    int leader = 0, troop = 0, c = 0, sqd = 0;
    void SetUp() override
    {
        CreateWorld::SetUp();
        leader = newtype(10, 0, MF2_POORLEADER);  // leads ten
        troop = newtype();
        c = ArmyWorld::newcom(leader, 2, 4);
        sqd = givesquad(c, 0);
    }
    // The provinces a line 1 - 2 - ... - 10 of the nation's own land, one
    // step a move point; the leader and the troops march two.
    void roads()
    {
        for (int l = 1; l <= nbrlands; l++) {
            land[l].owner = land[l].castle = 2;
            int k = 0;
            if (l > 1) geo[l].nbor[k++] = int16_t(l - 1);
            if (l < nbrlands) geo[l].nbor[k++] = int16_t(l + 1);
        }
        monster[unit[body(c)].type].mapmove = 2;
        monster[troop].mapmove = 2;
    }
};

TEST_F(Transfer, IntoTheGivenSquad)
{
    int u = newtroop(troop, 2, 4, 2 * 5000 + 77);
    EXPECT_EQ(tu1(u, c, sqd, 0), 1);
    EXPECT_EQ(unit[u].snr, sqd);
}

TEST_F(Transfer, IntoANewSquad)
{
    tusource = {6, 2, -3, 4};
    int u = newunit(troop, 2, 4);
    EXPECT_EQ(tu1(u, c, -1, 0), 1);
    int s = com[c].sqd[1];
    EXPECT_EQ(unit[u].snr, s);
    EXPECT_GE(s, 2 * 5000);
    EXPECT_LT(s, 3 * 5000);
    EXPECT_EQ(com[c].sqdord[1], 6);
    EXPECT_EQ(com[c].sqdtarg[1], 2);
    EXPECT_EQ(com[c].sqdxpos[1], -3);
    EXPECT_EQ(com[c].sqdypos[1], 4);
    // With every link in use the unit joins the first squad.
    for (int k = 2; k < 5; k++) givesquad(c, k);
    int v = newunit(troop, 2, 4);
    EXPECT_EQ(tu1(v, c, -1, 0), 1);
    EXPECT_EQ(unit[v].snr, sqd);
}

TEST_F(Transfer, ElsewhereFailsAndTheDropFlagDecides)
{
    int old = 2 * 5000 + 77;
    struct Case {
        const char *name;
        int unitlnr, memberlnr, drop, want;
    } cases[] = {
        {"commander elsewhere, kept", 5, 4, 0, old},
        {"commander elsewhere, dropped", 5, 4, 1, -1},
        {"squad member elsewhere, kept", 4, 6, 0, old},
        {"squad member elsewhere, dropped", 4, 6, 1, -1},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        int member = newtroop(troop, 2, k.memberlnr, sqd);
        int u = newtroop(troop, 2, k.unitlnr, old);
        EXPECT_EQ(tu1(u, c, sqd, k.drop), 0);
        EXPECT_EQ(unit[u].snr, k.want);
        unit[member].hp = 0;
    }
    // No commander, or one without a body: the unit joins the garrison.
    int u = newtroop(troop, 2, 4, old);
    EXPECT_EQ(tu1(u, -1, sqd, 0), 0);
    EXPECT_EQ(unit[u].snr, -1);
    unit[u].snr = old;
    com[c].unr = -1;
    EXPECT_EQ(tu1(u, c, sqd, 0), 0);
    EXPECT_EQ(unit[u].snr, -1);
    EXPECT_EXIT(tu1(-1, c, sqd, 0), testing::ExitedWithCode(1), "tu1");
}

TEST_F(Transfer, MercenariesTakeNoOne)
{
    unit[body(c)].home = -2;
    int u = newtroop(troop, 2, 4, 2 * 5000 + 77);
    EXPECT_EQ(tu1(u, c, -1, 0), 0);
    EXPECT_EQ(unit[u].snr, -1);
    EXPECT_EQ(com[c].sqd[1], -1);  // the squad made for it is given back
}

TEST_F(Transfer, LeadershipByKind)
{
    for (int i = 0; i < 10; i++) newtroop(troop, 2, 4, sqd);
    int u = newtroop(troop, 2, 4, 2 * 5000 + 77);
    EXPECT_EQ(tu1(u, c, -1, 0), 0);
    EXPECT_EQ(unit[u].snr, 2 * 5000 + 77);
    EXPECT_EQ(com[c].sqd[1], -1);
    // Undead and magic beings count against their own leadership, which a
    // plain leader lacks.
    int ghost = newtype(10, MF_UNDEAD, MF2_UNHOLY), spirit = newtype(10, 0, MF2_MAGICBEING);
    int roomy = ArmyWorld::newcom(newtype(), 2, 4);
    int s2 = givesquad(roomy, 0);
    EXPECT_EQ(tu1(newunit(ghost, 2, 4), roomy, s2, 1), 0);
    EXPECT_EQ(tu1(newunit(spirit, 2, 4), roomy, s2, 1), 0);
    EXPECT_EQ(tu1(newunit(troop, 2, 4), roomy, s2, 1), 1);
    int necro = ArmyWorld::newcom(newtype(10, 0, MF2_OKUNDEADLEADER), 2, 4);
    EXPECT_EQ(tu1(newunit(ghost, 2, 4), necro, givesquad(necro, 0), 1), 1);
}

TEST_F(Transfer, SneakersWithoutStealthJustMove)
{
    roads();
    int sneaky = newtype(10, MF_STEALTHY);
    monster[sneaky].mapmove = 2;
    com[c].hostord = 2;
    com[c].hosta1 = 5;  // next door
    EXPECT_EQ(tu1(newunit(sneaky, 2, 4), c, sqd, 0), 1);
    EXPECT_EQ(com[c].hostord, 2);
    EXPECT_EQ(tu1(newunit(troop, 2, 4), c, sqd, 0), 1);
    EXPECT_EQ(com[c].hostord, 1);
}

// A unit that makes the army too slow for its destination ends the move
// (or the sneak) it was given; one that keeps the pace, or an army without
// a move order, keeps its order.
TEST_F(Transfer, AnArmyTooSlowForItsDestinationStops)
{
    roads();
    int lame = newtype(10, MF_STEALTHY);
    monster[lame].mapmove = 0;
    movequestion = nullptr;  // no screen: nobody to ask
    struct Case {
        const char *name;
        int order, dest, type, want;
    } cases[] = {
        {"moving, the pace kept", 1, 5, troop, 1},
        {"moving, a unit that cannot march", 1, 5, lame, 0},
        {"sneaking, a stealthy unit that cannot march", 2, 5, lame, 0},
        {"sneaking, the pace kept but seen", 2, 5, troop, 1},
        {"moving out of reach already", 1, 9, troop, 0},
        {"no move order", 3, 5, lame, 3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        forsquad(sqd, [](int m) { unit[m].snr = -1; });
        com[c].hostord = int8_t(k.order);
        com[c].hosta1 = k.dest;
        int u = newunit(k.type, 2, 4);
        EXPECT_EQ(tu1(u, c, sqd, 0), 1);
        EXPECT_EQ(unit[u].snr, sqd);
        EXPECT_EQ(com[c].hostord, k.want);
    }
}

// Within a scope of unit lists a move is announced: the squad's walk finds
// the unit at once, and a squad with a member elsewhere still refuses.
TEST_F(Transfer, MovesSeenByTheSquadLists)
{
    int away = newtroop(troop, 2, 5, 2 * 5000 + 88);
    int u = newunit(troop, 2, 4), v = newunit(troop, 2, 4);
    unitindexscope index;
    EXPECT_EQ(tu1(u, c, sqd, 0), 1);
    ASSERT_TRUE(squadsindexed());
    std::vector<int> members;
    forsquad(sqd, [&](int m) { members.push_back(m); });
    EXPECT_EQ(members, std::vector<int>{u});
    EXPECT_EQ(tu1(v, c, 2 * 5000 + 88, 0), 0) << "a member stands elsewhere";
    EXPECT_EQ(unit[away].snr, 2 * 5000 + 88);
}

}  // namespace
