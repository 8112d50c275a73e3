/*
 * Passes requests for the god designer on to the window's hook, and answers without it when there
 * is no window, the game is text only or no hook is set.
 */
#include "world/gods/designer.h"

#include "core/base/notice.h"
#include "core/base/settings.h"
#include "core/state/kingdoms.h"

godboxesrec godboxes = {nullptr};

static bool shown() { return windowshown() && !settings.textonly; }

int dg(int n, int era, int standalone, const char *gname)
{
    if (!shown() || !godboxes.dg) return 0;
    return godboxes.dg(n, era, standalone, gname);
}

int designgods(int era, const char *gname)
{
    if (!shown()) return 1;
    for (int k = 0; k < MAXNATIONS; k++)
        if (kingdom[k].controller == 1) dg(k, era, 0, gname);
    return 1;
}
