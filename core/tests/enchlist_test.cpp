// The enchantment list: what an entry holds, which entries the searches
// match, the limit of 100 entries and the reuse of freed slots.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base/dbg.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/tests/scratchdir.h"
#include "core/state/units.h"

namespace {

class Ench : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Slots left dirty by an earlier game, freed by their id.
        memset(ench, 0x5a, sizeof ench);
        for (auto &e : ench) e.id = 0;
        highestench = -1;
        clearunit(7);
        unit[7].hp = 10;
        unit[7].owner = 3;
    }
    void TearDown() override
    {
        memset(ench, 0, sizeof ench);
        highestench = -1;
        clearunit(7);
    }
};

TEST_F(Ench, EntriesAndMatching)
{
    EXPECT_EQ(addench(14, -1, 7, 1000), 0);
    const enchrec &e = ench[0];
    EXPECT_EQ(e.id, 14);
    EXPECT_EQ(e.lnr, -1);
    EXPECT_EQ(e.unr, 7);
    EXPECT_EQ(e.nation, 3);  // the caster's owner
    EXPECT_EQ(e.value, 1000);
    EXPECT_EQ(e.xid, 0);
    EXPECT_EQ(e.might, 0);
    for (int d : e.data) EXPECT_EQ(d, 0);
    EXPECT_EQ(highestench, 0);

    EXPECT_EQ(addench(14, 55, -1, 5), 1);
    EXPECT_EQ(ench[1].nation, -1);
    EXPECT_EQ(addench(20, 55, 7, 3), 2);
    EXPECT_EQ(highestench, 2);

    static const struct {
        int id, lnr, nation, first, count;
    } cases[] = {
        {14, -1, -1, 0, 1},  // a global search never finds a province one
        {20, -1, -1, -1, 0},
        {14, 55, -1, 1, 1},
        {-1, 55, -1, 1, 2},
        {-1, 55, 3, 2, 1},
        {14, -1, 3, 0, 1},
        {14, -1, 4, -1, 0},
        {-1, -1, -1, 0, 1},
        {-1, 56, -1, -1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id * 10000 + c.lnr * 10 + c.nation);
        EXPECT_EQ(findench(c.id, c.lnr, c.nation), c.first);
        EXPECT_EQ(nbrofench(c.id, c.lnr, c.nation), c.count);
    }
    // A freed entry (id 0 or less) matches nothing.
    ench[1].id = -3;
    EXPECT_EQ(findench(-1, 55, -1), 2);
    EXPECT_EQ(nbrofench(-1, 55, -1), 1);
}

TEST_F(Ench, LimitAndReuse)
{
    ScratchDir d;
    for (int i = 0; i < MAXENCH; i++) ASSERT_EQ(addench(30 + i % 5, i, -1, 1), i);
    EXPECT_EQ(highestench, MAXENCH - 1);
    dbglevel = 1;
    EXPECT_EQ(addench(14, -1, 7, 1000), -1);
    dbglevel = 0;
    EXPECT_EQ(slurp("log.txt"), "*** Warning: out of ench\n");
    EXPECT_EQ(findench(14, -1, -1), -1);

    ench[40].id = 0;
    ench[60].id = 0;
    EXPECT_EQ(addench(14, -1, 7, 1000), 40);
    EXPECT_EQ(ench[40].lnr, -1);
    EXPECT_EQ(addench(15, -1, 7, 1000), 60);
    EXPECT_EQ(addench(16, -1, 7, 1000), -1);
    EXPECT_EQ(highestench, MAXENCH - 1);
}

}  // namespace
