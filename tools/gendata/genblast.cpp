// Draws blast.trs (archive 3): the missiles in flight and the impacts that
// the built-in weapons and spells name, with as many frames as they name,
// the lasting effect's default animation, and the battle view's status
// icons. A flight sprite shows its missile lying along x, its head to the
// left (the view mirrors it for missiles flying right); an impact is a
// burst that grows and fades, in the colour of its kind of damage.
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/content/content.h"
#include "core/content/spell.h"
#include "core/content/weapon.h"
#include "tools/gendata/paint.h"

namespace {

constexpr int SPRITES = 500;
constexpr float PI = 3.14159265f;

std::vector<TrsSprite> archive(SPRITES, TrsSprite(1, 1));
std::vector<bool> drawn(SPRITES, false);

void put(int n, const Canvas &c)
{
    if (n < 0 || n >= SPRITES || drawn[size_t(n)]) return;
    archive[size_t(n)] = c.sprite();
    drawn[size_t(n)] = true;
}

const Col wood = rgb(0.55f, 0.38f, 0.2f), iron = rgb(0.7f, 0.72f, 0.75f), stone = rgb(0.55f, 0.52f, 0.48f),
          feather = rgb(0.85f, 0.82f, 0.75f);

// A shaft from the right to the head at the left.
Canvas javelin(int frame)
{
    Canvas c(48, 12);
    float wob = std::sin(float(frame) * PI / 2) * 0.5f;
    c.stroke(10, 6 + wob, 46, 6 - wob, 1.2f, wood);
    c.polygon({{1, 6}, {12, 3}, {12, 9}}, iron, 0.3f);
    c.rim();
    return c;
}

Canvas arrow(int)
{
    Canvas c(32, 10);
    c.stroke(6, 5, 29, 5, 0.8f, wood);
    c.polygon({{1, 5}, {7, 2}, {7, 8}}, iron, 0.3f);
    c.polygon({{24, 5}, {31, 1}, {29, 5}}, feather);
    c.polygon({{24, 5}, {31, 9}, {29, 5}}, feather);
    c.rim();
    return c;
}

Canvas slingstone(int)
{
    Canvas c(10, 10);
    c.circle(5, 5, 3.2f, stone);
    c.rim();
    return c;
}

Canvas bolt(int)
{
    Canvas c(24, 10);
    c.stroke(5, 5, 22, 5, 1.3f, wood);
    c.polygon({{1, 5}, {7, 1.5f}, {7, 8.5f}}, iron, 0.3f);
    c.box(19, 2, 23, 8, feather);
    c.rim();
    return c;
}

// The axe turns over as it flies: one quarter turn a frame.
Canvas axe(int frame)
{
    Canvas c(24, 24);
    float a = float(frame) * PI / 2, ca = std::cos(a), sa = std::sin(a);
    auto at = [&](float x, float y) { return std::pair<float, float>(12 + x * ca - y * sa, 12 + x * sa + y * ca); };
    auto h0 = at(-9, 0), h1 = at(9, 0);
    c.stroke(h0.first, h0.second, h1.first, h1.second, 1.3f, wood);
    c.polygon({at(-9, -1), at(-4, -7), at(-2, -1)}, iron, 0.3f);
    c.rim();
    return c;
}

Canvas batterystone(int)
{
    Canvas c(24, 24);
    c.circle(12, 12, 9, stone);
    c.circle(9, 9, 2.5f, lit(stone, 0.8f), 0);
    c.rim();
    return c;
}

// A glowing ball with a tail to the right, for spells in flight.
Canvas orb(Col col, int frame)
{
    Canvas c(32, 16);
    for (int k = 0; k < 4; k++) {
        float x = 10 + 5.0f * float(k) + float(frame % 2);
        c.circle(x, 8, 4.5f - float(k), lit(col, 0.9f - 0.15f * float(k)), 0);
    }
    c.circle(8, 8, 5.5f, col, 0);
    c.circle(7, 7, 2.5f, mix(col, rgb(1, 1, 1), 0.7f), 0);
    return c;
}

// Frame f of n of a burst: it grows, its heart fades to dark, its edge
// breaks up.
Canvas burst(Col col, int f, int n, uint32_t seed)
{
    Canvas c(48, 48);
    float t = n > 1 ? float(f) / float(n - 1) : 0.5f;
    float r = 6 + 16 * t;
    Col hot = mix(col, rgb(1, 1, 0.9f), 0.6f * (1 - t));
    Col dim = lit(col, 1 - 0.65f * t);
    c.shape(24 - r - 4, 24 - r - 4, 24 + r + 4, 24 + r + 4,
            [&](float x, float y) {
                float dx = x - 24, dy = y - 24, a = std::atan2(dy, dx);
                float edge = r * (0.8f + 0.35f * noise(a * 3 + 10, float(f), 1, seed));
                return std::sqrt(dx * dx + dy * dy) - edge;
            },
            [&](float x, float y) {
                float d = std::sqrt((x - 24) * (x - 24) + (y - 24) * (y - 24)) / (r + 1);
                return mix(hot, dim, clamp01(d));
            });
    return c;
}

// The lasting effect's cloud: a slow swirl of haze, looping over 4 frames.
Canvas cloud(int f)
{
    Canvas c(48, 48);
    Col haze = rgb(0.55f, 0.6f, 0.45f);
    for (int k = 0; k < 5; k++) {
        float a = float(k) * 2 * PI / 5 + float(f) * PI / 8;
        c.circle(24 + 10 * std::cos(a), 26 + 6 * std::sin(a), 9, lit(haze, 0.85f + 0.05f * float(k)), 0.2f);
    }
    return c;
}

// A star turning a quarter of its points a frame: the stunned.
Canvas stars(Col col, int f)
{
    Canvas c(20, 20);
    std::vector<std::pair<float, float>> pts;
    for (int k = 0; k < 10; k++) {
        float a = float(k) * PI / 5 + float(f) * PI / 10, r = k % 2 ? 3.5f : 9;
        pts.push_back({10 + r * std::cos(a), 10 + r * std::sin(a)});
    }
    c.polygon(pts, col, 0.3f);
    c.rim();
    return c;
}

// Question marks drifting round: the confused.
Canvas question(int f)
{
    Canvas c(20, 20);
    float x = 10 + 2 * std::sin(float(f) * PI / 2);
    Col col = rgb(0.85f, 0.75f, 1);
    for (int k = 0; k < 6; k++) {
        float a = PI * (1.1f - float(k) * 0.25f);
        c.circle(x + 4 * std::cos(a), 7 - 4 * std::sin(a), 1.4f, col, 0);
    }
    c.box(x - 0.2f, 9, x + 2.2f, 13, col);
    c.circle(x + 1, 16, 1.4f, col, 0);
    c.rim();
    return c;
}

// Strands of web across a square: the webbed.
Canvas web()
{
    Canvas c(32, 32);
    Col silk = rgb(0.9f, 0.9f, 0.92f);
    for (int k = 0; k < 4; k++) {
        float a = float(k) * PI / 4;
        c.stroke(16 - 14 * std::cos(a), 16 - 14 * std::sin(a), 16 + 14 * std::cos(a), 16 + 14 * std::sin(a), 0.6f,
                 silk);
    }
    for (float r = 4; r < 15; r += 4)
        for (int k = 0; k < 8; k++) {
            float a0 = float(k) * PI / 4, a1 = a0 + PI / 4;
            c.stroke(16 + r * std::cos(a0), 16 + r * std::sin(a0), 16 + r * std::cos(a1), 16 + r * std::sin(a1), 0.5f,
                     silk);
        }
    return c;
}

// Vines, thicker with each step of entanglement.
Canvas vines(int step)
{
    Canvas c(32, 32);
    Col green = rgb(0.25f, 0.5f, 0.2f);
    for (int k = 0; k <= step + 1; k++) {
        float y0 = 30 - 5.0f * float(k);
        for (int i = 0; i < 12; i++) {
            float x0 = 2 + 2.4f * float(i), x1 = x0 + 2.4f;
            c.stroke(x0, y0 + 2 * std::sin(float(i + k)), x1, y0 + 2 * std::sin(float(i + k + 1)), 1.1f, green);
        }
    }
    c.rim();
    return c;
}

Col pathcolour(int path)
{
    static const Col c[] = {rgb(1, 0.5f, 0.15f),  rgb(0.55f, 0.65f, 1), rgb(0.35f, 0.8f, 0.9f),
                            rgb(0.6f, 0.45f, 0.25f), rgb(0.95f, 0.95f, 1), rgb(0.45f, 0.2f, 0.55f),
                            rgb(0.35f, 0.8f, 0.25f), rgb(0.75f, 0.1f, 0.1f), rgb(1, 0.9f, 0.55f)};
    return path >= 0 && path <= PATH_HOLY ? c[path] : rgb(0.8f, 0.8f, 0.8f);
}

Col damagecolour(const weaponrow &w)
{
    if (w.wflags & WF_FIRE) return rgb(1, 0.5f, 0.15f);
    if (w.wflags & WF_COLD) return rgb(0.6f, 0.8f, 1);
    if (w.wflags & WF_SHOCK) return rgb(0.6f, 0.6f, 1);
    if ((w.wflags & WF_POISON) || w.dt == DT_POISON) return rgb(0.35f, 0.8f, 0.25f);
    if (w.dt == DT_HOLY) return rgb(1, 0.9f, 0.55f);
    return rgb(0.75f, 0.65f, 0.45f);  // dust
}

void bursts(int first, int frames, Col col)
{
    for (int f = 0; f < std::max(frames, 1); f++) put(first + f, burst(col, f, frames, uint32_t(first)));
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: genblast <blast.trs>\n");
        return 2;
    }
    dbglevel = 0;
    loadcontent();

    // The missiles the weapons throw, by their first flight sprite.
    Canvas (*missiles[])(int) = {javelin, arrow, slingstone, bolt, axe, batterystone};
    for (int w = 0; w < MAXWEAPON; w++) {
        const weaponrow &r = weapon[w];
        if (r.flyspr >= 110 && r.flyspr <= 115)
            for (int f = 0; f < std::max<int>(r.flyframes, 1); f++) put(r.flyspr + f, missiles[r.flyspr - 110](f));
    }
    for (int k = 0; k < 6; k++) put(110 + k, missiles[k](0));
    // The view's status icons.
    for (int f = 0; f < 4; f++) put(125 + f, stars(rgb(1, 0.9f, 0.3f), f));
    for (int f = 0; f < 4; f++) put(270 + f, question(f));
    put(415, web());
    for (int k = 0; k < 4; k++) put(431 + k, vines(k));
    for (int f = 0; f < 4; f++) put(202 + f, cloud(f));
    // The spells' flights and every impact.
    for (int s = 0; s < MAXSPELL; s++) {
        const spellrow &r = spell[s];
        if (!r.name[0]) continue;
        Col col = pathcolour(r.path[0]);
        if (r.flightspr >= 0 && r.flightspr < 10000)
            for (int f = 0; f < std::max<int>(r.flightframes, 1); f++) put(r.flightspr + f, orb(col, f));
        if (r.explspr >= 0 && r.explspr < 10000) bursts(r.explspr % 1000, r.explframes, col);
    }
    for (int w = 0; w < MAXWEAPON; w++) {
        const weaponrow &r = weapon[w];
        if (r.explspr >= 0 && r.explspr < 10000) bursts(r.explspr % 1000, r.explframes, damagecolour(r));
    }
    if (!writetrs(argv[1], archive)) {
        fprintf(stderr, "genblast: cannot write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
