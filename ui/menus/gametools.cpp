// The Game Tools menu and the start of the tutorial game.
#include "ui/menus/gametools.h"

#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "gfx/frame/frame.h"
#include "ui/menus/menus.h"
#include "ui/menus/settingsmenu.h"
#include "ui/menus/playturn.h"
#include "ui/toolkit/box.h"
#include "ui/tools/tools.h"
#include "world/gods/designer.h"
#include "world/newgame/savedgames.h"
#include "world/newgame/textscreens.h"

constexpr int KEY_RETURN = 13, KEY_ESCAPE = 27;

void (*tutorialplay)(char *gname) = playturn;

enum { ID_GOD = 1, ID_MAPEDITOR = 2, ID_BATTLEGROUND = 3, ID_RANDOMMAP = 4, ID_TUTORIAL = 5, ID_EXIT = 9 };

// One file of tutdata into the tutorial's directory; the bytes copied, 0
// or less when the copy failed.
static int copytut(const char *file)
{
    // Source and target keep the same file name, and savepath/tutorial must exist before the copy.
    char from[PATHLEN + 40], to[PATHLEN + 40];
    snprintf(from, sizeof from, "%s/tutdata/%s", datapath, file);
    snprintf(to, sizeof to, "%s/%s/%s", savepath, TUTGAME, file);
    return copyfile(from, to);
}

// Each step must succeed before the next: the player agrees, the old game is deleted, the
// directory is made, two files are copied, and then the game is played. A refusal at either
// question returns before anything is copied.
void playtutorial()
{
    int r;
    do {
        NewBox();
        SetBoxTitle("Play Tutorial");
        // The long paragraph is set smaller, and the scale goes back to 1 for the buttons.
        SetTextScale(0.85f);
        AddBoxText(0, "%s",
                   "Fetch your Sovrants 3 manual and read the tutorial chapter for a guided tour into the world of "
                   "Sovrants 3.");
        AddGap(3);
        SetTextScale(1);
        AddBoxText(1, "Play tutorial");
        AddShortcut(1, KEY_RETURN);
        AddBoxText(2, "Cancel");
        AddShortcut(2, KEY_ESCAPE);
        PlaceBox(-1, -1);
        r = RunScreen(1, 0);
    } while (r == 0);
    // The loop above repeats for 0 alone, so a negative answer comes through here and counts as
    // Cancel.
    if (r != 1) return;

    int d = deleteoldgame(TUTGAME, "Your old tutorial game will be deleted. Go ahead and delete the old game?");
    dbgprint1("deleteoldgame returned %d\n", d);
    if (!d) return;
    char dir[PATHLEN + 20];
    // The directory has to be made before copytut, which writes into it.
    snprintf(dir, sizeof dir, "%s/%s", savepath, TUTGAME);
    mkdirs(dir);
    char trn[60];
    snprintf(trn, sizeof trn, "%s.trn", nationstem(TUTNATION));
    // Both files are needed to play. The turn file is copied first, and if that fails the world
    // file is not tried.
    if (copytut(trn) <= 0 || copytut("ftherlnd") <= 0) {
        OkMsg("Failed to copy tutorial to your saved games");
        return;
    }
    char gname[20];
    // tutorialplay takes a writable name, so it gets a local copy of the constant.
    strcpyn(gname, TUTGAME, sizeof gname);
    tutorialplay(gname);
    // Cleared because control returns to the Game Tools loop, which does not pass the Main Menu's
    // own reset; otherwise a game opened later could find the flag still set.
    leavegame = 0;
}

// Builds the box again after each tool returns. An id without a case, or an answer that is no id,
// does the same, so "Exit" or Escape is what ends the loop.
void gametools()
{
    for (;;) {
        NewBox();
        SetBoxTitle("Game Tools");
        SetTextScale(0.85f);
        AddBoxText(ID_GOD, "Create a Pretender God");
        AddBoxText(ID_MAPEDITOR, "Map Editor");
        AddTooltip("Tool to help creating your own maps. Read the mapedit.pdf file if you want to know how to create "
                   "a new map.");
        AddBoxText(ID_BATTLEGROUND, "Battleground Editor");
        AddTooltip("Tool used to create 3d terrain where battles can take place.");
        AddBoxText(ID_RANDOMMAP, "Random Map Creator");
        AddTooltip("Tool used to create random Sovrants 3 maps.");
        AddBoxText(ID_TUTORIAL, "Tutorial");
        AddTooltip("This will start the tutorial from the beginning. Choose Play an Existing Game on the main menu "
                   "if you want to continue your old tutorial game.");
        AddGap(4);
        SetTextScale(1);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 9);
        switch (r) {
        case ID_GOD:
            // An era below 1 means none was chosen, and the design is skipped.
            if (int era = chooseera(0); era >= 1) {
                dg(-1, era, 1, "unknown");
                // Waits here so that the click that closed the design does not press a row of the
                // rebuilt menu.
                waitrelease();
            }
            break;
        case ID_MAPEDITOR: mapeditor(); break;
        case ID_BATTLEGROUND: BattlegroundEditor(); break;
        case ID_RANDOMMAP: RandomMapCreator(); break;
        case ID_TUTORIAL: playtutorial(); break;
        case ID_EXIT: return;
        default: break;
        }
    }
}
