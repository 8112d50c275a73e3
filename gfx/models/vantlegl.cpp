// The models' GL side: textures made from the rows, display lists compiled
// per texture, the drawing modes and the billboards.
#include <SDL_opengl.h>
#include <cstring>
#include <initializer_list>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "gfx/gl/bindtex.h"
#include "gfx/gl/glsetup.h"
#include "gfx/gl/texture.h"
#include "gfx/image/image.h"
#include "gfx/models/vantle.h"

// Last mode SetModelMode put into GL, kept so that a repeated mode costs nothing. -1 stands for an
// unknown state and makes the next call set its mode in full.
int vmodmode = -1;
unsigned vmodtex = 0;

namespace {

void material(float amb, float dif, float spec, float shininess)
{
    const GLfloat a[] = {amb, amb, amb, 1}, d[] = {dif, dif, dif, 1}, s[] = {spec, spec, spec, 1};
    glMaterialfv(GL_FRONT, GL_AMBIENT, a);
    glMaterialfv(GL_FRONT, GL_DIFFUSE, d);
    glMaterialfv(GL_FRONT, GL_SPECULAR, s);
    glMaterialf(GL_FRONT, GL_SHININESS, shininess);
}

// Ending at -1 rather than 0 matters: drawable takes -1 as not compiled and builds the lists
// again, while 0 means compiled with nothing to draw. The loop does nothing at either value.
void freelists(vmodrec &v)
{
    for (int i = 0; i < v.nlists; i++) {
        fatalif(v.listdl[i] == 0, "delmod: trying to delete dl 0");
        glDeleteLists(GLuint(v.listdl[i]), 1);
    }
    for (int32_t **a : {&v.listmode, &v.listtex, &v.listdl})
        if (*a) {
            myfree(*a);
            *a = nullptr;
        }
    v.nlists = -1;
}

void deletetex(int32_t *name)
{
    if (!*name) return;
    GLuint id = GLuint(*name);
    glDeleteTextures(1, &id);
    // A billboard shows a texture row's texture: neither may keep the name.
    for (int t = 0; t <= highestvtex; t++)
        if (vtex[t].gl == *name) vtex[t].gl = 0;
    for (int m = 0; m <= highestvmod; m++)
        if (vmod[m].bbgl == *name) vmod[m].bbgl = 0;
    // GL may give a deleted name out again, and a stale vmodtex would then make BindModelTex skip
    // a bind it needs.
    if (vmodtex == id) vmodtex = 0;
    *name = 0;
}

}  // namespace

// Empties row m without moving the others. Zero triangles mark it free, and the last loop lowers
// highestvmod past free rows at the end: with rows 0 to 5 filled, delmod(4) leaves highestvmod at
// 5 and delmod(5) then takes it to 3.
void delmod(int m)
{
    if (m < 0 || m >= MAXVMODS) return;
    vmodrec &v = vmod[m];
    v.name[0] = 0;
    for (float **a : {&v.pos, &v.nrm, &v.uv})
        if (*a) {
            myfree(*a);
            *a = nullptr;
        }
    if (v.tex) {
        myfree(v.tex);
        v.tex = nullptr;
    }
    v.ntri = 0;
    freelists(v);
    deletetex(&v.bbgl);
    while (highestvmod >= 0 && vmod[highestvmod].ntri <= 0) highestvmod--;
}

// The rows keep their triangles and pixels, so the models can be drawn again afterwards: names of
// 0 and nlists of -1 make the next draw create textures and compile lists anew.
void FreeModelGL()
{
    for (int t = 0; t <= highestvtex; t++) deletetex(&vtex[t].gl);
    for (int m = 0; m <= highestvmod; m++) {
        freelists(vmod[m]);
        deletetex(&vmod[m].bbgl);
    }
    vmodtex = 0;
    vmodmode = -1;
}

// Makes the texture of row t once; a row with a name already or without a picture is left alone.
// Halving happens at most twice: with modeltexmax 256, 1024 by 512 ends at 256 by 128, but 2048 by
// 2048 ends at 512 by 512.
void CrTexObj(int t)
{
    fatalif(t < 0 || t >= MAXVTEX, "CrTexObj");
    vtexrec &x = vtex[t];
    if (x.w < 1 || x.gl) return;
    dbgprint2("Create Texture for TexObj %d, w%d h%d data%d alpha%d\n", t, x.w, x.h, x.px != nullptr, x.alpha);
    int w = x.w, h = x.h;
    uint8_t *px = x.px, *half = nullptr;
    bool limited = modeltexmax > 0;
    if (vantle_texshrink > 0 || (limited && (w > modeltexmax || h > modeltexmax))) {
        half = static_cast<uint8_t *>(mymalloc((w / 2) * (h / 2) * 4));
        halveimg32d(px, w, h, half);
        w /= 2, h /= 2;
        if (vantle_texshrink > 1 || (limited && (w > modeltexmax || h > modeltexmax))) {
            halveimg32(half, w, h);
            w /= 2, h /= 2;
        }
        px = half;
    } else if (x.alpha) {
        // The texture maker recolours what alpha hides; the row keeps its
        // pixels as read.
        half = static_cast<uint8_t *>(mymalloc(w * h * 4));
        memcpy(half, x.px, size_t(w) * h * 4);
        px = half;
    }
    // The switch is global, so it is set for this one call and put back for other textures.
    int keep = texsw.economy;
    texsw.economy = texecon.models;
    unsigned name = RGBA2Tex(w, h, px, x.alpha, 1);
    texsw.economy = keep;
    fatalif(name == 0, "failed to created texture object");
    // A software renderer would decode the packed texels at every fetch,
    // thousands of grass tufts and trees a frame: it keeps the picture
    // they decode to.
    if (texecon.models && SoftwareSampling()) UnpackTexture(name, x.alpha);
    x.gl = int32_t(name);
    if (half) myfree(half);
    // Making a texture binds it: the model drawing goes on with its own,
    // anyone else with what the bind cache holds.
    if (vmodtex) glBindTexture(GL_TEXTURE_2D, vmodtex);
    else RestoreBinding();
    dbgprint2("success\n");
}

// Texture numbers outside the table are passed over, and OptimizeVmod leaves their triangles out
// too. A row with width below 1 still has name 0 afterwards, and OptimizeVmod stops the program on
// that.
void MakeModTex(int m)
{
    const vmodrec &v = vmod[m];
    for (int i = 0; i < v.ntri; i++) {
        int t = v.tex[i];
        if (t >= 0 && t <= highestvtex && !vtex[t].gl) CrTexObj(t);
    }
}

// The average colour comes from the picture of the first triangle, or is mid grey without one. The
// grass height is 0.8 of the highest vertex: a top at 1.5 gives 1.2.
void CLS(int m)
{
    vmodrec &v = vmod[m];
    fatalif(!v.pos, "CLS: no good model");
    int t = v.ntri > 0 ? v.tex[0] : -1;
    if (t >= 0 && t <= highestvtex && vtex[t].px && vtex[t].w > 0 && vtex[t].h > 0) {
        int r, g, b, a;
        AvgCol32(vtex[t].px, vtex[t].w, vtex[t].h, &r, &g, &b, &a);
        v.avg[0] = r / 255.0f, v.avg[1] = g / 255.0f, v.avg[2] = b / 255.0f;
    } else {
        v.avg[0] = v.avg[1] = v.avg[2] = 0.5f;
    }
    float top = 0;
    for (int i = 0; i < 3 * v.ntri; i++)
        if (v.pos[3 * i + 1] > top) top = v.pos[3 * i + 1];
    v.grassh = 0.8f * top;
}

// Cuts the fully transparent left, right and top margins off the rectangle made by triangles first
// and first + 1, moving corners and texture coordinates together. With 8 clear columns out of 64
// on the left, fl is 0.125: u goes from 0 to 0.125, and x from -1 to -0.75 on a rectangle 2 wide.
// The bottom edge is not moved.
void trimmodrect(int m, int first, int t)
{
    vmodrec &v = vmod[m];
    const vtexrec &x = vtex[t];
    int W = x.w, H = x.h;
    float lo[5], hi[5];  // u, v, x, y, z
    for (int k = 0; k < 5; k++) lo[k] = 1e30f, hi[k] = -1e30f;
    for (int i = 0; i < 6; i++) {
        const float *p = v.pos + 9 * first + 3 * i, *uv = v.uv + 6 * first + 2 * i;
        const float val[5] = {uv[0], uv[1], p[0], p[1], p[2]};
        for (int k = 0; k < 5; k++) {
            if (val[k] < lo[k]) lo[k] = val[k];
            if (val[k] > hi[k]) hi[k] = val[k];
        }
    }
    auto limit = [](int c, int n) { return c < 0 ? 0 : c > n - 1 ? n - 1 : c; };
    // Coordinates outside the picture read no pixel outside it.
    int lc = limit(int(lo[0] * W), W), rc = limit(int(hi[0] * W + 0.99f), W);
    int br = limit(int(lo[1] * H), H), tr = limit(int(hi[1] * H + 0.99f), H);
    auto alpha = [&](int c, int r) { return x.px[(size_t(r) * W + c) * 4 + 3]; };
    auto clearcol = [&](int c) {
        for (int r = br; r <= tr; r++)
            if (alpha(c, r)) return false;
        return true;
    };
    auto clearrow = [&](int r, int c0, int c1) {
        for (int c = c0; c <= c1; c++)
            if (alpha(c, r)) return false;
        return true;
    };
    // Columns cut from the left and right, and rows cut from the top. The column loops stop while
    // two are left, so a wholly transparent picture cannot shrink to no width.
    int L = 0, R = 0, T = 0;
    while (lc + 1 < rc && clearcol(lc)) lc++, L++;
    while (rc - 1 > lc && clearcol(rc)) rc--, R++;
    while (tr - 1 > 0 && clearrow(tr, lc, rc)) tr--, T++;
    dbgprint1("Trimvmod%d left %d right %d top %d\n", m, L, R, T);
    float fl = float(L) / W, fr = float(R) / W, ft = float(T) / H;
    for (int i = 0; i < 6; i++) {
        float *p = v.pos + 9 * first + 3 * i, *uv = v.uv + 6 * first + 2 * i;
        // Exact comparison works because lo and hi are copies of these same floats.
        if (uv[0] == lo[0]) uv[0] += fl;
        else if (uv[0] == hi[0]) uv[0] -= fr;
        if (uv[1] == hi[1]) uv[1] -= ft;
        for (int k : {0, 2}) {
            int e = k == 0 ? 2 : 4;
            float ext = hi[e] - lo[e];
            if (p[k] == lo[e]) p[k] += ext * fl;
            else if (p[k] == hi[e]) p[k] -= ext * fr;
        }
        if (p[1] == hi[3]) p[1] -= (hi[3] - lo[3]) * ft;
    }
}

// Only two-sided models of 4 to 6 triangles are cut, taken as two rectangles: triangles 0 and 1,
// then 2 and 3. Both are judged by the picture of triangle 0, and triangles 4 and 5 stay as they
// are.
void trimmod(int m)
{
    const vmodrec &v = vmod[m];
    if (!(v.flags & VM_TWOSIDED) || v.ntri < 4 || v.ntri > 6) return;
    int t = v.tex[0];
    if (t < 0 || t > highestvtex || !vtex[t].px || vtex[t].w < 1 || vtex[t].h < 1) return;
    trimmodrect(m, 0, t);
    trimmodrect(m, 2, t);
}

// Compiles one display list per texture used, so that drawing binds each texture once: triangles
// of textures 3 and 7 give k = 2. It works only while nlists is -1, so a second call does nothing.
void OptimizeVmod(int m)
{
    if (m < 0 || m > highestvmod || vmod[m].nlists != -1) return;
    vmodrec &v = vmod[m];
    MakeModTex(m);
    // Trimming has to come before the lists are compiled, as they keep the coordinates of that
    // moment, and before CLS, which measures the height that is left.
    trimmod(m);
    CLS(m);
    static bool used[MAXVTEX];
    memset(used, 0, sizeof used);
    for (int i = 0; i < v.ntri; i++)
        if (v.tex[i] >= 0 && v.tex[i] <= highestvtex) used[v.tex[i]] = true;
    int k = 0;
    for (int t = 0; t <= highestvtex; t++)
        if (used[t]) {
            dbgprint2("model %d, uses tex %d\n", m, t);
            k++;
        }
    dbgprint1("Optimizing Model %d, %d textures\n", m, k);
    if (k == 0) {
        v.nlists = 0;
        return;
    }
    v.listmode = static_cast<int32_t *>(mymalloc(4 * k));
    v.listtex = static_cast<int32_t *>(mymalloc(4 * k));
    v.listdl = static_cast<int32_t *>(mymalloc(4 * k));
    int l = 0;
    for (int t = 0; t <= highestvtex; t++) {
        if (!used[t]) continue;
        fatalif(l >= k, "OptimizeVmod: error");
        fatalif(!vtex[t].gl, "OptimizeVmod: tex not created");
        int mode = v.flags & VM_TWOSIDED ? 2 : vtex[t].mat[8] >= 0.22f ? 1 : 0;
        GLuint dl = glGenLists(1);
        glNewList(dl, GL_COMPILE);
        glBegin(GL_TRIANGLES);
        for (int i = 0; i < v.ntri; i++) {
            if (v.tex[i] != t) continue;
            for (int c = 0; c < 3; c++) {
                // Mode 2 is unlit, so its lists carry no normals; drawn in a lit mode through
                // DrawVmodRS they would take whatever normal was set last.
                if (mode != 2) glNormal3fv(v.nrm + 9 * i + 3 * c);
                glTexCoord2fv(v.uv + 6 * i + 2 * c);
                glVertex3fv(v.pos + 9 * i + 3 * c);
            }
        }
        glEnd();
        glEndList();
        v.listmode[l] = mode;
        // The GL name is stored, not the row number, so a texture made anew needs the lists built
        // anew.
        v.listtex[l] = vtex[t].gl;
        v.listdl[l] = int32_t(dl);
        l++;
    }
    v.nlists = k;
}

// Call this before drawing models after other GL work. SetModelMode and BindModelTex issue only
// changes against vmodmode and vmodtex, so GL and these two records must start from the same known
// state.
void ModelGLState()
{
    UnbindTex();
    glColor4f(1, 1, 1, 1);
    vmodmode = -1;
    glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, GL_FALSE);
    glDisable(GL_TEXTURE_2D);
    vmodtex = 0;
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
}

void SetModelMode(int mode)
{
    if (mode == vmodmode) return;
    int prev = vmodmode;
    // Mode 7 alone stops depth writes, so leaving it turns them on again; otherwise later models
    // would not hide what lies behind them.
    if (prev == 7) glDepthMask(GL_TRUE);
    switch (mode) {
    case 0:
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        // Modes 0 and 5 share culling and material.
        if (prev != 5) {
            glEnable(GL_CULL_FACE);
            material(0.5f, 0.4f, 0.1f, 0);
        }
        glEnable(GL_LIGHTING);
        break;
    case 1:
        glEnable(GL_CULL_FACE);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_BLEND);
        material(0.5f, 0.25f, 0.25f, 75);
        glEnable(GL_LIGHTING);
        break;
    case 2:
    case 3:
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glEnable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        if (mode == 3) glEnable(GL_LINE_SMOOTH);
        break;
    case 5:
        glEnable(GL_ALPHA_TEST);
        glEnable(GL_BLEND);
        if (prev != 0) {
            glEnable(GL_CULL_FACE);
            material(0.5f, 0.4f, 0.1f, 0);
        }
        glDisable(GL_LIGHTING);
        break;
    case 6:
        glDisable(GL_CULL_FACE);
        glEnable(GL_BLEND);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_LIGHTING);
        glDisable(GL_LINE_SMOOTH);
        break;
    case 7:
        glEnable(GL_BLEND);
        glDisable(GL_LIGHTING);
        glDisable(GL_ALPHA_TEST);
        glDisable(GL_CULL_FACE);
        glDepthMask(GL_FALSE);
        break;
    default: break;
    }
    vmodmode = mode;
}

void BindModelTex(unsigned gltex)
{
    if (gltex == vmodtex) return;
    if (!gltex) {
        glDisable(GL_TEXTURE_2D);
    } else {
        if (!vmodtex) glEnable(GL_TEXTURE_2D);
        glBindTexture(GL_TEXTURE_2D, gltex);
    }
    vmodtex = gltex;
}

// Compiles on first use, so a first draw must not happen between glBegin and glEnd or while
// another display list is being compiled.
static bool drawable(int m)
{
    if (m < 0 || m > highestvmod) return false;
    if (vmod[m].nlists == -1) OptimizeVmod(m);
    return true;
}

void DrawVmod(int m)
{
    if (!drawable(m)) {
        dbgprint2("*** Failed to draw vmod %d\n", m);
        return;
    }
    const vmodrec &v = vmod[m];
    for (int i = 0; i < v.nlists; i++) {
        SetModelMode(v.listmode[i]);
        BindModelTex(unsigned(v.listtex[i]));
        glCallList(GLuint(v.listdl[i]));
    }
}

void DrawVmodRS(int m, int mode)
{
    if (!drawable(m)) {
        dbgprint2("*** Failed to draw vmod %d %d\n", m, mode);
        return;
    }
    const vmodrec &v = vmod[m];
    SetModelMode(mode);
    for (int i = 0; i < v.nlists; i++) {
        BindModelTex(unsigned(v.listtex[i]));
        glCallList(GLuint(v.listdl[i]));
    }
}

void DrawVmodDL(int m)
{
    if (!drawable(m)) return;
    const vmodrec &v = vmod[m];
    // The list arrays are not allocated for a model without lists.
    if (v.nlists < 1) return;
    SetModelMode(v.listmode[0]);
    BindModelTex(unsigned(v.listtex[0]));
    glCallList(GLuint(v.listdl[0]));
}

// Takes the model's first rectangle: bb holds left and right x, bottom and top y, then u and v in
// the same order. A model compiled earlier gives its trimmed rectangle.
void MakeSimpleBillboard(int m)
{
    fatalif(m < 0 || m > highestvmod, "MSB: bad nr");
    vmodrec &v = vmod[m];
    if (v.bbgl || v.ntri < 2 || !v.pos) return;
    int t = v.tex[0];
    fatalif(t < 0 || t > highestvtex, "MakeSimpleBillboard: error");
    dbgprint1("MakeSimpleBillboard %d (%s) tex %d\n", m, v.name, t);
    CrTexObj(t);
    v.bbgl = vtex[t].gl;
    const float *p = v.pos, *uv = v.uv;
    // Vertex 0 is the left bottom corner, vertex 2 the right top.
    const float bb[8] = {p[0], p[6], p[1], p[7], uv[0], uv[4], uv[1], uv[5]};
    memcpy(v.bb, bb, sizeof bb);
}

void MakeLODBillboard(int m)
{
    fatalif(m < 0 || m > highestvmod, "MLODB: bad nr");
    vmodrec &v = vmod[m];
    if (v.bbgl || (v.bbkind != BB_TURNS && v.bbkind != BB_FACES)) return;
    int t = v.bbtex;
    fatalif(t < 0 || t > highestvtex, "MakeSimpleBillboard: error");
    dbgprint1("MakeLODBillboard %d (%s) tex %d\n", m, v.name, t);
    CrTexObj(t);
    v.bbgl = vtex[t].gl;
    const float bb[8] = {v.bbrect[0], v.bbrect[1], v.bbrect[2], v.bbrect[3], 0, 1, 0, 1};
    memcpy(v.bb, bb, sizeof bb);
}

// Builds the billboard at its first drawing, with VM_TRIBB taking precedence over bbkind. The quad
// lies in the plane z = 0, so the caller's matrix must place and turn it.
void DrawBillboard(int m)
{
    vmodrec &v = vmod[m];
    if (!v.bbgl) {
        if (v.flags & VM_TRIBB) MakeSimpleBillboard(m);
        else if (v.bbkind > 0) MakeLODBillboard(m);
    }
    if (!v.bbgl) return;
    SetModelMode(2);
    BindModelTex(unsigned(v.bbgl));
    const float *b = v.bb;
    glBegin(GL_QUADS);
    glTexCoord2f(b[4], b[7]);
    glVertex3f(b[0], b[3], 0);
    glTexCoord2f(b[4], b[6]);
    glVertex3f(b[0], b[2], 0);
    glTexCoord2f(b[5], b[6]);
    glVertex3f(b[1], b[2], 0);
    glTexCoord2f(b[5], b[7]);
    glVertex3f(b[1], b[3], 0);
    glEnd();
}
