// The client in the lobby of a game not yet created: the player hands in a
// saved pretender god for a nation, or asks the server to start the game.
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/content/monster.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/newlords.h"
#include "core/state/cleargame.h"
#include "core/state/units.h"
#include "net/client/client.h"
#include "net/client/clientsteps.h"
#include "net/client/screens.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/serve/serverclock.h"
#include "net/setup/netconf.h"
#include "net/transfer/transfer.h"

// While an answer is due the lobby waits this long before asking again;
// after an answer it asks again this soon.
constexpr int AWAITMS = 99999;
constexpr int AFTERANSWERMS = 500;
constexpr int STARTPAUSEMS = 500;

int choosegod(int n)
{
    static char lines[MAXNEWLORDS][100];
    int slots[MAXNEWLORDS];
    int count = 0;
    const char *stem = nationstem(n);
    for (int slot = 0; slot < MAXNEWLORDS; slot++) {
        char path[PATHLEN];
        snprintf(path, sizeof path, "%s/newlords/%s_%d.2h", savepath, stem, slot);
        if (!fileexists("%s", path) || filesize("%s", path) < 2 || !checkcrc(path)) continue;
        // The god is loaded into the first records of the cleared tables,
        // which nothing else uses while the lobby runs.
        if (lnl("newlords", n, 0, 0, nullptr, slot) != 1) {
            dbgprint("  Failed to load god\n");
            continue;
        }
        int type = unit[0].type;
        snprintf(lines[count], sizeof lines[count], "%s the %s", com[0].name,
                 type >= 0 && type < MAXMONSTER ? monster[type].name : "?");
        slots[count++] = slot;
    }
    cleargame(1);
    if (count == 0) return -1;
    if (count == 1) return slots[0];
    int k = screens().pickgod(lines, count);
    return k >= 0 && k < count ? slots[k] : -1;
}

static void askinfo()
{
    if (netconf.infoawaited) return;
    reqinfo();
    inforefresh = AWAITMS;
}

// The player's choice of a nation to hand a god in for.
static void pickednation(int n)
{
    char name[100], text[400];
    nationlabel(n, name, sizeof name);
    int s = clientgame.state[n];
    if (countnewlords(n) == 0) {
        screens().message("You have not created a god for this nation");
        return;
    }
    if (s == -3) {
        screens().message("This nation has been closed by the host. Choose another one.");
        return;
    }
    if (s == 2) {
        screens().message("This nation is controlled by the AI. Choose another one.");
        return;
    }
    if (s == 1) {
        snprintf(text, sizeof text,
                 "%s is already controlled by someone. Are you sure you want to replace %s's current Pretender God "
                 "with your one?",
                 name, name);
        if (screens().confirm(text) != 1) return;
    }
    int slot = choosegod(n);
    if (slot < 0) return;
    clientnation[n].plays = 1;
    tcp_newpacket();
    tcp_pb(MSG_GOD);
    tcp_pb(n);
    tcp_put2hfile("newlords", n, slot);
    sendpacket(-1);
    askinfo();
    snprintf(text, sizeof text, "Your god is now in control of %s", name);
    screens().message(text);
    inforefresh = AFTERANSWERMS;
}

int ngclient()
{
    clientgame.timer = -1;
    inforefresh = 0;
    uint32_t mark = 0;
    elapsedsince(mark);
    for (;;) {
        if (inforefresh <= 0) askinfo();
        if (netconf.infoawaited && tcp_anypacket() != -2) {
            readinfo();
            dbgprint("hostmode %d msleft %d\n", clientgame.hostmode, clientgame.timer);
            inforefresh = AFTERANSWERMS;
            if (clientgame.hostmode == HOSTRUNNING) return 1;
        }
        int choice = screens().lobby();
        int ms = elapsedsince(mark);
        inforefresh -= ms;
        if (clientgame.timer > 0) {
            clientgame.timer -= ms;
            // The game is created about now. The server answers again once
            // it runs the game, and only the running game takes this
            // client's nations, so the lobby goes on until an answer says so.
            if (clientgame.timer <= 0) {
                clientgame.timer = 0;
                getinfo();
                if (clientgame.hostmode == HOSTRUNNING) return 1;
                serverclock.sleep(STARTPAUSEMS);
                elapsedsince(mark);
                inforefresh = 0;
            }
        }
        if (choice == SCREEN_DISCONNECT) return 0;
        if (choice == SCREEN_START) {
            tcp_newpacket();
            tcp_pb(MSG_STARTNOW);
            sendpacket(-1);
            askinfo();
        } else if (choice >= 0 && choice < 80) {
            pickednation(choice);
        }
    }
}
