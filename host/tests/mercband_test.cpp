// New mercenary bands: which rows may come for an era and level, what a
// band is made of and where it stands, a row used only once, and the five
// slots for hire.
#include <gtest/gtest.h>

#include <set>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/item.h"
#include "core/content/mercband.h"
#include "core/content/monmagic.h"
#include "core/state/cleargame.h"
#include "core/state/gamelists.h"
#include "core/state/units.h"
#include "core/tests/scratchdir.h"
#include "core/rules/mercband.h"

namespace {

class MercBands : public testing::Test {
public:
    ScratchDir dir;
    static void SetUpTestSuite()
    {
        loadcontent();
        loadmonmagic();
        loadextratables();
    }
    void SetUp() override
    {
        cleargame(1);
        seedrnd(17);
    }
    static std::vector<int> troops(int c)
    {
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++)
            if (!unitfree(u) && unit[u].snr == com[c].sqd[0] && com[c].sqd[0] >= 0) v.push_back(u);
        return v;
    }
    static bool carries(int c, int it)
    {
        for (int16_t i : com[c].items)
            if (i == it) return true;
        return false;
    }
};

TEST_F(MercBands, TheLastRowIsTheOneBeforeTheEnd)
{
    int last = lastmercband();
    EXPECT_EQ(last, 52);
    EXPECT_EQ(mercband[last + 1].level, MERCENDLEVEL);
    EXPECT_NE(mercband[last].level, MERCENDLEVEL);
}

// Every band that comes is of the era and level asked for, made as its row
// says, for hire in the province of bands under the special monsters.
TEST_F(MercBands, ABandIsMadeAsItsRowSays)
{
    int made = 0;
    for (int era = 1; era <= 3; era++)
        for (int level = 0; level <= 2; level++) {
            SCOPED_TRACE(era * 10 + level);
            cleargame(1);
            int r = newmercband(era, level);
            if (r < 0) continue;
            made++;
            const mercbandrow &b = mercband[r];
            EXPECT_EQ(b.level, level);
            EXPECT_TRUE(b.eramask & (1 << (era - 1)));
            EXPECT_TRUE(mercbandused[r]);
            const mercslotrec &m = mercslot[0];
            int c = m.cnr;
            ASSERT_GE(c, 0);
            EXPECT_STREQ(m.name, b.name);
            EXPECT_EQ(m.owner, -1);
            EXPECT_EQ(m.minprice, b.minprice);
            EXPECT_EQ(m.specnation, b.specnation);
            EXPECT_EQ(m.bidfactor, b.bidfactor);
            EXPECT_EQ(m.turnsleft, 0);
            EXPECT_EQ(m.sizelimit, b.sizelimit);
            const unitrec &lead = unit[com[c].unr];
            EXPECT_EQ(lead.type, b.comtype);
            EXPECT_EQ(lead.owner, 24);
            EXPECT_EQ(lead.lnr, 1504);
            EXPECT_EQ(lead.home, -2);
            EXPECT_EQ(lead.xp, 2 * b.xp);
            if (b.leader[0]) EXPECT_STREQ(com[c].name, b.leader);
            std::vector<int> t = troops(c);
            EXPECT_EQ(int(t.size()), b.count);
            for (int u : t) {
                EXPECT_EQ(unit[u].type, b.trooptype);
                EXPECT_EQ(unit[u].home, -2);
                EXPECT_EQ(unit[u].xp, b.xp);
                EXPECT_EQ(unit[u].lnr, 1504);
            }
            for (int i = 0; i < MERCITEMS && b.items[i][0]; i++) EXPECT_TRUE(carries(c, name2item(b.items[i])));
        }
    EXPECT_GE(made, 6);
}

// A band with items gets them, whatever its gear adds.
TEST_F(MercBands, TheRowsItemsAreGiven)
{
    int with = -1;
    for (int r = 0; r <= lastmercband() && with < 0; r++)
        if (mercband[r].items[0][0] && mercband[r].items[1][0]) with = r;
    ASSERT_GE(with, 0);
    for (int r = 0; r <= lastmercband(); r++) mercbandused[r] = r != with;
    int got = -1;
    for (int i = 0; i < 20 && got < 0; i++) got = newmercband(0, mercband[with].level);
    ASSERT_EQ(got, with);
    int c = mercslot[0].cnr;
    for (int i = 0; i < 2; i++) EXPECT_TRUE(carries(c, name2item(mercband[with].items[i]))) << mercband[with].items[i];
    // Used up: none is left to come.
    EXPECT_EQ(newmercband(0, mercband[with].level), -1);
}

// Bands never come twice; with the five slots taken a band drawn is used
// up without coming.
TEST_F(MercBands, FiveSlotsAndEachRowOnce)
{
    std::set<int> rows;
    for (int i = 0; i < 5; i++) {
        int r = newmercband(0, 0);
        ASSERT_GE(r, 0);
        EXPECT_TRUE(rows.insert(r).second) << r;
        EXPECT_GE(mercslot[i].cnr, 0);
    }
    int units = highestunit;
    int r = newmercband(0, 0);
    ASSERT_GE(r, 0);
    EXPECT_EQ(rows.count(r), 0u);
    EXPECT_TRUE(mercbandused[r]);
    EXPECT_EQ(highestunit, units);
    EXPECT_NE(slurp("log.txt").find("Can't create new mercs\n"), std::string::npos);
    EXPECT_EQ(popmercs("Late", "", 10, 10, 5, 1, 1, 1, -1, 100), -1);
    EXPECT_DEATH(popmercs("Bad", "", -1, 10, 5, 1, 1, 1, -1, 100), "popmercs: bad commnr");
}

}  // namespace
