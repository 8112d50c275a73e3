#include "app/dispatch.h"

#include <cstdio>
#include <unistd.h>

#include "core/state/cleargame.h"
#include "core/state/guards.h"
#include "host/driver/bugcheck.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/gamename.h"
#include "core/base/notice.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/base/tempdir.h"
#include "core/files/fileheader.h"
#include "core/files/vcr.h"
#include "core/mods/mods.h"
#include "core/content/nation.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/base/dialogs.h"
#include "ui/menus/credits.h"
#include "ui/menus/menus.h"
#include "ui/netgame.h"
#include "ui/menus/playturn.h"
#include "world/newgame/cng.h"
#include "world/newgame/gamefiles.h"
#include "world/randmap/randmap.h"
#include "world/randmap/rmapstate.h"

// Set once this run has made its temporary directory: only that is ever removed.
static bool madetempdir = false;

// fatal removes the temporary files on its way out, in every program the
// game's sources make (the tests' too).
[[maybe_unused]] static const int cleanupadded = atexitadd(EXIT_CLEANUP, removetempdir);

// A game of computer players only, created under the command line's name:
// every nation of the era at the normal computer level.
static void allaigame()
{
    if (!settings.gamename[0]) fatal("This combination of switches is not supported\n");
    cleargame(1);
    // The era's nations are the nations as the enabled mods leave them.
    updatemods();
    gameinfo.era = int16_t(settings.era >= 1 ? settings.era : 2);
    for (int n = 0; n < MAXNATION; n++)
        if (nation[n].inuse != NATIONUNUSED && nation[n].era == gameinfo.era) {
            kingdom[n].controller = 2;
            kingdom[n].ailevel = 2;
        }
    char out[100];
    cng(settings.gamename, 0, out);
}

void start()
{
    dbgprint1("-- start --\n");
    scanmods();
    if (settings.verify) {
        char gname[100];
        strcpyn(gname, settings.gamename, sizeof gname);
        if (!gname[0]) inpline("Enter Game Name", gname, 25, 1, 1);
        if (!validgamename(gname)) fatal("That is not a valid game name.");
        verifygame(gname);
        fatal("");
    }
    if (settings.makemap[0]) {
        // The name was checked as a bare file name when it was given.
        int shown = !settings.textonly;
        rmap.impassable = settings.impassmount;
        CreateRandomMap(settings.makemap, localmappath, settings.mapw, settings.maph, settings.mapprov, 0.3f,
                        float(settings.seapart) * 0.01f, float(settings.mountpart) * 0.01f, shown, settings.mapaa,
                        settings.riverpart);
        char path[PATHLEN + 600];
        snprintf(path, sizeof path, "%s/%s.map", localmappath, settings.makemap);
        CreateMapFile(path, settings.makemap, shown);
        fatal("");
    }
    if (settings.netmode == 1)
        hostgame();
    else if (settings.netmode == 2)
        joingame();
    else if (settings.allai)
        allaigame();
    if (settings.gamename[0]) {
        char gname[100];
        strcpyn(gname, settings.gamename, sizeof gname);
        if (!validgamename(gname)) fatal("That is not a valid game name.");
        playturn(gname);
        if (settings.credits) rollcredits();
        fatal("");
    }
    mainmenu();
}

void general_init()
{
    dbgprint1("-- general_init --\n");
    for (int32_t *g : guardwords) *g = GUARDVALUE;
    removetempdir();
    mkdirs(savepath);
    maketempdir();
    madetempdir = true;
    cleargame(1);
    bugcheck(dbglevel);
}

void removetempdir()
{
    droptempfiles();
    dropnewgame();
    if (!madetempdir) return;
    char path[2500];
    snprintf(path, sizeof path, "%s/tmp_fl", temppath);
    unlink(path);
    snprintf(path, sizeof path, "%s/tmpmon.trs", temppath);
    unlink(path);
    delvcrs();
    droptempowner();
    rmdir(temppath);
    madetempdir = false;
}
