// Reading model files into the tables, and emptying the tables again.
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/base/binio.h"
#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/mem.h"
#include "gfx/models/vantle.h"

vmodrec vmod[MAXVMODS];
vtexrec vtex[MAXVTEX];
int highestvmod = -1, highestvtex = -1;
int vegbase = -1;

namespace {

constexpr int TRIBYTES = 100;  // 9 + 9 floats, a texture number, 6 floats

// A file held in memory and read from the front; what it lacks at its end
// reads as zero bytes, as the file readers of the program do.
struct cursor {
    const uint8_t *p;
    size_t size, at = 0;
    size_t left() const { return at < size ? size - at : 0; }
    int32_t i32()
    {
        uint8_t b[4] = {0, 0, 0, 0};
        for (int k = 0; k < 4; k++)
            if (at + k < size) b[k] = p[at + k];
        at += 4;
        return int32_t(peek_u32_le(b));
    }
    float f32()
    {
        uint32_t u = uint32_t(i32());
        float v;
        memcpy(&v, &u, 4);
        return v;
    }
    void floats(float *dst, int n)
    {
        for (int k = 0; k < n; k++) dst[k] = f32();
    }
    uint8_t byte() { return at < size ? p[at++] : (at++, 0); }
};

void *block(int64_t n)
{
    void *b = n <= INT32_MAX ? mytrymalloc(int(n)) : nullptr;
    if (!b) fatal("out of memory");
    return b;
}

// One pass over the file after its version. With apply clear it only
// judges what the reader would take, leaving the tables alone, and returns
// why the file is refused (null when it is not). With apply set it fills
// the tables as the file says and returns null on success, else the check
// that failed; the rows read before it stay.
const char *walk(cursor &c, int version, bool apply, int *first)
{
    int modbase = highestvmod, texbase = highestvtex;
    int n = c.i32();
    if (n < -1 || int64_t(modbase) + n + 1 >= MAXVMODS) return "too many models";
    int top = modbase + n + 1;
    if (apply) {
        highestvmod = top;
        dbgprint1("Vantle highestvmod %d (filemods %d)\n", highestvmod, n + 1);
    }
    for (int m = modbase + 1; m <= top; m++) {
        char name[VMODNAME] = "?";
        if (version >= 1030) {
            for (int k = 0;; k++) {
                if (c.left() == 0) return "a name runs past the end";
                char ch = char(c.byte() ^ STRMASK);
                if (ch == 0) break;
                if (k >= VMODNAME - 1) return "a name is longer than 27 characters";
                name[k] = ch;
                name[k + 1] = 0;
            }
        }
        int flags = c.i32();
        int ntri = c.i32();
        int viewclass = version >= 1011 ? c.i32() : 1;
        if (ntri < 0 || int64_t(ntri) * TRIBYTES > int64_t(c.left())) return "a triangle count beyond the bytes left";
        if (!apply) {
            c.at += size_t(ntri) * TRIBYTES;
            if (version >= 1040 && c.i32() > 0) c.at += 20;
            continue;
        }
        vmodrec &v = vmod[m];
        memset(&v, 0, sizeof v);
        memcpy(v.name, name, sizeof name);
        v.flags = flags;
        v.ntri = ntri;
        v.viewclass = viewclass;
        v.pos = static_cast<float *>(block(int64_t(ntri) * 36));
        v.nrm = static_cast<float *>(block(int64_t(ntri) * 36));
        v.tex = static_cast<int32_t *>(block(int64_t(ntri) * 4));
        v.uv = static_cast<float *>(block(int64_t(ntri) * 24));
        for (int t = 0; t < ntri; t++) {
            c.floats(v.pos + 9 * t, 9);
            c.floats(v.nrm + 9 * t, 9);
            // Texture numbers count the file's own textures from 0.
            v.tex[t] = c.i32() + texbase + 1;
            c.floats(v.uv + 6 * t, 6);
        }
        v.bbkind = BB_NONE;
        v.bbtex = -1;
        if (version >= 1040) {
            v.bbkind = c.i32();
            if (v.bbkind > 0) {
                v.bbtex = c.i32();
                c.floats(v.bbrect, 4);
            }
        }
        v.nlists = -1;
    }
    if (c.i32() != V3FCHECK) {
        if (!apply) return nullptr;
        dbgprint1("bad check1\n");
        return "bad check1";
    }
    int t = c.i32();
    if (t < -1 || int64_t(texbase) + t + 1 >= MAXVTEX) return "too many textures";
    int ttop = texbase + t + 1;
    if (apply) {
        highestvtex = ttop;
        dbgprint1("Vantle highestvtex %d (filevtex %d)\n", highestvtex, t + 1);
    }
    for (int r = texbase + 1; r <= ttop; r++) {
        int w = c.i32();
        vtexrec tx{};
        tx.w = w;
        if (w > 0) {
            tx.h = c.i32();
            int64_t bytes = int64_t(w) * (tx.h > 0 ? tx.h : 0) * 4;
            if (int64_t(53) + bytes > int64_t(c.left())) return "a texture beyond the bytes left";
            c.floats(tx.mat, 13);
            tx.alpha = c.byte();
            if (apply) {
                tx.px = static_cast<uint8_t *>(block(bytes));
                memcpy(tx.px, c.p + c.at, size_t(bytes));
            }
            c.at += size_t(bytes);
        }
        if (apply) vtex[r] = tx;
    }
    if (c.i32() != V3FCHECK) {
        if (!apply) return nullptr;
        dbgprint1("bad check2\n");
        return "bad check2";
    }
    if (apply) *first = modbase + 1;
    return nullptr;
}

}  // namespace

int ReadVantle(const char *path)
{
    FILE *f = fopen(path, "rb");
    if (!f) {
        dbgprint1("Can't open file (%s)\n", path);
        return -1;
    }
    std::vector<uint8_t> bytes;
    uint8_t buf[65536];
    for (size_t got; (got = fread(buf, 1, sizeof buf, f)) > 0;) bytes.insert(bytes.end(), buf, buf + got);
    fclose(f);
    if (bytes.size() < 3 || bytes[0] != 0xFA || bytes[1] != 0xF9 || bytes[2] != 0xFA) {
        dbgprint1("Not a vantle file (%s)\n", path);
        return -1;
    }
    cursor c{bytes.data(), bytes.size(), 6};
    int version = c.i32();
    dbgprint1("Vantle file version %d\n", version);
    fatalif(version > V3FVERSION, "Vantle file is too new\n");

    // The whole file is judged before a row changes, so that a file the
    // tables cannot hold leaves them as they were.
    cursor judge = c;
    if (const char *why = walk(judge, version, false, nullptr)) {
        dbgprint("Vantle file %s refused: %s\n", path, why);
        return -1;
    }
    int first = -1;
    if (walk(c, version, true, &first)) return -1;
    return first;
}

int LoadVantle(const char *path)
{
    uint32_t t0 = getticks();
    if (highestvmod >= 0 || highestvtex >= 0) DeinitVantleModel();
    int r = ReadVantle(path);
    dbgprint1("LoadVantle, time %d\n", int(getticks() - t0));
    return r >= 0;
}

void DeinitVantleModel()
{
    dbgprint1("DeinitVantleModel %d %d\n", highestvmod, highestvtex);
    FreeModelGL();
    for (int t = 0; t <= highestvtex; t++) {
        if (vtex[t].px) myfree(vtex[t].px);
        vtex[t] = {};
    }
    highestvtex = -1;
    for (int m = highestvmod; m >= 0; m--) delmod(m);
    highestvmod = -1;
}

void ScaleVmod(int m, float f)
{
    if (m < 0 || m > highestvmod) return;
    vmodrec &v = vmod[m];
    for (int k = 0; k < 9 * v.ntri; k++) v.pos[k] *= f;
    for (float &b : v.bbrect) b *= f;
}

void ScaleVmods(float f)
{
    for (int m = 0; m <= highestvmod; m++) ScaleVmod(m, f);
}
