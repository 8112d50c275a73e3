// Draws the random maps' decoration sprites and writes them as the sprite
// archive "mapstuff.trs": genmapstuff <output file>.
//
//   0-5    rocks            24-29  pointed trees    37     a farm field
//   6-23   simple shapes    30-34  round trees      38-39  grass
//   35-36  waste            40     swamp            41-49  a site marker per
//                                                          magic path
// Every sprite is square (the map draws it scaled into a square); rows are
// stored from the top; some are raw and some run-length.
#include <algorithm>
#include <cmath>
#include <cstdio>

#include "tools/gendata/trswriter.h"

namespace {

// Side of a sprite in pixels. The drawing functions below place things by fixed numbers meant for
// 64, such as 32 for the middle column and 58 for the ground line, so a change here alone would
// crop or shift the pictures, not scale them.
constexpr int S = 64;

// A linear congruential generator: the 32-bit state wraps by itself, and one seed gives one fixed
// sequence. An extra call inside a picture shifts every later value that picture draws.
struct Rng {
    uint32_t s;
    float next()
    {
        s = s * 1664525u + 1013904223u;
        // Dropping the low 8 bits leaves 24, which a float holds exactly, so the result runs from
        // 0 to just under 1.
        return float(s >> 8) / float(1 << 24);
    }
};

struct Col {
    float r, g, b;
};

// Later calls to put overwrite earlier ones, so the order of drawing is the order of depth; only
// shadow gives way to what is already there.
struct Canvas {
    TrsSprite sp{S, S};
    void put(int x, int y, Col c, float shade = 1)
    {
        if (x < 0 || y < 0 || x >= S || y >= S) return;
        uint8_t *p = sp.at(x, y);
        // Clamped before the cast, because a float far outside 0..255 has no defined conversion to
        // uint8_t: a tone of 250 at shade 1.15 gives 287.5 and is stored as 255.
        p[0] = uint8_t(std::clamp(c.r * shade, 0.0f, 255.0f));
        p[1] = uint8_t(std::clamp(c.g * shade, 0.0f, 255.0f));
        p[2] = uint8_t(std::clamp(c.b * shade, 0.0f, 255.0f));
        p[3] = 255;
    }
    void shadow(int x, int y)
    {
        // The alpha test stands after the bounds that make the access legal. It keeps a shadow off
        // solid pixels and stops two shadows from adding up.
        if (x < 0 || y < 0 || x >= S || y >= S || sp.at(x, y)[3]) return;
        uint8_t *p = sp.at(x, y);
        p[0] = p[1] = p[2] = 0;
        p[3] = 128;
    }
    // A filled ellipse lit from the upper left.
    void blob(float cx, float cy, float rx, float ry, Col c, Rng *noise = nullptr)
    {
        for (int y = 0; y < S; y++)
            for (int x = 0; x < S; x++) {
                float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                float d = dx * dx + dy * dy;
                if (d > 1) continue;
                // Brightness is 1.05 in the centre; towards the lower right both terms subtract,
                // giving about 0.56 near the rim where dx and dy are 0.7.
                float light = 1.05f - 0.35f * (dx + dy) * 0.5f - 0.25f * d;
                // One random value goes to each pixel inside the ellipse, so a changed radius also
                // changes what the caller later draws from the same generator.
                if (noise) light *= 0.88f + 0.24f * noise->next();
                put(x, y, c, light);
            }
    }
    // A filled triangle with its apex at (ax, ay) and base from (bx0, by) to
    // (bx1, by).
    void triangle(float ax, float ay, float bx0, float bx1, float by, Col c)
    {
        for (int y = 0; y < S; y++) {
            float fy = y + 0.5f;
            // The apex must lie above the base: with by less than ay this skips every row.
            if (fy < ay || fy > by) continue;
            float t = (fy - ay) / (by - ay);
            float x0 = ax + (bx0 - ax) * t, x1 = ax + (bx1 - ax) * t;
            for (int x = 0; x < S; x++) {
                float fx = x + 0.5f;
                if (fx < x0 || fx > x1) continue;
                // The floor of 1 avoids dividing by almost nothing near the apex. The shade then
                // falls from 1.15 at the left edge to 0.75 at the right.
                float side = (fx - x0) / std::max(1.0f, x1 - x0);
                put(x, y, c, 1.15f - 0.4f * side);
            }
        }
    }
    void rect(int x0, int y0, int x1, int y1, Col c, float shade = 1)
    {
        // The far edges are exclusive: 20 to 44 paints 24 pixels.
        for (int y = y0; y < y1; y++)
            for (int x = x0; x < x1; x++) put(x, y, c, shade);
    }
    void ground(float cx, float cy, float rx, float ry)
    {
        for (int y = 0; y < S; y++)
            for (int x = 0; x < S; x++) {
                float dx = (x + 0.5f - cx) / rx, dy = (y + 0.5f - cy) / ry;
                if (dx * dx + dy * dy <= 1) shadow(x, y);
            }
    }
};

TrsSprite rock(int k)
{
    Rng r{uint32_t(101 + k * 7)};
    Canvas c;
    Col stone = {float(120 + 12 * (k % 3)), float(110 + 8 * (k % 2)), float(98 + 6 * k)};
    c.ground(36, 52, 24, 8);
    int lumps = 2 + k % 3;
    for (int i = 0; i < lumps; i++) {
        // Centres reach at most 44 and 46 and radii 18 and 16, so a lump ends by pixel 62 and is
        // not cut off.
        float cx = 20 + 24 * r.next(), cy = 30 + 16 * r.next();
        c.blob(cx, cy, 10 + 8 * r.next(), 9 + 7 * r.next(), stone, &r);
    }
    return c.sp;
}

TrsSprite shape(int k)
{
    Canvas c;
    // k is the sprite number, 6 to 23, not a count from 0. For k = 6 the remainders 42, 66 and 138
    // give the colour (102, 126, 198).
    Col col = {float(60 + (k * 37) % 180), float(60 + (k * 71) % 180), float(60 + (k * 113) % 180)};
    switch (k % 3) {
    case 0: c.blob(32, 32, 12 + k % 5, 12 + k % 5, col); break;
    case 1: c.rect(20, 20, 44, 44, col); break;
    default: c.triangle(32, 16, 16, 48, 48, col); break;
    }
    return c.sp;
}

TrsSprite pointedtree(int k)
{
    Rng r{uint32_t(301 + k * 13)};
    Canvas c;
    c.ground(34, 58, 16, 4);
    c.rect(29, 46, 35, 60, {92, 64, 40});
    Col green = {float(34 + 6 * k), float(86 + 8 * (k % 3)), float(42 + 4 * k)};
    float top = 4 + 3 * (k % 3);
    for (int layer = 0; layer < 3; layer++) {
        // Tiers are 22 rows high but only 12 apart, so they overlap by 10. The lowest ends between
        // rows 50 and 56, which leaves the foot of the trunk, down to row 60, in sight.
        float ay = top + layer * 12, by = ay + 22;
        float half = 10 + layer * 6 + 3 * r.next();
        c.triangle(32, ay, 32 - half, 32 + half, by, green);
    }
    return c.sp;
}

TrsSprite roundtree(int k)
{
    Rng r{uint32_t(401 + k * 17)};
    Canvas c;
    c.ground(34, 58, 18, 4);
    c.rect(29, 38, 35, 60, {98, 70, 44});
    Col leaf = {float(52 + 10 * k), float(104 + 6 * k), float(38 + 5 * k)};
    c.blob(32, 26, 20, 18, leaf, &r);
    c.blob(22 + 4 * r.next(), 32, 10, 9, leaf, &r);
    c.blob(42 - 4 * r.next(), 30, 10, 9, leaf, &r);
    return c.sp;
}

TrsSprite waste(int k)
{
    Rng r{uint32_t(501 + k)};
    Canvas c;
    c.blob(32, 40, 26, 14, {150, 128, 96}, &r);
    // Cracks, and a dead shrub on the second.
    for (int i = 0; i < 5; i++) {
        float x = 14 + 36 * r.next(), y = 32 + 14 * r.next();
        // The sideways jitter grows with t, up to 9 pixels either way at the last step, so a crack
        // frays as it runs down.
        for (int t = 0; t < 10; t++) c.put(int(x + t * (r.next() - 0.5f) * 2), int(y + t * 0.6f), {90, 70, 50});
    }
    if (k == 1)
        for (int t = 0; t < 18; t++) {
            c.put(32, 38 - t, {80, 60, 40});
            if (t > 6) c.put(32 + (t - 6) / 2, 38 - t, {80, 60, 40});
            if (t > 9) c.put(32 - (t - 9) / 2, 38 - t, {80, 60, 40});
        }
    return c.sp;
}

TrsSprite farm()
{
    Canvas c;
    for (int y = 16; y < 52; y++)
        for (int x = 8; x < 56; x++) {
            // The integer division moves the pattern one column every three rows, which slants the
            // furrows: two dark columns in every six.
            bool furrow = (x + y / 3) % 6 < 2;
            c.put(x, y, furrow ? Col{122, 104, 50} : Col{170, 160, 72});
        }
    return c.sp;
}

TrsSprite grass(int k)
{
    Rng r{uint32_t(601 + k)};
    Canvas c;
    for (int blade = 0; blade < 14 + 6 * k; blade++) {
        float x = 14 + 36 * r.next(), lean = (r.next() - 0.5f) * 0.8f;
        int len = 8 + int(12 * r.next());
        Col g = {float(70 + 30 * r.next()), float(120 + 40 * r.next()), 50};
        for (int t = 0; t < len; t++) c.put(int(x + lean * t), 54 - t, g);
    }
    return c.sp;
}

TrsSprite swamp()
{
    Rng r{uint32_t(701)};
    Canvas c;
    c.blob(32, 42, 26, 12, {70, 88, 84}, &r);
    for (int reed = 0; reed < 9; reed++) {
        float x = 12 + 40 * r.next();
        // The reed fills rows 44 up to 29, so the head at rows 28 and 27 sits directly on it.
        for (int t = 0; t < 16; t++) c.put(int(x), 44 - t, {96, 110, 52});
        c.put(int(x), 28, {110, 80, 40});
        c.put(int(x), 27, {110, 80, 40});
    }
    return c.sp;
}

// A token on a post for each path: fire, air, water, earth, astral, death,
// nature, blood, holy.
TrsSprite marker(int path)
{
    static const Col tone[9] = {{230, 80, 30},  {170, 210, 240}, {50, 100, 220}, {140, 100, 60}, {180, 110, 230},
                                {110, 110, 110}, {60, 170, 60},  {150, 20, 30},  {240, 200, 60}};
    Canvas c;
    c.ground(32, 58, 10, 3);
    c.rect(30, 30, 34, 58, {90, 70, 50});
    Col t = tone[path];
    // The dark disc is 3 pixels wider than the one laid over it, and what remains shows as a rim.
    c.blob(32, 22, 14, 14, {40, 30, 30});
    c.blob(32, 22, 11, 11, t);
    // A mark of the path on the token.
    switch (path) {
    case 0: c.triangle(32, 13, 27, 37, 29, {250, 200, 60}); break;
    case 2:
    case 7: c.blob(32, 24, 4, 6, {230, 230, 240}); break;
    case 4:
        for (int i = -6; i <= 6; i++) {
            c.put(32 + i, 22, {240, 240, 240});
            c.put(32, 22 + i, {240, 240, 240});
        }
        break;
    case 8: c.blob(32, 22, 5, 5, {250, 240, 200}); break;
    default: c.rect(29, 19, 35, 25, {240, 240, 230}); break;
    }
    return c.sp;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: genmapstuff <output file>\n");
        return 2;
    }
    // A sprite's number is its place in this list, so the pushes must keep the order of the table
    // at the top; they add up to 50.
    std::vector<TrsSprite> sprites;
    for (int k = 0; k < 6; k++) sprites.push_back(rock(k));
    for (int k = 6; k < 24; k++) sprites.push_back(shape(k));
    for (int k = 0; k < 6; k++) sprites.push_back(pointedtree(k));
    for (int k = 0; k < 5; k++) sprites.push_back(roundtree(k));
    sprites.push_back(waste(0));
    sprites.push_back(waste(1));
    sprites.push_back(farm());
    sprites.push_back(grass(0));
    sprites.push_back(grass(1));
    sprites.push_back(swamp());
    for (int p = 0; p < 9; p++) sprites.push_back(marker(p));
    // The sparse ones run-length, the full ones raw: both forms are read.
    for (size_t i = 0; i < sprites.size(); i++) sprites[i].rle = i % 2 == 1 || (i >= 24 && i < 35);
    if (!writetrs(argv[1], sprites)) {
        fprintf(stderr, "genmapstuff: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
