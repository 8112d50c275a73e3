// The client from the connection to the first uploads: it connects, reads
// the game, settles which nations it plays (in a lobby by handing in gods),
// tells the server, learns the passwords required and uploads the orders
// already finished here; then the turn loop runs.
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "net/client/client.h"
#include "net/client/clientsteps.h"
#include "net/client/screens.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/serve/serverclock.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"

// How long a connection is tried before the player is asked.
constexpr uint32_t CONNECTMS = 60000;

static void resetclient()
{
    cleargame(1);
    clientgame = clientgamerec{};
    clientgame.timer = -1;
    clientgame.turn = -1;
    for (clientnationrec &c : clientnation) c = clientnationrec{};
    netconf.wrongpass = 0;
    netconf.infoawaited = 0;
    netconf.connected = 0;
    clientbaddownloads = 0;
    inforefresh = 0;
}

// 1 connected, 0 when the player gave up.
static int connectserver()
{
    char line[600];
    if (strcmp(netconf.server, netconf.ip) != 0)
        snprintf(line, sizeof line, "IP address: %s (%s)", netconf.server, netconf.ip);
    else
        snprintf(line, sizeof line, "IP address: %s", netconf.server);
    uint32_t start = serverclock.ticks();
    for (;;) {
        if (screens().connecting(line, netconf.port)) return 0;
        if (socket_connect(netconf.ip, netconf.port)) return 1;
        if (serverclock.ticks() - start > CONNECTMS) {
            char text[800];
            snprintf(text, sizeof text,
                     "The Sovrants server or your connection to the internet might be down. Also make sure you "
                     "entered the correct ip-address (%s) and port number (%d).",
                     netconf.server, netconf.port);
            if (!screens().connectfailed(text)) return 0;
            start = serverclock.ticks();
        }
    }
}

static void trnpath(char *path, int size, int n) { gamefilepath(path, size, clientgame.gname, 1, n); }

// The nations whose turn files are already here and which the server has
// played by someone; their number.
static int foundnations(int *found)
{
    int count = 0;
    for (int n = 0; n < 80; n++) {
        found[n] = 0;
        int s = clientgame.state[n];
        if (s == 0 || s == 2) continue;
        char path[PATHLEN];
        trnpath(path, sizeof path, n);
        if (!fileexists("%s", path)) continue;
        found[n] = 1;
        dbgprint("found nation %d\n", n);
        count++;
    }
    return count;
}

// The player picks among the nations people play; the turn files of the
// others go, unless this computer is the server.
static int pickanew()
{
    for (int n = 0; n < 80; n++) {
        int s = clientgame.state[n];
        kingdom[n].controller = int16_t(s == 1 || s == -2 ? -3 : 0);
    }
    if (!screens().selectnations()) return 0;
    for (int n = 0; n < 80; n++) clientnation[n].plays = kingdom[n].controller == 1;
    if (fileexists("%s/%s/ftherlnd", savepath, clientgame.gname)) return 1;
    for (int n = 0; n < 80; n++) {
        if (clientnation[n].plays) continue;
        char path[PATHLEN];
        trnpath(path, sizeof path, n);
        if (fileexists("%s", path)) unlink(path);
    }
    return 1;
}

// The nations of a running game: those found here, or a new choice.
// -1 when the connection is to end, else whether the mods were installed.
static int choosenations(const int *found, int count)
{
    int mods = 0;
    bool keep = false;
    if (count > 0 && !settings.nonationsel) {
        if (Installmods() <= 0) return -1;
        mods = 1;
        keep = screens().playthese(found) == 1;
    } else if (count > 0) {
        keep = true;
    }
    if (keep) {
        for (int n = 0; n < 80; n++) clientnation[n].plays = found[n];
        return mods;
    }
    return pickanew() ? mods : -1;
}

static int endconnection(int result)
{
    tcp_disconnect();
    return result;
}

static void tellplays()
{
    getinfo();
    screens().waiting("Waiting for game data, please wait!");
    tcp_newpacket();
    tcp_pb(MSG_PLAYS);
    for (const clientnationrec &c : clientnation) tcp_pb(c.plays ? 1 : 0);
    sendpacket(-1);
    waitastral();
    int kind = 0;
    if (!takebyte(kind) || kind != MSG_PLAYSNOTED) fatal("wanted p.a. ack, got crap");
}

static void learnpasswords()
{
    tcp_newpacket();
    tcp_pb(MSG_PASSREQ);
    sendpacket(-1);
    waitastral();
    int kind = 0;
    const unsigned char *flags = nullptr;
    if (!takebyte(kind) || kind != MSG_PASSINFO || !(flags = takebytes(80))) fatal("wanted p.info, got crap");
    for (int n = 0; n < 80; n++) {
        clientnation[n].passreq = flags[n] != 0;
        dbgprint("player %d passreq %d\n", n, clientnation[n].passreq);
    }
}

int tcpc()
{
    resetclient();
    screens();
    if (!connectserver()) return 0;
    netconf.connected = 1;

    screens().waiting("Waiting for game info");
    reqinfo();
    getinfo();
    if (clientgame.message[0]) {
        char text[5100];
        snprintf(text, sizeof text, "Message\n\n%s", clientgame.message);
        screens().message(text);
    }
    dbgprint("gamename %s\n", clientgame.gname);
    if (!screens().oldgame(clientgame.gname)) return endconnection(0);

    int found[80];
    int count = foundnations(found);
    dbgprint("starttcpclient: gamename %s nations %d\n", clientgame.gname, count);
    int mods = 0;
    if (clientgame.hostmode == HOSTLOBBY) {
        if (!ngclient()) return endconnection(0);
    } else {
        mods = choosenations(found, count);
        if (mods < 0) return endconnection(0);
    }

    tellplays();
    if (!mods && Installmods() <= 0) return endconnection(0);
    learnpasswords();
    for (int n = 0; n < 80; n++) {
        if (!clientnation[n].plays || !ordersready(n)) continue;
        dbgprint("sending 2h for nation %d turn %d\n", n, clientgame.turn);
        uploadorders(n, false);
    }
    return clientloop();
}
