#include "net/serve/uploads.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/str.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/state/kingdoms.h"
#include "net/serve/server.h"
#include "net/transfer/transfer.h"

const char *judgeorders(const char *path, int n)
{
    static char why[400];
    int turn = 0;
    FILE *f = readplayerheaderat(path, servergnumber, serverturn, n, &turn, nullptr);
    if (!f) {
        if (rfhstatus == -3) return rfhfault;
        if (rfhstatus == -2) return "it is from another game";
        if (rfhstatus == -1) return "it is not a game file";
        snprintf(why, sizeof why, "it is not nation %d's orders of turn %d", n, serverturn);
        return why;
    }
    fclose(f);
    // The number alone would let in a file made for another game that
    // happens to carry it.
    if (strcmp(lastgamename, servergame) != 0) {
        snprintf(why, sizeof why, "it names another game than %s", servergame);
        return why;
    }
    char tmp[PATHLEN + 8];
    strcpyn(tmp, path, sizeof tmp);
    if (!checkcrc(tmp)) return "its checksum is wrong";
    char pass[PASSLEN] = "";
    f = readplayerheaderat(path, servergnumber, serverturn, n, &turn, pass);
    if (!f) return "it changed while it was read";
    // Hosting drops orders sealed with another password than the nation's;
    // refusing them here tells the player at once instead of acknowledging
    // orders that will never be used.
    if (nationpass[n][0] && strcmp(pass, nationpass[n]) != 0) {
        fclose(f);
        return "its password is not the nation's";
    }
    int fine = check2hdata(n, f);
    fclose(f);
    if (fine) return nullptr;
    strcpyn(why, refused2h, sizeof why);
    return why;
}

int receivejudged(const char *gname, int n, const char *(*judge)(const char *, int), const char *what)
{
    char final[PATHLEN];
    int got = tcp_get2hfile(gname, n, final, sizeof final);
    if (got <= 0) return got;
    char tmp[PATHLEN + 8];
    twinname(tmp, sizeof tmp, final);
    const char *why = judge(tmp, n);
    if (why) {
        dbgprint("%s for %d not stored: %s\n", what, n, why);
        discardfile(final);
        return 0;
    }
    placefile(final);
    dbgprint("tcp_get2hfile: saving as %s\n", final);
    return 1;
}

int receiveorders(int n) { return receivejudged(servergame, n, judgeorders, "Orders"); }
