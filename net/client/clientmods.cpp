// The game's mods on the client: the server's list, which must all be
// installed here, enabled and applied before its files are read.
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/mods/mods.h"
#include "core/state/gameinfo.h"
#include "net/client/client.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/setup/netconf.h"

// The first protocol whose servers tell their mods.
constexpr int MODLISTVERSION = 290;

static void badlist() { fatal("wanted m.i., got crap"); }

static void readmodlist()
{
    tcp_newpacket();
    tcp_pb(MSG_MODLISTREQ);
    sendpacket(-1);
    waitastral();
    int kind = 0, highest = 0;
    if (!takebyte(kind) || kind != MSG_MODLIST || !takeshort(highest)) badlist();
    if (highest < -1 || highest >= MAXGAMEMODS) badlist();
    static gamemodrec got[MAXGAMEMODS];
    for (int i = 0; i <= highest; i++) {
        got[i] = gamemodrec{};
        int major = 0, minor = 0;
        if (!takeshort(major) || !takeshort(minor) || !takestring(got[i].name, sizeof got[i].name)) badlist();
        got[i].major = int16_t(major);
        got[i].minor = int16_t(minor);
    }
    gameinfo.hghmod = int16_t(highest);
    for (int i = 0; i <= highest; i++) gameinfo.mod[i] = got[i];
    dbgprint("  highestmod %d\n", highest);
}

int Installmods()
{
    getinfo();
    dbgprint("Installmods\n");
    if (netconf.serverversion >= MODLISTVERSION)
        readmodlist();
    else
        dbgprint("***** Warning: server doesn't support mods\n");
    int ok = ConfirmGameInfoMods();
    if (ok <= 0) return ok;
    EnableGameInfoMods();
    updatemods();
    return 1;
}
