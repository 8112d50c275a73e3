// Victory and elimination, and automatic taxation.
#include <gtest/gtest.h>

#include <functional>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/content/grammar.h"
#include "core/content/nation.h"
#include "core/rules/getters.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/tests/hostgame.h"
#include "host/victory/victory.h"
#include "core/state/messages.h"

namespace {

// Counts by slot up to and including highestunit, which is an index and not a count. A unit whose
// hp is 0 or less still has its slot and owner but is left out, so 0 here means that the nation
// has been wiped out.
int living(int n)
{
    int k = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == n) k++;
    return k;
}

// Each test starts from a fresh fixture world with no messages and no winner. The scratch
// directory is a member, so it exists before SetUp runs and lasts until the test is over.
class Victory : public testing::Test {
public:
    ScratchDir d;
    void SetUp() override
    {
        fixturegame();
        clearmsgs();
        dbglevel = 0;
        // Turn 3 is not a fourth month, so host_loosers adds no stored victory points unless a
        // test changes the turn.
        curturn = 3;
        gameinfo.winner = -1;
    }
};

// Each row changes a fresh fixture world, runs host_loosers once and checks the winner, -1 being
// nobody. Reached and missed rows share one world and differ by 1 in the value, which shows that
// meeting the value exactly is enough.
TEST_F(Victory, TheConditions)
{
    struct Case {
        const char *what;
        int cond, value;
        std::function<void()> make;
        int winner;
    } cases[] = {
        {"standard: three in play", 0, 0, [] {}, -1},
        {"standard: the last in play", 0, 0,
         [] {
             // Controller -1 is a nation out of play, so nation 1 is left alone and wins with no
             // condition set.
             kingdom[0].controller = -1;
             kingdom[2].controller = -1;
         },
         1},
        {"victory points reached", 1, 3, [] { land[3].flags = 3; }, 1},
        {"victory points missed", 1, 4, [] { land[3].flags = 3; }, -1},
        {"victory points of a castle held by another", 1, 3,
         [] {
             // The points go with the castle: the same 3 points that won for nation 1 above now
             // win for nation 2.
             land[3].flags = 3;
             land[3].castle = 2;
         },
         2},
        {"Sovrant reached", 2, 32, [] { land[3].sovstr = 10; }, 1},
        {"Sovrant missed", 2, 33, [] { land[3].sovstr = 10; }, -1},
        {"provinces reached", 3, 3, [] { land[7].castle = 1; }, 1},
        {"provinces missed", 3, 4, [] { land[7].castle = 1; }, -1},
        {"provinces reached by two: the higher wins", 3, 3,
         [] {
             // Nation 1 has castles in provinces 3 and 4, so province 8 brings it to 3. Nation 0
             // gets there with province 7, and the tie goes to nation 1.
             land[7].castle = 0;
             land[8].castle = 1;
         },
         1},
        {"a nation that may not win", 3, 3,
         [] {
             // The same three castles won for nation 1 in an earlier row, so only maywin holds it
             // back here.
             land[7].castle = 1;
             kingdom[1].maywin = 0;
         },
         -1},
        {"the last in play wins whatever the map says", 3, 99,
         [] {
             kingdom[1].maywin = 0;
             kingdom[0].controller = -1;
             kingdom[2].controller = -1;
         },
         1},
        {"research reached", 4, 500, [] { spellstuff[2].research.points[0] = 500; }, 2},
        {"research missed", 4, 501, [] { spellstuff[2].research.points[0] = 500; }, -1},
        {"stored victory points reached", 5, 7, [] { kingdom[0].vp = 7; }, 0},
        {"stored victory points missed", 5, 8, [] { kingdom[0].vp = 7; }, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The world is rebuilt for every row, or castles and controllers changed by one row would
        // decide the next.
        fixturegame();
        clearmsgs();
        gameinfo.victorycond = int16_t(c.cond);
        gameinfo.victoryvalue = int16_t(c.value);
        c.make();
        host_loosers();
        EXPECT_EQ(gameinfo.winner, c.winner);
        if (c.winner < 0) {
            EXPECT_EQ(reports(0), "");
            continue;
        }
        int w = c.winner, u = com[kingdom[w].king_cnr].unr;
        std::string god = com[kingdom[w].king_cnr].name;
        std::string rejoice = "Rejoice! A true god has ascended!\n\n" + god + ", " + sovrant[w].title +
                              ", great ruler of " + nation[w].name + ", has led " + hisher(u) +
                              " people to victory!\n\nIn all the temples of this world, hymns are sung to " + god +
                              "'s glory, offerings made to the great God of All. This world is now at peace. One being "
                              "rules supreme and has banished the false pretenders to places of darkness and eternal "
                              "suffering.|";
        // All 80 nation slots get the report, not just the three nations in play.
        for (int n = 0; n < 80; n++) EXPECT_EQ(reports(n), rejoice) << n;
        // Nations 0 and 1 are the humans. One that loses goes to -2 rather than straight to -1,
        // and its units are dead already; one that the row took out beforehand is passed over.
        for (int n = 0; n < 2; n++) {
            if (n == w) continue;
            if (kingdom[n].controller == -1) continue;
            EXPECT_EQ(kingdom[n].controller, -2) << n;
            EXPECT_EQ(living(n), 0) << n;
        }
        if (w != 2 && kingdom[2].controller == 2) {
            EXPECT_GT(living(2), 0) << "computers play on";
        }
    }
}

// Either loss alone is enough to put a nation out. Both fall in one host_loosers call, which then
// finds nation 0 alone and makes it the winner.
TEST_F(Victory, GodsThatLoseEveryFoothold)
{
    // Nation 1 keeps its Sovrant but holds no castle; nation 2 holds its
    // castles but its Sovrant is gone.
    land[3].castle = land[4].castle = 0;
    land[5].sovstr = land[6].sovstr = 0;
    // Defence and temple start above zero so that the checks below can tell that the fallen
    // nation's province was really emptied.
    land[5].defence = 7;
    land[5].temple = 1;
    land[5].nuque = 2;
    host_loosers();
    int u1 = com[kingdom[1].king_cnr].unr, u2 = com[kingdom[2].king_cnr].unr;
    std::string rule = std::string(com[kingdom[1].king_cnr].name) + " the God of " + nation[1].name +
                       " has been permanently vanquished. At the end " + heshe(u1) +
                       " did not rule a single province and " + heshe(u1) + " now has nowhere to return.|";
    std::string touch = std::string(com[kingdom[2].king_cnr].name) + " the God of " + nation[2].name +
                        " has been permanently vanquished. At the end " + hisher(u2) +
                        " sovrant did not touch a single province and " + hisher(u2) + " lifeforce died with " +
                        hisher(u2) + " sovrant.|";
    // Only the start is compared, because nation 0's victory report follows in the same call.
    // Nation 1's fall is reported before nation 2's.
    for (int n = 0; n < 80; n++) EXPECT_EQ(reports(n).substr(0, rule.size() + touch.size()), rule + touch) << n;
    EXPECT_EQ(kingdom[1].controller, -2) << "a human's last turn file";
    EXPECT_EQ(kingdom[2].controller, -1);
    EXPECT_EQ(kingdom[0].controller, 1);
    EXPECT_EQ(living(1), 0);
    EXPECT_EQ(living(2), 0);
    EXPECT_GT(living(0), 0);
    EXPECT_EQ(land[5].owner, -1);
    EXPECT_EQ(land[5].defence, 0);
    EXPECT_EQ(land[5].castle, -1);
    EXPECT_EQ(land[5].temple, 0);
    // Nation 1 still had its Sovrant when it fell for want of a castle, and its hold on the
    // province is wiped out with it.
    EXPECT_EQ(land[3].sovnation, -1);
    EXPECT_EQ(land[3].sovstr, 0);
    std::string log = slurp("log.txt");
    EXPECT_NE(log.find(std::string(" ") + nation[1].name + " is out! (lands 0) (sov 2)"), std::string::npos) << log;
    EXPECT_NE(log.find(std::string(" ") + nation[2].name + " is out! (lands 2) (sov 0)"), std::string::npos) << log;
    EXPECT_EQ(gameinfo.winner, 0) << "the last nation in play";
}

// The month is the turn modulo 12, so turns 4 and 16 pay out while 3 and 5 do not. Each nation
// gains the points in the flags of the provinces whose castles it holds, here 2 and 1.
TEST_F(Victory, StoredPointsGrowInTheFourthMonthOnly)
{
    land[1].flags = 2;
    land[3].flags = 1;
    for (int turn : {3, 4, 5, 16}) {
        curturn = turn;
        // Cleared each time round, since the points add up from one call to the next.
        kingdom[0].vp = kingdom[1].vp = 0;
        host_loosers();
        bool summer = turn % 12 == 4;
        EXPECT_EQ(kingdom[0].vp, summer ? 2 : 0) << turn;
        EXPECT_EQ(kingdom[1].vp, summer ? 1 : 0) << turn;
    }
    EXPECT_NE(slurp("log.txt").find("______ month 4 _______\nSummer vp__  2 for 0\n"), std::string::npos);
}

// The expected tax drops by 10 for each started 5 points of unrest and stops at 50: unrest 6
// counts as two steps and gives 80, 20 as four and gives 60, 21 as five and gives 50. Unrest of
// zero or below leaves it at 100.
TEST_F(Victory, AutomaticTaxFollowsUnrest)
{
    struct {
        int unrest, tax;
    } cases[] = {{0, 100}, {-3, 100}, {1, 90}, {5, 90}, {6, 80}, {15, 70}, {20, 60}, {21, 50}, {500, 50}};
    for (auto c : cases) {
        // Flag 0x10 turns automatic tax on. The starting tax of 7 is no result in the table, so a
        // province left alone is told from one that was set.
        land[1].flags = 0x10;
        land[1].unrest = int16_t(c.unrest);
        land[1].tax = 7;
        land[2].flags = 0;
        land[2].unrest = int16_t(c.unrest);
        land[2].tax = 7;
        autotax();
        EXPECT_EQ(land[1].tax, c.tax) << c.unrest;
        EXPECT_EQ(land[2].tax, 7) << "not taxed automatically";
    }
}

// host_winners either returns or ends the process. The settings are global and outlive the
// fixture, so they are put back at the end.
TEST_F(Victory, TheGameStopsOnceWon)
{
    int textonly = settings.textonly, superhost = settings.superhost;
    host_winners();  // humans and no winner: nothing happens
    settings.textonly = 1;
    gameinfo.winner = 1;
    // EXPECT_EXIT matches standard error against a regular expression, hence the escaped full
    // stops.
    std::string won = "This game is over: " + std::string(nation[1].name) + " has won it\\. There is nothing more to host\\.";
    // The call runs in a child process. Should host_winners return, exit(3) gives a status that
    // cannot be mistaken for the expected one.
    EXPECT_EXIT({ host_winners(); exit(3); }, testing::ExitedWithCode(1), won);
    EXPECT_NE(slurp("log.txt").find("The true God has ascended!\n"), std::string::npos);
    gameinfo.winner = -1;
    kingdom[0].controller = kingdom[1].controller = 2;
    EXPECT_EXIT({ host_winners(); exit(3); }, testing::ExitedWithCode(0), "") << "no human left, quietly";
    settings.superhost = 1;
    // Called in the test's own process, with the same computer players that just ended the game:
    // getting past this line shows that superhost makes it return.
    host_winners();
    EXPECT_NE(slurp("log.txt").find("Game Over!\n"), std::string::npos) << "the computers play on";
    settings.textonly = textonly;
    settings.superhost = superhost;
}

}  // namespace
