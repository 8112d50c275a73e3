// Draws the GUI's and the map's icons: the sprite archives "res.trs"
// (archive 10, the ability icons), "misc.trs" (archive 24) and "misc2.trs"
// (archive 25): genmisc <data directory>.
// The table below is the whole list of what they hold (README.md repeats
// it); a number not in it is an empty one-pixel sprite.
#include <algorithm>
#include <cstdio>
#include <functional>
#include <string>

#include "tools/gendata/paint.h"

namespace {

// Rows count downwards, so a growing angle turns clockwise on the sprite and -PI / 2 points
// straight up.
constexpr float PI = 3.14159265f;

// The colours of the nine magic paths: fire, air, water, earth, astral,
// death, nature, blood, holy.
const Col PATHCOL[9] = {rgb(0.90f, 0.32f, 0.12f), rgb(0.66f, 0.82f, 0.94f), rgb(0.20f, 0.40f, 0.86f),
                        rgb(0.55f, 0.40f, 0.24f), rgb(0.70f, 0.44f, 0.90f), rgb(0.36f, 0.36f, 0.38f),
                        rgb(0.24f, 0.66f, 0.24f), rgb(0.60f, 0.06f, 0.10f), rgb(0.95f, 0.80f, 0.26f)};
// Materials shared by many pictures. Changing one alters every sprite that uses it, across all
// three archives; the pictures derive their lighter and darker parts from these through the factor
// given to lit.
const Col GOLD = rgb(0.86f, 0.70f, 0.30f), IVORY = rgb(0.94f, 0.92f, 0.84f), IRON = rgb(0.58f, 0.60f, 0.64f),
          WOOD = rgb(0.48f, 0.32f, 0.18f), DARK = rgb(0.10f, 0.08f, 0.07f);

using Pts = std::vector<std::pair<float, float>>;

// r is the distance of the tips, inner the fraction of r at which the notches between them lie,
// and turn the angle of the first tip, by default straight up. With points at 0 nothing is drawn.
void star(Canvas &c, float cx, float cy, float r, int points, float inner, Col col, float turn = -PI / 2)
{
    // Drawn as triangles from the centre, so the concave outline is right.
    for (int i = 0; i < points; i++) {
        // a0 is the tip, a1 and a2 the notches half a step to either side. With five points the
        // tips are 72 degrees apart and the notches 36 from a tip, so a1 of one point is a2 of the
        // next and the triangles close without a gap.
        float a0 = turn + 2 * PI * i / points, a1 = a0 + PI / points, a2 = a0 - PI / points;
        c.polygon({{cx, cy},
                   {cx + std::cos(a2) * r * inner, cy + std::sin(a2) * r * inner},
                   {cx + std::cos(a0) * r, cy + std::sin(a0) * r}},
                  col);
        // The other half of the same point, in a second tone, which gives the star its faceted
        // look.
        c.polygon({{cx, cy},
                   {cx + std::cos(a0) * r, cy + std::sin(a0) * r},
                   {cx + std::cos(a1) * r * inner, cy + std::sin(a1) * r * inner}},
                  lit(col, 0.82f));
    }
}

// base is the lowest row and hgt the height above it. The round part has its centre 0.28 of the
// height up and the same radius, so it just touches base. For base 21 and height 12 the tip is at
// row 9 and the radius 3.36.
void flame(Canvas &c, float cx, float base, float hgt, Col outer, Col inner)
{
    c.polygon({{cx - hgt * 0.28f, base - hgt * 0.3f}, {cx, base - hgt}, {cx + hgt * 0.28f, base - hgt * 0.3f}},
              outer);
    c.circle(cx, base - hgt * 0.28f, hgt * 0.28f, outer, 0.2f);
    // The inner flame is the same construction at about half the width. It reaches only 0.7 of the
    // height and has to follow the outer one, which would otherwise cover it.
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
    // The order of the cases is that of PATHCOL. The callers give ink as a lightened path colour;
    // case 5 also uses DARK for the eye sockets, whatever the ink is. Path 8 is handled by the
    // default.
    switch (path) {
    // The flame's base is given, not its centre: 0.8 r below cy with a height of 1.6 r spans from
    // 0.8 r above the centre to 0.8 r below it.
    case 0: flame(c, cx, cy + r * 0.8f, r * 1.6f, ink, lit(ink, 0.75f)); break;
    case 1:
        for (int i = 0; i < 3; i++) {
            // The three streaks lie half a radius apart, and each starts 0.15 r further right than
            // the one above.
            float y = cy - r * 0.5f + i * r * 0.5f, x0 = cx - r * 0.8f + i * r * 0.15f;
            c.stroke(x0, y, cx + r * 0.4f, y, r * 0.11f, ink);
            c.circle(cx + r * 0.45f, y - r * 0.15f, r * 0.18f, ink, 0);
        }
        break;
    // Moved down by 0.15 r because a drop reaches further up than down: at 0.55 r in size it spans
    // from about 0.79 r above the centre to 0.87 r below.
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
        // Eight rays 45 degrees apart. They begin at 0.55 r, outside the disc of 0.42 r, so the
        // two read as separate parts.
        for (int i = 0; i < 8; i++) {
            float a = i * PI / 4;
            c.stroke(cx + std::cos(a) * r * 0.55f, cy + std::sin(a) * r * 0.55f, cx + std::cos(a) * r * 0.9f,
                     cy + std::sin(a) * r * 0.9f, r * 0.08f, ink);
        }
        break;
    }
}

// The last step of a picture: the sprite is taken from the canvas as it stands here, so anything
// drawn afterwards would be missing from it. The rim is left out for the arrows, the weather
// flakes, the scrollbar knob and the close button's backdrop.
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
    // The table is read before the switch, so s must be 0 to 3; the default below does not make
    // other values legal.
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
        // Each stroke runs through the centre to both sides, so three of them, 60 degrees apart,
        // give the six arms.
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
    // The band takes the lower 35 percent of the height. For the victory point, with top 10 and y1
    // 30, it begins at row 23; w is 28, and the three points stand at columns 10.2, 20 and 29.8.
    float w = x1 - x0, band = y1 - (y1 - top) * 0.35f;
    for (int i = 0; i < 3; i++) {
        float cx = x0 + w * (0.15f + 0.35f * i);
        c.polygon({{cx - w * 0.17f, band + 1}, {cx, top}, {cx + w * 0.17f, band + 1}}, lit(col, 1.0f - 0.08f * i));
        c.circle(cx, top, w * 0.05f, lit(col, 1.15f), 0);
    }
    // Drawn after the points, whose feet reach one pixel below the band's upper edge, so that the
    // band hides the joint.
    c.box(x0, band, x1, y1, lit(col, 0.85f), 1);
}

// The table of rows hands an index to whatever function it calls, so pictures that exist only once
// take an int too and ignore it.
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
        // Side -1 has its hilt at column 32 and its tip at 9, side 1 its hilt at 8 and its tip at
        // 31, so the blades cross above the middle.
        float hx = 20 - side * 12.0f, hy = 32, tx = 20 + side * 11.0f, ty = 7;
        // (dx, dy) is the blade's direction with length 1, so the multiples below are in pixels:
        // the grip is 5 long. Turned a quarter, (dy, -dx), it gives the cross-guard, 4.5 to each
        // side.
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
    // The blades come last so that in the report's version they lie over the burst and the shield.
    swords(c, IRON);
    return finish(c);
}

TrsSprite temple(int)
{
    Canvas c(40, 40);
    c.polygon({{5, 15}, {20, 5}, {35, 15}}, IVORY, 0.3f);
    c.box(6, 15, 34, 18, lit(IVORY, 0.9f));
    // Columns 3 wide, 7 apart, from 8 to 32, all within the beam above, which spans 6 to 34. The
    // falling factor gives each a tone of its own.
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
    // The wall runs 2 pixels into each tower, 10 to 12 and 28 to 30, so no gap opens between them.
    c.box(10, 20, 30, 36, lit(stone, 0.9f));
    for (int i = 0; i < 3; i++) {
        // Three crenels per tower, 1.5 wide and 3 apart, standing on its top edge at row 14.
        c.box(4.0f + i * 3, 10, 5.5f + i * 3, 14, stone);
        c.box(28.0f + i * 3, 10, 29.5f + i * 3, 14, stone);
    }
    c.box(17, 27, 23, 36, DARK, 2);
    c.stroke(20, 4, 20, 14, 0.8f, DARK);
    c.polygon({{20, 4}, {27, 6.5f}, {20, 9}}, rgb(0.75f, 0.12f, 0.10f));
    return finish(c);
}

// A fort type's picture (misc2.trs 50 + picture number 1..43): walls and
// towers whose number, height, roofs and stone vary with the number, so
// that no two types look alike; wood for the stockades (1, 8, 17, 21, 25,
// 30), pale stone for the temples and marble, dark stone for the grim ones.
TrsSprite fortkind(int n)
{
    static const int wooden[] = {1, 8, 17, 21, 25, 30};
    static const int pale[] = {16, 23, 29, 33, 43};
    static const int grim[] = {26, 37, 38, 40, 42};
    // Tells whether n is in a table of k entries. The length is passed by hand, so a number added
    // to one of the tables needs the matching count changed below as well.
    auto in = [n](const int *t, int k) { return std::find(t, t + k, n) != t + k; };
    Col stone = in(wooden, 6) ? WOOD : in(pale, 5) ? IVORY : in(grim, 5) ? rgb(0.34f, 0.32f, 0.34f)
                                                                         : rgb(0.62f, 0.58f, 0.52f);
    // Tinted a little by the number, so that neighbours differ.
    stone = lit(stone, 0.78f + 0.01f * float(n));
    Canvas c(40, 40);
    // The features come from different divisions of n, so that they change at different rates. For
    // n = 11 there are 3 towers, the wall is 8 + 3 * 2 = 14 high and the roof is 5 % 3 = 2, a
    // dome.
    int towers = 1 + n % 3;                    // 1..3
    float wall = 8.0f + float((n / 3) % 4) * 2;  // wall height
    int roof = (n / 2) % 3;                    // 0 crenels, 1 cone, 2 dome
    float base = 37;
    c.box(4, base - wall, 36, base, stone, 0, 0.3f);
    for (int i = 0; i < 5; i++) c.box(5.0f + i * 6.5f, base - wall - 2, 8.0f + i * 6.5f, base - wall, stone);
    for (int t = 0; t < towers; t++) {
        // A single tower stands in the middle; the separate case also avoids dividing by towers -
        // 1 = 0. Two stand at 8 and 32, three at 8, 20 and 32.
        float cx = towers == 1 ? 20 : 8.0f + float(t) * 24.0f / float(towers - 1);
        // Neighbouring towers differ in height. For n = 11 the wall's top is row 23 and the towers
        // begin at 9, 15 and 12. Row 9 is the highest possible, which leaves room for the 7 pixels
        // of a cone.
        float top = base - wall - 8.0f - float((n + t) % 3) * 3;
        c.box(cx - 4, top, cx + 4, base, lit(stone, 0.92f), 0, 0.3f);
        if (roof == 1) {
            // The remainder by 8 picks among the first eight path colours, so the ninth does not
            // appear on roofs.
            c.polygon({{cx - 5, top}, {cx, top - 7}, {cx + 5, top}}, lit(PATHCOL[(n + t) % 8], 0.8f), 0.3f);
        } else if (roof == 2) {
            c.ellipse(cx, top, 4.5f, 3.5f, lit(PATHCOL[(n + 3) % 8], 0.8f));
        } else {
            for (int i = 0; i < 3; i++) c.box(cx - 4 + i * 3, top - 2, cx - 2.5f + i * 3, top, stone);
        }
        c.box(cx - 1, top + 3, cx + 1, top + 6, DARK);
    }
    // The gate follows the towers, because one in the middle, columns 16 to 24, would otherwise
    // cover it.
    c.box(17, base - 7, 23, base, DARK, 2);
    // Every fifth picture number also flies a flag, one more feature that is independent of
    // towers, wall and roof.
    if (n % 5 == 0) {
        c.stroke(20, 2, 20, 10, 0.8f, DARK);
        c.polygon({{20, 2}, {27, 4.5f}, {20, 7}}, rgb(0.75f, 0.12f, 0.10f));
    }
    return finish(c);
}

// The Sovrant's six scales, each from its first side (value -3) to its
// second (+3): Order/Turmoil, Productivity/Sloth, Heat/Cold, Growth/Death,
// Luck/Misfortune, Magic/Drain. The badge leans to the side's colour and a
// marker sits at the value along a row of seven pips.
TrsSprite sovrant(int k)
{
    // Seven sprites per scale. k = 20 gives scale 2 and value 3; the row begins at sprite 30, so
    // this is sprite 50, the same as 33 + 7 * 2 + 3.
    int scale = k / 7, value = k % 7 - 3;
    static const Col side[6][2] = {{rgb(0.85f, 0.88f, 0.95f), rgb(0.80f, 0.22f, 0.14f)},
                                   {rgb(0.90f, 0.72f, 0.26f), rgb(0.46f, 0.42f, 0.36f)},
                                   {rgb(0.92f, 0.34f, 0.10f), rgb(0.50f, 0.75f, 0.95f)},
                                   {rgb(0.30f, 0.70f, 0.24f), rgb(0.22f, 0.14f, 0.26f)},
                                   {rgb(0.40f, 0.80f, 0.40f), rgb(0.40f, 0.16f, 0.44f)},
                                   {rgb(0.66f, 0.40f, 0.92f), rgb(0.40f, 0.40f, 0.42f)}};
    Canvas c(32, 32);
    // t is 0 at value -3, 0.5 at 0 and 1 at +3. The badge is mixed with t and the ink with 1 - t,
    // so the sign leans to the opposite side's colour; at value 0 both mixes agree and only the
    // ink's factor of 0.6 sets them apart.
    float t = (value + 3) / 6.0f;
    Col face = mix(side[scale][0], side[scale][1], t);
    c.circle(16, 16, 15, lit(face, 0.8f), 0.3f);
    c.circle(16, 16, 12.5f, face, 0.35f);
    // The scale's own sign, above the pips.
    Col ink = lit(mix(side[scale][0], side[scale][1], 1 - t), 0.6f);
    // The signs stay in rows 4 to 15, clear of the pips at row 21.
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
        // Lights the pips from the middle one, number 3, out to the value: -2 lights 1, 2 and 3,
        // +2 lights 3, 4 and 5, and 0 just the middle. The underscore keeps the name from hiding
        // the function lit, which the next line calls.
        bool lit_ = value < 0 ? (i - 3 >= value && i <= 3) : (i - 3 <= value && i >= 3);
        c.circle(x, 21, 1.4f, lit_ ? ink : lit(face, 0.7f), 0);
    }
    // The pointer uses the pips' own start and spacing, 5.5 and 3.5, and must change with them:
    // value 3 puts its tip at column 26.5, right under the last pip.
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
    // The flap and then the seal are laid over the sheet, so the order of these three shapes
    // matters.
    c.polygon({{4, 10}, {36, 10}, {20, 22}}, rgb(0.80f, 0.76f, 0.62f));
    c.circle(20, 21, 3.5f, rgb(0.70f, 0.10f, 0.10f), 0.3f);
    return finish(c);
}

TrsSprite gem(int path)
{
    Canvas c(32, 32);
    Col g = PATHCOL[path];
    // Path 7 is not drawn as a gem and leaves early, but it keeps its place in the row, so that
    // path and sprite number still agree.
    if (path == 7) {
        // Blood slaves: a bound figure.
        c.circle(16, 8, 5, rgb(0.82f, 0.64f, 0.50f));
        c.polygon({{9, 28}, {11, 14}, {21, 14}, {23, 28}}, rgb(0.60f, 0.50f, 0.40f), 0.3f);
        c.stroke(8, 19, 24, 19, 1.5f, rgb(0.62f, 0.08f, 0.10f));
        return finish(c);
    }
    // Four layers from back to front: the whole outline, the upper facet, the front face and a
    // small white glint. Each covers part of the one before it.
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

// queued is 0 or 1 and used as a truth value: 1 greys the hammer and adds the hourglass.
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
    // The lines follow the slope of the pages: on the left they fall by 2.5 pixels towards the
    // fold, on the right they rise by as much from it.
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
    // Three sprites per path: k = 14 is path 4 at level 2.
    int path = k / 3, level = k % 3;
    Canvas c(40, 40);
    // The scale is 0.72, 0.86 or 1. All measures start from the foot at row 36, so a smaller stone
    // still stands on the ground: level 0 begins at row 14.4, level 2 at row 6.
    float s = 0.72f + 0.14f * level;
    // The glow has to come before the stone, which would vanish behind it otherwise.
    if (level == 2) c.circle(20, 20, 18, lit(PATHCOL[path], 0.55f), 0);
    c.box(20 - 10 * s, 36 - 30 * s, 20 + 10 * s, 36, lit(PATHCOL[path], 0.75f), 4 * s, 0.3f);
    c.box(6, 34, 34, 37, rgb(0.35f, 0.30f, 0.25f));
    pathmark(c, path, 20, 36 - 17 * s, 7 * s, lit(PATHCOL[path], 1.6f));
    // One dot more than the level: level 0 shows a single one, level 2 shows three, at columns 10,
    // 20 and 30.
    for (int i = 0; i <= level; i++) c.circle(10.0f + i * 10, 3.5f, 2.2f, GOLD, 0);
    return finish(c);
}

TrsSprite candle(int own)
{
    Canvas c(20, 40);
    // Both candles have the same shape, so own changes only the colours of wax, foot and flame.
    Col wax = own ? IVORY : rgb(0.24f, 0.10f, 0.12f);
    c.box(6, 16, 14, 37, wax, 1, 0.3f);
    c.box(4, 36, 16, 39, own ? GOLD : rgb(0.3f, 0.3f, 0.32f));
    // Base 15 and height 13 put the flame's tip at row 2, and its lower end one pixel above the
    // wax.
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
    // Laid over the dark slit, this bar splits it into two eye openings and carries on down as the
    // nose guard.
    c.box(18.5f, 19, 21.5f, 30, w);
    return finish(c);
}

// An enchantment of the battle's field: a framed badge of the spell's path.
TrsSprite fieldspell(int path)
{
    Canvas c(32, 32);
    c.box(1, 1, 31, 31, GOLD, 5, 0.3f);
    // The inner field is 2 pixels smaller on each side than the gold box, which leaves the frame.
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
    // The heads end at row 31 or above, so none reaches into the half that is stretched. The
    // shafts begin at 28 or 29 to run under the head's base, except for the dashes of the sneak
    // arrow.
    switch (kind) {
    case 0:
        // Twice over, a larger shape in the edge colour is followed by a smaller light one; the
        // difference between them is the outline. Drawn the other way round, the light shape would
        // be hidden.
        c.polygon({{2, 30}, {16, 2}, {30, 30}}, edge);
        c.polygon({{6, 28}, {16, 7}, {26, 28}}, w);
        c.box(10, 28, 22, 64, edge);
        c.box(12, 28, 20, 64, w);
        break;
    case 1:
        c.polygon({{3, 30}, {16, 3}, {29, 30}}, w);
        // Dashes 5 long and 8 apart, from row 34 to row 63, so gaps of 3 remain between them.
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
        // x mirrors a column about the middle for the second side, 30 becoming 162. The two pieces
        // meet along row 60; their outer corners at column 2 and the inner corner at column 14
        // make the fork. The ribbon, drawn next, covers the ends nearest the middle.
        c.polygon({{x(14), 60}, {x(2), 38}, {x(30), 30}, {x(30), 60}}, lit(cloth, 0.7f));
        c.polygon({{x(14), 60}, {x(30), 60}, {x(30), 74}, {x(2), 82}}, lit(cloth, 0.62f));
    }
    c.shape(20, 14, 172, 82,
            [](float x, float y) {
                // The ribbon's middle line is raised by a half sine wave: by nothing at columns 20
                // and 172, by 8 pixels at column 96.
                float bow = 8 * std::sin((x - 20) / 152 * PI);
                // The larger of two distances, which is below 0 only where both are: within 26
                // rows of the curved middle line and within 76 columns of the centre. At column 96
                // the cloth spans rows 14 to 66.
                return std::max(std::fabs(y - (48 - bow)) - 26, std::fabs(x - 96) - 76);
            },
            [&](float x, float y) {
                // The factor is 1.1 in the middle at row 20. It loses 0.4 towards either end and
                // 0.2 over the 60 rows below, so the cloth looks rounded.
                float k = 1.1f - 0.4f * std::fabs(x - 96) / 76 - 0.2f * (y - 20) / 60;
                return lit(cloth, k);
            });
    for (int side = -1; side <= 1; side += 2)
        c.shape(20, 14, 172, 82,
                [side](float x, float y) {
                    // The same curve as the cloth's, and it must stay the same, or the gold hems
                    // would drift off the edges. They run 21 rows from the middle line, inside the
                    // 26 of the cloth, and stop 4 columns short of its ends.
                    float bow = 8 * std::sin((x - 20) / 152 * PI);
                    return std::max(std::fabs(y - (48 - bow + side * 21)) - 1.6f, std::fabs(x - 96) - 72);
                },
                [](float, float) { return GOLD; });
    for (int i = 0; i < 7; i++) {
        // Seven stars from column 42 to 150, again on the curve: the middle one, at column 96,
        // sits 8 rows higher than the line at row 48.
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
            // The five feathers of a wing share one root, 22 columns from the middle. Their tips
            // fan out from 40 to 84 columns away and from row 26 down to row 62, thinner as they
            // go.
            float x0 = 96 + side * 22, x1 = 96 + side * (40 + f * 11.0f);
            c.stroke(x0, 50, x1, 26 + f * 9.0f, 4.5f - f * 0.4f, lit(IVORY, 0.95f - f * 0.06f));
        }
    // Drawn after the wings so that it hides their roots at columns 74 and 118. The smaller shield
    // laid on it leaves a darker border.
    c.polygon({{72, 24}, {120, 24}, {120, 56}, {96, 90}, {72, 56}}, rgb(0.18f, 0.22f, 0.42f), 0.3f);
    c.polygon({{77, 29}, {115, 29}, {115, 55}, {96, 83}, {77, 55}}, rgb(0.30f, 0.36f, 0.62f), 0.3f);
    star(c, 96, 52, 15, 5, 0.45f, GOLD);
    crown(c, 76, 116, 4, 22, GOLD);
    return finish(c);
}

TrsSprite closebutton(int backdrop)
{
    Canvas c(32, 16);
    // The backdrop has the size of the button itself, 32 x 16, and its inner field takes in the
    // whole of the button's red face. It returns here, without the cross and without a rim.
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
    // The lighter disc on top is 1.5 pixels smaller in radius, which leaves a grey ring that
    // survives the tinting.
    c.circle(8, 8, 7, rgb(0.70f, 0.70f, 0.70f), 0);
    c.circle(8, 8, 5.5f, rgb(0.95f, 0.95f, 0.95f), 0.3f);
    return finish(c, false);
}

// -- archive 10: the ability icon sheet --
//
// Each icon is a 30-pixel badge: a disc in the colour of what it is (an
// affliction red, a benefit blue, a body's nature green, magic violet, a
// blessing gold, the land brown) with a mark of its own on it.

const Col BAD = rgb(0.62f, 0.20f, 0.16f), GOOD = rgb(0.26f, 0.42f, 0.62f), BODY = rgb(0.32f, 0.50f, 0.28f),
          MAGIC = rgb(0.44f, 0.28f, 0.62f), HOLY = rgb(0.74f, 0.60f, 0.24f), LAND = rgb(0.50f, 0.38f, 0.24f),
          GREY = rgb(0.44f, 0.44f, 0.46f);
const Col WHITE = rgb(0.96f, 0.95f, 0.90f), RED = rgb(0.85f, 0.16f, 0.12f), BONE = rgb(0.90f, 0.88f, 0.78f),
          GREEN = rgb(0.36f, 0.72f, 0.26f), BLUE = rgb(0.50f, 0.70f, 0.95f), STONE = rgb(0.60f, 0.58f, 0.54f),
          BLACK = rgb(0.08f, 0.07f, 0.07f), VIOLET = rgb(0.78f, 0.60f, 0.98f);

// Has to be the first thing drawn on an icon, for it fills a disc of radius 14 round (15, 15) and
// would cover any mark already there. The marks below are placed for that centre.
void badge(Canvas &c, Col bg)
{
    c.circle(15, 15, 14, lit(bg, 0.7f), 0.3f);
    c.circle(15, 15, 12.2f, bg, 0.35f);
}

// r is the radius of the cranium; with the jaw the skull reaches from 1.15 r above cy to 1.05 r
// below. The sockets are black whatever col is, so a dark col would swallow them.
void skull(Canvas &c, float cx, float cy, float r, Col col)
{
    c.circle(cx, cy - r * 0.15f, r, col, 0.2f);
    c.box(cx - r * 0.55f, cy + r * 0.4f, cx + r * 0.55f, cy + r * 1.05f, col, 1);
    c.circle(cx - r * 0.42f, cy - r * 0.1f, r * 0.28f, BLACK, 0);
    c.circle(cx + r * 0.42f, cy - r * 0.1f, r * 0.28f, BLACK, 0);
}

// r is half the width, and the height is 0.55 of that. The iris, 0.42 r, therefore fits between
// the lids.
void eye(Canvas &c, float cx, float cy, float r, Col white, Col iris)
{
    c.ellipse(cx, cy, r, r * 0.55f, white, 0.1f);
    c.circle(cx, cy, r * 0.42f, iris, 0);
    c.circle(cx, cy, r * 0.18f, BLACK, 0);
}

// The two lobes reach r to either side, and the triangle below them is nearly as wide, 0.98 r, so
// the outline runs on without a step.
void heart(Canvas &c, float cx, float cy, float r, Col col)
{
    c.circle(cx - r * 0.45f, cy - r * 0.2f, r * 0.55f, col, 0.2f);
    c.circle(cx + r * 0.45f, cy - r * 0.2f, r * 0.55f, col, 0.2f);
    c.polygon({{cx - r * 0.98f, cy}, {cx + r * 0.98f, cy}, {cx, cy + r * 1.05f}}, col);
}

void shield(Canvas &c, float cx, float cy, float r, Col col)
{
    c.polygon({{cx - r, cy - r}, {cx + r, cy - r}, {cx + r, cy + r * 0.2f}, {cx, cy + r * 1.2f}, {cx - r, cy + r * 0.2f}},
              col, 0.35f);
}

// From the hilt (hx, hy) to the tip (tx, ty), with 4 pixels of grip and the guard at right angles
// to the blade. The two ends must differ, since their distance is a divisor.
void sword(Canvas &c, float hx, float hy, float tx, float ty, Col blade)
{
    float len = std::hypot(tx - hx, ty - hy), dx = (tx - hx) / len, dy = (ty - hy) / len;
    float gx = hx + dx * 4, gy = hy + dy * 4;
    c.stroke(gx, gy, tx, ty, 1.5f, blade);
    c.stroke(gx + dy * 3.5f, gy - dx * 3.5f, gx - dy * 3.5f, gy + dx * 3.5f, 1.1f, GOLD);
    c.stroke(hx, hy, gx, gy, 1.2f, WOOD);
}

// The outer bumps both end 0.6 r below cy, exactly where the box does, so the cloud gets a flat
// underside.
void cloud(Canvas &c, float cx, float cy, float r, Col col)
{
    c.circle(cx - r * 0.5f, cy + r * 0.1f, r * 0.5f, col, 0.2f);
    c.circle(cx + r * 0.1f, cy - r * 0.25f, r * 0.62f, col, 0.2f);
    c.circle(cx + r * 0.6f, cy + r * 0.15f, r * 0.45f, col, 0.2f);
    c.box(cx - r * 0.9f, cy + r * 0.1f, cx + r * 1.0f, cy + r * 0.6f, col, 2);
}

// Two triangles, one pointing up and one down, that overlap between 0.15 r above and below cy; the
// overlap joins them into one zigzag.
void bolt(Canvas &c, float cx, float cy, float r, Col col)
{
    c.polygon({{cx + r * 0.3f, cy - r}, {cx - r * 0.5f, cy + r * 0.15f}, {cx, cy + r * 0.15f}}, col);
    c.polygon({{cx, cy - r * 0.15f}, {cx + r * 0.5f, cy - r * 0.15f}, {cx - r * 0.3f, cy + r}}, col);
}

void snowflake(Canvas &c, float cx, float cy, float r, Col col)
{
    for (int i = 0; i < 3; i++) {
        // The extra quarter turn sets one of the three strokes upright.
        float a = i * PI / 3 + PI / 2;
        c.stroke(cx - std::cos(a) * r, cy - std::sin(a) * r, cx + std::cos(a) * r, cy + std::sin(a) * r, 1.1f, col);
    }
    c.circle(cx, cy, r * 0.25f, col, 0);
}

void sun(Canvas &c, float cx, float cy, float r, Col col)
{
    star(c, cx, cy, r, 12, 0.7f, col);
    c.circle(cx, cy, r * 0.55f, lit(col, 1.1f), 0.2f);
}

void waves(Canvas &c, float y, int n, Col col)
{
    for (int k = 0; k < n; k++)
        for (int i = 0; i < 4; i++) {
            float x = 5.0f + i * 5.5f, yy = y + k * 5.0f;
            c.stroke(x, yy, x + 2.75f, yy - 2, 1.0f, col);
            c.stroke(x + 2.75f, yy - 2, x + 5.5f, yy, 1.0f, col);
        }
}

// (cx, cy) is the root, and left mirrors the wing, so two calls with one root make a pair. The
// tips step down from 0.8 r above the root to 0.55 r below it, shorter and thinner each time.
void wing(Canvas &c, float cx, float cy, float r, Col col, bool left)
{
    float s = left ? -1.0f : 1.0f;
    for (int f = 0; f < 4; f++)
        c.stroke(cx, cy, cx + s * r * (1.0f - f * 0.12f), cy - r * 0.8f + f * r * 0.45f, 1.6f - f * 0.2f,
                 lit(col, 1.0f - f * 0.08f));
}

// The stroke across an icon that turns its meaning round; it goes on last, over the mark.
void slash(Canvas &c) { c.stroke(6, 24, 24, 6, 1.6f, RED); }

// An outline made of 24 strokes of 15 degrees each, so that what was drawn inside it stays
// visible.
void ring(Canvas &c, float cx, float cy, float r, Col col)
{
    for (int i = 0; i < 24; i++) {
        float a0 = i * PI / 12, a1 = a0 + PI / 12;
        c.stroke(cx + std::cos(a0) * r, cy + std::sin(a0) * r, cx + std::cos(a1) * r, cy + std::sin(a1) * r, 0.8f, col);
    }
}

void spiral(Canvas &c, float cx, float cy, float r, Col col)
{
    float px = cx, py = cy;
    for (int i = 1; i <= 40; i++) {
        // Forty steps of 0.45 make 18 radians, nearly three turns, while the radius grows evenly
        // from the centre to r. A change in the number of steps has to reach the divisor too.
        float a = i * 0.45f, rr = r * i / 40.0f;
        float x = cx + std::cos(a) * rr, y = cy + std::sin(a) * rr;
        c.stroke(px, py, x, y, 0.8f, col);
        // Carries the end over as the next start; without this the pieces would all spring from
        // the centre.
        px = x, py = y;
    }
}

// base is the row of the feet and h the full height: the head's centre at 0.82 h and its radius of
// 0.18 h add up to exactly h.
void figure(Canvas &c, float cx, float base, float h, Col col)
{
    c.circle(cx, base - h * 0.82f, h * 0.18f, col, 0.2f);
    c.polygon({{cx - h * 0.22f, base}, {cx - h * 0.15f, base - h * 0.62f}, {cx + h * 0.15f, base - h * 0.62f},
               {cx + h * 0.22f, base}},
              col, 0.3f);
}

void leaf(Canvas &c, float cx, float cy, float r, Col col)
{
    c.ellipse(cx, cy, r * 0.45f, r, col, 0.3f);
    // The vein runs on past the lower end of the leaf, to 1.2 r, and so becomes its stalk.
    c.stroke(cx, cy - r * 0.9f, cx, cy + r * 1.2f, 0.6f, lit(col, 0.55f));
}

// This and the following helpers that take just a canvas and a colour are not movable: their
// coordinates are fixed for a badge centred on (15, 15). Here the two halves meet in that very
// point.
void hourglass(Canvas &c, Col col)
{
    c.polygon({{9, 7}, {21, 7}, {15, 15}}, col);
    c.polygon({{9, 23}, {21, 23}, {15, 15}}, col);
    c.box(8, 5, 22, 7, WOOD);
    c.box(8, 23, 22, 25, WOOD);
}

void tower(Canvas &c, Col col)
{
    c.box(10, 10, 20, 25, col, 0, 0.3f);
    // Crenels 2 wide with gaps of 2, starting and ending flush with the walls at columns 10 and
    // 20.
    for (int i = 0; i < 3; i++) c.box(10.0f + i * 4, 7, 12.0f + i * 4, 10, col);
    c.box(13.5f, 18, 16.5f, 25, BLACK, 1);
}

void bowl(Canvas &c, Col col)
{
    c.polygon({{7, 15}, {23, 15}, {19, 22}, {11, 22}}, col, 0.3f);
    c.box(6, 14, 24, 16, lit(col, 1.2f));
}

void mountain(Canvas &c, Col col)
{
    c.polygon({{4, 23}, {13, 8}, {22, 23}}, col, 0.3f);
    c.polygon({{12, 23}, {19, 12}, {26, 23}}, lit(col, 0.85f));
    // The snow shares its top with the higher peak and has to follow it to be seen.
    c.polygon({{11, 10.5f}, {13, 8}, {15, 10.5f}}, WHITE);
}

void tree(Canvas &c, Col col)
{
    c.box(14, 17, 16, 25, WOOD);
    c.polygon({{8, 19}, {15, 5}, {22, 19}}, col, 0.3f);
}

void clover(Canvas &c, Col col)
{
    // Four leaves a quarter turn apart round (15, 13); the stem is drawn over them from there.
    for (int i = 0; i < 4; i++) {
        float a = i * PI / 2;
        c.circle(15 + std::cos(a) * 4.5f, 13 + std::sin(a) * 4.5f, 3.6f, col, 0.2f);
    }
    c.stroke(15, 14, 18, 25, 0.9f, lit(col, 0.7f));
}

void paw(Canvas &c, Col col)
{
    c.ellipse(15, 18, 5, 4, col, 0.2f);
    // The comparison counts as 0 or 1, so the two middle toes sit 2 pixels higher: rows 11, 9, 9
    // and 11.
    for (int i = 0; i < 4; i++) c.circle(8.5f + i * 4.3f, 11.0f - (i == 1 || i == 2) * 2.0f, 2, col, 0);
}

// col is for the horns alone. The face keeps its own red and is drawn over their roots.
void horns(Canvas &c, Col col)
{
    c.polygon({{9, 14}, {6, 4}, {12, 12}}, col);
    c.polygon({{21, 14}, {24, 4}, {18, 12}}, col);
    c.circle(15, 17, 6.5f, rgb(0.70f, 0.18f, 0.14f), 0.3f);
    c.circle(12.5f, 16, 1.2f, rgb(1, 0.8f, 0.2f), 0);
    c.circle(17.5f, 16, 1.2f, rgb(1, 0.8f, 0.2f), 0);
}

void ship(Canvas &c, Col col)
{
    c.polygon({{5, 18}, {25, 18}, {21, 24}, {9, 24}}, WOOD, 0.3f);
    c.stroke(15, 5, 15, 18, 0.8f, WOOD);
    c.polygon({{15, 6}, {23, 16}, {15, 16}}, col);
}

void axe(Canvas &c, Col blade)
{
    c.stroke(9, 25, 20, 6, 1.3f, WOOD);
    c.polygon({{16, 7}, {24, 5}, {25, 14}, {19, 12}}, blade, 0.4f);
}

void flagbanner(Canvas &c, Col col)
{
    c.stroke(9, 5, 9, 26, 1, WOOD);
    c.polygon({{10, 6}, {23, 6}, {23, 16}, {10, 16}}, col, 0.3f);
    c.polygon({{16, 16}, {23, 16}, {23, 20}}, col);
}

void chain(Canvas &c, Col col)
{
    for (int i = 0; i < 3; i++) {
        float x = 8.0f + i * 7;
        // Centres 7 apart with a radius of 3.5 make neighbouring links just touch.
        ring(c, x, 15, 3.5f, col);
    }
}

void stoneblock(Canvas &c, Col col)
{
    c.polygon({{7, 11}, {15, 7}, {23, 11}, {23, 21}, {15, 25}, {7, 21}}, col, 0.4f);
    c.stroke(15, 7, 15, 25, 0.5f, lit(col, 0.6f));
}

// k is the icon number and at the same time the sprite number, because the row for archive 10
// begins at 0. Renumbering a case therefore moves the icon in the archive.
TrsSprite ability(int k)
{
    Canvas c(30, 30);
    auto resistance = [&](Col bg, int path, bool weak) {
        // path is a code of this helper alone: 1 a bolt, 2 a snowflake, 3 a drop, anything else a
        // flame, so 3 does not mean what it does in PATHCOL. weak gives the dull shield and the
        // slash; the caller passes the red background along with it.
        badge(c, bg);
        shield(c, 15, 13, 8, weak ? rgb(0.40f, 0.30f, 0.30f) : rgb(0.78f, 0.78f, 0.80f));
        if (path == 1) bolt(c, 15, 15, 6, rgb(0.98f, 0.92f, 0.30f));
        else if (path == 2) snowflake(c, 15, 15, 5.5f, WHITE);
        else if (path == 3) drop(c, 15, 16, 3.5f, GREEN);
        else flame(c, 15, 21, 12, rgb(0.95f, 0.42f, 0.10f), rgb(1, 0.85f, 0.4f));
        if (weak) slash(c);
    };
    // Every case starts by laying its badge, directly or through resistance, and then adds marks
    // from back to front.
    switch (k) {
    case 0: badge(c, BAD); c.box(8, 12, 22, 18, WHITE, 2); c.box(12, 8, 18, 22, WHITE, 2); c.box(13, 13, 17, 17, RED); break;
    case 1: resistance(GOOD, 0, false); break;
    case 2: resistance(GOOD, 2, false); break;
    case 3: resistance(GOOD, 3, false); break;
    case 4: resistance(GOOD, 1, false); break;
    case 5: badge(c, GREY); skull(c, 15, 14, 7, BONE); break;
    case 6: badge(c, BAD); eye(c, 15, 14, 9, WHITE, RED); c.stroke(7, 6, 13, 9, 0.9f, BLACK); c.stroke(23, 6, 17, 9, 0.9f, BLACK); break;
    case 8: badge(c, BODY); heart(c, 14, 13, 7, RED); c.box(20, 17, 26, 19, WHITE); c.box(22, 15, 24, 21, WHITE); break;
    case 9: badge(c, HOLY); ring(c, 10, 15, 4.5f, WHITE); ring(c, 20, 15, 4.5f, WHITE); break;
    case 10: badge(c, rgb(0.30f, 0.50f, 0.70f)); snowflake(c, 15, 15, 9, WHITE); ring(c, 15, 15, 11, BLUE); break;
    case 11: badge(c, rgb(0.72f, 0.36f, 0.14f)); sun(c, 15, 15, 9, rgb(1, 0.70f, 0.2f)); ring(c, 15, 15, 11.5f, RED); break;
    case 12: badge(c, HOLY); ring(c, 15, 8, 6, WHITE); figure(c, 15, 26, 14, WHITE); break;
    // Cases 14, 15 and 16 are told apart at small size by the number of wave lines, 3, 2 and 1,
    // besides the background.
    case 14: badge(c, rgb(0.16f, 0.34f, 0.62f)); waves(c, 10, 3, WHITE); break;
    case 15: badge(c, BODY); waves(c, 18, 2, WHITE); c.ellipse(15, 10, 6, 3.5f, GREEN); break;
    case 16: badge(c, BODY); waves(c, 20, 1, WHITE); c.ellipse(15, 12, 4, 2.5f, lit(GREEN, 0.7f)); break;
    case 17: badge(c, HOLY); c.box(13, 5, 17, 25, WHITE, 1); c.box(7, 10, 23, 14, WHITE, 1); break;
    case 18: badge(c, HOLY); star(c, 15, 16, 12, 5, 0.45f, rgb(1, 0.86f, 0.3f)); break;
    case 19: badge(c, BODY); spiral(c, 15, 15, 9, rgb(0.70f, 0.86f, 0.40f)); break;
    case 20: badge(c, BAD); bowl(c, WOOD); break;
    case 21: badge(c, MAGIC); c.ellipse(15, 13, 7, 8, rgb(0.90f, 0.92f, 1, 1), 0.2f); c.circle(12.5f, 12, 1.4f, BLACK, 0); c.circle(17.5f, 12, 1.4f, BLACK, 0); break;
    // Four fingers 3 apart, from column 9.5 to 21, end within the palm's width of 9 to 21 and
    // overlap it by two rows.
    case 22: badge(c, HOLY); c.box(9, 11, 21, 22, rgb(0.90f, 0.72f, 0.55f), 3, 0.3f); for (int i = 0; i < 4; i++) c.box(9.5f + i * 3, 8, 12.0f + i * 3, 13, rgb(0.90f, 0.72f, 0.55f), 1); break;
    case 23: badge(c, HOLY); crown(c, 6, 24, 6, 20, rgb(1, 0.85f, 0.35f)); break;
    case 24: badge(c, HOLY); c.polygon({{5, 23}, {15, 6}, {25, 23}}, WHITE); eye(c, 15, 17, 5, rgb(1, 1, 1), HOLY); break;
    case 25: badge(c, BODY); for (int i = 0; i < 2; i++) c.ellipse(11.0f + i * 8, 10.0f + i * 9, 3.5f, 4.5f, BLACK, 0); break;
    case 26: badge(c, BODY); c.circle(11, 15, 6, rgb(0.85f, 0.70f, 0.55f)); c.circle(19, 15, 6, rgb(0.55f, 0.42f, 0.30f)); break;
    case 27: badge(c, GREY); ring(c, 15, 14, 8, WHITE); c.stroke(11, 14, 19, 14, 1, WHITE); break;
    case 28: badge(c, GOOD); wing(c, 15, 17, 11, WHITE, true); wing(c, 15, 17, 11, WHITE, false); break;
    case 29: badge(c, BLACK); spiral(c, 15, 15, 10, RED); break;
    case 30: badge(c, GREY); c.polygon({{6, 25}, {15, 5}, {24, 25}}, rgb(0.15f, 0.15f, 0.18f)); eye(c, 15, 17, 4, WHITE, BLACK); break;
    case 33: badge(c, MAGIC); c.circle(11, 15, 5, WHITE, 0.2f); c.circle(19, 15, 5, VIOLET, 0.2f); break;
    case 34: badge(c, MAGIC); ring(c, 15, 15, 8, WHITE); c.polygon({{21, 7}, {26, 12}, {20, 13}}, WHITE); break;
    case 35: badge(c, HOLY); ring(c, 15, 15, 10, WHITE); sun(c, 15, 15, 6, rgb(1, 0.9f, 0.4f)); break;
    case 36: badge(c, MAGIC); star(c, 15, 15, 11, 6, 0.4f, VIOLET); break;
    case 38: badge(c, GREY); stoneblock(c, STONE); break;
    case 40: badge(c, HOLY); star(c, 15, 15, 13, 16, 0.55f, WHITE); c.circle(15, 15, 5, rgb(0.95f, 0.80f, 0.55f), 0); break;
    case 41: badge(c, GOOD); flagbanner(c, RED); break;
    case 42: badge(c, BLACK); star(c, 15, 15, 10, 5, 0.38f, rgb(0.60f, 0.10f, 0.60f)); break;
    case 43: badge(c, BODY); bowl(c, WOOD); c.stroke(7, 7, 23, 23, 1.4f, RED); break;
    case 46: badge(c, GOOD); sword(c, 8, 24, 23, 6, WHITE); star(c, 21, 8, 4, 4, 0.3f, WHITE, 0); break;
    case 47: badge(c, MAGIC); sword(c, 8, 24, 23, 6, VIOLET); break;
    case 48: badge(c, BAD); shield(c, 15, 13, 8, rgb(0.60f, 0.36f, 0.18f)); break;
    case 49: badge(c, BAD); shield(c, 15, 13, 8, STONE); c.stroke(13, 5, 17, 14, 0.9f, BLACK); c.stroke(17, 14, 13, 22, 0.9f, BLACK); break;
    case 50: badge(c, rgb(0.72f, 0.36f, 0.14f)); c.stroke(6, 24, 22, 8, 0.9f, WOOD); c.polygon({{20, 6}, {25, 5}, {24, 10}}, STONE); flame(c, 10, 24, 8, RED, rgb(1, 0.8f, 0.3f)); break;
    case 51: badge(c, MAGIC); c.ellipse(15, 15, 9, 5, WHITE, 0.2f); c.circle(11, 15, 1.8f, BLACK, 0); c.circle(19, 15, 1.8f, BLACK, 0); star(c, 22, 8, 3.5f, 4, 0.3f, WHITE, 0); break;
    case 52: badge(c, BODY); clover(c, rgb(0.40f, 0.85f, 0.35f)); break;
    case 53: badge(c, MAGIC); cloud(c, 15, 15, 9, rgb(0.85f, 0.85f, 0.92f)); break;
    case 54: badge(c, BAD); chain(c, STONE); break;
    case 57: badge(c, BAD); horns(c, BLACK); break;
    case 58: badge(c, MAGIC); figure(c, 15, 26, 20, WHITE); bolt(c, 15, 15, 6, rgb(0.98f, 0.92f, 0.30f)); break;
    case 59: badge(c, rgb(0.72f, 0.36f, 0.14f)); shield(c, 15, 13, 8, STONE); flame(c, 15, 21, 12, RED, rgb(1, 0.8f, 0.3f)); break;
    case 60: badge(c, MAGIC); shield(c, 15, 13, 8, STONE); star(c, 15, 14, 6, 4, 0.35f, VIOLET, 0); break;
    case 61: badge(c, BAD); heart(c, 15, 13, 8, RED); c.stroke(15, 6, 13, 14, 1, BLACK); c.stroke(13, 14, 16, 21, 1, BLACK); break;
    case 62: badge(c, BAD); axe(c, STONE); break;
    case 63: badge(c, BAD); star(c, 15, 15, 13, 10, 0.55f, rgb(0.95f, 0.45f, 0.20f)); axe(c, STONE); break;
    // The middle figure stands 2 pixels higher than its neighbours and so looks further back in
    // the group.
    case 65: badge(c, GOOD); for (int i = 0; i < 3; i++) figure(c, 9.0f + i * 6, 24.0f - (i == 1) * 2, 13, WHITE); break;
    case 67: badge(c, MAGIC); c.circle(15, 15, 9, BLUE, 0.3f); c.stroke(6, 15, 24, 15, 0.6f, WHITE); ring(c, 15, 15, 9, WHITE); c.stroke(15, 6, 15, 24, 0.6f, WHITE); break;
    case 68: badge(c, BAD); drop(c, 15, 15, 5, RED); sword(c, 22, 25, 10, 6, STONE); break;
    case 69: badge(c, MAGIC); ring(c, 15, 15, 10, WHITE); star(c, 15, 15, 9, 5, 0.38f, WHITE); break;
    case 70: badge(c, GOOD); spiral(c, 15, 15, 10, WHITE); shield(c, 15, 13, 4, rgb(0.75f, 0.88f, 0.98f)); break;
    case 71: badge(c, LAND); c.polygon({{4, 22}, {15, 14}, {26, 22}}, rgb(0.90f, 0.76f, 0.45f)); sun(c, 20, 9, 4, rgb(1, 0.8f, 0.3f)); break;
    case 72: badge(c, LAND); mountain(c, STONE); break;
    case 73: badge(c, LAND); tree(c, rgb(0.20f, 0.50f, 0.20f)); break;
    // The remainder by 2 makes the stalks alternate in height, their tops at rows 9 and 13; the
    // water line comes last, over their feet.
    case 74: badge(c, LAND); for (int i = 0; i < 4; i++) c.stroke(8.0f + i * 4.5f, 24, 9.0f + i * 4.5f, 9.0f + (i % 2) * 4, 0.8f, rgb(0.40f, 0.60f, 0.30f)); waves(c, 22, 1, rgb(0.35f, 0.45f, 0.40f)); break;
    // The weak counterparts are scattered: 75, 76, 109 and 110 answer to 1, 2, 3 and 4 and use the
    // same path codes, so a new mark in the helper shows in both.
    case 75: resistance(BAD, 0, true); break;
    case 76: resistance(BAD, 2, true); break;
    case 77: badge(c, MAGIC); c.stroke(8, 8, 22, 22, 1.4f, WHITE); c.stroke(22, 8, 8, 22, 1.4f, VIOLET); ring(c, 15, 15, 4, WHITE); break;
    case 78: badge(c, BAD); stoneblock(c, rgb(0.46f, 0.44f, 0.40f)); c.stroke(11, 9, 18, 22, 0.8f, BLACK); break;
    case 79: badge(c, BAD); shield(c, 15, 13, 8, STONE); flame(c, 15, 21, 12, GREEN, rgb(0.7f, 1, 0.5f)); break;
    case 80: badge(c, HOLY); sword(c, 8, 24, 23, 6, STONE); flame(c, 19, 15, 10, RED, rgb(1, 0.8f, 0.3f)); break;
    case 81: badge(c, LAND); tower(c, STONE); c.stroke(4, 22, 12, 17, 1.6f, WOOD); break;
    case 82: badge(c, LAND); c.circle(15, 17, 7, rgb(0.70f, 0.58f, 0.36f), 0.3f); c.box(12, 8, 18, 11, rgb(0.60f, 0.48f, 0.30f)); c.circle(15, 18, 2.2f, GOLD, 0); break;
    case 83: badge(c, BODY); heart(c, 15, 13, 8, rgb(0.95f, 0.40f, 0.45f)); break;
    case 84: badge(c, HOLY); c.box(13, 5, 17, 25, WHITE, 1); c.box(7, 10, 23, 14, WHITE, 1); eye(c, 15, 12, 4, WHITE, RED); break;
    case 85: badge(c, GOOD); ship(c, WHITE); break;
    case 86: badge(c, BODY); paw(c, rgb(0.40f, 0.28f, 0.18f)); break;
    case 87: badge(c, LAND); for (int i = 0; i < 3; i++) leaf(c, 10.0f + i * 5, 14, 6, rgb(0.92f, 0.80f, 0.35f)); break;
    case 88: badge(c, GOOD); tower(c, STONE); shield(c, 21, 19, 4, RED); break;
    case 89: badge(c, LAND); c.polygon({{6, 12}, {24, 12}, {20, 17}, {10, 17}}, IRON, 0.4f); c.box(12, 17, 18, 23, IRON); c.box(8, 23, 22, 25, IRON); break;
    case 90: badge(c, GOOD); eye(c, 15, 12, 8, WHITE, BLUE); c.stroke(7, 23, 23, 23, 1.2f, WOOD); break;
    // The same clover as in case 52, with only the colours changed, so its shape cannot be altered
    // for one without the other.
    case 91: badge(c, BLACK); clover(c, rgb(0.30f, 0.30f, 0.30f)); break;
    // Repeats the figure of case 21 with violet eyes inside a ring; the numbers are copied, not
    // shared, so a change to one has to be made twice.
    case 92: badge(c, MAGIC); ring(c, 15, 15, 11.5f, WHITE); c.ellipse(15, 13, 7, 8, rgb(0.90f, 0.92f, 1, 1), 0.2f); c.circle(12.5f, 12, 1.4f, VIOLET, 0); c.circle(17.5f, 12, 1.4f, VIOLET, 0); break;
    case 93: badge(c, BAD); c.polygon({{6, 18}, {14, 8}, {25, 12}, {24, 17}, {14, 22}}, rgb(0.30f, 0.55f, 0.30f), 0.3f); c.polygon({{12, 9}, {10, 3}, {16, 8}}, BONE); c.circle(17, 12, 1.4f, rgb(1, 0.8f, 0.1f), 0); break;
    case 94: badge(c, MAGIC); spiral(c, 11, 15, 5, WHITE); spiral(c, 19, 15, 5, WHITE); break;
    case 95: badge(c, MAGIC); heart(c, 15, 12, 7, rgb(0.95f, 0.35f, 0.60f)); c.ellipse(15, 21, 5, 2, RED, 0); break;
    case 96: badge(c, BLACK); eye(c, 15, 15, 9, rgb(0.55f, 0.85f, 0.55f), BLACK); break;
    case 97: badge(c, BAD); eye(c, 15, 15, 9, WHITE, BLUE); c.stroke(5, 15, 25, 15, 1.6f, BLACK); break;
    case 98: badge(c, BAD); c.stroke(8, 22, 22, 8, 1.5f, BONE); c.circle(7, 22, 2, BONE, 0); c.circle(23, 8, 2, BONE, 0); c.circle(8, 9, 1.5f, rgb(0.4f, 0.5f, 0.2f), 0); break;
    case 99: badge(c, GREY); hourglass(c, rgb(0.90f, 0.80f, 0.55f)); break;
    case 100: badge(c, BLACK); spiral(c, 15, 15, 11, VIOLET); break;
    case 101: badge(c, BODY); cloud(c, 15, 15, 9, rgb(0.50f, 0.80f, 0.30f)); break;
    case 102: badge(c, GREY); eye(c, 15, 15, 9, STONE, rgb(0.30f, 0.30f, 0.30f)); break;
    case 103: badge(c, rgb(0.30f, 0.55f, 0.30f)); leaf(c, 15, 15, 8, rgb(0.55f, 0.90f, 0.45f)); break;
    case 104: badge(c, rgb(0.70f, 0.55f, 0.20f)); sun(c, 15, 15, 9, rgb(1, 0.85f, 0.3f)); break;
    case 105: badge(c, rgb(0.60f, 0.34f, 0.16f)); leaf(c, 15, 15, 8, rgb(0.90f, 0.50f, 0.15f)); break;
    case 106: badge(c, rgb(0.40f, 0.50f, 0.66f)); snowflake(c, 15, 15, 9, WHITE); break;
    case 107: badge(c, BODY); for (int i = 0; i < 5; i++) c.circle(8.0f + i * 3.5f, 12.0f + (i % 2) * 5, 3.2f, rgb(0.30f, 0.60f, 0.22f), 0.3f); break;
    case 108: badge(c, HOLY); sword(c, 8, 24, 23, 6, STONE); skull(c, 19, 16, 4, BONE); break;
    case 109: resistance(BAD, 3, true); break;
    case 110: resistance(BAD, 1, true); break;
    case 111: badge(c, BAD); c.ellipse(13, 13, 6, 5, rgb(0.70f, 0.40f, 0.20f), 0.3f); c.stroke(17, 17, 23, 23, 1.4f, BONE); c.circle(23, 23, 1.8f, BONE, 0); break;
    // Numbers without a case, such as 7 or 13, become one-pixel sprites. They must still return
    // something, since the row asks for all 112 in turn and a skipped one would shift those after
    // it.
    default: return TrsSprite(1, 1);
    }
    return finish(c);
}

// The icon numbers the unit box's strip and the map's markers show.
const int ABILITYICONS[] = {0,  1,  2,  3,  4,  5,  6,  8,  9,  10, 11, 12,  14,  15,  16,  17,  18,  19,  20,
                            21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 33, 34,  35,  36,  38,  40,  41,  42,  43,
                            46, 47, 48, 49, 50, 51, 52, 53, 54, 57, 58, 59,  60,  61,  62,  63,  65,  67,  68,
                            69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80,  81,  82,  83,  84,  85,  86,  87,
                            88, 89, 90, 91, 92, 93, 94, 95, 96, 97, 98, 99,  100, 101, 102, 103, 104, 105, 106,
                            107, 108, 109, 110, 111};

// -- archive 24: the unit box's marks --

// A magic path's mark on a disc of its colour.
TrsSprite pathicon(int path)
{
    Canvas c(32, 32);
    c.circle(16, 16, 14, lit(PATHCOL[path], 0.55f), 0.3f);
    c.circle(16, 16, 12, lit(PATHCOL[path], 0.8f), 0.3f);
    // The same mark as on gems' sites and beads, here with radius 9 inside the inner disc of 12,
    // so it keeps clear of the border.
    pathmark(c, path, 16, 16, 9, lit(PATHCOL[path], 1.6f));
    return finish(c);
}

// An empty body slot: 1 hand, 2 head, 3 body, 4 feet, 5 anything else.
TrsSprite slotkind(int k)
{
    Canvas c(32, 32);
    Col frame = rgb(0.36f, 0.30f, 0.24f), mark = rgb(0.70f, 0.64f, 0.54f);
    c.box(2, 2, 30, 30, frame, 4, 0.2f);
    c.box(4, 4, 28, 28, rgb(0.22f, 0.18f, 0.15f), 3);
    // The row counts from 0 while the kinds count from 1, hence k + 1: the sprite for kind 2 is
    // number 122 + 2 and arrives here as k = 1.
    switch (k + 1) {
    case 1:
        c.box(11, 12, 21, 24, mark, 3);
        // The last finger ends at column 20.8, just inside the palm's edge at 21, which is why the
        // step is 2.6.
        for (int i = 0; i < 4; i++) c.box(11.0f + i * 2.6f, 7, 13.0f + i * 2.6f, 14, mark, 1);
        break;
    case 2:
        c.circle(16, 17, 8, mark, 0.2f);
        c.box(8, 17, 24, 21, mark);
        break;
    case 3:
        c.polygon({{8, 8}, {24, 8}, {22, 25}, {10, 25}}, mark, 0.2f);
        // The neck opening is not cut out but painted in the colour of the field behind, so the
        // two colours have to be kept equal.
        c.box(13, 6, 19, 9, rgb(0.22f, 0.18f, 0.15f));
        break;
    case 4:
        c.box(9, 7, 15, 22, mark);
        c.box(9, 20, 23, 25, mark, 2);
        break;
    default:
        ring(c, 16, 18, 6, mark);
        c.polygon({{13, 8}, {19, 8}, {16, 12}}, mark);
        break;
    }
    return finish(c);
}

TrsSprite randommagic(int)
{
    Canvas c(32, 32);
    for (int i = 0; i < 8; i++) {
        // Starts at the top and goes clockwise in steps of 45 degrees. With eight places for nine
        // colours, PATHCOL[8] is not shown.
        float a = i * PI / 4 - PI / 2;
        c.circle(16 + std::cos(a) * 10, 16 + std::sin(a) * 10, 3.2f, PATHCOL[i], 0.3f);
    }
    c.circle(16, 16, 5, IVORY, 0.3f);
    c.box(15, 12, 17, 17, DARK);
    c.box(15, 18.5f, 17, 20.5f, DARK);
    return finish(c);
}

// The personal gems: three of them in a cluster.
TrsSprite gemcluster(int)
{
    Canvas c(32, 32);
    // The two arrays go together: paths[i] names the colour of the gem at at[i].
    const int paths[3] = {2, 0, 4};
    const float at[3][2] = {{10, 18}, {22, 18}, {16, 10}};
    for (int i = 0; i < 3; i++) {
        float x = at[i][0], y = at[i][1];
        Col g = PATHCOL[paths[i]];
        // The gem is given by offsets from (x, y): 6 to either side, 6 up and 7 down, so the
        // lowest point of the lower pair is row 25 of 32.
        c.polygon({{x - 6, y - 2}, {x - 3, y - 6}, {x + 3, y - 6}, {x + 6, y - 2}, {x, y + 7}}, lit(g, 0.8f), 0.3f);
        c.polygon({{x - 2, y - 5}, {x, y - 5}, {x - 1, y - 3}}, rgb(1, 1, 1));
    }
    return finish(c);
}

TrsSprite laboratory(int)
{
    Canvas c(40, 40);
    Col stone = rgb(0.55f, 0.52f, 0.60f);
    c.box(10, 12, 30, 36, stone, 0, 0.3f);
    c.polygon({{8, 13}, {20, 3}, {32, 13}}, rgb(0.36f, 0.24f, 0.50f), 0.3f);
    c.box(17, 26, 23, 36, DARK, 2);
    star(c, 20, 19, 4, 4, 0.35f, rgb(0.80f, 0.65f, 1.0f), 0);
    return finish(c);
}

// The forge's categories 0..6: a sword, a two-handed axe, a shield, a helm,
// a breastplate, boots and a ring, each on a small anvil.
TrsSprite forgecategory(int k)
{
    Canvas c(40, 40);
    // The anvil is drawn first, so an item that reaches down to row 29 stands in front of it.
    c.box(8, 33, 32, 37, lit(IRON, 0.6f), 1);
    c.box(14, 29, 26, 33, lit(IRON, 0.5f));
    switch (k) {
    case 0:
        c.stroke(20, 4, 20, 22, 1.8f, IRON);
        c.box(14, 22, 26, 24, GOLD);
        c.stroke(20, 24, 20, 28, 1.3f, WOOD);
        break;
    case 1:
        c.stroke(20, 4, 20, 29, 1.4f, WOOD);
        // The two blades mirror each other about the haft at column 20: 32 on one side matches 8
        // on the other.
        c.polygon({{20, 5}, {32, 3}, {32, 15}, {20, 12}}, IRON, 0.4f);
        c.polygon({{20, 5}, {8, 3}, {8, 15}, {20, 12}}, lit(IRON, 0.9f), 0.4f);
        break;
    case 2:
        c.polygon({{9, 5}, {31, 5}, {31, 17}, {20, 28}, {9, 17}}, rgb(0.55f, 0.20f, 0.16f), 0.4f);
        c.stroke(20, 7, 20, 24, 1.2f, GOLD);
        break;
    case 3:
        c.ellipse(20, 15, 11, 10, IRON, 0.4f);
        c.box(9, 15, 31, 26, IRON, 1, 0.3f);
        c.box(14, 17, 26, 20, DARK);
        break;
    case 4:
        c.polygon({{8, 6}, {32, 6}, {29, 28}, {11, 28}}, IRON, 0.4f);
        c.box(16, 4, 24, 8, DARK);
        c.stroke(20, 10, 20, 26, 0.8f, lit(IRON, 0.7f));
        break;
    case 5:
        c.box(9, 6, 17, 24, WOOD, 1, 0.3f);
        c.box(9, 22, 22, 28, WOOD, 2, 0.3f);
        c.box(23, 6, 31, 24, lit(WOOD, 0.85f), 1, 0.3f);
        break;
    default:
        c.circle(20, 16, 10, GOLD, 0.4f);
        // Shapes can only add colour, so the ring's hole is made by setting pixels within 6.5 of
        // its centre to fully transparent. The loop bounds repeat the canvas size of 40 and must
        // follow it.
        for (int y = 0; y < 40; y++)
            for (int x = 0; x < 40; x++)
                if (sdcircle(x + 0.5f, y + 0.5f, 20, 16, 6.5f) < 0) c.at(x, y) = {0, 0, 0, 0};
        // The stone sits at the top of the band, its centre exactly on the disc's upper edge.
        c.circle(20, 6, 3.5f, PATHCOL[4], 0.4f);
        break;
    }
    return finish(c);
}

// The chosen category's mark: an arrow pointing up at it.
TrsSprite forgepointer(int)
{
    Canvas c(20, 40);
    c.polygon({{10, 4}, {18, 16}, {2, 16}}, GOLD, 0.3f);
    c.box(7, 16, 13, 34, GOLD, 1, 0.3f);
    return finish(c);
}

// The laboratory menu: research (an open book under a star), the global
// enchantments (a globe ringed with light; with 4 the globe unlit, for none
// active), the resource treasury (a chest of gems) and the item treasury (a
// chest with a sword).
TrsSprite labmenu(int k)
{
    Canvas c(40, 40);
    // The research entry is the same picture as sprite 151, so a change there shows in both
    // places.
    if (k == 0) return research(0);
    // One drawing serves both states: 1 is coloured and gets the eight rays, 4 is grey and goes
    // without.
    if (k == 1 || k == 4) {
        Col sea = k == 1 ? rgb(0.20f, 0.40f, 0.80f) : rgb(0.32f, 0.34f, 0.38f);
        c.circle(20, 20, 13, sea, 0.4f);
        c.ellipse(16, 16, 5, 4, k == 1 ? rgb(0.30f, 0.60f, 0.30f) : rgb(0.42f, 0.42f, 0.44f), 0.2f);
        c.ellipse(25, 25, 4, 3, k == 1 ? rgb(0.30f, 0.60f, 0.30f) : rgb(0.42f, 0.42f, 0.44f), 0.2f);
        if (k == 1)
            for (int i = 0; i < 8; i++) {
                float a = float(i) * PI / 4;
                c.stroke(20 + 15 * std::cos(a), 20 + 15 * std::sin(a), 20 + 18 * std::cos(a), 20 + 18 * std::sin(a),
                         1, rgb(1.0f, 0.9f, 0.5f));
            }
        return finish(c);
    }
    // What is left is k = 2 or 3, which share the chest; the contents are added afterwards and so
    // appear in front of the lid.
    c.box(5, 18, 35, 36, WOOD, 1, 0.3f);
    c.box(5, 12, 35, 18, lit(WOOD, 0.8f), 2, 0.3f);
    c.box(18, 16, 22, 22, GOLD);
    if (k == 2)
        for (int i = 0; i < 4; i++) c.circle(10.0f + i * 7, 10, 3.2f, PATHCOL[i * 2], 0.4f);
    else {
        c.stroke(12, 2, 28, 14, 1.6f, IRON);
        c.stroke(14, 8, 10, 12, 1.2f, GOLD);
    }
    return finish(c);
}

// One run of sprites: draw(i) makes number first + i of the archive. A function that draws several
// variants under unrelated numbers gets one row per variant, with a small lambda that fixes its
// argument.
struct Row {
    int archive;  // 10 res.trs, 24 misc.trs, 25 misc2.trs
    int first, count;
    std::function<TrsSprite(int)> draw;  // given 0..count-1
    const char *what;
};

// The rows may stand in any order, since the numbers decide the place, but their ranges must not
// overlap within an archive: the later row would silently replace the earlier sprites.
const Row rows[] = {
    {10, 0, 112, ability, "ability icons (ABILITYICONS; the rest empty)"},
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
    {24, 114, 9, pathicon, "magic paths: 114 + path 0..8"},
    {24, 123, 5, slotkind, "empty body slots: 122 + kind (hand, head, body, feet, misc)"},
    {24, 128, 1, randommagic, "random magic"},
    {24, 129, 1, gemcluster, "personal magic gems"},
    {24, 130, 1, laboratory, "a laboratory"},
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
    {24, 250, 7, forgecategory, "the forge's categories: 250 + category 0..6"},
    {24, 257, 1, forgepointer, "the forge's chosen category"},
    {24, 258, 5, labmenu, "the laboratory menu: research, enchantments, resources, items; none enchanting"},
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
    {25, 51, 43, [](int i) { return fortkind(i + 1); }, "fort types: 50 + picture number 1..43"},
};

// Collects the sprites of one archive and writes them to path. A failed write is reported here,
// with the path, and the caller only learns that it failed.
bool build(int archive, const char *path)
{
    std::vector<TrsSprite> sprites;
    for (const Row &r : rows) {
        if (r.archive != archive) continue;
        // Grows the list to the end of this row and fills the new places with one-pixel sprites.
        // It only ever grows: in archive 24 the seasons make it 9 long with 0 to 4 empty, and the
        // laboratory menu, 258 + 5, brings it to 263.
        if (sprites.size() < size_t(r.first + r.count)) sprites.resize(size_t(r.first + r.count), TrsSprite(1, 1));
        // draw receives the index within the row, not the sprite number; a function that needs
        // another count adds the difference itself, as slotkind does.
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
    bool ok = build(10, (dir + "/res.trs").c_str());
    // build stands to the left of && so that it runs even after an earlier failure. With ok first,
    // one failed archive would keep the rest from being written; as it is, the others are still
    // made and the exit code is 1.
    ok = build(24, (dir + "/misc.trs").c_str()) && ok;
    ok = build(25, (dir + "/misc2.trs").c_str()) && ok;
    return ok ? 0 : 1;
}
