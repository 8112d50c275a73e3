// Builds the program's model files: "sov3mod.v3f" (houses, walls, towers,
// rocks and props, one row per object type of modelcat.h) and "trees.v3f"
// (the vegetation kinds, crossed quads with pictures that have alpha).
// genmodels <data directory>.
//
// Geometry is made of boxes, prisms, cylinders and cones in the units the
// program draws, stored twice as large (the program halves the main file).
// Textures are painted with the drawing kit; the billboard that stands in
// for a large model at a distance is the model itself, drawn from the front
// by a small software rasteriser, so the two always agree.
#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "tools/gendata/modelcat.h"
#include "tools/gendata/paint.h"
#include "tools/gendata/v3fwriter.h"

namespace {

// ---------------------------------------------------------------- textures

constexpr int TS = 64;  // texture side

// A material by its look: dull, a little sheen, or shiny (the program draws
// a texture whose specular red is 0.22 or more in its shiny mode).
V3fTexture texture(const Canvas &c, float spec, bool alpha)
{
    // The pixels are stored from the bottom row up, so v = 0 in the models is the lowest row of
    // the picture, although the painters count rows from the top. The same spec goes into entries
    // 8, 9 and 10, which keeps the sheen free of colour. Entry 12 becomes 60 from 0.22 upward:
    // iron (0.35) and marble (0.3) get it, slate (0.18) stays at 0.
    V3fTexture t;
    t.w = c.w;
    t.h = c.h;
    t.rgba = c.bottomup();
    t.alpha = alpha ? 1 : 0;
    for (int k = 8; k < 11; k++) t.mat[k] = spec;
    t.mat[12] = spec >= 0.22f ? 60 : 0;
    return t;
}

// Tiling textures: noise with a period of the side, so they repeat.
template <class F> Canvas tile(F colour)
{
    // The painter is asked for the colour at pixel centres, 0.5 to 63.5, so x and y are never
    // negative and never reach 64. The fmod patterns below rely on that: a test such as fmod(y,
    // 16) < 1.2 catches exactly one pixel row, the one at 0.5, because the next centre lies at
    // 1.5.
    Canvas c(TS, TS);
    for (int y = 0; y < TS; y++)
        for (int x = 0; x < TS; x++) c.at(x, y) = colour(float(x) + 0.5f, float(y) + 0.5f);
    return c;
}

float tnoise(float x, float y, float cell, uint32_t seed, int oct = 3)
{
    // The last argument is the period counted in cells: 64 / 16 = 4 for a cell of 16, 64 / 4 = 16
    // for a cell of 4. The cell should divide 64 evenly, since the cast drops any remainder and
    // the noise would then wrap at some other width than the tile's.
    return fractal(x, y, cell, oct, seed, int(TS / cell));
}

Canvas planks()
{
    return tile([](float x, float y) {
        // Four boards of 16 rows fit the tile. The board's number is added to the noise seed, so
        // neighbouring boards don't share their grain, and the grain is drawn out along x because
        // x is scaled down while y is scaled up.
        int board = int(y / 16);
        float grain = tnoise(x * 0.25f, y * 2, 4, 11 + board);
        Col c = mix(rgb(0.36f, 0.24f, 0.14f), rgb(0.55f, 0.39f, 0.24f), grain);
        float gap = std::fmod(y, 16.0f);
        if (gap < 1.2f) c = lit(c, 0.45f);
        // Each board's butt joint at its own place.
        float joint = std::fmod(x + board * 23.0f, 64.0f);
        // One pixel column per board is darkened, and the shift of 23 a board staggers it: the
        // joint falls at x = 0.5 on board 0, 41.5 on board 1 (41.5 + 23 = 64.5), 18.5 on board 2
        // and 59.5 on board 3.
        if (joint < 1.0f) c = lit(c, 0.55f);
        return c;
    });
}

Canvas stones(Col dark, Col light, uint32_t seed)
{
    return tile([=](float x, float y) {
        // Blocks are 32 by 16 pixels and odd rows are shifted by half a block. The tile holds four
        // rows, an even number, so the bond carries on correctly where one copy of the texture
        // meets the next above or below it.
        int row = int(y / 16);
        float off = row % 2 ? 16 : 0;
        float bx = std::fmod(x + off, 32.0f), by = std::fmod(y, 16.0f);
        float n = tnoise(x, y, 8, seed);
        // Each block gets a number, and the number picks one of five steps of brightness so that
        // neighbours differ. At x = 40 in row 1 the block is int(56 / 32) + 7 = 8; 8 * 37 % 5 = 1,
        // which adds 0.15 * 1 / 4 = 0.0375 to the mix.
        int block = int((x + off) / 32) + row * 7;
        Col c = mix(dark, light, 0.35f + 0.4f * n + 0.15f * float((block * 37) % 5) / 4);
        // The mortar is the first pixel column and row of the block. The else branch then shades a
        // softer rim on the left side and, as y runs downward here, along the bottom.
        if (bx < 1.5f || by < 1.5f) c = lit(c, 0.5f);
        else if (bx < 3 || by > 14) c = lit(c, 0.85f);
        return c;
    });
}

Canvas thatch()
{
    return tile([](float x, float y) {
        // Squeezing the noise along x and stretching it along y turns round blotches into upright
        // straws. The period 21.33 is a third of 64, which gives three courses of thatch, each
        // with two darker rows at its upper edge.
        float s = tnoise(x * 2, y * 0.3f, 4, 21);
        float band = std::fmod(y, 21.33f) < 2.5f ? 0.75f : 1.0f;
        return lit(mix(rgb(0.45f, 0.36f, 0.18f), rgb(0.72f, 0.6f, 0.33f), s), band);
    });
}

Canvas slate()
{
    return tile([](float x, float y) {
        // The row height 10.67 is a sixth of 64. Six rows are an even number, so the half-slate
        // shift of 8 pixels on odd rows still alternates across the seam between two copies of the
        // tile. A height that gave an odd number of rows would put two equal rows next to each
        // other there.
        int row = int(y / 10.67f);
        float off = row % 2 ? 8 : 0;
        float sx = std::fmod(x + off, 16.0f), sy = std::fmod(y, 10.67f);
        float n = tnoise(x, y, 8, 31);
        Col c = mix(rgb(0.2f, 0.22f, 0.27f), rgb(0.38f, 0.4f, 0.47f), n);
        if (sx < 1 || sy < 1.2f) c = lit(c, 0.5f);
        return c;
    });
}

Canvas plaster()
{
    return tile([](float x, float y) {
        // One noise value drives both colours, so the timber carries the same blotches as the
        // plaster. The posts take five pixel columns at either side of the tile; where two copies
        // meet they join into one post ten pixels wide.
        float n = tnoise(x, y, 16, 41);
        Col c = mix(rgb(0.78f, 0.74f, 0.64f), rgb(0.9f, 0.87f, 0.78f), n);
        // Timber framing: posts at the edges, a rail across the middle.
        if (x < 5 || x > 59 || std::fabs(y - 32) < 2.5f) c = mix(rgb(0.3f, 0.2f, 0.12f), rgb(0.4f, 0.27f, 0.16f), n);
        return c;
    });
}

Canvas rocktex(Col dark, Col light, uint32_t seed)
{
    return tile([=](float x, float y) {
        // The broad noise chooses between the two colours and the fine one moves the brightness
        // between 0.9 and 1.1. The seed is offset by 5 so that the two patterns don't follow each
        // other. Rock, marble and dark rock differ in their colours and seed alone.
        float n = tnoise(x, y, 16, seed, 4);
        float grain = tnoise(x, y, 4, seed + 5, 2);
        return lit(mix(dark, light, n), 0.9f + 0.2f * grain);
    });
}

Canvas bricks()
{
    return tile([](float x, float y) {
        int row = int(y / 8);
        float off = row % 2 ? 8 : 0;
        float bx = std::fmod(x + off, 16.0f), by = std::fmod(y, 8.0f);
        float n = tnoise(x, y, 8, 51);
        Col c = mix(rgb(0.45f, 0.2f, 0.14f), rgb(0.62f, 0.3f, 0.2f), n);
        // Mortar replaces the brick colour outright instead of darkening it, so it stays pale and
        // free of the noise. Bricks are 16 by 8 pixels, eight rows to the tile, with odd rows
        // shifted by half a brick.
        if (bx < 1.2f || by < 1.2f) c = rgb(0.55f, 0.52f, 0.47f);
        return c;
    });
}

Canvas iron()
{
    return tile([](float x, float y) {
        float n = tnoise(x, y, 8, 61);
        return mix(rgb(0.16f, 0.15f, 0.15f), rgb(0.32f, 0.3f, 0.29f), n);
    });
}

Canvas embers()
{
    return tile([](float x, float y) {
        float n = tnoise(x, y, 8, 71, 4);
        // The noise passes through a smooth step between 0.3 and 0.8 before it mixes the colours.
        // This widens the contrast, leaving dull patches beside glowing ones where plain noise
        // would give an even orange.
        return mix(rgb(0.35f, 0.06f, 0.02f), rgb(1.0f, 0.75f, 0.25f), smooth(0.3f, 0.8f, n));
    });
}

Canvas cloth()
{
    return tile([](float x, float y) {
        float n = tnoise(x, y * 0.5f, 8, 81);
        Col c = mix(rgb(0.45f, 0.08f, 0.08f), rgb(0.65f, 0.14f, 0.12f), n);
        // The gold stripe covers the six pixel columns in the middle of the tile. It therefore
        // comes back once for every repeat of the texture along a quad.
        if (std::fabs(x - 32) < 3) c = rgb(0.8f, 0.65f, 0.25f);
        return c;
    });
}

// The flame of a torch: alpha, widest low down, white-hot at the core.
Canvas flame()
{
    Canvas c(32, 64);
    for (int y = 0; y < 64; y++)
        for (int x = 0; x < 32; x++) {
            float fy = 1 - (y + 0.5f) / 64;  // 0 at the bottom
            // The half width of the flame in pixels at this height. It is close to nothing at both
            // ends and widest where fy to the power 0.7 is one half, about fy = 0.37: there it is
            // 14 * 1 * 0.81, or 11.4, so the flame stays inside the 16 pixels on either side of
            // the middle.
            float half = 14 * std::sin(3.14159f * std::pow(fy, 0.7f)) * (1 - fy * 0.5f);
            float d = std::fabs(x + 0.5f - 16) - half;
            // The added 0.01 keeps the division defined at the tip and the foot, where half nearly
            // vanishes. The value is 1 on the middle line and 0 at the flame's edge; the colour
            // multiplies it by (1 - fy), so the pale core fades with height.
            float core = clamp01(1 - std::fabs(x + 0.5f - 16) / (half + 0.01f));
            if (d > 0) continue;
            Col col = mix(rgb(0.9f, 0.25f, 0.05f), rgb(1.0f, 0.95f, 0.6f), core * (1 - fy));
            // d is negative inside the flame, so the alpha rises from 0 at the edge to 1 two
            // pixels further in, which softens the outline.
            col.a = clamp01(-d / 2);
            c.at(x, y) = col;
        }
    return c;
}

// ---------------------------------------------------------------- geometry

struct V3 {
    // A point or a direction, with y upward and +z toward the front of a model.
    float x, y, z;
};
V3 operator-(V3 a, V3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
V3 operator*(V3 a, float k) { return {a.x * k, a.y * k, a.z * k}; }
V3 cross(V3 a, V3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }
V3 unit(V3 a)
{
    // A vector of no length gives straight up instead of a division by zero, so a triangle without
    // area still gets a usable normal.
    float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return l > 0 ? a * (1 / l) : V3{0, 1, 0};
}

// A model under construction: a plain list of triangles with no shared corners, to which the
// builders below append. The builders pass down a texture row, one of the TX_ numbers for the main
// file, and lengths are in the units the program draws; main doubles them when it stores the
// model. The ground is y = 0.
struct Mesh {
    std::vector<V3fTri> tris;
    // A triangle turning counter-clockwise seen from its outside, with a
    // flat normal.
    void tri(V3 a, V3 b, V3 c, float ua, float va, float ub, float vb, float uc, float vc, int tex)
    {
        V3fTri t;
        // With corners counter-clockwise from outside, this product points outward; swapping two
        // corners would turn the normal inward. All three corners receive the same normal, which
        // gives the flat shading. Positions and normals are packed as x, y, z per corner, so
        // corner 1 takes entries 3 to 5, and uv holds two numbers per corner.
        V3 n = unit(cross(b - a, c - a));
        const V3 p[3] = {a, b, c};
        for (int k = 0; k < 3; k++) {
            t.pos[3 * k] = p[k].x, t.pos[3 * k + 1] = p[k].y, t.pos[3 * k + 2] = p[k].z;
            t.nrm[3 * k] = n.x, t.nrm[3 * k + 1] = n.y, t.nrm[3 * k + 2] = n.z;
        }
        const float uv[6] = {ua, va, ub, vb, uc, vc};
        for (int k = 0; k < 6; k++) t.uv[k] = uv[k];
        t.tex = tex;
        tris.push_back(t);
    }
    // a b c d counter-clockwise from outside, a the lower left; the
    // texture repeats every `rep` units of the quad's sides.
    void quad(V3 a, V3 b, V3 c, V3 d, int tex, float rep = 1)
    {
        // The repeats are measured along ab and ad and given to c as well, so the quad should be a
        // flat parallelogram or the texture will shear. A side 2.4 long with rep 0.8 runs from 0
        // to 3, which shows the picture three times and counts on texture coordinates wrapping
        // round.
        V3 ab = b - a, ad = d - a;
        float w = std::sqrt(ab.x * ab.x + ab.y * ab.y + ab.z * ab.z) / rep;
        float h = std::sqrt(ad.x * ad.x + ad.y * ad.y + ad.z * ad.z) / rep;
        tri(a, b, c, 0, 0, w, 0, w, h, tex);
        tri(a, c, d, 0, 0, w, h, 0, h, tex);
    }
    // A box without its bottom.
    void box(float x0, float y0, float z0, float x1, float y1, float z1, int side, int top = -1, float rep = 1)
    {
        // A top of -1 means the side's texture here; in cylinder the same default leaves the top
        // out. The corners are two rings, p[0] to p[3] below and p[4] to p[7] above, and the quads
        // take them so that each faces outward. That holds only while x0 < x1, y0 < y1 and z0 <
        // z1.
        if (top < 0) top = side;
        V3 p[8] = {{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1},
                   {x0, y1, z0}, {x1, y1, z0}, {x1, y1, z1}, {x0, y1, z1}};
        quad(p[3], p[2], p[6], p[7], side, rep);  // +z
        quad(p[1], p[0], p[4], p[5], side, rep);  // -z
        quad(p[2], p[1], p[5], p[6], side, rep);  // +x
        quad(p[0], p[3], p[7], p[4], side, rep);  // -x
        quad(p[7], p[6], p[5], p[4], top, rep);   // top
    }
    // A gable roof along x over [x0, x1] x [z0, z1], eaves at y0, ridge at
    // y1, overhanging by o; the gables in the wall's texture.
    void gable(float x0, float z0, float x1, float z1, float y0, float y1, float o, int roof, int wall)
    {
        float zm = (z0 + z1) / 2;
        // The eaves are lowered by as much as the slope falls over the overhang, so the roof's
        // plane still passes exactly through the top edge of the wall. For the cottage the rise is
        // 0.75 over a half depth of 0.9; an overhang of 0.15 gives 0.75 * 0.15 / 0.9 = 0.125, and
        // the eaves sit at 0.875 instead of 1.0.
        float drop = (y1 - y0) * o / ((z1 - z0) / 2);
        V3 e0{x0 - o, y0 - drop, z1 + o}, e1{x1 + o, y0 - drop, z1 + o};
        V3 r0{x0 - o, y1, zm}, r1{x1 + o, y1, zm};
        V3 b0{x0 - o, y0 - drop, z0 - o}, b1{x1 + o, y0 - drop, z0 - o};
        quad(e0, e1, r1, r0, roof, 0.8f);
        quad(b1, b0, r0, r1, roof, 0.8f);
        // The gable walls sit flush with the walls below.
        tri({x1, y0, z1}, {x1, y0, z0}, {x1, y1, zm}, 0, 0, z1 - z0, 0, (z1 - z0) / 2, y1 - y0, wall);
        // The base runs from 0 to the depth and the point lies at half of it, in whole units, so
        // the gable's texture has a repeat of 1. That matches a wall built with rep 1, as in
        // house.
        tri({x0, y0, z0}, {x0, y0, z1}, {x0, y1, zm}, 0, 0, z1 - z0, 0, (z1 - z0) / 2, y1 - y0, wall);
        // The roof's underside at the overhang, so it is not see-through.
        quad(r0, r1, e1, e0, roof, 0.8f);
        quad(r1, r0, b0, b1, roof, 0.8f);
    }
    // A pyramid roof over a square.
    void pyramid(float x0, float z0, float x1, float z1, float y0, float y1, float o, int roof)
    {
        // Unlike gable, the eaves stay at y0 and are only moved outward. The corners a, b, c, d
        // run counter-clockwise seen from above, which turns the four sides outward. The texture
        // width w is taken from the x side alone and used for all four, hence the need for a
        // square plan.
        V3 a{x0 - o, y0, z1 + o}, b{x1 + o, y0, z1 + o}, c{x1 + o, y0, z0 - o}, d{x0 - o, y0, z0 - o};
        V3 t{(x0 + x1) / 2, y1, (z0 + z1) / 2};
        float w = (x1 - x0 + 2 * o) / 0.8f, h = (y1 - y0) / 0.8f;
        tri(a, b, t, 0, 0, w, 0, w / 2, h, roof);
        tri(b, c, t, 0, 0, w, 0, w / 2, h, roof);
        tri(c, d, t, 0, 0, w, 0, w / 2, h, roof);
        tri(d, a, t, 0, 0, w, 0, w / 2, h, roof);
    }
    // An upright cylinder of n sides, with its top.
    void cylinder(float cx, float cz, float r, float y0, float y1, int n, int side, int top = -1, float rep = 1)
    {
        float circ = 2 * 3.14159f * r / rep;
        for (int i = 0; i < n; i++) {
            float a0 = 2 * 3.14159f * i / n, a1 = 2 * 3.14159f * (i + 1) / n;
            // The sine is subtracted because z grows toward the viewer: the angle then runs
            // counter-clockwise seen from above, and p0, p1 and the points above them face
            // outward. With a plus sign all sides would turn inward.
            V3 p0{cx + r * std::cos(a0), y0, cz - r * std::sin(a0)}, p1{cx + r * std::cos(a1), y0, cz - r * std::sin(a1)};
            // The texture runs on round the cylinder, side by side, in units of rep. The top,
            // drawn when a texture is given for it, instead takes the circle inscribed in the
            // picture, centred on (0.5, 0.5), whatever the radius.
            float u0 = circ * i / n, u1 = circ * (i + 1) / n, h = (y1 - y0) / rep;
            tri(p0, p1, {p1.x, y1, p1.z}, u0, 0, u1, 0, u1, h, side);
            tri(p0, {p1.x, y1, p1.z}, {p0.x, y1, p0.z}, u0, 0, u1, h, u0, h, side);
            if (top >= 0)
                tri({p0.x, y1, p0.z}, {p1.x, y1, p1.z}, {cx, y1, cz}, 0.5f + 0.5f * std::cos(a0), 0.5f + 0.5f * std::sin(a0),
                    0.5f + 0.5f * std::cos(a1), 0.5f + 0.5f * std::sin(a1), 0.5f, 0.5f, top);
        }
    }
    // A wheel: a disc of n sides about an axis along z, from z0 to z1.
    void wheel(float cx, float cy, float z0, float z1, float r, int n, int tex)
    {
        for (int i = 0; i < n; i++) {
            float a0 = 2 * 3.14159f * i / n, a1 = 2 * 3.14159f * (i + 1) / n;
            // The circle lies in the x-y plane, so the sine gives the height and is added, not
            // subtracted as in cylinder. The two discs take their corners in opposite orders,
            // since one faces +z and the other -z. Both use a small patch of the texture for each
            // sector.
            float x0 = cx + r * std::cos(a0), y0 = cy + r * std::sin(a0);
            float x1 = cx + r * std::cos(a1), y1 = cy + r * std::sin(a1);
            quad({x0, y0, z1}, {x0, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, tex, 0.5f);
            tri({x0, y0, z1}, {x1, y1, z1}, {cx, cy, z1}, 0, 0, 0.3f, 0, 0.15f, 0.3f, tex);
            tri({x1, y1, z0}, {x0, y0, z0}, {cx, cy, z0}, 0, 0, 0.3f, 0, 0.15f, 0.3f, tex);
        }
    }
    void cone(float cx, float cz, float r, float y0, float y1, int n, int tex)
    {
        // The sides alone are built; the base is left open because the cones here stand on a
        // cylinder that meets or lies within their rim. Each side starts its texture at u = 0
        // again, with its width measured along the arc.
        for (int i = 0; i < n; i++) {
            float a0 = 2 * 3.14159f * i / n, a1 = 2 * 3.14159f * (i + 1) / n;
            V3 p0{cx + r * std::cos(a0), y0, cz - r * std::sin(a0)}, p1{cx + r * std::cos(a1), y0, cz - r * std::sin(a1)};
            float w = 2 * 3.14159f * r / n / 0.8f;
            tri(p0, p1, {cx, y1, cz}, 0, 0, w, 0, w / 2, (y1 - y0) / 0.8f, tex);
        }
    }
    // A lumpy rock: a squashed sphere with its points pushed in and out.
    void rock(float cx, float cz, float r, float hgt, uint32_t seed, int tex)
    {
        const int nu = 8, nv = 4;
        // The corner at ring j, step i. Rings rise from the ground (j = 0) to the crown (j = 4) by
        // equal angles. The corner is worked out anew for each triangle that uses it, so its push
        // must depend on the seed, i and j alone; otherwise neighbouring triangles would come
        // apart.
        auto at = [&](int i, int j) {
            float a = 2 * 3.14159f * i / nu, b = 3.14159f / 2 * j / nv;
            // Taking i modulo 8 gives step 8 the same random number as step 0, which closes the
            // rock where the round ends. Every corner has its own generator, so the order in which
            // corners are asked for doesn't matter.
            Rng g(seed * 131 + uint32_t((i % nu) * 17 + j * 3));
            // The crown isn't pushed: its eight corners must fall on one point. The others move by
            // a factor from 0.75 to 1.25. The lowest ring also goes 0.05 under the ground, so that
            // no gap shows along the foot.
            float k = j == nv ? 1 : 0.75f + 0.5f * g.next();
            return V3{cx + r * k * std::cos(a) * std::cos(b), hgt * k * std::sin(b) + (j == 0 ? -0.05f : 0),
                      cz - r * k * std::sin(a) * std::cos(b)};
        };
        for (int j = 0; j < nv; j++)
            for (int i = 0; i < nu; i++) {
                V3 a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
                float u0 = float(i) / nu * 3, u1 = float(i + 1) / nu * 3, v0 = float(j) / nv, v1 = float(j + 1) / nv;
                tri(a, b, c, u0, v0, u1, v0, u1, v1, tex);
                // In the topmost ring c and d are both the crown, so this second triangle would
                // have no area and is left out.
                if (j + 1 < nv) tri(a, c, d, u0, v0, u1, v1, u0, v1, tex);
            }
    }
    // Everything turned about the vertical axis by a degrees, then moved.
    void place(const Mesh &m, float a, float dx, float dy, float dz)
    {
        // A positive angle carries +x toward -z: at 90 degrees the point (1, 0, 0) lands on (0, 0,
        // -1). Normals are turned by the same formula but not moved. The loop works on copies, so
        // m is unchanged and can be placed again, but m must not be this mesh itself, because
        // push_back could invalidate the running loop.
        float c = std::cos(a * 3.14159f / 180), s = std::sin(a * 3.14159f / 180);
        for (V3fTri t : m.tris) {
            for (int k = 0; k < 3; k++) {
                float x = t.pos[3 * k], z = t.pos[3 * k + 2];
                t.pos[3 * k] = x * c + z * s + dx;
                t.pos[3 * k + 1] += dy;
                t.pos[3 * k + 2] = -x * s + z * c + dz;
                float nx = t.nrm[3 * k], nz = t.nrm[3 * k + 2];
                t.nrm[3 * k] = nx * c + nz * s;
                t.nrm[3 * k + 2] = -nx * s + nz * c;
            }
            tris.push_back(t);
        }
    }
};

// ---------------------------------------------------------------- the main file

enum {
    // These numbers are both the rows of the table that maintextures fills and the texture numbers
    // stored in the triangles. NTEX must stay last: it sizes the table, and the first billboard
    // picture takes the row right after it.
    TX_PLANK, TX_STONE, TX_THATCH, TX_SLATE, TX_PLASTER, TX_ROCK, TX_BRICK, TX_IRON, TX_EMBER,
    TX_CORAL, TX_SAND, TX_CLOTH, TX_MARBLE, TX_DARKROCK, TX_FLAME, NTEX
};

std::vector<V3fTexture> maintextures()
{
    // The table is sized first and then filled by name, so the order of the lines doesn't matter,
    // but a new TX_ entry needs a line here or its row stays an empty texture. The flame alone is
    // stored with alpha. The stone and rock painters serve several rows through their colours, and
    // the seeds keep their patterns apart.
    std::vector<V3fTexture> t(NTEX);
    t[TX_PLANK] = texture(planks(), 0.1f, false);
    t[TX_STONE] = texture(stones(rgb(0.38f, 0.37f, 0.35f), rgb(0.66f, 0.64f, 0.6f), 91), 0.15f, false);
    t[TX_THATCH] = texture(thatch(), 0.05f, false);
    t[TX_SLATE] = texture(slate(), 0.18f, false);
    t[TX_PLASTER] = texture(plaster(), 0.1f, false);
    t[TX_ROCK] = texture(rocktex(rgb(0.34f, 0.32f, 0.29f), rgb(0.6f, 0.57f, 0.52f), 101), 0.1f, false);
    t[TX_BRICK] = texture(bricks(), 0.1f, false);
    t[TX_IRON] = texture(iron(), 0.35f, false);
    t[TX_EMBER] = texture(embers(), 0.05f, false);
    t[TX_CORAL] = texture(stones(rgb(0.55f, 0.38f, 0.34f), rgb(0.82f, 0.62f, 0.52f), 111), 0.1f, false);
    t[TX_SAND] = texture(stones(rgb(0.6f, 0.5f, 0.34f), rgb(0.86f, 0.76f, 0.56f), 121), 0.1f, false);
    t[TX_CLOTH] = texture(cloth(), 0.05f, false);
    t[TX_MARBLE] = texture(rocktex(rgb(0.72f, 0.72f, 0.7f), rgb(0.94f, 0.93f, 0.9f), 131), 0.3f, false);
    t[TX_DARKROCK] = texture(rocktex(rgb(0.2f, 0.24f, 0.24f), rgb(0.38f, 0.44f, 0.42f), 141), 0.1f, false);
    t[TX_FLAME] = texture(flame(), 0.0f, true);
    return t;
}

// One object type before it is built: main runs build on an empty Mesh and copies name, viewclass
// and flags into the model as they are. With billboard set, main also draws the front view and
// adds it to the texture table.
struct MainDef {
    const char *name;
    int viewclass;
    bool billboard;
    std::function<void(Mesh &)> build;
    int flags = 0;
};

void crenels(Mesh &m, float x0, float x1, float z0, float z1, float y, int tex)
{
    // The length is cut into steps of about 0.3 and every second step gets a block. A wall 1.0
    // long gives int(3.83) = 3 steps of 0.333, with blocks on the first and third; the gatehouse,
    // 2.2 long, gives 7 steps and 4 blocks. An odd count ends on a block at both sides, an even
    // one ends on a gap.
    int n = std::max(1, int((x1 - x0) / 0.3f + 0.5f));
    float w = (x1 - x0) / n;
    for (int i = 0; i < n; i += 2) m.box(x0 + i * w, y, z0, x0 + (i + 1) * w, y + 0.25f, z1, tex, tex, 0.5f);
}

void house(Mesh &m, float w, float d, float eaves, float ridge, int walls, int roof)
{
    // The house is centred on the origin with its front toward +z, the side that frontview draws,
    // so the door and windows appear in the billboard.
    m.box(-w / 2, 0, -d / 2, w / 2, eaves, d / 2, walls, walls, 1.0f);
    m.gable(-w / 2, -d / 2, w / 2, d / 2, eaves, ridge, 0.15f, roof, walls);
    // A door and two windows on the front (+z) side.
    m.box(-0.18f, 0, d / 2, 0.18f, 0.62f, d / 2 + 0.02f, TX_PLANK, TX_PLANK, 0.5f);
    // Windows closer than 0.35 to the middle are dropped, as they would run into the door: the
    // half widths 0.18 and 0.14 already take 0.32. That happens for houses about 1.05 wide or
    // less. Door and windows stand out 0.02 from the wall, so their faces don't share its plane.
    for (float x : {-w / 3, w / 3})
        if (std::fabs(x) > 0.35f) m.box(x - 0.14f, eaves * 0.5f, d / 2, x + 0.14f, eaves * 0.5f + 0.24f, d / 2 + 0.02f,
                                        TX_IRON, TX_IRON, 0.5f);
}

std::vector<MainDef> maindefs()
{
    // The rows follow the object types of modelcat.h, and main writes them in this order, so a
    // row's place is the model's number. Every type needs an entry here: main calls build on all
    // rows, and calling an empty std::function throws.
    std::vector<MainDef> d(NOBJTYPES);
    d[OBJ_STAKE] = {"stake", 0, false, [](Mesh &m) {
                        m.box(-0.03f, 0, -0.03f, 0.03f, 0.5f, 0.03f, TX_PLANK, TX_CLOTH, 0.5f);
                    }};
    d[OBJ_ROCK] = {"rock", 0, false, [](Mesh &m) { m.rock(0, 0, 0.3f, 0.22f, 1, TX_ROCK); }};
    // Each rock in this table has its own seed, 1 to 11, so no two take the same shape by
    // accident. A new rock should take an unused one.
    d[OBJ_ROCKS] = {"rocks", 1, false, [](Mesh &m) {
                        m.rock(-0.25f, 0.1f, 0.3f, 0.25f, 2, TX_ROCK);
                        m.rock(0.3f, -0.15f, 0.22f, 0.18f, 3, TX_ROCK);
                        m.rock(0.05f, 0.35f, 0.15f, 0.12f, 4, TX_ROCK);
                    }};
    d[OBJ_BOULDER] = {"boulder", 1, true, [](Mesh &m) { m.rock(0, 0, 0.8f, 0.9f, 5, TX_ROCK); }};
    d[OBJ_BOULDERS] = {"boulders", 1, true, [](Mesh &m) {
                           m.rock(-0.6f, 0, 0.7f, 0.8f, 6, TX_ROCK);
                           m.rock(0.55f, 0.2f, 0.55f, 0.6f, 7, TX_ROCK);
                           m.rock(0.1f, -0.6f, 0.4f, 0.4f, 8, TX_ROCK);
                       }};
    // The crenels stand along the -z edge alone, so the wall has two different sides: turning it
    // by 180 degrees moves the parapet across. The piece is exactly 1 unit long, from -0.5 to 0.5,
    // so copies one unit apart meet without a gap.
    d[OBJ_WALL] = {"fort wall", 2, true, [](Mesh &m) {
                       m.box(-0.5f, 0, -0.3f, 0.5f, 2.2f, 0.3f, TX_STONE, TX_STONE, 0.8f);
                       crenels(m, -0.5f, 0.5f, -0.3f, -0.1f, 2.2f, TX_STONE);
                   }};
    d[OBJ_WALLCORNER] = {"wall corner", 2, true, [](Mesh &m) {
                             m.box(-0.4f, 0, -0.4f, 0.4f, 2.5f, 0.4f, TX_STONE, TX_STONE, 0.8f);
                             crenels(m, -0.4f, 0.4f, -0.4f, -0.2f, 2.5f, TX_STONE);
                             crenels(m, -0.4f, 0.4f, 0.2f, 0.4f, 2.5f, TX_STONE);
                         }};
    d[OBJ_COTTAGE] = {"cottage", 2, true, [](Mesh &m) { house(m, 2.4f, 1.8f, 1.0f, 1.75f, TX_PLASTER, TX_THATCH); }};
    d[OBJ_LONGHOUSE] = {"longhouse", 2, true, [](Mesh &m) {
                            house(m, 4.0f, 1.8f, 0.9f, 1.8f, TX_PLANK, TX_THATCH);
                        }};
    // The roof is a pyramid, which suits this plan because it is square, 1.6 by 1.6. The door and
    // the two windows above it stand out 0.02 from the +z wall, as in house.
    d[OBJ_TOWERHOUSE] = {"tower house", 3, true, [](Mesh &m) {
                             m.box(-0.8f, 0, -0.8f, 0.8f, 3.2f, 0.8f, TX_STONE, TX_STONE, 0.8f);
                             m.pyramid(-0.8f, -0.8f, 0.8f, 0.8f, 3.2f, 4.4f, 0.12f, TX_SLATE);
                             m.box(-0.2f, 0, 0.8f, 0.2f, 0.7f, 0.82f, TX_PLANK, TX_PLANK, 0.5f);
                             for (float y : {1.4f, 2.4f}) m.box(-0.12f, y, 0.8f, 0.12f, y + 0.3f, 0.82f, TX_IRON, TX_IRON, 0.5f);
                         }};
    d[OBJ_BARN] = {"barn", 2, true, [](Mesh &m) {
                       m.box(-1.5f, 0, -1.1f, 1.5f, 1.3f, 1.1f, TX_PLANK, TX_PLANK, 1.0f);
                       m.gable(-1.5f, -1.1f, 1.5f, 1.1f, 1.3f, 2.4f, 0.12f, TX_SLATE, TX_PLANK);
                       m.box(-0.5f, 0, 1.1f, 0.5f, 1.0f, 1.12f, TX_IRON, TX_IRON, 0.5f);
                   }};
    // The dark top of the cylinder stands for the opening, as there is no real shaft. The posts
    // end at 1.0, above the eaves at 0.95 but under the ridge at 1.25; they stay hidden because
    // they stand on the middle line, below the ridge.
    d[OBJ_WELL] = {"well", 1, false, [](Mesh &m) {
                       m.cylinder(0, 0, 0.35f, 0, 0.45f, 10, TX_STONE, TX_DARKROCK, 0.6f);
                       for (float x : {-0.3f, 0.3f}) m.box(x - 0.03f, 0.45f, -0.03f, x + 0.03f, 1.0f, 0.03f, TX_PLANK, TX_PLANK, 0.5f);
                       m.gable(-0.4f, -0.3f, 0.4f, 0.3f, 0.95f, 1.25f, 0.05f, TX_THATCH, TX_PLANK);
                   }};
    d[OBJ_FENCE] = {"fence", 1, false, [](Mesh &m) {
                        for (float x : {-1.0f, -0.33f, 0.33f, 1.0f}) m.box(x - 0.03f, 0, -0.03f, x + 0.03f, 0.5f, 0.03f, TX_PLANK);
                        for (float y : {0.2f, 0.4f}) m.box(-1.0f, y, -0.02f, 1.0f, y + 0.06f, 0.02f, TX_PLANK);
                    }};
    d[OBJ_BRAZIER] = {"brazier", 0, false, [](Mesh &m) {
                          // One leg is built off the axis, at x from 0.12 to 0.16, and placed
                          // three times, turned by 120 degrees about the origin. The legs end at
                          // 0.35, where the bowl begins.
                          for (float a : {0.0f, 120.0f, 240.0f}) {
                              Mesh leg;
                              leg.box(0.12f, 0, -0.02f, 0.16f, 0.35f, 0.02f, TX_IRON);
                              m.place(leg, a, 0, 0, 0);
                          }
                          m.cylinder(0, 0, 0.22f, 0.35f, 0.45f, 10, TX_IRON, TX_EMBER, 0.5f);
                      }};
    // Two piers and the piece above them leave a passage 0.9 wide and 1.6 high, which the thin
    // plank door then closes. The crenels run over the full 2.2 along both faces.
    d[OBJ_GATE] = {"gatehouse", 2, true, [](Mesh &m) {
                       m.box(-1.1f, 0, -0.5f, -0.45f, 2.8f, 0.5f, TX_STONE, TX_STONE, 0.8f);
                       m.box(0.45f, 0, -0.5f, 1.1f, 2.8f, 0.5f, TX_STONE, TX_STONE, 0.8f);
                       m.box(-0.45f, 1.6f, -0.5f, 0.45f, 2.8f, 0.5f, TX_STONE, TX_STONE, 0.8f);
                       crenels(m, -1.1f, 1.1f, 0.3f, 0.5f, 2.8f, TX_STONE);
                       crenels(m, -1.1f, 1.1f, -0.5f, -0.3f, 2.8f, TX_STONE);
                       m.box(-0.45f, 0, -0.05f, 0.45f, 1.6f, 0.05f, TX_PLANK, TX_PLANK, 0.5f);
                   }};
    d[OBJ_TOWER] = {"fort tower", 3, true, [](Mesh &m) {
                        m.cylinder(0, 0, 0.65f, 0, 2.9f, 12, TX_STONE, TX_STONE, 0.8f);
                        m.cone(0, 0, 0.8f, 2.9f, 3.9f, 12, TX_SLATE);
                    }};
    d[OBJ_PALISADE] = {"palisade", 2, true, [](Mesh &m) {
                           for (int i = 0; i < 10; i++) {
                               // Stakes 0.2 apart with a radius of 0.1 touch one another and cover
                               // 2 units, from -1 to 1. The heights go round in threes: i * 7 % 3
                               // is 0, 1, 2, giving 1.6, 1.75 and 1.9. The cylinder is left
                               // without a top because the cone covers it.
                               float x = -0.9f + 0.2f * i, h = 1.6f + 0.15f * float((i * 7) % 3);
                               m.cylinder(x, 0, 0.1f, 0, h, 5, TX_PLANK, -1, 0.5f);
                               m.cone(x, 0, 0.1f, h, h + 0.2f, 5, TX_PLANK);
                           }
                       }};
    d[OBJ_PALISADEGATE] = {"palisade gate", 2, true, [](Mesh &m) {
                               for (float x : {-0.8f, 0.8f}) m.box(x - 0.15f, 0, -0.15f, x + 0.15f, 2.2f, 0.15f, TX_PLANK);
                               m.box(-0.65f, 1.8f, -0.08f, 0.65f, 2.0f, 0.08f, TX_PLANK);
                           }};
    d[OBJ_STATUE] = {"statue", 2, true, [](Mesh &m) {
                         m.box(-0.4f, 0, -0.4f, 0.4f, 0.6f, 0.4f, TX_STONE, TX_STONE, 0.6f);
                         m.box(-0.12f, 0.6f, -0.1f, 0.12f, 1.5f, 0.1f, TX_MARBLE, TX_MARBLE, 0.5f);
                         m.cylinder(0, 0, 0.1f, 1.5f, 1.72f, 8, TX_MARBLE, TX_MARBLE, 0.5f);
                         m.box(0.12f, 1.2f, -0.04f, 0.2f, 1.9f, 0.04f, TX_MARBLE, TX_MARBLE, 0.5f);  // a raised arm
                     }};
    d[OBJ_RUINS] = {"ruins", 1, true, [](Mesh &m) {
                        m.box(-1.0f, 0, -0.25f, -0.2f, 1.4f, 0.25f, TX_STONE, TX_STONE, 0.8f);
                        m.box(-0.2f, 0, -0.25f, 0.4f, 0.7f, 0.25f, TX_STONE, TX_STONE, 0.8f);
                        m.box(0.4f, 0, -0.25f, 1.0f, 0.3f, 0.25f, TX_STONE, TX_STONE, 0.8f);
                        m.rock(0.6f, 0.6f, 0.25f, 0.2f, 9, TX_STONE);
                    }};
    d[OBJ_COLUMN] = {"columns", 1, false, [](Mesh &m) {
                         m.cylinder(-0.5f, 0, 0.18f, 0, 1.8f, 8, TX_MARBLE, TX_MARBLE, 0.6f);
                         // The fallen column is a box built along x in a mesh of its own, since
                         // place is the one way here to turn a shape, and is then turned by 30
                         // degrees and moved beside the standing one.
                         Mesh lying;
                         lying.box(-0.8f, 0, -0.17f, 0.8f, 0.34f, 0.17f, TX_MARBLE, TX_MARBLE, 0.6f);
                         m.place(lying, 30, 0.6f, 0, 0.4f);
                     }};
    d[OBJ_SEAWALL] = {"sea wall", 2, true, [](Mesh &m) {
                          m.box(-0.5f, 0, -0.35f, 0.5f, 2.2f, 0.35f, TX_CORAL, TX_CORAL, 0.8f);
                          m.rock(0, 0.3f, 0.3f, 0.3f, 10, TX_DARKROCK);
                      }};
    d[OBJ_SEATOWER] = {"sea tower", 3, true, [](Mesh &m) {
                           m.cylinder(0, 0, 0.7f, 0, 3.2f, 10, TX_CORAL, TX_CORAL, 0.8f);
                           m.cone(0, 0, 0.75f, 3.2f, 4.4f, 10, TX_CORAL);
                       }};
    d[OBJ_SEAARCH] = {"sea arch", 2, true, [](Mesh &m) {
                          m.box(-1.0f, 0, -0.35f, -0.45f, 2.4f, 0.35f, TX_CORAL, TX_CORAL, 0.8f);
                          m.box(0.45f, 0, -0.35f, 1.0f, 2.4f, 0.35f, TX_CORAL, TX_CORAL, 0.8f);
                          m.box(-0.45f, 1.7f, -0.35f, 0.45f, 2.4f, 0.35f, TX_CORAL, TX_CORAL, 0.8f);
                      }};
    d[OBJ_ARENAWALL] = {"arena wall", 2, true, [](Mesh &m) {
                            m.box(-1.0f, 0, -0.4f, 1.0f, 3.6f, 0.4f, TX_SAND, TX_SAND, 0.9f);
                            m.box(-1.0f, 3.6f, 0.2f, 1.0f, 3.9f, 0.4f, TX_SAND, TX_SAND, 0.9f);
                        }};
    d[OBJ_ARENAGATE] = {"arena gate", 2, true, [](Mesh &m) {
                            m.box(-1.2f, 0, -0.45f, -0.5f, 4.2f, 0.45f, TX_SAND, TX_SAND, 0.9f);
                            m.box(0.5f, 0, -0.45f, 1.2f, 4.2f, 0.45f, TX_SAND, TX_SAND, 0.9f);
                            m.box(-0.5f, 2.4f, -0.45f, 0.5f, 4.2f, 0.45f, TX_SAND, TX_SAND, 0.9f);
                        }};
    d[OBJ_CHIMNEY] = {"chimney stack", 2, true, [](Mesh &m) {
                          m.box(-0.2f, 0, -0.2f, 0.2f, 2.3f, 0.2f, TX_BRICK, TX_BRICK, 0.5f);
                          m.box(-0.24f, 2.3f, -0.24f, 0.24f, 2.42f, 0.24f, TX_BRICK, TX_IRON, 0.5f);
                      }};
    d[OBJ_STALL] = {"market stall", 1, false, [](Mesh &m) {
                        m.box(-0.6f, 0, -0.3f, 0.6f, 0.5f, 0.3f, TX_PLANK);
                        for (float x : {-0.58f, 0.58f}) m.box(x - 0.03f, 0.5f, -0.3f, x + 0.03f, 1.1f, -0.24f, TX_PLANK);
                        m.gable(-0.65f, -0.4f, 0.65f, 0.4f, 0.95f, 1.2f, 0.02f, TX_CLOTH, TX_CLOTH);
                    }};
    d[OBJ_CART] = {"cart", 1, false, [](Mesh &m) {
                       m.box(-0.5f, 0.3f, -0.3f, 0.5f, 0.55f, 0.3f, TX_PLANK);
                       // The wheels' radius equals the height of their centre, 0.28, so they touch
                       // the ground. With 8 sides one corner points straight down (i = 6, 270
                       // degrees); a count that isn't a multiple of 4 would leave the wheel
                       // slightly above the ground.
                       for (float z : {-0.34f, 0.3f}) m.wheel(0, 0.28f, z, z + 0.05f, 0.28f, 8, TX_PLANK);
                       m.box(0.5f, 0.38f, -0.03f, 1.1f, 0.44f, 0.03f, TX_PLANK);
                   }};
    d[OBJ_HAYSTACK] = {"haystack", 1, false, [](Mesh &m) {
                           // The cylinder has no top because the cone covers it; the cone's radius
                           // is 0.05 larger, which makes a small overhanging edge.
                           m.cylinder(0, 0, 0.5f, 0, 0.6f, 10, TX_THATCH, -1, 0.6f);
                           m.cone(0, 0, 0.55f, 0.6f, 1.2f, 10, TX_THATCH);
                       }};
    d[OBJ_SHRINE] = {"wayside shrine", 1, true, [](Mesh &m) {
                         m.box(-0.3f, 0, -0.3f, 0.3f, 0.9f, 0.3f, TX_STONE, TX_STONE, 0.6f);
                         m.pyramid(-0.3f, -0.3f, 0.3f, 0.3f, 0.9f, 1.3f, 0.06f, TX_SLATE);
                         m.box(-0.1f, 0.35f, 0.3f, 0.1f, 0.65f, 0.32f, TX_EMBER, TX_EMBER, 0.5f);
                     }};
    d[OBJ_MENHIR] = {"standing stone", 1, false, [](Mesh &m) {
                         m.box(-0.2f, 0, -0.12f, 0.2f, 1.6f, 0.12f, TX_DARKROCK, TX_DARKROCK, 0.8f);
                     }};
    d[OBJ_LOGPILE] = {"log pile", 0, false, [](Mesh &m) {
                          // Three layers of the same height, each drawn in by 0.1 on both sides:
                          // the depths are 0.6, 0.4 and 0.2.
                          for (int i = 0; i < 3; i++) m.box(-0.4f, 0.15f * i, -0.3f + 0.1f * i, 0.4f, 0.15f * (i + 1), 0.3f - 0.1f * i,
                                                            TX_PLANK);
                      }};
    d[OBJ_BANNER] = {"banner", 1, false, [](Mesh &m) {
                         m.box(-0.03f, 0, -0.03f, 0.03f, 1.8f, 0.03f, TX_PLANK);
                         m.box(0.03f, 1.0f, -0.01f, 0.5f, 1.7f, 0.01f, TX_CLOTH, TX_CLOTH, 0.7f);
                     }};
    d[OBJ_BARREL] = {"barrel", 0, false, [](Mesh &m) { m.cylinder(0, 0, 0.2f, 0, 0.5f, 8, TX_PLANK, TX_PLANK, 0.5f); }};
    d[OBJ_TORCHPOST] = {"torch post", 1, false, [](Mesh &m) {
                            m.box(-0.04f, 0, -0.04f, 0.04f, 1.0f, 0.04f, TX_PLANK);
                            m.cylinder(0, 0, 0.07f, 1.0f, 1.1f, 6, TX_IRON, TX_IRON, 0.5f);
                        }};
    d[OBJ_SEAROCK] = {"sea rock", 1, false, [](Mesh &m) { m.rock(0, 0, 0.9f, 1.2f, 11, TX_DARKROCK); }};
    // The triangles are written out because quad would scale the texture by the size of the sides,
    // while the flame has to fill the quad once, from 0 to 1. Flag 0x2 is the one that crossed
    // gives the vegetation, which is built of the same crossed pictures.
    d[OBJ_TORCH] = {"torch", 0, false,
                    [](Mesh &m) {
                        // Two crossed flames, seen from any side.
                        m.tri({-0.12f, 0, 0}, {0.12f, 0, 0}, {0.12f, 0.4f, 0}, 0, 0, 1, 0, 1, 1, TX_FLAME);
                        m.tri({-0.12f, 0, 0}, {0.12f, 0.4f, 0}, {-0.12f, 0.4f, 0}, 0, 0, 1, 1, 0, 1, TX_FLAME);
                        m.tri({0, 0, -0.12f}, {0, 0, 0.12f}, {0, 0.4f, 0.12f}, 0, 0, 1, 0, 1, 1, TX_FLAME);
                        m.tri({0, 0, -0.12f}, {0, 0.4f, 0.12f}, {0, 0.4f, -0.12f}, 0, 0, 1, 1, 0, 1, TX_FLAME);
                    },
                    0x2};
    return d;
}

// The model drawn from the front (looking along -z) into a picture the
// size of its outline, lit from the upper left: its billboard.
Canvas frontview(const Mesh &m, const std::vector<V3fTexture> &tex, float rect[4])
{
    // The outline starts at y = 0 whatever the model does below it, so parts under the ground,
    // such as the foot of a rock, fall outside the picture. The model must have some width and
    // some height, because both are divided by further down.
    float x0 = 1e9f, x1 = -1e9f, y1 = 0;
    for (const V3fTri &t : m.tris)
        for (int k = 0; k < 3; k++) {
            x0 = std::min(x0, t.pos[3 * k]);
            x1 = std::max(x1, t.pos[3 * k]);
            y1 = std::max(y1, t.pos[3 * k + 1]);
        }
    rect[0] = x0, rect[1] = x1, rect[2] = 0, rect[3] = y1;
    // The larger side takes 64 pixels, the other a power of two that fits.
    int W = 64, H = 64;
    // The model is stretched to fill the canvas, and the rect handed back lets the quad undo the
    // stretch. The cottage with its overhangs is 2.7 wide and 1.75 high; 1.54 is above 1.5, so it
    // gets 64 by 32. The fort tower, 1.6 by 3.9, gets 32 by 64.
    float aspect = (x1 - x0) / std::max(y1, 0.01f);
    if (aspect > 1.5f) H = 32;
    if (aspect < 0.67f) W = 32;
    Canvas out(W, H);
    // The viewer looks along -z, so a larger z is nearer. The depths start far behind any model,
    // and a pixel is replaced when something nearer comes.
    std::vector<float> depth(size_t(W) * H, -1e9f);
    const V3 light = unit({-0.45f, 0.75f, 0.5f});
    for (const V3fTri &t : m.tris) {
        float px[3], py[3];
        for (int k = 0; k < 3; k++) {
            px[k] = (t.pos[3 * k] - x0) / (x1 - x0) * W;
            py[k] = (1 - t.pos[3 * k + 1] / y1) * H;  // canvas rows from the top
        }
        // Twice the signed area on the canvas. Its sign depends on which way the triangle faces,
        // and dividing the weights by it cancels that sign, so triangles facing away are drawn too
        // and left to the depth test. Those seen edge-on, such as the side walls of an unturned
        // box, have no area and are skipped before the division.
        float area = (px[1] - px[0]) * (py[2] - py[0]) - (px[2] - px[0]) * (py[1] - py[0]);
        if (std::fabs(area) < 1e-6f) continue;
        V3 n{t.nrm[0], t.nrm[1], t.nrm[2]};
        // Since back faces are drawn as well, the normal is turned toward the viewer before
        // lighting. The shade then runs from 0.55 for a face turned from the light up to 1 for one
        // that meets it squarely.
        if (n.z < 0) n = n * -1;  // the side turned to the viewer
        float shade = 0.55f + 0.45f * std::max(0.0f, n.x * light.x + n.y * light.y + n.z * light.z);
        // The loop is limited to the triangle's bounding box cut to the canvas, which keeps the
        // depth index and the pixel writes in range for triangles that reach below the ground.
        int ix0 = std::max(0, int(std::floor(std::min({px[0], px[1], px[2]}))));
        int ix1 = std::min(W - 1, int(std::ceil(std::max({px[0], px[1], px[2]}))));
        int iy0 = std::max(0, int(std::floor(std::min({py[0], py[1], py[2]}))));
        int iy1 = std::min(H - 1, int(std::ceil(std::max({py[0], py[1], py[2]}))));
        for (int y = iy0; y <= iy1; y++)
            for (int x = ix0; x <= ix1; x++) {
                float cx = x + 0.5f, cy = y + 0.5f;
                // The weights of the three corners at the pixel's centre: each is the area of the
                // triangle the pixel makes with the other two corners, over the whole, and they
                // add up to 1. A negative weight means outside. The view has no perspective, so
                // depth and texture coordinates can be mixed with these weights directly.
                float w0 = ((px[1] - cx) * (py[2] - cy) - (px[2] - cx) * (py[1] - cy)) / area;
                float w1 = ((px[2] - cx) * (py[0] - cy) - (px[0] - cx) * (py[2] - cy)) / area;
                float w2 = 1 - w0 - w1;
                if (w0 < 0 || w1 < 0 || w2 < 0) continue;
                float z = w0 * t.pos[2] + w1 * t.pos[5] + w2 * t.pos[8];
                float &d = depth[size_t(y) * W + x];
                // At equal depth the triangle drawn first keeps the pixel, so where two faces
                // share a plane the order in which the mesh was built decides.
                if (z <= d) continue;
                float u = w0 * t.uv[0] + w1 * t.uv[2] + w2 * t.uv[4];
                float v = w0 * t.uv[1] + w1 * t.uv[3] + w2 * t.uv[5];
                Col c = rgb(0.5f, 0.5f, 0.5f);
                if (t.tex >= 0 && t.tex < int(tex.size())) {
                    const V3fTexture &tx = tex[size_t(t.tex)];
                    // The same repeat as in a drawn model: u = 2.25 on a texture 64 wide gives 144
                    // % 64 = 16. The remainder of a negative number is negative in C++, so the
                    // next two lines lift it back into range. Row 0 is the bottom one, as v
                    // expects, so nothing needs turning over.
                    int sx = int(std::floor(u * tx.w)) % tx.w, sy = int(std::floor(v * tx.h)) % tx.h;
                    if (sx < 0) sx += tx.w;
                    if (sy < 0) sy += tx.h;
                    const uint8_t *p = tx.rgba.data() + (size_t(sy) * tx.w + sx) * 4;
                    // This test comes before the depth is written, so a transparent pixel of a
                    // picture doesn't hide what lies behind it.
                    if (tx.alpha && p[3] < 128) continue;
                    c = rgb(p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f);
                }
                d = z;
                // Pixels that no triangle covers keep the value the canvas began with; main stores
                // the picture with alpha switched on.
                out.at(x, y) = lit(c, shade);
            }
    }
    return out;
}

// ---------------------------------------------------------------- vegetation

// The painters draw on a canvas of 64 x 128 (trees) or 64 x 64, rows from
// the top, the plant standing on the bottom row in the middle.
using Painter = std::function<void(Canvas &, Rng &)>;

// Runs from 0.7 to 1.25 times the base colour as n goes from 0 to 1.
Col leafcol(Col base, float n) { return mix(lit(base, 0.7f), lit(base, 1.25f), n); }

// A crown of leaves: overlapping blobs, lighter to the upper left.
void crown(Canvas &c, Rng &r, float cx, float cy, float rx, float ry, Col base, int blobs, float gaps = 0)
{
    for (int i = 0; i < blobs; i++) {
        // The square root spreads the blobs' centres evenly over the ellipse; a plain random
        // radius would crowd them in the middle. The factor 0.8 below holds the centres back from
        // the rim, since each blob adds its own radius.
        float a = r.range(0, 6.283f), k = std::sqrt(r.next());
        float x = cx + std::cos(a) * rx * k * 0.8f, y = cy + std::sin(a) * ry * k * 0.8f;
        float rad = r.range(0.28f, 0.45f) * std::min(rx, ry) * 1.4f;
        // Rows run downward, so toward the upper left both terms are negative and the blob gets
        // lighter. Half way out to the left and half way up, it is 0.5 + 0.3 = 0.8; in the centre
        // it is 0.5.
        float light = clamp01(0.5f - ((x - cx) / rx + (y - cy) / ry) * 0.3f);
        uint32_t seed = uint32_t(i * 13 + 5);
        c.shape(x - rad, y - rad, x + rad, y + rad,
                [&](float px, float py) {
                    float n = noise(px, py, 3, seed);
                    // The distance is negative inside the blob. Noise moves the edge by up to two
                    // pixels either way. With gaps, places where the noise is below that share are
                    // pushed out by ten pixels, which opens holes wherever the blob isn't deeper
                    // than that.
                    return sdcircle(px, py, x, y, rad) + (n - 0.5f) * 4 + (gaps > 0 && n < gaps ? 10 : 0);
                },
                [&](float px, float py) { return leafcol(base, light * 0.7f + noise(px, py, 2, seed + 1) * 0.3f); });
    }
}

void trunk(Canvas &c, float x, float y0, float y1, float r0, float r1, Col col)
{
    // The trunk is twelve short strokes, so that the radius can taper from r0 at y0 to nearly r1
    // at y1 and the colour can brighten on the way. The callers give y0 as the foot, which is the
    // larger row number.
    int n = 12;
    for (int i = 0; i < n; i++) {
        float t0 = float(i) / n, t1 = float(i + 1) / n;
        c.stroke(x, y0 + (y1 - y0) * t0, x, y0 + (y1 - y0) * t1, r0 + (r1 - r0) * t0, lit(col, 0.9f + 0.2f * t0));
    }
}

// Branches forking upward from (x, y), for dead trees.
void branches(Canvas &c, Rng &r, float x, float y, float ang, float len, float rad, int depth, Col col)
{
    // Angles are in radians from the right-hand side, and the sine is subtracted because rows run
    // downward, so 1.57 points straight up.
    float ex = x + std::cos(ang) * len, ey = y - std::sin(ang) * len;
    c.stroke(x, y, ex, ey, rad, col);
    if (depth == 0) return;
    // Two children, or three about once in three. With depth 2 a call draws at most 1 + 3 + 9 = 13
    // strokes, with depth 3 at most 40, so every further level can triple the work. Length and
    // thickness shrink on the way.
    int n = 2 + (r.next() < 0.3f);
    for (int i = 0; i < n; i++)
        branches(c, r, ex, ey, ang + r.range(-0.7f, 0.7f), len * r.range(0.55f, 0.75f), rad * 0.65f, depth - 1, col);
}

void conifer(Canvas &c, Rng &r, Col needles, float snow, float width)
{
    Col bark = rgb(0.3f, 0.2f, 0.13f);
    c.box(30, 112, 34, 128, bark);
    for (int i = 0; i < 6; i++) {
        // Six tiers, each 30 rows high and starting 16 below the last, so they overlap by 14 and
        // the lower one is painted over the upper. The half width grows from 0.35 to 1.0 of width:
        // for the spruce, 28, that is 9.8 up to 28 pixels. The lowest tier ends at row 114, just
        // over the stem's top at 112.
        float top = 4 + i * 16.0f, bottom = top + 30, half = width * (0.35f + 0.13f * i);
        std::vector<std::pair<float, float>> tri = {{32, top}, {32 + half, bottom}, {32 - half, bottom}};
        c.shape(32 - half, top, 32 + half, bottom, [&](float x, float y) { return sdpolygon(x, y, tri) + (noise(x, y, 2, i) - 0.5f) * 3; },
                [&](float x, float y) {
                    Col col = leafcol(needles, clamp01(0.6f - (x - 32) / (half * 2)) * 0.6f + noise(x, y, 2, i + 9) * 0.3f);
                    // Snow lies on the top five rows of a tier, and there only where the noise is
                    // below snow, so the value works as a rough share of cover. At 0 the branch is
                    // switched off.
                    if (snow > 0 && std::fmod(y - top, 30.0f) < 5 && noise(x, y, 3, 77) < snow) col = rgb(0.9f, 0.92f, 0.95f);
                    return col;
                });
    }
    (void)r;
}

void palm(Canvas &c, Rng &r, float height, Col fronds, bool dead)
{
    Col bark = rgb(0.45f, 0.35f, 0.22f);
    float x = 32, y = 128, top = 128 - height;
    for (int i = 0; i < 14; i++) {
        float t = float(i + 1) / 14;
        // The stem leans along a sine that ends about 9 pixels right of the middle. After the loop
        // x and y hold its tip, and the fronds below start from there, so this loop must run
        // first.
        float nx = 32 + 9 * std::sin(t * 1.6f), ny = 128 - (128 - top) * t;
        c.stroke(x, y, nx, ny, 3.2f - 1.2f * t, lit(bark, i % 2 ? 0.85f : 1.05f));
        x = nx, y = ny;
    }
    int n = dead ? 6 : 9;
    for (int i = 0; i < n; i++) {
        // The fronds fan out over the upper half circle, from 0.05 to 0.95 of 180 degrees.
        // Dividing by n - 1 puts the last one on the far end, so n must be at least 2.
        float a = 3.14159f * (0.05f + 0.9f * i / (n - 1));
        float len = r.range(20, 27), droop = dead ? 1.6f : 0.7f;
        float px = x, py = y;
        for (int s = 1; s <= 8; s++) {
            float t = float(s) / 8;
            // The frond rises at first and is then bent down as t grows. For an upright one of
            // length 25 the live droop of 0.7 ends 25 * 0.3 - 5.6 = 1.9 above the crown, while the
            // dead one of 1.6 ends 25 * 0.6 + 12.8 = 27.8 below it.
            float qx = x + std::cos(a) * len * t, qy = y - std::sin(a) * len * t * (1 - t * droop) + t * t * 8 * droop;
            c.stroke(px, py, qx, qy, 2.4f * (1 - t * 0.6f), dead ? lit(rgb(0.5f, 0.36f, 0.2f), 0.8f + 0.3f * t) : leafcol(fronds, t));
            px = qx, py = qy;
        }
    }
}

void bush(Canvas &c, Rng &r, Col base, float rx, float ry, int blobs, Col flowers = {0, 0, 0, 0})
{
    // The middle lies ry above the bottom row of a canvas 64 high, so the crown stands on the
    // ground; bush therefore fits the small canvas alone. The default flower colour has alpha 0,
    // which means no flowers. Flowers are painted last and kept within 0.85 of the ellipse.
    crown(c, r, 32, 64 - ry, rx, ry, base, blobs);
    if (flowers.a > 0)
        for (int i = 0; i < 18; i++) {
            float a = r.range(0, 6.283f), k = std::sqrt(r.next()) * 0.85f;
            c.circle(32 + std::cos(a) * rx * k, 64 - ry + std::sin(a) * ry * k, 1.6f, flowers, 0.2f);
        }
}

void blades(Canvas &c, Rng &r, int n, float height, Col base, Col tip, float spread)
{
    for (int i = 0; i < n; i++) {
        // The blade is a curve of six strokes. The lean grows with the square of t, so the blade
        // leaves the ground upright and bends toward the tip, while the stroke thins from about
        // 1.6 to 0.48. Like bush, it assumes that row 64 is the ground.
        float x = 32 + r.range(-spread, spread), lean = r.range(-10, 10), h = height * r.range(0.6f, 1.0f);
        float px = x, py = 64;
        for (int s = 1; s <= 6; s++) {
            float t = float(s) / 6;
            float qx = x + lean * t * t, qy = 64 - h * t;
            c.stroke(px, py, qx, qy, 1.6f * (1 - t * 0.7f), mix(base, tip, t));
            px = qx, py = qy;
        }
    }
}

// One vegetation kind before it is drawn: main runs paint on a canvas 64 wide and ch high, and
// crossed turns w and h into quads. These sizes are stored as they are; the doubling of the main
// file doesn't apply here. The proportions of canvas and quad may differ, since the picture is
// stretched over the quad.
struct VegDef {
    const char *name;
    float w, h;      // the quads' width and height, as drawn
    int ch;          // canvas height: 128 trees, 64 the rest
    int viewclass;
    Painter paint;
};

std::vector<VegDef> vegdefs()
{
    // The painters below capture these colours by value, and must do so, because they run in main
    // after this function has returned. As in maindefs, the rows follow the kinds of modelcat.h
    // and a kind without a painter would throw when it is called.
    Col green = rgb(0.26f, 0.42f, 0.16f), dark = rgb(0.14f, 0.3f, 0.16f), bark = rgb(0.32f, 0.23f, 0.15f);
    Col grey = rgb(0.45f, 0.42f, 0.38f), deadwood = rgb(0.38f, 0.33f, 0.28f);
    std::vector<VegDef> d(NVEGKINDS);
    d[VEG_OAKWOOD] = {"oakwood tree", 3.0f, 4.0f, 128, 2, [=](Canvas &c, Rng &r) {
                          // Trunks are painted before crowns throughout this table, so the leaves
                          // cover the trunk's upper end: here the trunk stops at row 60, while the
                          // crown reaches down to about 46 + 36 = 82.
                          trunk(c, 32, 128, 60, 4, 2.5f, bark);
                          crown(c, r, 32, 46, 26, 36, green, 26);
                      }};
    d[VEG_ELM] = {"elm", 2.6f, 4.4f, 128, 2, [=](Canvas &c, Rng &r) {
                      trunk(c, 32, 128, 50, 3.5f, 2, bark);
                      crown(c, r, 32, 40, 22, 36, lit(green, 0.85f), 24);
                  }};
    d[VEG_SPRUCE] = {"spruce", 2.2f, 4.6f, 128, 2, [=](Canvas &c, Rng &r) { conifer(c, r, dark, 0, 28); }};
    d[VEG_FIR] = {"snowy fir", 2.2f, 4.2f, 128, 2, [=](Canvas &c, Rng &r) { conifer(c, r, lit(dark, 0.9f), 0.55f, 30); }};
    d[VEG_STONES] = {"stones", 0.8f, 0.4f, 64, 0, [=](Canvas &c, Rng &r) {
                         for (int i = 0; i < 4; i++) {
                             // Four stones at 12, 25, 38 and 51, shifted by up to 3. The centre
                             // lies 0.6 rx above the bottom row but the half height is 0.7 rx, so
                             // each stone is cut off a little at the foot and looks seated in the
                             // ground.
                             float x = 12 + i * 13 + r.range(-3, 3), rx = r.range(6, 11);
                             c.ellipse(x, 64 - rx * 0.6f, rx, rx * 0.7f, lit(grey, r.range(0.8f, 1.15f)), 0.45f);
                         }
                     }};
    d[VEG_HEATHER] = {"heather", 1.0f, 0.5f, 64, 1, [=](Canvas &c, Rng &r) {
                          bush(c, r, rgb(0.32f, 0.3f, 0.18f), 26, 14, 16, rgb(0.6f, 0.35f, 0.55f));
                      }};
    d[VEG_DEADSPRUCE] = {"dead spruce", 2.0f, 4.2f, 128, 2, [=](Canvas &c, Rng &r) {
                             trunk(c, 32, 128, 6, 3, 1, deadwood);
                             for (int i = 0; i < 9; i++) {
                                 // The limbs get longer toward the foot, from 6 to 23.6 pixels,
                                 // and hang by 0.45 of their length, which keeps the outline of a
                                 // spruce without its needles.
                                 float y = 20 + i * 11.0f, len = 6 + i * 2.2f;
                                 for (float s : {-1.0f, 1.0f})
                                     c.stroke(32, y, 32 + s * len, y + len * 0.45f, 1.1f, lit(deadwood, r.range(0.8f, 1.1f)));
                             }
                         }};
    d[VEG_DEADFIR] = {"dead fir", 1.8f, 3.6f, 128, 2, [=](Canvas &c, Rng &r) {
                          trunk(c, 32, 128, 16, 3, 1.2f, lit(deadwood, 0.85f));
                          for (int i = 0; i < 6; i++) {
                              float y = 30 + i * 13.0f, len = 5 + i * 2.5f;
                              // Limbs alternate between left and right, one to each height, where
                              // the dead spruce has pairs.
                              float s = i % 2 ? 1.0f : -1.0f;
                              c.stroke(32, y, 32 + s * len, y + len * 0.6f, 1.2f, deadwood);
                          }
                          (void)r;
                      }};
    d[VEG_PALM] = {"palm", 2.6f, 4.2f, 128, 2, [=](Canvas &c, Rng &r) { palm(c, r, 100, rgb(0.3f, 0.5f, 0.18f), false); }};
    d[VEG_SWAMPPALM] = {"swamp palm", 2.4f, 3.2f, 128, 2, [=](Canvas &c, Rng &r) {
                            palm(c, r, 80, rgb(0.22f, 0.38f, 0.2f), false);
                            crown(c, r, 32, 112, 20, 12, dark, 8);
                        }};
    d[VEG_BIRCH] = {"birch", 2.2f, 4.2f, 128, 2, [=](Canvas &c, Rng &r) {
                        trunk(c, 32, 128, 40, 2.5f, 1.5f, rgb(0.85f, 0.83f, 0.78f));
                        // Ten dark bars, 5.5 rows apart from row 70 down, as wide as the trunk at
                        // its foot. They come after the trunk and before the crown, so leaves hang
                        // over the bark. The gaps of 0.3 make this crown more open than the oak's.
                        for (int i = 0; i < 10; i++) c.box(29.5f, 70 + i * 5.5f, 34.5f, 71.5f + i * 5.5f, rgb(0.15f, 0.14f, 0.13f));
                        crown(c, r, 32, 42, 20, 32, rgb(0.42f, 0.55f, 0.22f), 22, 0.3f);
                    }};
    d[VEG_OAK] = {"oak", 3.2f, 3.8f, 128, 2, [=](Canvas &c, Rng &r) {
                      trunk(c, 32, 128, 64, 5.5f, 3.5f, bark);
                      for (float s : {-1.0f, 1.0f}) c.stroke(32, 72, 32 + s * 16, 56, 2.5f, bark);
                      crown(c, r, 32, 48, 30, 32, lit(green, 0.95f), 30);
                  }};
    d[VEG_DEADTREE] = {"dead tree", 2.6f, 3.6f, 128, 2, [=](Canvas &c, Rng &r) {
                           // The limbs start at 60 + a * 6, so each leaves the trunk at a
                           // different height, from row 64.8 to 74.4, all a little below its upper
                           // end at 56.
                           trunk(c, 32, 128, 56, 3.5f, 2.2f, deadwood);
                           for (float a : {0.8f, 1.3f, 1.9f, 2.4f}) branches(c, r, 32, 60 + a * 6, a, 18, 2.2f, 2, deadwood);
                       }};
    d[VEG_DEADOAK] = {"dead oak", 3.0f, 3.4f, 128, 2, [=](Canvas &c, Rng &r) {
                          trunk(c, 32, 128, 80, 5.5f, 4, lit(deadwood, 0.9f));
                          for (float a : {0.6f, 1.4f, 2.4f}) branches(c, r, 32, 82, a, 20, 3, 2, lit(deadwood, 0.9f));
                      }};
    d[VEG_STUMP] = {"stump", 0.6f, 0.4f, 64, 0, [=](Canvas &c, Rng &r) {
                        c.box(20, 34, 44, 64, bark, 2, 0.3f);
                        // The pale flat ellipse on the upper edge of the box is the cut face; the
                        // small crown at the foot is a patch of green.
                        c.ellipse(32, 34, 12, 4, rgb(0.6f, 0.48f, 0.3f), 0.2f);
                        crown(c, r, 24, 58, 6, 5, green, 5);
                    }};
    d[VEG_DEADPALM] = {"dead palm", 2.4f, 3.8f, 128, 2, [=](Canvas &c, Rng &r) { palm(c, r, 95, green, true); }};
    d[VEG_DRYFAN] = {"dry fan palm", 1.2f, 0.9f, 64, 1, [=](Canvas &c, Rng &r) {
                         for (int i = 0; i < 9; i++) {
                             float a = 3.14159f * (0.1f + 0.8f * i / 8);
                             c.stroke(32, 62, 32 + std::cos(a) * 28, 62 - std::sin(a) * 50, 2.2f, lit(rgb(0.55f, 0.45f, 0.25f), r.range(0.8f, 1.1f)));
                         }
                     }};
    d[VEG_WITHERED] = {"withered shrub", 1.0f, 0.6f, 64, 1, [=](Canvas &c, Rng &r) {
                           for (int i = 0; i < 5; i++) branches(c, r, 32 + r.range(-4, 4), 64, r.range(1.0f, 2.1f), 20, 1.4f, 2, rgb(0.42f, 0.34f, 0.24f));
                       }};
    d[VEG_FERN] = {"fern", 0.9f, 0.6f, 64, 1, [=](Canvas &c, Rng &r) {
                       for (int i = 0; i < 7; i++) {
                           float a = 3.14159f * (0.12f + 0.76f * i / 6), len = r.range(24, 30);
                           float px = 32, py = 63;
                           for (int s = 1; s <= 10; s++) {
                               float t = s / 10.0f;
                               // The rise is t * (1.6 - t), which is greatest at t = 0.8 with 0.64
                               // of the length and falls to 0.6 at the end, so the frond nods
                               // slightly at the tip.
                               float qx = 32 + std::cos(a) * len * t, qy = 63 - std::sin(a) * len * t * (1.6f - t);
                               c.stroke(px, py, qx, qy, 1.0f, leafcol(green, t));
                               // A pair of leaflets at right angles to the frond's direction, one
                               // to each side. Their length shrinks with (1 - t) to nothing at the
                               // tip, and the final - 2 lifts their ends by two pixels.
                               for (float side : {-1.0f, 1.0f})
                                   c.stroke(qx, qy, qx - std::sin(a) * side * 5 * (1 - t), qy - std::cos(a) * side * 5 * (1 - t) - 2, 0.9f,
                                            leafcol(green, 0.4f + t * 0.4f));
                               px = qx, py = qy;
                           }
                       }
                   }};
    d[VEG_AGAVE] = {"agave", 0.9f, 0.7f, 64, 1, [=](Canvas &c, Rng &r) {
                        for (int i = 0; i < 9; i++) {
                            float a = 3.14159f * (0.08f + 0.84f * i / 8);
                            // Every leaf is one triangle on the same base, from 28 to 36, with its
                            // point on a fan between 0.08 and 0.92 of the half circle.
                            c.polygon({{28, 63}, {36, 63}, {32 + std::cos(a) * 30, 63 - std::sin(a) * r.range(36, 56)}},
                                      lit(rgb(0.38f, 0.52f, 0.48f), r.range(0.8f, 1.2f)), 0.3f);
                        }
                    }};
    d[VEG_BUSH] = {"bush", 1.3f, 0.9f, 64, 1, [=](Canvas &c, Rng &r) { bush(c, r, green, 28, 26, 18); }};
    d[VEG_BRAMBLE] = {"bramble", 1.1f, 0.7f, 64, 1, [=](Canvas &c, Rng &r) {
                          bush(c, r, lit(dark, 1.1f), 27, 20, 16, rgb(0.55f, 0.1f, 0.2f));
                      }};
    d[VEG_REEDS] = {"reeds", 0.8f, 1.2f, 64, 0, [=](Canvas &c, Rng &r) {
                        for (int i = 0; i < 14; i++) {
                            float x = 32 + r.range(-24, 24), top = r.range(4, 24), lean = r.range(-4, 4);
                            c.stroke(x, 64, x + lean, top, 0.9f, rgb(0.45f, 0.5f, 0.25f));
                            // Every third stalk, five of the fourteen, gets a brown head. It is
                            // centred four rows below the stalk's end and follows the lean.
                            if (i % 3 == 0) c.ellipse(x + lean, top + 4, 1.8f, 5, rgb(0.35f, 0.22f, 0.12f), 0.2f);
                        }
                    }};
    d[VEG_OLIVE] = {"olive tree", 2.6f, 2.8f, 128, 2, [=](Canvas &c, Rng &r) {
                        // Three stems start two pixels apart at the foot and spread to x = 22, 32
                        // and 42 at row 78, inside the crown, which covers their ends.
                        for (int i = 0; i < 3; i++) c.stroke(32 + i * 2 - 2, 128, 32 + (i - 1) * 10, 78, 2.5f, lit(bark, 1.1f));
                        crown(c, r, 32, 66, 28, 22, rgb(0.42f, 0.48f, 0.32f), 22, 0.25f);
                    }};
    d[VEG_CYPRESS] = {"cypress", 1.2f, 4.0f, 128, 2, [=](Canvas &c, Rng &r) {
                          trunk(c, 32, 128, 110, 2.5f, 2, bark);
                          crown(c, r, 32, 62, 12, 56, lit(dark, 1.05f), 26);
                      }};
    d[VEG_KELP] = {"kelp", 1.2f, 2.6f, 128, 1, [=](Canvas &c, Rng &r) {
                       for (int i = 0; i < 5; i++) {
                           float x0 = 32 + r.range(-14, 14), ph = r.range(0, 6.283f), h = r.range(80, 124);
                           for (int s = 0; s < 16; s++) {
                               // Both ends of a piece come from the same sine, with s and s + 1,
                               // so the sixteen pieces join into one wavy ribbon. The phase ph is
                               // drawn once for each plant, so the ribbons don't sway alike.
                               float y0 = 128 - h * s / 16, y1 = 128 - h * (s + 1) / 16;
                               c.stroke(x0 + 5 * std::sin(ph + s * 0.6f), y0, x0 + 5 * std::sin(ph + (s + 1) * 0.6f), y1, 2.6f,
                                        lit(rgb(0.4f, 0.38f, 0.16f), 0.8f + 0.02f * s));
                           }
                       }
                   }};
    d[VEG_TALLKELP] = {"tall kelp", 1.4f, 3.8f, 128, 2, [=](Canvas &c, Rng &r) {
                           for (int i = 0; i < 4; i++) {
                               float x0 = 32 + r.range(-10, 10), ph = r.range(0, 6.283f);
                               for (int s = 0; s < 20; s++) {
                                   float y0 = 128 - 124.0f * s / 20, y1 = 128 - 124.0f * (s + 1) / 20;
                                   c.stroke(x0 + 7 * std::sin(ph + s * 0.45f), y0, x0 + 7 * std::sin(ph + (s + 1) * 0.45f), y1, 3.2f,
                                            lit(rgb(0.32f, 0.36f, 0.14f), 0.75f + 0.02f * s));
                                   // Small floats sit to the right of the stalk at s = 1, 4, 7 and
                                   // so on up to 19, seven to a plant. Each is placed at the lower
                                   // end of its piece, using the same sine as the stroke.
                                   if (s % 3 == 1) c.ellipse(x0 + 7 * std::sin(ph + s * 0.45f) + 4, y0, 4, 2, rgb(0.42f, 0.44f, 0.18f), 0.2f);
                               }
                           }
                       }};
    d[VEG_BRANCHCORAL] = {"branching coral", 1.4f, 1.2f, 64, 1, [=](Canvas &c, Rng &r) {
                              for (float a : {1.2f, 1.57f, 1.9f}) branches(c, r, 32, 64, a, 20, 2.4f, 3, rgb(0.85f, 0.5f, 0.4f));
                          }};
    d[VEG_FANCORAL] = {"fan coral", 1.4f, 1.4f, 64, 1, [=](Canvas &c, Rng &r) {
                           c.shape(4, 4, 60, 64,
                                   [](float x, float y) {
                                       float d = sdellipse(x, y, 32, 36, 27, 28);
                                       // Two sets of slanting lines, 5 pixels apart and 1.6 wide,
                                       // make the lace. The 64 is added to keep the second
                                       // argument positive: x - y / 2 can fall to -28, and fmod of
                                       // a negative number is negative, which would pass the test
                                       // everywhere.
                                       bool lace = std::fmod(x + y * 0.5f, 5.0f) < 1.6f || std::fmod(x - y * 0.5f + 64, 5.0f) < 1.6f;
                                       // A positive distance is outside the shape. Below row 58
                                       // all but the narrow stem is thrown out with 9; on a line
                                       // the ellipse's own distance counts; between lines at least
                                       // 1 is returned, which leaves a hole.
                                       return y > 58 && std::fabs(x - 32) > 2 ? 9.0f : lace ? d : std::max(d, 1.0f);
                                   },
                                   [](float x, float y) { return mix(rgb(0.5f, 0.25f, 0.55f), rgb(0.75f, 0.45f, 0.7f), y / 64); });
                           c.box(30, 54, 34, 64, rgb(0.45f, 0.22f, 0.45f));
                           (void)r;
                       }};
    d[VEG_BRAINCORAL] = {"brain coral", 1.0f, 0.6f, 64, 1, [=](Canvas &c, Rng &r) {
                             // The ellipse is centred on the bottom row, so its upper half alone
                             // shows, as a dome 40 rows high. The sine inside the sine bends the
                             // grooves into windings.
                             c.shape(2, 20, 62, 64, [](float x, float y) { return sdellipse(x, y, 32, 64, 30, 40); },
                                     [](float x, float y) {
                                         float g = std::sin(x * 0.7f + std::sin(y * 0.3f) * 3);
                                         return lit(rgb(0.78f, 0.68f, 0.4f), 0.8f + 0.25f * g);
                                     });
                             (void)r;
                         }};
    d[VEG_SPONGE] = {"sponge", 0.8f, 0.8f, 64, 1, [=](Canvas &c, Rng &r) {
                         for (int i = 0; i < 5; i++) {
                             float x = 32 + r.range(-18, 18), top = r.range(8, 30);
                             c.box(x - 5, top, x + 5, 64, lit(rgb(0.85f, 0.55f, 0.2f), r.range(0.8f, 1.1f)), 4, 0.3f);
                             // The dark ellipse near the upper end of each tube is its opening.
                             c.ellipse(x, top + 3, 3, 1.5f, rgb(0.35f, 0.2f, 0.08f), 0);
                         }
                     }};
    d[VEG_SEAGRASS] = {"sea grass", 0.8f, 0.7f, 64, 0, [=](Canvas &c, Rng &r) {
                           blades(c, r, 16, 58, rgb(0.2f, 0.35f, 0.2f), rgb(0.4f, 0.55f, 0.3f), 22);
                       }};
    d[VEG_SMALLCORAL] = {"small coral", 0.6f, 0.5f, 64, 0, [=](Canvas &c, Rng &r) {
                             for (float a : {1.0f, 1.57f, 2.1f}) branches(c, r, 32, 64, a, 16, 2.2f, 2, rgb(0.9f, 0.45f, 0.55f));
                         }};
    d[VEG_SHELLS] = {"shells", 0.6f, 0.25f, 64, 0, [=](Canvas &c, Rng &r) {
                         for (int i = 0; i < 7; i++) {
                             float x = r.range(8, 56), rx = r.range(4, 8);
                             c.ellipse(x, 64 - rx * 0.5f, rx, rx * 0.55f, lit(rgb(0.8f, 0.74f, 0.64f), r.range(0.75f, 1.1f)), 0.4f);
                         }
                     }};
    // The size comes from the constants of modelcat.h and not from a number typed here. main also
    // recognises the two grass kinds by their place in this table and asks crossed for a tuft.
    d[VEG_GRASS] = {"grass tuft", 2 * GRASSHALF, GRASSHIGH, 64, 0, [=](Canvas &c, Rng &r) {
                        blades(c, r, 26, 62, rgb(0.22f, 0.36f, 0.12f), rgb(0.5f, 0.65f, 0.28f), 28);
                    }};
    d[VEG_DRYGRASS] = {"withered grass tuft", 2 * GRASSHALF, GRASSHIGH, 64, 0, [=](Canvas &c, Rng &r) {
                           blades(c, r, 22, 58, rgb(0.42f, 0.36f, 0.18f), rgb(0.72f, 0.62f, 0.36f), 28);
                       }};
    return d;
}

// Two quads crossing at right angles, each showing the whole picture; the
// first triangle's corners 0 and 2 are the picture's lower left and upper
// right, as the program's billboards read them.
V3fModel crossed(const VegDef &v, int tex, int absolute, bool tuft)
{
    // tex is the picture's row within the vegetation file, used by the triangles; absolute is its
    // row counted on from the main file's textures, used by the billboard.
    V3fModel m;
    m.name = v.name;
    // A grass tuft's billboard is its first quad, facing the camera; the
    // others store one that shows the whole picture.
    m.flags = tuft ? 0x2 | 0x10 : 0x2;
    m.viewclass = v.viewclass;
    // Half the width, not the height: the height is v.h.
    float h = v.w / 2;
    // Does the work of Mesh::tri, but takes the normal from the caller and fills a V3fModel
    // directly. Both triangles of a quad get the same fixed normal, +z for the first quad and +x
    // for the second.
    auto add = [&](V3 a, V3 b, V3 c, float ua, float va, float ub, float vb, float uc, float vc, V3 n) {
        V3fTri t;
        const V3 p[3] = {a, b, c};
        for (int k = 0; k < 3; k++) {
            t.pos[3 * k] = p[k].x, t.pos[3 * k + 1] = p[k].y, t.pos[3 * k + 2] = p[k].z;
            t.nrm[3 * k] = n.x, t.nrm[3 * k + 1] = n.y, t.nrm[3 * k + 2] = n.z;
        }
        const float uv[6] = {ua, va, ub, vb, uc, vc};
        for (int k = 0; k < 6; k++) t.uv[k] = uv[k];
        t.tex = tex;
        m.tris.push_back(t);
    };
    add({-h, 0, 0}, {h, 0, 0}, {h, v.h, 0}, 0, 0, 1, 0, 1, 1, {0, 0, 1});
    add({-h, 0, 0}, {h, v.h, 0}, {-h, v.h, 0}, 0, 0, 1, 1, 0, 1, {0, 0, 1});
    add({0, 0, -h}, {0, 0, h}, {0, v.h, h}, 0, 0, 1, 0, 1, 1, {1, 0, 0});
    add({0, 0, -h}, {0, v.h, h}, {0, v.h, -h}, 0, 0, 1, 1, 0, 1, {1, 0, 0});
    if (!tuft) {
        // The main file's billboards use kind 1, which turns with the model. A tuft leaves all
        // these fields as V3fModel sets them up, since its flag 0x10 makes the first quad do this
        // duty.
        m.bbkind = 2;  // faces the camera
        m.bbtex = absolute;
        m.bbrect[0] = -h, m.bbrect[1] = h, m.bbrect[2] = 0, m.bbrect[3] = v.h;
    }
    return m;
}

}  // namespace

// Builds and writes the main file first, then the vegetation, whose billboard numbers depend on
// how many textures the main file ended up with. Returns 1 on a wrong argument count or when a
// file can't be written, after a message on stderr. The data directory is used as given, and no
// step here creates it.
int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: genmodels <data directory>\n");
        return 1;
    }
    std::string dir = argv[1];

    std::vector<V3fTexture> tex = maintextures();
    std::vector<V3fModel> models;
    for (const MainDef &d : maindefs()) {
        Mesh m;
        d.build(m);
        V3fModel v;
        v.name = d.name;
        v.flags = d.flags;
        v.viewclass = d.viewclass;
        if (d.billboard) {
            float rect[4];
            // The view is drawn while the mesh still has its drawn size, which is why the rect is
            // doubled separately below. It reads the texture table as it stands at this moment;
            // the models name rows below NTEX, which were filled before the loop.
            Canvas pic = frontview(m, tex, rect);
            // The picture is appended, so the first object with a billboard gets row NTEX, which
            // is 15, and later ones follow in table order. No sheen is given, because the light is
            // already painted into the picture.
            tex.push_back(texture(pic, 0, true));
            v.bbkind = 1;  // turns with the model
            v.bbtex = int(tex.size()) - 1;
            for (int k = 0; k < 4; k++) v.bbrect[k] = rect[k] * 2;
        }
        // Stored twice the size it is drawn at.
        for (V3fTri &t : m.tris)
            for (float &p : t.pos) p *= 2;
        // Positions alone were doubled. The scale is the same on all axes, so normals keep their
        // direction, and the texture coordinates were already fixed by the quads' sizes before
        // doubling.
        v.tris = m.tris;
        models.push_back(v);
    }
    if (!writev3f((dir + "/sov3mod.v3f").c_str(), models, tex)) {
        fprintf(stderr, "genmodels: cannot write %s/sov3mod.v3f\n", dir.c_str());
        return 1;
    }

    // The vegetation file follows the main one: its billboards name their
    // textures by the rows they take after the main file's.
    int base = int(tex.size());
    // This file has its own texture table, counted from 0 again. The number of main textures was
    // taken above, after the last billboard was added; a texture appended to the main file later
    // than that would put all vegetation billboards off.
    std::vector<V3fTexture> vtex;
    std::vector<V3fModel> veg;
    int kind = 0;
    for (const VegDef &d : vegdefs()) {
        Canvas c(64, d.ch);
        // The seed depends on the kind's number alone, so every run paints the same pictures.
        // Putting a new kind in the middle of the list changes the seeds, and so the looks, of the
        // kinds after it.
        Rng r(uint32_t(1000 + kind));
        d.paint(c, r);
        vtex.push_back(texture(c, 0, true));
        int local = int(vtex.size()) - 1;
        // Each kind adds exactly one texture, so local equals kind. If the main file held 40
        // textures, kind 3 would use row 3 for its quads and 43 for its billboard.
        veg.push_back(crossed(d, local, base + local, kind == VEG_GRASS || kind == VEG_DRYGRASS));
        kind++;
    }
    if (!writev3f((dir + "/trees.v3f").c_str(), veg, vtex)) {
        // By now the main file has been written and stays in place, so a failure here leaves the
        // new main file beside whatever trees.v3f was there before or was partly written.
        fprintf(stderr, "genmodels: cannot write %s/trees.v3f\n", dir.c_str());
        return 1;
    }
    return 0;
}
