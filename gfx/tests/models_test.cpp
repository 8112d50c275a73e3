// The model library: model files read into the tables (old versions, the
// checks, the files refused whole, a second file after the first), the
// generated files, and the models compiled and drawn in a GL window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "core/base/notice.h"
#include "core/base/settings.h"
#include "core/tests/scratchdir.h"
#include "gfx/gl/glsetup.h"
#include "gfx/gl/texture.h"
#include "gfx/models/vantle.h"
#include "gfx/tests/modelgl.h"
#include "gfx/window/window.h"
#include "tools/gendata/modelcat.h"
// The model writer of the data generators, compiled in here so that its
// files can be read back by the program's reader.
#include "tools/gendata/v3fwriter.cpp"

namespace {

std::string datadir()
{
    std::string b = SOV3_BINARY;
    return b.substr(0, b.rfind('/')) + "/data";
}

// A quad of two triangles in the x-y plane from (x0, y0) to (x1, y1),
// textured with the file's texture tex, showing the picture whole; corner
// 0 of the first triangle is the lower left, corner 2 the upper right.
void quad(V3fModel &m, float x0, float y0, float x1, float y1, int tex)
{
    V3fTri a, b;
    const float pa[9] = {x0, y0, 0, x1, y0, 0, x1, y1, 0}, ua[6] = {0, 0, 1, 0, 1, 1};
    const float pb[9] = {x0, y0, 0, x1, y1, 0, x0, y1, 0}, ub[6] = {0, 0, 1, 1, 0, 1};
    for (int k = 0; k < 9; k++) a.pos[k] = pa[k], b.pos[k] = pb[k], a.nrm[k] = b.nrm[k] = k % 3 == 2;
    for (int k = 0; k < 6; k++) a.uv[k] = ua[k], b.uv[k] = ub[k];
    a.tex = b.tex = tex;
    m.tris.push_back(a);
    m.tris.push_back(b);
}

V3fModel model(const std::string &name, int tex = 0)
{
    V3fModel m;
    m.name = name;
    m.viewclass = 2;
    quad(m, -1, 0, 1, 2, tex);
    return m;
}

V3fTexture solid(int w, int h, uint8_t r, uint8_t g, uint8_t b, uint8_t a = 255)
{
    V3fTexture t;
    t.w = w, t.h = h;
    for (int i = 0; i < w * h; i++) t.rgba.insert(t.rgba.end(), {r, g, b, a});
    return t;
}

struct ModelFiles : testing::Test {
    ScratchDir dir;
    // A test window may have left the generated models in the tables.
    void SetUp() override { DeinitVantleModel(); }
    void TearDown() override { DeinitVantleModel(); }
    std::string put(const std::string &bytes, const char *name = "m.v3f")
    {
        spit(dir.path(name), bytes);
        return dir.path(name);
    }
    // The byte offset of the first check in a file of these models.
    static size_t check1at(const std::vector<V3fModel> &models)
    {
        return v3ffile(models, {}).size() - 12;
    }
};

TEST_F(ModelFiles, OlderVersionsLeaveOutTheirFields)
{
    V3fModel m = model("cottage");
    m.bbkind = BB_TURNS;
    m.bbtex = 1;
    m.bbrect[0] = -1, m.bbrect[1] = 1, m.bbrect[2] = 0, m.bbrect[3] = 2;
    struct Case {
        int version;
        const char *name;
        int viewclass, bbkind, bbtex;
    } cases[] = {
        {1040, "cottage", 2, BB_TURNS, 1},
        {1039, "cottage", 2, BB_NONE, -1},
        {1029, "?", 2, BB_NONE, -1},
        {1010, "?", 1, BB_NONE, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.version);
        // A second model and a texture after the first tell a field read
        // that was not written: they would come out shifted.
        std::string f = v3ffile({m, model("barn", 1)}, {solid(2, 2, 10, 20, 30), solid(1, 1, 200, 0, 0)}, c.version);
        ASSERT_EQ(ReadVantle(put(f).c_str()), 0);
        ASSERT_EQ(highestvmod, 1);
        ASSERT_EQ(highestvtex, 1);
        EXPECT_STREQ(vmod[0].name, c.name);
        EXPECT_EQ(vmod[0].viewclass, c.viewclass);
        EXPECT_EQ(vmod[0].bbkind, c.bbkind);
        EXPECT_EQ(vmod[0].bbtex, c.bbtex);
        EXPECT_EQ(vmod[0].nlists, -1);
        EXPECT_EQ(vmod[1].ntri, 2);
        EXPECT_FLOAT_EQ(vmod[1].pos[7], 2.0f);
        EXPECT_EQ(vmod[1].tex[0], 1);
        EXPECT_EQ(vtex[1].px[0], 200);
        DeinitVantleModel();
    }
}

TEST_F(ModelFiles, AnEmptyTextureRecordIsOneNumber)
{
    V3fTexture empty;  // width 0
    std::string f = v3ffile({model("rock", 1)}, {empty, solid(2, 1, 1, 2, 3, 4)});
    ASSERT_EQ(ReadVantle(put(f).c_str()), 0);
    ASSERT_EQ(highestvtex, 1);
    EXPECT_EQ(vtex[0].w, 0);
    EXPECT_EQ(vtex[0].px, nullptr);
    EXPECT_EQ(vtex[1].w, 2);
    EXPECT_EQ(vtex[1].h, 1);
    EXPECT_EQ(vtex[1].px[7], 4);
}

// What the reader makes of broken and outsized files: -1 each time, and
// the tables as the Part's steps leave them.
TEST_F(ModelFiles, BrokenFiles)
{
    std::vector<V3fModel> two = {model("a"), model("b")};
    std::vector<V3fTexture> tex = {solid(2, 2, 9, 9, 9)};
    std::string good = v3ffile(two, tex);
    auto poke = [](std::string s, size_t at, int32_t v) {
        for (int k = 0; k < 4; k++) s[at + k] = char(uint32_t(v) >> (8 * k));
        return s;
    };
    std::vector<V3fModel> many(1001, V3fModel{});
    std::vector<V3fTexture> manytex(1001, solid(1, 1, 0, 0, 0));
    std::string longname = v3ffile({model(std::string(28, 'x'))}, tex);
    size_t ntri = 6 + 4 + 4 + 2 + 4;  // magic, version, count, name "a", flags
    struct Case {
        const char *what;
        std::string bytes;
        int models, textures;  // the highest rows afterwards
    } cases[] = {
        {"bad magic", "\xFA\xF9\xFB" + good.substr(3), 0, 0},
        {"too short for a magic", "\xFA\xF9", 0, 0},
        {"bad check 1: the models stay", poke(good, check1at(two), 5), 2, 0},
        {"bad check 2: the textures stay", poke(good, good.size() - 4, 5), 2, 1},
        {"a 1001st model", v3ffile(many, {}), 0, 0},
        {"a 1001st texture", v3ffile({}, manytex), 0, 0},
        {"a name of 28 characters", longname, 0, 0},
        {"more triangles than bytes", poke(good, ntri, 100), 0, 0},
        {"a negative triangle count", poke(good, ntri, -1), 0, 0},
        {"a picture past the end", good.substr(0, good.size() - 10), 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // A first file in the tables, which a refused file leaves alone.
        ASSERT_EQ(ReadVantle(put(v3ffile({model("kept")}, {solid(1, 1, 7, 7, 7)}), "kept.v3f").c_str()), 0);
        EXPECT_EQ(ReadVantle(put(c.bytes).c_str()), -1);
        EXPECT_EQ(highestvmod, c.models);
        EXPECT_EQ(highestvtex, c.textures);
        EXPECT_STREQ(vmod[0].name, "kept");
        EXPECT_EQ(vtex[0].px[0], 7);
        DeinitVantleModel();
    }
    EXPECT_EQ(ReadVantle(dir.path("none.v3f").c_str()), -1);
    EXPECT_EQ(highestvmod, -1);
    // A name of 27 characters is the longest kept.
    ASSERT_EQ(ReadVantle(put(v3ffile({model(std::string(27, 'y'))}, tex)).c_str()), 0);
    EXPECT_EQ(std::string(vmod[0].name), std::string(27, 'y'));
}

TEST_F(ModelFiles, ANewerVersionEndsTheProgram)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    std::string p = put(v3ffile({model("a")}, {}, 1041));
    EXPECT_EXIT(ReadVantle(p.c_str()), testing::ExitedWithCode(1), "Vantle file is too new");
}

// A second file's triangles name its own textures from 0, moved past the
// rows already there; its billboards name rows as they are.
TEST_F(ModelFiles, ASecondFileFollowsTheFirstsTextures)
{
    std::vector<V3fTexture> sixty(60, solid(1, 1, 5, 5, 5));
    ASSERT_EQ(ReadVantle(put(v3ffile({model("house")}, sixty), "main.v3f").c_str()), 0);
    V3fModel tree = model("tree", 0);
    tree.tris[1].tex = -1;
    tree.bbkind = BB_FACES;
    tree.bbtex = 61;
    EXPECT_EQ(ReadVantle(put(v3ffile({tree}, {solid(1, 1, 1, 1, 1), solid(1, 1, 2, 2, 2)})).c_str()), 1);
    EXPECT_EQ(highestvtex, 61);
    EXPECT_EQ(vmod[1].tex[0], 60);
    EXPECT_EQ(vmod[1].tex[1], 59);
    EXPECT_EQ(vmod[1].bbtex, 61);
    EXPECT_EQ(vtex[61].px[0], 2);
    // The first file's untextured triangles stay untextured.
    V3fModel bare = model("bare", -1);
    DeinitVantleModel();
    ASSERT_EQ(ReadVantle(put(v3ffile({bare}, {})).c_str()), 0);
    EXPECT_EQ(vmod[0].tex[0], -1);
}

// The two files the build makes: the main file's object types, then the 36
// vegetation kinds, every billboard a texture of its own file.
TEST_F(ModelFiles, TheGeneratedFilesLoad)
{
    ASSERT_EQ(LoadVantle((datadir() + "/sov3mod.v3f").c_str()), 1);
    int mainmods = highestvmod + 1, maintex = highestvtex + 1;
    EXPECT_EQ(mainmods, NOBJTYPES);
    float wall = vmod[OBJ_WALL].pos[1];
    ScaleVmods(0.5f);
    EXPECT_FLOAT_EQ(vmod[OBJ_WALL].pos[1], wall * 0.5f);
    int base = ReadVantle((datadir() + "/trees.v3f").c_str());
    ASSERT_EQ(base, mainmods);
    EXPECT_EQ(highestvmod + 1 - base, NVEGKINDS);
    for (int m = 0; m <= highestvmod; m++) {
        SCOPED_TRACE(vmod[m].name);
        bool veg = m >= base;
        int lo = veg ? maintex : 0, hi = veg ? highestvtex : maintex - 1;
        EXPECT_GT(vmod[m].ntri, 0);
        EXPECT_NE(vmod[m].name[0], 0);
        if (vmod[m].bbkind > 0) {
            EXPECT_GE(vmod[m].bbtex, lo);
            EXPECT_LE(vmod[m].bbtex, hi);
            EXPECT_LT(vmod[m].bbrect[0], vmod[m].bbrect[1]);
        }
        for (int t = 0; t < vmod[m].ntri; t++) {
            EXPECT_GE(vmod[m].tex[t], lo);
            EXPECT_LE(vmod[m].tex[t], hi);
        }
    }
    // The large pieces stand in as billboards far off; the tufts make theirs.
    for (int m : {OBJ_COTTAGE, OBJ_LONGHOUSE, OBJ_TOWERHOUSE, OBJ_BARN, OBJ_TOWER, OBJ_WALL, OBJ_CHIMNEY})
        EXPECT_EQ(vmod[m].bbkind, BB_TURNS) << vmod[m].name;
    for (int k : {VEG_GRASS, VEG_DRYGRASS}) {
        const vmodrec &v = vmod[base + k];
        EXPECT_TRUE(v.flags & VM_TWOSIDED && v.flags & VM_TRIBB);
        EXPECT_GE(v.ntri, 4);
        EXPECT_LE(v.ntri, 6);
        EXPECT_FLOAT_EQ(v.pos[0], -GRASSHALF);
        EXPECT_FLOAT_EQ(v.pos[6], GRASSHALF);
        EXPECT_FLOAT_EQ(v.pos[7], GRASSHIGH);
    }
}

// ---------------------------------------------------------------- compiled and drawn

struct ModelDrawing : ModelGL {
    void read(const std::vector<V3fModel> &models, const std::vector<V3fTexture> &textures)
    {
        spit(dir.path("d.v3f"), v3ffile(models, textures));
        ASSERT_EQ(ReadVantle(dir.path("d.v3f").c_str()), 0);
    }
    static V3fTexture shiny(float spec)
    {
        V3fTexture t = solid(4, 4, 100, 100, 100);
        t.mat[8] = spec;
        return t;
    }
    static int triangles(const std::vector<Prim> &p)
    {
        int n = 0;
        for (const Prim &q : p) n += q.line ? 0 : int(q.c.size()) - 2;
        return n;
    }
};

TEST_F(ModelDrawing, OneListPerTextureInItsMode)
{
    // Triangles of rows 2, 0, none, 1, 0: three lists in row order, the
    // untextured one in none; a specular red of 0.22 or more draws shiny.
    V3fModel mixed;
    mixed.name = "mixed";
    for (int tex : {2, 0, -1, 1, 0}) {
        V3fModel q = model("q", tex);
        mixed.tris.push_back(q.tris[0]);
    }
    V3fModel two = model("two", 0);
    two.flags = VM_TWOSIDED;
    V3fModel more = model("more", 1);
    two.tris.push_back(more.tris[0]);
    V3fModel bare = model("bare", -1);
    read({mixed, two, bare}, {shiny(0.1f), shiny(0.22f), shiny(0.21f)});

    OptimizeVmod(0);
    ASSERT_EQ(vmod[0].nlists, 3);
    const int modes[3] = {0, 1, 0}, tris[3] = {2, 1, 1};
    for (int l = 0; l < 3; l++) {
        SCOPED_TRACE(l);
        EXPECT_EQ(vmod[0].listmode[l], modes[l]);
        EXPECT_EQ(vmod[0].listtex[l], vtex[l].gl);
        EXPECT_TRUE(glIsTexture(GLuint(vmod[0].listtex[l])));
        EXPECT_EQ(triangles(drawn([&] { glCallList(GLuint(vmod[0].listdl[l])); })), tris[l]);
    }
    EXPECT_EQ(triangles(drawn([] { DrawVmod(0); })), 4);
    EXPECT_EQ(triangles(drawn([] { DrawVmodDL(0); })), 2);
    EXPECT_EQ(triangles(drawn([] { DrawVmodRS(0, 2); })), 4);
    EXPECT_EQ(vmodmode, 2);

    // Two-sided: every list in mode 2, compiled on its first draw.
    EXPECT_EQ(vmod[1].nlists, -1);
    EXPECT_EQ(triangles(drawn([] { DrawVmod(1); })), 3);
    ASSERT_EQ(vmod[1].nlists, 2);
    EXPECT_EQ(vmod[1].listmode[0], 2);
    EXPECT_EQ(vmod[1].listmode[1], 2);

    // All untextured: nothing to compile, nothing drawn.
    EXPECT_EQ(triangles(drawn([] { DrawVmod(2); })), 0);
    EXPECT_EQ(vmod[2].nlists, 0);
    // Rows past the table are skipped.
    EXPECT_TRUE(drawn([] {
                    DrawVmod(3);
                    DrawVmodRS(-1, 5);
                    DrawVmodDL(999);
                }).empty());

    // Released, the lists and textures go, and come back on the next draw.
    GLuint list = GLuint(vmod[0].listdl[0]), tex = GLuint(vtex[0].gl);
    FreeModelGL();
    EXPECT_FALSE(glIsList(list));
    EXPECT_FALSE(glIsTexture(tex));
    EXPECT_EQ(vmod[0].nlists, -1);
    EXPECT_EQ(vtex[0].gl, 0);
    EXPECT_EQ(triangles(drawn([] { DrawVmod(0); })), 4);
    EXPECT_EQ(vmod[0].nlists, 3);
}

TEST_F(ModelDrawing, ModeSwitchesChangeOnlyWhatDiffers)
{
    auto on = [](GLenum cap) { return glIsEnabled(cap) == GL_TRUE; };
    // A mode set twice leaves alone what was changed between.
    SetModelMode(1);
    glDisable(GL_CULL_FACE);
    SetModelMode(1);
    EXPECT_FALSE(on(GL_CULL_FACE));

    struct Case {
        int from, to;
        bool cull, light, blend, alphatest;
    } cases[] = {
        {5, 0, false, true, false, false},  // 0 after 5 keeps 5's culling
        {2, 0, true, true, false, false},
        {0, 5, false, false, true, true},   // and 5 after 0 keeps 0's
        {1, 5, true, false, true, true},
        {0, 2, false, false, true, true},
        {0, 6, false, false, true, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " -> " << c.to);
        SetModelMode(c.from);
        glDisable(GL_CULL_FACE);
        SetModelMode(c.to);
        EXPECT_EQ(on(GL_CULL_FACE), c.cull);
        EXPECT_EQ(on(GL_LIGHTING), c.light);
        EXPECT_EQ(on(GL_BLEND), c.blend);
        EXPECT_EQ(on(GL_ALPHA_TEST), c.alphatest);
        EXPECT_EQ(vmodmode, c.to);
    }
    GLboolean depth;
    SetModelMode(7);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth);
    EXPECT_FALSE(depth);
    SetModelMode(4);  // only recorded, but mode 7 is left
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depth);
    EXPECT_TRUE(depth);
    EXPECT_EQ(vmodmode, 4);
    SetModelMode(3);
    EXPECT_TRUE(on(GL_LINE_SMOOTH));
    SetModelMode(6);
    EXPECT_FALSE(on(GL_LINE_SMOOTH));
}

// A two-sided tuft of two crossed quads whose picture has 3 clear columns
// on the left and 2 clear rows at the top: both quads are cropped to what
// shows, the bottom never.
TEST_F(ModelDrawing, TwoSidedQuadsAreCroppedToTheirPicture)
{
    V3fTexture t = solid(16, 8, 50, 120, 40);
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 16; x++)
            if (x < 3 || y >= 6) t.rgba[(y * 16 + x) * 4 + 3] = 0;
    V3fModel tuft = model("tuft", 0);
    tuft.flags = VM_TWOSIDED;
    V3fModel side = model("side", 0);
    for (V3fTri tr : side.tris) {
        // The same quad turned into the z-y plane.
        for (int k = 0; k < 3; k++) std::swap(tr.pos[3 * k], tr.pos[3 * k + 2]);
        tuft.tris.push_back(tr);
    }
    V3fModel one = tuft;
    one.flags = 0;  // one-sided: left alone
    // A tiling tuft, its picture three times across and up: the crop looks
    // at the picture's own columns and rows only.
    V3fModel tiled = tuft;
    for (V3fTri &tr : tiled.tris)
        for (float &u : tr.uv) u *= 3;
    read({tuft, one, tiled}, {t});
    OptimizeVmod(0);
    OptimizeVmod(1);
    OptimizeVmod(2);
    EXPECT_FLOAT_EQ(vmod[2].uv[0], 3.0f / 16) << "its left columns are the picture's";
    const vmodrec &v = vmod[0];
    for (int c = 0; c < 12; c++) {
        SCOPED_TRACE(c);
        const float *p = v.pos + 3 * c, *uv = v.uv + 2 * c;
        float along = c < 6 ? p[0] : p[2];  // x for the first quad, z for the second
        float wasleft = vmod[1].pos[3 * c + (c < 6 ? 0 : 2)] < 0;
        EXPECT_FLOAT_EQ(along, wasleft ? -1 + 2 * 3.0f / 16 : 1);
        EXPECT_FLOAT_EQ(uv[0], wasleft ? 3.0f / 16 : 1);
        bool wastop = vmod[1].pos[3 * c + 1] > 1;
        EXPECT_FLOAT_EQ(p[1], wastop ? 2 - 2 * 2.0f / 8 : 0);
        EXPECT_FLOAT_EQ(uv[1], wastop ? 1 - 2.0f / 8 : 0);
    }
    EXPECT_FLOAT_EQ(vmod[1].pos[0], -1);
    EXPECT_FLOAT_EQ(vmod[1].pos[7], 2);
}

TEST_F(ModelDrawing, AverageColourAndGrassHeight)
{
    V3fTexture half = solid(2, 2, 200, 100, 0);
    half.rgba[3] = half.rgba[7] = 0;  // two clear pixels do not count
    half.rgba[4] = 0;
    half.rgba[0] = 0, half.rgba[2] = 255;
    half.alpha = 1;
    V3fModel low = model("low", 0);
    for (V3fTri &tr : low.tris)
        for (int k = 0; k < 3; k++) tr.pos[3 * k + 1] -= 5;  // all below the ground
    read({model("tall", 0), model("bare", -1), low}, {half});
    for (int m = 0; m < 3; m++) OptimizeVmod(m);
    // Making the texture leaves the row's pixels as read, hidden ones too.
    EXPECT_EQ(memcmp(vtex[0].px, half.rgba.data(), 16), 0);
    EXPECT_NEAR(vmod[0].avg[0], 200 / 255.0f, 1e-6);
    EXPECT_NEAR(vmod[0].avg[1], 100 / 255.0f, 1e-6);
    EXPECT_NEAR(vmod[0].avg[2], 0, 1e-6);
    EXPECT_FLOAT_EQ(vmod[0].grassh, 0.8f * 2);
    for (float c : vmod[1].avg) EXPECT_FLOAT_EQ(c, 0.5f);
    EXPECT_FLOAT_EQ(vmod[2].grassh, 0);
}

TEST_F(ModelDrawing, BillboardsFromTheFirstTriangleOrTheFile)
{
    V3fModel simple = model("simple", 0);
    simple.flags = VM_TRIBB;
    simple.tris[0].uv[0] = 0.25f;  // corner 0: left bottom
    simple.tris[0].uv[5] = 0.75f;  // corner 2: right top
    V3fModel lod = model("lod", 0);
    lod.bbkind = BB_TURNS;
    lod.bbtex = 1;
    lod.bbrect[0] = -3, lod.bbrect[1] = 2, lod.bbrect[2] = 0.5f, lod.bbrect[3] = 4;
    read({simple, lod, model("none", 0)}, {solid(2, 2, 1, 2, 3), solid(2, 2, 4, 5, 6)});
    auto quad = [](int m) {
        std::vector<Prim> p = drawn([m] { DrawBillboard(m); });
        return p;
    };
    // One quad, which GL hands back as two triangles.
    EXPECT_EQ(triangles(quad(0)), 2);
    EXPECT_EQ(vmod[0].bbgl, vtex[0].gl);
    const float want0[8] = {-1, 1, 0, 2, 0.25f, 1, 0, 0.75f};
    for (int k = 0; k < 8; k++) EXPECT_FLOAT_EQ(vmod[0].bb[k], want0[k]) << k;
    std::vector<Prim> b = quad(1);
    EXPECT_EQ(triangles(b), 2);
    EXPECT_EQ(vmod[1].bbgl, vtex[1].gl);
    const float want1[8] = {-3, 2, 0.5f, 4, 0, 1, 0, 1};
    for (int k = 0; k < 8; k++) EXPECT_FLOAT_EQ(vmod[1].bb[k], want1[k]) << k;
    float lx = 1e9f, hx = -1e9f;
    for (const Prim &p : b)
        for (const Corner &c : p.c) lx = std::min(lx, c.x), hx = std::max(hx, c.x);
    EXPECT_NEAR(lx, -3, 1e-3);
    EXPECT_NEAR(hx, 2, 1e-3);
    // No billboard of either kind: nothing.
    EXPECT_TRUE(quad(2).empty());
    EXPECT_EXIT(MakeSimpleBillboard(3), testing::ExitedWithCode(1), "MSB: bad nr");
}

}  // namespace
