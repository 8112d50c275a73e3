// Paints the program's pictures (".tga" files) into the data directory:
// genpictures <data directory>. Every one is procedural; see README.md for
// what each is and how the program lays it out.
#include <cstdio>
#include <cstring>
#include <string>

#include "tools/gendata/paint.h"
#include "tools/gendata/tgawriter.h"

namespace {

std::string dir;
bool failed = false;

void save(const char *name, const Canvas &c, bool alpha)
{
    std::string path = dir + "/" + name;
    if (!writetga(path.c_str(), c.w, c.h, c.bottomup(), alpha)) {
        fprintf(stderr, "genpictures: cannot write %s\n", path.c_str());
        failed = true;
    }
}

// Sky pictures: the box's walls show the picture from the row where the
// horizon argument puts its bottom (0.54 of the height from the bottom for
// an eye at the ground) to the top, and the roof shows it whole. Haze
// lies along the horizon, clouds above it, and below it the haze goes on
// toward the fog colour.
struct SkyLook {
    Col zenith, horizon, below, cloud, cloudshade;
    float cover;  // share of the sky under clouds
    float cell;   // cloud size in pixels
    uint32_t seed;
};

constexpr int SKYW = 512, SKYH = 256;
constexpr float HORIZON = 0.54f;  // of the height, from the bottom

Canvas sky(const SkyLook &k)
{
    Canvas c(SKYW, SKYH);
    for (int y = 0; y < SKYH; y++) {
        float v = 1 - (y + 0.5f) / SKYH;  // 0 at the bottom row
        float up = (v - HORIZON) / (1 - HORIZON);  // 0 at the horizon, 1 at the top
        for (int x = 0; x < SKYW; x++) {
            Col col;
            if (up < 0) {
                col = mix(k.horizon, k.below, smooth(0, 1, -up * 3));
            } else {
                col = mix(k.horizon, k.zenith, std::pow(smooth(0, 1, up), 0.6f));
                // Clouds thin out toward the haze and are flattened by distance.
                float n = fractal(float(x), y * (1.6f - up), k.cell, 5, k.seed, 0);
                float amount = smooth(1 - k.cover, 1 - k.cover + 0.25f, n) * smooth(0.02f, 0.3f, up);
                float relief = fractal(float(x) + 7, y * (1.6f - up) + 5, k.cell * 0.5f, 3, k.seed + 1, 0);
                Col cl = mix(k.cloudshade, k.cloud, clamp01(0.35f + relief * 0.9f - up * 0.2f));
                col = mix(col, cl, amount * 0.9f);
            }
            col.a = 1;
            c.at(x, y) = col;
        }
    }
    return c;
}

// A dark, quiet picture behind the menus: dusk over ranges of hills, mist
// in the valleys, a few stars.
Canvas background()
{
    constexpr int S = 512;
    Canvas c(S, S);
    Rng r(71);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float t = float(y) / S;
            Col col = mix(rgb(0.10f, 0.09f, 0.20f), rgb(0.38f, 0.22f, 0.24f), smooth(0.15f, 0.75f, t));
            float mist = fractal(float(x), float(y) * 2.2f, 96, 4, 5, 0);
            col = mix(col, rgb(0.45f, 0.40f, 0.48f), mist * 0.25f * t);
            c.at(x, y) = col;
        }
    for (int i = 0; i < 90; i++) {
        int x = int(r.range(0, S)), y = int(r.range(0, S * 0.45f));
        float b = r.range(0.35f, 0.8f);
        c.over(x, y, rgb(b, b, b * 0.95f), 1);
    }
    // Ridges from far (pale) to near (dark).
    for (int ridge = 0; ridge < 4; ridge++) {
        float base = S * (0.55f + 0.11f * ridge);
        Col tone = mix(rgb(0.30f, 0.22f, 0.30f), rgb(0.04f, 0.04f, 0.07f), ridge / 3.0f);
        for (int x = 0; x < S; x++) {
            float top = base - 70 * fractal(float(x), float(ridge * 131), 160 - 30 * ridge, 4, 11 + ridge, 0) +
                        20 * ridge;
            for (int y = std::max(0, int(top)); y < S; y++) {
                float depth = (y - top) / S;
                Col m = mix(tone, rgb(0.35f, 0.30f, 0.36f), smooth(0, 0.2f, depth) * 0.2f * (3 - ridge) / 3);
                c.over(x, y, m, clamp01(y + 1 - top));
            }
        }
    }
    return c;
}

// The terrain's detail texture: a grain about mid-grey that repeats
// seamlessly (it is laid over every eight vertices of the ground).
Canvas tile()
{
    constexpr int S = 256;
    Canvas c(S, S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float coarse = fractal(float(x), float(y), 64, 3, 21, 4);
            float fine = noise(float(x), float(y), 2, 22, 128);
            float v = 0.50f + (coarse - 0.5f) * 0.22f + (fine - 0.5f) * 0.12f;
            c.at(x, y) = rgb(v, v * 0.99f, v * 0.97f);
        }
    return c;
}

// The particles' texture: white falling off round its centre; the program
// takes its alpha from the brightness.
Canvas particle()
{
    constexpr int S = 64;
    Canvas c(S, S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float d = std::hypot(x + 0.5f - S / 2.0f, y + 0.5f - S / 2.0f) / (S / 2.0f);
            float v = std::pow(clamp01(1 - d), 1.6f);
            c.at(x, y) = rgb(v, v, v);
        }
    return c;
}

// What the world map shows around and through its picture: a dark slate
// lattice, plainly neither sea nor land.
Canvas mapbg()
{
    constexpr int S = 256;
    Canvas c(S, S);
    for (int y = 0; y < S; y++)
        for (int x = 0; x < S; x++) {
            float u = std::fabs(std::fmod(float(x + y) + 1000, 32.0f) - 16),
                  v = std::fabs(std::fmod(float(x - y) + 1024, 32.0f) - 16);
            float line = 1 - smooth(1, 2.5f, std::min(u, v));
            float grain = fractal(float(x), float(y), 32, 3, 31, 8);
            Col col = mix(rgb(0.16f, 0.14f, 0.18f), rgb(0.22f, 0.19f, 0.24f), grain);
            col = mix(col, rgb(0.34f, 0.30f, 0.26f), line * 0.8f);
            c.at(x, y) = col;
        }
    return c;
}

// A world-map-sized picture of an eye-shaped land in the sea, with hills,
// forest and a lake for its iris: the map screen's load for the
// performance test.
Canvas eyepicture()
{
    constexpr int W = 1600, H = 1200;
    Canvas c(W, H);
    for (int y = 0; y < H; y++)
        for (int x = 0; x < W; x++) {
            float fx = (x - W / 2.0f) / (W * 0.42f), fy = (y - H / 2.0f) / (H * 0.36f);
            // The almond: two arcs meeting at the corners of the eye.
            float lid = 1 - fx * fx;
            float coast = std::fabs(fy) - lid * 0.95f + 0.12f * (fractal(float(x), float(y), 120, 4, 41, 0) - 0.5f);
            float iris = std::hypot(fx * 1.6f, fy * 1.2f);
            Col col;
            // Colours in steps, so that the picture packs well: a map
            // picture is flat areas.
            float relief = std::floor(fractal(float(x), float(y), 200, 3, 42, 0) * 6) / 6;
            if (coast > 0.05f) {
                col = mix(rgb(0.12f, 0.22f, 0.42f), rgb(0.18f, 0.32f, 0.55f), clamp01(1 - coast * 1.5f));
            } else if (coast > 0) {
                col = rgb(0.72f, 0.68f, 0.50f);
            } else if (iris < 0.22f) {
                col = iris < 0.09f ? rgb(0.05f, 0.08f, 0.15f) : rgb(0.20f, 0.36f, 0.60f);
            } else if (iris < 0.3f) {
                col = rgb(0.30f, 0.42f, 0.22f);
            } else {
                col = mix(rgb(0.36f, 0.52f, 0.26f), rgb(0.55f, 0.50f, 0.36f), relief);
                if (relief > 0.7f) col = rgb(0.55f, 0.52f, 0.50f);
                if (relief < 0.2f) col = rgb(0.20f, 0.38f, 0.20f);
            }
            c.at(x, y) = col;
        }
    return c;
}

// The border textures of the GUI's boxes, 512 x 512, laid out to the frame
// the toolkit cuts from them (coordinates from the bottom left, as the
// texture is read): the inner rectangle (27, 12)-(483, 465) is the box's
// panel, dark and even, tinted by the box colour; the left edge is 27
// wide, the right 29, the bottom 12. Above 465 the titled border has a
// 47-pixel band: plain rail pieces from 27 to 115 and from 395 to 483 (cut
// to any length), end pieces at 115-144 and 366-395, the banner between
// them at 144-366 (stretched to the title); the untitled one has a 12-pixel
// edge up to 477 and nothing above it.
constexpr int BS = 512;
constexpr int IL = 27, IB = 12, IR = 483, IT = 465;

// The colour of the frame's moulding at depth d (0 at the outer edge) of a
// band of the given width: a dark outer line, a lit bevel, the body, a gold
// trim and a shadow toward the panel.
Col moulding(float d, float width, float grain)
{
    float t = d / width;
    Col body = mix(rgb(0.30f, 0.21f, 0.13f), rgb(0.40f, 0.29f, 0.18f), grain);
    if (d < 1.5f) return rgb(0.07f, 0.05f, 0.04f);
    if (d < 4) return mix(rgb(0.62f, 0.50f, 0.34f), body, (d - 1.5f) / 2.5f);
    if (t < 0.74f) return body;
    if (t < 0.84f) return rgb(0.80f, 0.66f, 0.36f);
    return mix(rgb(0.16f, 0.11f, 0.07f), rgb(0.24f, 0.18f, 0.12f), (t - 0.84f) / 0.16f);
}

Col panel(int x, int y)
{
    float g = fractal(float(x), float(y), 64, 3, 51, 8);
    // Dark, so that the GUI's light text reads on it.
    float v = 0.20f + (g - 0.5f) * 0.03f;
    return rgb(v, v * 0.92f, v * 0.84f);
}

void border(Canvas &c, bool titled)
{
    // y here counts from the top (row 0 = v 1); vy from the bottom.
    for (int y = 0; y < BS; y++)
        for (int x = 0; x < BS; x++) {
            int vy = BS - 1 - y;
            float grain = fractal(float(x) * 0.3f, float(y) * 3, 8, 2, 61, 0) * 0.6f +
                          fractal(float(y) * 0.3f, float(x) * 3, 8, 2, 62, 0) * 0.4f;
            Col col = {0, 0, 0, 0};
            bool inx = x >= IL && x < IR;
            if (vy < IT) {
                if (inx && vy >= IB) col = panel(x, y);
                else {
                    // Sides and bottom: the depth from the nearest outer edge.
                    float dl = x < IL ? float(x) : 1e9f, dr = x >= IR ? float(BS - 1 - x) : 1e9f;
                    float db = vy < IB ? float(vy) * 27.0f / IB : 1e9f;
                    float d = std::min({dl, dr, db});
                    col = moulding(d, x >= IR ? 29.0f : 27.0f, grain);
                }
            } else {
                int up = vy - IT;  // 0..46 above the panel
                // The edge itself: the bottom moulding turned over.
                constexpr float edge = 12;
                if (up < edge) {
                    float d = (edge - 1 - up) * 27.0f / edge;
                    if (x < IL) d = std::min(d, float(x));
                    if (x >= IR) d = std::min(d, float(BS - 1 - x));
                    col = moulding(d, 27, grain);
                }
                if (titled) {
                    bool endpiece = (x >= 115 && x < 144) || (x >= 366 && x < 395);
                    bool banner = x >= 144 && x < 366;
                    bool corner = x < IL || x >= IR;
                    if (!corner && !endpiece && !banner && up >= 12 && up < 20) {
                        // The rail's crest, with a gold line on top.
                        col = up >= 18 ? rgb(0.80f, 0.66f, 0.36f) : lit(moulding(10, 27, grain), 0.8f);
                    }
                    if (endpiece) {
                        // A scroll rising from the rail to the banner's height.
                        float cx = x < 200 ? 144.0f : 366.0f;
                        float rise = 20 + 24 * (1 - std::fabs(x - cx) / 29.0f);
                        if (up < rise) {
                            float k = 1 - 0.4f * float(up) / 46;
                            col = up > rise - 3 ? rgb(0.80f, 0.66f, 0.36f) : lit(moulding(10, 27, grain), k);
                        }
                    }
                    if (banner && up < 44) {
                        // A dark plate the title is written on, framed in gold.
                        float fromtop = 43 - float(up);
                        if (fromtop < 2 || (up >= 10 && up < 12)) col = rgb(0.80f, 0.66f, 0.36f);
                        else if (up >= 12) {
                            float g2 = fractal(float(x) * 0.5f, float(up) * 2, 16, 2, 63, 0);
                            col = mix(rgb(0.17f, 0.10f, 0.07f), rgb(0.26f, 0.16f, 0.10f), g2);
                            col = lit(col, 0.85f + 0.3f * float(up - 12) / 32);
                        }
                    }
                    if (corner && up < 34) {
                        // The side posts rise to a rounded cap.
                        float w = x < IL ? 27.0f : 29.0f;
                        float d = x < IL ? float(x) : float(BS - 1 - x);
                        float cap = sdcircle(d, float(up), w / 2, 22, w / 2 - 1);
                        if (up < 22 || cap < 0) col = moulding(std::min(d, up < 22 ? d : -cap * 2 + 1.5f), w, grain);
                    }
                } else if (x < IL || x >= IR) {
                    if (up >= edge) col = {0, 0, 0, 0};
                }
            }
            c.at(x, y) = col;
        }
}

// The title ornament, 32 x 32 with alpha: a gold rosette on a dark boss.
Canvas head()
{
    Canvas c(32, 32);
    c.circle(16, 16, 13, rgb(0.20f, 0.13f, 0.08f), 0.3f);
    c.circle(16, 16, 11, rgb(0.80f, 0.66f, 0.36f), 0.45f);
    for (int i = 0; i < 8; i++) {
        float a = i * 3.14159265f / 4;
        c.ellipse(16 + std::cos(a) * 6, 16 + std::sin(a) * 6, 3.2f, 3.2f, rgb(0.55f, 0.20f, 0.12f), 0.4f);
    }
    c.circle(16, 16, 3.5f, rgb(0.95f, 0.85f, 0.55f), 0.5f);
    return c;
}

// The value bar's frame: four quarters of 16 x 16, each a rounded corner of
// a gold-rimmed track; the seams between quarters are what the edges and
// the centre stretch, so the centre is the empty track.
Canvas barframe()
{
    Canvas c(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            // Distance inward from the nearest outer edge, rounded at corners.
            float dx = std::min(x + 0.5f, 31.5f - x), dy = std::min(y + 0.5f, 31.5f - y);
            float d = dx < 6 && dy < 6 ? 6 - std::hypot(6 - dx, 6 - dy) : std::min(dx, dy);
            Col col = {0, 0, 0, 0};
            if (d > 0) col = rgb(0.08f, 0.06f, 0.05f);
            if (d > 1.2f) col = rgb(0.80f, 0.66f, 0.36f);
            if (d > 2.6f) col = rgb(0.45f, 0.34f, 0.20f);
            if (d > 4) col = rgb(0.05f, 0.04f, 0.04f, 0.6f);
            c.at(x, y) = col;
        }
    return c;
}

// The value bar's fill: white with a soft gloss, tinted by the bar's colour.
Canvas barfill()
{
    Canvas c(32, 32);
    for (int y = 0; y < 32; y++)
        for (int x = 0; x < 32; x++) {
            float t = (y + 0.5f) / 32;
            float v = 1 - 0.28f * t + 0.1f * std::exp(-(t - 0.25f) * (t - 0.25f) * 60);
            c.at(x, y) = rgb(std::min(v, 1.0f), std::min(v, 1.0f), std::min(v, 1.0f));
        }
    return c;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: genpictures <data directory>\n");
        return 2;
    }
    dir = argv[1];
    save("skybox1.tga",
         sky({rgb(0.22f, 0.42f, 0.78f), rgb(0.80f, 0.84f, 0.88f), rgb(0.66f, 0.70f, 0.72f), rgb(0.97f, 0.97f, 0.98f),
              rgb(0.62f, 0.66f, 0.74f), 0.45f, 90, 1}),
         false);
    save("dustsky1.tga",
         sky({rgb(0.50f, 0.38f, 0.24f), rgb(0.86f, 0.70f, 0.46f), rgb(0.70f, 0.56f, 0.38f), rgb(0.90f, 0.74f, 0.50f),
              rgb(0.58f, 0.42f, 0.26f), 0.6f, 120, 2}),
         false);
    save("poisonsky1.tga",
         sky({rgb(0.16f, 0.26f, 0.10f), rgb(0.56f, 0.66f, 0.24f), rgb(0.40f, 0.48f, 0.20f), rgb(0.70f, 0.76f, 0.30f),
              rgb(0.30f, 0.36f, 0.12f), 0.55f, 70, 3}),
         false);
    save("background1.tga", background(), false);
    save("tile.tga", tile(), false);
    save("expl_white.tga", particle(), false);
    save("mapbg.tga", mapbg(), false);
    {
        Canvas c(BS, BS);
        border(c, true);
        save("guiborder2.tga", c, true);
        Canvas d(BS, BS);
        border(d, false);
        save("guiborder1.tga", d, true);
        // The map screen's panels and buttons share the untitled frame.
        save("guiborderthin.tga", d, true);
    }
    save("guihead.tga", head(), true);
    save("guibar.tga", barframe(), true);
    save("guihbar.tga", barfill(), false);
    save("maps/eye.tga", eyepicture(), false);
    return failed ? 1 : 0;
}
