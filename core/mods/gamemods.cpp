// The mods a game was created with, kept in its game information so that
// every participant plays with the same content.
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/state/gameinfo.h"
#include "core/mods/modfile.h"
#include "core/mods/mods.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/base/okmsg.h"

void EM2GI()
{
    scanmods();
    dbgprint1("EM2GI hem %d\n", hem);
    gameinfo.hghmod = int16_t(hem);
    for (int i = 0; i <= hem; i++) {
        gamemodrec &g = gameinfo.mod[i];
        strcpyn(g.name, enabledmods[i], sizeof g.name);
        int m = findmod(enabledmods[i]);
        g.major = m >= 0 ? modhead[m].major : 0;
        g.minor = m >= 0 ? modhead[m].minor : 0;
        dbgprint1("EM2GI %d %s\n", i, g.name);
    }
}

// The name of the game's mod i, or null when the record holds no terminated
// name (a name cut to fit would stand for another file).
static const char *gamemodname(int i)
{
    const char *name = gameinfo.mod[i].name;
    return memchr(name, 0, sizeof gameinfo.mod[i].name) ? name : nullptr;
}

// Whether every mod the game names may be used here; tells the user about
// the first that cannot. Names are judged before any file is looked at.
static int gamemodsok()
{
    for (int i = 0; i <= gameinfo.hghmod; i++) {
        const char *name = gamemodname(i);
        if (name && !name[0]) continue;
        if (!name || !modfilenameok(name)) {
            char msg[300];
            snprintf(msg, sizeof msg, "The game names a mod that is not a mod file name:\n\n%.*s",
                     int(sizeof gameinfo.mod[i].name), gameinfo.mod[i].name);
            modfault(msg);
            return -1;
        }
    }
    scanmods();
    for (int i = 0; i <= gameinfo.hghmod; i++) {
        const char *name = gamemodname(i);
        if (!name[0] || findmod(name) >= 0) continue;
        if (fileexists("%s/%s", modpath, name))
            OkMsg("The following mod cannot be used:\n\n%s", name);
        else
            OkMsg("The following mod needs to be installed:\n\n%s", name);
        return -1;
    }
    return 1;
}

int EnableGameInfoMods()
{
    dbgprint1("EnableGameInfoMods %d\n", gameinfo.hghmod);
    if (gameinfo.hghmod >= MAXGAMEMODS) fatal("EGIM: bad hghmod");
    if (gamemodsok() < 0) return -1;
    clearenabledmods();
    for (int i = 0; i <= gameinfo.hghmod; i++)
        if (gameinfo.mod[i].name[0]) enablemod(gameinfo.mod[i].name);
    return 1;
}

int ConfirmGameInfoMods()
{
    dbgprint1("ConfirmGameInfoMods %d\n", gameinfo.hghmod);
    if (gameinfo.hghmod >= MAXGAMEMODS) fatal("CGIM: bad hghmod");
    return gamemodsok();
}
