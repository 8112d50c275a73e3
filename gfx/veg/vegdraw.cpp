// Drawing the vegetation boxes and the grass, and the wind that moves it.
#include <SDL_opengl.h>
#include <cmath>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/state/mapobjects.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/camera.h"
#include "gfx/gl/globjects.h"
#include "gfx/gl/views.h"
#include "gfx/models/vantle.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/terrain/detail.h"
#include "gfx/veg/veg.h"

windrec wind = {0.15f, 0, 0, {0, 0, 0, 0}};

namespace {

// The model of object n when it is one the table holds, else -1: box and
// object numbers come from battle-map files.
int modelof(int n)
{
    if (n < 0 || n > hghmassobj) return -1;
    int m = massobj[n].kind;
    return m >= 0 && m <= highestvmod ? m : -1;
}

// Box 0 stands for no box. The test against MAXMASSBOXES also keeps the number inside the arrays
// that grassview indexes by box.
bool drawablebox(int box) { return box > 0 && box <= hghmassbox && box < MAXMASSBOXES && massbox[box].count > 0; }

// Sends a colour only when it differs from the last one sent.
struct colours {
    // Starts at -1, which no ordinary colour matches, so the first one is sent. Each drawing call
    // makes its own record, since other code may change GL's colour in between.
    float last[4] = {-1, -1, -1, -1};
    void set(float r, float g, float b, float a)
    {
        if (r == last[0] && g == last[1] && b == last[2] && a == last[3]) return;
        glColor4f(r, g, b, a);
        last[0] = r, last[1] = g, last[2] = b, last[3] = a;
    }
};

// The camera's yaw in -180..180.
float yaw()
{
    // fmod keeps the sign and stays within a turn, so one correction is enough: 270 becomes -90
    // and -200 becomes 160. 180 itself becomes -180.
    float y = std::fmod(camera.heading, 360.0f);
    if (y >= 180) y -= 360;
    if (y < -180) y += 360;
    return y;
}

// Which grass patches can show: the view's clip matrix and, per box, the
// room its tufts take around the vertex, so that a patch wholly outside
// the view (it would give no pixel) is passed over.
struct grassview {
    float clip[16];
    float lo[MAXMASSBOXES][3], hi[MAXMASSBOXES][3];
    signed char known[MAXMASSBOXES];  // 0 not yet, 1 bounded, -1 never culled

    // Has to run after the camera's matrices are set and before outside is asked. The bounds are
    // forgotten each time because they depend on the wind's strength and on the boxes, and both
    // can change.
    void begin()
    {
        float mv[16], pr[16];
        glGetFloatv(GL_MODELVIEW_MATRIX, mv);
        glGetFloatv(GL_PROJECTION_MATRIX, pr);
        for (int c = 0; c < 4; c++)
            for (int r = 0; r < 4; r++) {
                // GL's matrices are stored by column, so row r of column c is at c * 4 + r; this
                // is projection times modelview.
                float v = 0;
                for (int k = 0; k < 4; k++) v += pr[k * 4 + r] * mv[c * 4 + k];
                clip[c * 4 + r] = v;
            }
        for (signed char &k : known) k = 0;
    }

    // The tufts' reach from the cell corner: the box's own positions, its
    // quads' extents, their heights and the widest sway the wind gives.
    void bound(int box)
    {
        const massboxrec &b = massbox[box];
        // DrawGrassPatch sways by at most 0.075 of wave, 0.15 of gust and 0.05 fixed, 0.275 in
        // all, times the strength. 0.3 covers that, and 0.01 is a margin. Raise this when the sway
        // there grows, or patches vanish at the edge of the view.
        float sway = std::fabs(wind.strength) * 0.3f + 0.01f;
        float l[3] = {1e30f, 1e30f, 1e30f}, h[3] = {-1e30f, -1e30f, -1e30f};
        for (int i = 0; i < b.count; i++) {
            int n = b.first + i, mod = modelof(n);
            if (mod < 0) continue;
            const massobjrec &o = massobj[n];
            const float *bb = vmod[mod].bb;
            float ex[3] = {o.x + o.ext[0], o.x + o.ext[1], o.x}, ez[3] = {o.z + o.ext[2], o.z + o.ext[3], o.z};
            float ey[2] = {o.scale * bb[2], o.scale * bb[3]};
            for (float v : ex) l[0] = std::fmin(l[0], v - sway), h[0] = std::fmax(h[0], v + sway);
            for (float v : ey) l[1] = std::fmin(l[1], v - sway), h[1] = std::fmax(h[1], v + sway);
            // Not widened, because the sway moves a tuft's top along x and a little down, but not
            // along z.
            for (float v : ez) l[2] = std::fmin(l[2], v), h[2] = std::fmax(h[2], v);
        }
        // The ground under a tuft is bounded by the cell's corners only
        // while the tufts stand inside the cell.
        bool inside = true;
        for (int i = 0; i < b.count; i++) {
            const massobjrec &o = massobj[b.first + i];
            if (!(o.x >= 0 && o.x <= 1 && o.z >= 0 && o.z <= 1)) inside = false;
        }
        // The second test catches a box in which no object has a model: the limits then still have
        // their starting values.
        if (!inside || l[0] > h[0]) {
            known[box] = -1;
            return;
        }
        for (int k = 0; k < 3; k++) lo[box][k] = l[k], hi[box][k] = h[k];
        known[box] = 1;
    }

    // Errs towards drawing: a patch without usable bounds counts as visible, and so does one whose
    // box only seems to touch the view.
    bool outside(int box, int x, int z)
    {
        if (!drawablebox(box)) return false;
        if (known[box] == 0) bound(box);
        if (known[box] < 0) return false;
        float g0 = HfHeight(float(x), float(z)), g1 = HfHeight(float(x + 1), float(z));
        float g2 = HfHeight(float(x), float(z + 1)), g3 = HfHeight(float(x + 1), float(z + 1));
        float gl = std::fmin(std::fmin(g0, g1), std::fmin(g2, g3)), gh = std::fmax(std::fmax(g0, g1), std::fmax(g2, g3));
        const float xs[2] = {float(x) + lo[box][0], float(x) + hi[box][0]};
        const float ys[2] = {gl + lo[box][1], gh + hi[box][1]};
        const float zs[2] = {float(z) + lo[box][2], float(z) + hi[box][2]};
        // Outside when every corner of the box lies beyond one clip plane.
        unsigned all = 0x3f;
        // The bits of c pick the corner: 5 takes the high x, the low y and the high z.
        for (int c = 0; c < 8; c++) {
            float px = xs[c & 1], py = ys[(c >> 1) & 1], pz = zs[c >> 2];
            float cx = clip[0] * px + clip[4] * py + clip[8] * pz + clip[12];
            float cy = clip[1] * px + clip[5] * py + clip[9] * pz + clip[13];
            float cz = clip[2] * px + clip[6] * py + clip[10] * pz + clip[14];
            float cw = clip[3] * px + clip[7] * py + clip[11] * pz + clip[15];
            // One bit for each clip plane. Comparing with cw instead of dividing by it also holds
            // for corners behind the camera, where cw is negative.
            unsigned out = (cx < -cw ? 1u : 0) | (cx > cw ? 2u : 0) | (cy < -cw ? 4u : 0) | (cy > cw ? 8u : 0) |
                           (cz < -cw ? 16u : 0) | (cz > cw ? 32u : 0);
            // Keeps the planes that every corner so far lies beyond. Masks 1 and 3 leave 1, still
            // outside on the left; masks 1 and 2 leave nothing, and the patch may show.
            all &= out;
            if (!all) return false;
        }
        return all != 0;
    }
};
grassview gview;

}  // namespace

void DSMB(int box, int x0, int z0, int mode, float alpha1, float alpha2)
{
    fatalif(box < 0, "DSMB: bad mb");
    if (box > hghmassbox && box != 0) {
        dbgprint1("***** Warning: Trying to draw mb %d at %d,%d\n", box, x0, z0);
        return;
    }
    if (!drawablebox(box)) return;
    SetModelMode(2);
    const massboxrec &b = massbox[box];
    // With mode 4 and alpha2 0.5 all plants are drawn, numbers 0, 4, 8 and so on at alpha1 and the
    // rest at 0.5. With alpha2 0 only numbers 0, 4, 8 and so on are drawn.
    bool every = mode >= 2 && alpha2 > 0 && alpha2 <= 1;
    int step = every || mode < 1 ? 1 : mode;
    colours col;
    bool open = false;
    for (int i = 0; i < b.count; i += step) {
        int n = b.first + i, m = modelof(n);
        if (m < 0) continue;
        vmodrec &v = vmod[m];
        if (!v.bbgl) {
            // Making a texture cannot happen between the quads.
            if (open) glEnd(), open = false;
            if (v.flags & VM_TRIBB) MakeSimpleBillboard(m);
            else if (v.bbkind > 0) MakeLODBillboard(m);
            // A model that still has no billboard is passed over.
            if (!v.bbgl) continue;
        }
        // A texture cannot be bound between glBegin and glEnd, so the batch is closed first.
        // Neighbouring objects with the same texture share one batch.
        if (unsigned(v.bbgl) != vmodtex) {
            if (open) glEnd(), open = false;
            BindModelTex(unsigned(v.bbgl));
        }
        const massobjrec &o = massobj[n];
        float a = every && i % mode != 0 ? alpha2 : alpha1;
        if (!open) glBegin(GL_QUADS), open = true;
        col.set(o.bright, o.bright, o.bright, a);
        // The object's place is relative to the cell's corner. bb holds the left, right, bottom
        // and top extents, then the texture coordinates that belong to them in the same order.
        float px = x0 + o.x, pz = z0 + o.z, gy = HfHeight(px, pz), s = o.scale;
        const float *bb = v.bb;
        glTexCoord2f(bb[4], bb[7]);
        glVertex3f(px + s * bb[0], gy + s * bb[3], pz);
        glTexCoord2f(bb[4], bb[6]);
        glVertex3f(px + s * bb[0], gy + s * bb[2], pz);
        glTexCoord2f(bb[5], bb[6]);
        glVertex3f(px + s * bb[1], gy + s * bb[2], pz);
        glTexCoord2f(bb[5], bb[7]);
        glVertex3f(px + s * bb[1], gy + s * bb[3], pz);
    }
    if (open) glEnd();
}

void DMB(int box, int x0, int z0, int step)
{
    fatalif(box < 0, "DMB: bad mb");
    if (!drawablebox(box)) return;
    const massboxrec &b = massbox[box];
    // A step of 0 or less counts as 1; otherwise the loop would not end.
    for (int i = 0; i < b.count; i += step > 0 ? step : 1) {
        int n = b.first + i, m = modelof(n);
        if (m < 0) continue;
        const massobjrec &o = massobj[n];
        float px = x0 + o.x, pz = z0 + o.z;
        glPushMatrix();
        glTranslatef(px, HfHeight(px, pz), pz);
        glScalef(o.scale, o.scale, o.scale);
        // Facing models turn against the camera's heading and ignore their own rotation. GL
        // applies the last call first, so a model is turned, then scaled, then moved to its place.
        glRotatef(vmod[m].flags & VM_FACING ? -camera.heading : o.rot, 0, 1, 0);
        glColor3f(o.bright, o.bright, o.bright);
        DrawVmodDL(m);
        glPopMatrix();
    }
}

void DrawGrass(int box, int x0, int z0, int step)
{
    if (!drawablebox(box)) return;
    SetModelMode(3);
    BindModelTex(0);
    // The sum of the distances along x and z, which needs no root. At 100 the lines are 5 wide;
    // below 1 it counts as 1, which avoids a division by zero. The width must be set before
    // glBegin.
    float far = std::fabs(camera.z - float(z0)) + std::fabs(camera.x - float(x0));
    glLineWidth(500 / (far > 1 ? far : 1));
    const massboxrec &b = massbox[box];
    bool open = false;
    for (int i = 0; i < b.count; i += step > 0 ? step : 1) {
        int n = b.first + i, m = modelof(n);
        if (m < 0) continue;
        // The height and colour of a line come from the compiled model.
        if (vmod[m].nlists == -1) {
            if (open) glEnd(), open = false;
            OptimizeVmod(m);
            // Mode and texture are set again, since compiling a model may leave others in force.
            SetModelMode(3);
            BindModelTex(0);
        }
        const vmodrec &v = vmod[m];
        const massobjrec &o = massobj[n];
        float px = x0 + o.x, pz = z0 + o.z, gy = HfHeight(px, pz), k = o.bright;
        if (!open) glBegin(GL_LINES), open = true;
        glColor4f(k * v.avg[0], k * v.avg[1], k * v.avg[2], 0.6f);
        glVertex3f(px, gy, pz);
        glVertex3f(px, gy + v.grassh, pz);
    }
    if (open) glEnd();
}

void DrawGrassPatch(int box, int x0, int z0, int step)
{
    if (!drawablebox(box)) return;
    const massboxrec &b = massbox[box];
    int first = modelof(b.first);
    if (first < 0) return;
    // The whole patch is drawn with the first tuft's texture, so the tufts of a box have to share
    // it. The texture must exist by now; DrawGrassField makes it beforehand.
    BindModelTex(unsigned(vmod[first].bbgl));
    // Shifts the wave a little from cell to cell, so that it runs across the field instead of
    // moving all patches together.
    float f = 0.2f * float(z0) + 0.25f * float(x0);
    // The wave is the patch's; only the gust changes from tuft to tuft.
    float wave = std::sin(wind.phase + f) * 0.05f + 0.025f;
    // Follows the tuft's number, so a tuft keeps its gust when the step changes. At steps of 4 and
    // more, all drawn tufts of a patch share one.
    int m = box + b.first;
    colours col;
    glBegin(GL_QUADS);
    // The step must be at least 1 here, with no guard as in DrawGrass; DrawGrassField passes 1 to
    // 32.
    for (int i = 0; i < b.count; i += step, m += step) {
        int n = b.first + i, mod = modelof(n);
        if (mod < 0) continue;
        const massobjrec &o = massobj[n];
        const float *bb = vmod[mod].bb;
        float sway = (wave + wind.gust[m % 4] * 0.15f + 0.05f) * wind.strength;
        float px = x0 + o.x, pz = z0 + o.z, gy = HfHeight(px, pz), s = o.scale;
        // The top sinks by a tenth of the sway as the tuft leans over, while the bottom corners
        // stay put.
        float top = gy + s * bb[3] - 0.1f * sway, bottom = gy + s * bb[2];
        col.set(o.bright, o.bright, o.bright, 1);
        glTexCoord2f(bb[4], bb[7]);
        glVertex3f(px + sway + o.ext[0], top, pz + o.ext[2]);
        glTexCoord2f(bb[4], bb[6]);
        glVertex3f(px + o.ext[0], bottom, pz + o.ext[2]);
        glTexCoord2f(bb[5], bb[6]);
        glVertex3f(px + o.ext[1], bottom, pz + o.ext[3]);
        glTexCoord2f(bb[5], bb[7]);
        glVertex3f(px + sway + o.ext[1], top, pz + o.ext[3]);
    }
    glEnd();
}

void DrawGrassField(float camx, float camy, float camz, int xmin, int zmin, int xmax, int zmax)
{
    // Made before any patch is drawn, because DrawGrassPatch binds a billboard but does not make
    // one.
    for (int k : {VK_GRASS, VK_DRYGRASS})
        if (vegbase >= 0 && vegbase + k <= highestvmod) MakeSimpleBillboard(vegbase + k);
    ModelGLState();
    SetModelMode(2);
    float r = detaildist.vegetation;
    if (r <= 0 || hfield.width < 1 || hfield.depth < 1) return;
    float h = r;
    // Fog shortens only the searched rectangle: with a radius of 25 and a fog end of 15 it reaches
    // 17 cells. The thinning below still goes by the full radius.
    if (skyfog.fog && !settings.fastgrx && skyfog.fogend + 2 < h) h = skyfog.fogend + 2;
    // Clamps before converting, so a cell number stays within the field and within grassmap's
    // rows.
    auto bound = [](float v, int top) { return v < 0 ? 0 : v > float(top) ? top : int(v); };
    int x0 = bound(std::fmax(float(xmin - 15), camx - h), hfield.width - 1);
    int x1 = bound(std::fmin(float(xmax + 1), camx + h), hfield.width - 1);
    int z0 = bound(std::fmax(float(zmin - 15), camz - h), hfield.depth - 1);
    int z1 = bound(std::fmin(float(zmax + 1), camz + h), hfield.depth - 1);
    gview.begin();
    float y = yaw(), r2 = r * r;
    // The yaw picks the order of the cells. At 0, z is the outer loop and runs up while x runs
    // down; at 100, x is the outer loop and both run down.
    bool zdown = y < -90 || y >= 90, xup = y < 0 || y >= 180, zouter = std::fabs(y) <= 45 || std::fabs(y) >= 135;
    auto patch = [&](int x, int z) {
        int box = grassmap[x][z];
        if (box <= 0) return;
        // Squared distances are compared throughout, which spares a root for each cell. This test
        // also comes before the dearer one against the view.
        float d2 = (camx - float(x)) * (camx - float(x)) + (camz - float(z)) * (camz - float(z));
        if (d2 >= r2) return;
        if (gview.outside(box, x, z)) return;
        // Patches thin out with distance. With a radius of 25 all tufts are drawn within about 2.2
        // cells, and only one in 32 beyond about 17.7.
        int step = d2 < r2 / 128 ? 1 : d2 < r2 / 32 ? 2 : d2 < r2 / 8 ? 4 : d2 < r2 / 4 ? 8 : d2 < r2 / 2 ? 16 : 32;
        DrawGrassPatch(box, x, z, step);
    };
    int zs = zdown ? z1 : z0, zd = zdown ? -1 : 1, xs = xup ? x0 : x1, xd = xup ? 1 : -1;
    int nz = z1 - z0 + 1, nx = x1 - x0 + 1;
    if (zouter) {
        for (int i = 0, z = zs; i < nz; i++, z += zd)
            for (int j = 0, x = xs; j < nx; j++, x += xd) patch(x, z);
    } else {
        for (int j = 0, x = xs; j < nx; j++, x += xd)
            for (int i = 0, z = zs; i < nz; i++, z += zd) patch(x, z);
    }
    // The last tuft's brightness would otherwise tint whatever is drawn next.
    glColor4f(1, 1, 1, 1);
    // The models bound their textures past the bind cache.
    UnbindTex();
    // Cleared along with the binding, since DSMB compares against it to decide whether to bind.
    vmodtex = 0;
    (void)camy;
}

void UpdateWind(float seconds)
{
    // The hook may be unset, which counts as not paused. While paused the wind stands still and
    // draws no random numbers.
    if (scenehooks.paused && scenehooks.paused()) return;
    wind.time += seconds;
    for (float &g : wind.gust) {
        // A random walk of at most 0.75 a second either way. The clamp to 0..1 is what the sway
        // limit in grassview::bound relies on.
        g += (dvfrnd() - 0.5f) * seconds * 1.5f;
        g = g < 0 ? 0 : g > 1 ? 1 : g;
    }
    wind.phase += dvfrnd() * seconds * 8;
    // One turn is enough to take off as long as a step stays under 6.283 / 8, about 0.78 seconds.
    if (wind.phase > 6.283f) wind.phase -= 6.283f;
}

// Fits the scene's hook, which passes no arguments, by taking the eye's position and the visible
// tiles from the globals.
static void grass()
{
    DrawGrassField(camera.x, camera.y + camera.eyeheight, camera.z, visibletiles.minx, visibletiles.minz,
                   visibletiles.maxx, visibletiles.maxz);
}

// The variable exists for its initialiser: the calls run during static initialisation, and the
// comma expression ends in 0 to give it a value.
[[maybe_unused]] static const int registered =
    (SetGLOwner(GLO_VEGETATION, InitMassBoxes, nullptr, nullptr), scenehooks.grass = grass, scenehooks.wind = UpdateWind,
     0);
