#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "net/packet/packet.h"
#include "net/transfer/transfer.h"

void tcp_putturn(const char *gname, int n)
{
    fatalif(n < 0 || n > 79, "tcp_ptf");
    dbgprint("tcp_putturn: gname:%s pl:%d\n", gname, n);
    char path[PATHLEN];
    gamefilepath(path, sizeof path, gname, 1, n);
    int size = fileexists("%s", path) ? filesize("%s", path) : -1;
    if (size < 0) dbgprint("tcp_putturn: no turn file (%s)\n", path);
    unsigned char *data = nullptr;
    if (size > 0) {
        data = static_cast<unsigned char *>(mymalloc(size));
        if (readfile(path, data, size) != size) {
            dbgprint("tcp_putturn: load failed (%s)\n", path);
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
