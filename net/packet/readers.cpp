/*
 * Reads the fields of the packet last completed, moving the position in rcur forward as it goes.
 * The get readers log a warning past the end and give zeros. The take readers check first, so a
 * short packet gives false or null and leaves the position alone.
 */
#include <cstring>

#include "core/base/dbg.h"
#include "net/packet/packetstate.h"

int getleft() { return rcur.len - rcur.pos; }

int getbyte()
{
    if (rcur.pos >= rcur.len) {
        dbgprint("*** Warning: getbyte past end\n");
        return 0;
    }
    return rcur.body[rcur.pos++];
}

// What is there, and zeros for the rest.
void getbytes(void *buffer, int n)
{
    if (n <= 0) return;
    int have = getleft() < n ? getleft() : n;
    if (have < n) dbgprint("*** Warning: getbytes past end\n");
    if (have > 0) memcpy(buffer, rcur.body + rcur.pos, size_t(have));
    // With 3 bytes left and n = 8, 3 are copied and 5 zeroed, so the buffer is filled even from a
    // short packet.
    memset(static_cast<unsigned char *>(buffer) + have, 0, size_t(n - have));
    rcur.pos += have;
}

int getint()
{
    if (getleft() < 4) {
        dbgprint("*** Warning: getint past end\n");
        return 0;
    }
    const unsigned char *p = rcur.body + rcur.pos;
    rcur.pos += 4;
    return int(unsigned(p[0]) | unsigned(p[1]) << 8 | unsigned(p[2]) << 16 | unsigned(p[3]) << 24);
}

int getshort()
{
    if (getleft() < 2) {
        dbgprint("*** Warning: getshort past end\n");
        return 0;
    }
    const unsigned char *p = rcur.body + rcur.pos;
    rcur.pos += 2;
    // The cast to short carries the sign: bytes FF FF give -1, not 65535.
    return int(short(unsigned(p[0]) | unsigned(p[1]) << 8));
}

void getstring(char *buffer, int n)
{
    if (n <= 0) return;
    for (int i = 0; i < n; i++) {
        // Past the end getbyte gives 0, which also ends the string.
        buffer[i] = char(getbyte());
        if (!buffer[i]) break;
    }
    buffer[n - 1] = 0;
}

bool takebyte(int &value)
{
    if (getleft() < 1) return false;
    value = getbyte();
    return true;
}

bool takeint(int &value)
{
    if (getleft() < 4) return false;
    value = getint();
    return true;
}

bool takeshort(int &value)
{
    if (getleft() < 2) return false;
    value = getshort();
    return true;
}

bool takestring(char *buffer, int limit)
{
    int room = getleft() < limit ? getleft() : limit;
    // The search stays within both the packet and the caller's buffer: with limit 3, "ab" and its
    // terminator fit, while "abc" is refused.
    const void *end = room > 0 ? memchr(rcur.body + rcur.pos, 0, size_t(room)) : nullptr;
    if (!end) return false;
    int len = int(static_cast<const unsigned char *>(end) - (rcur.body + rcur.pos));
    memcpy(buffer, rcur.body + rcur.pos, size_t(len) + 1);
    rcur.pos += len + 1;
    return true;
}

// The pointer leads into rcur.body, so it dies when setreadbody takes the next packet.
const unsigned char *takebytes(int n)
{
    if (n < 0 || getleft() < n) return nullptr;
    const unsigned char *p = rcur.body + rcur.pos;
    rcur.pos += n;
    return p;
}
