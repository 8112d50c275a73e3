/*
 * Picks a row of distances by detail level, scales part of it by a percentage and spreads it over
 * the camera, terrain and scenery settings. SetBattleDetail adds the particle limit, and a static
 * initialiser hooks SetViewDistances into scenehooks.
 */
#include "gfx/terrain/detail.h"

#include "gfx/frame/frame.h"
#include "gfx/gl/views.h"
#include "gfx/particles/particles.h"
#include "gfx/terrain/hfdraw.h"

detaildistrec detaildist = {{50, 90, 250, 350}, 25};

namespace {
// Columns: view, terrain 1-3, scenery 1-4. A set bit of `scaled` (bit k for
// column k) scales that column by the percentage.
struct detailrow {
    int level;  // the row holds from this level up
    float v[8];
    unsigned scaled;
};
// Highest level first; the last row's -9999 ends the search for levels below 8.
const detailrow rows[] = {
    {15, {600, 9999, 9999, 9999, 600, 600, 600, 600}, 0x00},
    {14, {550, 9999, 9999, 150, 125, 175, 350, 550}, 0x70},
    {12, {500, 350, 250, 150, 75, 125, 300, 400}, 0xff},
    {10, {450, 180, 140, 100, 50, 90, 250, 350}, 0xfe},
    {8, {350, 140, 100, 60, 40, 90, 140, 140}, 0xfe},
    {-9999, {250, 100, 70, 40, -9999, 50, 100, 100}, 0xee},
};
}  // namespace

void SetViewDistances(int level, int pct)
{
    if (level < 0) level = 10;
    const detailrow *r = rows;
    while (level < r->level) r++;
    float p = float(pct) / 100.0f, v[8];
    // At level 10 and 50 per cent, mask 0xfe leaves the view at 450 but halves terrain 180 to 90.
    // The last row's 0xee keeps its -9999 mark unscaled.
    for (int k = 0; k < 8; k++) v[k] = r->scaled & (1u << k) ? r->v[k] * p : r->v[k];
    viewdistance = v[0];
    terraindist.view = v[0];
    for (int k = 0; k < 3; k++) terraindist.detail[k] = v[1 + k];
    for (int k = 0; k < 4; k++) detaildist.scenery[k] = v[4 + k];
    detaildist.vegetation = level >= 8 ? v[4] * 0.5f : -9999;
}

void SetBattleDetail(int level)
{
    if (level < 0) level = 10;
    SetViewDistances(level, frame.detailpct);
    // Level 14 gives 28000, level 15 jumps to 100000.
    setmaxparts(level >= 15 ? 100000 : level >= 10 ? level * 2000 : 10000);
}

[[maybe_unused]] static const int registered = (scenehooks.viewdistances = SetViewDistances, 0);
