/*
 * Draws the field in patches of 8 x 8 cells, coarser with distance from the camera. ChoosePatches
 * picks the patches and their levels for both render paths. DrawTerrain compiles each patch and
 * level into a display list at first use and keeps it in patchlist until a height or colour near
 * it changes, while DrawTerrainVA sends the vertex arrays afresh at each call. The last part loads
 * the ground tile and hooks the drawing, picking and set-up functions into the frame and the GL
 * owners.
 */
#include "gfx/terrain/hfdraw.h"

#include <SDL_opengl.h>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/loadtex.h"
#include "gfx/gl/texture.h"
#include "gfx/gl/views.h"
#include "gfx/image/image.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/hfcolour.h"
#include "gfx/terrain/hfoptimize.h"
#include "gfx/terrain/hfpick.h"
#include "gfx/window/window.h"

// The view distance, then the distances where levels 0, 1 and 2 begin for a camera at ground
// height; ChoosePatches shifts them as it rises.
terraindistrec terraindist = {600, {300, 200, 125}};
unsigned tiletex = 0;
int tiletexmax = 0;
// Display list names by patch x, patch z and level; 0 means not compiled yet.
int32_t patchlist[PATCHES][PATCHES][4];
int patchlistsinit = 0;

// A patch uses 9 vertices a side, its last at x + 8, so a field 9 wide has room for the patch at 0
// alone.
static bool wholly(int x, int z) { return x >= 0 && z >= 0 && x < hfield.width - 8 && z < hfield.depth - 8; }

int ChoosePatches(float camx, float camh, float camz, int xmin, int zmin, int xmax, int zmax,
                  void (*fn)(int x, int z, int level, void *arg), void *arg)
{
    float view = terraindist.view;
    auto from = [](float lo, float cam, float view) {
        float v = lo > cam - view ? lo : cam - view;
        // Rounding down, for negative values too, keeps the start on the patch grid: 13 gives 8
        // and -3 gives -8. Patches that start off the field are dropped by wholly.
        return int(std::floor(v / 8)) * 8;
    };
    auto to = [](float hi, float cam, float view) { return hi < cam + view ? hi : cam + view; };
    int x0 = from(float(xmin), camx, view), z0 = from(float(zmin), camz, view);
    float x1 = to(float(xmax), camx, view), z1 = to(float(zmax), camz, view);
    const float *t = terraindist.detail;
    int n = 0;
    for (int x = x0; float(x) < x1; x += 8)
        for (int z = z0; float(z) < z1; z += 8) {
            // The distance is the sum of the x and z distances to the patch centre, so the drawn
            // area is a diamond around the camera.
            float dist = std::fabs(camx - float(x + 4)) + std::fabs(camz - float(z + 4));
            if (dist > view || !wholly(x, z)) continue;
            // A higher camera sees coarser ground far off later but loses the finest level sooner:
            // with the default distances the limits are 300, 200 and 125 at camh 0, and 400, 250
            // and 75 at camh 50.
            int level = dist > t[0] + 2 * camh ? 0 : dist > camh + t[1] ? 1 : dist > t[2] - camh ? 2 : 3;
            fn(x, z, level, arg);
            n++;
        }
    return n;
}

// Covers the rectangle with squares, trying the largest size first and halving it down to step,
// and calls fn for each square taken. Uneven ground thus ends up in small squares and flat ground
// in few large ones.
void PatchQuads(int x0, int z0, int x1, int z1, int step, void (*fn)(int x, int z, int c, void *arg), void *arg)
{
    int size = x1 - x0;
    fatalif(size > 16 || z1 - z0 > 16, "DHFP too large");
    bool covered[16][16] = {};
    int coldev = 0;
    for (int c = size; c >= step && c > 0; c /= 2)
        for (int z = z0; z < z1; z += c)
            for (int x = x0; x < x1; x += c) {
                // In an 8 x 8 patch the sizes nest, so a larger square holds all of a smaller one
                // or none of it, and the first cell answers for the whole.
                if (covered[x - x0][z - z0]) continue;
                float d = 0;
                if (step < c) {
                    d = HeightDev(x, z, c, c, step);
                    // A block of uneven colour waits for the smaller sizes;
                    // the colour is measured again only on flat ground.
                    if (d < 0.01f) coldev = MaxColDev(x, z, c, c);
                    if (coldev > 7) continue;
                } else {
                    coldev = 0;
                }
                // At the smallest size d is still 0, so whatever is left is taken there and no
                // hole remains. Coarser steps forgive more: a step of 4 allows a deviation below
                // 0.1, a step of 2 below 0.05.
                if (!(d < 0.01f || (step > 1 && d < float(step) * 0.025f))) continue;
                fn(x, z, c, arg);
                // A square may reach past the table when the sides differ: 12 wide and 16 deep,
                // the second square of 12 would run to 24.
                for (int j = z - z0; j < z - z0 + c && j < 16; j++)
                    for (int i = x - x0; i < x - x0 + c && i < 16; i++) covered[i][j] = true;
            }
}

static void corner(int x, int z)
{
    int i = x + z * hfield.width;
    const uint8_t *c = hfield.col + 4 * i;
    // glVertex takes the colour, texture coordinate and normal current at that moment, so it must
    // come last. The tile advances by one whole picture every 8 vertices.
    glColor3ub(c[0], c[1], c[2]);
    glTexCoord2f(float(x) * 0.125f, float(z) * 0.125f);
    glNormal3fv(hfield.nrm + 3 * i);
    glVertex3fv(hfield.pos + 3 * i);
}

static void DrawPatchTris(int x0, int z0, int x1, int z1, int s)
{
    glBegin(GL_QUADS);
    for (int z = z0; z < z1; z += s)
        for (int x = x0; x < x1; x += s) {
            // Counterclockwise seen from above, which GL takes as the front by default; the other
            // order would be culled.
            corner(x, z);
            corner(x, z + s);
            corner(x + s, z + s);
            corner(x + s, z);
        }
    glEnd();
}

static void DHFP(int x0, int z0, int x1, int z1, int step)
{
    PatchQuads(
        x0, z0, x1, z1, step, [](int x, int z, int c, void *) { DrawPatchTris(x, z, x + c, z + c, c); }, nullptr);
}

// Vertices between samples by level: level 0 draws a patch as a single square, level 3 can use
// every vertex.
static const int levelstep[4] = {8, 4, 2, 1};

static void DrawPatchList(int x, int z, int level)
{
    int32_t &list = patchlist[x / 8][z / 8][level];
    // The list holds copies of the vertex data, so later changes show only once the list is freed
    // and compiled again. If GL gives no list name, the patch is left out and tried again at the
    // next draw.
    if (list == 0) {
        list = int32_t(glGenLists(1));
        if (list == 0) return;
        glNewList(GLuint(list), GL_COMPILE);
        DHFP(x, z, x + 8, z + 8, levelstep[level]);
        glEndList();
    }
    glCallList(GLuint(list));
}

static void TerrainGLState(int blend)
{
    static const GLfloat ambient[] = {0.5f, 0.5f, 0.5f, 1}, diffuse[] = {0.4f, 0.4f, 0.4f, 1};
    static const GLfloat specular[] = {0.1f, 0.1f, 0.1f, 1};
    glColor4f(1, 1, 1, 1);
    UnbindTex();
    glEnable(GL_CULL_FACE);
    // UpdateRect already makes the normals unit length, so GL need not do it again; TerrainGLDone
    // switches it back on.
    glDisable(GL_NORMALIZE);
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glEnable(GL_LIGHTING);
    glColorMaterial(GL_FRONT, GL_AMBIENT_AND_DIFFUSE);
    glEnable(GL_COLOR_MATERIAL);
    if (tiletex) BindTex(tiletex, blend);
    glMaterialfv(GL_FRONT, GL_AMBIENT, ambient);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, diffuse);
    glMaterialfv(GL_FRONT, GL_SPECULAR, specular);
    glMaterialf(GL_FRONT, GL_SHININESS, 0);
}

static void TerrainGLDone()
{
    glDisable(GL_BLEND);
    glDisable(GL_COLOR_MATERIAL);
    glEnable(GL_NORMALIZE);
    UnbindTex();
}

void DrawTerrain(float camx, float camh, float camz, int xmin, int zmin, int xmax, int zmax)
{
    if (!hfield.arrays || hfield.width < 9 || hfield.depth < 9) return;
    // Compiling a list reads positions and normals, so they must be in place before any patch is
    // drawn.
    ReadyArrays();
    // The lists send every corner's colour without its alpha, so each
    // fragment is opaque: blending would give the very same pixel at the
    // cost of reading the one beneath.
    TerrainGLState(BLEND_TINT);
    // Any entry other than 0 is taken for a list, so the table is cleared before the flag lets the
    // freeing functions use it.
    if (!patchlistsinit) {
        memset(patchlist, 0, sizeof patchlist);
        patchlistsinit = 1;
    }
    ChoosePatches(
        camx, camh, camz, xmin, zmin, xmax, zmax, [](int x, int z, int level, void *) { DrawPatchList(x, z, level); },
        nullptr);
    TerrainGLDone();
}

// One patch as triangle strips of uniform rows at the level's step.
static void DrawVAPatches(int x, int z, int level, void *)
{
    int s = levelstep[level], n = 8 / s;
    // Room for the finest level: 9 columns of 2 vertices. Level 0 uses 4.
    GLuint idx[18];
    int W = hfield.width;
    for (int row = 0; row < n; row++) {
        int zr = z + row * s, k = 0;
        for (int i = 0; i <= n; i++) {
            int xi = x + i * s;
            idx[k++] = GLuint(xi + zr * W);
            idx[k++] = GLuint(xi + (zr + s) * W);
        }
        glDrawElements(GL_TRIANGLE_STRIP, k, GL_UNSIGNED_INT, idx);
    }
}

void DrawTerrainVA(float camx, float camh, float camz, int xmin, int zmin, int xmax, int zmax)
{
    if (!hfield.arrays || hfield.width < 9 || hfield.depth < 9) return;
    // GL reads these arrays during the draw calls, so a pending copy must be filled in first.
    ReadyArrays();
    glEnableClientState(GL_VERTEX_ARRAY);
    glVertexPointer(3, GL_FLOAT, 0, hfield.pos);
    glEnableClientState(GL_COLOR_ARRAY);
    glColorPointer(4, GL_UNSIGNED_BYTE, 0, hfield.col);
    glEnableClientState(GL_NORMAL_ARRAY);
    glNormalPointer(GL_FLOAT, 0, hfield.nrm);
    if (tiletex) {
        glEnableClientState(GL_TEXTURE_COORD_ARRAY);
        glTexCoordPointer(2, GL_FLOAT, 0, hfield.tex);
    }
    // The arrays carry the colours' alpha as the map gives it.
    TerrainGLState(BLEND_TINTALPHA);
    ChoosePatches(camx, camh, camz, xmin, zmin, xmax, zmax, DrawVAPatches, nullptr);
    TerrainGLDone();
    glDisableClientState(GL_VERTEX_ARRAY);
    glDisableClientState(GL_COLOR_ARRAY);
    glDisableClientState(GL_NORMAL_ARRAY);
    glDisableClientState(GL_TEXTURE_COORD_ARRAY);
}

void DrawHfGrid(float x0, float z0, int nx, int nz, float cell, float offset, float lift)
{
    auto at = [&](int i, int j) {
        float x = x0 + float(i) * cell + offset, z = z0 + float(j) * cell + offset;
        // Only the ends of a line follow the ground; lift raises them above it.
        glVertex3f(x, HfHeight(x, z) + lift, z);
    };
    auto line = [&](int i0, int j0, int i1, int j1) {
        at(i0, j0);
        at(i1, j1);
    };
    glBegin(GL_LINES);
    // Each cell draws two of its sides, and the loops after this close the far edges, so no line
    // is drawn twice: 2 x 1 cells give 4 + 2 + 1 = 7 lines.
    for (int j = 0; j < nz; j++)
        for (int i = 0; i < nx; i++) {
            line(i, j, i + 1, j);
            line(i, j, i, j + 1);
        }
    for (int i = 0; i < nx; i++) line(i, nz, i + 1, nz);
    for (int j = 0; j < nz; j++) line(nx, j, nx, j + 1);
    glEnd();
}

void FreePatchLists(int px, int pz)
{
    // Callers pass neighbours of edge patches without checking, so places off the table are
    // ignored.
    if (px < 0 || pz < 0 || px >= PATCHES || pz >= PATCHES) return;
    for (int32_t &list : patchlist[px][pz]) {
        if (list) glDeleteLists(GLuint(list), 1);
        list = 0;
    }
}

void DirtyPatchesAt(int x, int z)
{
    if (!patchlistsinit || x < 0 || z < 0 || x > 1023 || z > 1023) return;
    int px = x / 8, pz = z / 8;
    // Patches share their border vertices: vertex 8 belongs to patches 0 and 1. The ring of
    // neighbours also covers normals that change with a height next to them.
    for (int i = -1; i <= 1; i++)
        for (int j = -1; j <= 1; j++) FreePatchLists(px + i, pz + j);
}

void DirtyRect(int x0, int z0, int w, int d)
{
    // The lists are a cache of what the heights and colours give: those of
    // the patches that hold a vertex of the rectangle are all that change.
    if (!patchlistsinit || w <= 0 || d <= 0) return;
    // This can give -1, which FreePatchLists ignores. A rectangle from 8, 8 wide, drops patches 0
    // to 2.
    int px0 = (x0 < 0 ? 0 : x0) / 8 - 1, pz0 = (z0 < 0 ? 0 : z0) / 8 - 1;
    int px1 = (x0 + w - 1) / 8 + 1, pz1 = (z0 + d - 1) / 8 + 1;
    if (px1 >= PATCHES) px1 = PATCHES - 1;
    if (pz1 >= PATCHES) pz1 = PATCHES - 1;
    for (int px = px0; px <= px1; px++)
        for (int pz = pz0; pz <= pz1; pz++) FreePatchLists(px, pz);
}

void FreeAllPatchLists()
{
    if (patchlistsinit)
        for (int px = 0; px < PATCHES; px++)
            for (int pz = 0; pz < PATCHES; pz++) FreePatchLists(px, pz);
    // The dirtying functions make no GL call again until DrawTerrain next runs.
    patchlistsinit = 0;
}

void loadtiletex(const char *datadir, int filtering)
{
    char path[1200];
    snprintf(path, sizeof path, "%s/tile.tga", datadir);
    dbgprint2("Create tex %s\n", path);
    // The old tile goes before the file is looked for, so a missing picture does not leave it in
    // use.
    freetiletex();
    // Without the picture (no data directory known yet) the ground is
    // drawn in its colours alone.
    if (!fileexists("%s", path)) return;
    int mipmaps = texsw.mipmaps;
    // texsw is shared by other texture loading, so its setting is changed for this one call and
    // then put back.
    texsw.mipmaps = filtering;
    tiletex = CreateTexture(path, ALPHA_OPAQUE, 100, 1, tiletexmax);
    texsw.mipmaps = mipmaps;
    // The ground covers most of a battle frame: a software renderer would
    // decode its packed texels at every fetch, so it keeps what they decode
    // to (the same picture).
    if (tiletex && SoftwareSampling()) {
        UnpackTexture(tiletex, 0);
        RestoreBinding();
    }
}

void freetiletex() { DeleteTex(&tiletex); }

// What the frame function calls: the ground by render path under the
// camera, the sky's horizon, the ground under the mouse.
static void drawground(int renderpath)
{
    float eye = camera.y + camera.eyeheight;
    // Height above the ground rather than above 0, so a camera on a hill gets the same detail as
    // one in a valley.
    float camh = eye - HfHeight(camera.x, camera.z);
    const visiblerec &v = visibletiles;
    if (renderpath > 0) DrawTerrain(camera.x, camh, camera.z, v.minx, v.minz, v.maxx, v.maxz);
    else DrawTerrainVA(camera.x, camh, camera.z, v.minx, v.minz, v.maxx, v.maxz);
}

static void pickground(int sx, int sy)
{
    // Besides avoiding a division by 0, this leaves groundpick as it was. Mouse positions are
    // scaled to 800 x 600: 640 on a screen 1280 wide becomes 400.
    if (screenw <= 0 || screenh <= 0) return;
    PickGround(camera.x, camera.z, float(sx) * 800.0f / float(screenw), float(sy) * 600.0f / float(screenh), 0.5f,
               &groundpick[0], &groundpick[1]);
}

// The renderer's start-up empties the field; the tile is made at most at
// the largest texture size, mipmapped when filtering is above 1.
static void tileinit()
{
    InitHf();
    // Set before loading, which passes it to CreateTexture.
    tiletexmax = settings.maxtexsize;
    loadtiletex(datapath, settings.filtering > 1);
}

// Unlike tileinit this leaves the field alone, so a loaded map outlives a texture reload.
static void tilereload() { loadtiletex(datapath, settings.filtering > 1); }

// The initialiser runs the assignments and calls in order and leaves 0 as the value. The patch
// lists need no set-up or reload function, because DrawTerrain compiles them again as they are
// needed.
[[maybe_unused]] static const int registered =
    (scenehooks.terrain = drawground, scenehooks.rowminheight = RowMinHeight, scenehooks.pickground = pickground,
     SetGLOwner(GLO_TILE, tileinit, freetiletex, tilereload), SetGLOwner(GLO_PATCHES, nullptr, FreeAllPatchLists, nullptr),
     0);
