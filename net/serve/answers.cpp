/*
 * Answers the requests clients make of a running game. answerpacket reads the kind from the packet
 * last completed and hands the rest to one handler, which takes its fields in order and builds the
 * reply on the shared send buffer. A malformed request ends its connection through dropconn. Turn
 * and order requests must also pass the nation's password, and wrong ones are counted for each
 * connection.
 */
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/serve/schedule.h"
#include "net/serve/servedfiles.h"
#include "net/serve/server.h"
#include "net/serve/uploads.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"
#include "net/transfer/transfer.h"

// A client gets two tries at a password; the third wrong one on the same
// connection ends it.
constexpr int MAXWRONGPASS = 3;

// Indexed by connection slot. The serial tells which socket the count belongs to, because a slot
// number is used again after a close.
static struct {
    unsigned serial;
    int count;
} wrongpass[MAXCONN];

// Claims are released before the close, while the number still stands for this connection.
void dropconn(int conn, const char *why)
{
    dbgprint("%s\n", why);
    dbgprint("  closing connection %d\n", conn);
    releaseclaims(conn);
    socket_close(conn);
}

// Only begins the packet: the caller appends the nation tables and the tail, then sends it. The
// lobby's answer starts with this head too, so a change here alters both.
void putinfohead(int hostmode, const char *gname, int era, int timer)
{
    tcp_newpacket();
    tcp_pb(MSG_INFO);
    tcp_pi(NETVERSION);
    tcp_pb(hostmode);
    tcp_pstr(gname);
    tcp_pb(era);
    tcp_pb(INFOMAGIC);
    tcp_pi(timer);
    tcp_pstr("");
}

static void answerinfo(int conn)
{
    putinfohead(HOSTRUNNING, servergame, gameinfo.era, hosttimer);
    // Three tables of 80 bytes, an int and a byte follow the head. The lobby's answer fills the
    // same 240 bytes, int and byte, so the two layouts must change together.
    for (int n = 0; n < 80; n++) tcp_pb(kingdom[n].controller);
    for (int n = 0; n < 80; n++) tcp_pb(serverplayed[n]);
    for (int n = 0; n < 80; n++) tcp_pb(claimedby(n) >= 0);
    tcp_pi(serverturn);
    tcp_pb(0);
    sendpacket(conn);
}

static void answerplain(int conn, int kind)
{
    tcp_newpacket();
    tcp_pb(kind);
    sendpacket(conn);
}

// Whether the text opens the nation's files: no password set, the
// nation's own, or the game's master password.
static bool passopens(int n, const char *given)
{
    if (!nationpass[n][0]) return true;
    if (!strcmp(given, nationpass[n])) return true;
    // Without the test for a master password, an unset one would equal an empty password and open
    // each nation.
    return servermaster[0] && !strcmp(given, servermaster);
}

// Counts a wrong password of the connection; true when it is given up.
static bool wrongpassword(int conn, int n)
{
    // A new socket in the slot starts at 0 and does not inherit the tries of the one before.
    if (wrongpass[conn].serial != socket_serial(conn)) wrongpass[conn] = {socket_serial(conn), 0};
    dbgprint("Wrong password for nation %d from connection %d\n", n, conn);
    // The count is raised before the comparison, so the first two wrong passwords give false and
    // the third gives true.
    return ++wrongpass[conn].count >= MAXWRONGPASS;
}

// The nation and password that open a turn or orders request; false when
// the connection was given up for them.
static bool nationandpass(int conn, const char *badnation, int *n, char *pass)
{
    if (!takebyte(*n)) {
        dropconn(conn, "Request cut short before its nation");
        return false;
    }
    // The number indexes the 80 nation passwords next, so it must be in range before passopens
    // sees it.
    if (*n < 0 || *n > 79) {
        dropconn(conn, badnation);
        return false;
    }
    // The caller's pass must hold NETPASSLEN bytes, terminator included.
    if (!takestring(pass, NETPASSLEN)) {
        dropconn(conn, "Request without a password of at most 99 characters");
        return false;
    }
    return true;
}

static void answerturn(int conn)
{
    int n = 0;
    char pass[NETPASSLEN];
    if (!nationandpass(conn, "Bad trn player!!", &n, pass)) return;
    dbgprint("Connection %d asks for the turn file of nation %d\n", conn, n);
    tcp_newpacket();
    tcp_pb(MSG_TURN);
    // The byte after the kind tells the client the outcome: 1 with the turn following, or 0 alone.
    bool opens = passopens(n, pass);
    if (opens) {
        tcp_pb(1);
        tcp_putturn(servergame, n);
    } else {
        tcp_pb(0);
    }
    t_s_lzh(conn);
    // The refusal is sent before the connection is dropped, so the third wrong password gets its
    // answer too.
    if (!opens && wrongpassword(conn, n)) dropconn(conn, "Too many wrong passwords");
}

static void answerorders(int conn)
{
    int n = 0;
    char pass[NETPASSLEN];
    if (!nationandpass(conn, "Bad 2h player!!", &n, pass)) return;
    dbgprint("Connection %d uploads the orders of nation %d\n", conn, n);
    int stored = 0;
    bool opens = passopens(n, pass);
    if (opens) {
        // The read position now stands just after the password, where the orders begin. A negative
        // result drops the connection without an acknowledgement; any other goes back to the
        // client. After a wrong password the upload is not read and 0 is reported.
        stored = receiveorders(n);
        if (stored < 0) {
            dropconn(conn, "Malformed orders upload");
            return;
        }
    }
    tcp_newpacket();
    tcp_pb(MSG_ORDERSACK);
    tcp_pb(stored);
    sendpacket(conn);
    refreshplayed();
    if (!opens && wrongpassword(conn, n)) dropconn(conn, "Too many wrong passwords");
}

static void answerfile(int conn, servedkind kind)
{
    char name[NETNAMELEN];
    if (!takestring(name, NETNAMELEN)) {
        dropconn(conn, "File request without a name of at most 99 characters");
        return;
    }
    // The name comes from the client, so it is judged before putservedfile uses it.
    if (!servablename(name, kind)) {
        dropconn(conn, "Hacker??");
        return;
    }
    tcp_newpacket();
    tcp_pb(kind == SERVE_MOD ? MSG_MOD : MSG_MAP);
    // Only a reply with the file added is worth compressing; otherwise the short packet goes
    // plain.
    if (putservedfile(name, kind))
        t_s_lzh(conn);
    else
        sendpacket(conn);
}

static void answermodlist(int conn)
{
    tcp_newpacket();
    tcp_pb(MSG_MODLIST);
    // The highest index, not a count: hghmod 2 sends 2 and then three records. A negative value
    // sends -1 and no records, and a value too large is held to the last index of the table.
    int hgh = gameinfo.hghmod < MAXGAMEMODS ? gameinfo.hghmod : MAXGAMEMODS - 1;
    tcp_ps(hgh < 0 ? -1 : hgh);
    for (int i = 0; i <= hgh; i++) {
        const gamemodrec &m = gameinfo.mod[i];
        tcp_ps(m.major);
        tcp_ps(m.minor);
        char name[sizeof m.name];
        strcpyn(name, m.name, sizeof name);
        tcp_pstr(name);
    }
    sendpacket(conn);
}

void answerpacket(int conn)
{
    int kind = 0;
    if (!takebyte(kind)) {
        dropconn(conn, "Empty packet");
        return;
    }
    switch (kind) {
    case MSG_PLAYS: {
        // All 80 bytes are taken at once, so a short list claims nothing. They stay readable
        // during the answer, which is built in the separate send buffer.
        const unsigned char *plays = takebytes(80);
        if (!plays) {
            dropconn(conn, "Nation list cut short");
            return;
        }
        for (int n = 0; n < 80; n++)
            if (plays[n] == 1) claimnation(n, conn);
        answerplain(conn, MSG_PLAYSNOTED);
        serverstatusdue = true;
        break;
    }
    case MSG_INFOREQ: answerinfo(conn); break;
    case MSG_PASSREQ:
        tcp_newpacket();
        tcp_pb(MSG_PASSINFO);
        // Tells only whether a password is set, never the password.
        for (int n = 0; n < 80; n++) tcp_pb(nationpass[n][0] != 0);
        sendpacket(conn);
        break;
    case MSG_TURNREQ: answerturn(conn); break;
    case MSG_ORDERS: answerorders(conn); break;
    case MSG_BYE:
        releaseclaims(conn);
        answerplain(conn, MSG_BYEACK);
        dbgprint("Disconnecting connection %d\n", conn);
        // Pushes the acknowledgement out before the close that follows.
        socket_flush(conn);
        socket_close(conn);
        serverstatusdue = true;
        break;
    case MSG_MAPREQ: answerfile(conn, SERVE_PICTURE); break;
    case MSG_MODREQ: answerfile(conn, SERVE_MOD); break;
    case MSG_MODLISTREQ: answermodlist(conn); break;
    default:
        dbgprint("Got an unknown packet %d %d\n", kind, conn);
        dbgprint("  done with packet\n");
        // An unknown kind leaves the connection open but returns before socket_vouch.
        return;
    }
    // A connection still open after a message it was answered for is a
    // player's: it is never closed to make room.
    socket_vouch(conn);
    dbgprint("  done with packet\n");
}
