#include "ui/battle/sqinfo.h"

#include "battle/setup/grid.h"
#include "ui/info/unitbox.h"
#include "ui/toolkit/areas.h"

void sqinfo(int x, int y)
{
    if (x < 0 || y < 0 || x >= bgsize.w || y >= bgsize.h || bg[x][y][0] < 0) return;
    // The square's units as the box's strip, ended by -1; read-only, since
    // the battle goes on after it.
    int sel[MAXSELECTION + 1];
    int n = 0;
    for (; n < BGSLOTS && n < MAXSELECTION && bg[x][y][n] >= 0; n++) sel[n] = bg[x][y][n];
    sel[n] = -1;
    // The press that picked the square is still held as the box comes up:
    // locked, it is not taken as a press on the line under the pointer
    // (the lock ends when the button is let go).
    SetClickLock(1);
    ustatbox(sel[0], sel, 0, UB_NORMAL);
}
