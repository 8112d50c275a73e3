/*
 * Gives odd rows a coloured back panel and ends a screen with its exit button; openstripe and
 * closestripe need the same row number to pair up.
 */
#include "ui/stats/statframe.h"

#include "core/content/nation.h"
#include "gfx/window/input.h"
#include "ui/stats/stats.h"
#include "ui/toolkit/gui.h"

void openstripe(int row)
{
    if (row % 2) AddPanelBack(0.7f, 0.3f, 0.2f, 0.4f);
}

void closestripe(int row)
{
    if (row % 2) AddPanelBack(0, 0, 0, 0);
}

void addexit(int fkey)
{
    BoxAlign(IT_CENTRE);
    SetTextScale(1);
    AddGap(2);
    AddBoxText(STAT_EXIT, "Exit");
    AddShortcut(STAT_EXIT, key_escape);
    AddShortcut(STAT_EXIT, key_return);
    // Any other number adds no F-key.
    if (fkey >= 1 && fkey <= 12) AddShortcut(STAT_EXIT, key_f[fkey]);
}

const char *nationname(int n) { return n >= 0 && n < MAXNATION ? nation[n].name : ""; }
