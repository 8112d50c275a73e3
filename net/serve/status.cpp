/*
 * Turns the server's state into text for display: a block with the game, the timer and the
 * nations, and single lines for the hosting countdown, a nation's status and the address. The
 * functions read shared globals such as hosttimer, kingdom and serverplayed and write into the
 * caller's buffer. Controllers 1 and -2 are treated alike as humans and 2 as the computer; other
 * values give no text.
 */
#include <cstdio>
#include <cstring>

#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "net/serve/schedule.h"
#include "net/serve/server.h"
#include "net/serve/serverscreens.h"
#include "net/setup/netconf.h"
#include "net/sock/socket.h"

void statustext(char *out, int size)
{
    char part[120];
    snprintf(out, size, "%s, Connections %d, ", servergame, socket_count());
    // Adding 59 minutes rounds up, except within the first minute past the hour: 3600001 gives 1h,
    // 3660000 gives 2h. The LL keeps the sum from overflowing an int.
    if (hosttimer > 3600000)
        snprintf(part, sizeof part, "Time %dh ", int((hosttimer + 3540000LL) / 3600000));
    else if (hosttimer < 2)
        snprintf(part, sizeof part, "No timer ");
    else
        snprintf(part, sizeof part, "Time %dm ", int((hosttimer + 59000LL) / 60000));
    strcatn(out, part, size);
    if (hostsched.quickhost) strcatn(out, "(quick host)", size);
    strcatn(out, "\n", size);
    for (int n = 0; n < 80; n++) {
        int ctrl = kingdom[n].controller;
        const char *name = nation[n].shortname;
        if (ctrl == 1 || ctrl == -2)
            snprintf(part, sizeof part, "%s%s%s", claimedby(n) >= 0 ? "*" : "", name, serverplayed[n] ? "+ " : "- ");
        else if (ctrl == 2)
            snprintf(part, sizeof part, "(%s) ", name);
        else
            continue;
        strcatn(out, part, size);
    }
    strcatn(out, "\n", size);
}

const serverscreensrec *serverscreens = nullptr;

void hostingwindowtext(int t, char *out, int size)
{
    // Exactly 60000 is still shown in minutes; below it seconds round up, so 59001 gives 60 and 2
    // gives 1.
    if (t > 3600000)
        snprintf(out, size_t(size), "%d hours until next hosting", int((t + 3540000LL) / 3600000));
    else if (t >= 60000)
        snprintf(out, size_t(size), "%d minutes until next hosting", int((t + 59000LL) / 60000));
    else if (t >= 2)
        snprintf(out, size_t(size), "%d seconds until next hosting", int((t + 999LL) / 1000));
    else
        out[0] = 0;
}

int serverstatusline(int n, char *out, int size)
{
    out[0] = 0;
    // Tested before the arrays are indexed; out is already empty, so a bad number gives an empty
    // line and kind 0.
    if (n < 0 || n >= 80) return 0;
    int ctrl = kingdom[n].controller;
    const char *name = nation[n].name;
    if ((ctrl == 1 || ctrl == -2) && serverplayed[n]) {
        snprintf(out, size_t(size), "%s has played its turn", name);
        return 1;
    }
    if (ctrl == 1 || ctrl == -2) {
        snprintf(out, size_t(size), "%s has not played its turn", name);
        return 2;
    }
    if (ctrl == 2) {
        snprintf(out, size_t(size), "%s is computer controlled", name);
        return 3;
    }
    return 0;
}

void serveraddressline(const char *portword, char *out, int size)
{
    // The loopback address is of no use to a player on another computer, so it is shown as
    // unknown.
    const char *ip = strcmp(netconf.myip, "127.0.0.1") == 0 ? "???" : netconf.myip;
    snprintf(out, size_t(size), "IP address: %s  %s: %d", ip, portword, netconf.port);
}
