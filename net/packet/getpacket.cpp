#include <cstdint>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "net/lzh/lzhuf.h"
#include "net/packet/packetstate.h"
#include "net/sock/socket.h"

int tcpinited = 0;
int tcp_silencems = 30000;
tcpconrec tcpcon[TCPCLIENTCON + 1];
readcursor rcur = {nullptr, 0, 0};

static int lastserved = -1;

static unsigned le32(const unsigned char *p)
{
    return unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24;
}

static unsigned be32(const unsigned char *p)
{
    return unsigned(p[0]) << 24 | unsigned(p[1]) << 16 | unsigned(p[2]) << 8 | unsigned(p[3]);
}

static tcpconrec &record(int conn) { return tcpcon[conn < 0 ? TCPCLIENTCON : conn]; }

static void resetrecord(tcpconrec &c)
{
    c.count = -1;
    c.expected = 0;
    c.compressed = 0;
    bbfree(c.body);
}

// A record left by an earlier socket under the same number starts afresh.
static tcpconrec &syncrecord(int conn)
{
    tcpconrec &c = record(conn);
    unsigned serial = socket_serial(conn);
    if (c.serial != serial) {
        resetrecord(c);
        c.serial = serial;
        c.gotpacket = 0;
        c.lastbyte = getticks();
    }
    return c;
}

void setreadbody(unsigned char *body, int len)
{
    if (rcur.body) myfree(rcur.body);
    rcur = {body, len, 0};
}

void tcp_init()
{
    for (tcpconrec &c : tcpcon) {
        resetrecord(c);
        c.serial = 0;
        c.gotpacket = 0;
    }
    setreadbody(nullptr, 0);
    lastserved = -1;
    tcpinited = 1;
}

// The server is not ended by what a client sends: that one connection is
// closed. The client cannot go on without its server.
static int refuse(int conn, tcpconrec &c, const char *text)
{
    if (conn < 0 || !socket_serving()) {
        fatal(text);
        return -1;
    }
    dbgprint("%s, closing connection %d\n", text, conn);
    resetrecord(c);
    socket_close(conn);
    return -1;
}

// A completed compressed body: judged whole, then unpacked.
static int unpack(int conn, tcpconrec &c)
{
    const unsigned char *b = c.body.data;
    unsigned plain = le32(b);
    dbgprint("uncompressing decomplen = %d (0x%x) complen %d\n", int(plain), plain, c.expected);
    if (plain == 0 || plain > unsigned(MAXRECEIVE)) return refuse(conn, c, "decomp: bad size");
    if (be32(b + 4) != plain) return refuse(conn, c, "bad compressed packet");
    unsigned char *out = static_cast<unsigned char *>(mymalloc(int(plain)));
    // A stream that runs out of bits before its end is damaged; the
    // server says so rather than unpack zeros.
    int got = lzhdec(b + 4, c.expected - 4, out, int(plain), conn >= 0 && socket_serving());
    if (got != int(plain)) {
        myfree(out);
        return refuse(conn, c, "bad compressed packet");
    }
    setreadbody(out, int(plain));
    resetrecord(c);
    return int(plain);
}

int tcp_getpacket(int conn)
{
    fatalif(conn < -1 || conn > TCPCLIENTCON, "tcp_getpacket: bad connbr");
    fatalif(!tcpinited, "tcp: not inited");
    tcpconrec &c = syncrecord(conn);
    if (c.count <= 0) {
        c.count = 0;
        unsigned char kind;
        int n = socket_read(conn, &kind, 1);
        if (n == 0) return -2;
        if (n < 0) {
            resetrecord(c);
            return -1;
        }
        if (kind != 'H' && kind != 'I') {
            dbgprint("tcp_getpacket: bad packet1 %d\n", kind);
            resetrecord(c);
            socket_close(conn);
            return -1;
        }
        c.compressed = kind == 'I';
        c.head[0] = kind;
        c.count = 1;
        c.lastbyte = getticks();
    }
    if (c.count < 5) {
        int n = socket_read(conn, c.head + c.count, 5 - c.count);
        if (n < 0) {
            dbgprint("tcp_getpacket: read packlen failed %d\n", conn);
            resetrecord(c);
            return -1;
        }
        if (n == 0) return -2;
        c.count += n;
        c.lastbyte = getticks();
        fatalif(c.count > 5, "tcp: fel2");
        if (c.count < 5) return -2;
        unsigned len = le32(c.head + 1);
        // A compressed body holds at least its two plain lengths.
        if ((len & 0x80000000u) || len > unsigned(MAXRECEIVE) || (c.compressed && len < 8)) {
            dbgprint("tcp_getpacket: bad packet2 %d\n", int(len));
            resetrecord(c);
            socket_close(conn);
            return -1;
        }
        c.expected = int(len);
        if (len == 0) {
            setreadbody(nullptr, 0);
            resetrecord(c);
            c.gotpacket = 1;
            return 0;
        }
        bbfree(c.body);
    }
    // The body is allocated as it arrives, so a length announced is not
    // memory taken.
    while (c.body.len < c.expected) {
        if (c.body.len == c.body.cap) {
            int want = c.body.cap < 32768 ? 32768 : 2 * c.body.cap;
            bbreserve(c.body, want < c.expected ? want : c.expected);
        }
        int room = (c.body.cap < c.expected ? c.body.cap : c.expected) - c.body.len;
        int n = socket_read(conn, c.body.data + c.body.len, room);
        if (n < 0) {
            resetrecord(c);
            return -1;
        }
        if (n == 0) return -2;
        c.body.len += n;
        c.count += n;
        c.lastbyte = getticks();
    }
    fatalif(c.body.len > c.expected, "tcp: fel3");
    c.gotpacket = 1;
    if (c.compressed) return unpack(conn, c);
    int len = c.body.len;
    setreadbody(c.body.data, len);
    c.body = {nullptr, 0, 0};
    resetrecord(c);
    return len;
}

void tcp_progress(int conn, int &received, int &expected)
{
    received = expected = 0;
    if (conn < -1 || conn > TCPCLIENTCON) return;
    const tcpconrec &c = record(conn);
    if (c.count >= 5) {
        received = c.body.len;
        expected = c.expected;
    }
}

// A connection that is silent where a client would not be: nothing
// completed since its accept, or a begun packet left without a byte.
static bool silent(int slot, const tcpconrec &c)
{
    uint32_t now = getticks();
    if (!c.gotpacket && now - socket_acceptedat(slot) > uint32_t(tcp_silencems)) {
        dbgprint("Connection %d sent no request in %d ms. Shutting it down now.\n", slot, tcp_silencems);
        return true;
    }
    if (c.count >= 0 && now - c.lastbyte > uint32_t(tcp_silencems)) {
        dbgprint("Connection %d left a packet unfinished for %d ms. Shutting it down now.\n", slot, tcp_silencems);
        return true;
    }
    return false;
}

// Reads up to the 'f' that starts a packet, skipping keep-alives: 1 when
// it came, 0 when nothing is there yet, -1 when the connection is closed,
// -3 for any other byte.
static int packetstart(int conn, int &byte)
{
    for (;;) {
        unsigned char b;
        int n = socket_read(conn, &b, 1);
        if (n <= 0) return n;
        byte = b;
        if (b == 'f') return 1;
        if (b != 'e') return -3;
        dbgprint1("tcp_anypacket, got a %d\n", b);
    }
}

static int serverpacket()
{
    int slots = highestfd + 1;
    // Each pass starts after the slot served last, so that one busy
    // connection cannot starve the others.
    for (int i = 0; i < slots; i++) {
        int slot = (lastserved + 1 + i) % slots;
        if (newfd[slot] < 0) continue;
        tcpconrec &c = syncrecord(slot);
        // Its answer still waits: the client reads it before it asks again.
        if (socket_flush(slot) != 1) continue;
        if (silent(slot, c)) {
            resetrecord(c);
            socket_close(slot);
            continue;
        }
        if (c.count < 0) {
            int byte = 0;
            int r = packetstart(slot, byte);
            if (r == 0) continue;
            if (r < 0) {
                if (r == -3) {
                    dbgprint("Got bad package from con %d. Shutting it down now.\n", slot);
                    socket_close(slot);
                }
                resetrecord(c);
                continue;
            }
            c.count = 0;
            c.lastbyte = getticks();
        }
        if (tcp_getpacket(slot) >= 0) {
            lastserved = slot;
            return slot;
        }
    }
    return -2;
}

static int clientpacket()
{
    tcpconrec &c = syncrecord(-1);
    if (c.count < 0) {
        int byte = 0;
        int r = packetstart(-1, byte);
        if (r == 0) return -2;
        if (r == -1) fatal("connection to server was broken");
        if (r < 0) fatal("bad packet from server");
        if (r != 1) return -2;
        c.count = 0;
    }
    int r = tcp_getpacket(-1);
    if (r >= 0) return -1;
    if (r == -1) fatal("got bad packet from server");
    return -2;
}

int tcp_anypacket()
{
    fatalif(!tcpinited, "tcp: not inited");
    return socket_serving() ? serverpacket() : clientpacket();
}
