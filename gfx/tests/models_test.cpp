// The model library: model files read into the tables (old versions, the
// checks, the files refused whole, a second file after the first), the
// generated files, and the models compiled and drawn in a GL window.
#include <gtest/gtest.h>

#include <SDL.h>
#include <SDL_opengl.h>
#include <cstdlib>
#include <functional>
#include <string>

#include "core/base/notice.h"
#include "core/base/settings.h"
#include "core/tests/scratchdir.h"
#include "gfx/gl/glsetup.h"
#include "gfx/gl/texture.h"
#include "gfx/models/vantle.h"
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

}  // namespace
