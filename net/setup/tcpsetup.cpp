/*
 * Brings up the network for a server or a client and fills netconf. A server settles its port
 * before the socket is opened, because the socket is bound to it; a client opens its socket first
 * and then settles which server to reach. The name, the addresses and the client's port already in
 * netconf are kept, so a later call asks only for what is still unset. A client step that is
 * cancelled or fails closes the sockets again.
 */
#include <cctype>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/base/okmsg.h"
#include "net/packet/packet.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"
#include "core/base/dialogs.h"

netconfrec netconf;

static const char *const NONAME = "Za. Doderirav";

// The server's port: the command line's, or asked until a usable one comes.
// 0 when the user cancelled.
static int serverport(int *asked)
{
    *asked = 0;
    // A usable port from the settings skips the loop and leaves asked at 0, which keeps tcp_setup
    // from printing the address line.
    int port = settings.port;
    while (port < 1024 || port > 65535) {
        int n = inpnbr(1024, 65535, "Enter port number (1024-65535)");
        if (n == -2) return 0;
        *asked = 1;
        if (n >= 1024 && n <= 65535 && n != 6000)
            port = n;
        else
            OkMsg("That port number cannot be used. Choose another.");
    }
    return port;
}

static void thiscomputer(int serve)
{
    if (!netconf.myname[0]) {
        // s_hostname may write up to 101 bytes, so it gets a buffer of its own; strcpyn then cuts
        // the name to the 26 bytes of myname.
        char name[101];
        s_hostname(name);
        strcpyn(netconf.myname, name, sizeof netconf.myname);
    }
    dbgprint("get ipadr\n");
    if (serve && !netconf.myip[0]) {
        s_myip(netconf.myip);
        if (!netconf.myip[0]) inpline("Enter the IP address of this computer", netconf.myip, 25, 0, 1);
    }
    dbgprint("  done (%s)\n", netconf.myip);
    if (!netconf.myname[0]) {
        inpline("Enter a name for your computer", netconf.myname, 25, 0, 1);
        if (!netconf.myname[0]) strcpyn(netconf.myname, NONAME, sizeof netconf.myname);
    }
}

static void remember(const char *file, const char *text)
{
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/%s", confpath, file);
    writestrfile(path, text);
}

static void offer(const char *file)
{
    char path[PATHLEN];
    snprintf(path, sizeof path, "%s/%s", confpath, file);
    // An unreadable file clears defaultentry, or the prompt would offer what an earlier one left
    // there.
    if (!readshorttext(path, defaultentry, sizeof defaultentry)) defaultentry[0] = 0;
}

// The client's server: its address, looked up when it is a name, and its
// port. 0 (sockets closed) when the user cancelled or the name is unknown.
static int whichserver()
{
    // What was typed at a prompt is offered at the next one; what the
    // command line gave is not kept.
    bool typed = false;
    if (!netconf.server[0]) {
        if (settings.ipadr[0]) {
            strcpyn(netconf.server, settings.ipadr, sizeof netconf.server);
        } else {
            offer("ipadr.old");
            if (inpline("Enter IP address of the Server", netconf.server, 100, 1, 1) != 1) netconf.server[0] = 0;
            typed = true;
        }
    }
    if (!netconf.server[0]) {
        socket_closeall();
        return 0;
    }
    if (!isdigit(static_cast<unsigned char>(netconf.server[0]))) {
        dbgprint("Performing namelookup...\n");
        int found = s_namelookup(netconf.server, netconf.ip, sizeof netconf.ip);
        dbgprint("namelookup %d %s\n", found, found ? netconf.ip : "");
        if (!found) {
            socket_closeall();
            OkMsg("%s could not be found. Make sure you entered the correct address", netconf.server);
            // Cleared so that the next call starts again from the settings or the prompt.
            netconf.server[0] = 0;
            return 0;
        }
    } else {
        strcpyn(netconf.ip, netconf.server, sizeof netconf.ip);
    }
    // This waits for the lookup, so a name that could not be found is not offered next time.
    if (typed) remember("ipadr.old", netconf.server);
    bool asked = false;
    while (netconf.port < 1024) {
        offer("portnbr.old");
        int n = inpnbr(1024, 65535, "Enter port number of the Server");
        if (n == -2) {
            socket_closeall();
            return 0;
        }
        // An answer below 1024 other than the cancelling -2 leaves the port as it was, and the
        // loop asks again.
        if (n >= 1024) netconf.port = n;
        asked = true;
    }
    if (asked) {
        char text[16];
        snprintf(text, sizeof text, "%d", netconf.port);
        remember("portnbr.old", text);
    }
    return 1;
}

int tcp_setup(int serve)
{
    netconf.serve = serve;
    int asked = 0;
    if (serve) {
        netconf.port = serverport(&asked);
        if (!netconf.port) return 0;
    } else if (netconf.port == 0) {
        netconf.port = settings.port;
    }
    // For a client netconf.port is the server's port, so its own socket gets 0 and the system
    // picks a local one.
    if (!socket_init(serve ? netconf.port : 0, serve)) return -1;
    tcp_init();
    thiscomputer(serve);
    if (!serve && !whichserver()) return 0;
    if (serve && asked && settings.textonly) printf("IP address: %s  Port number: %d\n", netconf.myip, netconf.port);
    return 1;
}
