// The lobby's boxes. The server's lists every nation of the era with its
// state, which a click moves on; the client's lists the nations a god can
// be handed in for, paler where no saved god of this computer can go.
#include "ui/net/lobbyscreens.h"

#include "core/content/nation.h"
#include "core/files/newlords.h"
#include "net/client/client.h"
#include "net/client/screens.h"
#include "net/serve/lobby.h"
#include "net/serve/serverscreens.h"
#include "ui/net/netbox.h"

using namespace netbox;

// The small ids continue after ID_OK and ID_CANCEL of netbox, which these boxes use as well. The
// god rows start above the last band of marks, which the assertion below checks.
enum { ID_START = 3, ID_DISCONNECT = 4, ROW_GOD = 10000 };
static_assert(ROW_GOD >= MARK_CLAIMED + 80);

// Runs one frame and answers at once, LOBBY_NOTHING if nothing was chosen; the server's loop calls
// it again.
int serverlobby()
{
    int r = boxframe(4, [] {
        SetBoxTitle("Waiting for participants");
        char text[200];
        serveraddressline("Port", text, sizeof text);
        AddBoxText(0, "%s", text);
        lobbywindowtime(lobbytimer, text, sizeof text);
        if (text[0]) AddBoxText(0, "%s", text);
        AddGap(2);
        SetTextScale(0.8f);
        int which[80], count = 0;
        for (int n = 0; n < 80; n++) {
            // The nations are gathered before they are drawn because tworows needs the full count
            // to close an odd last row. Only numbers are kept, so the drawing step makes each line
            // anew.
            lobbywindowline(n, text, sizeof text);
            if (text[0]) which[count++] = n;
        }
        tworows(which, count, [](int n) {
            char line[200];
            lobbywindowline(n, line, sizeof line);
            AddBoxText(ROW_NATION + n, "%s", line);
        });
        SetTextScale(1);
        AddGap(3);
        // Without a human player the button is not there, so LOBBY_START cannot be answered.
        if (lobbyhumans() >= 1) AddBoxText(ID_START, "Start Game");
        AddBoxText(ID_CANCEL, "Cancel");
        AddShortcut(ID_CANCEL, KEY_ESCAPE);
    });
    if (r == ID_START) return LOBBY_START;
    if (r == ID_CANCEL) return LOBBY_CANCEL;
    int n = nationof(r, ROW_NATION);
    return n >= 0 ? n : LOBBY_NOTHING;
}

static bool ofera(int n) { return nation[n].inuse != NATIONUNUSED && nation[n].era == clientgame.era; }

int clientlobby()
{
    int r = boxframe(0, [] {
        SetBoxTitle("Select which nation to play");
        char text[200];
        lobbytimetext(clientgame.timer, text, sizeof text);
        if (text[0]) AddBoxText(0, "%s", text);
        AddGap(2);
        SetTextScale(0.8f);
        int humans = 0, which[80], count = 0;
        for (int n = 0; n < 80; n++) {
            if (!ofera(n)) continue;
            lobbyline(n, text, sizeof text);
            if (!text[0]) continue;
            // Counts listed nations of state 1 only; the start button below depends on it.
            if (clientgame.state[n] == 1) humans++;
            which[count++] = n;
        }
        tworows(which, count, [](int n) {
            char line[200];
            lobbyline(n, line, sizeof line);
            // State 2 is tested first, so its colour wins whether or not a saved god exists. The
            // next branch keeps the box's own text colour at 0.75 opacity. All three give the same
            // kind of id, so a paler nation can still be clicked and is answered like the others.
            if (clientgame.state[n] == 2) AddColourText(ROW_NATION + n, 0.6f, 0.6f, 0.8f, 1, "%s", line);
            else if (countnewlords(n) == 0)
                AddColourText(ROW_NATION + n, box.textcol[0], box.textcol[1], box.textcol[2], 0.75f, "%s", line);
            else AddBoxText(ROW_NATION + n, "%s", line);
        });
        SetTextScale(1);
        AddGap(3);
        // A human player is not enough: the client's maystart must be set too, otherwise only
        // Disconnect is offered.
        if (humans >= 1 && clientgame.maystart) {
            AddBoxText(ID_START, "Start Game");
            AddTooltip("This will create and start the game. Don't press this button until everyone have uploaded "
                       "their gods.");
        }
        AddBoxText(ID_DISCONNECT, "Disconnect");
        AddTooltip("Use this option if you wish to disconnect. You can reconnect and play your turn at a later time "
                   "when the game has started.");
        AddShortcut(ID_DISCONNECT, KEY_ESCAPE);
    });
    if (r == ID_START) return SCREEN_START;
    if (r == ID_DISCONNECT) return SCREEN_DISCONNECT;
    // Start and Disconnect have been dealt with, so what is left is a nation's button or nothing.
    int n = nationof(r, ROW_NATION);
    return n >= 0 ? n : SCREEN_NOTHING;
}

// Holds the caller until a choice is made, unlike the two lobbies. With no lines, Cancel is the
// only way out.
int pickgod(const char (*lines)[100], int count)
{
    for (;;) {
        NewBox();
        SetBoxTitle("Select Pretender God");
        for (int i = 0; i < count; i++) AddBoxText(ROW_GOD + i, "%s", lines[i]);
        AddGap(3);
        AddBoxText(ID_CANCEL, "Cancel");
        AddShortcut(ID_CANCEL, KEY_ESCAPE);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 2);
        if (r == ID_CANCEL) return -1;
        // Checked against count, so the result is a valid index into lines: with three gods, ids
        // 10000 to 10002 give 0 to 2.
        if (r >= ROW_GOD && r < ROW_GOD + count) return r - ROW_GOD;
    }
}
