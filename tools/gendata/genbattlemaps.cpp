// Makes the battle maps (".d3m") the battle engine chooses from: a
// heightfield of 192 x 192 points with colours, then the extra block that
// places the battle grid on it (centred, so that every grid from 25 x 20 to
// 118 x 218 squares lies on the field), the scenery standing on it (the
// forts' walls, towers and braziers, the arena's ring and torches), the
// point flags (rocks that block a square; on the fort maps walls on the
// defender's side, with a gate) and no vegetation: a battle plants its
// province's. The two towns the menus fly over (city.d3m, snowcity.d3m) are
// 512 x 512, their streets at the height the backdrop's camera path skims,
// with houses, chimneys and their own trees and grass.
// genbattlemaps <output directory>.
//
// Every value comes from integer hashing and plain arithmetic, so a build
// writes the same bytes every time.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/gendata/modelcat.h"

constexpr int W = 192, D = 192;
// The extra block's grid centre: the loader puts the centre of a grid of w
// x h squares at point (X - 15, Z - 7), here the middle of the field.
constexpr int X = W / 2 + 15, Z = D / 2 + 7;
constexpr int CX = X - 15, CZ = Z - 7;

enum kind { PLAIN, MOUNTAIN, SWAMP, CAVE, SEA, FORT, UWFORT, ARENA, CITY, SNOWCITY };

struct mapdef {
    std::string name;
    kind k;
    int seed;
};

static uint32_t hash(uint32_t x, uint32_t z, uint32_t seed)
{
    uint32_t h = x * 374761393u + z * 668265263u + seed * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

// A value in 0..1 at a lattice point.
static float lattice(int x, int z, int seed) { return (hash(x, z, seed) & 0xffff) / 65535.0f; }

// Smooth value noise of one cell size, 0..1.
static float noise(float x, float z, int cell, int seed)
{
    int ix = int(x) / cell, iz = int(z) / cell;
    float fx = (x - ix * cell) / cell, fz = (z - iz * cell) / cell;
    fx = fx * fx * (3 - 2 * fx);
    fz = fz * fz * (3 - 2 * fz);
    float a = lattice(ix, iz, seed), b = lattice(ix + 1, iz, seed);
    float c = lattice(ix, iz + 1, seed), d = lattice(ix + 1, iz + 1, seed);
    return (a * (1 - fx) + b * fx) * (1 - fz) + (c * (1 - fx) + d * fx) * fz;
}

static float fractal(float x, float z, int seed)
{
    return 0.5f * noise(x, z, 32, seed) + 0.3f * noise(x, z, 16, seed + 1) + 0.2f * noise(x, z, 8, seed + 2);
}

// A scenery object of the extra block: a model row standing at a point.
struct object {
    float x, y, z, rot, bright, scale;
    int type;
};

// Vegetation as the extra block stores it: objects placed inside a cell,
// boxes of consecutive objects, the box of each 16 x 16 cell and of each
// vertex.
struct vegobj {
    float x, z, rot, scale, ext[4];
    int kind;  // a model row: vegbase (the main file's rows) + the kind
};
struct vegetation {
    std::vector<vegobj> objs;
    std::vector<std::pair<int, int>> boxes = {{0, 0}};  // box 0 is empty
    std::vector<int> masscells, statcells, grass;       // [x][z]
};

struct field {
    int w, d;
    std::vector<float> h;
    std::vector<uint8_t> col;
    std::vector<uint16_t> flags;
    std::vector<object> objs;
    vegetation veg;
    bool hasveg = false;
    explicit field(int w_ = W, int d_ = D)
        : w(w_), d(d_), h(size_t(w_) * d_), col(size_t(w_) * d_ * 4), flags(size_t(w_) * d_)
    {
    }
    float &height(int x, int z) { return h[size_t(x) * d + z]; }
    uint16_t &flag(int x, int z) { return flags[size_t(x) * d + z]; }
    // The ground under a point, between the four vertices around it.
    float ground(float x, float z) const
    {
        auto at = [&](int a, int b) {
            a = a < 0 ? 0 : a >= w ? w - 1 : a;
            b = b < 0 ? 0 : b >= d ? d - 1 : b;
            return h[size_t(a) * d + b];
        };
        int ix = int(std::floor(x)), iz = int(std::floor(z));
        float fx = x - ix, fz = z - iz;
        return (at(ix, iz) * (1 - fx) + at(ix + 1, iz) * fx) * (1 - fz) + (at(ix, iz + 1) * (1 - fx) + at(ix + 1, iz + 1) * fx) * fz;
    }
    void put(int type, float x, float z, float rot, float scale = 1, float y = -1e9f)
    {
        objs.push_back({x, y > -1e8f ? y : ground(x, z), z, std::fmod(rot + 720, 360.0f), 1, scale, type});
    }
};

static float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Colours are stored at half intensity; the terrain lighting doubles them.
static void setcolour(field &f, int x, int z, float r, float g, float b)
{
    uint8_t *c = &f.col[(size_t(x) + size_t(z) * f.w) * 4];
    c[0] = uint8_t(clampf(r, 0, 255) * 0.5f);
    c[1] = uint8_t(clampf(g, 0, 255) * 0.5f);
    c[2] = uint8_t(clampf(b, 0, 255) * 0.5f);
    c[3] = 255;
}

// A rock of the given radius (in points) that blocks the squares on it.
static void rock(field &f, int px, int pz, int r, float top)
{
    for (int x = px - r; x <= px + r; x++)
        for (int z = pz - r; z <= pz + r; z++) {
            if (x < 0 || z < 0 || x >= W || z >= D) continue;
            if ((x - px) * (x - px) + (z - pz) * (z - pz) > r * r) continue;
            f.height(x, z) += top;
            f.flag(x, z) |= 0x1;
        }
}

// Rocks only in the middle band of the field, where no deployment line of
// any grid size runs (those of the smallest grid lie 3 points either side
// of the centre).
static void rocks(field &f, int seed, int n, float top)
{
    for (int i = 0; i < n; i++) {
        int px = CX - 1 + int(hash(i, 1, seed) % 3);
        int pz = CZ - 40 + int(hash(i, 2, seed) % 81);
        if (pz > CZ - 4 && pz < CZ + 4) continue;  // a way through the middle
        rock(f, px, pz, 1, top);
    }
}

// The walls of a fort: a line across the defender's side of a 60 x 30 grid
// with a gate in the middle and a wing at each end, each wall point
// blocking its squares and carrying a battery place.
static void walls(field &f)
{
    int ox = CX - 15, oz = CZ - 7;  // square (0, 0) of a 60 x 30 grid
    int wx = ox + 20;               // the column of square 40
    auto wall = [&](int x, int z) {
        f.flag(x, z) |= 0x1 | 0x2;
        f.height(x, z) += 1.5f;
    };
    for (int z = oz + 1; z <= oz + 13; z++)
        if (z != oz + 7) wall(wx, z);
    for (int x = wx + 1; x <= wx + 2; x++) {
        wall(x, oz + 1);
        wall(x, oz + 13);
    }
}

// The pieces standing on a fort's walls: a wall on every wall point (the
// raised ground under it hidden inside), towers at the corners, a gatehouse
// over the way through, and, on land, braziers behind the wall.
static void fortpieces(field &f, bool sea)
{
    int ox = CX - 15, oz = CZ - 7, wx = ox + 20;
    // A wall stands on the ground beside its raised point.
    auto base = [&](int x, int z) { return std::min(f.height(x - 1, z), f.height(x + 1, z)); };
    auto basez = [&](int x, int z) { return std::min(f.height(x, z - 1), f.height(x, z + 1)); };
    int wallt = sea ? OBJ_SEAWALL : OBJ_WALL;
    for (int z = oz + 2; z <= oz + 12; z++)
        if (z != oz + 7) f.put(wallt, float(wx), float(z), 90, 1, base(wx, z));
    for (int x = wx + 1; x <= wx + 2; x++)
        for (int z : {oz + 1, oz + 13}) f.put(wallt, float(x), float(z), 0, 1, basez(x, z));
    for (int z : {oz + 1, oz + 13}) f.put(sea ? OBJ_SEATOWER : OBJ_TOWER, float(wx), float(z), 0, 1, base(wx, z));
    f.put(sea ? OBJ_SEAARCH : OBJ_GATE, float(wx), float(oz + 7), 90, 1, base(wx, oz + 7));
    if (sea) {
        for (int i = 0; i < 6; i++)
            f.put(OBJ_SEAROCK, float(wx + 6 + int(hash(i, 3, 51) % 10)), float(oz - 6 + int(hash(i, 4, 51) % 26)),
                  float(hash(i, 5, 51) % 360), 0.8f + 0.1f * float(i % 3));
        return;
    }
    for (int z : {oz + 3, oz + 6, oz + 8, oz + 11}) f.put(OBJ_BRAZIER, float(wx + 2), float(z), 0);
}

// The arena's ring wall on the step at its edge, two gates, and torches on
// posts inside it.
static void arenapieces(field &f)
{
    const float pi = 3.14159265f;
    const float r = 70.5f;
    int n = 220;  // walls of 2 round a ring of 440
    for (int i = 0; i < n; i++) {
        if (i == 0 || i == n / 2) continue;
        float a = 2 * pi * (i + 0.5f) / n;
        float x = CX + r * std::cos(a), z = CZ + r * std::sin(a);
        // Turned along the ring, its inner face toward the middle.
        f.put(OBJ_ARENAWALL, x, z, -(a * 180 / pi + 90), 1.0f, f.ground(CX + 69 * std::cos(a), CZ + 69 * std::sin(a)));
    }
    for (int i : {0, n / 2}) {
        float a = 2 * pi * (i + 0.5f) / n;
        f.put(OBJ_ARENAGATE, CX + r * std::cos(a), CZ + r * std::sin(a), -(a * 180 / pi + 90), 1.0f,
              f.ground(CX + 69 * std::cos(a), CZ + 69 * std::sin(a)));
    }
    for (int i = 0; i < 16; i++) {
        float a = 2 * pi * (i + 0.25f) / 16;
        float x = CX + 67 * std::cos(a), z = CZ + 67 * std::sin(a);
        float y = f.ground(x, z);
        f.put(OBJ_TORCHPOST, x, z, 0, 1, y);
        f.put(OBJ_TORCH, x, z, 0, 1, y + 1.1f);
    }
}

static field make(const mapdef &m)
{
    field f;
    int s = m.seed;
    for (int x = 0; x < W; x++)
        for (int z = 0; z < D; z++) {
            float n = fractal(float(x), float(z), s);
            float v = 0;
            float r = 0, g = 0, b = 0;
            switch (m.k) {
            case PLAIN:
                v = 1.5f * n;
                r = 70 + 40 * n, g = 110 + 50 * n, b = 40;
                break;
            case MOUNTAIN: {
                // Higher and steeper with the variant; the battle area
                // itself stays walkable.
                float amp = 3.0f + 0.5f * (s % 12);
                float far = clampf((std::abs(x - CX) + std::abs(z - CZ)) / 60.0f, 0.3f, 2.0f);
                v = amp * n * far;
                r = 110 + 50 * n, g = 100 + 40 * n, b = 85 + 30 * n;
                break;
            }
            case SWAMP:
                v = 0.4f * n - 0.2f;
                r = 60 + 20 * n, g = 80 + 30 * n, b = 45;
                break;
            case CAVE:
                v = 2.0f * n + clampf((std::abs(z - CZ) - 70) * 0.3f, 0, 20);
                r = g = b = 70 + 40 * n;
                break;
            case SEA:
            case UWFORT:
                v = 1.0f * n - 5.0f;
                r = 170 + 30 * n, g = 160 + 30 * n, b = 120;
                break;
            case FORT:
                v = 1.2f * n + (x > CX + 2 ? 1.0f : 0.0f);
                r = 90 + 40 * n, g = 110 + 40 * n, b = 50;
                break;
            case ARENA: {
                int dx = x - CX, dz = z - CZ;
                int d2 = dx * dx + dz * dz;
                v = d2 > 70 * 70 ? 3.0f : 0.1f * n;
                r = 190, g = 165, b = 120;
                break;
            }
            case CITY:
            case SNOWCITY: break;  // the towns are made by town()
            }
            f.height(x, z) = v;
            setcolour(f, x, z, r, g, b);
        }
    switch (m.k) {
    case MOUNTAIN: rocks(f, s, 6 + s % 5, 1.5f); break;
    case CAVE: rocks(f, s, 10, 2.0f); break;
    case FORT: walls(f), fortpieces(f, false); break;
    case UWFORT: walls(f), fortpieces(f, true); break;
    case ARENA: arenapieces(f); break;
    default: break;
    }
    return f;
}

static void put32(FILE *o, uint32_t v)
{
    unsigned char b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
    fwrite(b, 1, 4, o);
}

static void putf(FILE *o, float v)
{
    uint32_t u;
    static_assert(sizeof u == sizeof v);
    memcpy(&u, &v, 4);
    put32(o, u);
}

static void put16(FILE *o, uint16_t v)
{
    unsigned char b[2] = {uint8_t(v), uint8_t(v >> 8)};
    fwrite(b, 1, 2, o);
}

// A value the extra block keeps in six bytes: the fraction of 65536 above
// the whole part below it, so that the reader's whole + fraction / 65536
// gives it back, below 0 too.
static void putfixed(FILE *o, float v)
{
    double whole = std::floor(double(v));
    put16(o, uint16_t(uint32_t((double(v) - whole) * 65536.0)));
    put32(o, uint32_t(int32_t(whole)));
}

static bool write(const std::string &path, const field &f)
{
    FILE *o = fopen(path.c_str(), "wb");
    if (!o) return false;
    put32(o, uint32_t(f.w));
    put32(o, uint32_t(f.d));
    for (float v : f.h) putf(o, v);
    fwrite(f.col.data(), 1, f.col.size(), o);
    put32(o, 4488);
    put32(o, 102);
    put32(o, uint32_t(f.w / 2 + 15));
    put32(o, uint32_t(f.d / 2 + 7));
    put32(o, 1);
    put32(o, uint32_t(int32_t(f.objs.size()) - 1));
    for (const object &b : f.objs) {
        for (float v : {b.x, b.y, b.z, b.rot, b.bright, b.scale}) putfixed(o, v);
        put16(o, uint16_t(b.type));
    }
    put32(o, 1234);
    for (uint16_t v : f.flags) put16(o, v);
    put32(o, 1234);
    put32(o, f.hasveg ? 1 : 0);
    if (f.hasveg) {
        const vegetation &v = f.veg;
        put32(o, uint32_t(int32_t(v.objs.size()) - 1));
        for (const vegobj &m : v.objs) {
            for (float x : {m.x, 0.0f, m.z, m.rot, 1.0f, m.scale, m.ext[0], m.ext[1], m.ext[2], m.ext[3]}) putf(o, x);
            put16(o, uint16_t(m.kind));
        }
        put32(o, uint32_t(int32_t(v.boxes.size()) - 1));
        for (auto [first, count] : v.boxes) {
            put16(o, uint16_t(first));
            put16(o, uint16_t(count));
        }
        int cw = f.w / 16, cd = f.d / 16;
        for (int cz = 0; cz < cd; cz++)
            for (int cx = 0; cx < cw; cx++) {
                put32(o, uint32_t(v.masscells[size_t(cx) * cd + cz]));
                put32(o, uint32_t(v.statcells[size_t(cx) * cd + cz]));
            }
        for (int z = 0; z < f.d; z++)
            for (int x = 0; x < f.w; x++) put32(o, uint32_t(v.grass[size_t(x) * f.d + z]));
    }
    put32(o, 1234);
    bool ok = !ferror(o);
    return fclose(o) == 0 && ok;
}

// ---------------------------------------------------------------- the towns

constexpr int TW = 512, TD = 512;

// The menus' camera path flies at heights 52 to 59 over x 131-359, z
// 430-504, looking toward smaller z: the streets lie just below it.
constexpr float STREET = 47.0f;
constexpr float PI = 3.14159265f;

struct town {
    bool snow;
    int seed;
    field f{TW, TD};
    std::vector<uint8_t> street = std::vector<uint8_t>(size_t(TW) * TD);  // 1 street, 2 square, 3 built on
    uint8_t &at(int x, int z) { return street[size_t(x) * TD + z]; }
    float rnd(uint32_t a, uint32_t b) { return (hash(a, b, uint32_t(seed)) & 0xffff) / 65536.0f; }
};

// Streets along z under the camera's two lines of flight, streets across
// them, a market square between.
constexpr int ZSTREETS[] = {180, 320};
constexpr int XSTREETS[] = {300, 360, 420, 470};
constexpr int SQX = 250, SQZ = 390, SQR = 14;

static void townground(town &t)
{
    field &f = t.f;
    for (int x = 0; x < TW; x++)
        for (int z = 0; z < TD; z++) {
            float n = fractal(float(x), float(z), t.seed);
            // Hills behind the town and at its sides; the town itself is
            // all but flat.
            float back = clampf((250 - z) / 120.0f, 0, 1.5f), side = clampf((std::abs(x - 256) - 170) / 60.0f, 0, 1.2f);
            float hills = (back + side) * (10 + 14 * fractal(float(x) * 0.5f, float(z) * 0.5f, t.seed + 7));
            f.height(x, z) = STREET + 0.8f * n + hills;
        }
    auto mark = [&](int x, int z, uint8_t v) {
        if (x >= 0 && z >= 0 && x < TW && z < TD) t.at(x, z) = v;
    };
    for (int sx : ZSTREETS)
        for (int z = 236; z < TD; z++)
            for (int dx = -2; dx <= 2; dx++) mark(sx + dx, z, 1);
    for (int sz : XSTREETS)
        for (int x = 96; x <= 416; x++)
            for (int dz = -2; dz <= 2; dz++) mark(x, sz + dz, 1);
    for (int x = SQX - SQR; x <= SQX + SQR; x++)
        for (int z = SQZ - SQR; z <= SQZ + SQR; z++)
            if ((x - SQX) * (x - SQX) + (z - SQZ) * (z - SQZ) <= SQR * SQR) mark(x, z, 2);
    for (int x = 0; x < TW; x++)
        for (int z = 0; z < TD; z++) {
            float n = fractal(float(x) * 2, float(z) * 2, t.seed + 3);
            float hill = clampf((f.height(x, z) - STREET - 1.5f) / 20.0f, 0, 1);
            float r, g, b;
            if (t.at(x, z) == 1) {
                // Streets of trodden sand, a shade darker than the ground.
                r = 135 + 20 * n, g = 118 + 15 * n, b = 90 + 10 * n;
                if (t.snow) r += 50, g += 55, b += 70;
            } else if (t.at(x, z) == 2) {
                r = 160 + 20 * n, g = 142 + 18 * n, b = 112 + 12 * n;
                if (t.snow) r += 40, g += 50, b += 60;
            } else if (t.snow) {
                r = g = 222 + 25 * n - 20 * hill, b = 236;
            } else {
                // Sandy ground under the dust sky, greener up the hills.
                r = 150 + 30 * n - 40 * hill, g = 130 + 20 * n, b = 100 - 30 * hill;
            }
            setcolour(f, x, z, r, g, b);
        }
}

struct house {
    int type;
    float w, d;  // along the street, across it
};

// A model point (mx, mz) of an object at (x, z) turned by rot degrees.
static void turned(float x, float z, float rot, float mx, float mz, float *ox, float *oz)
{
    float c = std::cos(rot * PI / 180), s = std::sin(rot * PI / 180);
    *ox = x + mx * c + mz * s;
    *oz = z - mx * s + mz * c;
}

// Houses along both sides of a street, fronts to it, each standing on the
// lower corner of its plot; a chimney at the gable end of some, a fence
// behind others, a haystack, a cart or barrels by the barns.
static void street(town &t, bool alongz, int at, int from, int to, uint32_t key)
{
    static const house kinds[] = {{OBJ_COTTAGE, 2.4f, 1.8f}, {OBJ_COTTAGE, 2.4f, 1.8f}, {OBJ_LONGHOUSE, 4.0f, 1.8f},
                                  {OBJ_TOWERHOUSE, 1.6f, 1.6f}, {OBJ_BARN, 3.0f, 2.2f}, {OBJ_COTTAGE, 2.4f, 1.8f}};
    field &f = t.f;
    for (int side : {-1, 1}) {
        float pos = float(from);
        for (int i = 0; pos < float(to); i++) {
            uint32_t k = key * 131 + uint32_t(side + 1) * 7919 + uint32_t(i);
            const house &h = kinds[hash(k, 1, uint32_t(t.seed)) % 6];
            float along = pos + h.w / 2;
            pos += h.w + 1.2f + 2.5f * t.rnd(k, 2);
            float off = side * (2.5f + 0.6f + h.d / 2);
            float x = alongz ? float(at) + off : along, z = alongz ? along : float(at) + off;
            // Crossings, the square and the field's edge stay open.
            bool clear = true;
            for (int sz : XSTREETS)
                if (alongz && std::abs(z - float(sz)) < 6) clear = false;
            for (int sx : ZSTREETS)
                if (!alongz && std::abs(x - float(sx)) < 6) clear = false;
            if (std::hypot(x - SQX, z - SQZ) < SQR + 5 || z > TD - 6 || x < 4 || x > TW - 5) clear = false;
            if (!clear || t.rnd(k, 3) < 0.12f) continue;
            // Fronts face the street: the model's front is its +z side.
            float rot = alongz ? (side < 0 ? 90 : 270) : (side < 0 ? 0 : 180);
            float lowest = 1e9f;
            for (float cx : {-h.w / 2, h.w / 2})
                for (float cz : {-h.d / 2, h.d / 2}) {
                    float px, pz;
                    turned(x, z, rot, cx, cz, &px, &pz);
                    lowest = std::min(lowest, f.ground(px, pz));
                }
            f.objs.push_back({x, lowest, z, rot, 1, 1, h.type});
            for (int dx = -int(h.w); dx <= int(h.w); dx++)
                for (int dz = -int(h.w); dz <= int(h.w); dz++) {
                    int px = int(x) + dx, pz = int(z) + dz;
                    if (px >= 0 && pz >= 0 && px < TW && pz < TD && t.at(px, pz) == 0) t.at(px, pz) = 3;
                }
            float u = t.rnd(k, 4);
            // A chimney on one house in four: each smokes when the map is drawn,
            // and the emitters of a map are few.
            if (h.type != OBJ_TOWERHOUSE && u < 0.25f) {
                float cx, cz;
                turned(x, z, rot, (t.rnd(k, 5) < 0.5f ? -1 : 1) * (h.w / 2 + 0.2f), 0, &cx, &cz);
                f.objs.push_back({cx, lowest, cz, rot, 1, 1, OBJ_CHIMNEY});
            }
            if (h.type == OBJ_BARN) {
                float bx, bz;
                turned(x, z, rot, h.w / 2 + 1.2f, 0.5f, &bx, &bz);
                int extra = u < 0.3f ? OBJ_HAYSTACK : u < 0.6f ? OBJ_CART : OBJ_BARREL;
                f.put(extra, bx, bz, rot + 20);
                turned(x, z, rot, -h.w / 2 - 0.8f, -0.4f, &bx, &bz);
                f.put(OBJ_LOGPILE, bx, bz, rot);
            } else if (u > 0.7f) {
                // A fence behind the house.
                for (float fx : {-1.0f, 1.0f}) {
                    float px, pz;
                    turned(x, z, rot, fx, -h.d / 2 - 2.2f, &px, &pz);
                    f.put(OBJ_FENCE, px, pz, rot);
                }
            }
        }
    }
}

// The vegetation the town keeps: trees, bushes and grass in boxes, the
// boxes in the cells and on the vertices clear of streets and houses.
static void townveg(town &t)
{
    field &f = t.f;
    vegetation &v = f.veg;
    f.hasveg = true;
    auto box = [&](int n, int salt, const std::vector<int> &kinds, bool tuft) {
        int first = int(v.objs.size());
        for (int i = 0; i < n; i++) {
            uint32_t k = uint32_t(salt * 1000 + i);
            vegobj o{};
            o.kind = NOBJTYPES + kinds[hash(k, 1, uint32_t(t.seed)) % kinds.size()];
            float span = tuft ? 1.0f : 16.0f;
            o.x = t.rnd(k, 2) * span;
            o.z = t.rnd(k, 3) * span;
            o.scale = tuft ? 0.75f + 0.5f * t.rnd(k, 4) : 0.8f + 0.4f * t.rnd(k, 4);
            o.rot = tuft ? t.rnd(k, 5) * 120 - 60 : t.rnd(k, 5) * 360;
            if (tuft) {
                // The tuft's billboard edges turned into place.
                float a = o.rot * 0.017444444f, c = std::cos(a) * o.scale, s = std::sin(a) * o.scale;
                o.ext[0] = -GRASSHALF * c, o.ext[1] = GRASSHALF * c, o.ext[2] = -GRASSHALF * s, o.ext[3] = GRASSHALF * s;
            }
            v.objs.push_back(o);
        }
        // Sorted by kind, then z, as the program sorts what it plants.
        std::stable_sort(v.objs.begin() + first, v.objs.end(), [](const vegobj &a, const vegobj &b) {
            return a.kind != b.kind ? a.kind < b.kind : a.z < b.z;
        });
        v.boxes.push_back({first, n});
        return int(v.boxes.size()) - 1;
    };
    std::vector<int> trees = t.snow ? std::vector<int>{VEG_SPRUCE, VEG_FIR, VEG_FIR, VEG_BIRCH}
                                    : std::vector<int>{VEG_OAKWOOD, VEG_ELM, VEG_BIRCH, VEG_OAK};
    std::vector<int> under = t.snow ? std::vector<int>{VEG_STONES, VEG_WITHERED, VEG_HEATHER}
                                    : std::vector<int>{VEG_BUSH, VEG_BRAMBLE, VEG_FERN, VEG_HEATHER};
    int garden = box(2, 1, trees, false), grove = box(7, 2, trees, false), wood = box(16, 3, trees, false);
    int bushes = box(6, 4, under, false), thicket = box(14, 5, under, false);
    // The dust sky's town has withered grass; the snowy one none.
    int grass = t.snow ? 0 : box(140, 6, {VEG_DRYGRASS}, true), grass2 = t.snow ? 0 : box(120, 7, {VEG_DRYGRASS}, true);

    int cw = TW / 16, cd = TD / 16;
    v.masscells.assign(size_t(cw) * cd, 0);
    v.statcells.assign(size_t(cw) * cd, 0);
    v.grass.assign(size_t(TW) * TD, 0);
    for (int cx = 1; cx < cw - 1; cx++)
        for (int cz = 1; cz < cd - 1; cz++) {
            bool built = false;
            for (int x = cx * 16; x < cx * 16 + 16 && !built; x++)
                for (int z = cz * 16; z < cz * 16 + 16 && !built; z++) built = t.at(x, z) != 0;
            float hill = f.height(cx * 16 + 8, cz * 16 + 8) - STREET;
            float u = t.rnd(uint32_t(cx), uint32_t(cz + 100));
            int m = 0, s = 0;
            if (!built) {
                m = hill > 4 ? wood : u < 0.5f ? grove : garden;
                s = u < 0.6f ? thicket : bushes;
            }
            v.masscells[size_t(cx) * cd + cz] = m;
            v.statcells[size_t(cx) * cd + cz] = s;
        }
    if (t.snow) return;
    for (int x = 1; x < TW - 1; x++)
        for (int z = 1; z < TD - 1; z++) {
            float rough = (std::fabs(f.height(x + 1, z) - f.height(x, z)) + std::fabs(f.height(x - 1, z) - f.height(x, z)) +
                           std::fabs(f.height(x, z + 1) - f.height(x, z)) + std::fabs(f.height(x, z - 1) - f.height(x, z))) /
                          4;
            if (t.at(x, z) == 0 && rough <= 0.128f) v.grass[size_t(x) * TD + z] = t.rnd(uint32_t(x), uint32_t(z + 7)) < 0.5f ? grass : grass2;
        }
}

static field maketown(bool snow, int seed)
{
    town t;
    t.snow = snow;
    t.seed = seed;
    townground(t);
    uint32_t key = 1;
    for (int sx : ZSTREETS) street(t, true, sx, 238, TD - 6, key++);
    for (int sz : XSTREETS) street(t, false, sz, 98, 414, key++);
    field &f = t.f;
    f.put(OBJ_WELL, SQX - 4, SQZ + 3, 0);
    f.put(OBJ_STATUE, SQX + 2, SQZ - 2, 200);
    for (int i = 0; i < 5; i++) {
        float a = 2 * PI * (i + 0.3f) / 5;
        f.put(OBJ_STALL, SQX + 9 * std::cos(a), SQZ + 9 * std::sin(a), -a * 180 / PI - 90);
    }
    for (int i = 0; i < 4; i++) f.put(OBJ_BANNER, SQX - 12 + 8 * i, SQZ + 12.5f, 0);
    for (int sx : ZSTREETS)
        for (int sz : XSTREETS) f.put(OBJ_SHRINE, float(sx + 4), float(sz - 4), 45);
    townveg(t);
    return f;
}

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: genbattlemaps <output directory>\n");
        return 1;
    }
    std::vector<mapdef> maps = {{"plain0.d3m", PLAIN, 11},   {"plain1.d3m", PLAIN, 12},  {"swamp.d3m", SWAMP, 21},
                                {"cave1.d3m", CAVE, 31},     {"cave3.d3m", CAVE, 33},    {"sea.d3m", SEA, 41},
                                {"kelpcit.d3m", UWFORT, 51}, {"hillfort.d3m", FORT, 52}, {"arena.d3m", ARENA, 61},
                                {"city.d3m", CITY, 71},      {"snowcity.d3m", SNOWCITY, 72}};
    for (int i = 0; i < 12; i++) maps.push_back({"mountain" + std::to_string(i) + ".d3m", MOUNTAIN, 100 + i});
    for (const mapdef &m : maps) {
        std::string path = std::string(argv[1]) + "/" + m.name;
        bool menu = m.k == CITY || m.k == SNOWCITY;
        if (!write(path, menu ? maketown(m.k == SNOWCITY, m.seed) : make(m))) {
            fprintf(stderr, "genbattlemaps: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
