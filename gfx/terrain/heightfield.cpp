#include "gfx/terrain/heightfield.h"

#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "gfx/terrain/hfdraw.h"

hfieldrec hfield;

// The kept field whose vertex arrays the field's are to be, copied at their
// first read (-1: the arrays are the field's already).
static int pendingkept = -1;

// The part of the flags that may hold bits (the table starts as zeros).
static int flagsw = 0, flagsd = 0;

void NoteFlags(int w, int d)
{
    w = w < 0 ? 0 : w > HFMAX ? HFMAX : w;
    d = d < 0 ? 0 : d > HFMAX ? HFMAX : d;
    if (w > flagsw) flagsw = w;
    if (d > flagsd) flagsd = d;
}

void ClearFlags()
{
    for (int x = 0; x < flagsw; x++) memset(hfield.flags[x], 0, size_t(flagsd) * sizeof hfield.flags[x][0]);
    flagsw = flagsd = 0;
}

void InitHf()
{
    hfield.width = hfield.depth = 0;
    hfield.arrays = nullptr;
    hfield.pos = hfield.tex = hfield.nrm = nullptr;
    hfield.col = nullptr;
    hfield.shadowvalid = 0;
    pendingkept = -1;
}

void FHfM()
{
    pendingkept = -1;
    if (!hfield.arrays) return;
    dbgprint1("FHfM\n");
    mymemcheckall();
    if (!ismyalloced(hfield.arrays)) {
        dbgprint1("FHfM: Free noalloced mem 0x%lx\n", (unsigned long)(uintptr_t)hfield.arrays);
        fatal("FHfM");
        return;
    }
    myfree(hfield.arrays);
    hfield.arrays = nullptr;
    hfield.pos = hfield.tex = hfield.nrm = nullptr;
    hfield.col = nullptr;
}

void AllocHfM()
{
    FHfM();
    int n = hfield.width * hfield.depth;
    // A block of at least one byte, so that an empty field still has arrays.
    auto *b = static_cast<uint8_t *>(mymalloc(n > 0 ? n * 36 : 1));
    hfield.arrays = b;
    hfield.pos = reinterpret_cast<float *>(b);
    hfield.tex = hfield.pos + 3 * n;
    hfield.nrm = hfield.tex + 2 * n;
    hfield.col = reinterpret_cast<uint8_t *>(hfield.nrm + 3 * n);
}

// The height of a vertex, the last one of its row or column standing in for
// those beyond, so that the normals of the far edges take backward steps.
static float H(int x, int z)
{
    if (x >= hfield.width) x = hfield.width - 1;
    if (z >= hfield.depth) z = hfield.depth - 1;
    return hfield.height[x][z];
}

void UpdateRect(int x0, int z0, int w, int d)
{
    fatalif(!hfield.arrays, "UpdateVertexArrays: minne!");
    ReadyArrays();  // the vertices outside the rectangle keep what the load gave
    if (x0 < 0) x0 = 0;
    if (z0 < 0) z0 = 0;
    if (w > hfield.width - x0) w = hfield.width - x0;
    if (d > hfield.depth - z0) d = hfield.depth - z0;
    int W = hfield.width;
    for (int z = z0; z < z0 + d; z++)
        for (int x = x0; x < x0 + w; x++) {
            float *p = hfield.pos + 3 * (x + z * W);
            p[0] = float(x);
            p[1] = hfield.height[x][z];
            p[2] = float(z);
        }
    for (int z = z0; z < z0 + d; z++)
        for (int x = x0; x < x0 + w; x++) {
            float h = hfield.height[x][z];
            float dx = x + 1 < hfield.width ? H(x + 1, z) - h : h - H(x > 0 ? x - 1 : 0, z);
            float dz = z + 1 < hfield.depth ? H(x, z + 1) - h : h - H(x, z > 0 ? z - 1 : 0);
            float len = std::sqrt(dx * dx + 1.0f + dz * dz);
            float *n = hfield.nrm + 3 * (x + z * W);
            n[0] = -dx / len;
            n[1] = 1.0f / len;
            n[2] = -dz / len;
        }
    DirtyRect(x0, z0, w, d);
}

void UpdateVertexArrays() { UpdateRect(0, 0, hfield.width, hfield.depth); }

void UpdateTexArray()
{
    fatalif(!hfield.arrays, "UpdateTexArray: minne!");
    ReadyArrays();
    int W = hfield.width;
    for (int z = 0; z < hfield.depth; z++)
        for (int x = 0; x < W; x++) {
            float *t = hfield.tex + 2 * (x + z * W);
            t[0] = x * 0.125f;
            t[1] = z * 0.125f;
        }
}

void UpdateArrays()
{
    UpdateTexArray();
    UpdateVertexArrays();
}

namespace {

// The vertex arrays (positions, texture coordinates and normals) depend on
// the heights alone, and a host loads the same few battle maps for battle
// after battle: the arrays of the last fields read are kept with their
// heights, and a field read again with the same heights, bit for bit, gets
// them back instead of having them worked out again. Only drawing reads
// them, and a battle fought without a window never draws: the copy waits
// for the first reader (ReadyArrays).
struct keptarrays {
    int32_t width = 0, depth = 0;
    std::vector<float> heights;  // [x][z], depth to a column
    std::vector<uint8_t> arrays; // positions, texture coordinates, normals
    float low = 0, high = 0;     // HfMinMax of the heights
    unsigned used = 0;
};
constexpr int KEPTFIELDS = 8;
keptarrays kept[KEPTFIELDS];
unsigned keptclock = 0;
float readlow = 99999, readhigh = -99999;  // of the last field read

size_t vertexbytes(int n) { return size_t(n) * 32; }

bool sameheights(const keptarrays &k)
{
    if (k.width != hfield.width || k.depth != hfield.depth || k.heights.empty()) return false;
    size_t col = size_t(hfield.depth);
    for (int x = 0; x < hfield.width; x++)
        if (memcmp(&k.heights[size_t(x) * col], hfield.height[x], col * sizeof(float)) != 0) return false;
    return true;
}

// The field's arrays, from a kept field of the same heights or made anew
// (and kept, in place of the one used longest ago).
void fieldarrays()
{
    int n = hfield.width * hfield.depth;
    for (keptarrays &k : kept)
        if (sameheights(k)) {
            // Nothing changes a kept field's arrays until the next field is
            // read, and that read drops what is pending first.
            if (n > 0) pendingkept = int(&k - kept);
            readlow = k.low;
            readhigh = k.high;
            // What making them marks besides: the drawn patches they touch.
            DirtyRect(0, 0, hfield.width, hfield.depth);
            k.used = ++keptclock;
            return;
        }
    UpdateArrays();
    HfMinMax(&readlow, &readhigh);
    if (n <= 0) return;
    keptarrays *old = &kept[0];
    for (keptarrays &k : kept)
        if (k.used < old->used) old = &k;
    old->width = hfield.width;
    old->depth = hfield.depth;
    size_t col = size_t(hfield.depth);
    old->heights.resize(size_t(n));
    for (int x = 0; x < hfield.width; x++) memcpy(&old->heights[size_t(x) * col], hfield.height[x], col * sizeof(float));
    old->arrays.assign(static_cast<uint8_t *>(hfield.arrays), static_cast<uint8_t *>(hfield.arrays) + vertexbytes(n));
    old->low = readlow;
    old->high = readhigh;
    old->used = ++keptclock;
}

}  // namespace

void ReadyArrays()
{
    if (pendingkept < 0) return;
    const keptarrays &k = kept[pendingkept];
    pendingkept = -1;
    memcpy(hfield.arrays, k.arrays.data(), vertexbytes(hfield.width * hfield.depth));
}

int GHF(FILE *f)
{
    FreeAllPatchLists();
    hfield.width = readint(f);
    hfield.depth = readint(f);
    dbgprint2("GetHfield %dx%d\n", hfield.width, hfield.depth);
    if (hfield.width < 0 || hfield.width > HFMAX || hfield.depth < 0 || hfield.depth > HFMAX) {
        // The field must not stay at a size its tables cannot hold.
        hfield.width = hfield.depth = 0;
        fatal("GetHfield, bad size");
        return 0;
    }
    int got = 0;
    for (int x = 0; x < hfield.width; x++) got = getmany(hfield.height[x], 4, hfield.depth, f);
    dbgprint2("  GetHfield 1\n");
    AllocHfM();
    dbgprint2("  GetHfield 2\n");
    fieldarrays();
    dbgprint2("  GetHfield 3\n");
    int n = hfield.width * hfield.depth * 4;
    if (n > 0) got = getmany(hfield.col, 1, n, f);
    hfield.shadowvalid = 0;
    return got;
}

void PHF(FILE *f)
{
    writeint(hfield.width, f);
    writeint(hfield.depth, f);
    for (int x = 0; x < hfield.width; x++) putmany(hfield.height[x], 4, hfield.depth, f);
    fatalif(!hfield.col, "PHf: urk");
    putmany(hfield.col, 1, hfield.width * hfield.depth * 4, f);
}

void SaveMap(const char *path)
{
    FILE *f = fopen(path, "wb");
    if (!f) {
        fatal("SaveMap: can't open file");
        return;
    }
    PHF(f);
    fclose(f);
}

float HfHeight(float x, float z)
{
    // Interpolation needs a vertex beyond every point it starts from.
    if (hfield.width < 2 || hfield.depth < 2) return 0.0f;
    if (!(x > 0)) x = 0;
    if (x > hfield.width - 2) x = float(hfield.width - 2);
    if (!(z > 0)) z = 0;
    if (z > hfield.depth - 2) z = float(hfield.depth - 2);
    int ix = int(x), iz = int(z);
    float fx = x - ix, fz = z - iz;
    const auto &h = hfield.height;
    return (1 - fx) * (1 - fz) * h[ix][iz] + fx * (1 - fz) * h[ix + 1][iz] + (1 - fx) * fz * h[ix][iz + 1] +
           fx * fz * h[ix + 1][iz + 1];
}

void HfReadMinMax(float *mn, float *mx)
{
    *mn = readlow;
    *mx = readhigh;
}

void HfMinMax(float *mn, float *mx)
{
    *mn = 99999;
    *mx = -99999;
    for (int x = 0; x < hfield.width; x++)
        for (int z = 0; z < hfield.depth; z++) {
            float v = hfield.height[x][z];
            if (v < *mn) *mn = v;
            if (v > *mx) *mx = v;
        }
}
