// The units of each province and squad, listed once: walks over the lists
// see what walks over the whole table see, until units move unannounced.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "core/base/rng.h"
#include "core/state/armies.h"
#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "core/state/unitindex.h"
#include "core/tests/armyworld.h"

namespace {

class UnitIndex : public ArmyWorld {
public:
    static std::vector<int> inland(int lnr)
    {
        std::vector<int> v;
        forunitsin(lnr, [&](int u) { v.push_back(u); });
        return v;
    }
    static std::vector<int> insquad(int snr)
    {
        std::vector<int> v;
        forsquad(snr, [&](int u) { v.push_back(u); });
        return v;
    }
};

TEST_F(UnitIndex, WalksSeeWhatTheTableHolds)
{
    seedrnd(99);
    int t = newtype();
    for (int i = 0; i < 300; i++) {
        int u = newunit(t, rnd(3), rnd(6), rnd(4) ? 10 : 0);
        unit[u].snr = rnd(3) ? 5000 + rnd(4) : -1;
    }
    unit[7].lnr = -11;  // off the map
    std::vector<std::vector<int>> lands, squads;
    for (int l = 0; l < 7; l++) lands.push_back(inland(l));
    for (int s = 5000; s < 5004; s++) squads.push_back(insquad(s));
    {
        unitindexscope index;
        ASSERT_TRUE(unitindexed());
        for (int l = 0; l < 7; l++) EXPECT_EQ(inland(l), lands[l]) << l;
        for (int s = 0; s < 4; s++) EXPECT_EQ(insquad(5000 + s), squads[s]) << s;
        EXPECT_TRUE(insquad(-1).empty());
        EXPECT_TRUE(inland(1505).empty());

        // Deaths and departures show at once; an arrival only after a new list.
        int gone = lands[2][0], mover = lands[3][0];
        unit[gone].hp = 0;
        unit[mover].lnr = 2;
        std::vector<int> now = inland(2);
        EXPECT_EQ(std::count(now.begin(), now.end(), gone), 0);
        EXPECT_EQ(std::count(now.begin(), now.end(), mover), 0) << "not yet listed";
        std::vector<int> left = inland(3);
        EXPECT_EQ(std::count(left.begin(), left.end(), mover), 0);
        {
            unitindexscope inner;  // a nested scope keeps the lists
            now = inland(2);
            EXPECT_EQ(std::count(now.begin(), now.end(), mover), 0);
        }
        ASSERT_TRUE(unitindexed());
        staleunitindex();
        EXPECT_FALSE(unitindexed());
        now = inland(2);
        EXPECT_EQ(std::count(now.begin(), now.end(), mover), 1) << "the whole table again";
        reindexunits();
        EXPECT_TRUE(unitindexed());
        EXPECT_EQ(inland(2), now);
    }
    EXPECT_FALSE(unitindexed());
    reindexunits();
    EXPECT_FALSE(unitindexed()) << "no scope, no lists";
}

// While a battle holds every living unit in its list (the host parked the
// rest of the world), the walks without lists go over the battle's list:
// they see what the table walk sees, a unit made behind the current one
// included.
TEST_F(UnitIndex, WalksOverABattleThatHoldsEveryUnit)
{
    seedrnd(7);
    int t = newtype();
    for (int i = 0; i < 200; i++) {
        int u = newunit(t, rnd(3), 3, rnd(4) ? 10 : 0);
        unit[u].snr = rnd(2) ? 5000 + rnd(3) : -1;
    }
    for (int i = 0; i < 50; i++) newunit(t, 1, 3, 0);  // empty slots above
    auto walks = [&] {
        std::vector<std::vector<int>> v{inland(3)};
        for (int s = 5000; s < 5003; s++) v.push_back(insquad(s));
        // A unit of squad 5001 made while the walk passes unit 20.
        std::vector<int> seen;
        bool made = false;
        forsquad(5001, [&](int u) {
            seen.push_back(u);
            if (u >= 20 && !made) {
                made = true;
                int n = highestunit + 1;
                newunit(t, 1, 3);
                unit[n].snr = 5001;
                btlunitadd(n);
            }
        });
        v.push_back(seen);
        return v;
    };
    int top = highestunit;
    std::vector<unitrec> table(unit, unit + top + 1);
    std::vector<std::vector<int>> bytable = walks();
    for (int u = 0; u <= top; u++) unit[u] = table[size_t(u)];
    clearunit(top + 1);
    highestunit = top;
    batland = 3;
    btlunitsinit(3);
    btlunitsholdall();
    std::vector<std::vector<int>> bylist = walks();
    btlunitsclear();
    batland = -1;
    EXPECT_EQ(bylist, bytable);
    EXPECT_FALSE(bylist[4].empty());
}

// Units announced as they join squads are walked with the squad, in number
// order and once each, whatever they did before: left, came back, joined
// a squad sharing a chain with another, died.
TEST_F(UnitIndex, JoinsAnnouncedKeepTheSquadListsInUse)
{
    seedrnd(4711);
    int t = newtype();
    for (int i = 0; i < 2000; i++) {
        int u = newunit(t, 1, rnd(4), rnd(10) ? 10 : 0);
        unit[u].snr = rnd(4) ? 5000 + rnd(40) : -1;
    }
    auto literal = [](int snr) {
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].snr == snr) v.push_back(u);
        return v;
    };
    unitindexscope index;
    for (int round = 0; round < 3000; round++) {
        int u = rnd(highestunit + 1);
        switch (rnd(4)) {
        case 0: unit[u].snr = -1; break;
        case 1: unit[u].hp = 0; break;
        default:
            // Squads far apart share hash chains too.
            unit[u].snr = rnd(2) ? 5000 + rnd(40) : 5000 + 65536 * rnd(3) + rnd(40);
            notesquad(u);
            break;
        }
        if (round % 100 == 0)
            for (int s = 5000; s < 5040; s++) ASSERT_EQ(insquad(s), literal(s)) << "round " << round << " squad " << s;
    }
    ASSERT_TRUE(squadsindexed()) << "the joins were kept, not listed again";
    for (int k = 0; k < 3; k++)
        for (int s = 5000 + 65536 * k; s < 5040 + 65536 * k; s++) EXPECT_EQ(insquad(s), literal(s)) << s;
    // A slot made after the lists is unknown to them: the walks go back to
    // the whole table rather than miss it.
    int late = highestunit + 1;
    clearunit(late);
    unit[late].hp = 10, unit[late].type = int16_t(t), unit[late].snr = 5001;
    highestunit = late;
    notesquad(late);
    EXPECT_FALSE(squadsindexed());
    EXPECT_EQ(insquad(5001), literal(5001));
}

// The squad repairs give what a walk over the commanders for every unit gives.
TEST_F(UnitIndex, SquadRepairsFindTheFirstCommander)
{
    int t = newtype();
    int a = newcom(t, 1, 2), b = newcom(t, 1, 3), c = newcom(t, 2, 2);
    int sa = givesquad(a, 0);
    com[b].sqd[1] = sa;  // a later commander listing the same squad
    int sc = givesquad(c, 0);
    int keep = newtroop(t, 1, 2, sa);       // with a in province 2
    int far = newtroop(t, 1, 4, sa);        // elsewhere: loses it
    int foreign = newtroop(t, 1, 2, sc);    // c is another nation's
    int orphan = newtroop(t, 1, 2, 9999);   // nobody lists it
    com[a].sqd[2] = 1234;                   // nobody carries it
    fixunitsquads();
    EXPECT_EQ(unit[keep].snr, sa);
    EXPECT_EQ(unit[far].snr, -1);
    EXPECT_EQ(unit[foreign].snr, -1);
    EXPECT_EQ(unit[orphan].snr, -1);
    fixcomsquads();
    EXPECT_EQ(com[a].sqd[0], sa);
    EXPECT_EQ(com[a].sqd[2], -1);
    EXPECT_EQ(com[c].sqd[0], -1) << "its only unit left it";
    EXPECT_EQ(com[b].sqd[1], sa);
}

}  // namespace
