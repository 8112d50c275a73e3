// Draws the GUI's and the map's icons: the sprite archives "misc.trs"
// (archive 24) and "misc2.trs" (archive 25): genmisc <data directory>.
// The table below is the whole list of what they hold (README.md repeats
// it); a number not in it is an empty one-pixel sprite.
#include <cstdio>
#include <functional>
#include <string>

#include "tools/gendata/paint.h"

namespace {

constexpr float PI = 3.14159265f;

// The colours of the nine magic paths: fire, air, water, earth, astral,
// death, nature, blood, holy.
const Col PATHCOL[9] = {rgb(0.90f, 0.32f, 0.12f), rgb(0.66f, 0.82f, 0.94f), rgb(0.20f, 0.40f, 0.86f),
                        rgb(0.55f, 0.40f, 0.24f), rgb(0.70f, 0.44f, 0.90f), rgb(0.36f, 0.36f, 0.38f),
                        rgb(0.24f, 0.66f, 0.24f), rgb(0.60f, 0.06f, 0.10f), rgb(0.95f, 0.80f, 0.26f)};
const Col GOLD = rgb(0.86f, 0.70f, 0.30f), IVORY = rgb(0.94f, 0.92f, 0.84f), IRON = rgb(0.58f, 0.60f, 0.64f),
          WOOD = rgb(0.48f, 0.32f, 0.18f), DARK = rgb(0.10f, 0.08f, 0.07f);

using Pts = std::vector<std::pair<float, float>>;

void star(Canvas &c, float cx, float cy, float r, int points, float inner, Col col, float turn = -PI / 2)
{
    // Drawn as triangles from the centre, so the concave outline is right.
    for (int i = 0; i < points; i++) {
        float a0 = turn + 2 * PI * i / points, a1 = a0 + PI / points, a2 = a0 - PI / points;
        c.polygon({{cx, cy},
                   {cx + std::cos(a2) * r * inner, cy + std::sin(a2) * r * inner},
                   {cx + std::cos(a0) * r, cy + std::sin(a0) * r}},
                  col);
        c.polygon({{cx, cy},
                   {cx + std::cos(a0) * r, cy + std::sin(a0) * r},
                   {cx + std::cos(a1) * r * inner, cy + std::sin(a1) * r * inner}},
                  lit(col, 0.82f));
    }
}

void flame(Canvas &c, float cx, float base, float hgt, Col outer, Col inner)
{
    c.polygon({{cx - hgt * 0.28f, base - hgt * 0.3f}, {cx, base - hgt}, {cx + hgt * 0.28f, base - hgt * 0.3f}},
              outer);
    c.circle(cx, base - hgt * 0.28f, hgt * 0.28f, outer, 0.2f);
    c.polygon({{cx - hgt * 0.14f, base - hgt * 0.25f}, {cx, base - hgt * 0.7f}, {cx + hgt * 0.14f, base - hgt * 0.25f}},
              inner);
    c.circle(cx, base - hgt * 0.22f, hgt * 0.14f, inner, 0.1f);
}

void drop(Canvas &c, float cx, float cy, float r, Col col)
{
    c.circle(cx, cy + r * 0.3f, r, col);
    c.polygon({{cx - r * 0.9f, cy}, {cx, cy - r * 1.7f}, {cx + r * 0.9f, cy}}, col);
    c.circle(cx - r * 0.35f, cy + r * 0.05f, r * 0.28f, lit(col, 1.6f), 0);
}

// The mark of a path, light on whatever lies under it, in a circle of
// radius r round (cx, cy).
void pathmark(Canvas &c, int path, float cx, float cy, float r, Col ink)
{
    switch (path) {
    case 0: flame(c, cx, cy + r * 0.8f, r * 1.6f, ink, lit(ink, 0.75f)); break;
    case 1:
        for (int i = 0; i < 3; i++) {
            float y = cy - r * 0.5f + i * r * 0.5f, x0 = cx - r * 0.8f + i * r * 0.15f;
            c.stroke(x0, y, cx + r * 0.4f, y, r * 0.11f, ink);
            c.circle(cx + r * 0.45f, y - r * 0.15f, r * 0.18f, ink, 0);
        }
        break;
    case 2: drop(c, cx, cy + r * 0.15f, r * 0.55f, ink); break;
    case 3:
        c.polygon({{cx - r * 0.85f, cy + r * 0.6f}, {cx - r * 0.2f, cy - r * 0.7f}, {cx + r * 0.45f, cy + r * 0.6f}},
                  ink, 0.3f);
        c.polygon({{cx, cy + r * 0.6f}, {cx + r * 0.45f, cy - r * 0.2f}, {cx + r * 0.9f, cy + r * 0.6f}},
                  lit(ink, 0.8f));
        break;
    case 4: star(c, cx, cy, r * 0.9f, 4, 0.32f, ink, 0); break;
    case 5:
        c.circle(cx, cy - r * 0.15f, r * 0.6f, ink, 0.2f);
        c.box(cx - r * 0.32f, cy + r * 0.2f, cx + r * 0.32f, cy + r * 0.7f, ink);
        c.circle(cx - r * 0.25f, cy - r * 0.15f, r * 0.16f, DARK, 0);
        c.circle(cx + r * 0.25f, cy - r * 0.15f, r * 0.16f, DARK, 0);
        break;
    case 6:
        c.ellipse(cx, cy, r * 0.4f, r * 0.8f, ink, 0.3f);
        c.stroke(cx, cy - r * 0.7f, cx, cy + r * 0.9f, r * 0.07f, lit(ink, 0.55f));
        break;
    case 7:
        drop(c, cx - r * 0.3f, cy + r * 0.1f, r * 0.35f, ink);
        drop(c, cx + r * 0.35f, cy + r * 0.3f, r * 0.28f, ink);
        break;
    default:
        c.circle(cx, cy, r * 0.42f, ink, 0.2f);
        for (int i = 0; i < 8; i++) {
            float a = i * PI / 4;
            c.stroke(cx + std::cos(a) * r * 0.55f, cy + std::sin(a) * r * 0.55f, cx + std::cos(a) * r * 0.9f,
                     cy + std::sin(a) * r * 0.9f, r * 0.08f, ink);
        }
        break;
    }
}

TrsSprite finish(Canvas &c, bool rim = true)
{
    if (rim) c.rim();
    return c.sprite();
}

// -- archive 24 --

TrsSprite season(int s)  // 0 spring .. 3 winter
{
    Canvas c(40, 40);
    Col sky[4] = {rgb(0.62f, 0.80f, 0.52f), rgb(0.95f, 0.82f, 0.40f), rgb(0.82f, 0.52f, 0.24f),
                  rgb(0.74f, 0.82f, 0.92f)};
    c.circle(20, 20, 18, sky[s], 0.3f);
    switch (s) {
    case 0:
        c.stroke(20, 32, 20, 18, 1.5f, rgb(0.20f, 0.45f, 0.16f));
        c.ellipse(14, 17, 6, 3, rgb(0.30f, 0.66f, 0.22f));
        c.ellipse(26, 13, 6, 3, rgb(0.30f, 0.66f, 0.22f));
        c.circle(20, 15, 3, rgb(0.96f, 0.90f, 0.95f), 0.2f);
        break;
    case 1:
        star(c, 20, 20, 15, 12, 0.62f, rgb(1.0f, 0.72f, 0.10f));
        c.circle(20, 20, 8, rgb(1.0f, 0.90f, 0.35f), 0.3f);
        break;
    case 2:
        c.polygon({{20, 6}, {31, 18}, {20, 33}, {9, 18}}, rgb(0.80f, 0.30f, 0.08f), 0.4f);
        c.stroke(20, 9, 20, 35, 1, rgb(0.45f, 0.18f, 0.06f));
        break;
    default:
        for (int i = 0; i < 3; i++) {
            float a = i * PI / 3;
            c.stroke(20 - std::cos(a) * 14, 20 - std::sin(a) * 14, 20 + std::cos(a) * 14, 20 + std::sin(a) * 14, 1.5f,
                     rgb(1, 1, 1));
        }
        c.circle(20, 20, 3, rgb(1, 1, 1), 0);
        break;
    }
    return finish(c);
}

// A crown from x0 to x1, its band from y0 down to y1 (pixels from the
// top), three points above.
void crown(Canvas &c, float x0, float x1, float top, float y1, Col col)
{
    float w = x1 - x0, band = y1 - (y1 - top) * 0.35f;
    for (int i = 0; i < 3; i++) {
        float cx = x0 + w * (0.15f + 0.35f * i);
        c.polygon({{cx - w * 0.17f, band + 1}, {cx, top}, {cx + w * 0.17f, band + 1}}, lit(col, 1.0f - 0.08f * i));
        c.circle(cx, top, w * 0.05f, lit(col, 1.15f), 0);
    }
    c.box(x0, band, x1, y1, lit(col, 0.85f), 1);
}

TrsSprite victorypoint(int)
{
    Canvas c(40, 40);
    crown(c, 6, 34, 10, 30, GOLD);
    c.circle(20, 24, 3, rgb(0.75f, 0.10f, 0.12f), 0.3f);
    return finish(c);
}

void swords(Canvas &c, Col blade)
{
    for (int side = -1; side <= 1; side += 2) {
        float hx = 20 - side * 12.0f, hy = 32, tx = 20 + side * 11.0f, ty = 7;
        float len = std::hypot(tx - hx, ty - hy), dx = (tx - hx) / len, dy = (ty - hy) / len;
        c.stroke(hx + dx * 5, hy + dy * 5, tx, ty, 1.8f, blade);
        float gx = hx + dx * 5, gy = hy + dy * 5;
        c.stroke(gx + dy * 4.5f, gy - dx * 4.5f, gx - dy * 4.5f, gy + dx * 4.5f, 1.3f, GOLD);
        c.stroke(hx, hy, gx, gy, 1.4f, WOOD);
    }
}

TrsSprite battle(int kind)
{
    Canvas c(40, 40);
    if (kind == 1) {
        // The report's mark: a shield behind the blades, a burst of red.
        star(c, 20, 20, 18, 10, 0.6f, rgb(0.75f, 0.14f, 0.10f));
        c.polygon({{10, 9}, {30, 9}, {30, 22}, {20, 34}, {10, 22}}, rgb(0.30f, 0.34f, 0.50f), 0.3f);
    }
    swords(c, IRON);
    return finish(c);
}

TrsSprite temple(int)
{
    Canvas c(40, 40);
    c.polygon({{5, 15}, {20, 5}, {35, 15}}, IVORY, 0.3f);
    c.box(6, 15, 34, 18, lit(IVORY, 0.9f));
    for (int i = 0; i < 4; i++) c.box(8.0f + i * 7, 18, 11.0f + i * 7, 31, lit(IVORY, 0.95f - 0.05f * i));
    c.box(5, 31, 35, 35, lit(IVORY, 0.8f));
    return finish(c);
}

TrsSprite fort(int)
{
    Canvas c(40, 40);
    Col stone = rgb(0.62f, 0.58f, 0.52f);
    c.box(4, 14, 12, 36, stone, 0, 0.3f);
    c.box(28, 14, 36, 36, stone, 0, 0.3f);
    c.box(10, 20, 30, 36, lit(stone, 0.9f));
    for (int i = 0; i < 3; i++) {
        c.box(4.0f + i * 3, 10, 5.5f + i * 3, 14, stone);
        c.box(28.0f + i * 3, 10, 29.5f + i * 3, 14, stone);
    }
    c.box(17, 27, 23, 36, DARK, 2);
    c.stroke(20, 4, 20, 14, 0.8f, DARK);
    c.polygon({{20, 4}, {27, 6.5f}, {20, 9}}, rgb(0.75f, 0.12f, 0.10f));
    return finish(c);
}

// The Sovrant's six scales, each from its first side (value -3) to its
// second (+3): Order/Turmoil, Productivity/Sloth, Heat/Cold, Growth/Death,
// Luck/Misfortune, Magic/Drain. The badge leans to the side's colour and a
// marker sits at the value along a row of seven pips.
TrsSprite sovrant(int k)
{
    int scale = k / 7, value = k % 7 - 3;
    static const Col side[6][2] = {{rgb(0.85f, 0.88f, 0.95f), rgb(0.80f, 0.22f, 0.14f)},
                                   {rgb(0.90f, 0.72f, 0.26f), rgb(0.46f, 0.42f, 0.36f)},
                                   {rgb(0.92f, 0.34f, 0.10f), rgb(0.50f, 0.75f, 0.95f)},
                                   {rgb(0.30f, 0.70f, 0.24f), rgb(0.22f, 0.14f, 0.26f)},
                                   {rgb(0.40f, 0.80f, 0.40f), rgb(0.40f, 0.16f, 0.44f)},
                                   {rgb(0.66f, 0.40f, 0.92f), rgb(0.40f, 0.40f, 0.42f)}};
    Canvas c(32, 32);
    float t = (value + 3) / 6.0f;
    Col face = mix(side[scale][0], side[scale][1], t);
    c.circle(16, 16, 15, lit(face, 0.8f), 0.3f);
    c.circle(16, 16, 12.5f, face, 0.35f);
    // The scale's own sign, above the pips.
    Col ink = lit(mix(side[scale][0], side[scale][1], 1 - t), 0.6f);
    switch (scale) {
    case 0: c.box(10, 6, 22, 14, ink, 1); break;                                            // a block: order
    case 1: c.circle(16, 10, 4.5f, ink, 0), c.circle(16, 10, 2, face, 0); break;            // a wheel: work
    case 2: c.polygon({{12, 14}, {16, 4}, {20, 14}}, ink); break;                           // a flame's tip
    case 3: c.ellipse(16, 10, 3, 5, ink, 0); break;                                         // a seed
    case 4: star(c, 16, 10, 5.5f, 5, 0.45f, ink); break;                                    // a star
    default: c.stroke(16, 5, 16, 15, 1.4f, ink), c.stroke(11, 10, 21, 10, 1.4f, ink); break;  // a cross
    }
    for (int i = 0; i < 7; i++) {
        float x = 5.5f + i * 3.5f;
        bool lit_ = value < 0 ? (i - 3 >= value && i <= 3) : (i - 3 <= value && i >= 3);
        c.circle(x, 21, 1.4f, lit_ ? ink : lit(face, 0.7f), 0);
    }
    c.polygon({{5.5f + (value + 3) * 3.5f - 3, 28}, {5.5f + (value + 3) * 3.5f, 24}, {5.5f + (value + 3) * 3.5f + 3, 28}},
              DARK);
    return finish(c);
}

TrsSprite flake(int kind)  // 0 snow, 1 rain, 2 ash
{
    Canvas c(16, 16);
    if (kind == 0) {
        for (int i = 0; i < 3; i++) {
            float a = i * PI / 3;
            c.stroke(8 - std::cos(a) * 6, 8 - std::sin(a) * 6, 8 + std::cos(a) * 6, 8 + std::sin(a) * 6, 0.8f,
                     rgb(0.97f, 0.98f, 1.0f));
        }
    } else if (kind == 1) {
        c.stroke(9, 1, 7, 15, 0.9f, rgb(0.70f, 0.78f, 0.90f));
    } else {
        c.polygon({{4, 7}, {9, 4}, {12, 8}, {8, 12}}, rgb(0.34f, 0.32f, 0.30f));
        c.circle(8, 8, 2, rgb(0.50f, 0.46f, 0.42f), 0);
    }
    return finish(c, false);
}

TrsSprite letter(int)
{
    Canvas c(40, 40);
    c.box(4, 10, 36, 31, rgb(0.92f, 0.88f, 0.74f), 1, 0.2f);
    c.polygon({{4, 10}, {36, 10}, {20, 22}}, rgb(0.80f, 0.76f, 0.62f));
    c.circle(20, 21, 3.5f, rgb(0.70f, 0.10f, 0.10f), 0.3f);
    return finish(c);
}

TrsSprite gem(int path)
{
    Canvas c(32, 32);
    Col g = PATHCOL[path];
    if (path == 7) {
        // Blood slaves: a bound figure.
        c.circle(16, 8, 5, rgb(0.82f, 0.64f, 0.50f));
        c.polygon({{9, 28}, {11, 14}, {21, 14}, {23, 28}}, rgb(0.60f, 0.50f, 0.40f), 0.3f);
        c.stroke(8, 19, 24, 19, 1.5f, rgb(0.62f, 0.08f, 0.10f));
        return finish(c);
    }
    Pts outline = {{6, 12}, {11, 5}, {21, 5}, {26, 12}, {16, 28}};
    c.polygon(outline, lit(g, 0.75f));
    c.polygon({{6, 12}, {11, 5}, {21, 5}, {26, 12}}, lit(g, 1.25f));
    c.polygon({{11, 12}, {21, 12}, {16, 25}}, g);
    c.polygon({{12, 6}, {16, 6}, {13, 10}}, rgb(1, 1, 1));
    return finish(c);
}

TrsSprite enchantment(int)
{
    Canvas c(40, 40);
    c.circle(20, 20, 17, rgb(0.30f, 0.16f, 0.46f), 0.3f);
    c.circle(20, 20, 14, rgb(0.55f, 0.34f, 0.85f), 0.4f);
    star(c, 20, 20, 12, 6, 0.4f, rgb(0.92f, 0.86f, 1.0f));
    return finish(c);
}

TrsSprite xpstar(int)
{
    Canvas c(32, 32);
    star(c, 16, 17, 15, 5, 0.45f, GOLD);
    return finish(c);
}

TrsSprite resources(int queued)
{
    Canvas c(40, 40);
    Col head = queued ? rgb(0.50f, 0.50f, 0.52f) : IRON;
    Col haft = queued ? rgb(0.45f, 0.42f, 0.40f) : WOOD;
    c.stroke(12, 34, 26, 12, 2.2f, haft);
    c.polygon({{18, 8}, {24, 4}, {34, 17}, {28, 21}}, head, 0.4f);
    if (queued) {
        // Waiting for the recruits: an hourglass beside the hammer.
        c.polygon({{4, 4}, {14, 4}, {9, 11}}, rgb(0.85f, 0.80f, 0.60f));
        c.polygon({{4, 18}, {14, 18}, {9, 11}}, rgb(0.85f, 0.80f, 0.60f));
    }
    return finish(c);
}

TrsSprite research(int)
{
    Canvas c(40, 40);
    c.polygon({{3, 12}, {20, 16}, {20, 34}, {3, 30}}, IVORY, 0.2f);
    c.polygon({{37, 12}, {20, 16}, {20, 34}, {37, 30}}, lit(IVORY, 0.88f));
    for (int i = 0; i < 4; i++) {
        c.stroke(6, 17.0f + i * 3.5f, 17, 19.5f + i * 3.5f, 0.5f, rgb(0.4f, 0.35f, 0.3f));
        c.stroke(23, 19.5f + i * 3.5f, 34, 17.0f + i * 3.5f, 0.5f, rgb(0.4f, 0.35f, 0.3f));
    }
    star(c, 30, 8, 6, 4, 0.35f, rgb(0.72f, 0.56f, 0.95f), 0);
    return finish(c);
}

// A magic site: a standing stone of the path's colour with its mark, the
// larger and the brighter the higher the site's level (0, 1, 2 and above).
TrsSprite site(int k)
{
    int path = k / 3, level = k % 3;
    Canvas c(40, 40);
    float s = 0.72f + 0.14f * level;
    if (level == 2) c.circle(20, 20, 18, lit(PATHCOL[path], 0.55f), 0);
    c.box(20 - 10 * s, 36 - 30 * s, 20 + 10 * s, 36, lit(PATHCOL[path], 0.75f), 4 * s, 0.3f);
    c.box(6, 34, 34, 37, rgb(0.35f, 0.30f, 0.25f));
    pathmark(c, path, 20, 36 - 17 * s, 7 * s, lit(PATHCOL[path], 1.6f));
    for (int i = 0; i <= level; i++) c.circle(10.0f + i * 10, 3.5f, 2.2f, GOLD, 0);
    return finish(c);
}

TrsSprite candle(int own)
{
    Canvas c(20, 40);
    Col wax = own ? IVORY : rgb(0.24f, 0.10f, 0.12f);
    c.box(6, 16, 14, 37, wax, 1, 0.3f);
    c.box(4, 36, 16, 39, own ? GOLD : rgb(0.3f, 0.3f, 0.32f));
    flame(c, 10, 15, 13, own ? rgb(1.0f, 0.78f, 0.20f) : rgb(0.70f, 0.10f, 0.30f),
          own ? rgb(1, 0.96f, 0.7f) : rgb(0.95f, 0.45f, 0.55f));
    return finish(c);
}

TrsSprite income(int)
{
    Canvas c(40, 40);
    c.circle(20, 20, 16, lit(GOLD, 0.8f), 0.3f);
    c.circle(20, 20, 13, GOLD, 0.4f);
    c.box(17, 11, 23, 29, lit(GOLD, 0.7f), 1);
    return finish(c);
}

TrsSprite presence(int)
{
    // Tinted when drawn: a pale helmet.
    Canvas c(40, 40);
    Col w = rgb(0.92f, 0.92f, 0.92f);
    c.circle(20, 20, 13, w, 0.2f);
    c.box(7, 20, 33, 30, w);
    c.box(12, 19, 28, 23, rgb(0.35f, 0.35f, 0.35f));
    c.box(18.5f, 19, 21.5f, 30, w);
    return finish(c);
}

// An enchantment of the battle's field: a framed badge of the spell's path.
TrsSprite fieldspell(int path)
{
    Canvas c(32, 32);
    c.box(1, 1, 31, 31, GOLD, 5, 0.3f);
    c.box(3, 3, 29, 29, lit(PATHCOL[path], 0.55f), 4);
    pathmark(c, path, 16, 16, 10, lit(PATHCOL[path], 1.5f));
    return finish(c);
}

// A required level of a spell's path, drawn small and many in a row: a
// bead of the path's colour round its mark.
TrsSprite pathbead(int path)
{
    Canvas c(16, 16);
    c.circle(8, 8, 7, lit(PATHCOL[path], 0.8f), 0.3f);
    pathmark(c, path, 8, 8, 5, lit(PATHCOL[path], 1.7f));
    return finish(c);
}

// -- archive 25 --

// Arrows point up, 32 wide and 64 long: the tip in the top half keeps its
// proportions when drawn, the shaft in the bottom half is stretched. They
// are light grey, for the colour they are drawn in tints them.
TrsSprite arrow(int kind)  // 0 move, 1 sneak, 2 neighbour, 3 growing
{
    Canvas c(32, 64);
    Col w = rgb(0.92f, 0.92f, 0.92f), edge = rgb(0.40f, 0.40f, 0.40f);
    switch (kind) {
    case 0:
        c.polygon({{2, 30}, {16, 2}, {30, 30}}, edge);
        c.polygon({{6, 28}, {16, 7}, {26, 28}}, w);
        c.box(10, 28, 22, 64, edge);
        c.box(12, 28, 20, 64, w);
        break;
    case 1:
        c.polygon({{3, 30}, {16, 3}, {29, 30}}, w);
        for (int y = 0; y < 4; y++) c.box(12, 34.0f + y * 8, 20, 39.0f + y * 8, w, 1);
        break;
    case 2:
        c.polygon({{9, 30}, {16, 14}, {23, 30}}, w);
        c.box(14.5f, 28, 17.5f, 64, w);
        break;
    default:
        c.polygon({{0, 31}, {16, 0}, {32, 31}}, rgb(0.6f, 0.6f, 0.6f));
        c.polygon({{5, 29}, {16, 6}, {27, 29}}, rgb(1, 1, 1));
        c.box(8, 29, 24, 64, rgb(0.6f, 0.6f, 0.6f));
        c.box(11, 29, 21, 64, rgb(1, 1, 1));
        break;
    }
    // Clearing the sneak arrow's head leaves a hollow: done by hand, since
    // shapes only lay colour over.
    if (kind == 1)
        for (int y = 0; y < 64; y++)
            for (int x = 0; x < 32; x++)
                if (sdpolygon(x + 0.5f, y + 0.5f, {{10, 25}, {16, 14}, {22, 25}}) < 0) c.at(x, y) = {0, 0, 0, 0};
    return finish(c, false);
}

// The main menu's title banner (192 x 96): a ribbon with gold filigree.
TrsSprite banner(int)
{
    Canvas c(192, 96);
    Col cloth = rgb(0.46f, 0.10f, 0.12f);
    for (int side = 0; side < 2; side++) {
        // The ribbon's forked tails.
        auto x = [side](float v) { return side ? 192 - v : v; };
        c.polygon({{x(14), 60}, {x(2), 38}, {x(30), 30}, {x(30), 60}}, lit(cloth, 0.7f));
        c.polygon({{x(14), 60}, {x(30), 60}, {x(30), 74}, {x(2), 82}}, lit(cloth, 0.62f));
    }
    c.shape(20, 14, 172, 82,
            [](float x, float y) {
                float bow = 8 * std::sin((x - 20) / 152 * PI);
                return std::max(std::fabs(y - (48 - bow)) - 26, std::fabs(x - 96) - 76);
            },
            [&](float x, float y) {
                float k = 1.1f - 0.4f * std::fabs(x - 96) / 76 - 0.2f * (y - 20) / 60;
                return lit(cloth, k);
            });
    for (int side = -1; side <= 1; side += 2)
        c.shape(20, 14, 172, 82,
                [side](float x, float y) {
                    float bow = 8 * std::sin((x - 20) / 152 * PI);
                    return std::max(std::fabs(y - (48 - bow + side * 21)) - 1.6f, std::fabs(x - 96) - 72);
                },
                [](float, float) { return GOLD; });
    for (int i = 0; i < 7; i++) {
        float x = 42 + i * 18, bow = 8 * std::sin((x - 20) / 152 * PI);
        star(c, x, 48 - bow, 6, 4, 0.35f, lit(GOLD, 0.9f + 0.02f * i), 0);
    }
    return finish(c);
}

// The main menu's emblem (192 x 96): a crowned shield between two wings.
TrsSprite emblem(int)
{
    Canvas c(192, 96);
    for (int side = -1; side <= 1; side += 2)
        for (int f = 0; f < 5; f++) {
            float x0 = 96 + side * 22, x1 = 96 + side * (40 + f * 11.0f);
            c.stroke(x0, 50, x1, 26 + f * 9.0f, 4.5f - f * 0.4f, lit(IVORY, 0.95f - f * 0.06f));
        }
    c.polygon({{72, 24}, {120, 24}, {120, 56}, {96, 90}, {72, 56}}, rgb(0.18f, 0.22f, 0.42f), 0.3f);
    c.polygon({{77, 29}, {115, 29}, {115, 55}, {96, 83}, {77, 55}}, rgb(0.30f, 0.36f, 0.62f), 0.3f);
    star(c, 96, 52, 15, 5, 0.45f, GOLD);
    crown(c, 76, 116, 4, 22, GOLD);
    return finish(c);
}

TrsSprite closebutton(int backdrop)
{
    Canvas c(32, 16);
    if (backdrop) {
        c.box(0, 0, 32, 16, rgb(0.22f, 0.15f, 0.10f), 4, 0.2f);
        c.box(2, 2, 30, 14, rgb(0.12f, 0.08f, 0.06f), 3);
        return finish(c, false);
    }
    c.box(3, 2, 29, 14, rgb(0.62f, 0.16f, 0.12f), 3, 0.35f);
    c.stroke(12, 5, 20, 11, 1.4f, IVORY);
    c.stroke(12, 11, 20, 5, 1.4f, IVORY);
    return finish(c);
}

TrsSprite knob(int)
{
    // Drawn tinted by the text colour: a light bead.
    Canvas c(16, 16);
    c.circle(8, 8, 7, rgb(0.70f, 0.70f, 0.70f), 0);
    c.circle(8, 8, 5.5f, rgb(0.95f, 0.95f, 0.95f), 0.3f);
    return finish(c, false);
}

struct Row {
    int archive;  // 24 misc.trs, 25 misc2.trs
    int first, count;
    std::function<TrsSprite(int)> draw;  // given 0..count-1
    const char *what;
};

const Row rows[] = {
    {24, 5, 4, season, "the seasons: spring, summer, autumn, winter"},
    {24, 11, 1, victorypoint, "a victory point"},
    {24, 13, 1, [](int) { return battle(0); }, "a battle fought here"},
    {24, 14, 1, temple, "a temple"},
    {24, 15, 1, fort, "a fort"},
    {24, 30, 42, sovrant, "Sovrant scales: 33 + 7 x scale + value, value -3..3"},
    {24, 73, 3, flake, "weather flakes: snow, rain, ash"},
    {24, 78, 1, letter, "a letter (plain report)"},
    {24, 85, 9, gem, "gems by path 0..8 (85 + 7: blood slaves)"},
    {24, 109, 1, enchantment, "an enchantment on the province"},
    {24, 113, 1, xpstar, "an experience star"},
    {24, 138, 1, [](int) { return resources(0); }, "resources"},
    {24, 151, 1, research, "research"},
    {24, 157, 27, site, "magic sites: 157 + 3 x path + min(level, 2)"},
    {24, 191, 1, [](int) { return candle(0); }, "another god's Sovrant candle"},
    {24, 194, 1, [](int) { return candle(1); }, "the own Sovrant candle"},
    {24, 208, 9, fieldspell, "battle enchantments: 208 + path"},
    {24, 224, 1, income, "income"},
    {24, 225, 1, [](int) { return resources(1); }, "resources queued for recruits"},
    {24, 226, 1, presence, "commanders present (drawn tinted)"},
    {24, 240, 9, pathbead, "a spell's required levels: 240 + path"},
    {25, 11, 1, [](int) { return battle(1); }, "a battle report"},
    {25, 15, 1, [](int) { return arrow(0); }, "move arrow"},
    {25, 26, 1, banner, "the main menu's title banner"},
    {25, 27, 1, emblem, "the main menu's emblem"},
    {25, 28, 1, [](int) { return arrow(1); }, "sneak arrow"},
    {25, 29, 1, [](int) { return arrow(2); }, "neighbour arrow"},
    {25, 30, 1, [](int) { return arrow(3); }, "growing move or sneak arrow"},
    {25, 35, 1, [](int) { return closebutton(0); }, "close button"},
    {25, 36, 1, knob, "scrollbar knob (drawn tinted)"},
    {25, 40, 1, [](int) { return closebutton(1); }, "close button backdrop"},
};

bool build(int archive, const char *path)
{
    std::vector<TrsSprite> sprites;
    for (const Row &r : rows) {
        if (r.archive != archive) continue;
        if (sprites.size() < size_t(r.first + r.count)) sprites.resize(size_t(r.first + r.count), TrsSprite(1, 1));
        for (int i = 0; i < r.count; i++) sprites[size_t(r.first + i)] = r.draw(i);
    }
    if (!writetrs(path, sprites)) {
        fprintf(stderr, "genmisc: cannot write %s\n", path);
        return false;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: genmisc <data directory>\n");
        return 2;
    }
    std::string dir = argv[1];
    bool ok = build(24, (dir + "/misc.trs").c_str());
    ok = build(25, (dir + "/misc2.trs").c_str()) && ok;
    return ok ? 0 : 1;
}
