// The network screens in a window inside the test: the time texts of each
// screen, the server's schedule edited on screen, its activity box, and
// the server's lobby with its operator's choices, each against the game's
// own serving loop on a loopback port and clocks the test drives.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "gfx/tests/support/screentest.h"
#include "net/client/client.h"
#include "net/serve/lobby.h"
#include "net/serve/schedule.h"
#include "net/serve/server.h"
#include "net/serve/serverclock.h"
#include "net/serve/stats.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"
#include "gfx/window/seam.h"
#include "host/tests/hostgame.h"
#include "net/tests/gameserver.h"
#include "ui/net/serverscreens.h"
#include "ui/tests/toolkitfixture.h"
#include "ui/toolkit/gui.h"

namespace {

// Runs the server's and the lobby's own loops inside the test, with a scripted window on top, and
// checks what the screens show and what they change in the schedule, the host timer and the lobby.
// A test prepares the game or lobby, calls open() with a script, and then runs the screen or
// repeated passes, during which the script is played. Each reading of the server's clock moves
// FakeClock on, so timeouts of a minute pass without real waiting. Marks in a script call back
// into the test through seammark, and a rawpeer stands in for the client.
std::string textof(void (*f)(int, char *, int), int t)
{
    char out[200];
    f(t, out, sizeof out);
    return out;
}

// Each screen rounds the time its own way; a value near a boundary tells
// them apart.
TEST(NetTimeTexts, EachScreenRoundsAsItsOwn)
{
    // The server's window turns to minutes at 60000 ms, while the client still counts 60 seconds
    // there. Both hosting texts turn to hours only above 3600000. The client's lobby stays with
    // seconds throughout. At 1 ms the server shows nothing, the client rounds up to 1 and both
    // lobby texts give 0, although they make 60 seconds of 59999. A negative time gives an empty
    // text everywhere.
    struct Case {
        int ms;
        const char *server, *client, *serverlobby, *clientlobby;
    } cases[] = {
        {59999, "60 seconds until next hosting", "60 seconds until next hosting", "Time left: 60 seconds",
         "Time left: 60 seconds"},
        {60000, "1 minutes until next hosting", "60 seconds until next hosting", "Time left: 1 minutes",
         "Time left: 60 seconds"},
        {3600000, "60 minutes until next hosting", "60 minutes until next hosting", "Time left: 60 minutes",
         "Time left: 3600 seconds"},
        {3600001, "1 hours until next hosting", "1 hours until next hosting", "Time left: 60 minutes",
         "Time left: 3600 seconds"},
        {1, "", "1 seconds until next hosting", "Time left: 0 seconds", "Time left: 0 seconds"},
        {-1, "", "", "", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(textof(hostingwindowtext, c.ms), c.server);
        EXPECT_EQ(textof(hostingtext, c.ms), c.client);
        EXPECT_EQ(textof(lobbywindowtime, c.ms), c.serverlobby);
        EXPECT_EQ(textof(lobbytimetext, c.ms), c.clientlobby);
    }
}

// The server's loop in the test with a window: every reading of the
// server's clock is 200 ms later, so that a screen's minute passes in 300
// frames.
class ServerWindow : public GameServer {
public:
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        GameServer::SetUp();
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        strcpyn(datapath, builddata().c_str(), PATHLEN);
        settings.textonly = 0;
        settings.minframems = 0;
        // The step is added to FakeClock::ms itself, so a test can read that field to measure the
        // time passed without moving the clock.
        serverclock.ticks = [] { return uint32_t(FakeClock::ms += 200); };
    }
    void TearDown() override
    {
        // The screens are unhooked before the window goes, so that nothing can be sent to a closed
        // window while the server is taken down.
        serverscreens = nullptr;
        win.reset();
        GameServer::TearDown();
    }
    void open(const std::string &script)
    {
        // The old window is closed first: in the assignment below, the new one would otherwise be
        // built while the old one still existed.
        win.reset();
        win = std::make_unique<ScriptedWindow>(script, 800, 600);
        ASSERT_TRUE(win->open);
        // The toolkit's state is global, so a box or button left from the previous script would
        // carry over into this window.
        guistate = guistaterec{};
        SetBoxFade(0);
        NewBox();
        serverscreens = &windowserverscreens;
    }
};

TEST_F(ServerWindow, TheScheduleIsEditedThroughItsRulesAndRefusesValuesOutOfRange)
{
    // Each case sets the schedule in before, edits it by script and looks at the result in check.
    // Where a rule clears something, before sets it first, so that the clearing can be seen.
    struct Case {
        const char *what;
        std::function<void()> before;
        std::string script;
        std::function<void()> check;
    } cases[] = {
        {"hours become minutes and clear the weekday hours",
         [] { hostsched.hour[1] = 18; },
         "clickon \"Set Host Interval in Hours\"\nwaitbox \"Hours between hosts (0=off)\"\ntype \"2\"\nkey Return\n"
         "waittext \"Host Interval: 120 minutes\"\n",
         [] {
             // Hours are stored as minutes, 2 * 60 = 120. An interval and weekday hours exclude
             // each other, so all seven hours go to -1, the value for no hour.
             EXPECT_EQ(hostsched.interval, 120);
             for (int h : hostsched.hour) EXPECT_EQ(h, -1);
             EXPECT_GT(hosttimer, 0);
         }},
        {"minutes out of range change nothing",
         [] { hostsched.interval = 30; },
         "clickon \"Host Interval: 30 minutes\"\nwaitbox \"Minutes between hosts (0=off)\"\ntype \"90001\"\n"
         "key Return\nwaittext \"Host Interval: 30 minutes\"\n",
         [] { EXPECT_EQ(hostsched.interval, 30); }},
        {"a weekday's hour ends the interval and the pauses",
         [] {
             hostsched.interval = 60;
             hostsched.pause[0] = hostsched.pause[3] = 1;
         },
         "clickon \"Set Host Time for Monday\"\nwaitbox \"Hour for Hosting (0-23) (24=off)\"\ntype \"18\"\n"
         "key Return\nwaittext \"Host Time for Monday: 18:00\"\n",
         [] {
             EXPECT_EQ(hostsched.hour[1], 18);
             EXPECT_EQ(hostsched.interval, 0);
             for (int p : hostsched.pause) EXPECT_EQ(p, 0);
             // The fake clock says Monday noon: 18:00 is six hours off.
             EXPECT_NEAR(hosttimer, 6 * 3600000, 120000);
         }},
        {"24 takes the day's hour away",
         [] { hostsched.hour[1] = 18; },
         "clickon \"Host Time for Monday: 18:00\"\nwaitbox \"Hour for Hosting (0-23) (24=off)\"\ntype \"24\"\n"
         "key Return\nwaittext \"Set Host Time for Monday\"\n",
         [] { EXPECT_EQ(hostsched.hour[1], -1); }},
        {"25 is no hour",
         [] {
             // An accepted hour would clear the pauses, as in the case above, so the pause set
             // here shows that a refused one leaves the whole schedule alone.
             hostsched.hour[1] = 18;
             hostsched.pause[2] = 1;
         },
         "clickon \"Host Time for Monday: 18:00\"\nwaitbox \"Hour for Hosting (0-23) (24=off)\"\ntype \"25\"\n"
         "key Return\nwaittext \"Host Time for Monday: 18:00\"\n",
         [] {
             EXPECT_EQ(hostsched.hour[1], 18);
             EXPECT_EQ(hostsched.pause[2], 1);
         }},
        {"quick host toggles and drops the day to skip",
         [] {
             hostsched.quickhost = 0;
             hostsched.skipday = 4;
         },
         "clickon \"Quick Host\"\nwaitbox \"Host Schedule\"\n",
         [] {
             EXPECT_EQ(hostsched.quickhost, 1);
             EXPECT_EQ(hostsched.skipday, -1);
         }},
        {"a paused weekday toggles",
         [] { hostsched.pause[6] = 0; },
         "clickon \"Pause time on Saturdays\"\nwaitbox \"Host Schedule\"\n",
         [] { EXPECT_EQ(hostsched.pause[6], 1); }},
    };
    writegame();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        startserver();
        // Everything is reset before the case's own settings are made; in the other order they
        // would be wiped, and without the reset one case would leak into the next.
        hostsched = hostschedrec{{-1, -1, -1, -1, -1, -1, -1}, -1, {}, 0, 0, 0};
        c.before();
        // Left by its key: a click that closes the box leaves its button held
        // for the next window of the test.
        open("waitbox \"Host Schedule\"\n" + c.script + "key Escape\n");
        // The call returns only when the box has closed, here by the script's Escape, so the
        // result can be checked directly after it.
        hostschedule();
        c.check();
    }
}

// What the script's marks saw: the server's clock, and the peer that asks
// for the game when the mark comes.
long long markedat = -1;
int markedtimer = 0;
rawpeer *asker = nullptr;
void marked(const char *)
{
    // The time is read from the field and not through the server's clock, so taking the mark does
    // not itself use up 200 ms.
    markedat = FakeClock::ms;
    markedtimer = hosttimer;
    if (asker) asker->put(request({3}));
    // The peer asks once only; later marks of the same script just record the time and the timer.
    asker = nullptr;
}

TEST_F(ServerWindow, AnUntouchedScheduleClosesAfterAMinuteAndAWaitingClientIsServedThen)
{
    writegame();
    startserver();
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    // The schedule opened from the status screen and left alone; the
    // client asks for the game once it is up.
    open("waitbox \"fixture (turn nbr 3)\"\nclickon \"Set Host Schedule\"\nwaitbox \"Host Schedule\"\nmark up\n");
    markedat = -1;
    asker = &p;
    seammark = marked;
    gotpacket g;
    // One pass may last as long as a box is open, because the box runs its own frames inside it.
    // The 400 passes only bound the wait for a reply that never comes.
    for (int i = 0; i < 400 && !g.ok; i++) {
        serverpass();
        g = readpacket(p, pending[0]);
    }
    // The hook is taken out before the assertions, since a failed ASSERT leaves the test at once
    // and would keep it set for the next one.
    seammark = nullptr;
    ASSERT_GE(markedat, 0) << "the schedule never came up";
    ASSERT_TRUE(g.ok) << "the client's question was never answered";
    EXPECT_EQ(g.body[0], 4);
    // Nobody is served while the box is up: the answer came once it closed
    // by itself.
    EXPECT_GE(FakeClock::ms - markedat, 60000);
    EXPECT_EQ(socket_count(), 1) << "the client stayed connected through the minute";
}

TEST_F(ServerWindow, TheStatusScreenShowsTheGameAndForceHostSetsTheTimer)
{
    writegame();
    startserver();
    strcpyn(netconf.myip, "127.0.0.1", sizeof netconf.myip);
    netconf.port = port;
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    // Starting from zero makes sure that the value seen at the mark comes from the Force Host
    // button.
    hosttimer = 0;
    open("waitbox \"fixture (turn nbr 3)\"\nwaittext \"1 active connections\"\ndump status\nwait 1\n"
         "clickon \"Force Host\"\nmark forced\nwait 2\n");
    // The mark is shared by the tests of this process; a time left by an earlier one would end the
    // loop below before its first pass.
    markedat = -1;
    seammark = marked;
    for (int i = 0; i < 400 && markedat < 0; i++) serverpass();
    seammark = nullptr;
    ASSERT_GE(markedat, 0);
    // The button gives the server five seconds. The clock may have moved a few steps of 200 ms
    // before the mark, so less than a second may be missing.
    EXPECT_GT(markedtimer, 4000);
    EXPECT_LE(markedtimer, 5000);
    Dump d = ReadDumps(win->dump("status")).at(0);
    // The loopback address set above is not shown on this screen; question marks take its place,
    // while the port is given.
    EXPECT_NE(d.find("IP address: ???  port: " + std::to_string(port)), nullptr);
    for (int n : {0, 1}) {
        SCOPED_TRACE(n);
        // The human nations have not played: each line has its mark.
        EXPECT_NE(d.find(std::string(nation[n].name) + " has not played its turn"), nullptr);
        // The mark's id is 2000 plus the nation. Nation 2 is played by the computer and must have
        // none, as checked below.
        EXPECT_NE(d.findid(2000 + n), nullptr);
    }
    EXPECT_NE(d.find(std::string(nation[2].name) + " is computer controlled"), nullptr);
    EXPECT_EQ(d.findid(2002), nullptr);
    for (const char *t : {"View Statistics", "Set Host Schedule", "Force Host", "Quit"}) EXPECT_NE(d.find(t), nullptr) << t;
}

TEST_F(ServerWindow, RecentActivityListsTheRowsFromTheNewest)
{
    // With last at -1 there is no row at all, and the box must say so instead of listing anything.
    netstats.last = -1;
    open("waitbox \"Recent Game Activity\"\ndump none\nwait 1\nkey Escape\n");
    recentactivity(0);
    EXPECT_NE(ReadDumps(win->dump("none")).at(0).find("No statistics collected yet"), nullptr);

    writegame();
    // Row 1 is the newest and belongs to turn 7, so row 0 before it is turn 6.
    netstats.last = 1;
    netstats.lastturn = 7;
    int older[80], newer[80];
    // In a row 1 means the turn was played, 0 that it was not and -1 a computer nation; all other
    // nations are filled with -2. The two human nations swap values between the rows, so a mix-up
    // of rows or turns would show.
    for (int n = 0; n < 80; n++) older[n] = newer[n] = -2;
    older[0] = 0, older[1] = 1, older[2] = -1;
    newer[0] = 1, newer[1] = 0, newer[2] = -1;
    memcpy(netstats.row[0], older, sizeof older);
    memcpy(netstats.row[1], newer, sizeof newer);
    open("waitbox \"Recent Game Activity\"\ndump rows\nwait 1\nkey Return\n");
    recentactivity(7);
    Dump d = ReadDumps(win->dump("rows")).at(0);
    std::string a = nation[0].name, b = nation[1].name;
    const DumpArea *first = d.find(a + " played turn 7"), *second = d.find(a + " didn't play turn 6");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    // The dump's y grows upwards, so the greater value is the line nearer the top.
    EXPECT_GT(first->y, second->y) << "the newest row comes first";
    EXPECT_NE(d.find(b + " didn't play turn 7"), nullptr);
    EXPECT_NE(d.find(b + " played turn 6"), nullptr);
    EXPECT_NE(d.find(std::string(nation[2].name) + " is computer controlled"), nullptr);
}

TEST_F(ServerWindow, AnUntouchedActivityBoxClosesByItself)
{
    netstats.last = -1;
    open("waitbox \"Recent Game Activity\"\n");
    // The script presses nothing, so only the box's own limit can end the call; at 200 ms a
    // reading, that takes at least 300 readings.
    long long start = FakeClock::ms;
    recentactivity(0);
    EXPECT_GE(FakeClock::ms - start, 60000);
}

}  // namespace

namespace {

// The lobby's window over the lobby's own passes.
class LobbyWindow : public ServerWindow {
public:
    void SetUp() override
    {
        ServerWindow::SetUp();
        // A skip in the base's SetUp only returns from that function, so without this check the
        // setup would go on with no display.
        if (IsSkipped()) return;
        fixturegame();
        std::filesystem::create_directories(game);
    }
    // Lobby passes until the lobby ends (its answer) or n ran (0).
    int runs(int n)
    {
        // The lobby's answer is 1 when the game is to start and 2 when it was cancelled; 0 means
        // that it still waits, and is also the result when the passes run out.
        int r = 0;
        for (int i = 0; i < n && !r; i++) r = lobbypass();
        return r;
    }
};

TEST_F(LobbyWindow, ANationsButtonCyclesItsStateAndCancelEndsTheLobby)
{
    const std::string name = nation[0].name;
    ASSERT_EQ(nation[0].era, 1);
    // Seven labels make six clicks, and the last brings the nation back to its first state.
    const char *const states[] = {"open", "Easy AI", "Normal AI", "Difficult AI", "Mighty AI", "closed", "open"};
    std::string script = "waitbox \"Waiting for participants\"\ndump lobby\nwait 1\n";
    // The button is found by its text, which changes with each click, so the script waits for the
    // new label before it clicks on that one.
    for (int i = 0; i + 1 < 7; i++)
        script += "clickon \"" + name + " \xa4 " + states[i] + "\"\nwaittext \"" + name + " \xa4 " + states[i + 1] +
                  "\"\n";
    script += "key Escape\n";
    strcpyn(netconf.myip, "10.1.2.3", sizeof netconf.myip);
    netconf.port = 4321;
    lobbystart(FIXGAME, 1);
    open(script);
    EXPECT_EQ(runs(2000), 2);
    Dump d = ReadDumps(win->dump("lobby")).at(0);
    EXPECT_NE(d.find("IP address: 10.1.2.3  Port: 4321"), nullptr);
    EXPECT_EQ(d.find("Start Game"), nullptr) << "no human god yet";
    EXPECT_NE(d.find("Cancel"), nullptr) << slurp(win->dump("lobby"));
    // Only the era's nations are listed.
    for (const DumpArea &a : d.areas)
        if (a.id >= 1000 && a.id < 1080) EXPECT_EQ(nation[a.id - 1000].era, 1) << a.text;
    EXPECT_EQ(lobbystate[0], LOBBYOPEN);
}

TEST_F(LobbyWindow, AnUploadedGodOffersStartGameWhichEndsTheLobbyWithItsHuman)
{
    lobbystart(FIXGAME, 1);
    rawpeer p;
    ASSERT_TRUE(p.connectto(port));
    const std::string name = nation[1].name;
    open("waitbox \"Waiting for participants\"\nwaittext \"" + name + " \xa4 human controlled\"\n"
         "waittext \"Start Game\"\nclickon \"Start Game\"\n");
    std::string file = savedgod(1, 1);
    // The file's length goes ahead of its content. The request is sent before any lobby pass runs
    // and waits in the socket until the passes below read it.
    p.put(lzhrequest(bytes{52, 1, ','} + le32(uint32_t(file.size())) + text(file)));
    // Start Game is offered only once a human god is there, so an answer of 1 also shows that the
    // upload was accepted.
    EXPECT_EQ(runs(3000), 1);
    EXPECT_EQ(lobbyend(), 1);
    // The controller is looked at after lobbyend(), when the lobby's choices have to stand in the
    // kingdoms: 1 is the human player.
    EXPECT_EQ(kingdom[1].controller, 1);
}

}  // namespace
