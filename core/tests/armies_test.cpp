// Counting units and commanders, following squad links both ways, repairing
// broken links and the army-size cache.
#include <gtest/gtest.h>

#include <vector>

#include "core/state/armies.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/rules/getters.h"
#include "core/state/unitindex.h"
#include "core/tests/armyworld.h"

namespace {

class Armies : public ArmyWorld {};

TEST_F(Armies, CountsByProvinceOwnerAndType)
{
    int a = newtype(), b = newtype();
    monster[a].size = 1;
    monster[b].size = 3;
    int c = newcom(a, 1, 2);              // commander of nation 1 in province 2
    int sqd = givesquad(c, 0);
    newtroop(a, 1, 2, sqd);               // led
    newunit(a, 1, 2);                     // free
    newunit(b, 1, 2);                     // free, other type
    newunit(b, 1, 3);                     // elsewhere
    newunit(a, 2, 2);                     // other nation
    newunit(a, 1, 2, 0);                  // dead
    int deadcom = newcom(b, 1, 2);
    unit[body(deadcom)].hp = 0;

    struct Case {
        int lnr, nation, type;
        int units, freeunits, size, coms;
    } cases[] = {
        {2, 1, -1, 4, 2, 1 + 1 + 1 + 3, 1},
        {2, 1, a, 4, 1, 6, 1},
        {2, 1, b, 4, 1, 6, 1},
        {2, -1, -1, 5, 3, 7, 1},
        {-1, 1, -1, 5, 3, 9, 1},
        {-1, -1, -1, 6, 4, 10, 1},
        {3, 1, -1, 1, 1, 3, 0},
        {4, -1, -1, 0, 0, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(testing::Message() << "lnr " << k.lnr << " nation " << k.nation << " type " << k.type);
        EXPECT_EQ(nbrofunits(k.lnr, k.nation), k.units);
        EXPECT_EQ(nbroffreeunits(k.lnr, k.nation, k.type), k.freeunits);
        EXPECT_EQ(sumunittypeval(k.lnr, k.nation), k.size);
        EXPECT_EQ(nbrofcoms(k.lnr, k.nation), k.coms);
        // The same by the province lists a screen's pass opens.
        unitindexscope index;
        EXPECT_EQ(nbroffreeunits(k.lnr, k.nation, k.type), k.freeunits) << "by the lists";
    }
}

TEST_F(Armies, FindMonUnitPrefersTheLivingThenTheDead)
{
    int a = newtype(), b = newtype(), c = newtype();
    int dead = newunit(a, 1, 2, 0);
    int alive = newunit(a, 1, 2);
    int onlydead = newunit(b, 1, 2, -1);
    EXPECT_EQ(findmonunit(a), alive);
    EXPECT_NE(findmonunit(a), dead);
    EXPECT_EQ(findmonunit(b), onlydead);  // a fallen unique is still found
    EXPECT_EQ(findmonunit(c), -1);
}

TEST_F(Armies, ComunitsSortsLedUnitsByLeadershipClass)
{
    int plain = newtype(), undead = newtype(10, MF_UNDEAD, MF2_UNHOLY), demon = newtype(10, MF_DEMON, MF2_UNHOLY);
    int magic = newtype(10, 0, MF2_MAGICBEING);
    int c = newcom(plain, 1, 2);
    int s0 = givesquad(c, 0), s3 = givesquad(c, 3);
    for (int i = 0; i < 3; i++) newtroop(plain, 1, 2, s0);
    newtroop(undead, 1, 2, s0);
    newtroop(demon, 1, 2, s3);
    newtroop(magic, 1, 2, s3);
    newtroop(magic, 1, 2, s3);
    newtroop(plain, 1, 3, s0);     // the squad's straggler elsewhere is not led
    newtroop(plain, 1, 2, s0, 0);  // nor is a dead one
    newtroop(plain, 1, 2, 1 * 5000 + 999);  // another squad

    int nu = -1, nm = -1;
    EXPECT_EQ(comunits(c, &nu, &nm), 3);
    EXPECT_EQ(nu, 2);
    EXPECT_EQ(nm, 2);
    EXPECT_EQ(comunits(c, nullptr, nullptr), 3);
    EXPECT_EQ(comhassquad(c), 1);
    com[c].sqd[0] = com[c].sqd[3] = -1;
    EXPECT_EQ(comunits(c, &nu, &nm), 0);
    EXPECT_EQ(nu + nm, 0);
    EXPECT_EQ(comhassquad(c), 0);
}

TEST_F(Armies, ComunitsRefusesBadCommanders)
{
    int t = newtype();
    int c = newcom(t, 1, 2);
    EXPECT_EXIT(comunits(c + 1, nullptr, nullptr), testing::ExitedWithCode(1), "comunits: bad cnr");
    EXPECT_EXIT(comunits(-1, nullptr, nullptr), testing::ExitedWithCode(1), "comunits: bad cnr");
    EXPECT_EXIT(comhassquad(c + 1), testing::ExitedWithCode(1), "comunits: bad cnr");
    com[c].unr = -1;
    EXPECT_EXIT(comunits(c, nullptr, nullptr), testing::ExitedWithCode(1), "comunits: bad unr");
    EXPECT_EXIT(comhassquad(c), testing::ExitedWithCode(1), "comunits: bad unr");
}

TEST_F(Armies, Unit2ComFollowsTheBodyLink)
{
    int t = newtype();
    int c0 = newcom(t, 1, 2), c1 = newcom(t, 1, 2);
    int plain = newunit(t, 1, 2);
    EXPECT_EQ(unit2com(body(c0)), c0);
    EXPECT_EQ(unit2com(body(c1)), c1);
    EXPECT_EQ(unit2com(plain), -1);
    EXPECT_EQ(unit2com(-1), -1);
}

TEST_F(Armies, Unit2ComStopsOnALinkThatDoesNotPointBack)
{
    int t = newtype();
    int c = newcom(t, 1, 2);
    int other = newunit(t, 1, 2);
    unit[other].cnr = c;  // claims a commander whose body is another unit
    EXPECT_EXIT(unit2com(other), testing::ExitedWithCode(1), "unit2com inconsistency");
    std::string log = slurp("log.txt");
    EXPECT_NE(log.find("---------- unit2com -----------\n"), std::string::npos);
    EXPECT_NE(log.find("unr" + std::to_string(other) + " cnr" + std::to_string(c) + " (deaths0) unr" +
                       std::to_string(body(c)) + "\n"),
              std::string::npos);
    EXPECT_NE(log.find("highestunit 1 highestcom 0\n"), std::string::npos);
    EXPECT_NE(log.find("type Type2900 -> cnr0\n"), std::string::npos);
    EXPECT_NE(log.find("cnr0 unr0 (hp10) type Type2900\n"), std::string::npos);

    // A commander beyond the highest in use is no answer either.
    unit[other].cnr = 5;
    EXPECT_EXIT(unit2com(other), testing::ExitedWithCode(1), "unit2com inconsistency");
}

TEST_F(Armies, Unit2LeaderChecksBothLinksCommanderByCommander)
{
    int t = newtype();
    int c0 = newcom(t, 1, 2), c1 = newcom(t, 1, 2);
    int s0 = givesquad(c0, 2), s1 = givesquad(c1, 0);
    int troop0 = newtroop(t, 1, 2, s0), troop1 = newtroop(t, 1, 2, s1);
    int loose = newunit(t, 1, 2);
    EXPECT_EQ(unit2leader(troop0), c0);
    EXPECT_EQ(unit2leader(troop1), c1);
    EXPECT_EQ(unit2leader(body(c1)), c1);
    EXPECT_EQ(unit2leader(loose), -1);
    // Commander 1's body carrying commander 0's squad counts as led by 0.
    unit[body(c1)].snr = s0;
    EXPECT_EQ(unit2leader(body(c1)), c0);
    // No unit, and no free commander record, leads anyone.
    clearcom(c0);
    EXPECT_EQ(unit2leader(troop0), -1);
    EXPECT_EQ(unit2leader(-1), -1);
    EXPECT_EQ(squad2com(s0), -1);
}

TEST_F(Armies, Squad2ComFindsTheFirstCommanderInUse)
{
    int t = newtype();
    int c0 = newcom(t, 1, 2), c1 = newcom(t, 1, 2);
    int s = givesquad(c1, 4);
    EXPECT_EQ(squad2com(s), c1);
    com[c0].sqd[1] = s;
    EXPECT_EQ(squad2com(s), c0);
    EXPECT_EQ(squad2com(-1), -1);
    EXPECT_EQ(squad2com(s + 1), -1);
}

// Under the memo the first commander of every squad is the walk's: squads
// shared and listed twice, free commander slots, numbers outside the
// playing sides'; and the next memo is made afresh, seeing what changed
// between the two.
TEST_F(Armies, Squad2ComUnderTheMemoIsTheWalks)
{
    int t = newtype();
    seedrnd(66);
    std::vector<int> numbers = {-1, -7, 201 * 5000, 3 * 5000 + 4999};
    for (int i = 0; i < 400; i++) {
        int c = newcom(t, 1 + rnd(3), 2);
        for (int k = 0; k < 5; k++)
            if (rnd(3) == 0) numbers.push_back(com[c].sqd[k] = (1 + rnd(3)) * 5000 + rnd(60));
        if (rnd(10) == 0) com[c].sqd[rnd(5)] = rnd(2) ? -7 : 201 * 5000;
        if (rnd(12) == 0) com[c].unr = -1;
    }
    auto answers = [&] {
        std::vector<int> v;
        for (int s : numbers) v.push_back(squad2com(s));
        return v;
    };
    std::vector<int> plain = answers();
    {
        squad2commemo memo;
        EXPECT_EQ(answers(), plain);
        EXPECT_EQ(answers(), plain) << "asked again";
    }
    // A commander before all the others takes a squad, another leaves his
    // slot: the next memo's answers are the walk's of the tables now.
    com[0].sqd[2] = numbers[10];
    com[1].unr = -1;
    plain = answers();
    squad2commemo memo;
    EXPECT_EQ(answers(), plain);
}

TEST_F(Armies, FixUnitSquadsDropsLinksToAbsentLeaders)
{
    int t = newtype();
    struct Case {
        const char *what;
        int comlnr, comowner, comhp;
        bool keeps;
    } cases[] = {
        {"leader present", 2, 1, 10, true},
        {"leader moved away", 3, 1, 10, false},
        {"leader in the scratch province", 0, 1, 10, true},
        {"leader dead", 2, 1, 0, false},
        {"leader changed sides", 2, 4, 10, false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        reset();
        int c = newcom(t, 1, 2);
        int s = givesquad(c, 1);
        int troop = newtroop(t, 1, 2, s);
        unit[body(c)].lnr = (int16_t)k.comlnr;
        unit[body(c)].owner = (int8_t)k.comowner;
        unit[body(c)].hp = (int16_t)k.comhp;
        fixunitsquads();
        EXPECT_EQ(unit[troop].snr, k.keeps ? s : -1);
    }
    reset();
    int orphan = newtroop(t, 1, 2, 1 * 5000 + 77);  // no commander lists it
    fixunitsquads();
    EXPECT_EQ(unit[orphan].snr, -1);
}

TEST_F(Armies, FixUnitSquadsAsksTheFirstCommanderListingTheSquad)
{
    int t = newtype();
    // Two commanders list squad s; the first is away, so its troop loses it
    // although the second stands beside it.
    int away = newcom(t, 1, 3), here = newcom(t, 1, 2);
    int s = givesquad(away, 0);
    com[here].sqd[2] = s;
    int troop = newtroop(t, 1, 2, s);
    // A number outside every nation's squads is still looked up.
    int odd = 3'000'000;
    com[here].sqd[3] = odd;
    int oddtroop = newtroop(t, 1, 2, odd);
    fixunitsquads();
    EXPECT_EQ(unit[troop].snr, -1);
    EXPECT_EQ(unit[oddtroop].snr, odd);
    // Nothing is remembered from one call to the next.
    unit[troop].snr = s;
    com[away].sqd[0] = -1;
    fixunitsquads();
    EXPECT_EQ(unit[troop].snr, s);
    com[here].sqd[2] = -1;
    fixunitsquads();
    EXPECT_EQ(unit[troop].snr, -1);
}

TEST_F(Armies, FixComSquadsDropsSquadsWithoutLivingUnits)
{
    int t = newtype();
    int c = newcom(t, 1, 2);
    int full = givesquad(c, 0), empty = givesquad(c, 1), dead = givesquad(c, 2), away = givesquad(c, 3);
    newtroop(t, 1, 2, full);
    newtroop(t, 1, 2, dead, 0);
    newtroop(t, 1, 7, away);  // alive elsewhere still keeps the squad
    fixcomsquads();
    EXPECT_EQ(com[c].sqd[0], full);
    EXPECT_EQ(com[c].sqd[1], -1);
    EXPECT_EQ(com[c].sqd[2], -1);
    EXPECT_EQ(com[c].sqd[3], away);
    EXPECT_EQ(com[c].sqd[4], -1);
    (void)empty;
}

TEST_F(Armies, CommonTypesRanksByCountKeepingFirstMetOnTies)
{
    int a = newtype(), b = newtype(), c = newtype();
    for (int i = 0; i < 3; i++) newunit(a, 1, 2);
    for (int i = 0; i < 3; i++) newunit(b, 1, 2);
    for (int i = 0; i < 5; i++) newunit(c, 1, 2);
    newunit(c, 2, 2);     // another nation
    newunit(a, 1, 5);     // elsewhere
    newunit(b, 1, 2, 0);  // dead
    int t1, n1, t2, n2;
    EXPECT_EQ(commontypes(1, 2, &t1, &n1, &t2, &n2), 11);
    EXPECT_EQ(t1, c);
    EXPECT_EQ(n1, 5);
    EXPECT_EQ(t2, a);
    EXPECT_EQ(n2, 3);
    EXPECT_EQ(commontypes(1, -1, &t1, &n1, &t2, &n2), 12);
    EXPECT_EQ(t1, c);
    EXPECT_EQ(t2, a);
    EXPECT_EQ(n2, 4);
    EXPECT_EQ(commontypes(3, 2, &t1, &n1, &t2, &n2), 0);
    EXPECT_EQ(t1, -1);
    EXPECT_EQ(n1, 0);
    EXPECT_EQ(t2, -1);
    EXPECT_EQ(n2, 0);
}

TEST_F(Armies, CacheShowsOwnArmiesScoutReportsOrNothing)
{
    int a = newtype(), b = newtype();
    land[2].owner = 1;  // own province
    land[3].castle = 1; // a fortress held inside an enemy province
    for (int i = 0; i < 4; i++) newunit(a, 1, 2);
    newunit(b, 1, 2);
    newcom(b, 1, 2);
    newunit(b, 1, 3);
    newunit(a, 2, 5);  // an enemy army that a report describes
    int m = newmsg(-1, 1, MSG_SCOUT, 5);
    ASSERT_GE(m, 0);
    mess[m].value[1] = 30;
    mess[m].value[2] = 40;
    mess[m].value[3] = a;

    cas(1);
    int t1, n1, t2, n2;
    EXPECT_EQ(casarmysize(2), 6);
    casinfo(2, &t1, &n1, &t2, &n2);
    EXPECT_EQ(t1, a);
    EXPECT_EQ(n1, 4);
    EXPECT_EQ(t2, b);
    EXPECT_EQ(n2, 2);
    EXPECT_EQ(cascoms(2), 1);
    EXPECT_EQ(casarmysize(3), 1);

    EXPECT_EQ(casarmysize(5), 40);
    casinfo(5, &t1, &n1, &t2, &n2);
    EXPECT_EQ(t1, a);
    EXPECT_EQ(n1, 40);
    EXPECT_EQ(t2, -1);
    EXPECT_EQ(n2, 0);
    EXPECT_EQ(cascoms(5), 0);

    casinfo(6, &t1, &n1, &t2, &n2);
    EXPECT_EQ(casarmysize(6), 0);
    EXPECT_EQ(t1, -1);
    EXPECT_EQ(t2, -1);
    EXPECT_EQ(n1 + n2, 0);

    for (int l : {0, 11, -3, 1504}) {
        casinfo(l, &t1, &n1, &t2, &n2);
        EXPECT_EQ(casarmysize(l) + cascoms(l) + t1 + n1 + t2 + n2, 0) << l;
    }
    std::string log = slurp("log.txt");
    EXPECT_NE(log.find("Cache army sizes for player 1\n"), std::string::npos);
    EXPECT_NE(log.find("cas: 40 " + std::to_string(a) + " in 5\n"), std::string::npos);
}

TEST_F(Armies, CacheOfAPlayerWithNothingIsEmpty)
{
    cas(7);
    for (int l = 1; l <= nbrlands; l++) {
        int t1, n1, t2, n2;
        casinfo(l, &t1, &n1, &t2, &n2);
        EXPECT_EQ(casarmysize(l), 0);
        EXPECT_EQ(t1, -1);
        EXPECT_EQ(t2, -1);
        EXPECT_EQ(cascoms(l), 0);
    }
}

}  // namespace
