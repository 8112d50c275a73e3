#include "ui/battle/sqinfo.h"

#include "battle/setup/grid.h"

void sqinfo(int x, int y)
{
    if (x < 0 || y < 0 || x >= bgsize.w || y >= bgsize.h || bg[x][y][0] < 0) return;
}
