// The nations' passwords as the player gives them, and the upload of
// finished orders.
#include <cstdint>
#include <cstdio>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/str.h"
#include "net/client/client.h"
#include "net/client/clientsteps.h"
#include "net/client/screens.h"
#include "net/packet/packet.h"
#include "net/serve/messages.h"
#include "net/serve/serverclock.h"
#include "net/transfer/transfer.h"

// Sending orders runs through one routine: it gets the nation's password, sends the password and
// the orders file in one packet, then blocks for the acknowledgement. The password is kept in
// clientnation between uploads, so the player is asked again only while it is empty. Without
// screens set, the first use ends in fatal.
const clientscreensrec *clientscreens = nullptr;

const clientscreensrec &screens()
{
    if (!clientscreens) fatal("tcpc: no screens to ask");
    return *clientscreens;
}

int elapsedsince(uint32_t &mark)
{
    uint32_t now = serverclock.ticks();
    // The unsigned difference survives the clock's wraparound: a mark of 0xFFFFFFF0 and a now of
    // 0x10 give 32 ms.
    int32_t step = int32_t(now - mark);
    mark = now;
    return step < 0 ? 0 : step > 5000 ? 5000 : int(step);
}

// What the player types is at most this long.
constexpr int TYPEDPASSLEN = 20;

void askpass(int n)
{
    clientnationrec &c = clientnation[n];
    if (!c.passreq) {
        c.password[0] = 0;
        return;
    }
    if (c.password[0]) return;
    char name[100], title[200], typed[TYPEDPASSLEN + 1] = "";
    nationlabel(n, name, sizeof name);
    snprintf(title, sizeof title, "Enter password for %s", name);
    // A cancelled entry leaves the password empty; the upload still goes out with it, and the next
    // askpass asks again.
    if (screens().entry(title, typed, TYPEDPASSLEN) != 1) typed[0] = 0;
    strcpyn(c.password, typed, sizeof c.password);
}

void uploadorders(int n, bool inloop)
{
    askpass(n);
    tcp_newpacket();
    tcp_pb(MSG_ORDERS);
    tcp_pb(n);
    tcp_pstr(clientnation[n].password);
    tcp_put2hfile(clientgame.gname, n, -1);
    t_s_lzh(-1);
    if (inloop) dbgprint("  wait for 2h ack\n");
    waitastral();
    int kind = 0, stored = 0;
    if (!takebyte(kind) || kind != MSG_ORDERSACK || !takebyte(stored)) fatal("didn't get a 2h ack");
    if (inloop) dbgprint("  got 2h ack\n");
    char name[100], text[300];
    nationlabel(n, name, sizeof name);
    if (stored == 1) {
        snprintf(text, sizeof text, "2h file for %s has been uploaded", name);
    } else {
        if (inloop)
            snprintf(text, sizeof text, "password was incorrect!");
        else
            snprintf(text, sizeof text, "The password for %s was incorrect!", name);
        // askpass keeps a password that isn't empty, so a refused one must be cleared or each
        // later upload would repeat it unasked.
        clientnation[n].password[0] = 0;
    }
    screens().message(text);
}
