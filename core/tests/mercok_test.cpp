// Whether a mercenary band can be hired into a province, and what becomes
// of a band whose leader is gone.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/state/gamelists.h"
#include "core/state/terrain.h"
#include "core/tests/econworld.h"
#include "core/rules/mercok.h"

namespace {

// Sets up one band that can be hired: slot 2 is led by a fresh independent commander, province 1
// stays land and province 3 becomes sea. The cases then spoil one condition at a time.
class Hire : public EconWorld {
public:
    int leader = -1;
    void SetUp() override
    {
        EconWorld::SetUp();
        leader = newcom(newtype(), INDEPS, 0);
        mercslot[2].cnr = int16_t(leader);
        geo[3].spec |= GEO_SEA;
    }
};

struct HireCase {
    const char *name;
    // Runs after SetUp and before the call, so it can change the leader, his body or the slot
    // itself.
    std::function<void(Hire &)> setup;
    int slot, lnr;
    int ok;
    bool dropped;  // the band lost its leader, with the warning
};

void asis(Hire &) {}

const HireCase hirecases[] = {
    {"ALivingLeaderOnLand", asis, 2, 1, 1, false},
    {"NotAtSeaWithoutSwimming", asis, 2, 3, 0, false},
    {"AtSeaWhenHeCanEnterIt",
     [](Hire &w) { monster[unit[w.body(w.leader)].type].mflags |= MF_AQUATIC; }, 2, 3, 1, false},
    {"ASlotWithoutABand", asis, 1, 1, 0, false},
    {"ASlotOutsideTheFive", asis, 5, 1, 0, false},
    {"AProvinceOffTheTable", asis, 2, MAXLANDS, 0, false},
    {"ADeadLeader", [](Hire &w) { unit[w.body(w.leader)].hp = 0; }, 2, 1, 0, true},
    {"ALeaderWithoutABody", [](Hire &w) { com[w.leader].unr = -1; }, 2, 1, 0, true},
    {"ALeaderPastTheTable", [](Hire &) { mercslot[2].cnr = MAXCOMS; }, 2, 1, 0, true},
};

class Hires : public Hire, public testing::WithParamInterface<HireCase> {};

TEST_P(Hires, Cases)
{
    const HireCase &k = GetParam();
    k.setup(*this);
    // Read after the setup, because a case may itself have changed the slot, as the one that
    // stores MAXCOMS does.
    int cnr = mercslot[2].cnr;
    EXPECT_EQ(mercok(k.slot, k.lnr), k.ok);
    // Slot 2 is checked even when the case asks about slot 1 or 5: a refusal for a bad slot, a bad
    // province or the sea must leave the band in place, and only a lost leader clears it to -1.
    EXPECT_EQ(mercslot[2].cnr, k.dropped ? -1 : cnr);
    EXPECT_EQ(slurp("log.txt").find("*** Warning: merc commander dead\n") != std::string::npos, k.dropped);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hires, testing::ValuesIn(hirecases),
                         [](const testing::TestParamInfo<HireCase> &i) { return i.param.name; });

TEST_F(Hire, ABodyPastTheUnitTableIsFatal)
{
    // A body number of -1 merely drops the band, but one past the end of the unit table ends the
    // program.
    com[leader].unr = MAXUNITS;
    EXPECT_EXIT(mercok(2, 1), testing::ExitedWithCode(1), "mercok: bad u");
}

}  // namespace
