// A network client for the tests: the game's client with screens that
// answer from the command line instead of a player. Its turn reads the
// downloaded turn file and writes the orders again unchanged.
//
//   net_testclient ADDRESS PORT [--god NATION] [--start HUMANS]
//                  [--play NATION]... [--password TEXT] [--turns N]
//                  [--limit SECONDS]
//
// --god hands the nation's saved god in while the server's lobby runs;
// --start presses "Start Game" once the lobby has that many human gods;
// --play picks the nation when the game already runs; --turns is how many
// turns are played before the client leaves, once the server has hosted
// the last of them; --limit ends a run that takes longer (status 1, or the
// alarm's signal when it waits for an answer).
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>

#include "core/base/clock.h"
#include "core/content/loadall.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/mods/general.h"
#include "core/mods/mods.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "net/client/client.h"
#include "net/client/screens.h"
#include "net/packet/packet.h"
#include "ui/netgame.h"
#include "app/dispatch.h"

static int godnation = -1;
static bool godhanded = false;
static int starthumans = 0;
static bool started = false;
static int plays[80];
static char password[21] = "";
static int turns = 1;
static uint32_t deadline = 0;

static int turnsplayed = 0, lastplayed = -1, lastseen = -1;

static void checklimit()
{
    if (int32_t(getticks() - deadline) > 0) fatal("net_testclient: out of time");
}

static int connecting(const char *, int)
{
    checklimit();
    netframe(0, 2);
    return 0;
}

static int connectfailed(const char *text)
{
    printf("Connection Failed: %s\n", text);
    return 0;
}

static void waiting(const char *text) { netframe(0, 2); }

static void message(const char *text)
{
    printf("%s\n", text);
    fflush(stdout);
}

static int yes(const char *) { return 1; }
static int yesto(const int *) { return 1; }

static int selectnations()
{
    int chosen = 0;
    for (int n = 0; n < 80; n++)
        if (plays[n] && kingdom[n].controller == -3) {
            kingdom[n].controller = 1;
            chosen++;
        }
    for (int n = 0; n < 80; n++)
        if (kingdom[n].controller == -3) kingdom[n].controller = 0;
    return chosen > 0;
}

static int entry(const char *, char *buffer, int length)
{
    strcpyn(buffer, password, length + 1);
    return 1;
}

static int pickgod(const char (*)[100], int) { return 0; }

static int lobby()
{
    checklimit();
    netframe(0, 0);
    if (godnation >= 0 && !godhanded) {
        godhanded = true;
        return godnation;
    }
    int humans = 0;
    for (int n = 0; n < 80; n++) humans += clientgame.state[n] == 1;
    if (starthumans > 0 && !started && humans >= starthumans && clientgame.maystart) {
        started = true;
        printf("Starting the game\n");
        fflush(stdout);
        return SCREEN_START;
    }
    return SCREEN_NOTHING;
}

static int status()
{
    checklimit();
    netframe(0, 2);
    if (clientgame.turn != lastseen) {
        lastseen = clientgame.turn;
        printf("Server turn %d\n", lastseen);
        fflush(stdout);
    }
    if (turnsplayed >= turns && clientgame.turn > lastplayed) {
        printf("Leaving the game\n");
        fflush(stdout);
        return SCREEN_EXIT;
    }
    if (turnsplayed >= turns) return SCREEN_NOTHING;
    for (int n = 0; n < 80; n++)
        if (clientnation[n].plays && turnfileready(n) && !ordersready(n)) return n;
    return SCREEN_NOTHING;
}

// The turn file read as the game's screens read it, and the orders it
// leaves written back.
static void playturn(const char *gname, int n)
{
    cleargame(1);
    int turn = 0;
    // The orders carry the password the turn file names, as a played turn does.
    FILE *f = readfileheader(gname, 0, -1, 1, n, &turn, nationpass[n], nullptr, nullptr);
    if (!f) fatal("net_testclient: no turn file to play");
    int gnumber = lastgamenbr;
    gettrndta(n, f);
    fclose(f);
    write2h(n, gname, turn, gnumber, 0);
    printf("Played nation %d turn %d\n", n, turn);
    fflush(stdout);
    if (turn != lastplayed) turnsplayed++;
    lastplayed = turn;
}

static const clientscreensrec scripted = {
    connecting, connectfailed, waiting, message, yes, yesto, selectnations, entry, pickgod, yes, lobby, status,
    playturn,
};

static int nationarg(const char *text)
{
    int n = atoi(text);
    if (n < 0 || n > 79) {
        fprintf(stderr, "net_testclient: no nation %s\n", text);
        exit(2);
    }
    return n;
}

int main(int argc, char **argv)
{
    if (argc < 3) {
        fprintf(stderr, "usage: net_testclient ADDRESS PORT [--god N] [--start H] [--play N]... [--password P] [--turns N] [--limit S]\n");
        return 2;
    }
    dbglevel = 0;
    defaultsettings();
    dbgreset();
    setpaths();
    utilinit();
    int limit = 120;
    strcpyn(settings.ipadr, argv[1], sizeof settings.ipadr);
    settings.port = atoi(argv[2]);
    for (int i = 3; i + 1 < argc; i += 2) {
        const char *a = argv[i], *v = argv[i + 1];
        if (!strcmp(a, "--god"))
            godnation = nationarg(v);
        else if (!strcmp(a, "--start"))
            starthumans = atoi(v);
        else if (!strcmp(a, "--play"))
            plays[nationarg(v)] = 1;
        else if (!strcmp(a, "--password"))
            strcpyn(password, v, sizeof password);
        else if (!strcmp(a, "--turns"))
            turns = atoi(v);
        else if (!strcmp(a, "--limit"))
            limit = atoi(v);
    }
    deadline = getticks() + uint32_t(limit) * 1000;
    // The screens give up at the limit; a wait without a screen (for an
    // answer that never comes) is ended by the alarm soon after.
    alarm(unsigned(limit) + 10);
    settings.textonly = 1;
    makemoddir();
    loadgamecontent();
    defaultgeneral();
    general_init();
    scanmods();
    clientscreens = &scripted;
    joingame();
    fatal("");
    return 0;
}
