// Makes the battle maps (".d3m") the battle engine chooses from: a
// heightfield of 192 x 192 points with colours, then the extra block that
// places the battle grid on it (centred, so that every grid from 25 x 20 to
// 118 x 218 squares lies on the field), the point flags (rocks that block
// a square; on the fort maps walls on the defender's side, with a gate) and
// no vegetation. The two city maps are only the menus' backdrops: their
// camera paths fly over x 131..359, z 430..504 looking toward smaller z, so
// they are 512 x 512. genbattlemaps <output directory>.
//
// Every value comes from integer hashing and plain arithmetic, so a build
// writes the same bytes every time.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>


enum kind { PLAIN, MOUNTAIN, SWAMP, CAVE, SEA, FORT, UWFORT, ARENA, CITY, SNOWCITY };

struct mapdef {
    std::string name;
    kind k;
    int seed;
    int size = 192;  // points along either side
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

struct field {
    int W, D;
    // The extra block's grid centre: the loader puts the centre of a grid
    // of w x h squares at point (X - 15, Z - 7), here the middle of the
    // field, at (CX, CZ).
    int X, Z, CX, CZ;
    std::vector<float> h;
    std::vector<uint8_t> col;
    std::vector<uint16_t> flags;
    explicit field(int size)
        : W(size), D(size), X(size / 2 + 15), Z(size / 2 + 7), CX(size / 2), CZ(size / 2), h(size_t(size) * size),
          col(size_t(size) * size * 4), flags(size_t(size) * size)
    {
    }
    float &height(int x, int z) { return h[size_t(x) * D + z]; }
    uint16_t &flag(int x, int z) { return flags[size_t(x) * D + z]; }
};

static float clampf(float v, float lo, float hi) { return v < lo ? lo : v > hi ? hi : v; }

// Colours are stored at half intensity; the terrain lighting doubles them.
static void setcolour(field &f, int x, int z, float r, float g, float b)
{
    uint8_t *c = &f.col[(size_t(x) + size_t(z) * f.W) * 4];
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
            if (x < 0 || z < 0 || x >= f.W || z >= f.D) continue;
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
        int px = f.CX - 1 + int(hash(i, 1, seed) % 3);
        int pz = f.CZ - 40 + int(hash(i, 2, seed) % 81);
        if (pz > f.CZ - 4 && pz < f.CZ + 4) continue;  // a way through the middle
        rock(f, px, pz, 1, top);
    }
}

// The walls of a fort: a line across the defender's side of a 60 x 30 grid
// with a gate in the middle and a wing at each end, each wall point
// blocking its squares and carrying a battery place.
static void walls(field &f)
{
    int ox = f.CX - 15, oz = f.CZ - 7;  // square (0, 0) of a 60 x 30 grid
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

static field make(const mapdef &m)
{
    field f(m.size);
    const int CX = f.CX, CZ = f.CZ;
    int s = m.seed;
    for (int x = 0; x < f.W; x++)
        for (int z = 0; z < f.D; z++) {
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
                v = 0.3f * n;
                r = 150 + 30 * n, g = 130 + 20 * n, b = 100;
                break;
            case SNOWCITY:
                v = 0.5f * n;
                r = g = 225 + 20 * n, b = 235;
                break;
            }
            f.height(x, z) = v;
            setcolour(f, x, z, r, g, b);
        }
    switch (m.k) {
    case MOUNTAIN: rocks(f, s, 6 + s % 5, 1.5f); break;
    case CAVE: rocks(f, s, 10, 2.0f); break;
    case CITY:
    case SNOWCITY: rocks(f, s, 8, 2.5f); break;
    case FORT:
    case UWFORT: walls(f); break;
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

static bool write(const std::string &path, const field &f)
{
    FILE *o = fopen(path.c_str(), "wb");
    if (!o) return false;
    put32(o, f.W);
    put32(o, f.D);
    for (int x = 0; x < f.W; x++)
        for (int z = 0; z < f.D; z++) putf(o, f.h[size_t(x) * f.D + z]);
    fwrite(f.col.data(), 1, f.col.size(), o);
    put32(o, 4488);
    put32(o, 102);
    put32(o, f.X);
    put32(o, f.Z);
    put32(o, 1);
    put32(o, uint32_t(-1));  // no scenery objects
    put32(o, 1234);
    for (int x = 0; x < f.W; x++)
        for (int z = 0; z < f.D; z++) put16(o, f.flags[size_t(x) * f.D + z]);
    put32(o, 1234);
    put32(o, 0);  // no vegetation
    put32(o, 1234);
    bool ok = !ferror(o);
    return fclose(o) == 0 && ok;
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
                                {"city.d3m", CITY, 71, 512}, {"snowcity.d3m", SNOWCITY, 72, 512}};
    for (int i = 0; i < 12; i++) maps.push_back({"mountain" + std::to_string(i) + ".d3m", MOUNTAIN, 100 + i});
    for (const mapdef &m : maps) {
        std::string path = std::string(argv[1]) + "/" + m.name;
        if (!write(path, make(m))) {
            fprintf(stderr, "genbattlemaps: cannot write %s\n", path.c_str());
            return 1;
        }
    }
    return 0;
}
