// The server's boxes. The status screen is built anew every pass of the
// serving loop; the schedule and the activity are modal, and close by
// themselves after a minute without a choice, since nobody is served
// while they are up.
#include "ui/net/serverscreens.h"

#include "core/base/dialogs.h"
#include "net/serve/schedule.h"
#include "net/serve/server.h"
#include "net/serve/serverclock.h"
#include "net/serve/stats.h"
#include "net/sock/socket.h"
#include "ui/net/lobbyscreens.h"
#include "ui/net/netbox.h"

using namespace netbox;

// One id space serves the status screen and the modal boxes. ID_PAUSE and ID_HOUR are bases to
// which a day from 0 to 6 is added, so 23 is the pause toggle of day 3 and 33 its hour.
enum {
    ID_STATS = 3, ID_SCHEDULE = 4, ID_FORCE = 5, ID_QUIT = 6,
    ID_MINUTES = 10, ID_HOURS = 11, ID_QUICK = 12, ID_PAUSE = 20, ID_HOUR = 30,
};
// Seven days need the ids 20 to 26 and 30 to 36. If the two ranges met, a pause toggle would be
// taken for an hour, and an hour reaching ID_EXIT would close the box.
static_assert(ID_PAUSE + 7 <= ID_HOUR && ID_HOUR + 7 < ID_EXIT);

// A modal server box left alone this long closes.
constexpr uint32_t UNTOUCHEDMS = 60000;

// The kind from serverstatusline steers the row: 0 draws nothing, 2 adds the red mark, 3 greys the
// text. SetNewLine(0) keeps marks and text on one line until SetNewLine(1), and the text starts at
// 28 whether or not a mark stands before it.
static void nationrow(int n)
{
    char line[200];
    int kind = serverstatusline(n, line, sizeof line);
    if (!kind) return;
    SetNewLine(0);
    TabTo(0);
    if (kind == 2) mark(MARK_UNPLAYED + n, 0.9f, 0.2f, 0.1f);
    TabTo(14);
    if (claimedby(n) >= 0) mark(MARK_CLAIMED + n, 0.2f, 0.6f, 1);
    TabTo(28);
    if (kind == 3) AddColourText(0, 0.6f, 0.6f, 0.6f, 1, "%s", line);
    else AddBoxText(0, "%s", line);
    SetNewLine(1);
}

// The builder handed to boxframe. It reads the server's globals afresh, so turn, connections and
// nations are those of the current pass.
static void buildstatus()
{
    SetBoxTitle("%s (turn nbr %d)", servergame, serverturn);
    char text[200];
    serveraddressline("port", text, sizeof text);
    AddBoxText(0, "%s", text);
    AddBoxText(0, "%d active connections", socket_count());
    hostingwindowtext(hosttimer, text, sizeof text);
    // An empty text adds no item, so no blank line is left in the box.
    if (text[0]) AddBoxText(0, "%s", text);
    AddGap(2);
    SetTextScale(0.8f);
    BoxAlign(IT_LEFT);
    for (int n = 0; n < 80; n++) nationrow(n);
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(3);
    AddBoxText(ID_STATS, "View Statistics");
    AddBoxText(ID_SCHEDULE, "Set Host Schedule");
    AddBoxText(ID_FORCE, "Force Host");
    AddBoxText(ID_QUIT, "Quit");
}

// Translates the box's ids into SERVE_ choices, so the serving loop needs to know nothing of the
// ids. A pass without an answer gives SERVE_NOTHING.
int serverstatus()
{
    switch (boxframe(4, buildstatus)) {
    case ID_STATS: return SERVE_STATS;
    case ID_SCHEDULE: return SERVE_SCHEDULE;
    case ID_FORCE: return SERVE_FORCE;
    case ID_QUIT: return SERVE_QUIT;
    default: return SERVE_NOTHING;
    }
}

// Frames of the box until a choice or a minute without one (0).
static int untouched()
{
    // Taken once a call: zero or negative answers do not start the minute again, a positive one
    // ends the call.
    uint32_t opened = serverclock.ticks();
    for (;;) {
        int r = RunScreen(0, 4);
        if (r > 0) return r;
        if (serverclock.ticks() - opened >= UNTOUCHEDMS) return 0;
    }
}

// The index is the day number of hostsched.pause and hostsched.hour, with Sunday as 0.
static const char *const DAYS[7] = {"Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};

// The toggles are given addresses in the caller's variables, because the box is run after this
// function has returned and locals here would be gone.
static void buildschedule(int *paused, int *quick)
{
    NewBox();
    SetBoxTitle("Host Schedule");
    SetTextScale(0.8f);
    AddBoxText(ID_MINUTES, "Host Interval: %d minutes", hostsched.interval);
    AddBoxText(ID_HOURS, "Set Host Interval in Hours");
    AddGap(1);
    BoxAlign(IT_LEFT);
    for (int d = 0; d < 7; d++) {
        // Copied from the schedule at each build, so a toggle shows what the schedule holds and
        // not what was last clicked.
        paused[d] = hostsched.pause[d];
        AddToggle(ID_PAUSE + d, &paused[d], "Pause time on %ss", DAYS[d]);
    }
    BoxAlign(IT_CENTRE);
    AddGap(1);
    for (int d = 0; d < 7; d++) {
        // A negative hour means that the day has no host time.
        if (hostsched.hour[d] < 0) AddBoxText(ID_HOUR + d, "Set Host Time for %s", DAYS[d]);
        else AddBoxText(ID_HOUR + d, "Host Time for %s: %d:00", DAYS[d], hostsched.hour[d]);
    }
    AddGap(1);
    *quick = hostsched.quickhost;
    AddToggle(ID_QUICK, quick, "Quick Host");
    AddTooltip("A new turn will be generated as soon as everyone have played");
    SetTextScale(1);
    AddGap(2);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
    PlaceBox(-1, -1);
}

// Each answer changes the schedule and the box is then built again from it, with a new minute to
// choose in. The local toggle values are not read back: the id alone says what to flip, so 23
// calls togglepause(3).
void hostschedule()
{
    int paused[7], quick = 0;
    for (;;) {
        buildschedule(paused, &quick);
        int r = untouched();
        if (r == 0 || r == ID_EXIT) return;
        // Each answer goes through the schedule's own rules, which refuse a
        // value out of range.
        if (r == ID_MINUTES) setintervalminutes(inpnbr(0, 90000, "Minutes between hosts (0=off)"));
        else if (r == ID_HOURS) setintervalhours(inpnbr(0, 900, "Hours between hosts (0=off)"));
        else if (r == ID_QUICK) togglequickhost();
        else if (r >= ID_PAUSE && r < ID_PAUSE + 7) togglepause(r - ID_PAUSE);
        else if (r >= ID_HOUR && r < ID_HOUR + 7) sethosthour(r - ID_HOUR, inpnbr(0, 24, "Hour for Hosting (0-23) (24=off)"));
    }
}

void recentactivity(int turn)
{
    NewBox();
    SetBoxTitle("Recent Game Activity");
    SetBoxMaxHeight(520);
    if (netstats.last < 0) AddBoxText(0, "No statistics collected yet");
    SetTextScale(0.8f);
    BoxAlign(IT_LEFT);
    for (int k = 0; k <= netstats.last; k++) {
        // Newest first: with last at 4 and turn 30, row 4 is labelled 30 and row 0 is labelled 26.
        // With last below 0 the loop does not run and just the message is shown.
        const int *row = netstats.row[netstats.last - k];
        if (k > 0) AddGap(2);
        for (int n = 0; n < 80; n++) {
            char line[200];
            int kind = activityline(row[n], n, turn - k, line, sizeof line);
            if (!kind) continue;
            SetNewLine(0);
            TabTo(0);
            if (kind == 2) mark(MARK_UNPLAYED + n, 0.9f, 0.2f, 0.1f);
            TabTo(14);
            if (kind == 3) AddColourText(0, 0.6f, 0.6f, 0.6f, 1, "%s", line);
            else AddBoxText(0, "%s", line);
            SetNewLine(1);
        }
    }
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(2);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
    AddShortcut(ID_EXIT, KEY_ENTER);
    PlaceBox(-1, -1);
    // The box is not rebuilt here. An answer other than Exit waits on with a new minute, and the 0
    // of an untouched box ends the loop.
    while (int r = untouched())
        if (r == ID_EXIT) return;
}

// The initialisers go by position, so their order must follow the fields of serverscreensrec.
const serverscreensrec windowserverscreens = {serverstatus, hostschedule, recentactivity, serverlobby};
