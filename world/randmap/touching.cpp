// Which provinces of a random map touch, and the counts the map file asks.
#include <algorithm>
#include <cstring>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/base/progressbox.h"
#include "world/maps/nbors.h"
#include "world/randmap/provinces.h"
#include "world/randmap/rmalloc.h"
#include "world/randmap/rmapstate.h"

static inline size_t at(int x, int y) { return size_t(y) * size_t(rmap.w) + size_t(x); }
static inline bool issea(int p) { return (geo[p].spec & GEO_SEA) != 0; }

// The search window and the contacts that make two provinces neighbours.
static int reach() { return int(15 * rmap.mindist); }
static bool enough(int contacts) { return contacts > 10 || float(contacts) > 0.05f * rmap.mindist; }
static bool inreach(int a, int b)
{
    int L = reach(), dx = geo[a].x - geo[b].x, dy = geo[a].y - geo[b].y;
    return dx >= -L && dx <= L && dy >= -L && dy <= L;
}

// The rows and columns a province's pixels lie in.
struct box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
};

// Walks a's window row by row, every second pixel, calling touch(q) once for
// each other province q beside a pixel of a. After each row, done() may end
// the walk; the walk also ends two rows past the last row that held a.
// Given the box of a's pixels, the walk starts at its first row and keeps
// to its columns: outside it the walk meets no pixel of a.
template <class Touch, class Done>
static void scanwindow(int a, Touch touch, Done done, const box *in = nullptr)
{
    int L = reach(), ax = geo[a].x, ay = geo[a].y;
    int xs = ax - L / 2 < 1 ? 1 : ax - L / 2;
    int xe = ax + L / 2 < rmap.w - 2 ? ax + L / 2 : rmap.w - 2;
    int ys = ay - L / 2 < 1 ? 1 : ay - L / 2;
    int from = xs, to = xe;  // the columns looked at, before the row's parity
    if (in) {
        if (in->x1 < 0) return;
        ys = std::max(ys, in->y0);
        // The first column at or after the box's of the walk's parity is
        // found row by row below.
        from = std::max(xs, in->x0 - 1);
        to = std::min(xe, in->x1 + 1);
    }
    int last = -1;  // no row of a seen yet
    for (int y = ys; y <= rmap.h - 2; y++) {
        int x = xs + (y & 1);
        if (from > x) x += (from - x + 1) & ~1;
        for (; x < to; x += 2) {
            if (rmap.raster[at(x, y)] != a) continue;
            last = y;
            int q[4] = {rmap.raster[at(x + 1, y)], rmap.raster[at(x - 1, y)], rmap.raster[at(x, y + 1)],
                        rmap.raster[at(x, y - 1)]};
            for (int i = 0; i < 4; i++) {
                if (q[i] == a || q[i] <= 0) continue;
                bool seen = false;
                for (int k = 0; k < i; k++) seen |= q[k] == q[i];
                if (!seen) touch(q[i]);
            }
        }
        if (done()) return;
        if (last >= 0 && y - last > 1) return;
    }
}

int AreNbors(int a, int b)
{
    if (!inreach(a, b)) return 0;
    int contacts = 0;
    bool found = false;
    scanwindow(
        a, [&](int q) { contacts += q == b; }, [&] { return found = enough(contacts); });
    return found;
}

void FindAllNbors(int progress)
{
    int n = nbrlands;
    for (int l = 0; l <= n && l < MAXLANDS; l++) memset(geo[l].nbor, 0, sizeof geo[l].nbor);
    // One walk of a's window counts its contacts with every province: the
    // walk's end depends on a alone and the counts only grow, so each pair
    // is decided as AreNbors would decide it.
    std::vector<int> contacts(size_t(n) + 1, 0), seen;
    std::vector<box> boxes(size_t(n) + 1);
    for (int y = 0; y < rmap.h; y++) {
        const int16_t *row = rmap.raster + at(0, y);
        for (int x = 0; x < rmap.w;) {
            int p = row[x], x0 = x;
            while (x < rmap.w && row[x] == p) x++;
            if (p < 1 || p > n) continue;
            box &b = boxes[size_t(p)];
            b.x0 = std::min(b.x0, x0);
            b.x1 = std::max(b.x1, x - 1);
            b.y0 = std::min(b.y0, y);
            b.y1 = std::max(b.y1, y);
        }
    }
    for (int a = 1; a <= n; a++) {
        dbgprint2("  Nbors for %d\n", a);
        if (progress) progressbox("Random Map Generation", 100 * a / n, "Finding all neighbors");
        scanwindow(
            a,
            [&](int q) {
                if (q > n) return;
                if (contacts[q]++ == 0) seen.push_back(q);
            },
            [] { return false; }, &boxes[size_t(a)]);
        for (int b = a + 1; b <= n; b++)
            if (contacts[b] && inreach(a, b) && enough(contacts[b])) {
                addnbor(a, b);
                addnbor(b, a);
            }
        for (int q : seen) contacts[q] = 0;
        seen.clear();
    }
}

int ProvArea(int lnr)
{
    int64_t n = 0, total = int64_t(rmap.w) * rmap.h;
    for (int64_t i = 0; i < total; i++) n += rmap.raster[i] == lnr;
    return int(n);
}

int NoConnection(int a, int b)
{
    for (int i = 0; i < rmap.nnocon; i++)
        if ((rmap.nocon[i][0] == a && rmap.nocon[i][1] == b) || (rmap.nocon[i][0] == b && rmap.nocon[i][1] == a))
            return 1;
    return 0;
}

static int countnbors(int lnr, bool sea)
{
    int n = 0;
    for (int i = 0; i < 20 && geo[lnr].nbor[i] > 0; i++) {
        int k = geo[lnr].nbor[i];
        if (k != lnr && issea(k) == sea && !NoConnection(lnr, k)) n++;
    }
    return n;
}

int LandNbors(int lnr)
{
    fatalif(lnr < 0 || lnr > 1504, "LandNbors: bad lnr");
    return countnbors(lnr, false);
}

int SeaNbors(int lnr)
{
    fatalif(lnr < 0 || lnr > 1504, "SeaNbors: bad lnr");
    return countnbors(lnr, true);
}

int ContSize(int lnr)
{
    fatalif(lnr < 1 || lnr >= MAXLANDS, "ContSize2, bad lnr");
    static bool visited[MAXLANDS];
    memset(visited, 0, sizeof visited);
    std::vector<int> stack{lnr};
    visited[lnr] = true;
    int n = 0;
    while (!stack.empty()) {
        int p = stack.back();
        stack.pop_back();
        if (issea(p)) continue;
        n++;
        for (int i = 0; i < 20 && geo[p].nbor[i] > 0; i++) {
            int k = geo[p].nbor[i];
            if (k < MAXLANDS && !visited[k] && !issea(k)) {
                visited[k] = true;
                stack.push_back(k);
            }
        }
    }
    return n;
}
