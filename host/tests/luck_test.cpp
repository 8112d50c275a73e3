// The random events phase: the chances of each nation's rolls, good luck
// and bad, the charms that avert misfortune, the rituals' events and the
// units with an event aura.
#include <gtest/gtest.h>

#include "core/content/fxids.h"
#include "core/mods/general.h"
#include "host/events/stage.h"
#include "host/tests/draws.h"
#include "host/tests/eventworld.h"

namespace {

class Luck : public EventWorld {
public:
    void SetUp() override
    {
        EventWorld::SetUp();
        setup();
    }
    // Every nation in play (the many make the other nation of an event
    // quick to draw), nation 0 alone holding a province (2), Sovrant and
    // all; the independents out of play.
    void setup()
    {
        for (int n = 0; n < 80; n++) kingdom[n].controller = 1;
        kingdom[25].controller = 0;
        for (int l = 1; l <= nbrlands; l++) land[l].owner = land[l].castle = 25;
        land[2].owner = land[2].castle = 0;
        land[2].sovnation = 0;
        land[2].sovstr = 1;
        kingdom[0].capital = 2;
        kingdom[0].gold = 100;
        curturn = 10;
    }
    // The first report nation 0 got; "" if none.
    static std::string first()
    {
        std::vector<std::string> r = reports(0);
        return r.empty() ? "" : r[0];
    }
};

TEST_F(Luck, TheChanceOfARoll)
{
    struct Case {
        const char *name;
        int nation, turn, rarity, order, luck, capital;
        int chance[4];
    } cases[] = {
        // Nation 0 holds one province: 15, 5, 4, 3 before the caps.
        {"turn 10", 0, 10, 1, 0, 0, 2, {15, 5, 4, 1}},
        {"turn 0: nothing, the floor of 3 comes first", 0, 0, 1, 0, 0, 2, {0, 0, 0, 0}},
        {"turn 1: at most 5", 0, 1, 1, 0, 0, 2, {5, 5, 4, 1}},
        {"turn 2: at most 10", 0, 2, 1, 0, 0, 2, {10, 5, 4, 1}},
        {"rare events: halved after the caps", 0, 10, 2, 0, 0, 2, {7, 2, 2, 0}},
        {"turmoil in the capital", 0, 10, 1, 2, 0, 2, {25, 15, 14, 6}},
        {"order in the capital, not below 3", 0, 10, 1, -3, 0, 2, {3, 3, 3, 1}},
        {"luck and misfortune alike", 0, 10, 1, 0, -3, 2, {30, 20, 19, 9}},
        {"no capital: no scale terms", 0, 10, 1, 3, 3, -1, {15, 5, 4, 1}},
        {"a capital 0: no scale terms", 0, 10, 1, 3, 3, 0, {15, 5, 4, 1}},
        {"no rarity in the file counts as common", 0, 10, 0, 0, 0, 2, {15, 5, 4, 1}},
        {"no provinces", 5, 10, 1, 0, 0, -1, {15, 3, 3, 1}},
        // The independents hold the nine others: 11 at every roll, whatever
        // the turn, the scales or the rarity; the fourth roll halved.
        {"the independents", 25, 0, 2, 3, 3, 2, {11, 11, 11, 5}},
    };
    for (const Case &c : cases) {
        curturn = c.turn;
        gameinfo.eventrarity = int8_t(c.rarity);
        land[2].scale[SC_ORDER] = int8_t(c.order);
        land[2].scale[SC_LUCK] = int8_t(c.luck);
        kingdom[c.nation].capital = int16_t(c.capital);
        for (int r = 0; r < 4; r++) EXPECT_EQ(luckchance(c.nation, r), c.chance[r]) << c.name << " roll " << r;
        kingdom[c.nation].capital = -1;
    }
}

TEST_F(Luck, GoodOrBadByTheLuckOfTheProvince)
{
    row(0, EVK_GOOD, {}, {{EVE_GOLD, 1}}, "Good.");
    row(1, EVK_BAD, {}, {{EVE_GOLD, 1}}, "Bad.");
    const std::string good = "An unexpected event has occured in Land2.\n\nGood.";
    const std::string bad = "An unexpected event has occured in Land2.\n\nBad.";
    struct Case {
        const char *name;
        int luck, sovnation, below;  // good when the draw is below
    } cases[] = {
        {"no luck, no misfortune", 0, 0, 50},
        {"misfortune", 2, 0, 24},
        {"misfortune under a foreign Sovrant", 2, 7, 24},
        {"luck", -1, 0, 63},
        {"luck under a foreign Sovrant counts nothing", -3, 7, 50},
        {"luck where no Sovrant stands", -3, -1, 50},
    };
    for (const Case &c : cases) {
        for (int edge : {c.below - 1, c.below}) {
            fresh();
            world();
            setup();
            row(0, EVK_GOOD, {}, {{EVE_GOLD, 1}}, "Good.");
            row(1, EVK_BAD, {}, {{EVE_GOLD, 1}}, "Bad.");
            land[2].scale[SC_LUCK] = int8_t(c.luck);
            land[2].sovnation = int8_t(c.sovnation);
            // The first roll comes up, the province is drawn, then good or
            // bad, then common (no rare row exists).
            ASSERT_TRUE(draws::seek({draws::lt(100, 15), draws::any(1), draws::eq(100, edge), draws::ge(100, 15)}));
            luck();
            EXPECT_EQ(first(), edge < c.below ? good : bad) << c.name << " draw " << edge;
        }
    }
}

TEST_F(Luck, CharmsAvertMisfortune)
{
    // Another nation's charm does not count. Bad at the second draw (99), common; 59 is below the charms' 60, 60 is not.
    for (int aversion : {59, 60}) {
        fresh();
        world();
        setup();
        row(0, EVK_BAD, {}, {{EVE_GOLD, 1}}, "Bad.");
        int charm = newtype();
        typefx(charm, UFX_LUCKCHARM, 60);
        newunit(charm, 0, 2);
        newunit(charm, 3, 2);
        ASSERT_TRUE(draws::seek({draws::lt(100, 15), draws::any(1), draws::ge(100, 50), draws::ge(100, 15),
                                 draws::eq(100, aversion)}));
        luck();
        EXPECT_EQ(first().empty(), aversion < 60) << aversion;
    }
}

TEST_F(Luck, WhoRolls)
{
    // Nations 23 and 24 never roll; nations out of play neither; the
    // independents do when in play. Nobody has units, so each roll that
    // fails is one draw.
    for (int n = 0; n < 80; n++) kingdom[n].controller = n == 23 || n == 24 ? 1 : 0;
    for (int l = 1; l <= nbrlands; l++) land[l].owner = int8_t(l % 2 ? 23 : 24);
    curturn = 100;
    EXPECT_EQ(draws::count(luck), 0);
    kingdom[3].controller = 2;
    kingdom[4].controller = -1;
    ASSERT_TRUE(draws::seek({draws::ge(100, 15), draws::ge(100, 3), draws::ge(100, 3), draws::ge(100, 3)}));
    EXPECT_EQ(draws::count(luck), 4);
    kingdom[25].controller = 3;
    ASSERT_TRUE(draws::seek({draws::ge(100, 15), draws::ge(100, 3), draws::ge(100, 3), draws::ge(100, 3),
                             draws::ge(100, 2), draws::ge(100, 2), draws::ge(100, 2), draws::ge(100, 1)}));
    EXPECT_EQ(draws::count(luck), 8);
}

TEST_F(Luck, AHundredTriesForAValidEvent)
{
    for (int n = 0; n < 80; n++) kingdom[n].controller = 0;
    row(0, EVK_GOOD, {{EVQ_LAB, 1}}, {});
    row(1, EVK_GOOD, {{EVQ_TEMPLE, 1}}, {});
    int aura = newtype();
    typefx(aura, UFX_EVENTAURA, 100);
    newunit(aura, 0, 2);
    // The aura's draw, common, then a hundred rows that Land2 does not meet.
    ASSERT_TRUE(draws::seek({draws::any(100), draws::ge(100, 15)}));
    EXPECT_EQ(draws::count(luck), 102);
    EXPECT_EQ(highestmsg, -1);
    // The temple lets the second row happen at the first draw that finds it.
    land[2].temple = 1;
    ASSERT_TRUE(draws::seek({draws::any(100), draws::ge(100, 15), draws::eq(2, 0), draws::eq(2, 1)}));
    luck();
    EXPECT_EQ(reports(0).size(), 1u);
}

TEST_F(Luck, AurasDrawForEveryUnitOnTheMap)
{
    for (int n = 0; n < 80; n++) kingdom[n].controller = 0;
    generalvals.eventisrare = 0;
    row(0, EVK_GOOD, {}, {{EVE_GOLD, 1}}, "Good.");
    row(1, EVK_BAD, {}, {{EVE_GOLD, 1}}, "Bad.");
    int plain = newtype(), blessed = newtype(), cursed = newtype();
    typefx(blessed, UFX_EVENTAURA, 100);
    typefx(cursed, UFX_EVENTAURA, -100);
    newunit(plain, 0, 2);
    newunit(plain, 0, 2, 0);       // dead
    newunit(plain, 0, LOSTINVOID);  // off the map
    newunit(plain, 0, 0);           // the scratch province
    newunit(blessed, 0, 2);
    newunit(cursed, 3, 5);
    // Each unit on the map draws, aura or not; the aura units then draw
    // the rarity (never rare here), the row, and the event its other
    // nation (none in play: a thousand draws).
    EXPECT_EQ(draws::count(luck), 1 + (1 + 1 + 1 + 1000) + (1 + 1 + 1 + 1000));
    ASSERT_EQ(reports(0).size(), 1u);
    EXPECT_EQ(reports(0)[0], "An unexpected event has occured in Land2.\n\nGood.");
    EXPECT_EQ(reports(25).size(), 1u);
    EXPECT_EQ(reports(25)[0], "An unexpected event has occured in Land5.\n\nBad.");
}

TEST_F(Luck, TheRitualsEventsComeFirst)
{
    for (int n = 0; n < 80; n++) kingdom[n].controller = 0;
    row(0, EVK_BAD, {}, {{EVE_RITUAL, 1}}, "Row zero.");
    row(1, EVK_BAD, {{EVQ_LAB, 1}}, {{EVE_RITUAL, 2}, {EVE_UNREST, 7}}, "Plague.");
    row(2, EVK_BAD, {}, {{EVE_RITUAL, 3}}, "Famine.");
    spellevents[0] = {5, 2};  // requirements are not asked
    spellevents[1] = {6, 9};  // no such ritual: skipped with a warning
    spellevents[2] = {7, 1};  // row 0 is no ritual's
    spellevents[3] = {5, 3};
    hghspellevent = 3;
    luck();
    EXPECT_EQ(land[5].unrest, 7);
    std::vector<std::string> told = reports(25);
    ASSERT_EQ(told.size(), 2u);
    EXPECT_EQ(told[0], "An unexpected event has occured in Land5.\n\nPlague.");
    EXPECT_EQ(told[1], "An unexpected event has occured in Land5.\n\nFamine.");
    std::string log = logtext();
    EXPECT_NE(log.find("host: luck\n  unknown spell event id 9\n***** Warning: luck: unkwn evt id"), std::string::npos)
        << log;
    EXPECT_NE(log.find("  unknown spell event id 1\n"), std::string::npos);
}

}  // namespace

namespace {

// Past the append limit the units an event makes fill the slots of the
// dead first, also slots an earlier event of the phase has just freed.
TEST_F(Luck, UnitsMadeFillTheSlotsOfTheSlain)
{
    for (int n = 0; n < 80; n++) kingdom[n].controller = 0;
    int doomed = newtype(), kept = newtype(), first = newtype(), second = newtype();
    for (int u = 0; u < 100; u++) newunit(doomed, 0, 2);
    for (int u = 100; u < 20100; u++) newunit(kept, 0, 5);
    row(0, EVK_GOOD, {}, {}, "Nothing.");
    row(1, EVK_BAD, {}, {{EVE_RITUAL, 1}, {EVE_UNITS, first}}, "Newcomers.");
    row(2, EVK_BAD, {}, {{EVE_RITUAL, 2}, {EVE_SLAY, doomed}}, "A massacre.");
    row(3, EVK_BAD, {}, {{EVE_RITUAL, 3}, {EVE_UNITS, second}}, "More newcomers.");
    spellevents[0] = {2, 1};
    spellevents[1] = {2, 2};
    spellevents[2] = {2, 3};
    hghspellevent = 2;
    luck();
    int made[2] = {0, 0};
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].hp <= 0) continue;
        if (unit[u].type == first) EXPECT_GE(u, 20100) << "behind the last: no slot was free yet";
        if (unit[u].type == second) EXPECT_LT(u, 100) << "in a slain one's slot";
        made[0] += unit[u].type == first;
        made[1] += unit[u].type == second;
        EXPECT_NE(unit[u].type, doomed);
    }
    EXPECT_GT(made[0], 0);
    EXPECT_GT(made[1], 0);
}

}  // namespace
