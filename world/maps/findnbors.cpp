// Province neighbours read off the picture: two provinces are neighbours
// when most of five lines between their centres cross at most one border.
#include <cstdlib>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "core/state/lands.h"
#include "world/maps/bigmap.h"
#include "world/maps/nbors.h"

float provdist(int a, int b)
{
    fatalif(a <= 0 || b <= 0 || a >= MAXLANDS || b >= MAXLANDS, "bad provdist");
    float dx = float(geo[a].x - geo[b].x), dy = float(geo[a].y - geo[b].y);
    return dx * dx + dy * dy;
}

int borderpixel(int x, int y)
{
    if (!bigmap.px) return 0;
    if (x < 0) x = 0;
    if (x > bigmap.w - 1) x = bigmap.w - 1;
    if (y < 0) y = 0;
    if (y > bigmap.h - 1) y = bigmap.h - 1;
    const uint8_t *p = bigmap.px + (size_t(y) * bigmap.w + x) * 4;
    int r = p[0], g = p[1], b = p[2];
    float m = float(r + g + b) * 0.33333334f;
    return r > 1.2 * m && g < 0.9 * m && b < 0.9 * m;
}

// The border test of every pixel, made once per picture: the line walks
// test each pixel many times over. One bit a pixel keeps the walks in the
// cache.
static struct {
    uint8_t *bits = nullptr;
    int gen = -1;
} mask;

static const uint8_t *bordermask()
{
    if (!bigmap.px) return nullptr;
    if (mask.bits && mask.gen == bigmap.gen) return mask.bits;
    if (mask.bits) myfree(mask.bits);
    size_t n = size_t(bigmap.w) * bigmap.h;
    mask.bits = static_cast<uint8_t *>(mymalloc(int(n / 8 + 1)));
    memset(mask.bits, 0, n / 8 + 1);
    for (int y = 0; y < bigmap.h; y++)
        for (int x = 0; x < bigmap.w; x++) {
            size_t i = size_t(y) * bigmap.w + x;
            if (borderpixel(x, y)) mask.bits[i >> 3] |= uint8_t(1 << (i & 7));
        }
    mask.gen = bigmap.gen;
    return mask.bits;
}

int crossings(int x0, int y0, int x1, int y1, int cooldown)
{
    const uint8_t *bits = bordermask();
    int mw = bigmap.w, mh = bigmap.h;
    // A line whose ends lie inside the picture stays inside it.
    bool inside = x0 >= 0 && y0 >= 0 && x1 >= 0 && y1 >= 0 && x0 < mw && x1 < mw && y0 < mh && y1 < mh;
    auto border = [&](int x, int y) {
        if (!bits) return false;
        if (!inside) {
            x = x < 0 ? 0 : x >= mw ? mw - 1 : x;
            y = y < 0 ? 0 : y >= mh ? mh - 1 : y;
        }
        size_t i = size_t(y) * mw + x;
        return ((bits[i >> 3] >> (i & 7)) & 1) != 0;
    };
    int dx = x1 - x0, dy = y1 - y0;
    int steps = abs(dy) >= abs(dx) ? abs(dy) : abs(dx);
    if (steps > 4999) return 99;
    int crossed = 0, c = cooldown;
    // x0 + dx * i / steps (truncated towards zero) kept as a quotient and a
    // remainder that each step moves on, as the division would give them.
    int ax = abs(dx), ay = abs(dy), sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
    int qx = 0, rx = 0, qy = 0, ry = 0;
    for (int i = 1; i < steps; i++) {
        rx += ax;
        if (rx >= steps) {
            rx -= steps;
            qx++;
        }
        ry += ay;
        if (ry >= steps) {
            ry -= steps;
            qy++;
        }
        int x = x0 + sx * qx, y = y0 + sy * qy;
        if (border(x, y)) {
            if (c > 0) {
                c--;
            } else {
                crossed++;
                if (crossed > 1) break;
                c = 25;
            }
        } else if (c > 0) {
            c -= 5;
        }
    }
    return crossed > 2 ? 2 : crossed;
}

void FPN(int a, float maxdist)
{
    dbgprint("FPN %d\n", a);
    fatalif(a < 0 || a > 1504, "FPN bad l");
    for (int p = 1; p <= nbrlands; p++) {
        if (p == a || provdist(a, p) > maxdist) continue;
        // Three lines that cross twice decide against; lines that can no
        // longer change the verdict are walked only for the level-2 log.
        int twice = 0;
        for (int k = -2; k <= 2 && twice < 3; k++) {
            if (dbglevel < 2 && twice + (3 - k) < 3) break;
            if (crossings(geo[a].x + 4 * k, geo[a].y + k, geo[p].x + k, geo[p].y + 4 * k, 0) > 1) twice++;
        }
        if (twice >= 3) continue;
        if (twice == 0) dbgprint2(" prov %d and %d are nbors\n", a, p);
        else dbgprint2(" prov %d and %d are nbors (not unanimous)\n", a, p);
        addnbor(a, p);
        addnbor(p, a);
    }
}

void FindNbors()
{
    dbgprint("FindNbors (hl%d)\n", nbrlands);
    float lo = 99999, hi = 0;
    for (int a = 1; a <= nbrlands; a++)
        for (int b = 1; b <= nbrlands; b++) {
            if (a == b) continue;
            float d = provdist(a, b);
            if (d < lo) lo = d;
            if (d > hi) hi = d;
        }
    float gooddist = lo + (hi - lo) * 0.05f;
    dbgprint(" gooddist=%f\n", gooddist);
    for (int a = 1; a <= nbrlands; a++) FPN(a, gooddist);
    dbgprint(" done\n");
}
