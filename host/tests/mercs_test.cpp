// The hiring of mercenary bands: contracts, auctions, bands left for hire
// and the slots' faults.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/economy/mercs.h"
#include "host/tests/draws.h"
#include "host/tests/sovworld.h"

namespace {

using draws::any;
using draws::eq;
using draws::ge;
using draws::lt;

constexpr int FORHIRE = 1504, SPECIAL = 24;
constexpr int LAND_N = 2, LAND_OTHER = 3;
constexpr const char *BAND = "The Grey Company";

class Mercs : public SovWorld {
public:
    int leader = 0, troop = 0;
    void SetUp() override
    {
        SovWorld::SetUp();
        world();
    }
    // Nations N and OTHER in play, each with a province and 1000 gold; a band
    // table that brings no new band.
    void world()
    {
        fresh();
        sovfresh();
        prov(LAND_N, N);
        prov(LAND_OTHER, OTHER);
        kingdom[N].gold = kingdom[OTHER].gold = 1000;
        mercband[0] = mercbandrow{};
        mercband[0].level = MERCENDLEVEL;
        leader = newtype();
        troop = newtype();
        curturn = 20;
    }
    // A band of the leader and count troops in slot k, for hire or hired.
    int band(int k, int count, int owner = -1, int turnsleft = 0)
    {
        int lnr = owner < 0 ? FORHIRE : owner == N ? LAND_N : LAND_OTHER;
        int c = newcom(leader, owner < 0 ? SPECIAL : owner, lnr);
        unit[body(c)].home = -2;
        int sqd = givesquad(c, 0);
        for (int i = 0; i < count; i++) unit[newtroop(troop, unit[body(c)].owner, lnr, sqd)].home = -2;
        mercslotrec &s = mercslot[k];
        snprintf(s.name, sizeof s.name, "%s", BAND);
        s.cnr = int16_t(c);
        s.owner = int16_t(owner);
        s.minprice = 100;
        s.specnation = -1;
        s.bidfactor = 100;
        s.turnsleft = int16_t(turnsleft);
        s.sizelimit = 50;
        return c;
    }
    // A band table of three rows, of levels 0, 1 and 2 in all eras, named
    // by the format with the level.
    void bandrows(const char *name)
    {
        for (int level = 0; level < 3; level++) {
            mercbandrow &r = mercband[level];
            r = mercbandrow{};
            r.eramask = MERC_ALLERAS;
            r.level = uint8_t(level);
            snprintf(r.name, sizeof r.name, name, level);
            r.comtype = leader;
            r.trooptype = troop;
            r.count = 1;
            r.sizelimit = 10;
            r.minprice = 50;
            r.specnation = -1;
            r.bidfactor = 100;
        }
        mercband[3] = mercbandrow{};
        mercband[3].level = MERCENDLEVEL;
    }
    static void bid(int n, int k, int gold, int lnr)
    {
        kingdom[n].gold -= gold;
        kingdom[n].bid[k] = int16_t(gold);
        kingdom[n].bidlnr[k] = int16_t(lnr);
    }
    // Where the band's leader and troops stand, and for whom; -1 when they
    // are split.
    static int at(int c)
    {
        int l = unit[body(c)].lnr;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].snr == com[c].sqd[0] && unit[u].lnr != l) return -1;
        return l;
    }
    static int whose(int c)
    {
        int o = unit[body(c)].owner;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].snr == com[c].sqd[0] && unit[u].owner != o) return -1;
        return o;
    }
};

constexpr const char *BOUGHT = "The Grey Company have been bought and will fight for our cause this and two more months.";
constexpr const char *LEFT = "The Grey Company have left us and are seeking employment in other nations.";
constexpr const char *JOINED = "The Grey Company have left us and joined Otherland.";

// A band for hire (slot 0, minimum price 100) and the bids on it; the
// draws are the ties, openroll(6) and the roll for a new band.
TEST_F(Mercs, TheAuction)
{
    struct Case {
        const char *name;
        std::function<void(Mercs &)> bids;
        std::vector<draws::want> wants;
        int winner;             // -1 none
        int goldn, goldother;   // afterwards
        int minprice;
    } cases[] = {
        {"the highest bid wins", [](Mercs &) { bid(N, 0, 120, LAND_N), bid(OTHER, 0, 130, LAND_OTHER); },
         {eq(6, 0), ge(100, 30)}, OTHER, 1000, 870, 100},
        {"a bid for a foreign province is only refunded",
         [](Mercs &) { bid(N, 0, 500, LAND_OTHER), bid(OTHER, 0, 130, LAND_OTHER); }, {eq(6, 0), ge(100, 30)}, OTHER,
         1000, 870, 100},
        {"a bid for no province", [](Mercs &) { bid(N, 0, 500, -1); }, {eq(6, 0), ge(100, 30)}, -1, 1000, 1000, 90},
        {"a tie goes to the later nation with 40 in 100",
         [](Mercs &) { bid(N, 0, 120, LAND_N), bid(OTHER, 0, 120, LAND_OTHER); }, {lt(100, 40), eq(6, 0), ge(100, 30)},
         OTHER, 1000, 880, 100},
        {"or stays with the earlier",
         [](Mercs &) { bid(N, 0, 120, LAND_N), bid(OTHER, 0, 120, LAND_OTHER); }, {ge(100, 40), eq(6, 0), ge(100, 30)},
         N, 880, 1000, 100},
        {"the special nation's bids count less",
         [](Mercs &) {
             mercslot[0].specnation = OTHER, mercslot[0].bidfactor = 200;
             bid(N, 0, 120, LAND_N), bid(OTHER, 0, 230, LAND_OTHER);
         },
         {eq(6, 0), ge(100, 30)}, N, 880, 1000, 100},
        {"a factor of 0 counts as 1",
         [](Mercs &) {
             mercslot[0].specnation = OTHER, mercslot[0].bidfactor = 0;
             bid(N, 0, 120, LAND_N), bid(OTHER, 0, 2, LAND_OTHER);
         },
         {eq(6, 0), ge(100, 30)}, OTHER, 1000, 998, 100},
        {"too little for the price: the band stays for hire, cheaper",
         [](Mercs &) { bid(N, 0, 96, LAND_N); }, {eq(6, 3), ge(100, 30)}, -1, 1000, 1000, 90},
        {"the open roll lowers the price", [](Mercs &) { bid(N, 0, 96, LAND_N); }, {eq(6, 4), ge(100, 30)}, N, 904,
         1000, 100},
        {"no bids", [](Mercs &) {}, {eq(6, 0), ge(100, 30)}, -1, 1000, 1000, 90},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world();
        int cnr = band(0, 3);
        c.bids(*this);
        ASSERT_TRUE(draws::seek(c.wants));
        EXPECT_EQ(draws::count([] { hostm(20); }), int(c.wants.size()));
        EXPECT_EQ(kingdom[N].gold, c.goldn);
        EXPECT_EQ(kingdom[OTHER].gold, c.goldother);
        for (int n : {N, OTHER}) {
            EXPECT_EQ(kingdom[n].bid[0], 0);
            EXPECT_EQ(kingdom[n].bidlnr[0], -1);
        }
        const mercslotrec &s = mercslot[0];
        EXPECT_EQ(s.cnr, cnr);
        EXPECT_EQ(s.owner, c.winner);
        EXPECT_EQ(s.minprice, c.minprice);
        EXPECT_EQ(s.turnsleft, c.winner >= 0 ? 3 : 0);
        EXPECT_EQ(at(cnr), c.winner < 0 ? FORHIRE : c.winner == N ? LAND_N : LAND_OTHER);
        EXPECT_EQ(whose(cnr), c.winner < 0 ? SPECIAL : c.winner);
        for (int n : {N, OTHER})
            EXPECT_EQ(reports(n), n == c.winner ? std::vector<std::string>{BOUGHT} : std::vector<std::string>{});
    }
}

// A hired band serves three turns, then is auctioned again: the owner's
// bid counts twice, and a band that leaves its owner says so.
TEST_F(Mercs, AContract)
{
    int cnr = band(0, 3, N, 3);
    std::vector<int> left;
    for (int t = 0; t < 2; t++) {
        ASSERT_TRUE(draws::seek({ge(100, 30)}));
        hostm(20 + t);
        left.push_back(mercslot[0].turnsleft);
    }
    EXPECT_EQ(left, (std::vector<int>{2, 1}));
    EXPECT_NE(logtext().find("Merc 0 The Grey Company owner 70 cnr 0 turnsleft 3\n"), std::string::npos);
    EXPECT_EQ(at(cnr), LAND_N);

    // Half the rival's bid ties with it.
    bid(N, 0, 60, LAND_N);
    bid(OTHER, 0, 120, LAND_OTHER);
    ASSERT_TRUE(draws::seek({lt(100, 40), eq(6, 0), ge(100, 30)}));
    hostm(22);
    EXPECT_EQ(mercslot[0].owner, OTHER);
    EXPECT_EQ(mercslot[0].turnsleft, 3);
    EXPECT_EQ(at(cnr), LAND_OTHER);
    EXPECT_EQ(whose(cnr), OTHER);
    EXPECT_EQ(reports(N), std::vector<std::string>{JOINED});
    EXPECT_EQ(reports(OTHER), std::vector<std::string>{BOUGHT});
    EXPECT_EQ(kingdom[N].gold, 1000);
    EXPECT_EQ(kingdom[OTHER].gold, 880);

    // The owner alone bids again: the contract is renewed where the band is.
    clearmsgs();
    mercslot[0].turnsleft = 1;
    bid(OTHER, 0, 50, LAND_OTHER);
    ASSERT_TRUE(draws::seek({eq(6, 0), ge(100, 30)}));
    hostm(23);
    EXPECT_EQ(mercslot[0].owner, OTHER);
    EXPECT_EQ(mercslot[0].turnsleft, 3);
    EXPECT_EQ(kingdom[OTHER].gold, 830);
    EXPECT_TRUE(reports(OTHER).empty());

    // No one bids: the band leaves its owner for the province of bands for
    // hire.
    mercslot[0].turnsleft = 1;
    ASSERT_TRUE(draws::seek({eq(6, 0), ge(100, 30)}));
    hostm(24);
    EXPECT_EQ(mercslot[0].owner, -1);
    EXPECT_EQ(mercslot[0].minprice, 90);
    EXPECT_EQ(at(cnr), FORHIRE);
    EXPECT_EQ(whose(cnr), SPECIAL);
    EXPECT_EQ(reports(OTHER), std::vector<std::string>{LEFT});
}

// Only the first squad goes with the leader.
TEST_F(Mercs, TheLeadersFirstSquadGoesWithHim)
{
    int cnr = band(0, 2);
    int other = givesquad(cnr, 1);
    int stays = newtroop(troop, SPECIAL, FORHIRE, other);
    bid(N, 0, 200, LAND_N);
    ASSERT_TRUE(draws::seek({eq(6, 0), ge(100, 30)}));
    hostm(20);
    EXPECT_EQ(at(cnr), LAND_N);
    EXPECT_EQ(unit[stays].lnr, FORHIRE);
    EXPECT_EQ(unit[stays].owner, SPECIAL);
}

// A band for hire grown past its size limit breaks up half of the time,
// and its slot is free.
TEST_F(Mercs, Disbanding)
{
    struct Case {
        const char *name;
        int troops, limit;
        bool roll;
        bool gone;
    } cases[] = {
        {"past the limit", 6, 5, true, true},
        {"past the limit, lucky", 6, 5, false, false},
        {"at the limit: no roll", 5, 5, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world();
        int cnr = band(0, c.troops);
        mercslot[0].sizelimit = int16_t(c.limit);
        std::vector<draws::want> wants = {eq(6, 0)};
        if (c.troops > c.limit) wants.push_back(c.roll ? lt(100, 50) : ge(100, 50));
        else wants.push_back(c.roll ? lt(100, 30) : ge(100, 30));
        ASSERT_TRUE(draws::seek(wants));
        int body = com[cnr].unr, living = 0;
        hostm(20);
        for (int u = 0; u <= highestunit; u++) living += unit[u].hp > 0;
        EXPECT_EQ(mercslot[0].cnr, c.gone ? -1 : cnr);
        EXPECT_EQ(living, c.gone ? 0 : c.troops + 1);
        EXPECT_EQ(unit[body].hp > 0, !c.gone);
    }
}

TEST_F(Mercs, BrokenSlotsAreGivenUp)
{
    struct Case {
        const char *name;
        std::function<void(Mercs &, int)> damage;
        const char *log;
    } cases[] = {
        {"no name", [](Mercs &, int) { mercslot[0].name[0] = 0; }, "***** Warning: no merc name 0"},
        {"no leader's unit", [](Mercs &, int c) { com[c].unr = -1; }, "***** Warning: bad merc unr 0"},
        {"a leader who is no mercenary", [](Mercs &, int c) { unit[body(c)].home = 5; },
         "***** Warning: bad merc home 0"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world();
        int cnr = band(0, 2);
        c.damage(*this, cnr);
        bid(N, 0, 300, LAND_N);
        ASSERT_TRUE(draws::seek({ge(100, 30)}));
        EXPECT_EQ(draws::count([] { hostm(20); }), 1);
        EXPECT_EQ(mercslot[0].cnr, -1);
        EXPECT_EQ(kingdom[N].gold, 1000);
        EXPECT_EQ(kingdom[N].bid[0], 0);
        EXPECT_NE(logtext().find(c.log), std::string::npos);
    }
}

// Bids on a free slot go back to the nations in the game.
TEST_F(Mercs, BidsOnAFreeSlotGoBack)
{
    bid(N, 3, 40, LAND_N);
    kingdom[5].controller = 0;
    kingdom[5].bid[3] = 40;
    ASSERT_TRUE(draws::seek({ge(100, 30)}));
    hostm(20);
    EXPECT_EQ(kingdom[N].gold, 1000);
    EXPECT_EQ(kingdom[N].bid[3], 0);
    EXPECT_EQ(kingdom[N].bidlnr[3], -1);
    EXPECT_EQ(kingdom[5].bid[3], 40);
}

// With five slots in use no band is made; the slots are counted before the
// auctions, so a band that breaks up this turn frees its slot only for the
// next. Sixteen nations in play make the new band's roll certain.
TEST_F(Mercs, NoNewBandInFiveSlots)
{
    for (int n = 0; n < 16; n++) kingdom[n].controller = 2;
    bandrows("Fresh Band");
    gameinfo.era = 1;
    for (int k = 0; k < 5; k++) band(k, k == 4 ? 6 : 0, k == 4 ? -1 : N, k == 4 ? 0 : 3);
    mercslot[4].sizelimit = 5;
    ASSERT_TRUE(draws::seek({eq(6, 0), lt(100, 50)}));
    hostm(20);
    EXPECT_EQ(mercslot[4].cnr, -1);
    hostm(21);
    EXPECT_GE(mercslot[4].cnr, 0);
    EXPECT_STREQ(mercslot[4].name, "Fresh Band");
}

// A new band comes with (playing nations + 4) × 5 in 100; its level from
// openroll(turn): 2 from 36, else 1 when a second roll reaches 13, else 0.
// The band rows are drawn until one of the level comes.
TEST_F(Mercs, NewBands)
{
    auto in = [](int lo, int hi) { return draws::want{40, [lo, hi](int r) { return r >= lo && r <= hi; }}; };
    struct Case {
        const char *name;
        std::vector<draws::want> wants;
        const char *band;  // null: none
    } cases[] = {
        {"no band this turn", {ge(100, 30)}, nullptr},
        {"level 2", {lt(100, 30), in(35, 38), eq(3, 1), eq(3, 2)}, "Level 2 Band"},
        {"level 1", {lt(100, 30), in(0, 34), in(12, 38), eq(3, 1)}, "Level 1 Band"},
        {"level 0", {lt(100, 30), in(0, 34), in(0, 11), eq(3, 2), eq(3, 0)}, "Level 0 Band"},
        {"a band used before does not come again", {lt(100, 30), in(0, 34), in(0, 11), eq(3, 0)}, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        world();
        bandrows("Level %d Band");
        gameinfo.era = 2;
        if (!c.band && c.wants.size() > 1) {
            for (int k = 0; k < MAXMERCBANDS; k++) mercbandused[k] = 1;
        }
        ASSERT_TRUE(draws::seek(c.wants));
        hostm(40);
        if (c.band) {
            EXPECT_STREQ(mercslot[0].name, c.band);
            EXPECT_EQ(mercslot[0].owner, -1);
            EXPECT_EQ(at(mercslot[0].cnr), FORHIRE);
            EXPECT_EQ(whose(mercslot[0].cnr), SPECIAL);
            EXPECT_NE(logtext().find(std::string("Creating new mercs ") + c.band), std::string::npos);
        } else {
            EXPECT_EQ(mercslot[0].cnr, -1);
        }
    }
}

TEST_F(Mercs, NationsInPlay)
{
    EXPECT_EQ(nofplaying(), 2);
    kingdom[3].controller = 2;
    kingdom[4].controller = 3;
    kingdom[5].controller = -1;
    EXPECT_EQ(nofplaying(), 3);
}

}  // namespace
