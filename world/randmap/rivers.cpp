// Rivers of a random map: paths from a sea province uphill from province to
// province, drawn as meandering lines of water blobs that narrow upstream.
#include <cmath>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/rules/landquery.h"
#include "core/base/pointangle.h"
#include "core/base/progressbox.h"
#include "world/randmap/decor.h"
#include "world/randmap/rmapstate.h"

// Guards the raster read in RiverSegment, since the pen may wander off the picture.
static inline bool inside(int x, int y) { return x >= 0 && y >= 0 && x < rmap.w && y < rmap.h; }
static float centreheight(int l) { return MapHeight(geo[l].x, geo[l].y); }

// The river's pen: where it stands, its heading, width and step.
static struct {
    float x, y, heading, width, step;
} pen;

// Appends province a to rmap.river and recurses into a higher neighbour, so a path climbs strictly
// and cannot visit a province twice. It returns the index of the last province, and the caller
// must set riverlast to -1 first.
int RiverPath(int a)
{
    if (a < 1 || a > nbrlands) return rmap.riverlast;
    rmap.riverlast++;
    if (rmap.riverlast < MAXRIVERPATH) rmap.river[rmap.riverlast] = int16_t(a);
    for (int t = 0; t < 100; t++) {
        int c = randnbr(a);
        int c2 = randnbr(a);
        int c3 = randnbr(a);
        // Of three random neighbours the highest is kept; a draw below 1 counts as none.
        for (int next : {c2, c3})
            if (next >= 1 && (c < 1 || centreheight(next) > centreheight(c))) c = next;
        if (c < 1 || (geo[c].spec & (GEO_SEA | GEO_FRESHWATER)) || !(centreheight(c) > centreheight(a))) continue;
        // At index 14 the array is full, so the path ends here even though a higher neighbour was
        // found.
        if (rmap.riverlast > 13) break;
        RiverPath(c);
        break;
    }
    return rmap.riverlast;
}

// Moves the pen one step towards (ax, ay), bending the heading by at most turn radians and easing
// the width towards tw.
void RiverStep(float ax, float ay, float turn, float tw)
{
    float a, d;
    PointAngle(pen.x, pen.y, ax, ay, &a, &d);
    // A difference of more than half a turn is brought round by a full one, so the pen turns the
    // short way.
    if (fabsf(a - pen.heading) > 3.1415f) {
        if (pen.heading > 3.1415f) a += 6.283f;
        else a -= 6.283f;
    }
    if (a > pen.heading + turn) pen.heading += turn;
    else if (a < pen.heading - turn) pen.heading -= turn;
    else pen.heading = a;
    float dw = 0.01f * pen.step;
    if (tw > pen.width + dw) pen.width += dw;
    else if (tw < pen.width - dw) pen.width -= dw;
    else pen.width = tw;
    // Ten blobs a tenth of a step apart overlap into an unbroken line.
    for (int i = 0; i < 10; i++) {
        pen.x += 0.1f * pen.step * cosf(pen.heading);
        pen.y += 0.1f * pen.step * sinf(pen.heading);
        Shadow(pen.x, pen.y, pen.width, 54, 54, 130, 100);
    }
}

// Draws from (x0, y0) towards (mx, my) in at most 50 steps, leaving the pen where the next segment
// begins.
void RiverSegment(int lnr, int x0, int y0, float mx, float my, float tx, float ty, float tw)
{
    pen.x = float(x0);
    pen.y = float(y0);
    float d;
    PointAngle(pen.x, pen.y, mx, my, &pen.heading, &d);
    pen.step = 0.05f * rmap.mindist;
    bool right = mx >= float(x0), up = my >= float(y0), wasin = false;
    int J = 100, I = 0;
    for (int n = 0; n < 50; n++) {
        // The aim slides from the centre to the province after it, which rounds the bend: the
        // weights sum to 100, and after 34 steps only (tx, ty) counts.
        RiverStep((tx * float(I) + mx * float(J)) * 0.01f, (ty * float(I) + my * float(J)) * 0.01f, 0.1f, tw);
        J -= 3;
        I += 3;
        if (J < 1) {
            J = 0;
            I = 100;
        }
        bool passed = (right ? pen.x >= mx : pen.x <= mx) && (up ? pen.y >= my : pen.y <= my);
        if (passed) return;
        int px = int(pen.x), py = int(pen.y);
        // Leaving the province ends the segment only once the pen has been inside it, as it starts
        // in the previous one.
        bool in = inside(px, py) && rmap.raster[size_t(py) * size_t(rmap.w) + size_t(px)] == lnr;
        if (in) wasin = true;
        else if (wasin) return;
    }
}

void DrawCompleteRiver()
{
    int last = rmap.riverlast;
    dbgprint2(" DrawCompleteRiver %d\n", last);
    pen.x = float(geo[rmap.river[0]].x);
    pen.y = float(geo[rmap.river[0]].y);
    pen.width = 0.1f * rmap.mindist;
    for (int k = 0; k < last; k++) {
        int here = rmap.river[k + 1];
        dbgprint2("  %d -- %d\n", rmap.river[k], here);
        int j = int(0.1f * rmap.mindist);
        int dx = rnd(j) - j / 2;
        int dy = rnd(j) - j / 2;
        float mx = float(geo[here].x + dx), my = float(geo[here].y + dy);
        float tx = mx, ty = my;
        if (k + 2 <= last) {
            tx = float(geo[rmap.river[k + 2]].x);
            ty = float(geo[rmap.river[k + 2]].y);
        }
        // The target width falls from near 0.1 to 0.05 of mindist: with last = 4 it is 0.0875,
        // 0.075, 0.0625, then 0.05.
        float tw = 0.05f * rmap.mindist + float(last - k - 1) * 0.05f * rmap.mindist / float(last);
        RiverSegment(here, int(pen.x), int(pen.y), mx, my, tx, ty, tw);
        // RiverPath refuses freshwater provinces, so a later river cannot run through this one.
        geo[here].spec |= GEO_FRESHWATER;
    }
}

void MakeRivers(int amount, int progress)
{
    int n = nbrlands;
    // With 300 provinces and amount 100 there are 300 tries, and most is 6.
    long tries = long(n) * amount / 100, most = long(n) * amount / 5000, made = 0;
    for (long j = 0; j < tries; j++) {
        if (progress) progressbox("Random Map Generation", int(100 * j / n), "Creating rivers");
        int p = 1 + rnd(n);
        if (!(geo[p].spec & GEO_SEA)) continue;
        int v = randnbr(p);
        if (v < 1 || (geo[v].spec & GEO_SEA)) continue;
        rmap.riverlast = -1;
        int L = RiverPath(p);
        if (L >= MAXRIVERPATH) L = MAXRIVERPATH - 1;
        // L counts the land provinces after the sea: four or more pass, three pass a quarter of
        // the time, and the source must lie near mountain height.
        if ((L > 3 || (L > 2 && rnd(100) < 25)) && centreheight(rmap.river[L]) > 0.9f * rmap.mountlevel) {
            DrawCompleteRiver();
            if (++made > most) break;
        }
    }
}
