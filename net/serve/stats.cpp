/*
 * Records which nations played each hosted turn and words the entries for display. update_stats
 * adds a row from the world file's turn, the orders files and the controllers in kingdom;
 * activityline turns one value of such a row into text.
 */
#include "net/serve/stats.h"

#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/state/kingdoms.h"

netstatsrec netstats = {{}, -1, 0};

void update_stats(const char *gname)
{
    // A full table drops its oldest row and last stays where it is; before that last grows from
    // -1, so the first call fills row 0.
    if (netstats.last == NETSTATROWS - 1)
        memmove(netstats.row[0], netstats.row[1], sizeof netstats.row[0] * (NETSTATROWS - 1));
    else
        netstats.last++;
    int *row = netstats.row[netstats.last];
    int turn = 0;
    FILE *f = readfileheader(gname, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
    if (!f) {
        fatal("update_stats: can't read fthrlnd");
        return;
    }
    fclose(f);
    netstats.lastturn = turn;
    for (int n = 0; n < 80; n++) {
        int fturn = 0;
        FILE *g = readplayerheader(gname, 0, turn, 0, n, &fturn, nullptr, nullptr, nullptr);
        int ctrl = kingdom[n].controller;
        dbgprint("fil%d turn%d reg%d\n", g != nullptr, turn, ctrl);
        if (g) fclose(g);
        // An orders file counts first, whoever controls the nation. Without one, controller 1
        // gives 0, controller 2 gives -1 and the rest -2, for which activityline returns 0 and an
        // empty text.
        row[n] = g ? 1 : ctrl == 1 ? 0 : ctrl == 2 ? -1 : -2;
    }
}

int activityline(int value, int n, int turn, char *out, int size)
{
    out[0] = 0;
    if (n < 0 || n >= 80) return 0;
    const char *name = nation[n].name;
    switch (value) {
    case 1: snprintf(out, size_t(size), "%s played turn %d", name, turn); return 1;
    case 0: snprintf(out, size_t(size), "%s didn't play turn %d", name, turn); return 2;
    case -1: snprintf(out, size_t(size), "%s is computer controlled", name); return 3;
    default: return 0;
    }
}
