/*
 * Sets up the network for one of two roles and hands control to the server or the client until it
 * is done. In both roles tcp_setup answers 1 to go on and -1 for an error that is shown to the
 * user. Hosting finishes by ending the program, while joining closes its sockets and returns to
 * the caller.
 */
#include "ui/netgame.h"

#include "core/base/fatal.h"
#include "core/base/gamename.h"
#include "core/base/mem.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/base/okmsg.h"
#include "net/client/client.h"
#include "net/client/screens.h"
#include "net/serve/server.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"
#include "core/base/dialogs.h"

void hostgame()
{
    int r = tcp_setup(1);
    if (r == 0) return;
    if (r == -1) OkMsg("Network Error");
    if (r == 1) {
        // A name that is already set is not asked for again, so a bad one ends the program at
        // once.
        if (settings.gamename[0] && !validgamename(settings.gamename)) fatal("That is not a valid game name.");
        if (!settings.gamename[0]) {
            char *name = static_cast<char *>(mymalloc(100));
            name[0] = 0;
            for (;;) {
                inpline("Enter game name", name, 25, 0, 1);
                // Done before the check, so "my game" is tested and kept as "my_game".
                for (char *p = name; *p; p++)
                    if (*p == ' ') *p = '_';
                if (validgamename(name)) break;
                OkMsg("That is not a valid game name.\n\nOnly normal filenames can be used.");
            }
            strcpyn(settings.gamename, name, sizeof settings.gamename);
            myfree(name);
        }
        tcpserver(settings.gamename);
    }
    socket_closeall();
    fatal("");
}

void joingame()
{
    // The window's boxes answer for the player; without them there is
    // nobody to ask which nations to play.
    if (!clientscreens) {
        OkMsg("Joining a network game needs the client's screens, which this program does not draw yet.");
        return;
    }
    int r = tcp_setup(0);
    if (r == -1) OkMsg("Network Error");
    if (r == 1) tcpc();
    socket_closeall();
}
