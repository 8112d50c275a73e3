/*
 * Paints the random map's RGBA picture in place in rmap.pic from the heights, the province raster
 * and the settings. ColorMap chooses the palette in cols and gives each pixel its base colour by
 * height; GroundNoise then blends spots and speckle over it, and DrawBorders darkens or lightens
 * the pixels near a province edge through BorderField. CentrePixels has to come last, because
 * PutPixel and BlendPixel both turn pure white into 254 and would wipe out a centre they touched.
 */
#include "world/randmap/picture.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/state/lands.h"
#include "core/base/progressbox.h"
#include "world/randmap/discs.h"
#include "world/randmap/rmalloc.h"
#include "world/randmap/rmapstate.h"

// Widened before multiplying, so the index of a very large map does not overflow an int.
static inline size_t at(int x, int y) { return size_t(y) * size_t(rmap.w) + size_t(x); }
static inline bool inside(int x, int y) { return x >= 0 && y >= 0 && x < rmap.w && y < rmap.h; }

static rmapcolours cols;
// The reference stays valid, but the next ColorMap changes the values behind it.
const rmapcolours &mapcolours() { return cols; }

static inline void notwhite(uint8_t *p) { rmapnotwhite(p); }

// Caps the channels at 255 only: a negative one would wrap in the byte, so callers pass 0 or more.
void PutPixel(int x, int y, int r, int g, int b, int a)
{
    if (!inside(x, y)) return;
    uint8_t *p = rmap.pic + at(x, y) * 4;
    p[0] = uint8_t(r > 255 ? 255 : r);
    p[1] = uint8_t(g > 255 ? 255 : g);
    p[2] = uint8_t(b > 255 ? 255 : b);
    p[3] = uint8_t(a);
    notwhite(p);
}

static void setcol(int *c, int r, int g, int b, int a)
{
    c[0] = r;
    c[1] = g;
    c[2] = b;
    c[3] = a;
}

void ColorMap()
{
    setcol(cols.ground, 170, 146, 116, 255);
    setcol(cols.sea, 54, 54, 130, 255);
    setcol(cols.deep, 25, 25, 65, 255);
    setcol(cols.shallow, 99, 103, 165, 255);
    rmap.snow = 0;
    // Each test draws anew and is reached only if the one before failed, so the snow ground has a
    // chance of 0.9 x 0.2 = 0.18, not 0.2.
    if (vfrnd() < 0.1f) {
        setcol(cols.ground, 161, 131, 106, 255);
    } else if (vfrnd() < 0.2f) {
        setcol(cols.ground, 252, 252, 252, 255);
        rmap.snow = 1;
    } else if (vfrnd() < 0.2f) {
        setcol(cols.ground, 143, 136, 102, 255);
    }
    if (vfrnd() < 0.2f) setcol(cols.sea, 40, 65, 116, 255);
    else if (vfrnd() < 0.1f) setcol(cols.sea, 75, 70, 100, 255);
    else if (vfrnd() < 0.1f) cols.sea[3] = 125 + rnd(85);
    rmap.transsea = cols.sea[3] < 255 && settings.mapscol[3] < 255;
    for (int k = 0; k < 3; k++)
        for (int *c : {cols.ground, cols.sea, cols.deep, cols.shallow}) {
            // Each channel of each colour gets its own factor: a draw of 0 gives 0.95, 0.5 gives
            // 1. Alpha is left alone. The settings overwrite the colours only afterwards, so they
            // do not change how many numbers are drawn.
            float r = vfrnd();
            c[k] = int(float(c[k]) * (0.95f + 0.1f * r));
        }
    if (settings.mapgcol[0] >= 0) memcpy(cols.ground, settings.mapgcol, sizeof cols.ground);
    if (settings.mapscol[0] >= 0) {
        const int *s = settings.mapscol;
        memcpy(cols.sea, s, sizeof cols.sea);
        // Sea (40, 80, 120) gives deep (20, 40, 60) and, below, shallow (70, 140, 150). A bright
        // sea overshoots, 200 x 1.75 = 350, hence the clamp that follows.
        setcol(cols.deep, int(s[0] * 0.5), int(s[1] * 0.5), int(s[2] * 0.5), s[3]);
        setcol(cols.shallow, int(s[0] * 1.75), int(s[1] * 1.75), int(s[2] * 1.25), s[3]);
    }
    for (int *c : {cols.ground, cols.sea, cols.deep, cols.shallow})
        for (int k = 0; k < 4; k++) c[k] = c[k] < 0 ? 0 : c[k] > 255 ? 255 : c[k];

    float sea = rmap.sealevel, span = rmap.sealevel - rmap.deeplevel;
    for (int y = 0; y < rmap.h; y++)
        for (int x = 0; x < rmap.w; x++) {
            float h = rmap.heights[at(x, y)];
            if (h >= sea) {
                PutPixel(x, y, cols.ground[0], cols.ground[1], cols.ground[2], cols.ground[3]);
                continue;
            }
            float d = sea - h;
            int c[3];
            // Shallow at the shore runs into the sea colour over 10 height units; at depth 5 the
            // two mix half and half. Past the deep level another 5 units lead from sea to deep.
            if (d < 10) {
                float f = 0.1f * d;
                for (int k = 0; k < 3; k++) c[k] = int(float(cols.shallow[k]) * (1 - f) + float(cols.sea[k]) * f);
            } else if (d <= span) {
                for (int k = 0; k < 3; k++) c[k] = cols.sea[k];
            } else {
                float g = 0.2f * (d - span);
                if (g > 1) g = 1;
                for (int k = 0; k < 3; k++) c[k] = int(float(cols.sea[k]) * (1 - g) + float(cols.deep[k]) * g);
            }
            PutPixel(x, y, c[0], c[1], c[2], cols.sea[3]);
        }
}

void GroundSpot(int x, int y, int r)
{
    // Static, so it outlives the call; the count must be reset for every spot.
    static discpixels px;
    const int x0 = std::max(x - r, 0), x1 = std::min(x + r, rmap.w - 1);
    const int y0 = std::max(y - r, 0), y1 = std::min(y + r, rmap.h - 1);
    if (x0 > x1 || y0 > y1) return;
    const float sea = rmap.sealevel;
    px.n = 0;
    prefetchdisc(x0, x1, y0, y1);
    // Room for the whole clipped rectangle, the most the loop below can add.
    px.room(int64_t(x1 - x0 + 1) * (y1 - y0 + 1));
    for (int yy = y0; yy <= y1; yy++) {
        const float *hg = rmap.heights + at(0, yy);
        const int row = yy * rmap.w;
        for (int xx = x0; xx <= x1; xx++) {
            int d2 = (xx - x) * (xx - x) + (yy - y) * (yy - y);
            // Strictly inside the circle and on land: with r = 3 the offset (2, 2) counts (8 < 9)
            // and (3, 0) does not. Radius 0 paints nothing.
            if (d2 >= r * r || hg[xx] < sea) continue;
            px.add(row + xx, float(d2));
        }
    }
    visualdraws(px.q.data(), px.n);
    spotalphas(px, r, rmap.snow != 0);
    blendpixels(px, 156, 135, 106);
}

void GroundNoise()
{
    if (settings.mapnoise <= 0) return;
    // The count follows the area over the squared province spacing: 1000 x 1000 with mindist 50
    // gives 20000 spots.
    int64_t spots = int64_t(rmap.w) * rmap.h * 50 / int64_t(rmap.mindist * rmap.mindist);
    for (int64_t k = 0; k < spots; k++) {
        // Separate statements fix the order of the three draws; as call arguments their order
        // would be unspecified.
        float r = vfrnd();
        int y = rnd(rmap.h);
        int x = rnd(rmap.w);
        GroundSpot(x, y, int(r * rmap.mindist * 0.2f));
    }
    for (int y = 0; y < rmap.h; y++)
        for (int x = 0; x < rmap.w; x++) {
            int a = rnd(settings.mapnoise);
            BlendPixel(x, y, 0, 0, 0, a);
        }
}

// Looks only right, down and lower right, so an edge is marked on one side: in the row 3 3 5 5
// only the second pixel counts. A neighbour of 0 or less never makes a border. (x, y) must lie
// inside the map.
int IsBorder(int x, int y)
{
    int p = rmap.raster[at(x, y)];
    for (int yy = y; yy <= y + 1; yy++)
        for (int xx = x; xx <= x + 1; xx++) {
            if (!inside(xx, yy)) continue;
            int q = rmap.raster[at(xx, yy)];
            if (q > 0 && q != p) return 1;
        }
    return 0;
}

// Within r this is the true distance. Beyond it the result is the squared distance, or 999999 if
// the square holds no border, both larger than r.
float BorderDist(int x, int y, int r)
{
    if (IsBorder(x, y)) return 0;
    int best = 999999;
    for (int yy = y - r < 0 ? 0 : y - r; yy <= y + r && yy < rmap.h; yy++)
        for (int xx = x - r < 0 ? 0 : x - r; xx <= x + r && xx < rmap.w; xx++) {
            if (!IsBorder(xx, yy)) continue;
            int d = (xx - x) * (xx - x) + (yy - y) * (yy - y);
            if (d < best) best = d;
            if (best <= 1) return float(best);
        }
    if (best < 999999 && best <= r * r) return sqrtf(float(best));
    return float(best);
}

// IsBorder of every pixel of row y, eight at a time where the vector unit
// can compare them with their right, lower and lower right neighbours (the
// last column on its own).
static void borderrow(int y, uint8_t *out)
{
    const int w = rmap.w;
    const int16_t *row = rmap.raster + at(0, y), *next = y + 1 < rmap.h ? rmap.raster + at(0, y + 1) : nullptr;
    int x = 0;
#if defined(__SSE2__)
    auto at8 = [](const int16_t *r) { return _mm_loadu_si128(reinterpret_cast<const __m128i *>(r)); };
    const __m128i zero = _mm_setzero_si128();
    // Another province's pixel: above 0 and not the pixel's number.
    auto other = [&](__m128i q, __m128i p) { return _mm_andnot_si128(_mm_cmpeq_epi16(q, p), _mm_cmpgt_epi16(q, zero)); };
    // The right neighbours reach column x + 8, which must still exist; so a width of 16 leaves
    // columns 8 to 15 to the loop below.
    for (; x + 8 < w; x += 8) {
        __m128i p = at8(row + x), m = other(at8(row + x + 1), p);
        if (next) m = _mm_or_si128(m, _mm_or_si128(other(at8(next + x), p), other(at8(next + x + 1), p)));
        // Packing turns each 16-bit mask into a byte of 255, while IsBorder gives 1; readers may
        // only test for nonzero.
        _mm_storel_epi64(reinterpret_cast<__m128i *>(out + x), _mm_packs_epi16(m, m));
    }
#endif
    for (; x < w; x++) out[x] = uint8_t(IsBorder(x, y));
}

// The squared distance of each pixel to the nearest border pixel, exact up
// to r squared and "farther" beyond: the distances down the columns
// (capped, kept for the whole picture at two bytes a pixel), then per row
// the lower envelope of their parabolas. Where BorderDist draws, this
// gives its value; elsewhere neither draws.
struct BorderField {
    int w, h, r;
    std::vector<uint16_t> col;
    std::vector<int64_t> f;
    std::vector<int> v;
    std::vector<double> z;

    explicit BorderField(int radius) : w(rmap.w), h(rmap.h), r(radius)
    {
        // One more than r stands for "too far". The pass down carries distances from borders
        // above, the pass up those from below: with r = 3 and a border at row 5, row 7 holds 2 and
        // rows 1 and 9 hold 4.
        const int cap = r + 1;
        col.resize(size_t(w) * size_t(h));
        std::vector<uint8_t> border(static_cast<size_t>(w));
        for (int y = 0; y < h; y++) {
            borderrow(y, border.data());
            for (int x = 0; x < w; x++) {
                int up = y > 0 ? col[at(x, y - 1)] + 1 : cap;
                col[at(x, y)] = uint16_t(border[size_t(x)] ? 0 : (up < cap ? up : cap));
            }
        }
        for (int y = h - 2; y >= 0; y--)
            for (int x = 0; x < w; x++) {
                int down = col[at(x, y + 1)] + 1;
                if (down < col[at(x, y)]) col[at(x, y)] = uint16_t(down);
            }
        f.resize(size_t(w));
        v.resize(size_t(w));
        z.resize(size_t(w) + 1);
    }
    // Row y's squared distances, or -1 beyond r.
    void row(int y, std::vector<int64_t> &out)
    {
        // Larger than r squared, so a column without a near border never wins a pixel within
        // range, yet finite, so meet can still compute with it.
        const int64_t far = 4 * (int64_t(r + 1) * (r + 1) + 1);
        for (int x = 0; x < w; x++) {
            int64_t c = col[at(x, y)];
            f[size_t(x)] = c > r ? far : c * c;
        }
        // Where the parabolas of columns p < q cross; q is the lower one to the right. With both f
        // at 0, columns 0 and 4 cross at 2.
        auto meet = [&](int q, int p) {
            return (double(f[size_t(q)] + int64_t(q) * q) - double(f[size_t(p)] + int64_t(p) * p)) / (2.0 * (q - p));
        };
        int k = 0;
        v[0] = 0;
        z[0] = -1e300;
        z[1] = 1e300;
        for (int q = 1; q < w; q++) {
            // A parabola whose stretch would start at or after this crossing is hidden and
            // dropped. The -1e300 in z[0] keeps k from going below 0.
            double s = meet(q, v[size_t(k)]);
            while (s <= z[size_t(k)]) s = meet(q, v[size_t(--k)]);
            k++;
            v[size_t(k)] = q;
            z[size_t(k)] = s;
            z[size_t(k) + 1] = 1e300;
        }
        k = 0;
        out.resize(size_t(w));
        for (int q = 0; q < w; q++) {
            while (z[size_t(k) + 1] < q) k++;
            int p = v[size_t(k)];
            int64_t d = int64_t(q - p) * (q - p) + f[size_t(p)];
            out[size_t(q)] = d > int64_t(r) * r ? -1 : d;
        }
    }
};

void DrawBorders(int progress)
{
    int gb[4] = {0, 0, 0, 150}, sb[4] = {0, 0, 0, 150};
    if (rmap.transsea) setcol(sb, 255, 255, 255, 75);
    if (settings.mapbcol[0] >= 0) memcpy(gb, settings.mapbcol, sizeof gb);
    if (settings.mapsbcol[0] >= 0) memcpy(sb, settings.mapsbcol, sizeof sb);
    // With width 100 and mindist 100, f is 3 and r is 4: full strength below distance 3, fading
    // out by 4.5. At distance 4, t is 2/3 and alpha 150 drops to about 50.
    int width = settings.borderwidth >= 0 ? settings.borderwidth : 75 + rnd(50);
    float f = float(width) * rmap.mindist * 0.03f * 0.01f;
    int r = int(1.5f * f);
    if (!(f > 0)) return;  // nothing lies nearer than no distance
    BorderField field(r);
    std::vector<int64_t> d2;
    for (int y = 0; y < rmap.h; y++) {
        if (progress) progressbox("Random Map Generation", 100 * y / rmap.h, "Drawing borders");
        field.row(y, d2);
        for (int x = 0; x < rmap.w; x++) {
            int64_t q = d2[size_t(x)];
            if (q < 0) continue;
            float d = q <= 1 ? float(q) : sqrtf(float(q));
            float t;
            if (d < f) t = 0;
            else if (d < 1.5f * f) t = (d - f) / (0.5f * f);
            else continue;
            // The pixel's own height decides, so one border changes colour where it crosses the
            // shore.
            const int *c = rmap.heights[at(x, y)] >= rmap.sealevel ? gb : sb;
            BlendPixel(x, y, c[0], c[1], c[2], int((1 - t) * float(c[3])));
        }
    }
}

void CentrePixels()
{
    for (int l = 1; l <= nbrlands; l++) {
        if (!inside(geo[l].x, geo[l].y)) continue;
        // Written directly, since PutPixel would make it 254.
        uint8_t *p = rmap.pic + at(geo[l].x, geo[l].y) * 4;
        p[0] = p[1] = p[2] = p[3] = 255;
    }
}
