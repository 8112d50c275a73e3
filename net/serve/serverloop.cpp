/*
 * Runs a game until the operator quits. tcpserver gathers a new game first when there is no world
 * file; serverstart then loads the world, the schedule and the played flags, and serverpass
 * repeats: take a packet and answer it, check for quick host, show the state, count the timer
 * down. When the timer runs out, hostturn makes the next turn and reads the game again. The time
 * marks lastpass, laststatus and keepalive carry over between passes, so serverstart must come
 * before the first one.
 */
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/signals.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/shell.h"
#include "core/base/str.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "host/driver/host.h"
#include "net/packet/packet.h"
#include "net/serve/lobby.h"
#include "net/serve/schedule.h"
#include "net/serve/server.h"
#include "net/serve/serverclock.h"
#include "net/serve/serverscreens.h"
#include "net/serve/stats.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"

constexpr int FIRSTKEEPALIVE = 10000;
constexpr int KEEPALIVE = 120000;
constexpr int STATUSEVERY = 60000;

static int keepalive = 0;
static uint32_t lastpass = 0;
static uint32_t laststatus = 0;
bool serverstatusdue = false;

void runservercommand(const char *command, const char *which)
{
    if (!command[0]) return;
    int status = runshell(command);
    dbgprint("%s command status %d\n", which, status);
    if (status != 0) dbgprint("**Warning: Failed to execute %s user command\n", which);
}

int acceptandtake(const char *prefix)
{
    // Every connection waiting now: one at a time would leave a crowd of
    // them queued behind each other for seconds.
    for (int i = 0; i < MAXCONN; i++) {
        int slot = socket_accept();
        if (slot < 0) break;
        dbgprint("%sGot connection %d\n", prefix, slot);
    }
    int conn = tcp_anypacket();
    if (conn >= 0) dbgprint("%sgameserver got packet %d\n", prefix, conn);
    return conn;
}

void serverstart(const char *gname)
{
    strcpyn(servergame, gname, sizeof servergame);
    if (!serverloadworld()) fatal("tcpserver: can't open fatherland");
    schedfromsettings();
    calcmsleft();
    int active = 0;
    for (int n = 0; n < 80; n++) {
        int ctrl = kingdom[n].controller;
        if (ctrl != 1 && ctrl != 2) continue;
        dbgprint("nation %d controller %d\n", n, ctrl);
        active++;
    }
    if (!active) fatal("no active nations");
    keepalive = FIRSTKEEPALIVE;
    refreshplayed();
    serverstatusdue = true;
    // Read last, so that the time spent loading is not taken off the timer in the first pass.
    lastpass = laststatus = serverclock.ticks();
}

static void sendkeepalive()
{
    dbgprint("poll\n");
    for (int c = 0; c <= highestfd; c++)
        if (newfd[c] >= 0) socket_send(c, "e", 1, 30);
    keepalive = KEEPALIVE;
    dbgprint("  done\n");
}

static bool everyoneplayed()
{
    for (int n = 0; n < 80; n++) {
        int ctrl = kingdom[n].controller;
        // Controllers 1 and -2 are waited for, computer players (2) are not. With no nation to
        // wait for, the result is true.
        if ((ctrl == 1 || ctrl == -2) && !serverplayed[n]) return false;
    }
    return true;
}

static void hostturn()
{
    // The row is taken before host runs, while the world file and the orders files still belong to
    // the turn being closed.
    update_stats(servergame);
    // The window shows the hosting screen instead.
    if (!serverscreens) {
        printf("Generating next turn\n");
        fflush(stdout);
    }
    runservercommand(settings.preexec, "preexec");
    host(servergame, -1);
    if (!serverloadworld()) fatal("tcpserver: can't open fatherland");
    calcmsleft();
    // Flags left from the old turn would set off quick host again on the next pass.
    refreshplayed();
    runservercommand(settings.postexec, "postexec");
    serverstatusdue = true;
}

int serverpass()
{
    if (keepalive <= 0) sendkeepalive();
    int conn = acceptandtake("");
    if (conn >= 0) answerpacket(conn);
    quickhost(everyoneplayed());

    uint32_t now = serverclock.ticks();
    // The unsigned difference survives the counter's wrap: from 4294967290 to 10 it is 16. A clock
    // that steps back gives a negative step, which counts as 0.
    int32_t step = int32_t(now - lastpass);
    int elapsed = step > 0 ? step : 0;
    lastpass = now;
    keepalive -= elapsed;

    if (serverscreens) {
        int choice = serverscreens->status();
        switch (choice) {
        case SERVE_STATS: serverscreens->activity(netstats.lastturn); break;
        case SERVE_SCHEDULE: serverscreens->schedule(); break;
        // At 5000 quickhost leaves the timer alone, the recomputation below does not replace it,
        // and it runs down even on a paused weekday.
        case SERVE_FORCE: hosttimer = 5000; break;
        case SERVE_QUIT: socket_closeall(); return 1;
        default: break;
        }
        if (choice == SERVE_NOTHING && conn < 0) serverclock.sleep(50);
    } else {
        if (serverstatusdue || now - laststatus >= uint32_t(STATUSEVERY)) {
            char line[2000];
            statustext(line, sizeof line);
            fputs(line, stdout);
            fflush(stdout);
            serverstatusdue = false;
            laststatus = now;
        }
        if (conn < 0) serverclock.sleep(50);
    }

    if (hostcountdown(elapsed)) hostturn();
    // Weekday hours are measured afresh against the local clock, so a changed clock is followed.
    // The last 10 s are only counted down, since computing at the hour itself would already give
    // the next one. An interval is left out because it would start again at full length on every
    // pass.
    if (hosttimer > 10000 && hostsched.interval == 0) calcmsleft();
    return 0;
}

int tcpserver(const char *gname)
{
    if (!gname) {
        fatal("starttcpserver: bad gamename");
        return 0;
    }
    cleargame(1);
    clearclaims();
    strcpyn(servergame, gname, sizeof servergame);
    if (!fileexists("%s/%s/ftherlnd", savepath, gname)) {
        if (!gatherandcreate(gname)) {
            socket_closeall();
            return 0;
        }
    } else {
        ignoredmasterpass(gname);
    }
    serverstart(gname);
    while (!serverpass()) checksignals();
    return 0;
}
