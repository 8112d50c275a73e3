// The in-game Settings: handing the nation to the computer, the settings
// the game was created with, the two ways back to the Main Menu, the video
// and audio preferences and the game's mods.
#include "ui/menus/settingsmenu.h"

#include <iterator>

#include "core/base/dbg.h"
#include "core/files/ordersfile.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "gfx/frame/frame.h"
#include "net/setup/netconf.h"
#include "ui/menus/modprefs.h"
#include "ui/prefs/prefs.h"
#include "ui/toolkit/box.h"

// Runs the Settings box in a loop: each pass looks at the nation's record, builds the rows, waits
// for an answer and hands it to a dialog or preferences screen, then draws the menu again. The two
// quits instead clear the game and raise leavegame, which ends the loop. The dialogs work on the
// loaded game in gameinfo and kingdom, so saving has to come before clearing.
int leavegame = 0;

constexpr int KEY_RETURN = 13, KEY_ESCAPE = 27;

// Actions have ids of 1 and above; 0 is given to lines that are only read.
enum {
    ID_COMPUTER = 2, ID_GAMESETTINGS = 3, ID_QUIT = 4, ID_SAVEQUIT = 5, ID_VIDEO = 10, ID_AUDIO = 11, ID_MODS = 20,
    ID_EXIT = 999,
};

constexpr const char *AILEVELS[] = {"None", "Easy AI", "Normal AI", "Difficult AI", "Mighty AI", "Impossible AI"};
constexpr const char *AITYPES[] = {"Random", "Standard", "Defensive", "Aggressive"};

// The level comes from a game record, so both ends are checked before it indexes the table: 2
// gives "Normal AI", 6 is one past the last row. A level added to the table is covered without a
// change here.
const char *ailevelname(int level) { return level >= 0 && level < int(std::size(AILEVELS)) ? AILEVELS[level] : "?"; }
const char *aitypename(int type) { return type >= 0 && type < int(std::size(AITYPES)) ? AITYPES[type] : "?"; }

// A question with its two answers: 1 for the first.
static int asktwo(const char *title, const char *const *lines, int nlines, const char *yes, const char *no)
{
    NewBox();
    if (title) SetBoxTitle("%s", title);
    SetTextScale(0.85f);
    for (int i = 0; i < nlines; i++) AddBoxText(0, "%s", lines[i]);
    AddGap(3);
    SetTextScale(1);
    AddBoxText(1, "%s", yes);
    AddBoxText(2, "%s", no);
    PlaceBox(-1, -1);
    // Only the first button gives 1. The second, and any other result of the box, counts as a no.
    return RunScreen(1, 0) == 1;
}

static void becomecomputer(int nation)
{
    const char *lines[] = {"This operation is irreversible!", "Are you sure?"};
    if (!asktwo("Become computer controlled", lines, 2, "Go ahead", "Cancel")) return;
    // Level 2 is "Normal AI" in the table above, and the type stays as the record has it. The next
    // pass of the menu finds that the controller is no longer 1, so it shows level and type in
    // place of the row that led here, and the menu offers no way back.
    kingdom[nation].controller = 2;
    kingdom[nation].ailevel = 2;
}

// Gives a format with exactly one %d, which the caller fills with the victory value, so a new case
// has to keep that form. A condition outside 1..5 gives null, and the box then has no victory
// line.
static const char *victoryline(int cond)
{
    switch (cond) {
    case 1: return "Victory points required %d";
    case 2: return "Sovrant points required %d";
    case 3: return "Provinces required %d";
    case 4: return "Research points required %d";
    case 5: return "Cumulative victory points required %d";
    default: return nullptr;
    }
}

static void gamesettingsbox()
{
    const gameinforec &g = gameinfo;
    NewBox();
    SetBoxTitle("Game Settings");
    SetTextScale(0.85f);
    AddBoxText(0, "Independent strength %d", g.indepstr);
    AddBoxText(0, "Magic site frequency %d", g.sitefreq);
    AddBoxText(0, "Money multiple %d", g.goldmult);
    AddBoxText(0, "Resource multiple %d", g.resmult);
    AddBoxText(0, "Supply multiple %d", g.supplymult);
    if (g.eventrarity == 2) AddBoxText(0, "Random events are rare");
    if (const char *v = victoryline(g.victorycond)) {
        char line[100];
        // The longest wording has 35 characters before the number and an int adds at most 11, so
        // the line fits.
        snprintf(line, sizeof line, v, g.victoryvalue);
        AddBoxText(0, "%s", line);
    }
    if (masterpass[0]) {
        AddBoxText(0, "Master password active");
        AddTooltip("Your turn can be accessed by the host, with the help of a master password");
    }
    if (g.options & OPT_NOCHEATCHECK) {
        AddBoxText(0, "Cheat prevention is disabled");
        AddTooltip("This makes it possible for anyone to cheat. Usually only the host has easy access to methods of "
                   "cheating.");
    }
    AddGap(3);
    SetTextScale(1);
    AddBoxText(1, "Exit");
    AddShortcut(1, KEY_RETURN);
    AddShortcut(1, KEY_ESCAPE);
    PlaceBox(-1, -1);
    // The answer is not looked at: whatever closes the box leads back to the menu.
    RunScreen(1, 0);
}

int viewmods()
{
    int r;
    do {
        NewBox();
        SetBoxMaxWidth(500);
        AddBoxText(0, "Active Mods");
        AddGap(4);
        SetTextScale(0.75f);
        AddBoxText(0, "These are the mods that were active when the game was created. They are enabled automatically "
                      "when you load this game.");
        AddGap(3);
        SetTextScale(0.85f);
        // hghmod is the index of the last mod, so 0 means one mod and -1 none. The second test
        // keeps a larger value from running past the table.
        for (int i = 0; i <= gameinfo.hghmod && i < MAXGAMEMODS; i++) {
            const gamemodrec &m = gameinfo.mod[i];
            // The record comes from a file: its name may lack its end.
            char name[sizeof m.name + 1];
            // The precision stops the read at the field's size even when no zero is found there,
            // and the extra byte of the buffer holds the one snprintf adds.
            snprintf(name, sizeof name, "%.*s", int(sizeof m.name), m.name);
            dbgprint1("%d %s ver %d.%d spec %d crc %d\n", i, name, m.major, m.minor, m.kind, m.crc);
            AddBoxText(0, "%s (version %s)", name, versiontext(m.major, m.minor).c_str());
        }
        AddGap(3);
        SetTextScale(1);
        AddBoxText(9, "Ok");
        AddShortcut(9, KEY_ESCAPE);
        AddShortcut(9, KEY_RETURN);
        PlaceBox(-1, -1);
        r = RunScreen(1, 0);
    } while (r != 9);
    return 9;
}

// "Save game and quit": 1 once the orders are written; 0 when the player
// chose to stay, warned that a connected client uploads only through the
// map screen's End turn.
static int savequit(int nation, const char *gname, int turn, int gamenr, int computer)
{
    if (netconf.connected) {
        const char *lines[] = {"Your moves will not be uploaded to the server until you reconnect. To upload your "
                               "moves exit via the End Turn button on the main screen instead."};
        // A refusal returns before the write, so the orders file stays as it was and the caller
        // keeps the game open.
        if (!asktwo(nullptr, lines, 1, "Quit anyway", "Cancel")) return 0;
    }
    write2h(nation, gname, turn, gamenr, computer);
    return 1;
}

int settingsmenu(int nation, const char *gname, int turn, int gamenr, int computer)
{
    int r = 0;
    while (!leavegame) {
        const kingdomrec &k = kingdom[nation];
        NewBox();
        SetBoxTitle("Settings");
        SetTextScale(0.85f);
        if (k.controller == 1) {
            AddBoxText(ID_COMPUTER, "Become computer controlled");
        } else {
            AddBoxText(0, "Player is controlled by %s", ailevelname(k.ailevel));
            SetTextScale(0.8f);
            AddBoxText(0, "Type: %s", aitypename(k.aggression));
            SetTextScale(0.85f);
        }
        AddGap(2);
        AddBoxText(ID_GAMESETTINGS, "View game settings");
        AddBoxText(ID_QUIT, "Quit without saving");
        AddTooltip("Exit to main menu. You'll be able to continue on this game later, but you'll lose all moves made "
                   "this turn.");
        AddBoxText(ID_SAVEQUIT, "Save game and quit");
        AddTooltip("Save game and exit to main menu. You'll be able to continue on this turn later.");
        AddGap(2);
        AddBoxText(ID_VIDEO, "Video preferences");
        AddBoxText(ID_AUDIO, "Audio preferences");
        if (gameinfo.hghmod >= 0) {
            AddGap(2);
            AddBoxText(ID_MODS, "View active mods");
        }
        AddGap(3);
        SetTextScale(1);
        AddBoxText(ID_EXIT, "Exit");
        AddTooltip("Return to the game");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        AddShortcut(ID_EXIT, KEY_RETURN);
        PlaceBox(-1, -1);
        r = RunScreen(1, 5);
        switch (r) {
        case ID_COMPUTER: becomecomputer(nation); break;
        case ID_GAMESETTINGS: gamesettingsbox(); break;
        case ID_QUIT:
            // No orders are written before the state goes, which is what loses this turn's moves.
            // The break leaves only the switch; the loop ends because leavegame is set.
            cleargame(1);
            leavegame = 1;
            break;
        case ID_SAVEQUIT:
            // The orders are written inside savequit while the game is still loaded, and only then
            // is it cleared. A 0 skips both steps and the menu is drawn again.
            if (savequit(nation, gname, turn, gamenr, computer)) {
                cleargame(1);
                leavegame = 1;
            }
            break;
        case ID_VIDEO: videoprefs(); break;
        case ID_AUDIO: audioprefs(); break;
        case ID_MODS: viewmods(); break;
        default:
            // Exit and answers below 1 leave with leavegame untouched, so the turn goes on. Any
            // other id without a case leads to a fresh box.
            if (r == ID_EXIT || r < 1) return r;
        }
    }
    // After one of the quits this is 4 or 5. If leavegame was already set on entry, no box is run
    // and it is 0.
    return r;
}
