#include <cstdio>
#include <unistd.h>

#include "core/base/dbg.h"
#include "core/base/files.h"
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
    if (len < 1) return 0;
    const unsigned char *data = takebytes(len);
    if (!data) {
        dbgprint("tcp_get2hfile: length %d past the %d bytes left\n", len, getleft());
        return -1;
    }
    char dir[PATHLEN];
    snprintf(dir, sizeof dir, "%s/%s", savepath, gname);
    if (!direxists("%s", dir)) mkdirs(dir);
    gamefilepath(final, size, gname, 0, n);
    FILE *f = createtempfile(final);
    if (!f) {
        dbgprint("tcp_get2hfile: can't create a file beside %s\n", final);
        return 0;
    }
    bool ok = fwrite(data, 1, size_t(len), f) == size_t(len);
    ok = fflush(f) == 0 && ok;
    ok = fsync(fileno(f)) == 0 && ok;
    ok = fclose(f) == 0 && ok;
    if (!ok) {
        dbgprint("tcp_get2hfile: writing beside %s failed\n", final);
        discardfile(final);
        return 0;
    }
    return 1;
}
