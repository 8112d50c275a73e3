// When the server hosts: the timer from weekday hours or an interval, paused
// weekdays, quick host and the day it skips, the status line, and a hosting
// with the operator's commands around it.
#include <gtest/gtest.h>

#include <csignal>
#include <filesystem>

#include "core/base/settings.h"
#include "core/base/shell.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "host/tests/hostgame.h"
#include "net/serve/schedule.h"
#include "net/serve/server.h"
#include "net/serve/stats.h"
#include "net/tests/gameserver.h"

namespace fs = std::filesystem;

namespace {

// 2024-06-02 was a Sunday: day d of that week is June 2 + d.
void weekday(int d, int hour, int minute, int second = 0) { FakeClock::at(2024, 6, 2 + d, hour, minute, second); }

// The values index hostsched.hour and hostsched.pause and are the days weekday() adds to June 2,
// so Sunday has to stay 0.
enum { SUN, MON, TUE, WED, THU, FRI, SAT };

// Runs the timer functions alone, with no server behind them. The schedule and the timer are
// globals, so they are reset before each test.
class Schedule : public testing::Test {
public:
    ScratchDir dir;
    void SetUp() override
    {
        FakeClock::install();
        // An hour of -1 means no hosting on that weekday. The second field is the day to skip,
        // where 0 would name Sunday, so -1 stands for none.
        hostsched = {{-1, -1, -1, -1, -1, -1, -1}, -1, {}, 0, 0, 0};
        hosttimer = 0;
    }
    void TearDown() override { FakeClock::remove(); }
};

// Monday 18:30 with hosting on Mondays at 18 gives a week less half an hour: 604800000 - 1800000 =
// 603000000. A skipped only day costs another week: Friday 10:00 to Monday 18:00 is 80 hours, and
// 168 more make 248, or 892800000. A paused day is added to an interval: an hour from Saturday
// 23:30 ends on paused Sunday, so 24 hours more give 90000000.
TEST_F(Schedule, TheTimerRunsToTheNextHostHourOrThroughTheInterval)
{
    struct {
        const char *what;
        int day, hour, minute, second;
        std::vector<std::pair<int, int>> hours;  // weekday, hour
        // In minutes. The longest one accepted is 21600, which is 1296000000 ms; 21601 gives timer
        // 0. 2000000 minutes would be 120000000000 ms, more than an int holds, and must also come
        // out as 0 and not as a wrapped number.
        int interval;
        std::vector<int> paused;
        int skip;
        int timer;
    } cases[] = {
        {"Monday 18:30, hosting Mondays at 18", MON, 18, 30, 0, {{MON, 18}}, 0, {}, -1, 603000000},
        {"ten seconds before the hour", MON, 17, 59, 50, {{MON, 18}}, 0, {}, -1, 10000},
        {"at the hour it is next week's", MON, 18, 0, 0, {{MON, 18}}, 0, {}, -1, 604800000},
        {"Sunday 10:00 to Tuesday 6:00", SUN, 10, 0, 0, {{TUE, 6}, {SAT, 12}}, 0, {}, -1, 158400000},
        {"Saturday 23:00 to Sunday 1:00", SAT, 23, 0, 0, {{SUN, 1}}, 0, {}, -1, 7200000},
        {"no host hours", WED, 9, 0, 0, {}, 0, {}, -1, 0},
        {"a day to skip is passed over", MON, 10, 0, 0, {{MON, 18}, {WED, 18}}, 0, {}, MON, 201600000},
        {"a skipped only day waits a week more", FRI, 10, 0, 0, {{MON, 18}}, 0, {}, MON, 892800000},
        {"60 minutes", MON, 12, 0, 0, {}, 60, {}, -1, 3600000},
        {"60 minutes from Saturday 23:30, Sundays paused", SAT, 23, 30, 0, {}, 60, {SUN}, -1, 90000000},
        {"paused days elsewhere do not count", TUE, 8, 0, 0, {}, 90, {SUN, SAT}, -1, 5400000},
        {"an interval takes the place of host hours", MON, 12, 0, 0, {{MON, 18}}, 30, {}, -1, 1800000},
        {"exactly fifteen days", MON, 0, 0, 0, {}, 21600, {}, -1, 1296000000},
        {"over fifteen days", MON, 0, 0, 0, {}, 21601, {}, -1, 0},
        {"every day paused", MON, 0, 0, 0, {}, 1, {SUN, MON, TUE, WED, THU, FRI, SAT}, -1, 0},
        {"an interval too long for an int", MON, 0, 0, 0, {}, 2000000, {}, -1, 0},
    };
    for (auto &c : cases) {
        hostsched = {{-1, -1, -1, -1, -1, -1, -1}, c.skip, {}, c.interval, 0, 0};
        for (auto [d, h] : c.hours) hostsched.hour[d] = h;
        for (int d : c.paused) hostsched.pause[d] = 1;
        weekday(c.day, c.hour, c.minute, c.second);
        // The log grows over the rows, so the search below starts at its old end; an earlier row's
        // overflow line would count for this one otherwise.
        std::string before = logtext();
        calcmsleft();
        EXPECT_EQ(hosttimer, c.timer) << c.what;
        EXPECT_EQ(hostsched.weekday, c.day) << c.what;
        bool overflow = logtext().find("msleft overflow", before.size()) != std::string::npos;
        // Timer 0 has two causes. Without an interval it means that there are no host hours, and
        // no overflow is logged; with one, the overflow line has to be there.
        EXPECT_EQ(overflow, c.interval > 0 && c.timer == 0) << c.what;
    }
}

// On a paused day the countdown stands still while more than 5000 ms are left: 5001 stays 5001,
// but 5000 goes on to 4000. Timers of 0 and -1 stay as they are and report no hosting.
TEST_F(Schedule, APausedWeekdayHoldsTheTimerUntilItsLastSeconds)
{
    hostsched.pause[MON] = 1;
    struct {
        int day;
        int timer;
        int after;  // after 1000 ms
    } cases[] = {
        {MON, 60000, 60000}, {MON, 5001, 5001}, {MON, 5000, 4000}, {TUE, 60000, 59000}, {MON, 0, 0}, {TUE, -1, -1},
    };
    for (auto &c : cases) {
        weekday(c.day, 12, 0);
        hosttimer = c.timer;
        EXPECT_EQ(hostcountdown(1000), 0);
        EXPECT_EQ(hosttimer, c.after) << c.day << " " << c.timer;
    }
    weekday(TUE, 12, 0);
    hosttimer = 900;
    EXPECT_EQ(hostcountdown(1000), 1);
}

// quickhost() and calcmsleft() share hosttimer and hostsched.skipday: the first shortens the timer
// and marks the day, the second passes over the marked day and clears the mark once the day has
// changed.
TEST_F(Schedule, QuickHostSkipsTheDaysHostingUntilTheDayAfter)
{
    hostsched.quickhost = 1;
    hostsched.hour[MON] = 18;
    hostsched.hour[THU] = 18;
    weekday(MON, 10, 0);
    calcmsleft();
    EXPECT_EQ(hosttimer, 8 * 3600000);

    quickhost(false);
    EXPECT_EQ(hosttimer, 8 * 3600000) << "not everyone played";
    quickhost(true);
    EXPECT_EQ(hosttimer, 3000);
    EXPECT_EQ(hostsched.skipday, MON);
    // Hosted: Monday's hour is passed over, however often the timer is
    // computed that day.
    for (int later : {0, 3600, 8 * 3600 + 60}) {
        weekday(MON, 10, 0);
        // The fake milliseconds move the time of day on from 10:00. From there Thursday 18:00 is
        // 80 hours away. The last step, 28860 seconds, stands for 18:01, past the skipped hour,
        // and must still lead to Thursday.
        FakeClock::ms = later * 1000LL;
        calcmsleft();
        EXPECT_EQ(hosttimer, (3 * 24 + 8) * 3600000 - later * 1000) << later;
    }
    // The day after, the skip is gone.
    weekday(TUE, 9, 0);
    calcmsleft();
    EXPECT_EQ(hostsched.skipday, -1);
    EXPECT_EQ(hosttimer, (2 * 24 + 9) * 3600000);

    // Within its last five seconds the timer is left alone.
    hosttimer = 2000;
    quickhost(true);
    EXPECT_EQ(hosttimer, 2000);
    // The first of today and the next three days with an hour is skipped;
    // none of them has one: no day is.
    hostsched = {{-1, -1, -1, -1, -1, 18, -1}, -1, {}, 0, 1, 0};
    weekday(MON, 10, 0);
    hosttimer = 0;
    quickhost(true);
    EXPECT_EQ(hosttimer, 3000);
    EXPECT_EQ(hostsched.skipday, -1);
    weekday(TUE, 10, 0);
    // The call before left 3000 here, which is inside the last five seconds; without the reset
    // this call would change nothing. Tuesday and three days more reach Friday, which Monday and
    // three did not.
    hosttimer = 0;
    quickhost(true);
    EXPECT_EQ(hostsched.skipday, FRI);
}

// runshell() gives the status as a shell counts it: the command's own exit code, 127 for a command
// not found, and 128 plus the signal number for one killed by a signal.
TEST(Shell, CommandsReportHowTheyEnded)
{
    ScratchDir dir;
    struct {
        const char *command;
        int status;
    } cases[] = {
        {"true", 0},
        {"exit 3", 3},
        {"no-such-command-anywhere 2>/dev/null", 127},
        {"kill -TERM $$", 128 + SIGTERM},
        // Started with the default action for SIGPIPE, even from a program
        // that ignores it.
        {"kill -PIPE $$; exit 0", 128 + SIGPIPE},
        {"echo 'a b' > out.txt", 0},
    };
    // An ignored signal stays ignored across fork and exec, so without a reset in runshell() the
    // shell would survive its own SIGPIPE and exit with 0. The default comes back after the loop
    // for whatever runs later in this process.
    signal(SIGPIPE, SIG_IGN);
    for (auto &c : cases) EXPECT_EQ(runshell(c.command), c.status) << c.command;
    signal(SIGPIPE, SIG_DFL);
    EXPECT_EQ(slurp("out.txt"), "a b\n");
}

class Hosting : public GameServer {
public:
    void SetUp() override
    {
        GameServer::SetUp();
        writegame();
    }
    // write2h() puts the orders where the server looks for them. Were they not removed again, the
    // nation would count as played before its upload.
    std::string ordersfile(int n, int turn = FIXTURN)
    {
        write2h(n, FIXGAME, turn, FIXGNUMBER, 555);
        std::string b = slurp(twoh(n));
        fs::remove(twoh(n));
        return b;
    }
    gotpacket upload(rawpeer &p, int n, const std::string &pass, const std::string &file)
    {
        return ask(p, lzhrequest(bytes{9, uint8_t(n)} + cstr(pass) + bytes{','} + le32(uint32_t(file.size())) + text(file)));
    }
    // Passes until the server says it hosts; the fake milliseconds then.
    long long untilhosting(int passes, std::string &out)
    {
        testing::internal::CaptureStdout();
        long long at = -1;
        for (int i = 0; i < passes && at < 0; i++) {
            // Taken before the pass, since the pass itself moves the fake clock on. A changed
            // serverturn is the sign of a hosting; -1 is returned when none came within the
            // passes.
            long long before = FakeClock::ms;
            int turn = serverturn;
            serverpass();
            if (serverturn != turn) at = before;
        }
        out = testing::internal::GetCapturedStdout();
        return at;
    }
};

TEST_F(Hosting, QuickHostHostsThreeSecondsAfterTheLastOrders)
{
    settings.quickhost = 1;
    // The command fails on purpose after making its copy: exit 3 has to give a warning and must
    // not stop the hosting. The copies prove the order, as pre.bin must hold the old world and
    // post.bin the new one.
    strcpyn(settings.preexec, "cp save/fixture/ftherlnd pre.bin; exit 3", sizeof settings.preexec);
    strcpyn(settings.postexec, "cp save/fixture/ftherlnd post.bin", sizeof settings.postexec);
    startserver();
    std::string files[2] = {ordersfile(0), ordersfile(1)};
    std::string world = slurp(game + "/ftherlnd");
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    EXPECT_EQ(upload(p, 0, "alpha", files[0]).body, bytes({10, 1}));
    std::string out;
    EXPECT_EQ(untilhosting(200, out), -1) << "one nation still to play";
    EXPECT_EQ(upload(p, 1, "", files[1]).body, bytes({10, 1}));
    long long last = FakeClock::ms;
    long long at = untilhosting(400, out);
    ASSERT_GE(at, 0);
    EXPECT_NEAR(double(at - last), 3000.0, 100.0);
    EXPECT_NE(out.find("Generating next turn\n"), std::string::npos);

    // The commands ran before and after, and the failing one only warned.
    EXPECT_EQ(slurp("pre.bin"), world);
    EXPECT_EQ(slurp("post.bin"), slurp(game + "/ftherlnd"));
    EXPECT_NE(slurp("post.bin"), world);
    EXPECT_NE(logtext().find("**Warning: Failed to execute preexec user command\n"), std::string::npos);
    EXPECT_EQ(logtext().find("Failed to execute postexec"), std::string::npos);

    // The next turn is served: nothing played yet, who played recorded.
    EXPECT_EQ(serverturn, FIXTURN + 1);
    EXPECT_EQ(serverplayed[0], 0);
    EXPECT_EQ(netstats.last, 0);
    EXPECT_EQ(netstats.lastturn, FIXTURN);
    EXPECT_EQ(netstats.row[0][0], 1);
    EXPECT_EQ(netstats.row[0][1], 1);
    EXPECT_EQ(netstats.row[0][2], -1);
    EXPECT_EQ(netstats.row[0][3], -2);
    EXPECT_EQ(hosttimer, 0);

    // Orders are judged against the new world: last turn's are refused.
    EXPECT_EQ(upload(p, 0, "alpha", files[0]).body, bytes({10, 0}));
    rawpeer q;
    ASSERT_TRUE(q.connectto(port));
    gotpacket g = ask(q, request(bytes{7, 0} + cstr("alpha")));
    ASSERT_TRUE(g.ok);
    // Seven bytes come before the file: kind 8, the 1 for an accepted password, the '+' marker and
    // four of length.
    EXPECT_EQ(g.body.size(), 7 + slurp(trn(0)).size());
}

TEST_F(Hosting, WithoutATimerOrQuickHostNothingIsHosted)
{
    write2h(0, FIXGAME, FIXTURN, FIXGNUMBER, 555);
    write2h(1, FIXGAME, FIXTURN, FIXGNUMBER, 555);
    startserver();
    std::string out;
    EXPECT_EQ(untilhosting(400, out), -1);
    EXPECT_EQ(serverturn, FIXTURN);
}

TEST_F(Hosting, TheWeekdayHourIsKeptToTheSecond)
{
    weekday(MON, 17, 59, 50);
    settings.hosthour[MON] = 18;
    startserver();
    EXPECT_EQ(hosttimer, 10000);
    long long start = FakeClock::ms;
    std::string out;
    long long at = untilhosting(400, out);
    ASSERT_GE(at, 0);
    EXPECT_NEAR(double(at - start), 10000.0, 100.0);
    // Computed again at the hour: next Monday's.
    EXPECT_LE(hosttimer, 604800000);
    EXPECT_GT(hosttimer, 604799000);
}

// Nation 0 is claimed by the connection and gets the star; nation 1 has its orders in and gets the
// plus. Above 3600000 ms whole hours are shown, rounded down, so 3600001 is 1h while 3600000 is
// 60m. 61000 reads as 2m but 2 as 0m, and 1 already counts as no timer.
TEST_F(Hosting, TheStatusLineSaysTheTimeAndWhoPlayed)
{
    write2h(1, FIXGAME, FIXTURN, FIXGNUMBER, 555);
    startserver();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    bytes plays(80, 0);
    plays[0] = 1;
    ASSERT_TRUE(ask(p, request(bytes{1} + plays)).ok);
    struct {
        int timer;
        int quick;
        const char *time;
    } cases[] = {
        {7200000, 0, "Time 2h "}, {3600001, 0, "Time 1h "}, {3600000, 0, "Time 60m "}, {61000, 0, "Time 2m "},
        {60000, 1, "Time 1m (quick host)"}, {2, 0, "Time 0m "}, {1, 0, "No timer "}, {0, 1, "No timer (quick host)"},
        {-1, 0, "No timer "},
    };
    for (auto &c : cases) {
        hosttimer = c.timer;
        hostsched.quickhost = c.quick;
        char line[2000];
        statustext(line, sizeof line);
        EXPECT_EQ(std::string(line), std::string("fixture, Connections 1, ") + c.time + "\n*Arc- Vel+ (Dur) \n") << c.timer;
    }
}

} // namespace
