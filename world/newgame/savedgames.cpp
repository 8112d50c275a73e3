/*
 * Deletes a saved game from the save directory, one known file name after another. hassavefile
 * decides whether there is a game worth a question, the box set by the interface puts that
 * question to the user, and a refusal returns before anything is unlinked.
 */
#include "world/newgame/savedgames.h"

#include <cstdio>
#include <initializer_list>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/gamename.h"
#include "core/base/notice.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "world/maps/bigmap.h"

// The world file or a single nation's turn file is enough. Orders files alone do not count, so
// they are deleted without a question.
static int hassavefile(const char *name)
{
    if (fileexists("%s/%s/ftherlnd", savepath, name)) return 1;
    for (int n = 0; n < MAXNATION; n++)
        if (fileexists("%s/%s/%s.trn", savepath, name, nationstem(n))) return 1;
    return 0;
}

// format must take two strings, the save directory and then the game's name. The result of unlink
// is ignored, as the file need not exist.
static void removefile(const char *format, const char *name)
{
    char path[PATHLEN];
    snprintf(path, sizeof path, format, savepath, name);
    unlink(path);
}

int (*deletegamebox)(const char *question) = nullptr;

// The name is checked first because it becomes part of every path deleted below.
int deleteoldgame(const char *name, const char *question)
{
    if (!validgamename(name)) return 0;
    if (hassavefile(name)) {
        if (!settings.textonly && windowshown()) {
            // Without the box nobody can be asked: nothing is deleted unasked.
            if (!deletegamebox || !deletegamebox(question)) {
                if (!deletegamebox) dbgprint("deleteoldgame: %s kept, nobody could be asked\n", name);
                return 0;
            }
        } else {
            printf("Deleting the old game %s\n", name);
            fflush(stdout);
            dbgprint("Deleting the old game %s\n", name);
        }
    }
    removefile("%s/%s/ftherlnd", name);
    for (int n = 0; n < MAXNATION; n++)
        for (const char *ext : {"trn", "2h", "chk"}) {
            char path[PATHLEN];
            snprintf(path, sizeof path, "%s/%s/%s.%s", savepath, name, nationstem(n), ext);
            unlink(path);
        }
    removefile("%s/%s/scores.html", name);
    for (const char *ext : {"tga", "rgb", "map"}) {
        char path[PATHLEN];
        snprintf(path, sizeof path, "%s/%s/__randommap_%s.%s", savepath, name, name, ext);
        unlink(path);
    }
    freebigmap();
    char dir[PATHLEN];
    snprintf(dir, sizeof dir, "%s/%s", savepath, name);
    // rmdir removes only an empty directory, so a file not named above keeps it in place; the
    // result is 1 all the same.
    rmdir(dir);
    return 1;
}
