#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turncommit.h"
#include "core/files/worldfile.h"
#include "core/mods/mods.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "net/serve/server.h"
#include "net/sock/socket.h"

char servergame[100] = "";
int serverturn = 0;
int servergnumber = 0;
char servermaster[PASSLEN] = "";
int serverplayed[80];

// A claim names the connection by its slot and by the socket in it, so
// that a connection that went away without a word leaves no claim behind
// for the next one in its slot.
struct claimrec {
    int conn;
    unsigned serial;
};
static claimrec claims[80];

void clearclaims()
{
    for (claimrec &c : claims) c = {-1, 0};
}

int claimedby(int n)
{
    const claimrec &c = claims[n];
    if (c.conn < 0 || newfd[c.conn] < 0 || socket_serial(c.conn) != c.serial) return -1;
    return c.conn;
}

void claimnation(int n, int conn) { claims[n] = {conn, socket_serial(conn)}; }

void releaseclaims(int conn)
{
    for (int n = 0; n < 80; n++)
        if (claimedby(n) == conn) claims[n] = {-1, 0};
}

int serverloadworld()
{
    cleargame(1);
    finishcommit(servergame);
    int turn = 0;
    FILE *f = readfileheader(servergame, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    if (!f) return 0;
    servergnumber = lastgamenbr;
    strcpyn(servermaster, lastmasterpass, sizeof servermaster);
    serverturn = turn;
    getfather(f);
    fclose(f);
    if (ConfirmGameInfoMods() <= 0) fatal("Mod not installed");
    EnableGameInfoMods();
    updatemods();
    return 1;
}

void refreshplayed()
{
    dbgprint("updinfo\n");
    int turn = 0;
    FILE *f = readfileheader(servergame, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    if (f) fclose(f);
    dbgprint("fatherturn %d\n", turn);
    for (int n = 0; n < 80; n++) {
        int fturn = 0;
        // Orders files come from the players: a damaged one is only not
        // played.
        FILE *g = readplayerheader(servergame, 0, turn, 0, n, &fturn, nullptr, nullptr, nullptr);
        serverplayed[n] = g != nullptr;
        if (g)
            fclose(g);
        else
            dbgprint("No 2h for %d (turn %d)\n", n, turn);
    }
    dbgprint("  u.i.done\n");
}
