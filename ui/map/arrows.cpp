/*
 * Turns arrows into marks with a length, an angle and a stage of growth. landarrowmarks finds the
 * screen points of two provinces and hands each pair to maparrowmark, which appends to the current
 * mark list. The two Add functions clear that list before filling it and putting it out, so
 * calling them while marks are being gathered loses those marks.
 */
#include "ui/map/arrows.h"

#include <algorithm>

#include "core/base/clock.h"
#include "core/base/pointangle.h"
#include "core/state/gameinfo.h"
#include "ui/map/mapmarks.h"
#include "ui/map/mapview.h"

constexpr int SPR_ARROWS = 25;

void landarrowmarks(int from, int to, int sprite, int start, float size)
{
    // With wraparound the loops run from -1 to 1 both ways, giving nine arrows; without it, just
    // one.
    int n = gameinfo.wraparound ? 1 : 0;
    // Whole pictures apart here, unlike the conversions' copies.
    float dx = mapview.w * mapview.zoom, dy = mapview.h * mapview.zoom;
    float x = L2Sx(from), y = L2Sy(from);
    for (int i = -n; i <= n; i++)
        for (int j = -n; j <= n; j++) {
            float sx = x + i * dx, sy = y + j * dy;
            maparrowmark(sx, sy, L2SxNear(to, sx, sy), L2SyNear(to, sx, sy), sprite, start, size);
        }
}

void maparrowmark(float x0, float y0, float x1, float y1, int sprite, int start, float size)
{
    float angle, dist;
    PointAngle(x0, y0, x1, y1, &angle, &dist);
    float length = dist;
    // Must precede the sprite change below, which would hide that this was a move arrow.
    if (sprite == ARROW_MOVE) length -= 0.9f * size;
    if (sprite == ARROW_NEIGHBOUR) length += 0.5f * size;
    float growth = 1;
    if (start != 0 && start != 1) {
        long long elapsed = (long long)getticks() - start;
        // An arrow of no length has nothing to grow along.
        float full = size > 0 ? dist * 100 / size : 0;
        // Growth takes dist * 100 / size ms: 200 long at size 20 takes one second. Past
        // ARROWGROWMS the arrow is at full length.
        if (elapsed >= 0 && elapsed <= ARROWGROWMS && full > 0) growth = std::min(float(elapsed) / full, 1.0f);
    }
    if (start != 0 && (sprite == ARROW_MOVE || sprite == ARROW_SNEAK)) sprite = ARROW_GROWING;
    mapmark *m = addmark(MK_ARROW, SPR_ARROWS, sprite, x0, y0, size, 0);
    m->p0 = length;
    m->p1 = angle;
    // The drawn length never falls below a tenth of the size, even at the start of growth.
    m->p2 = std::max(size * 0.1f, growth * length);
    m->p3 = 0.2f + 0.6f * growth;
}

void AddLandArrows(int from, int to, int sprite, int start, float size)
{
    clearmarks();
    landarrowmarks(from, to, sprite, start, size);
    putmarks(marks());
}

void AddMapArrow(float x0, float y0, float x1, float y1, int sprite, int start, float size)
{
    clearmarks();
    maparrowmark(x0, y0, x1, y1, sprite, start, size);
    putmarks(marks());
}
