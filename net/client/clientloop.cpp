// The client's turn loop: the game information kept fresh, every missing
// or outdated turn file fetched, the map picture fetched once when it is
// not here, and the status screen from which the player plays a nation's
// turn, whose orders go up at once.
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/state/gameinfo.h"
#include "net/client/client.h"
#include "net/client/clientsteps.h"
#include "net/client/screens.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/setup/netconf.h"
#include "net/transfer/transfer.h"
#include "world/maps/picname.h"

// After an answer the information is asked for again this much later;
// while an answer is due the next request waits this long.
constexpr int AFTERANSWERMS = 1000;
constexpr int AWAITMS = 5000;
// A map picture shorter than this is taken for a broken one.
constexpr int MINMAPBYTES = 10;

// A turn file the server had none of is asked for again only after a
// newer answer of the game information: the count of answers then.
static int emptyat[80];

// 1 when the turn file came, 0 when the loop is to end after a second
// wrong password.
static int fetchturn(int n)
{
    getinfo();
    dbgprint("Request turn file %d\n", n);
    askpass(n);
    tcp_newpacket();
    tcp_pb(MSG_TURNREQ);
    tcp_pb(n);
    tcp_pstr(clientnation[n].password);
    sendpacket(-1);
    waitastralprog(-1, "Receiving turn file");
    int kind = 0, opened = 0;
    if (!takebyte(kind) || kind != MSG_TURN || !takebyte(opened)) fatal("wanted trn file, got junk\n");
    if (opened == 0) {
        screens().message("Wrong password");
        clientnation[n].password[0] = 0;
        return ++netconf.wrongpass < 2;
    }
    int got = tcp_getturnfile(clientgame.gname, n);
    if (got == -2) {
        if (++clientbaddownloads >= 2) {
            screens().message("Downloaded turn file was corrupted");
            fatal("Corrupted download");
        }
        return 1;
    }
    if (got == 0 || !turnfileready(n)) emptyat[n] = inforeads;
    return 1;
}

static bool havemap(const char *dir, const char *name)
{
    return fileexists("%s/%s", dir, name) && filesize("%s/%s", dir, name) >= MINMAPBYTES;
}

// The map picture the game's settings in a local turn file name: false
// when the server sent one that cannot be used, and the player was told.
static bool checkmap()
{
    int turn = 0;
    FILE *f = nullptr;
    for (int n = 0; n < 80 && !f; n++)
        if (clientnation[n].plays) f = readplayerheader(clientgame.gname, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
    if (!f) return true;
    gettrninfo(f);
    fclose(f);
    char name[sizeof gameinfo.mappic];
    memcpy(name, gameinfo.mappic, sizeof name);
    name[sizeof name - 1] = 0;
    dbgprint("Check if we have map %s\n", name);
    if (!name[0]) return true;
    // The name becomes a file of the local map directory.
    if (!validpicname(name)) {
        char msg[400];
        snprintf(msg, sizeof msg,
                 "The game's map picture is called \"%.255s\", which is not the name of a picture file.\n"
                 "The map cannot be fetched.",
                 name);
        fatal(msg);
    }
    if (havemap(localmappath, name) || havemap(mappath, name)) return true;
    dbgprint("We have to download the map (%s)\n", name);
    getinfo();
    const char *why = "";
    int got = tcp_downloadmap(name, &why);
    if (got < 0) {
        char msg[800];
        snprintf(msg, sizeof msg,
                 "The server %.255s sent a map picture %.255s that cannot be used: %s.\n"
                 "It was not stored; the game cannot be played from here until the server has a good one.",
                 netconf.server, name, why);
        dbgprint("%s\n", msg);
        screens().message(msg);
        return false;
    }
    if (!got) fatal("tcpc: got no map");
    dbgprint(" map downloaded\n");
    return true;
}

static void keepinformed(bool &refresh)
{
    if (!netconf.infoawaited && (inforefresh <= 0 || refresh)) {
        reqinfo();
        inforefresh = AWAITMS;
        refresh = false;
    } else if (netconf.infoawaited && tcp_anypacket() != -2) {
        readinfo();
        inforefresh = AFTERANSWERMS;
    }
}

int clientloop()
{
    for (int &e : emptyat) e = -1;
    bool firstpass = true, refresh = false;
    uint32_t mark = 0;
    elapsedsince(mark);
    for (;;) {
        keepinformed(refresh);
        for (int n = 0; n < 80; n++) {
            if (!clientnation[n].plays) continue;
            if (clientgame.state[n] == 2) {
                clientnation[n].plays = 0;
                continue;
            }
            if (emptyat[n] == inforeads || turnfileready(n)) continue;
            if (!fetchturn(n)) {
                tcp_disconnect();
                return 1;
            }
        }
        if (firstpass && !checkmap()) {
            tcp_disconnect();
            return 0;
        }
        firstpass = false;

        int choice = screens().status();
        int ms = elapsedsince(mark);
        inforefresh -= ms;
        if (clientgame.timer > 0) clientgame.timer = clientgame.timer > ms ? clientgame.timer - ms : 0;

        if (choice == SCREEN_EXIT) break;
        if (choice < 0 || choice > 79 || !clientnation[choice].plays) continue;
        getinfo();
        screens().playturn(clientgame.gname, choice);
        refresh = true;
        if (ordersready(choice)) uploadorders(choice, true);
    }
    tcp_disconnect();
    return 1;
}
