// The scenery pass: the cells around the camera drawn back to front, each
// with its objects fading between hidden, billboard and model by view
// class and distance, and its vegetation at the detail of its band.
#include <SDL_opengl.h>
#include <cmath>

#include "core/base/fatal.h"
#include "core/base/settings.h"
#include "core/state/mapobjects.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/views.h"
#include "gfx/models/vantle.h"
#include "gfx/scenery/scenery.h"
#include "gfx/sprites/sprcache.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/detail.h"
#include "gfx/veg/veg.h"

namespace {

// Whether the model drawing state is set (sprites need it unset).
int modelstateset = 0;

void modelstate()
{
    if (modelstateset) return;
    modelstateset = 1;
    ModelGLState();
}

float yaw()
{
    float y = std::fmod(camera.heading, 360.0f);
    if (y >= 180) y -= 360;
    if (y < -180) y += 360;
    return y;
}

// Moves a fade on by seconds: a quarter of the way a second, stopping at
// the billboard on the way between hidden and full.
void fade(statobjrec &o, int viewclass, int minclass, int maxclass, float seconds)
{
    if (o.fade == 0) {
        if (viewclass < minclass) {
            if (o.phase != 0) o.fade = 2;
        } else if (viewclass <= maxclass) {
            if (o.phase < 0.5f) o.fade = 1;
            else if (o.phase > 0.5f) o.fade = 2;
        } else if (o.phase != 1) {
            o.fade = 1;
        }
    }
    float f = seconds * 0.25f;
    if (o.fade == 1) {
        bool below = o.phase < 0.5f;
        o.phase += f;
        float stop = below ? 0.5f : 1.0f;
        if (o.phase >= stop) o.phase = stop, o.fade = 0;
    } else if (o.fade == 2) {
        // A fall that starts at the billboard goes on to hidden; one from
        // above it rests at the billboard first.
        bool above = o.phase > 0.5f;
        o.phase -= f;
        float stop = above ? 0.5f : 0.0f;
        if (o.phase <= stop) o.phase = stop, o.fade = 0;
    }
}

}  // namespace

void drawstatcell(int cx, int cz, int minclass, int maxclass, float seconds)
{
    const int16_t *bucket = statbucket[cx][cz];
    for (int i = 0; i < STATBUCKET && bucket[i] >= 0; i++) {
        int n = bucket[i];
        if (n > hghstatobj) continue;
        statobjrec &o = statobj[n];
        if (o.file >= 0) {
            if (modelstateset) {
                // The model drawing binds behind the bind cache's back.
                UnbindTex();
                modelstateset = 0;
            }
            fetchspr(o.file, o.kind, 4);
            drawsprbb(o.file, o.kind, 4, o.x, o.y, o.z, float(spritewidth(o.file, o.kind)) * o.scale / 32,
                      float(spriteheight(o.file, o.kind)) * o.scale / 32);
            continue;
        }
        modelstate();
        fatalif(o.kind < 0, "drawstatcell: bad kind");
        int m = o.kind;
        // A map may name a model this program does not have.
        if (m > highestvmod) continue;
        vmodrec &v = vmod[m];
        fade(o, v.viewclass, minclass, maxclass, seconds);
        if (o.phase <= 0) continue;

        float b = o.bright;
        bool billboard = v.bbkind > 0 || (v.flags & VM_TRIBB);
        bool bbfaces = v.bbkind == BB_FACES || (v.flags & VM_TRIBB);
        auto turn = [&](bool facing) { glRotatef(facing ? -camera.heading : o.rot, 0, 1, 0); };
        glPushMatrix();
        glTranslatef(o.x, o.y, o.z);
        glScalef(o.scale, o.scale, o.scale);
        if (o.phase > 0.5f) {
            if (o.phase == 1 || !billboard) {
                glColor4f(b, b, b, 1);
            } else {
                // The billboard fades out under the model fading in.
                glPushMatrix();
                turn(bbfaces);
                glColor4f(b, b, b, (1 - o.phase) * 2);
                DrawBillboard(m);
                glPopMatrix();
                glColor4f(b, b, b, (o.phase - 0.5f) * 2);
            }
            turn(v.flags & VM_FACING);
            if (o.phase == 1) {
                DrawVmod(m);
            } else {
                if (v.nlists == -1) OptimizeVmod(m);
                DrawVmodRS(m, v.nlists > 0 && v.listmode[0] == 2 ? 2 : 5);
            }
        } else {
            glColor4f(b, b, b, o.phase * 2);
            if (billboard) {
                turn(bbfaces);
                DrawBillboard(m);
            } else {
                turn(v.flags & VM_FACING);
                if (o.phase == 0.5f) DrawVmod(m);
                else DrawVmodRS(m, 5);
            }
        }
        glPopMatrix();
    }
}

void drawstatobjs(float camx, float camy, float camz, int xmin, int zmin, int xmax, int zmax, float seconds)
{
    modelstateset = 0;
    modelstate();
    int w = hfield.width, d = hfield.depth;
    if (w < 1 || d < 1) return;
    const float *dist = detaildist.scenery;
    float E = dist[3];
    if (skyfog.fog && !settings.fastgrx && skyfog.fogend + 32 < E) E = skyfog.fogend + 32;
    auto bound = [](float v, int top) { return v < 0 ? 0 : v > float(top) ? top : int(v); };
    int x0 = bound(std::fmax(float(xmin - 15), camx - E), w - 1), x1 = bound(std::fmin(float(xmax + 1), camx + E), w - 1);
    int z0 = bound(std::fmax(float(zmin - 15), camz - E), d - 1), z1 = bound(std::fmin(float(zmax + 1), camz + E), d - 1);
    float y = yaw();
    bool zdown = y < -90 || y >= 90, xup = y < 0 || y >= 180;
    bool zouter = std::fabs(y) <= 45 || std::fabs(y) >= 135;
    float near2 = dist[0] * dist[0], mid2 = dist[1] * dist[1], far2 = dist[2] * dist[2], E2 = E * E;
    int quality = settings.treequal;

    auto cell = [&](int x, int z) {
        int cx = x / 16, cz = z / 16;
        if (x < 0 || z < 0 || cx >= STATCELLS || cz >= STATCELLS) return;
        float d2 = (camx - float(x)) * (camx - float(x)) + (camz - float(z)) * (camz - float(z));
        if (d2 >= E2) return;
        int cornerx = 16 * cx, cornerz = 16 * cz;
        int trees = masscells[cx][cz], under = statcells[cx][cz];
        auto treebox = [&] {
            modelstate();
            if (quality >= 2) DMB(trees, cornerx, cornerz, 1);
            else DSMB(trees, cornerx, cornerz, 1, 1.0f, 0);
        };
        if (d2 >= far2) {
            drawstatcell(cx, cz, 2, 2, seconds);
            modelstate();
            DrawGrass(trees, cornerx, cornerz, 2);
        } else if (d2 >= mid2) {
            drawstatcell(cx, cz, 1, 1, seconds);
            float a2 = d2 - mid2 < 2000 ? 1 - (d2 - mid2) * 0.0005f : 0;
            if (!zouter) a2 = 0;
            modelstate();
            DSMB(trees, cornerx, cornerz, 2, 1.0f, a2);
        } else if (d2 >= near2) {
            drawstatcell(cx, cz, 1, 0, seconds);
            float a1 = mid2 - d2 < 2000 ? (mid2 - d2) * 0.0005f : 1.0f;
            float a2 = d2 - near2 < 2000 ? 1 - (d2 - near2) * 0.0005f : 0;
            if (!zouter) a1 = 1.0f, a2 = 0;
            modelstate();
            DSMB(under, cornerx, cornerz, 2, a1, a2);
            treebox();
        } else {
            drawstatcell(cx, cz, 0, -1, seconds);
            modelstate();
            if (quality >= 3) DMB(under, cornerx, cornerz, 1);
            else DSMB(under, cornerx, cornerz, 1, 1.0f, 0);
            treebox();
        }
    };
    // Cell corners from back to front: the starting end rounded outward to
    // a multiple of 16, in steps of 16 until the other end is passed.
    int zs = zdown ? (z1 + 15) / 16 * 16 : z0 / 16 * 16, zstep = zdown ? -16 : 16;
    int xs = xup ? x0 / 16 * 16 : (x1 + 15) / 16 * 16, xstep = xup ? 16 : -16;
    auto zin = [&](int z) { return zdown ? z >= z0 : z <= z1; };
    auto xin = [&](int x) { return xup ? x <= x1 : x >= x0; };
    if (zouter) {
        for (int z = zs; zin(z); z += zstep)
            for (int x = xs; xin(x); x += xstep) cell(x, z);
    } else {
        for (int x = xs; xin(x); x += xstep)
            for (int z = zs; zin(z); z += zstep) cell(x, z);
    }
    glColor4f(1, 1, 1, 1);
    // The models bound their textures past the bind cache.
    UnbindTex();
    vmodtex = 0;
    (void)camy;
}

static void scenery()
{
    drawstatobjs(camera.x, camera.y + camera.eyeheight, camera.z, visibletiles.minx, visibletiles.minz,
                 visibletiles.maxx, visibletiles.maxz, float(frame.framems) / 1000.0f);
}

[[maybe_unused]] static const int registered =
    (SetGLOwner(GLO_SCENERY, clearstatobjs, nullptr, nullptr), scenehooks.scenery = scenery, 0);
