/*
 * Gathers the players of a new game and then creates it. lobbystart gives each nation its first
 * state; ngserver then repeats lobbypass, which answers at most one client packet, takes the
 * operator's choice and runs the countdown. Both clients and operator change the shared lobbystate
 * and lobbytimer. When the countdown ends with a human present, lobbyend writes the result into
 * the kingdoms, and gatherandcreate makes the game from it.
 */
#include "net/serve/lobby.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/signals.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/mods/mods.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/serve/server.h"
#include "net/serve/serverscreens.h"
#include "net/serve/serverclock.h"
#include "net/serve/uploads.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"
#include "world/newgame/cng.h"
#include "world/newgame/textscreens.h"

int lobbystate[80];
// Used while the state is LOBBYAI, where it runs from 1 to 5.
int lobbylevel[80];
// Milliseconds left. It counts down only while above 0; -1 means that no countdown runs.
int lobbytimer = -1;

static char lobbygame[100];
static int lobbyera = 0;
// Makes the next pass without a window print the list at once instead of waiting for its interval.
static bool changed = false;
static uint32_t lastpass = 0, lastshown = 0;

static const char *const LEVELNAMES[] = {"None", "Easy AI", "Normal AI", "Difficult AI", "Mighty AI", "Impossible AI"};

// The range is tested before nation is indexed, so callers may pass a number straight from a
// packet or a window.
static bool ofera(int n) { return n >= 0 && n < 80 && nation[n].era == lobbyera; }

static int humans()
{
    int count = 0;
    for (int n = 0; n < 80; n++)
        if (ofera(n) && lobbystate[n] == LOBBYHUMAN) count++;
    return count;
}

int lobbyhumans() { return humans(); }

// A level outside 1 to 5 is shown as "Normal AI", which keeps the index inside the table.
static const char *levelname(int level) { return LEVELNAMES[level >= 1 && level <= 5 ? level : 2]; }

// Repeated calls lead from open through AI levels 1, 2, 3 and 4 to closed, then back to open. A
// human nation enters at level 1. Level 5 is not reached this way, only by a preset, and the next
// call closes it.
void lobbycycle(int n)
{
    if (!ofera(n)) return;
    int &s = lobbystate[n];
    int &level = lobbylevel[n];
    if (s == LOBBYOPEN || s == LOBBYHUMAN) {
        s = LOBBYAI;
        level = 1;
    } else if (s == LOBBYAI && level >= 1 && level <= 3) {
        level++;
    } else if (s == LOBBYAI) {
        s = LOBBYCLOSED;
        level = 0;
    } else {
        s = LOBBYOPEN;
    }
    changed = true;
}

// What a nation's line says of its place in the lobby.
static const char *stateword(int n)
{
    switch (lobbystate[n]) {
    case LOBBYHUMAN: return "human controlled";
    case LOBBYAI: return levelname(lobbylevel[n]);
    case LOBBYCLOSED: return "closed";
    default: return "open";
    }
}

void lobbywindowline(int n, char *out, int size)
{
    // A nation outside the lobby's era gets an empty line, so out needs room for at least one
    // byte.
    out[0] = 0;
    if (!ofera(n)) return;
    // 164 is the font's fixed space.
    snprintf(out, size_t(size), "%s \xa4 %s", nation[n].name, stateword(n));
}

void lobbywindowtime(int t, char *out, int size)
{
    if (t > 59999)
        snprintf(out, size_t(size), "Time left: %d minutes", int((t + 30000LL) / 60000));
    else if (t >= 0)
        snprintf(out, size_t(size), "Time left: %d seconds", int((t + 500LL) / 1000));
    else
        out[0] = 0;
}

void lobbystart(const char *gname, int era)
{
    // The gods are judged against the unit types the game will be made
    // with: those of the enabled mods.
    updatemods();
    strcpyn(lobbygame, gname, sizeof lobbygame);
    // Must be set before the loop, as ofera compares with it.
    lobbyera = era;
    for (int n = 0; n < 80; n++) {
        lobbystate[n] = LOBBYOPEN;
        lobbylevel[n] = 0;
        if (!ofera(n)) continue;
        // Orders already in the game's folder mark the nation as human. The preset is looked at
        // afterwards and overrides this.
        if (fileexists("%s/%s/%s.2h", savepath, gname, nationstem(n))) lobbystate[n] = LOBBYHUMAN;
        int preset = settings.nationctl[n];
        if (preset == -3) {
            lobbystate[n] = LOBBYCLOSED;
        } else if (preset >= 20 && preset <= 24) {
            lobbystate[n] = LOBBYAI;
            // Presets 20 to 24 become levels 1 to 5.
            lobbylevel[n] = preset - 19;
        }
    }
    lobbytimer = settings.lobbytime;
    changed = true;
    // Both clocks start here, so the first pass does not count time from before the lobby.
    lastpass = lastshown = serverclock.ticks();
}

static void showlobby()
{
    printf("-- Waiting for participants to connect -- ");
    if (lobbytimer >= 3600000)
        printf(", time left: %d hours", int((lobbytimer + 1800000LL) / 3600000));
    else if (lobbytimer > 59999)
        printf(", time left: %d minutes", int((lobbytimer + 30000LL) / 60000));
    else if (lobbytimer >= 0)
        printf(", time left: %d seconds", int((lobbytimer + 500LL) / 1000));
    printf("\n");
    for (int n = 0; n < 80; n++) {
        if (!ofera(n)) continue;
        printf("%s  %s\n", nation[n].name, stateword(n));
    }
    fflush(stdout);
}

static void answerinfo(int conn)
{
    putinfohead(HOSTLOBBY, lobbygame, lobbyera, lobbytimer);
    for (int n = 0; n < 80; n++) tcp_pb(lobbystate[n]);
    // These zeros fill the places of the running game's played and claimed tables, and the -1
    // after them that of its turn.
    for (int n = 0; n < 160; n++) tcp_pb(0);
    tcp_pi(-1);
    tcp_pb(settings.clientstart ? 1 : 0);
    sendpacket(conn);
}

// A god arrives for a nation: stored as the nation's orders file of the
// game once it is known whole.
static void receivegod(int conn)
{
    int n = 0;
    if (!takebyte(n)) {
        dropconn(conn, "God upload cut short before its nation");
        return;
    }
    // takebyte gives 0 to 255, so only the upper bound needs a test.
    if (n > 79) {
        dropconn(conn, "Bad god player!!");
        return;
    }
    dbgprint("Receiving god for %d\n", n);
    if (!ofera(n)) {
        dbgprint("God for %d not stored: the nation is not of this era\n", n);
        // The upload is ignored but the connection stays, unlike after a malformed one.
        return;
    }
    int got = receivejudged(lobbygame, n, judgegod, "God");
    if (got < 0) {
        dropconn(conn, "Malformed god upload");
        return;
    }
    // With 0 the nation keeps its state and the client its connection.
    if (got == 0) return;
    // A nation given to the AI or closed keeps that state even though a god has arrived for it.
    if (lobbystate[n] != LOBBYAI && lobbystate[n] != LOBBYCLOSED) lobbystate[n] = LOBBYHUMAN;
    changed = true;
}

static void answerlobby(int conn)
{
    int kind = 0;
    if (!takebyte(kind)) {
        dropconn(conn, "Empty packet");
        return;
    }
    switch (kind) {
    case MSG_INFOREQ: answerinfo(conn); break;
    case MSG_BYE:
        tcp_newpacket();
        tcp_pb(MSG_BYEACK);
        sendpacket(conn);
        dbgprint("Disconnecting connection %d\n", conn);
        socket_flush(conn);
        socket_close(conn);
        break;
    case MSG_GOD: receivegod(conn); break;
    case MSG_STARTNOW:
        // Under --noclientstart only the operator starts the game.
        if (settings.clientstart && humans() >= 1) lobbytimer = 5000;
        break;
    // Returns before socket_vouch, so an unknown message does not vouch for its sender.
    default: dbgprint("Got unknown packet %d\n", kind); return;
    }
    socket_vouch(conn);
}

// The operator's choice in the lobby's window: 1 when the lobby is to end
// without a game.
static int operatorchoice(int choice)
{
    if (choice == LOBBY_CANCEL) return 1;
    // A start is not immediate: it sets a countdown of 5 seconds, and only with a human in the
    // lobby.
    if (choice == LOBBY_START && humans() >= 1) lobbytimer = 5000;
    if (choice >= 0 && choice < 80) lobbycycle(choice);
    return 0;
}

int lobbypass()
{
    uint32_t now = serverclock.ticks();
    const bool window = serverscreens != nullptr;
    // The list is repeated every second during the last minute and otherwise once a minute.
    uint32_t every = lobbytimer >= 0 && lobbytimer < 60000 ? 1000 : 60000;
    if (!window && (changed || now - lastshown >= every)) {
        showlobby();
        changed = false;
        lastshown = now;
    }
    int conn = acceptandtake("(ng) ");
    if (conn >= 0) answerlobby(conn);
    // A full lobby shortens the wait to 15 seconds. The test for more than 15000 matters: without
    // it each pass would set the timer again and it would never run out.
    if (settings.lobbymaxp > 0 && humans() >= settings.lobbymaxp && (lobbytimer < 0 || lobbytimer > 15000))
        lobbytimer = 15000;

    if (window) {
        int choice = serverscreens->lobby();
        if (operatorchoice(choice)) return 2;
        // With a window the pass sleeps only when neither the operator nor a client did anything,
        // so a burst of input is handled without delay.
        if (choice == LOBBY_NOTHING && conn < 0) serverclock.sleep(50);
    } else {
        serverclock.sleep(10);
    }
    now = serverclock.ticks();
    // The signed difference turns a clock set back into a negative step, which counts as 0. A long
    // gap is capped: 12000 ms takes only 5000 off the timer.
    int32_t step = int32_t(now - lastpass);
    lastpass = now;
    int elapsed = step < 0 ? 0 : step > 5000 ? 5000 : step;
    if (lobbytimer > 0) {
        lobbytimer -= elapsed;
        if (lobbytimer <= 0) {
            if (humans() >= 1) return 1;
            // Time ran out with nobody there, so the lobby stays open without a countdown.
            lobbytimer = -1;
            changed = true;
        }
    }
    return 0;
}

int lobbyend()
{
    gameinfo.era = int16_t(lobbyera);
    for (int n = 0; n < 80; n++) {
        // Closed exists only in the lobby: it becomes open before the states are copied, so no
        // kingdom receives it. Nations of other eras keep their controller and level.
        if (lobbystate[n] == LOBBYCLOSED) lobbystate[n] = LOBBYOPEN;
        if (!ofera(n)) continue;
        kingdom[n].controller = int16_t(lobbystate[n]);
        kingdom[n].ailevel = int16_t(lobbystate[n] == LOBBYAI ? lobbylevel[n] : 0);
    }
    return humans();
}

int ngserver(const char *gname)
{
    lobbystart(gname, netconf.era);
    int r;
    while (!(r = lobbypass())) checksignals();
    // Turns the operator's cancel into -1, apart from the count of humans that lobbyend gives.
    if (r == 2) return -1;
    return lobbyend();
}

int gatherandcreate(const char *gname)
{
    int people = 0;
    do {
        // An era fixed in the settings skips the question, and a choice below 1 gives up with 0.
        int era = settings.era >= 1 ? settings.era : chooseera(1);
        if (era < 1) return 0;
        netconf.era = era;
        people = ngserver(gname);
        // A cancelled lobby creates no game; a count of 0 would go round again.
        if (people < 0) return 0;
    } while (people < 1);
    char made[100];
    return cng(gname, 1, made);
}
