/*
 * Carries a nation's turn file from the server to its client. The sender turns a missing or
 * unreadable file into length 0, so the rest of the packet can still go out. The receiver takes a
 * length below 1 as no file, ends the program on a malformed field, and puts a new file in place
 * only through a finished twin.
 */
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "net/packet/packet.h"
#include "net/transfer/transfer.h"

void tcp_putturn(const char *gname, int n)
{
    fatalif(n < 0 || n > 79, "tcp_ptf");
    dbgprint("tcp_putturn: gname:%s pl:%d\n", gname, n);
    char path[PATHLEN];
    gamefilepath(path, sizeof path, gname, 1, n);
    // -1 tells a missing file from an empty one, for the log only: both are sent as length 0.
    int size = fileexists("%s", path) ? filesize("%s", path) : -1;
    if (size < 0) dbgprint("tcp_putturn: no turn file (%s)\n", path);
    unsigned char *data = nullptr;
    if (size > 0) {
        data = static_cast<unsigned char *>(mymalloc(size));
        if (readfile(path, data, size) != size) {
            dbgprint("tcp_putturn: load failed (%s)\n", path);
            // The buffer stays allocated although nothing of it is sent, which is why the free
            // below tests data and not size.
            size = 0;
        }
    }
    if (size < 0) size = 0;
    // A turn file is as long as the game makes it: the buffer grows to it.
    tcp_growbuf(tcp_packetlen() + size + 5000);
    tcp_pb(TURNFILEMARK);
    tcp_pi(size);
    tcp_pbytes(data, size);
    if (data) myfree(data);
}

int tcp_getturnfile(const char *gname, int n)
{
    dbgprint("tcp_getturnfile: gname:%s pl:%d\n", gname, n);
    fatalif(n < 0 || n > 79, "gtf: bad player");
    int marker = 0, len = 0;
    // The order matters: the length is read only after the marker has matched.
    if (!takebyte(marker) || marker != TURNFILEMARK || !takeint(len)) fatal("expected turn file, got crap");
    dbgprint("tcp_createturnfile: player %d len%d\n", n, len);
    if (len < 1) return 0;
    const unsigned char *data = takebytes(len);
    if (!data) fatal("expected turn file, got crap");
    char path[PATHLEN];
    gamefilepath(path, sizeof path, gname, 1, n);
    // The checksum is that of the bytes as they came: a bad one is never
    // written down.
    int stored = -1;
    if (calccrc(data, len, 1, &stored) != stored) {
        dbgprint("  ***** bad crc on %s\n", path);
        return -2;
    }
    if (!writetwin(path, data, len)) fatal("Can't write to file! Disc full???");
    // Comes after writetwin has flushed and closed the twin, so a write that fails halfway leaves
    // the old turn file untouched.
    placefile(path);
    dbgprint("  getturnfile completed\n");
    return 1;
}
