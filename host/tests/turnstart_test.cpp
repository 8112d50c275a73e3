// The first phases of a turn and the statistics files: the wealth check,
// letters and gifts between nations, the start of the turn and the
// super-host's statistics.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "core/rules/building.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/players.h"
#include "core/rules/provcounts.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/events/events.h"
#include "host/driver/host.h"
#include "host/driver/intake.h"
#include "host/economy/pmsg.h"
#include "core/state/progress.h"
#include "host/driver/stats.h"
#include "host/tests/hostgame.h"
#include "host/economy/wealth.h"
#include "core/state/messages.h"

namespace fs = std::filesystem;

namespace {

// Plays the opening phases of a turn on the fixture game and compares gold, gems, orders, reports
// and log text with worked results. The Wealth tests go through files: the world is written, a
// player's changes are written as orders, and both are read back before the wealth check runs, so
// the check sees just what those orders changed. The Phases tests call the host's functions
// straight on the tables in memory. The tables are global, so each fixture sets the game up afresh
// before a test.
int second0() { return fixnations[0].second; }

// A ritual its caster pays for in gems of one of the eight paths.
int aritual()
{
    // Costs are in hundredths of a gem, so 300 means at least three gems; that leaves room for a
    // case that reserves only one and falls short. The path must be below 8 because it is used as
    // an index into the treasury.
    for (int s = 1; s < countspells(); s++)
        if (spell[s].effect >= EFF_RITUAL && spell[s].fatiguecost >= 300 && spell[s].path[0] >= 0 &&
            spell[s].path[0] < 8)
            return s;
    return -1;
}

class Wealth : public testing::Test {
public:
    ScratchDir d;
    void SetUp() override
    {
        // Turn and order files go under savepath, so it is pointed into the scratch directory
        // before the game's own folder is made there.
        strcpyn(savepath, d.path("save").c_str(), PATHLEN);
        fs::create_directories(d.path("save") + "/" + FIXGAME);
        dbglevel = 0;
        fixturegame();
    }
    // One test turns comptrn on. It is a global setting and would otherwise stay on for the tests
    // that follow.
    void TearDown() override { settings.comptrn = 0; }
    // Hosts the orders the player's screens wrote over the world, up to the
    // wealth check; nation 1 sends no orders.
    void hostorders(const std::function<void()> &world, const std::function<void()> &player)
    {
        writeturn(world, player);
        check(0);
    }
    // Nation n's file as it lies, read over the loaded world, and checked.
    void check(int n)
    {
        // The order matters: storevalues runs after the world is loaded and before the orders are
        // read, the one moment when the tables hold last turn's state without the player's
        // changes.
        loadworld();
        storevalues();
        // The log is searched after each case, so lines left by the case before would give false
        // hits.
        fs::remove("log.txt");
        testing::internal::CaptureStdout();
        int taken = readorders(FIXGAME, FIXGNUMBER, n);
        testing::internal::GetCapturedStdout();
        // A failed ASSERT here leaves only this helper, not the test that called it; before then
        // keeps its old value and the wealth check is not run.
        ASSERT_EQ(taken, 1);
        // Taken after the orders are read, so gold the player spent is already gone and the later
        // difference is the check's work alone.
        before = kingdom[n].gold;
        wealthcheck();
    }
    int before = 0;
    static std::string log() { return slurp("log.txt"); }
    // The text names the nation that gained, not the one that reads it, so one string serves for
    // every report.
    static std::string heard(int n)
    {
        return std::string("Message from Host\n\n") + nation[n].name +
               " had an unexplainable increase of wealth this turn. This could be caused by cheating.|";
    }
};

// The gold that count more gems of kind k are worth to nation 0 now.
int worth(int k, int count)
{
    // The change in gems is negative, so kdvwith gives the value nation 0 would have without them,
    // and the difference is what they are worth. The cases call this after the check, on the
    // treasury as it then stands.
    int less[8] = {};
    less[k] = -count;
    return kdv(0) - kdvwith(0, less);
}

// Looked for in both directions: some cases expect this fragment in the log, and those without a
// warning expect it to be absent.
constexpr const char *UNPAID = "would gain wealth worth ";

TEST_F(Wealth, GainsNoOrderExplainsAreTakenBack)
{
    // The ritual is looked up in the spell table, so the cases below take its path and price from
    // the content and do not fix them here.
    int ritual = aritual();
    ASSERT_GT(ritual, 0);
    int rpath = spell[ritual].path[0], rcost = spell[ritual].fatiguecost / 100;
    auto none = [] {};
    // Nation 0 holds 500 gold, 10 fire gems and 5 astral pearls.
    struct Case {
        const char *what;
        // What world sets is the state the nation starts from and needs no explaining; what player
        // sets reaches the host only through the orders file.
        std::function<void()> world, player;
        std::function<int()> taken;  // gold taken back; null for none, and no one is told
        // Runs once the gold has been measured but before taken is called, so it should look at
        // the world and not change it.
        std::function<void()> after;
        const char *warning;  // a line of the log; null: none of the wealth check's
    } cases[] = {
        {"nothing changed", none, none, nullptr, none, nullptr},
        {"gold raised", none, [] { kingdom[0].gold += 100; }, [] { return 100; }, none, nullptr},
        {"gems raised within the gold held", none, [] { kingdom[0].treasury[0] += 10; },
         [] { return worth(0, 10); }, [] { EXPECT_EQ(kingdom[0].treasury[0], 20); }, nullptr},
        {"more gained than there is gold: the gems stay as they were", none,
         [] { kingdom[0].treasury[0] += 30000; }, [] { return 0; }, [] { EXPECT_EQ(kingdom[0].treasury[0], 10); },
         "***** Warning: nation 0 ("},
        {"gold paid for a gift beside gems beyond the gold held", none,
         [] {
             // 380 gold remain, too little to pay for 30000 gems. The check therefore undoes the
             // turn's gains: the gems go back to 10, the gift is dropped and its 120 gold returns,
             // which shows as -120 taken.
             pmess[0][0] = {1, PM_GOLD, "", 120};
             kingdom[0].gold -= 120;
             kingdom[0].treasury[0] += 30000;
         },
         [] { return -120; },
         [] {
             EXPECT_EQ(kingdom[0].gold, 500);
             EXPECT_EQ(kingdom[0].treasury[0], 10);
             EXPECT_EQ(pmess[0][0].target, -1);
         },
         UNPAID},
        {"a gift not paid for", none, [] { pmess[0][0] = {1, PM_GOLD, "", 120}; }, [] { return 120; },
         [] { EXPECT_EQ(pmess[0][0].target, 1); }, nullptr},
        {"a gift beyond the gold held", none, [] { pmess[0][0] = {1, PM_GOLD, "", 5000}; }, [] { return 0; },
         [] { EXPECT_EQ(pmess[0][0].target, -1); }, UNPAID},
        {"a gift paid for", none,
         [] {
             // 380 gold in hand and 120 in the gift still make the 500 the nation began with.
             pmess[0][0] = {1, PM_GOLD, "", 120};
             kingdom[0].gold -= 120;
         },
         nullptr, none, nullptr},
        {"a gift of less than nothing", none,
         [] {
             // If the negative gift were added to the wealth, -100 would hide the 100 gold gained.
             // The full 100 must be taken back.
             pmess[0][0] = {1, PM_GOLD, "", -100};
             kingdom[0].gold += 100;
         },
         [] { return 100; }, none, nullptr},
        {"gems given and paid for", none,
         [] {
             // The kind is PM_GEMS plus the path, so this gift is of path 4 and is matched against
             // treasury[4].
             pmess[0][0] = {1, PM_GEMS + 4, "", 5};
             kingdom[0].treasury[4] -= 5;
         },
         nullptr, [] { EXPECT_EQ(pmess[0][0].target, 1); }, nullptr},
        {"gems given that alchemy made", [] { kingdom[0].treasury[4] = 10; },
         [] {
             // Ten astral pearls became five fire gems, which go away.
             pmess[0][0] = {1, PM_GEMS, "", 5};
             // The fire gems stay at 10, five made and five sent, so the ten pearls are the only
             // change seen in the treasury.
             kingdom[0].treasury[4] = 0;
         },
         nullptr, [] { EXPECT_EQ(pmess[0][0].target, 1); }, nullptr},
        {"gems given the nation never held, with gold to pay",
         [] {
             // The gold is there so that a shortage of it cannot be why the gift fails: gems sent
             // must come from gems held, and only 3 are.
             kingdom[0].gold = 1000000;
             kingdom[0].treasury[3] = 3;
         },
         [] { pmess[0][0] = {1, PM_GEMS + 3, "", 5000}; },
         nullptr, [] { EXPECT_EQ(pmess[0][0].target, -1); },
         "***** Warning: message 0 of nation 0 dropped (5000 earth gems the nation did not hold)\n"},
        {"gems given beyond those held, one gift of two", none,
         [] {
             // Ten gems cover the first gift but not the second. Each gift is judged by itself, so
             // the one that could be met still goes out.
             pmess[0][0] = {1, PM_GEMS, "", 10};
             pmess[0][1] = {1, PM_GEMS, "", 20};
             kingdom[0].treasury[0] = 0;
         },
         nullptr,
         [] {
             EXPECT_EQ(pmess[0][0].target, 1);
             EXPECT_EQ(pmess[0][1].target, -1);
         },
         "(20 fire gems the nation did not hold)"},
        {"blood slaves raised", [] { kingdom[0].treasury[7] = 4; }, [] { kingdom[0].treasury[7] = 30000; }, nullptr,
         [] { EXPECT_EQ(kingdom[0].treasury[7], 4); }, "would hold 30000 blood slaves where it held 4;"},
        {"blood slaves given that were never held", none, [] { pmess[0][2] = {1, PM_SLAVES, "", 20000}; }, nullptr,
         [] { EXPECT_EQ(pmess[0][2].target, -1); }, "(20000 blood slaves the nation did not hold)"},
        {"blood slaves given that were held", [] { kingdom[0].treasury[7] = 50; },
         [] {
             // 30 slaves kept and 20 sent add up to the 50 held before.
             kingdom[0].treasury[7] = 30;
             pmess[0][2] = {1, PM_SLAVES, "", 20};
         },
         nullptr, [] { EXPECT_EQ(pmess[0][2].target, 1); }, nullptr},
        {"defence bought", none,
         [] {
             // The nth point of defence costs n gold. From 0 to 3 is 6 gold and from 4 to 6 is 5 +
             // 6 = 11; from 0 to 125 would be 7875, far above the 500 held, so that case puts the
             // defence back to 0.
             land[1].defence = 3;
             kingdom[0].gold -= 1 + 2 + 3;
         },
         nullptr, none, nullptr},
        {"defence for free", none, [] { land[1].defence = 3; }, [] { return 6; }, none, nullptr},
        {"defence raised for free", [] { land[1].defence = 4; }, [] { land[1].defence = 6; },
         [] { return 5 + 6; }, none, nullptr},
        {"defence beyond the gold held", none, [] { land[1].defence = 125; }, [] { return 0; },
         [] { EXPECT_EQ(land[1].defence, 0); }, UNPAID},
        {"a laboratory paid for", none,
         [] {
             // The order and the gold that pays for it travel in the same file. The next case
             // gives the order without paying, and labcost(0) is taken then.
             com[second0()].hostord = 18;
             kingdom[0].gold -= labcost(0);
         },
         nullptr, none, nullptr},
        {"a laboratory for free", none, [] { com[second0()].hostord = 18; }, [] { return labcost(0); }, none,
         nullptr},
        {"a laboratory cancelled", [] { com[second0()].hostord = 18; },
         [] {
             // The order already stood in last turn's world, so its price counts as wealth held
             // back; dropping the order explains the gold that returns.
             com[second0()].hostord = 0;
             kingdom[0].gold += labcost(0);
         },
         nullptr, none, nullptr},
        {"a ritual with more gems than its price", [&] { kingdom[0].treasury[rpath] = 100; },
         [&] {
             // hosta1 holds the ritual and hosta2 the gems set aside for it. Gems set aside still
             // count as the nation's, so four above the price are neither a gain nor a loss.
             comrec &c = com[second0()];
             c.hostord = 9;
             c.hosta1 = ritual;
             c.hosta2 = rcost + 4;
             kingdom[0].treasury[rpath] = int16_t(kingdom[0].treasury[rpath] - rcost - 4);
         },
         nullptr, none, nullptr},
        {"a ritual reserving too few gems", [&] { kingdom[0].treasury[rpath] = 100; },
         [&] {
             comrec &c = com[second0()];
             c.hostord = 9;
             c.hosta1 = ritual;
             c.hosta2 = 1;
             kingdom[0].treasury[rpath] = int16_t(kingdom[0].treasury[rpath] - 1);
         },
         nullptr, none, nullptr},  // casting refuses it; the one gem comes back
        {"a ritual reserving nothing", [&] { kingdom[0].treasury[rpath] = 100; },
         [&] {
             // The treasury is untouched and hosta2 is 0, so the order holds back no wealth that
             // would need explaining.
             comrec &c = com[second0()];
             c.hostord = 9;
             c.hosta1 = ritual;
             c.hosta2 = 0;
         },
         nullptr, none, nullptr},
        {"a ritual with gems from nowhere", none,
         [&] {
             // The gems are set aside in the order but never leave the treasury, so the nation has
             // rcost gems too many. Gold can cover that, and the order stands.
             comrec &c = com[second0()];
             c.hostord = 9;
             c.hosta1 = ritual;
             c.hosta2 = rcost;
         },
         [&] { return worth(rpath, rcost); }, [] { EXPECT_EQ(com[second0()].hostord, 9); }, nullptr},
        {"a ritual with gems from nowhere beyond the gold held", none,
         [&] {
             // 30000 gems are worth more than the 500 gold held. No gold is taken; the order that
             // holds them is cleared instead.
             comrec &c = com[second0()];
             c.hostord = 9;
             c.hosta1 = ritual;
             c.hosta2 = 30000;
         },
         [] { return 0; }, [] { EXPECT_EQ(com[second0()].hostord, 0); },
         "gifts, bids, recruitment and orders that hold back wealth stay as they were\n"},
        {"a mercenary bid beyond the gold held", none, [] { kingdom[0].bid[1] = 30000; }, [] { return 0; },
         [] { EXPECT_EQ(kingdom[0].bid[1], 0); }, UNPAID},
        {"cheating allowed", [] { gameinfo.options |= OPT_NOCHEATCHECK; },
         [] {
             // Both kinds of gain are tried, as blood slaves are put back without any gold being
             // taken and so are handled apart from the rest.
             kingdom[0].gold += 100;
             kingdom[0].treasury[7] = 30000;
         },
         nullptr, [] { EXPECT_EQ(kingdom[0].treasury[7], 30000); }, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        hostorders(c.world, c.player);
        // Negative when the check gives gold back: 380 before and 500 after make -120.
        int taken = before - kingdom[0].gold;
        c.after();
        if (c.warning) {
            EXPECT_NE(log().find(c.warning), std::string::npos) << log();
        } else {
            // Each of these fragments is one that another case expects, so a warning in the wrong
            // place is noticed.
            EXPECT_EQ(log().find(UNPAID), std::string::npos) << log();
            EXPECT_EQ(log().find(" the nation did not hold)"), std::string::npos) << log();
            EXPECT_EQ(log().find(" where it held "), std::string::npos) << log();
        }
        // An empty function differs from one returning 0: with 0 no gold moves, but a gain was
        // undone and the nations are told of it.
        if (!c.taken) {
            EXPECT_EQ(taken, 0);
            EXPECT_EQ(reports(0), "");
            continue;
        }
        EXPECT_EQ(taken, c.taken());
        for (int k = 0; k < 80; k++) EXPECT_EQ(reports(k), heard(0)) << k;
    }
}

// A computer nation's file read under --comptrn is checked as a human's.
TEST_F(Wealth, ComputerNationsFilesAreChecked)
{
    settings.comptrn = 1;
    int gold = kingdom[2].gold;
    fs::create_directories(fs::path(savepath) / FIXGAME);
    // The world is written before nation 2's tables are raised, so the extra slaves and gold exist
    // only in its orders file.
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);
    kingdom[2].treasury[7] = 30000;
    kingdom[2].gold += 50;
    write2h(2, FIXGAME, FIXTURN, FIXGNUMBER, 555);
    check(2);
    EXPECT_EQ(kingdom[2].treasury[7], 0);
    EXPECT_EQ(kingdom[2].gold, gold);
    EXPECT_EQ(reports(0), heard(2));
}

class Phases : public testing::Test {
public:
    ScratchDir d;
    void SetUp() override
    {
        fixturegame();
        // The tests compare whole reports, so a message left from before would break them.
        clearmsgs();
        dbglevel = 0;
    }
};

TEST_F(Phases, LettersAndGiftsReachTheirNations)
{
    // Every slot is filled, so the item sent to nation 1 finds no room.
    for (int16_t &s : kingdom[1].store) s = 1;
    for (int s = 0; s < 10; s++) kingdom[0].store[s] = 1;
    // Slot 49 gets a different item from its neighbours, so it can be seen which slot was
    // overwritten.
    kingdom[1].store[49] = 3;
    // Both -1 and 0 mean an empty slot. The gift must take slot 10, so a search that accepted only
    // 0 would wrongly pass on to 11.
    kingdom[0].store[10] = -1;
    kingdom[0].store[11] = 0;
    int gold0 = kingdom[0].gold, gold1 = kingdom[1].gold, astral2 = kingdom[2].treasury[4];
    // The percent signs must arrive as written; a letter used as a format string would read
    // arguments that are not there.
    pmess[0][0] = {1, PM_TEXT, "Beware %s%n of the north", 0};
    // Target -2 reaches nation 0, its own sender, and nation 1, but leaves no line in nation 2's
    // report.
    pmess[0][1] = {-2, PM_TEXT, "To all", 0};
    pmess[0][2] = {2, PM_GEMS + 4, "", 3};
    pmess[0][3] = {1, PM_ITEM, "", 2};
    pmess[1][0] = {0, PM_GOLD, "", 50};
    pmess[1][1] = {0, PM_ITEM, "", 2};
    pmess[2][5] = {0, PM_SLAVES, "", 7};
    // A kind of 9 brings no line and no goods.
    pmess[2][6] = {0, 9, "", 7};
    host_messages();
    std::string a = nation[0].name, b = nation[1].name, c = nation[2].name;
    // Lines come by sender first and then by message slot, which is why nation 0's own letter
    // stands ahead of nation 1's gold.
    EXPECT_EQ(reports(0), "A messenger has arrived from " + a + ".\n\n\n\nTo all|We have received 50 gold from " + b +
                              ".|We have received a magic " + item[2].name + " from " + b +
                              ".|We have received 7 blood slaves from " + c + ".|");
    EXPECT_EQ(reports(1), "A messenger has arrived from " + a + ".\n\n\n\nBeware %s%n of the north|" +
                              "A messenger has arrived from " + a + ".\n\n\n\nTo all|We have received a magic " +
                              item[2].name + " from " + a + ".|");
    EXPECT_EQ(reports(2), "We have received 3 Astral gems from " + a + ".|");
    EXPECT_EQ(kingdom[1].gold, gold1);
    EXPECT_EQ(kingdom[0].gold, gold0 + 50) << "nothing is taken from the sender here";
    EXPECT_EQ(kingdom[2].treasury[4], astral2 + 3);
    EXPECT_EQ(kingdom[0].treasury[7], 7);
    EXPECT_EQ(kingdom[0].store[10], 2) << "the first slot holding nothing";
    EXPECT_EQ(kingdom[1].store[49], 2) << "a full store gives up its last slot";
    EXPECT_EQ(kingdom[1].store[48], 1);
}

TEST_F(Phases, TheTurnStarts)
{
    kingdom[INDEPS].controller = 0;
    // A controller of -2 moves on to -1, while one already at -1 stays there.
    kingdom[4].controller = -2;
    kingdom[5].controller = -1;
    land[3].pillage = 40;
    hghspellevent = 4;
    // The same seed is used twice: first to work out the roll by hand and keep the generator's
    // state, then for host_init, which must end at the same index.
    seedrnd(99);
    int want = openroll(6) + 1;
    rngstaterec after = rngstate;
    seedrnd(99);
    host_init();
    EXPECT_EQ(ritualpower, want);
    EXPECT_EQ(rngstate.index, after.index) << "the turn's first and only draw";
    EXPECT_EQ(kingdom[INDEPS].controller, 3);
    EXPECT_EQ(kingdom[4].controller, -1);
    EXPECT_EQ(kingdom[5].controller, -1);
    EXPECT_EQ(kingdom[0].controller, 1);
    EXPECT_EQ(land[3].pillage, 0);
    EXPECT_EQ(hghspellevent, -1);
}

TEST_F(Phases, FreeUnits)
{
    for (int u = 0; u <= highestunit; u++) unit[u].hp = 10;
    unit[2].hp = 0;
    unit[highestunit].hp = -3;
    // Two slots in use hold the dead, at 0 and at -3 hp, so above + 2 units fit and above + 3 is
    // one too many.
    int above = MAXUNITS - highestunit - 1;
    EXPECT_EQ(freeunits(above), 1);
    EXPECT_EQ(freeunits(above + 2), 1);
    EXPECT_EQ(freeunits(above + 3), 0);
}

TEST_F(Phases, SuperStatisticsAtFiveAndEveryFiftyTurns)
{
    settings.superhost = 1;
    std::string seen;
    for (int turn : {1, 4, 5, 6, 49, 50, 51, 100, 150, 200, 201, 250}) {
        curturn = turn;
        host_addstats("ring");
        appendsuperstats();
        // Before turn 5 there is no file, which is read as empty text so that the comparison with
        // seen still works.
        std::string now = fs::exists("superstats.txt") ? slurp("superstats.txt") : "";
        // Turn 250 is a multiple of fifty too, but nothing is added after turn 200.
        bool wanted = turn == 5 || turn == 50 || turn == 100 || turn == 150 || turn == 200;
        EXPECT_EQ(now != seen, wanted) << turn;
        seen = now;
    }
    settings.superhost = 0;
    std::string ai = nation[2].name;
    std::string sep = "----------------------------------------\n";
    char stats[200];
    // A name shorter than seven characters gets a second tab to keep the columns in line, so the
    // expected text depends on the name's length.
    snprintf(stats, sizeof stats, ai.size() < 7 ? "%s \t\t provinces %d \t inc %d\n" : "%s \t provinces %d \t inc %d\n",
             ai.c_str(), nbroflands(2), getkinc(2));
    // Turn 5 writes the list of nations and no figures, so the statistics begin at 50. Of the
    // fixture's nations only number 2, the computer's, appears.
    std::string want = "Participating nations in game 'ring'\n" + ai + " (ai 2  type 1)\n" + sep;
    for (int t : {50, 100, 150, 200}) want += "Stats turn " + std::to_string(t) + " for game 'ring'\n" + stats + sep;
    EXPECT_EQ(seen, want);

    // The old file has to go first, or its presence would say nothing about this call.
    fs::remove("superstats.txt");
    curturn = 5;
    host_addstats("ring");
    appendsuperstats();
    EXPECT_FALSE(fs::exists("superstats.txt")) << "only with --superhost";
}

// The progress screen redraws at most every 50 ms unless asked to; an
// empty label keeps the last one. In text-only mode there is no screen.
TEST_F(Phases, ProgressKeepsItsLabelAndItsPace)
{
    int textonly = settings.textonly;
    settings.textonly = 0;
    startprogress("Generating new turn", 1);
    EXPECT_EQ(hostprogress.open, 1);
    EXPECT_STRNE(hostprogress.tip, "");
    progress("Init");
    EXPECT_STREQ(hostprogress.label, "Init");
    EXPECT_EQ(hostprogress.redraws, 1) << "the first call draws at once";
    progress("");
    EXPECT_STREQ(hostprogress.label, "Init");
    EXPECT_EQ(hostprogress.redraws, 1) << "not yet due";
    // "refresh" is a command and not a label: it forces a redraw and leaves "Init" in place.
    progress("refresh");
    EXPECT_STREQ(hostprogress.label, "Init");
    EXPECT_EQ(hostprogress.redraws, 2);
    endprogress();
    EXPECT_EQ(hostprogress.open, 0);
    // With the screen closed even a forced redraw does nothing, so the count stays at 2.
    progress("refresh");
    EXPECT_EQ(hostprogress.redraws, 2);

    settings.textonly = 1;
    startprogress("Generating new turn", 1);
    EXPECT_EQ(hostprogress.open, 0);
    progress("Move");
    // Still the 2 of the earlier screen, since neither starting nor reporting progress touched the
    // count in text-only mode.
    EXPECT_EQ(hostprogress.redraws, 2);
    settings.textonly = textonly;
}

}  // namespace
