// The network client's boxes: connecting and its failure, the waits and
// messages, the nations to play, the password entry and the status screen
// from which the player plays a nation's turn. Every line comes from the
// client's text functions over clientgame and clientnation.
#include "ui/net/clientscreens.h"

#include <cstdio>

#include "core/base/okmsg.h"
#include "core/base/str.h"
#include "net/client/client.h"
#include "ui/menus/menus.h"
#include "ui/net/lobbyscreens.h"
#include "ui/net/netbox.h"
#include "ui/net/serverscreens.h"
#include "ui/newgame/nations.h"
#include "ui/menus/playturn.h"

using namespace netbox;

int (*localturn)(int nation, char *gname) = ppt;

// Nations a column of the status screen holds.
constexpr int COLUMNROWS = 30;
constexpr float COLUMNWIDTH = 260;

// Draws a single frame and tells whether Cancel was chosen in it, so the caller has to call it
// again for as long as it waits.
static int connecting(const char *addressline, int port)
{
    int r = boxframe(2, [&] {
        SetBoxTitle("Connecting to Server");
        AddBoxText(0, "This might take some time...");
        AddGap(2);
        AddBoxText(0, "%s", addressline);
        AddBoxText(0, "Port number: %d", port);
        AddGap(3);
        AddBoxText(ID_CANCEL, "Cancel");
        AddShortcut(ID_CANCEL, KEY_ESCAPE);
    });
    return r == ID_CANCEL;
}

// Unlike connecting, this holds the caller in its own loop until there is an answer: 1 to retry, 0
// to give up.
static int connectfailed(const char *text)
{
    for (;;) {
        NewBox();
        SetBoxTitle("Connection Failed");
        SetBoxMaxWidth(500);
        AddBoxText(0, "%s", text);
        AddGap(3);
        AddBoxText(ID_OK, "Retry");
        AddShortcut(ID_OK, KEY_ENTER);
        AddBoxText(ID_CANCEL, "Cancel");
        AddShortcut(ID_CANCEL, KEY_ESCAPE);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 2);
        if (r == ID_OK) return 1;
        if (r == ID_CANCEL) return 0;
    }
}

// One frame without buttons, so the frame's answer is dropped.
static void waiting(const char *text)
{
    boxframe(2, [&] { AddBoxText(0, "%s", text); });
}

static void message(const char *text) { OkMsg("%s", text); }

// nations is a table of 80 flags indexed by nation number, not a list of numbers. The answer is 1
// to go on and 0 to choose again.
static int playthese(const int *nations)
{
    for (;;) {
        NewBox();
        SetBoxTitle("Play the following nation(s)");
        for (int n = 0; n < 80; n++) {
            if (!nations[n]) continue;
            char name[100];
            nationlabel(n, name, sizeof name);
            AddBoxText(0, "%s", name);
        }
        AddGap(3);
        AddBoxText(ID_OK, "Yes");
        AddShortcut(ID_OK, KEY_ENTER);
        AddBoxText(ID_CANCEL, "No, reselect nations");
        PlaceBox(-1, -1);
        int r = RunScreen(1, 2);
        if (r == ID_OK) return 1;
        if (r == ID_CANCEL) return 0;
    }
}

// The client's entries are its passwords: the field shows stars, and what
// is typed goes nowhere but the buffer.
static int entry(const char *title, char *buffer, int length)
{
    for (;;) {
        NewBox();
        SetBoxTitle("%s", title);
        AddPasswordInput(buffer, length, ID_OK, "%s", "");
        AddGap(3);
        AddBoxText(ID_OK, "Ok");
        AddBoxText(ID_CANCEL, "Cancel");
        AddShortcut(ID_CANCEL, KEY_ESCAPE);
        PlaceBox(-1, -1);
        int r = RunScreen(1, 2);
        if (r == ID_OK) return 1;
        if (r == ID_CANCEL) {
            // Cancel wipes the buffer too, so nothing typed is left behind for the caller.
            buffer[0] = 0;
            return 0;
        }
    }
}

// The nations the status screen lists: those with a line.
static int listed(int *which)
{
    // which needs room for 80 entries, as every nation may have a line.
    int count = 0;
    char line[200];
    for (int n = 0; n < 80; n++) {
        statusline(n, line, sizeof line);
        if (line[0]) which[count++] = n;
    }
    return count;
}

// Marks stand at x and x + 14 and the text at x + 28, whether or not a mark is drawn, so the lines
// stay aligned. The caller must set last on the final cell of a row, or the next row would run on
// from it.
static void nationcell(int n, float x, bool last)
{
    char line[200];
    statusline(n, line, sizeof line);
    int s = clientgame.state[n];
    // Only these two states can get the unplayed mark; other nations have no turn to wait for
    // here.
    bool human = s == 1 || s == -2;
    SetNewLine(0);
    TabTo(x);
    if (human && !clientgame.played[n]) mark(MARK_UNPLAYED + n, 0.9f, 0.2f, 0.1f);
    TabTo(x + 14);
    if (clientgame.connected[n]) mark(MARK_CLAIMED + n, 0.2f, 0.6f, 1);
    TabTo(x + 28);
    if (s == 2) AddColourText(0, 0.6f, 0.6f, 0.6f, 1, "%s", line);
    else AddBoxText(0, "%s", line);
    if (last) SetNewLine(1);
}

static void buildstatus()
{
    SetBoxTitle("%s (turn nbr %d)", clientgame.gname, clientgame.turn);
    char text[200];
    hostingtext(clientgame.timer, text, sizeof text);
    if (text[0]) AddBoxText(0, "%s", text);
    AddGap(2);
    SetTextScale(0.8f);
    BoxAlign(IT_LEFT);
    int which[80];
    int count = listed(which);
    // Rounded up: 65 nations give (65 + 29) / 30 = 3 columns.
    int columns = (count + COLUMNROWS - 1) / COLUMNROWS;
    for (int row = 0; row < COLUMNROWS && row < count; row++)
        for (int c = 0; c < columns; c++) {
            // The box is filled row by row while the nations run down the columns, so row 4 of
            // column 2 shows which[64].
            int k = c * COLUMNROWS + row;
            if (k >= count) break;
            // The last column may be shorter than the others. With 65 nations, row 4 ends in
            // column 2, but row 5 ends in column 1, because index 65 does not exist. The break
            // above is therefore reached only after the row has been closed.
            bool last = c == columns - 1 || (c + 1) * COLUMNROWS + row >= count;
            nationcell(which[k], c * COLUMNWIDTH, last);
        }
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(3);
    for (int n = 0; n < 80; n++) {
        if (!clientnation[n].plays) continue;
        char name[100];
        nationlabel(n, name, sizeof name);
        // The dash sets apart a nation whose orders are ready; its button still works, so the turn
        // can be played again.
        if (ordersready(n)) AddBoxText(ROW_NATION + n, "- %s", name);
        else AddBoxText(ROW_NATION + n, "%s", name);
        AddTooltip("Play a turn for %s", name);
    }
    AddGap(2);
    AddBoxText(ID_EXIT, "Exit");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
}

// ID_EXIT lies just below ROW_NATION, so it can never be read as a nation. An id outside the
// nations' band becomes SCREEN_NOTHING, and the caller goes on with the next frame.
static int status()
{
    int r = boxframe(2, buildstatus);
    if (r == ID_EXIT) return SCREEN_EXIT;
    int n = nationof(r, ROW_NATION);
    return n >= 0 ? n : SCREEN_NOTHING;
}

static void playturn(const char *gname, int n)
{
    // localturn takes a writable name, so it gets a copy and the caller's string stays untouched.
    char name[100];
    strcpyn(name, gname, sizeof name);
    localturn(n, name);
}

// Filled by position, so the order must follow clientscreensrec. waiting and message have the same
// signature, and swapping them would still compile.
const clientscreensrec windowclientscreens = {
    connecting, connectfailed, waiting, message, checkoldgame, playthese, selectnations, entry,
    pickgod,    confirm,       clientlobby, status, playturn,
};

void installnetscreens()
{
    // Only addresses of lasting records are stored, so nothing has to be released and a second
    // call changes nothing.
    clientscreens = &windowclientscreens;
    serverscreens = &windowserverscreens;
}
