#include <cstdio>
#include <cstring>

#include "core/base/str.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "net/serve/schedule.h"
#include "net/serve/server.h"
#include "net/sock/socket.h"

void statustext(char *out, int size)
{
    char part[120];
    snprintf(out, size, "%s, Connections %d, ", servergame, socket_count());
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
