// What the packet layer's files share.
#pragma once

#include <cstdint>

#include "net/packet/packet.h"
#include "net/sock/bytebuf.h"

// The receive state of one connection.
struct tcpconrec {
    int count;                // -1 idle (awaiting 'f'), 0 awaiting the kind, 1..4 in the head, 5 + body bytes after
    int expected;             // body length announced
    unsigned char compressed;
    unsigned char head[5];    // kind and length
    bytebuf body;             // grows as the body arrives
    unsigned serial;          // the socket this record belongs to (socket_serial)
    int gotpacket;            // a packet completed since the accept
    uint32_t lastbyte;        // getticks of the packet's last byte
};
extern tcpconrec tcpcon[TCPCLIENTCON + 1];

// The body of the packet last completed, owned here until the next one.
struct readcursor {
    unsigned char *body;
    int len;
    int pos;
};
extern readcursor rcur;

// The body becomes the packet to read, and the previous one is freed.
void setreadbody(unsigned char *body, int len);
