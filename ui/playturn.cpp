#include "ui/playturn.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/settings.h"
#include "core/base/shell.h"
#include "core/files/fileheader.h"
#include "core/files/turncommit.h"
#include "core/files/turnfile.h"
#include "core/mods/mods.h"
#include "core/state/cleargame.h"
#include "core/base/okmsg.h"
#include "host/driver/host.h"

// A hook of the host's operator, given on the command line only. Its
// failure is reported and logged; hosting goes on.
static void runhook(const char *cmd, const char *which)
{
    if (!cmd[0]) return;
    dbgprint("Running %s command\n", which);
    dbgprint("  %s\n", cmd);
    int status = runshell(cmd);
    dbgprint("  %s status %d\n", which, status);
    if (status == -1 || status == 127) OkMsg("Failed to execute user command");
}

// The game's settings and mods, from the world file or else the first
// turn file there is; 0 when the game cannot be played with the mods at
// hand. The world file's turn goes to turn (-1 without one).
static int gamesettings(const char *gname, int *turn)
{
    *turn = -1;
    int got = 0;
    finishcommit(gname);
    FILE *f = readfileheader(gname, 0, -1, 0, -1, turn, nullptr, nullptr, nullptr);
    if (f) {
        readgameinfo(f);
        fclose(f);
        got = 1;
    } else {
        *turn = -1;
        for (int n = 0; n < 80 && !got; n++) {
            int t = 0;
            FILE *g = readfileheader(gname, 0, -1, 1, n, &t, nullptr, nullptr, nullptr);
            if (!g) continue;
            gettrninfo(g);
            fclose(g);
            got = 1;
        }
    }
    if (!got) return 1;
    if (ConfirmGameInfoMods() <= 0) return 0;
    EnableGameInfoMods();
    updatemods();
    return 1;
}

int gotoland = -1, gotocom = -1;

// The map screen and the battle replay it leads to are not drawn yet: no
// request is set.
void gotomsg(int nation, const char *gname, int msg, int mode) {}

// The turn's screen is not opened yet: nothing is played.
int ppt(int nation, char *gname)
{
    dbgprint1("ppt: not available yet\n");
    return -1;
}

void playturn(char *gname)
{
    dbgprint2("playturn: %s\n", gname);
    bool told = false;
    for (;;) {
        dbgprint2("  for real\n");
        cleargame(1);
        int turn = -1;
        if (!gamesettings(gname, &turn)) return;
        // Only the host's part is here: the list of nations and the map
        // screen that plays a turn wait for the screen toolkit.
        if (!settings.hostmode && !settings.superhost) return;
        if (turn >= 0 && !told) ignoredmasterpass(gname);
        told = true;
        dbgprint("Host it\n");
        runhook(settings.preexec, "--preexec");
        host(gname, turn);
        runhook(settings.postexec, "--postexec");
        if (settings.hostmode) fatal("");
    }
}
