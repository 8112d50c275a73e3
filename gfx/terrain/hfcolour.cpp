/*
 * Shades and colours the ground and keeps the colour bytes in hfield.col up to date. Shadows are
 * worked out on demand: GetShadow runs CalcWorldShadows while hfield.shadowvalid is 0, and
 * CalcVertexColor takes its shade from there. CalcVertexColor only hands a colour back;
 * SetVertexColor and TintVertex store one and drop the display lists around the vertex. The light
 * effects use litvert as a stack, which LightVertex fills and RestoreLitVerts empties.
 */
#include "gfx/terrain/hfcolour.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "gfx/terrain/hfdraw.h"

float sunside = 1;
uint8_t hfshadow[HFMAX][HFMAX];
litvertrec litvert[MAXLITVERTS];
int hghlitvert = -1;
float (*objshade)(float x, float z) = nullptr;

static bool onfield(int x, int z) { return x >= 0 && z >= 0 && x < hfield.width && z < hfield.depth; }

static int clampx(int x) { return x < 0 ? 0 : x >= hfield.width ? hfield.width - 1 : x; }
static int clampz(int z) { return z < 0 ? 0 : z >= hfield.depth ? hfield.depth - 1 : z; }

// One column: each vertex that casts a ray shades the vertices the ray
// passes above; a vertex standing above the ray blocks it and casts the
// next one. dir is the step toward where shadows fall.
static void shadecolumn(int x, int dir)
{
    const float *h = hfield.height[x];
    uint8_t *s = hfshadow[x];
    int n = hfield.depth;
    int k = dir < 0 ? n - 1 : 0;
    while (k >= 0 && k < n) {
        float r = h[k];
        int blocked = -1;
        for (int j = k + dir; j >= 0 && j < n; j += dir) {
            // From a caster at height 10 the ray passes the next vertex at 9.5: ground up to 9.5
            // gets 100, up to 9.7 gets 75, up to 9.9 gets 50, and higher ground stops the ray.
            // Level ground at 10 therefore stays lit.
            r -= 0.5f;
            float e = h[j];
            if (e <= r) s[j] = 100;
            else if (e <= r + 0.2f) s[j] = 75;
            else if (e <= r + 0.4f) s[j] = 50;
            else {
                blocked = j;
                break;
            }
        }
        // A ray that runs off the field hands over to the very next vertex. Either way k moves on,
        // so the loop ends.
        k = blocked >= 0 ? blocked : k + dir;
    }
}

void CalcWorldShadows()
{
    dbgprint1("Calculating world shadows\n");
    // shadecolumn writes nothing for a lit vertex, so the zeros must be there first.
    for (int x = 0; x < hfield.width; x++) memset(hfshadow[x], 0, size_t(hfield.depth));
    int dir = sunside >= 0 ? -1 : 1;
    for (int x = 0; x < hfield.width; x++) shadecolumn(x, dir);
    hfield.shadowvalid = 1;
}

int GetShadow(int x, int z)
{
    // The clamps would give index -1 on an empty field.
    if (hfield.width <= 0 || hfield.depth <= 0) return 0;
    if (!hfield.shadowvalid) CalcWorldShadows();
    return hfshadow[clampx(x)][clampz(z)];
}

float Roughness(int x, int z)
{
    // The vertex must be on the field, since nothing is clamped here. Neighbours at 4, 6, 5 and 5
    // around a height of 5 give 0.5.
    float h = hfield.height[x][z], sum = 0;
    int n = 0;
    auto add = [&](int nx, int nz) {
        sum += std::fabs(hfield.height[nx][nz] - h);
        n++;
    };
    if (x >= 1) add(x - 1, z);
    if (x < hfield.width - 1) add(x + 1, z);
    if (z > 0) add(x, z - 1);
    if (z < hfield.depth - 1) add(x, z + 1);
    return n > 0 ? sum / float(n) : 0.0f;
}

float RowMinHeight(int z)
{
    float low = 99999;
    for (int x = 32; x < hfield.width - 32; x += 16) {
        float h = HfHeight(float(x), float(z));
        if (h < low) low = h;
    }
    return std::trunc(low);
}

void SetHeight(int x, int z, float h)
{
    if (onfield(x, z)) hfield.height[x][z] = h;
}

// (random - 0.5) x factor added to each channel, red, green, blue in turn.
static void speckle(int *r, int *g, int *b, float factor)
{
    // The result may leave 0..255; half clamps it when it is stored. A draw of 0.25 with factor 40
    // turns 68 into 58.
    for (int *c : {r, g, b}) *c = int(float(*c) + (dvfrnd() - 0.5f) * factor);
}

int CalcVertexColor(int kind, float snowscale, int x, int z, int *r, int *g, int *b, float *shade)
{
    x = clampx(x);
    z = clampz(z);
    float h = hfield.height[x][z];
    float rough = Roughness(x, z);
    // Snow lies from s = 1: level ground at height snowscale is there before the random part, and
    // a roughness of 0.1 takes 0.2 off.
    float s = (dvfrnd() - 0.5f) * 0.1f + h / snowscale - 2 * rough;
    float above = snowscale * 0.5f - h;
    // Below 1 the ground is bare. Level ground starts at 1.25, so a roughness of 0.125 reaches the
    // limit; each unit below half the snow height adds 0.02.
    float l = (dvfrnd() - 0.5f) * 0.1f + 1.25f - 2 * rough + 0.02f * (above > 0 ? above : 0);
    auto set = [&](int cr, int cg, int cb) { *r = cr, *g = cg, *b = cb; };
    // The draws made from here on depend on the kind and the ground, so reordering the tests
    // shifts every later random number.
    switch (kind) {
    case HFK_WASTE:
        if (s >= 1) set(222, 222, 222);
        else if (l < 1) set(190, 150, 110);
        else if (dvfrnd() >= 0.8f) set(190, 150, 110);
        else set(178, 134, 96);
        break;
    case HFK_SEABED:
        if (rough >= 0.5f) set(68, 62, 53);
        else set(204, 191, 167);
        if (dvfrnd() < 0.15f) speckle(r, g, b, 40);
        break;
    case HFK_WATER:
        set(30, 67, 135);
        if (dvfrnd() < 0.15f) speckle(r, g, b, 5);
        break;
    case HFK_SWAMPWATER: set(72, 67, 102); break;
    case HFK_CAVE: set(131, 125, 110); break;
    default:
        if (s >= 1) set(222, 222, 222);
        else if (l < 1) set(190, 160, 125);
        else set(45, 80, 15);
        break;
    }
    // A first call may compute the whole shadow map here. The bytes 50, 75 and 100 become shades
    // of 0.25, 0.375 and 0.5.
    int shadow = GetShadow(x, z);
    *shade = shadow == 0 ? 0.0f : float(shadow) * 0.005f;
    return shadow;
}

static uint8_t *colourat(int x, int z) { return hfield.col + 4 * (x + z * hfield.width); }

static uint8_t half(int c)
{
    int v = int(float(c) * 0.5f);
    return uint8_t(v > 255 ? 255 : v < 0 ? 0 : v);
}

void SetVertexColor(int x, int z, int r, int g, int b)
{
    if (!onfield(x, z) || !hfield.col) return;
    uint8_t *c = colourat(x, z);
    c[0] = half(r);
    c[1] = half(g);
    c[2] = half(b);
    c[3] = 255;
    DirtyPatchesAt(x, z);
}

static uint8_t full(float v)
{
    v = v < 0 ? 0 : v > 1 ? 1 : v;
    return uint8_t(v * 255);
}

void TintVertex(int x, int z, float r, float g, float b)
{
    if (!onfield(x, z) || !hfield.col) return;
    uint8_t *c = colourat(x, z);
    c[0] = full(r);
    c[1] = full(g);
    c[2] = full(b);
    c[3] = 255;
    DirtyPatchesAt(x, z);
}

void LightVertex(int x, int z, float r, float g, float b)
{
    if (!onfield(x, z) || !hfield.col || hghlitvert + 1 >= MAXLITVERTS) return;
    const uint8_t *c = colourat(x, z);
    // The colour is saved before the tint overwrites it. A vertex lit twice has two entries, the
    // second holding the first tint, which is why they are put back last first.
    litvert[++hghlitvert] = {int16_t(x), int16_t(z), c[0], c[1], c[2]};
    TintVertex(x, z, r, g, b);
}

void RestoreLitVerts()
{
    for (; hghlitvert >= 0; hghlitvert--) {
        const litvertrec &v = litvert[hghlitvert];
        // The field may have changed size since the tint.
        if (!onfield(v.x, v.z) || !hfield.col) continue;
        uint8_t *c = colourat(v.x, v.z);
        c[0] = v.r;
        c[1] = v.g;
        c[2] = v.b;
        DirtyPatchesAt(v.x, v.z);
    }
}

void ForgetLitVerts() { hghlitvert = -1; }
