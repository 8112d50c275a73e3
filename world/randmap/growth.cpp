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
// of a walk reads one cache line. The words of 64 columns of 8 rows lie
// together, so that the lines around a province, where its walk will end,
// are few to ask for ahead.
struct Growth {
    std::vector<Shape> shape;
    std::vector<uint8_t> sea;  // per province
    int words = 0;
    std::vector<uint64_t> bb;  // per 64 x 8 pixels, per row: blanks, then below

    uint64_t *blankword(int x, int y)
    {
        return &bb[((size_t(y >> 3) * words + size_t(x >> 6)) * 8 + size_t(y & 7)) * 2];
    }
    void make()
    {
        shape.assign(size_t(nbrlands) + 1, Shape{});
        sea.assign(size_t(nbrlands) + 1, 0);
        for (int l = 1; l <= nbrlands; l++) sea[size_t(l)] = issea(l);
        words = (rmap.w + 63) / 64;
        bb.assign(size_t((rmap.h + 7) / 8) * words * 16, 0);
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
    // The lines of the blanks around the next province's centre, where its
    // walk will end, asked for while this walk runs.
    const int reach = std::max(int(rmap.mindist), 4);
    for (int i = 1; i <= nbrlands; i++) {
        if (i < nbrlands) {
            int cx = geo[i + 1].x, cy = geo[i + 1].y;
            for (int y = std::max(cy - reach, 0) & ~7; y <= std::min(cy + reach, rmap.h - 1); y += 8) {
                __builtin_prefetch(g.blankword(cx, y));
                __builtin_prefetch(g.blankword(cx, y) + 8);
            }
        }
        Shape &sh = g.shape[size_t(i)];
        // The shape stays as it is until the walk ends.
        const uint64_t *bits = sh.bits.data();
        const ptrdiff_t row = sh.rowbits();
        ptrdiff_t k = sh.index(geo[i].x, geo[i].y);
        // The bit index a pair of steps adds, by the pair's number.
        ptrdiff_t off[9];
        for (int a = 0; a < 3; a++)
            for (int b = 0; b < 3; b++) off[3 * a + b] = (a - 1) + (b - 1) * row;
        for (;;) {
            const uint8_t *p = da.pairs() + da.pos, *stop = da.pairs() + da.len - 1;
            bool out = false;
            while (p < stop) {
                k += off[*p];
                p += 2;
                if (!((bits[size_t(k >> 6)] >> (k & 63)) & 1)) {
                    out = true;
                    break;
                }
            }
            da.pos = int(p - da.pairs());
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

// The blank pixels of the raster as they were when a pass began, one bit a
// pixel; beside each word of them the blanks as they are now, during the
// pass, and which pixels lie below the sea (the two words a pick reads
// share a cache line); which pixels belong to a sea province. Per row, the
// words that may hold a province pixel with a blank in its 3 x 3 block: a
// word's pixels gain such a neighbour only when the word gains a province
// pixel, so a word leaves the set when a pass finds none there and comes
// back when a pixel of it is filled.
struct Blanks {
    int w = 0, h = 0, words = 0, actwords = 0;
    std::vector<uint64_t> bits;    // blanks when the pass began
    std::vector<uint64_t> now;     // per word: blanks now, below the sea level
    std::vector<uint64_t> seapix;  // pixels of sea provinces
    std::vector<uint64_t> active;  // per row, one bit a word
    std::vector<uint64_t> cols;    // per word: the columns of the picture
    std::vector<uint64_t> inner;   // per word: columns 1 .. w - 2
    std::vector<uint8_t> sea;      // per province
    std::vector<int> rowblanks;    // blanks per row, every column
    std::vector<int> rowprov;      // province pixels per row, columns 1 .. w - 2
    long all = 0, inside = 0;      // blanks, and those off the outer rows and columns
    // The pass's fills: the pixel's bit (word x 64 + bit), and the
    // province that took it (-1 when the raster has it already).
    struct fill {
        int64_t bit;
        int64_t province;
    };
    std::vector<fill> filled;
    size_t nfilled = 0;

    const uint64_t *row(int y) const { return bits.data() + size_t(y) * words; }
    size_t word(int x, int y) const { return size_t(y) * words + size_t(x >> 6); }
    bool isbelow(int x, int y) const { return (now[2 * word(x, y) + 1] >> (x & 63)) & 1; }
    bool blank(int x, int y) const { return (bits[word(x, y)] >> (x & 63)) & 1; }
    void activate(int x, int y) { active[size_t(y) * actwords + size_t(x >> 12)] |= 1ULL << ((x >> 6) & 63); }
    void make()
    {
        w = rmap.w;
        h = rmap.h;
        words = (w + 63) / 64;
        actwords = (words + 63) / 64;
        sea.assign(size_t(nbrlands) + 1, 0);
        for (int l = 1; l <= nbrlands; l++) sea[size_t(l)] = issea(l);
        bits.assign(size_t(h) * words, 0);
        now.assign(2 * size_t(h) * words, 0);
        seapix.assign(size_t(h) * words, 0);
        active.assign(size_t(h) * actwords, 0);
        rowblanks.assign(size_t(h), 0);
        rowprov.assign(size_t(h), 0);
        all = inside = 0;
        for (int y = 0; y < h; y++)
            for (int x = 0; x < w; x++) {
                uint64_t b = 1ULL << (x & 63);
                size_t i = word(x, y);
                if (rmap.heights[at(x, y)] < rmap.sealevel) now[2 * i + 1] |= b;
                int p = rmap.raster[at(x, y)];
                if (p > 0 && p <= nbrlands && sea[size_t(p)]) seapix[i] |= b;
                bool in = x >= 1 && x <= w - 2;
                if (p != 0) {
                    rowprov[size_t(y)] += in;
                    activate(x, y);
                    continue;
                }
                bits[i] |= b;
                now[2 * i] |= b;
                rowblanks[size_t(y)]++;
                all++;
                inside += in && y >= 1 && y <= h - 2;
            }
        cols.assign(size_t(words), 0);
        inner.assign(size_t(words), 0);
        for (int x = 0; x < w; x++) {
            cols[size_t(x >> 6)] |= 1ULL << (x & 63);
            if (x >= 1 && x <= w - 2) inner[size_t(x >> 6)] |= 1ULL << (x & 63);
        }
        nfilled = 0;
    }
    // Room for n more fills.
    fill *room(size_t n)
    {
        if (nfilled + n > filled.size()) filled.resize(2 * (nfilled + n));
        return filled.data();
    }
    void take(int x, int y, int p)
    {
        rmap.raster[at(x, y)] = int16_t(p);
        uint64_t b = 1ULL << (x & 63);
        now[2 * word(x, y)] &= ~b;
        if (sea[size_t(p)]) seapix[word(x, y)] |= b;
        room(1)[nfilled++] = {int64_t(word(x, y)) * 64 + (x & 63), -1};
    }
    // The pass's fills become the blanks the next pass begins with.
    void endpass()
    {
        for (size_t i = 0; i < nfilled; i++) {
            int64_t wd = filled[i].bit >> 6;
            int y = int(wd / words), x = int(wd % words) * 64 + int(filled[i].bit & 63);
            bits[size_t(wd)] &= ~(1ULL << (x & 63));
            rowblanks[size_t(y)]--;
            all--;
            bool in = x >= 1 && x <= w - 2;
            rowprov[size_t(y)] += in;
            inside -= in && y >= 1 && y <= h - 2;
            activate(x, y);
        }
        nfilled = 0;
    }
};

// Where the processor can count the set bits of a word in one instruction,
// the passes are built for it too, and the program takes the build that
// runs on the processor it finds.
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__)
#define BITCOUNTING __attribute__((target_clones("popcnt", "default")))
#else
#define BITCOUNTING
#endif

// One FillBlanks pass. Every inner province pixel spends two draws on the
// neighbour it picks; only one with a blank in its 3 x 3 block can pick a
// blank, and the draws of the others are passed over unread. The picks
// hit and miss at random, so a pick is judged without a branch; the
// raster takes the pass's fills at its end (the provinces that take them
// are read from pixels the pass does not change).
BITCOUNTING static int fillpass(Blanks &bl, int a, int b)
{
    const int w = bl.w, h = bl.h, words = bl.words;
    const int64_t rowbits = int64_t(words) * 64;
    uint64_t *now = bl.now.data(), *seapix = bl.seapix.data();
    const size_t first = bl.nfilled;
    Rndcursor r;
    r.begin();
    for (int y = 1; y < h - 1; y++) {
        uint64_t *act = bl.active.data() + size_t(y) * bl.actwords;
        if (bl.rowblanks[size_t(y - 1)] + bl.rowblanks[size_t(y)] + bl.rowblanks[size_t(y + 1)] == 0)
            for (int i = 0; i < bl.actwords; i++) act[i] = 0;
        const uint64_t *up = bl.row(y - 1), *mid = bl.row(y), *dn = bl.row(y + 1);
        // The province pixels of the row not yet counted, and the first
        // word they may lie in.
        long left = bl.rowprov[size_t(y)];
        int counted = 0;
        for (int i = 0; i < bl.actwords; i++)
            for (uint64_t act1 = act[i]; act1; act1 &= act1 - 1) {
                int k = i * 64 + __builtin_ctzll(act1);
                for (; counted < k; counted++) {
                    long n = ones(~mid[counted] & bl.inner[size_t(counted)]);
                    r.index += 2 * n;
                    left -= n;
                }
                counted = k + 1;
                // The province pixels whose draws are still to come.
                uint64_t rest = ~mid[k] & bl.inner[size_t(k)];
                left -= ones(rest);
                auto blanks = [&](int kk) { return kk < 0 || kk >= words ? 0 : up[kk] | mid[kk] | dn[kk]; };
                uint64_t m = blanks(k);
                uint64_t front = rest & (m | m << 1 | m >> 1 | blanks(k - 1) >> 63 | blanks(k + 1) << 63);
                if (!front) {
                    act[i] &= ~(1ULL << (k & 63));
                    r.index += 2 * ones(rest);
                    continue;
                }
                const uint64_t seaword = seapix[size_t(y) * words + size_t(k)];
                // The bit of the pixel one up and one left of the word's
                // first, where a pick of (0, 0) lands.
                const int64_t corner = (int64_t(y - 1) * words + k) * 64 - 1;
                // The provinces of the word's pixels, read as the picks need
                // them from lines asked for now.
                const int16_t *prov = rmap.raster + int64_t(y) * w + k * 64;
                __builtin_prefetch(prov);
                __builtin_prefetch(prov + 63);
                Blanks::fill *fills = bl.room(64);
                size_t nf = bl.nfilled;
                for (; front; front &= front - 1) {
                    int j = __builtin_ctzll(front);
                    r.index += 2 * ones(rest & ((1ULL << j) - 1));
                    rest &= ~((2ULL << j) - 1);
                    int dy, dx;
                    r.take3(dy, dx);
                    int64_t t = corner + j + dy * rowbits + dx;
                    const uint64_t *nw = now + 2 * (t >> 6);
                    int s = int(t & 63);
                    unsigned hit = (nw[0] >> s) & 1, low = (nw[1] >> s) & 1, sp = (seaword >> j) & 1;
                    // A land province takes a pixel below the sea, and a sea
                    // province one above it, only on a draw.
                    unsigned need = hit & (sp ^ low);
                    unsigned got = r.peek(100) < (sp ? b : a);
                    r.index += need;
                    unsigned take = hit & (got | (need ^ 1));
                    fills[nf] = {t, prov[j]};
                    nf += take;
                    uint64_t mask = uint64_t(0) - take;
                    now[2 * (t >> 6)] &= ~(mask & (1ULL << s));
                    seapix[t >> 6] |= mask & (uint64_t(sp) << s);
                }
                bl.nfilled = nf;
                r.index += 2 * ones(rest);
            }
        r.index += 2 * left;
    }
    r.end();
    for (size_t i = first; i < bl.nfilled; i++) {
        int64_t wd = bl.filled[i].bit >> 6;
        int y = int(wd / words), x = int(wd % words) * 64 + int(bl.filled[i].bit & 63);
        rmap.raster[at(x, y)] = int16_t(bl.filled[i].province);
    }
    return int(bl.inside);
}

// One FillBlanks2 pass over the blanks; a blank with no province pixel in
// its 3 x 3 block draws nothing.
BITCOUNTING static int fill2pass(Blanks &bl, int a, int b)
{
    const int w = bl.w, h = bl.h, words = bl.words;
    std::vector<uint64_t> prov(size_t(3) * words);
    // Row r's province pixels, in slot r % 3.
    auto provrow = [&](int r) {
        uint64_t *d = prov.data() + size_t(r % 3) * words;
        const uint64_t *s = bl.row(r);
        for (int k = 0; k < words; k++) d[k] = ~s[k] & bl.cols[size_t(k)];
    };
    provrow(0);
    if (h > 1) provrow(1);
    for (int y = 0; y < h; y++) {
        if (y + 1 < h && y >= 1) provrow(y + 1);
        if (!bl.rowblanks[size_t(y)]) continue;
        const uint64_t *mid = bl.row(y);
        for (int k = 0; k < words; k++) {
            if (!mid[k]) continue;
            auto spread = [&](int r) {
                const uint64_t *p = prov.data() + size_t(r % 3) * words;
                uint64_t m = p[k];
                return m | m << 1 | (k > 0 ? p[k - 1] >> 63 : 0) | m >> 1 | (k + 1 < words ? p[k + 1] << 63 : 0);
            };
            uint64_t cand = spread(y);
            if (y > 0) cand |= spread(y - 1);
            if (y + 1 < h) cand |= spread(y + 1);
            for (cand &= mid[k]; cand; cand &= cand - 1) {
                int x = k * 64 + __builtin_ctzll(cand);
                bool below = bl.isbelow(x, y);
                bool done = false;
                for (int yy = y - 1; yy <= y + 1 && !done; yy++) {
                    if (yy < 0 || yy >= h) continue;
                    for (int xx = x - 1; xx <= x + 1 && !done; xx++) {
                        if (xx < 0 || xx >= w || bl.blank(xx, yy)) continue;
                        int p = rmap.raster[at(xx, yy)];
                        if (p <= 0 || rnd(100) >= a) continue;
                        bool take = !bl.sea[size_t(p)] ? !below || rnd(100) < 40 : below || rnd(100) < b;
                        if (take) {
                            bl.take(x, y, p);
                            done = true;
                        }
                    }
                }
            }
        }
    }
    return int(bl.all);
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
