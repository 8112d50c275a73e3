// Growing the provinces of a random map over its raster. The draws of
// GrowStep and FillBlanks make the map, so every draw is taken in the
// order the plain walks take it; what is faster here is only how steps and
// pixels whose outcome is already known are passed over.
#include <algorithm>
#include <iterator>
#include <cstring>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/base/progressbox.h"
#include "world/randmap/drawahead.h"
#include "world/randmap/provinces.h"
#include "world/randmap/rmalloc.h"
#include "world/randmap/rmapstate.h"

static inline size_t at(int x, int y) { return size_t(y) * size_t(rmap.w) + size_t(x); }
static inline bool issea(int p) { return (geo[p].spec & GEO_SEA) != 0; }
static inline bool inside(int x, int y) { return x >= 0 && y >= 0 && x < rmap.w && y < rmap.h; }

// Whether province i takes the blank pixel its walk reached; a land province
// takes one below the sea level only on a draw.
template <class Draw>
static bool grows(int i, int x, int y, Draw draw)
{
    float hgt = rmap.heights[at(x, y)];
    if (issea(i)) return hgt < rmap.sealevel;
    return hgt >= rmap.sealevel || draw(100) < 30;
}

// The walks as written: from each centre, steps of s (rnd(3) - 1) in x and
// then in y until the walk leaves its province.
static int growplain(int s)
{
    int taken = 0;
    for (int i = 1; i <= nbrlands; i++) {
        int x = geo[i].x, y = geo[i].y;
        if (s == 2) {
            x &= ~1;
            y &= ~1;
        }
        for (;;) {
            int dx = s * (rnd(3) - 1);
            int dy = s * (rnd(3) - 1);
            x += dx;
            y += dy;
            if (!inside(x, y)) break;
            int16_t &v = rmap.raster[at(x, y)];
            if (v == i) continue;
            if (v == 0 && grows(i, x, y, rnd)) {
                v = int16_t(i);
                taken++;
            }
            break;
        }
    }
    return taken;
}

// The pixels of one province in a window around them, one bit a pixel: a
// walk inside its province tests only these few cache lines. While the
// provinces grow, a province's pixels change only by its own walks. The
// window's outer ring holds none of them, nor the centre the walks start
// from: a walk reaches the first pixel that is not its province's at most
// one step out of the province, still inside the window, so it needs no
// bounds test. A walk keeps its place as the bit index (row times rowbits
// plus column) and adds each step to it.
struct Shape {
    int x0 = 0, y0 = 0, w = 0, h = 0, words = 0;
    std::vector<uint64_t> bits;
    ptrdiff_t rowbits() const { return ptrdiff_t(words) * 64; }
    ptrdiff_t index(int x, int y) const { return ptrdiff_t(y - y0) * rowbits() + (x - x0); }
    bool inner(int x, int y) const { return x > x0 && y > y0 && x < x0 + w - 1 && y < y0 + h - 1; }
    void add(int x, int y)
    {
        if (!inner(x, y)) widen(x, y);
        ptrdiff_t i = index(x, y);
        bits[size_t(i >> 6)] |= 1ULL << (i & 63);
    }
    // A larger window whose inner part holds the point too, with room to
    // grow.
    void widen(int x, int y)
    {
        int nx0 = x0, ny0 = y0, nx1 = x0 + w, ny1 = y0 + h;
        if (w == 0) nx0 = nx1 = x, ny0 = ny1 = y;
        int mx = w / 2 + 8, my = h / 2 + 8;
        if (x <= nx0) nx0 = x - mx;
        if (x >= nx1 - 1) nx1 = x + 1 + mx;
        if (y <= ny0) ny0 = y - my;
        if (y >= ny1 - 1) ny1 = y + 1 + my;
        if (w == 0) nx0 -= 8, ny0 -= 8, nx1 += 8, ny1 += 8;
        Shape n;
        n.x0 = nx0;
        n.y0 = ny0;
        n.w = nx1 - nx0;
        n.h = ny1 - ny0;
        n.words = (n.w + 63) / 64;
        n.bits.assign(size_t(n.h) * n.words, 0);
        for (int yy = 0; yy < h; yy++)
            for (int xx = 0; xx < w; xx++)
                if ((bits[size_t(yy) * words + (xx >> 6)] >> (xx & 63)) & 1) {
                    ptrdiff_t i = n.index(xx + x0, yy + y0);
                    n.bits[size_t(i >> 6)] |= 1ULL << (i & 63);
                }
        *this = std::move(n);
    }
};

// What the walks need of the whole picture, one bit a pixel so that it
// stays in the cache: every province's shape, and which pixels are blank
// and which lie below the sea, their words side by side so that the end
// of a walk reads one cache line.
struct Growth {
    std::vector<Shape> shape;
    std::vector<uint8_t> sea;  // per province
    int words = 0;
    std::vector<uint64_t> bb;  // per word of a row: blanks, then below

    uint64_t *blankword(int x, int y) { return &bb[(size_t(y) * words + size_t(x >> 6)) * 2]; }
    void make()
    {
        shape.assign(size_t(nbrlands) + 1, Shape{});
        sea.assign(size_t(nbrlands) + 1, 0);
        for (int l = 1; l <= nbrlands; l++) sea[size_t(l)] = issea(l);
        words = (rmap.w + 63) / 64;
        bb.assign(size_t(rmap.h) * words * 2, 0);
        for (int y = 0; y < rmap.h; y++)
            for (int x = 0; x < rmap.w; x++) {
                uint64_t *w = blankword(x, y), b = 1ULL << (x & 63);
                int p = rmap.raster[at(x, y)];
                if (p >= 1 && p <= nbrlands) shape[size_t(p)].add(x, y);
                if (p == 0) w[0] |= b;
                if (rmap.heights[at(x, y)] < rmap.sealevel) w[1] |= b;
            }
        for (int l = 1; l <= nbrlands; l++)
            if (!shape[size_t(l)].inner(geo[l].x, geo[l].y)) shape[size_t(l)].widen(geo[l].x, geo[l].y);
    }
};

// The same walks, each inside its province's shape until it leaves it.
static int growfast(Drawahead &da, Growth &g)
{
    int taken = 0;
    for (int i = 1; i <= nbrlands; i++) {
        Shape &sh = g.shape[size_t(i)];
        // The shape stays as it is until the walk ends.
        const uint64_t *bits = sh.bits.data();
        const ptrdiff_t row = sh.rowbits();
        ptrdiff_t k = sh.index(geo[i].x, geo[i].y);
        for (;;) {
            const int8_t *st = da.steps();
            int pos = da.pos;
            const int stop = da.len - 1;
            bool out = false;
            while (pos < stop) {
                k += st[pos] + st[pos + 1] * row;
                pos += 2;
                if (!((bits[size_t(k >> 6)] >> (k & 63)) & 1)) {
                    out = true;
                    break;
                }
            }
            da.pos = pos;
            if (out) break;
            da.refill();
        }
        // Outside its shape a walk stands outside the picture, on a blank
        // or on another province.
        int x = sh.x0 + int(k % row), y = sh.y0 + int(k / row);
        if (!inside(x, y)) continue;
        uint64_t *w = g.blankword(x, y), b = 1ULL << (x & 63);
        if (!(w[0] & b)) continue;
        bool below = (w[1] & b) != 0;
        bool take = g.sea[size_t(i)] ? below : (!below || da.take(100) < 30);
        if (take) {
            rmap.raster[at(x, y)] = int16_t(i);
            w[0] &= ~b;
            sh.add(x, y);
            taken++;
        }
    }
    return taken;
}

int GrowStep(int s)
{
    if (s != 1) return growplain(s);
    Growth g;
    g.make();
    Drawahead da;
    da.begin();
    int n = growfast(da, g);
    da.end();
    return n;
}

// Set bits of a word, without asking the processor for an instruction it
// may not have.
static inline int ones(uint64_t m)
{
    m = m - ((m >> 1) & 0x5555555555555555ULL);
    m = (m & 0x3333333333333333ULL) + ((m >> 2) & 0x3333333333333333ULL);
    m = (m + (m >> 4)) & 0x0f0f0f0f0f0f0f0fULL;
    return int((m * 0x0101010101010101ULL) >> 56);
}

// The blank pixels of the raster as they were when a pass began (one bit
// a pixel), and the frontier: per row, in ascending columns, the province
// pixels that had a blank in their 3 x 3 block (possibly a few more).
struct Blanks {
    int w = 0, h = 0, words = 0;
    std::vector<uint64_t> bits;
    std::vector<uint64_t> live;   // blanks now, during the pass
    std::vector<uint64_t> below;  // below the sea level
    std::vector<uint8_t> sea;     // per province
    std::vector<int> rowblanks;  // blanks at columns 1 .. w - 2
    long inner = 0;
    std::vector<std::vector<int>> front, filled;

    bool blank(int x, int y) const { return (bits[size_t(y) * words + size_t(x >> 6)] >> (x & 63)) & 1; }
    bool blanknow(int x, int y) const { return (live[size_t(y) * words + size_t(x >> 6)] >> (x & 63)) & 1; }
    bool isbelow(int x, int y) const { return (below[size_t(y) * words + size_t(x >> 6)] >> (x & 63)) & 1; }
    bool blanknear(int x, int y) const
    {
        for (int yy = y - 1; yy <= y + 1; yy++) {
            if (yy < 0 || yy >= h) continue;
            for (int xx = x - 1; xx <= x + 1; xx++)
                if (xx >= 0 && xx < w && blank(xx, yy)) return true;
        }
        return false;
    }
    // Blanks of row y at columns x0 .. x1.
    int blanksin(int y, int x0, int x1) const
    {
        if (x1 < x0) return 0;
        const uint64_t *row = bits.data() + size_t(y) * words;
        int a = x0 >> 6, b = x1 >> 6, n = 0;
        for (int k = a; k <= b; k++) {
            uint64_t m = row[k];
            if (k == a) m &= ~0ULL << (x0 & 63);
            if (k == b && (x1 & 63) != 63) m &= (1ULL << ((x1 & 63) + 1)) - 1;
            n += ones(m);
        }
        return n;
    }
    void make()
    {
        w = rmap.w;
        h = rmap.h;
        words = (w + 63) / 64;
        bits.assign(size_t(h) * words, 0);
        rowblanks.assign(size_t(h), 0);
        inner = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (rmap.raster[at(x, y)] == 0) {
                    bits[size_t(y) * words + size_t(x >> 6)] |= 1ULL << (x & 63);
                    if (x >= 1 && x <= w - 2) {
                        rowblanks[size_t(y)]++;
                        if (y >= 1 && y <= h - 2) inner++;
                    }
                }
        live = bits;
        below.assign(size_t(h) * words, 0);
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (rmap.heights[at(x, y)] < rmap.sealevel) below[size_t(y) * words + size_t(x >> 6)] |= 1ULL << (x & 63);
        sea.assign(size_t(nbrlands) + 1, 0);
        for (int l = 1; l <= nbrlands; l++) sea[size_t(l)] = issea(l);
        front.assign(size_t(h), {});
        filled.assign(size_t(h), {});
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++)
                if (!blank(x, y) && blanknear(x, y)) front[size_t(y)].push_back(x);
    }
    void take(int x, int y, int p)
    {
        rmap.raster[at(x, y)] = int16_t(p);
        live[size_t(y) * words + size_t(x >> 6)] &= ~(1ULL << (x & 63));
        filled[size_t(y)].push_back(x);
    }
    // The raster as it was when the pass began.
    int before(int x, int y) const { return blank(x, y) ? 0 : rmap.raster[at(x, y)]; }
    void endpass()
    {
        for (int y = 0; y < h; y++) {
            for (int x : filled[size_t(y)]) {
                bits[size_t(y) * words + size_t(x >> 6)] &= ~(1ULL << (x & 63));
                if (x >= 1 && x <= w - 2) {
                    rowblanks[size_t(y)]--;
                    if (y >= 1 && y <= h - 2) inner--;
                }
            }
        }
        // New pixels join the frontier; pixels whose blanks are gone leave
        // it when the next pass meets them.
        for (int y = 0; y < h; y++) {
            std::vector<int> &nf = filled[size_t(y)];
            if (nf.empty()) continue;
            std::sort(nf.begin(), nf.end());
            std::vector<int> merged;
            merged.reserve(front[size_t(y)].size() + nf.size());
            std::merge(front[size_t(y)].begin(), front[size_t(y)].end(), nf.begin(), nf.end(),
                       std::back_inserter(merged));
            merged.erase(std::unique(merged.begin(), merged.end()), merged.end());
            front[size_t(y)].swap(merged);
        }
        for (auto &f : filled) f.clear();
    }
};

// One FillBlanks pass. Only a pixel with a blank in its 3 x 3 block can
// pick a blank neighbour; every other province pixel's two draws are
// spent unread.
static int fillpass(Blanks &bl, int a, int b)
{
    int w = rmap.w, h = rmap.h;
    long skip = 0;
    for (int y = 1; y < h - 1; y++) {
        int prevx = 0;
        std::vector<int> &front = bl.front[size_t(y)];
        size_t keep = 0;
        for (size_t k = 0; k < front.size(); k++) {
            int x = front[k];
            // A pixel with no blank left beside it is one of the others now.
            if (!bl.blanknear(x, y)) continue;
            front[keep++] = x;
            if (x < 1 || x > w - 2) continue;
            skip += 2L * ((x - prevx - 1) - bl.blanksin(y, prevx + 1, x - 1));
            prevx = x;
            int p = rmap.raster[at(x, y)];
            rndskip(skip);
            skip = 0;
            int ny = y - 1 + rnd(3);
            int nx = x - 1 + rnd(3);
            if (!bl.blanknow(nx, ny)) continue;
            bool below = bl.isbelow(nx, ny);
            bool take = !bl.sea[size_t(p)] ? !below || rnd(100) < a : below || rnd(100) < b;
            if (take) bl.take(nx, ny, p);
        }
        front.resize(keep);
        skip += 2L * ((w - 2 - prevx) - bl.blanksin(y, prevx + 1, w - 2));
    }
    rndskip(skip);
    return int(bl.inner);
}

// One FillBlanks2 pass over the blanks.
static int fill2pass(Blanks &bl, int a, int b)
{
    int blanks = 0;
    for (int y = 0; y < rmap.h; y++)
        for (int k = 0; k < bl.words; k++)
            for (uint64_t m = bl.bits[size_t(y) * bl.words + size_t(k)]; m; m &= m - 1) {
                int x = k * 64 + __builtin_ctzll(m);
                blanks++;
                bool below = bl.isbelow(x, y);
                bool done = false;
                for (int yy = y - 1; yy <= y + 1 && !done; yy++) {
                    if (yy < 0 || yy >= rmap.h) continue;
                    for (int xx = x - 1; xx <= x + 1 && !done; xx++) {
                        if (xx < 0 || xx >= rmap.w) continue;
                        int p = bl.before(xx, yy);
                        if (p <= 0 || rnd(100) >= a) continue;
                        bool take = !bl.sea[size_t(p)] ? !below || rnd(100) < 40 : below || rnd(100) < b;
                        if (take) {
                            bl.take(x, y, p);
                            done = true;
                        }
                    }
                }
            }
    return blanks;
}

int FillBlanks(int a, int b)
{
    Blanks bl;
    bl.make();
    return fillpass(bl, a, b);
}

int FillBlanks2(int a, int b)
{
    Blanks bl;
    bl.make();
    return fill2pass(bl, a, b);
}

void DivideWorld(int progress, int first)
{
    int64_t n = int64_t(rmap.w) * rmap.h;
    if (rmap.raster) myfree(rmap.raster);
    rmap.raster = static_cast<int16_t *>(rmalloc(n * 2, "the province raster"));
    memset(rmap.raster, 0, size_t(n) * 2);
    for (int l = 1; l <= nbrlands; l++)
        if (inside(geo[l].x, geo[l].y)) rmap.raster[at(geo[l].x, geo[l].y)] = int16_t(l);

    Growth g;
    g.make();
    Drawahead da;
    da.begin();
    float steps = 50 * rmap.mindist;
    for (int i = 0; float(i) < steps; i++) {
        if (progress && i % 64 == 0)
            progressbox("Random Map Generation", int(100 * float(i) / steps), "Expanding territories");
        growfast(da, g);
    }
    da.end();

    Blanks bl;
    bl.make();
    int c = fillpass(bl, 30, 1), c0 = c;
    bl.endpass();
    int64_t wh = int64_t(rmap.w) * rmap.h;
    while (c > 0) {
        if (progress) progressbox("Random Map Generation", int(100 * int64_t(c0 - c) / c0), "Dividing the world");
        if (c < 3 * (rmap.w + rmap.h)) {
            c = fill2pass(bl, 100, 50);
            dbgprint2("feblanks %d\n", c);
        } else if (c < wh / (first ? 20 : 50)) {
            c = fill2pass(bl, 60, 15);
            dbgprint2("eblanks %d\n", c);
        } else if (c < wh / 10) {
            c = fillpass(bl, 75, 5);
            dbgprint2("_blanks %d\n", c);
        } else {
            c = fillpass(bl, 30, 1);
            dbgprint2("blanks %d\n", c);
        }
        bl.endpass();
    }
}
