// The game information the client keeps of its server: asking for it,
// reading the answer, the goodbye, and the texts the screens show of it.
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/gamename.h"
#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"

clientgamerec clientgame;
clientnationrec clientnation[80];
int clientbaddownloads = 0;
int inforefresh = 0;
int inforeads = 0;

// A server of an older version announces no more than these.
constexpr int MESSAGELEN = 5000;

void reqinfo()
{
    tcp_newpacket();
    tcp_pb(MSG_INFOREQ);
    sendpacket(-1);
    netconf.infoawaited = 1;
}

static void badinfo() { fatal("wanted info, got crap"); }

static void takelist(int *list)
{
    const unsigned char *b = takebytes(80);
    if (!b) badinfo();
    // The states are signed bytes: -2 a human just eliminated, -3 closed.
    for (int n = 0; n < 80; n++) list[n] = int8_t(b[n]);
}

void readinfo()
{
    dbgprint("readinfo\n");
    int kind = 0;
    if (!takebyte(kind) || kind != MSG_INFO) badinfo();
    int version = 0;
    if (!takeint(version)) badinfo();
    netconf.serverversion = version;
    if (version > NETVERSION) {
        char msg[300];
        snprintf(msg, sizeof msg,
                 "The server runs a newer version of Sovrants 3 (protocol %d; this program speaks %d).\n"
                 "Please get an update of the program to join this game.",
                 version, NETVERSION);
        fatal(msg);
    }
    // Read whole before any of it is kept: a message cut short leaves the
    // last information as it was.
    static clientgamerec got;
    int magic = 0;
    if (!takebyte(got.hostmode) || !takestring(got.gname, sizeof got.gname) || !takebyte(got.era) ||
        !takebyte(magic))
        badinfo();
    if (magic != INFOMAGIC) fatal("bad info magic");
    dbgprint("  era %d\n", got.era);
    if (!takeint(got.timer) || !takestring(got.message, MESSAGELEN)) badinfo();
    takelist(got.state);
    takelist(got.played);
    takelist(got.connected);
    if (!takeint(got.turn) || !takebyte(got.maystart)) badinfo();
    dbgprint("  done, can start %d\n", got.maystart);
    // The name becomes a directory here, and turn files in it are deleted:
    // it must be a plain name that stays inside the save directory.
    if (!validgamename(got.gname)) {
        char msg[300];
        snprintf(msg, sizeof msg,
                 "The server names its game \"%.100s\", which cannot be a game's name on this computer.\n"
                 "Only letters, digits, '_' and '-' can be used.",
                 got.gname);
        fatal(msg);
    }
    clientgame = got;
    netconf.infoawaited = 0;
    inforeads++;
}

void getinfo()
{
    if (!netconf.infoawaited) return;
    waitpacket();
    readinfo();
}

void tcp_disconnect()
{
    if (!netconf.connected) return;
    dbgprint("tcp_disconnect\n");
    tcp_newpacket();
    tcp_pb(MSG_BYE);
    sendpacket(-1);
    waitastralto(5000);
    socket_close(-1);
    netconf.connected = 0;
    netconf.infoawaited = 0;
}

void nationlabel(int n, char *out, int size)
{
    if (n >= 0 && n < MAXNATION && nation[n].name[0])
        snprintf(out, size_t(size), "%s", nation[n].name);
    else
        snprintf(out, size_t(size), "%d", n);
}

void hostingtext(int t, char *out, int size)
{
    if (t >= 3600001)
        snprintf(out, size_t(size), "%d hours until next hosting", int((t + 3540000LL) / 3600000));
    else if (t > 60000)
        snprintf(out, size_t(size), "%d minutes until next hosting", int((t + 59000LL) / 60000));
    else if (t > 0)
        snprintf(out, size_t(size), "%d seconds until next hosting", int((t + 999LL) / 1000));
    else
        out[0] = 0;
}

void statusline(int n, char *out, int size)
{
    char name[100];
    nationlabel(n, name, sizeof name);
    int s = clientgame.state[n];
    if ((s == 1 || s == -2) && clientgame.played[n])
        snprintf(out, size_t(size), "%s has played its turn", name);
    else if (s == 1 || s == -2)
        snprintf(out, size_t(size), "%s has not played its turn", name);
    else if (s == 2)
        snprintf(out, size_t(size), "%s is computer controlled", name);
    else
        out[0] = 0;
}

void lobbyline(int n, char *out, int size)
{
    char name[100];
    nationlabel(n, name, sizeof name);
    // 164 is the font's fixed space.
    switch (clientgame.state[n]) {
    case 0: snprintf(out, size_t(size), "%s \xa4 open", name); break;
    case 1: snprintf(out, size_t(size), "%s \xa4 human controlled", name); break;
    case 2: snprintf(out, size_t(size), "%s \xa4 AI controlled", name); break;
    default: out[0] = 0; break;
    }
}

void lobbytimetext(int t, char *out, int size)
{
    if (t >= 0)
        snprintf(out, size_t(size), "Time left: %d seconds", int((t + 500LL) / 1000));
    else
        out[0] = 0;
}

// The local file's header names the nation and the server's turn.
static bool ofturn(int n, int turnfile)
{
    char path[PATHLEN];
    gamefilepath(path, sizeof path, clientgame.gname, turnfile, n);
    if (!fileexists("%s", path)) return false;
    int turn = 0;
    FILE *f = readplayerheader(clientgame.gname, 0, clientgame.turn, turnfile, n, &turn, nullptr, nullptr, nullptr);
    if (!f) return false;
    fclose(f);
    return true;
}

bool turnfileready(int n) { return ofturn(n, 1); }
bool ordersready(int n) { return ofturn(n, 0); }
