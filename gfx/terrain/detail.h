// How far the battle view sees and in how much detail, by the battle detail
// level and the frame function's adaptive percentage.
#pragma once

// The view distance itself is the camera's (viewdistance, gfx/gl/views.h).
struct detaildistrec {
    float scenery[4];  // draw distances of the four static scenery classes
    float vegetation;  // vegetation's distance; -9999 none
};
extern detaildistrec detaildist;

// The distances of a detail level (below 0 counts as 10) with the scaled
// entries at pct per cent: the view, the terrain's detail steps, scenery
// and vegetation.
void SetViewDistances(int level, int pct);
// The distances at the current percentage, then the particle limit.
void SetBattleDetail(int level);
