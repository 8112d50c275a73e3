/*
 * Checks the fixed store of reports: how newmsg picks a slot, how t2msg appends text to it, and
 * how sctmsg and nbrofmsg search it. A report is made first and its index is then handed to t2msg;
 * an index of -1 from a refused report is accepted there and ignored. The tests share the global
 * array mess and highestmsg, the top index in use, which is -1 when the store is empty. The
 * fixture therefore clears the game before each test and turns on the debug log, which readlog
 * reads back.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "core/state/cleargame.h"
#include "core/base/dbg.h"
#include "core/state/units.h"
#include "core/state/messages.h"
#include "core/tests/scratchdir.h"

namespace {

std::string readlog()
{
    std::string s;
    FILE *f = fopen("log.txt", "rb");
    // Without a log file the result is empty, so a search for a warning simply fails to find it.
    if (!f) return s;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
    fclose(f);
    return s;
}

class MessageStore : public ::testing::Test {
protected:
    ScratchDir here;
    void SetUp() override
    {
        cleargame(1);
        // The warnings under test reach log.txt only while logging is on; TearDown turns it off
        // again for later tests.
        dbglevel = 1;
    }
    void TearDown() override { dbglevel = 0; }
};

TEST_F(MessageStore, FullStoreWarnsAndDropsTheReport)
{
    // The remainder keeps the recipient within 0 to 79, since nation 80 would be refused and leave
    // the store short of full.
    for (int i = 0; i < MAXMSG; i++) ASSERT_EQ(newmsg(-1, i % 80, MSG_PLAIN, 0), i);
    EXPECT_EQ(highestmsg, MAXMSG - 1);
    t2msg(MAXMSG - 1, "last");

    EXPECT_EQ(newmsg(-1, 3, MSG_PLAIN, 0), -1);
    EXPECT_NE(readlog().find("*** Warning,  out of messages\n"), std::string::npos);
    // What the dropped report's writer appends goes nowhere.
    t2msg(-1, "lost %d", 1);
    EXPECT_STREQ(mess[MAXMSG - 1].text, "last");
    EXPECT_EQ(highestmsg, MAXMSG - 1);

    // One freed slot is found again, below the highest index.
    mess[1234].kind = MSG_FREE;
    EXPECT_EQ(newmsg(-1, 3, MSG_PLAIN, 0), 1234);
}

TEST_F(MessageStore, TakesTheFirstFreeSlotAndStartsOverAfterClearing)
{
    for (int i = 0; i < 3; i++) {
        int m = newmsg(-1, 0, MSG_PLAIN, 0);
        t2msg(m, "old %d", i);
    }
    mess[1].kind = MSG_FREE;
    // Slots 0 to 2 were taken and 1 was freed, so the gap is filled first and the next report goes
    // to 3, above the old top.
    EXPECT_EQ(newmsg(-1, 0, MSG_PLAIN, 0), 1);
    EXPECT_EQ(newmsg(-1, 0, MSG_PLAIN, 0), 3);

    clearmsgs();
    EXPECT_EQ(highestmsg, -1);
    // Slot 0 still holds the old report, but lies above the highest index.
    int m = newmsg(5, 7, MSG_LAND, 42);
    ASSERT_EQ(m, 0);
    EXPECT_EQ(mess[0].sender, 5);
    EXPECT_EQ(mess[0].recipient, 7);
    EXPECT_EQ(mess[0].kind, MSG_LAND);
    EXPECT_EQ(mess[0].value[0], 42);
    EXPECT_STREQ(mess[0].text, "");
    EXPECT_EQ(highestmsg, 0);
}

TEST_F(MessageStore, ReusedSlotKeepsNothingOfTheOldReport)
{
    int m = newmsg(-1, 1, MSG_BATTLE, 1234);
    mess[m].value[1] = mess[m].value[2] = mess[m].value[3] = 99;
    t2msg(m, "old battle");
    mess[m].kind = MSG_FREE;
    ASSERT_EQ(newmsg(-1, 2, MSG_PLAIN, 7), m);
    // The OR is zero only if all three values are, so one check covers them.
    EXPECT_EQ(mess[m].value[1] | mess[m].value[2] | mess[m].value[3], 0);
    EXPECT_STREQ(mess[m].text, "");
}

TEST_F(MessageStore, RecipientMustBeANationOrEveryone)
{
    // Valid recipients are the nations 0 to 79 and -2 for everyone; -1 lies between the two and is
    // refused.
    struct { int recipient; bool made; } cases[] = {
        {-3, false}, {-1, false}, {80, false}, {85, false}, {-2, true}, {0, true}, {79, true}};
    for (auto c : cases) {
        int before = highestmsg;
        int m = newmsg(-1, c.recipient, MSG_PLAIN, 0);
        EXPECT_EQ(m >= 0, c.made) << "recipient " << c.recipient;
        if (!c.made) {
            // A refused report must not claim a slot.
            EXPECT_EQ(highestmsg, before);
        }
    }
}

TEST_F(MessageStore, CommanderReportNeedsALivingCommander)
{
    // With the top at 4, commander 5 is out of use although it lies inside the table.
    highestcom = 4;
    com[2].unr = 17;  // in use
    com[3].unr = -1;  // free
    struct { int cnr; int kind; } cases[] = {{2, MSG_COM}, {3, MSG_PLAIN}, {5, MSG_PLAIN},
                                             {-1, MSG_PLAIN}, {MAXCOMS, MSG_PLAIN}};
    for (auto c : cases) {
        int m = newmsg(-1, 0, MSG_COM, c.cnr);
        ASSERT_GE(m, 0);
        // Without a living commander the report is still made, but as a plain one, and value[0]
        // keeps the number that was asked for.
        EXPECT_EQ(mess[m].kind, c.kind) << "commander " << c.cnr;
        EXPECT_EQ(mess[m].value[0], c.cnr);
    }
}

TEST_F(MessageStore, TextIsCutAt1499Characters)
{
    int m = newmsg(-1, 0, MSG_PLAIN, 0);
    t2msg(m, "%s", std::string(1490, 'a').c_str());
    // The 1490 characters leave room for nine more, which the letters b to j fill exactly, so
    // nothing of 12345 is kept.
    t2msg(m, "%s%d", "bcdefghij", 12345);
    std::string want = std::string(1490, 'a') + "bcdefghi";
    EXPECT_EQ(strlen(mess[m].text), 1499u);
    EXPECT_EQ(std::string(mess[m].text).substr(0, 1498), want);
    EXPECT_EQ(mess[m].text[1498], 'j');

    // Already full: left as it is.
    t2msg(m, "more");
    EXPECT_EQ(strlen(mess[m].text), 1499u);
    EXPECT_EQ(mess[m].text[1498], 'j');

    // Several appends build one report.
    int n = newmsg(-1, 0, MSG_PLAIN, 0);
    t2msg(n, "%s took %d", "Ferra", 3);
    t2msg(n, " gold.");
    EXPECT_STREQ(mess[n].text, "Ferra took 3 gold.");
}

TEST_F(MessageStore, LongFormatJustBelowTheLimitIsAccepted)
{
    int m = newmsg(-1, 0, MSG_PLAIN, 0);
    std::string fmt(4999, 'x');
    t2msg(m, fmt.c_str(), 0);
    // The limit on the format is separate from the one on the stored text: 4999 characters pass
    // the first and are then cut to 1499.
    EXPECT_EQ(strlen(mess[m].text), 1499u);
}

TEST_F(MessageStore, ScoutReportIsFoundByKey)
{
    int plain = newmsg(-1, 4, MSG_PLAIN, 30);
    int other = newmsg(-1, 5, MSG_SCOUT, 30);
    int first = newmsg(-1, 4, MSG_SCOUT, 30);
    int second = newmsg(-1, 4, MSG_SCOUT, 30);
    int key31 = newmsg(-1, 4, MSG_SCOUT, 31);
    ASSERT_TRUE(plain >= 0 && other >= 0 && second >= 0);
    // The key is recipient, kind and value[0] together. The plain report and the one to nation 5
    // share value 30 but do not match, and of two equal keys the lower slot wins.
    EXPECT_EQ(sctmsg(4, 30), first);
    EXPECT_EQ(sctmsg(4, 31), key31);
    EXPECT_EQ(sctmsg(4, 32), -1);
    // Player 85 is accepted and finds nothing, whereas 86 is fatal.
    EXPECT_EQ(sctmsg(85, 30), -1);
    // Scout reports are not listed.
    EXPECT_EQ(nbrofmsg(4), 1);
}

TEST_F(MessageStore, CountsWhatTheListShows)
{
    newmsg(-1, 6, MSG_PLAIN, 0);
    newmsg(-1, 6, MSG_RESEARCH, 0);
    newmsg(-1, -2, MSG_PLAIN, 0);   // to everyone
    newmsg(-1, 6, MSG_HIDDEN, 0);
    newmsg(-1, 6, MSG_SCOUT, 9);
    newmsg(-1, 7, MSG_PLAIN, 0);
    int freed = newmsg(-1, 6, MSG_PLAIN, 0);
    mess[freed].kind = MSG_FREE;
    // Nation 6 sees its plain and research reports and the one to everyone; the hidden, scout and
    // freed ones do not count.
    EXPECT_EQ(nbrofmsg(6), 3);
    EXPECT_EQ(nbrofmsg(7), 2);
    EXPECT_EQ(nbrofmsg(8), 1);
}

TEST(MessageStoreDeathTest, BadNumbersAreFatal)
{
    cleargame(1);
    // MAXMSG is the first index past the store.
    EXPECT_EXIT(t2msg(MAXMSG, "x"), ::testing::ExitedWithCode(1), "t2msg: bad msgnbr");
    std::string fmt(5000, 'x');
    EXPECT_EXIT(t2msg(0, fmt.c_str(), 0), ::testing::ExitedWithCode(1), "t2msg: str too long");
    EXPECT_EXIT(sctmsg(-1, 0), ::testing::ExitedWithCode(1), "sctmsg: bad pl");
    EXPECT_EXIT(sctmsg(86, 0), ::testing::ExitedWithCode(1), "sctmsg: bad pl");
    EXPECT_EXIT(nbrofmsg(86), ::testing::ExitedWithCode(1), "nbrofmsg: bad pl");
}

}  // namespace
