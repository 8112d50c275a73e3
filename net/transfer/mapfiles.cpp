/*
 * Fetches one map picture from the server into the local map directory. The reply's bytes go to a
 * temporary twin through writetwin, are judged there, and then either take the picture's place or
 * are dropped. A malformed reply or a failed write is fatal, while a bad picture is only reported
 * to the caller.
 */
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/paths.h"
#include "core/files/fileheader.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/transfer/transfer.h"
#include "world/maps/picjudge.h"
#include "world/maps/picname.h"

int tcp_downloadmap(const char *name, const char **why)
{
    // Checked first because the name becomes part of a local path below.
    if (!validpicname(name)) {
        dbgprint("tcp_downloadmap: %s is no picture name\n", name);
        return 0;
    }
    tcp_newpacket();
    tcp_pb(MSG_MAPREQ);
    tcp_pstr(name);
    sendpacket(-1);
    waitastralprog(-1, "Receiving map image");
    int kind = 0, len = 0;
    if (!takebyte(kind) || kind != MSG_MAP || !takeint(len)) fatal("wanted mappic, got crap");
    dbgprint("tcp_downloadmap len %d\n", len);
    if (len < 1) return 0;
    const unsigned char *data = takebytes(len);
    if (!data) fatal("wanted mappic, got crap");
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/%s", localmappath, name);
    if (!writetwin(path, data, len)) fatal("Can't write to file! Disc full???");
    // The bytes become the game's map only when the picture reads whole:
    // until then any picture already there stays as it was.
    char tmp[PATHLEN + 8];
    // The 8 spare bytes leave room for what the twin's name adds to a full-length path.
    twinname(tmp, sizeof tmp, path);
    const char *fault = judgemappic(tmp);
    if (fault) {
        dbgprint("tcp_downloadmap: %s not stored: %s\n", name, fault);
        discardfile(path);
        if (why) *why = fault;
        return -1;
    }
    placefile(path);
    return 1;
}
