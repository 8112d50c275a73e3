// The saved-game list ("Choose Game"), the confirmation box and the
// questions asked before a saved game is deleted.
#include <cstdio>
#include <cstring>
#include <dirent.h>
#include <initializer_list>
#include <sys/stat.h>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/gamename.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "gfx/window/window.h"
#include "ui/menus/menus.h"
#include "ui/toolkit/areas.h"
#include "ui/toolkit/box.h"
#include "world/newgame/savedgames.h"

constexpr int KEY_RETURN = 13, KEY_ESCAPE = 27, KEY_DELETE = 127;

char foundgames[MAXFOUNDGAMES][100];
int foundlast = -1;

void findgames(const char *dir)
{
    // Emptied before the directory is opened, so one that cannot be read gives an empty list
    // rather than the previous one.
    foundlast = -1;
    DIR *d = opendir(dir);
    if (!d) return;
    while (dirent *e = readdir(d)) {
        if (!validgamename(e->d_name)) continue;
        char path[PATHLEN + 120];
        snprintf(path, sizeof path, "%s/%s", savepath, e->d_name);
        struct stat st;
        // Plain files are passed over, and so are names that stat cannot find under savepath.
        if (stat(path, &st) != 0 || !S_ISDIR(st.st_mode)) continue;
        strcpyn(foundgames[++foundlast], e->d_name, 100);
        // Stops once the last slot, index 249, is filled; a further name would be written past the
        // array.
        if (foundlast == MAXFOUNDGAMES - 1) break;
    }
    fatalif(closedir(d) != 0, "findgames: closedir failed");
}

// Builds the box anew until RunScreen gives a positive id, so an answer of 0 or less neither
// confirms nor cancels.
int confirm(const char *text)
{
    int r;
    do {
        NewBox();
        SetBoxTitle("Confirm");
        AddBoxText(0, "%s", text);
        AddGap(4);
        AddBoxText(1, "Yes");
        AddBoxText(2, "Cancel");
        PlaceBox(-1, -1);
        r = RunScreen(1, 0);
    } while (r <= 0);
    return r == 1;
}

// The question of deleteoldgame: 1 delete, 0 keep.
static int askdelete(const char *question)
{
    // Asked again until one of the two rows is chosen. Unlike confirm, both answers have a key:
    // Enter deletes and Escape keeps the game.
    int r;
    do {
        NewBox();
        AddBoxText(0, "%s", question);
        AddBoxText(0, " ");
        AddBoxText(1, "Delete game");
        AddShortcut(1, KEY_RETURN);
        AddBoxText(2, "Cancel");
        AddShortcut(2, KEY_ESCAPE);
        PlaceBox(-1, -1);
        r = RunScreen(1, 0);
    } while (r <= 0);
    return r == 1;
}

// The saved-game deletion asks through this box whenever a window is up.
[[maybe_unused]] static const bool boxset = (deletegamebox = askdelete, true);

// Removes the files a saved game is known to hold, for each possible nation whether it took part
// or not, and then the directory. Failed unlinks are ignored, as most combinations need not exist.
// rmdir takes away an empty directory and no other, so a foreign file in there keeps both itself
// and the directory.
static void removegame(const char *name)
{
    char path[PATHLEN + 300];
    snprintf(path, sizeof path, "%s/%s/ftherlnd", savepath, name);
    unlink(path);
    for (int n = 0; n < MAXNATION; n++)
        for (const char *ext : {"trn", "2h", "chk"}) {
            snprintf(path, sizeof path, "%s/%s/%s.%s", savepath, name, nationstem(n), ext);
            unlink(path);
        }
    snprintf(path, sizeof path, "%s/%s/scores.html", savepath, name);
    unlink(path);
    snprintf(path, sizeof path, "%s/%s", savepath, name);
    rmdir(path);
}

int checkoldgame(const char *name)
{
    // Without a world file under that name there is nothing to lose, and the caller may go on
    // unasked.
    if (!fileexists("%s/%s/ftherlnd", savepath, name)) return 1;
    NewBox();
    AddBoxText(0, "A game called %s", name);
    AddBoxText(0, "already exists on your computer");
    AddBoxText(0, " ");
    AddBoxText(0, "You must delete this game unless");
    AddBoxText(0, "you are playing on the server computer");
    AddBoxText(0, " ");
    AddBoxText(1, "Delete old game");
    AddBoxText(3, "I'm playing on the server computer");
    AddBoxText(2, "Cancel");
    PlaceBox(-1, -1);
    int r = RunScreen(1, 0);
    if (r == 1) {
        // Deleting needs a second yes; a no here cancels the whole request rather than returning
        // to the first box.
        if (!confirm("Are you sure you want to delete the game?")) return 0;
        // Only a valid name names a directory of the save directory.
        if (validgamename(name)) removegame(name);
        return 1;
    }
    // Id 3 lands here and goes on with the old files left in place; Cancel, id 2, gives 0.
    return r != 2;
}

void waitrelease()
{
    while (GetMouseButtons()) {
        // The sleep of one millisecond keeps the wait from spinning at full speed, and PollEvents
        // takes in the release that ends it.
        usleep(1000);
        PollEvents();
    }
}

// Runs the list as a loop of freshly built boxes. While it runs, out already holds the name of the
// marked row, so "Play game" has merely to leave the loop. Enter or Delete with no row marked just
// shows the box again.
void choosegame(char *out)
{
    int sel = -1;
    out[0] = 0;
    ResetListScroll(0);
    findgames(savepath);
    if (foundlast < 0) {
        OkMsg("No games have been created");
        return;
    }
    for (;;) {
        NewBox();
        SetBoxTitle("Choose Game");
        SetTextScale(0.9f);
        for (int i = 0; i <= foundlast; i++) AddListRow(1000 + i, i == sel, "%s", foundgames[i]);
        SetTextScale(1);
        AddGap(2);
        AddBoxText(1, "Play game");
        AddShortcut(1, KEY_RETURN);
        AddBoxText(2, "Delete game");
        AddShortcut(2, KEY_DELETE);
        AddGap(2);
        AddBoxText(999, "Cancel");
        AddShortcut(999, KEY_ESCAPE);
        SetBoxCloseId(999);
        UseListScroll(0);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 0);
        // The scroll position is saved after each pass and taken up by the next box, otherwise a
        // click on a row would throw a long list back to its top.
        SaveListScroll(0);
        // The fade is switched off after the first pass so that rebuilt boxes do not fade in
        // again; it is switched on again at the end.
        SetBoxFade(0);
        // Row ids start at 1000, clear of the buttons' 1, 2 and 999: id 1003 is foundgames[3].
        if (r >= 1000 && r <= 1000 + foundlast) {
            sel = r - 1000;
            strcpyn(out, foundgames[sel], 100);
        } else if (r == 1 && sel >= 0) {
            break;
        } else if (r == 2 && sel >= 0) {
            if (deleteoldgame(out, "Are you sure you want to delete this game?")) {
                // The list is read again and its indices may shift, so the old mark must go. If
                // that was the last game the list stays up empty, and Cancel is the way out.
                out[0] = 0;
                sel = -1;
                findgames(savepath);
            }
        } else if (r == 999) {
            // A row may have been marked before, so its name is wiped to tell the caller that
            // nothing was chosen.
            out[0] = 0;
            break;
        }
    }
    SetBoxFade(1);
}
