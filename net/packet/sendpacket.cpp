/*
 * Builds one outgoing packet at a time in a static buffer and sends it. tcp_newpacket must come
 * first; the tcp_p functions then append at sendpos, after room has checked the space. sendpacket
 * fills in the body length and sends, while t_s_lzh first replaces the body with its compressed
 * form and then goes the same way.
 */
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "net/lzh/lzhuf.h"
#include "net/packet/packet.h"
#include "net/sock/socket.h"

int maxpacket = MAXRECEIVE;

static unsigned char *sendbuf = nullptr;
// At least 6 once a packet is begun, as the head takes bytes 0 to 5; a smaller value means none
// was begun.
static int sendpos = 0;

static void putle32(unsigned char *p, unsigned v)
{
    p[0] = v & 0xff;
    p[1] = (v >> 8) & 0xff;
    p[2] = (v >> 16) & 0xff;
    p[3] = (v >> 24) & 0xff;
}

// Room for n more bytes, or the end.
static void room(int n, const char *message)
{
    fatalif(!sendbuf || sendpos < 6, "tcp not inited");
    // Comparing with the space left, rather than adding n to sendpos, cannot overflow.
    if (n <= maxpacket - sendpos) return;
    dbgprint("%d %d\n", sendpos, maxpacket);
    fatal(message);
}

void tcp_newpacket()
{
    fatalif(!tcpinited, "tcp not inited");
    if (!sendbuf) sendbuf = static_cast<unsigned char *>(mymalloc(maxpacket));
    sendbuf[0] = 'f';
    sendbuf[1] = 'H';
    // Bytes 2 to 5 stay unset until sendpacket knows the length.
    sendpos = 6;
}

void tcp_pb(int byte)
{
    room(1, "tcp_pb: too large packet");
    sendbuf[sendpos++] = (unsigned char)byte;
}

void tcp_pbytes(const void *data, int n)
{
    if (n <= 0) return;
    room(n, "tcp_pb: too large packet");
    memcpy(sendbuf + sendpos, data, size_t(n));
    sendpos += n;
}

void tcp_pi(int value)
{
    room(4, "tcp_pi: too large packet");
    putle32(sendbuf + sendpos, unsigned(value));
    sendpos += 4;
}

void tcp_ps(int value)
{
    room(2, "tcp_ps: too large packet");
    // Only the low 16 bits travel: -1 goes out as FF FF and getshort reads it back as -1.
    sendbuf[sendpos] = value & 0xff;
    sendbuf[sendpos + 1] = (value >> 8) & 0xff;
    sendpos += 2;
}

void tcp_pstr(const char *text) { tcp_pbytes(text, int(strlen(text)) + 1); }

int tcp_pfile(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) return -1;
    int n = -1;
    if (fseek(f, 0, SEEK_END) == 0) {
        long size = ftell(f);
        if (size >= 0 && fseek(f, 0, SEEK_SET) == 0) {
            // A size beyond maxpacket is passed as maxpacket + 1, which cannot fit, so a large
            // long is never cut down to a small int.
            room(size > maxpacket ? maxpacket + 1 : int(size), "tcp_pb: too large packet");
            if (fread(sendbuf + sendpos, 1, size_t(size), f) == size_t(size)) {
                n = int(size);
                // The position moves only after a full read, so a failed one leaves the packet as
                // it was.
                sendpos += n;
            }
        }
    }
    fclose(f);
    return n;
}

void tcp_growbuf(int n)
{
    if (n <= maxpacket) return;
    // Before the first packet there is no buffer to replace; tcp_newpacket will allocate it at the
    // new size.
    if (sendbuf) {
        unsigned char *p = static_cast<unsigned char *>(mymalloc(n));
        memcpy(p, sendbuf, size_t(sendpos));
        myfree(sendbuf);
        sendbuf = p;
    }
    maxpacket = n;
}

int tcp_packetlen() { return sendbuf ? sendpos : 0; }
const unsigned char *tcp_packetbytes() { return sendbuf; }

int sendpacket(int conn)
{
    fatalif(!sendbuf || sendpos < 6, "tcp not inited");
    putle32(sendbuf + 2, unsigned(sendpos - 6));
    dbgprint("sendpacket first:%d len:%d\n", sendpos > 6 ? sendbuf[6] : 0, sendpos);
    if (socket_send(conn, sendbuf, sendpos, 30)) return 1;
    if (conn == -1) fatal("Connection to server is broken");
    dbgprint("***** sendpacket failed, connection %d broken!\n", conn);
    return 0;
}

int t_s_lzh(int conn)
{
    fatalif(!sendbuf || sendpos < 6, "tcp not inited");
    int plain = sendpos - 6;
    // A receiver refuses a compressed body that unpacks to nothing.
    if (plain == 0) return sendpacket(conn);
    dbgprint("sendpacket lzh first:%d len:%d\n", sendbuf[6], sendpos);
    // Compression needs its own buffer, since its result is written over the plain body it reads.
    bytebuf z = {nullptr, 0, 0};
    lzhenc(sendbuf + 6, plain, z);
    dbgprint("Compressed %d to %d bytes\n", plain, z.len);
    // An incompressible body comes out a little longer than it went in.
    if (z.len > maxpacket - 10) tcp_growbuf(z.len + 10);
    sendbuf[1] = 'I';
    putle32(sendbuf + 6, unsigned(plain));
    memcpy(sendbuf + 10, z.data, size_t(z.len));
    // Six bytes of head and four of plain length precede the stream: 100 stream bytes make sendpos
    // 110, and sendpacket announces a body of 104.
    sendpos = 10 + z.len;
    dbgprint("t_s_lzh %d %d %d %d\n", conn, plain, z.len, sendpos);
    bbfree(z);
    return sendpacket(conn);
}
