/*
 * Carries orders files out of and into packets, and holds the writer that the other transfers
 * share. Reading a field leaves only a temporary twin, so the caller still has to place or discard
 * it. Malformed input gives an error code there, whereas failures while sending are fatal.
 */
#include <cstdio>
#include <cstring>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/mem.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "net/packet/packet.h"
#include "net/transfer/transfer.h"

int tcp_get2hfile(const char *gname, int n, char *final, int size)
{
    dbgprint("tcp_get2hfile: gname:%s pl:%d\n", gname, n);
    if (n < 0 || n > 79) {
        dbgprint("g2hf: bad player\n");
        return -1;
    }
    int marker = 0, len = 0;
    if (!takebyte(marker) || marker != ORDERSFILEMARK) {
        dbgprint("expected 2h file, got crap\n");
        return -1;
    }
    if (!takeint(len)) {
        dbgprint("tcp_get2hfile: no length\n");
        return -1;
    }
    dbgprint("tcp_get2hfile: pl %d len %d\n", n, len);
    if (len < 0) dbgprint("***** Warning: bad 2h file\n");
    // A negative length is logged but ends like 0: nothing is stored and the sender is kept.
    if (len < 1) return 0;
    const unsigned char *data = takebytes(len);
    if (!data) {
        dbgprint("tcp_get2hfile: length %d past the %d bytes left\n", len, getleft());
        return -1;
    }
    // The path is filled in only here, so after any earlier return final is untouched.
    gamefilepath(final, size, gname, 0, n);
    if (!writetwin(final, data, len)) {
        dbgprint("tcp_get2hfile: writing beside %s failed\n", final);
        return 0;
    }
    return 1;
}

void tcp_put2hfile(const char *gname, int n, int slot)
{
    dbgprint("tcp_put2hfile: %s pl:%d\n", gname, n);
    fatalif(n < 0 || n > 79, "tcp_put2hfile: bad player");
    char path[PATHLEN];
    if (slot < 0)
        gamefilepath(path, sizeof path, gname, 0, n);
    else
        snprintf(path, sizeof path, "%s/%s/%s_%d.2h", savepath, gname, nationstem(n), slot);
    if (!fileexists("%s", path)) {
        dbgprint("tcp_put2hfile: no 2h file (%s)\n", path);
        fatal("2h file not found");
    }
    int size = filesize("%s", path);
    if (size < 0) fatal("tcp_put2hfile: load failed");
    // An empty file gets no buffer and goes out as length 0.
    unsigned char *data = size > 0 ? static_cast<unsigned char *>(mymalloc(size)) : nullptr;
    if (data && readfile(path, data, size) != size) fatal("tcp_put2hfile: load failed");
    // Room is made before anything is appended: 100 bytes built so far and a 20000-byte file ask
    // for 25100.
    tcp_growbuf(tcp_packetlen() + size + 5000);
    tcp_pb(ORDERSFILEMARK);
    tcp_pi(size);
    tcp_pbytes(data, size);
    if (data) myfree(data);
}

bool writetwin(const char *path, const unsigned char *data, int len)
{
    char dir[PATHLEN];
    strcpyn(dir, path, sizeof dir);
    // Cuts at the last slash, so "save/game/a.2h" gives "save/game"; a slash at index 0 is left
    // alone, as cutting there would leave an empty name.
    for (int i = int(strlen(dir)) - 1; i > 0; i--)
        if (dir[i] == '/') {
            dir[i] = 0;
            if (!direxists("%s", dir)) mkdirs(dir);
            break;
        }
    FILE *f = createtempfile(path);
    if (!f) return false;
    bool ok = fwrite(data, 1, size_t(len), f) == size_t(len);
    // Each call stands before "&& ok" so that it runs even after a failure; otherwise a short
    // write would leave the file open. fflush must precede fsync, which sees only what has left
    // the stdio buffer.
    ok = fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok) discardfile(path);
    return ok;
}
