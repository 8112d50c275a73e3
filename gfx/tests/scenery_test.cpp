// Static scenery: the pool and its buckets, and the scenery pass fading
// each model between hidden, billboard and full by view class and band.
#include <gtest/gtest.h>

#include <GL/glu.h>
#include <array>
#include <cmath>
#include <vector>

#include "core/base/settings.h"
#include "core/state/mapobjects.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/scenery/scenery.h"
#include "gfx/gl/views.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/tests/modelgl.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "tools/gendata/modelcat.h"
#include "gfx/terrain/detail.h"
// The model writer is compiled into this binary by models_test.cpp.
#include "tools/gendata/v3fwriter.h"

namespace {

void field(int w, int d)
{
    hfield.width = w;
    hfield.depth = d;
}

TEST(SceneryPool, SlotsAndBuckets)
{
    field(512, 512);
    clearstatobjs();
    for (int i = 0; i < MAXSTATOBJS; i++) ASSERT_EQ(addstatobj(-1, 1, float(i % 500), 0, float(i / 500), 0, 1, 1), i);
    EXPECT_EQ(addstatobj(-1, 1, 10, 0, 10, 0, 1, 1), -1);
    statobj[5].kind = -1;
    statobj[5].phase = 0.7f;
    statobj[5].fade = 2;
    EXPECT_EQ(newstatobj(), 5);
    EXPECT_EQ(statobj[5].phase, 0);
    EXPECT_EQ(statobj[5].fade, 0);
    EXPECT_EQ(addstatobj(-1, -1, 10, 0, 10, 0, 1, 1), -1);
    EXPECT_EXIT(so2b(-1), testing::ExitedWithCode(1), "so2b: bad sonr");

    // A bucket holds 128 numbers and then no end mark: the 129th object of
    // a cell exists but is in no bucket.
    clearstatobjs();
    for (int i = 0; i < 129; i++) addstatobj(-1, 1, 20 + i * 0.05f, 0, 40, 0, 1, 1);
    const int16_t *b = statbucket[1][2];
    for (int i = 0; i < STATBUCKET; i++) EXPECT_EQ(b[i], i);
    EXPECT_EQ(hghstatobj, 128);
    EXPECT_EQ(statbucket[1][3][0], -1);

    // Cells kept to the field's.
    struct Case {
        float x, z;
        int w, cx, cz;
    } cases[] = {{-3, -3, 512, 0, 0}, {2000, 2000, 512, 31, 31}, {17, 100, 512, 1, 6}, {1e12f, 5, 192, 11, 0}};
    for (const Case &c : cases) {
        field(c.w, c.w);
        clearstatobjs();
        addstatobj(-1, 1, c.x, 0, c.z, 0, 1, 1);
        EXPECT_EQ(statbucket[c.cx][c.cz][0], 0) << c.x << "," << c.z;
    }

    field(512, 512);
    clearstatobjs();
    EXPECT_EQ(neareststat(5, 5), -1);
    addstatobj(-1, 1, 10, 0, 10, 0, 1, 1);
    addstatobj(-1, 1, 12, 0, 10, 0, 1, 1);
    addstatobj(-1, 1, 8, 0, 10, 0, 1, 1);  // as near as the first: the first wins
    EXPECT_EQ(neareststat(11.5f, 10), 1);
    EXPECT_EQ(neareststat(9, 10), 0);
    statobj[0].kind = -1;
    EXPECT_EQ(neareststat(9, 10), 2);
}

// The objects in a cell's bucket up to its end mark, and the entries of the
// whole table that hold an object.
std::vector<int> bucketof(int cx, int cz)
{
    std::vector<int> v;
    for (int i = 0; i < STATBUCKET && statbucket[cx][cz][i] >= 0; i++) v.push_back(statbucket[cx][cz][i]);
    return v;
}
int filledentries()
{
    int n = 0;
    for (auto &row : statbucket)
        for (auto &cell : row)
            for (int16_t e : cell) n += e != -1;
    return n;
}
int incell(int cx, int cz, float dx = 1) { return addstatobj(-1, 1, 16.0f * cx + dx, 0, 16.0f * cz + 1, 0, 1, 1); }

// Emptying the buckets leaves every entry of every cell empty, however the
// cells were filled since the last emptying: one object, several, a full
// bucket, cells at the field's edges, a field of other cells, a cell
// emptied and filled again; and a rebuild puts back exactly the objects
// still in use.
TEST(SceneryPool, EmptyingLeavesEveryBucketEmpty)
{
    field(1024, 1024);
    clearstatobjs();
    EXPECT_EQ(filledentries(), 0);
    incell(0, 0);
    incell(63, 63);
    for (int i = 0; i < 3; i++) incell(5, 7, 1 + i);
    for (int i = 0; i < 130; i++) incell(10, 10, 1 + i * 0.1f);
    field(192, 192);
    addstatobj(-1, 1, 5000, 0, 5000, 0, 1, 1);  // the corner cell of a smaller field
    EXPECT_EQ(bucketof(11, 11), std::vector<int>{135});
    EXPECT_EQ(filledentries(), 2 + 3 + STATBUCKET + 1);
    clearstatobjs();
    EXPECT_EQ(filledentries(), 0);

    field(1024, 1024);
    int gone = incell(5, 7), kept = incell(2, 2), again = incell(5, 7, 2);
    clearstatobjs();
    EXPECT_EQ(filledentries(), 0);
    gone = incell(5, 7), kept = incell(2, 2), again = incell(5, 7, 2);
    statobj[gone].kind = -1;
    rebuildso2b();
    EXPECT_EQ(bucketof(5, 7), std::vector<int>{again});
    EXPECT_EQ(bucketof(2, 2), std::vector<int>{kept});
    EXPECT_EQ(filledentries(), 2);
    statobj[again].kind = -1;
    statobj[kept].kind = -1;
    rebuildso2b();
    EXPECT_EQ(filledentries(), 0);
}

// Three test models: class 0 without a billboard, class 1 with one, and
// class 1 without.
struct SceneryPass : ModelGL {
    void SetUp() override
    {
        ModelGL::SetUp();
        if (IsSkipped()) return;
        V3fTexture t;
        t.w = t.h = 2;
        t.rgba.assign(16, 200);
        std::vector<V3fModel> models;
        for (int k = 0; k < 3; k++) {
            V3fModel m;
            m.name = "box";
            m.viewclass = k == 0 ? 0 : 1;
            V3fTri a;
            const float p[9] = {-0.5f, 0, 0, 0.5f, 0, 0, 0.5f, 1, 0};
            for (int i = 0; i < 9; i++) a.pos[i] = p[i], a.nrm[i] = i % 3 == 2;
            a.tex = 0;
            m.tris = {a};
            if (k == 1) {
                m.bbkind = 1;
                m.bbtex = 0;
                m.bbrect[0] = -0.5f, m.bbrect[1] = 0.5f, m.bbrect[3] = 1;
            }
            models.push_back(m);
        }
        spit(dir.path("s.v3f"), v3ffile(models, {t}));
        ASSERT_EQ(ReadVantle(dir.path("s.v3f").c_str()), 0);
        hfield.width = hfield.depth = 512;
        AllocHfM();
        UpdateArrays();
        ResetMassBoxes();
        clearstatobjs();
        keep = detaildist;
        detaildist.scenery[0] = 100, detaildist.scenery[1] = 300, detaildist.scenery[2] = 400, detaildist.scenery[3] = 500;
        skyfog.fog = 0;
        camera.heading = 0;
    }
    void TearDown() override
    {
        detaildist = keep;
        ModelGL::TearDown();
    }
    detaildistrec keep;
    // One frame of the pass with the camera at that distance south of the
    // corner (32, 32) of the cell the objects stand in.
    static std::vector<Prim> frame(float d, float seconds = 0.1f)
    {
        return drawn([&] { drawstatobjs(32, 0, 32 + d, 0, 0, 511, 511, seconds); });
    }
};

TEST_F(SceneryPass, FadesByViewClassTwoSecondsALeg)
{
    int zero = addstatobj(-1, 0, 40, 0, 40, 0, 1, 1);
    int one = addstatobj(-1, 1, 41, 0, 40, 0, 1, 1);
    auto run = [&](float d, int frames) {
        for (int i = 0; i < frames; i++) frame(d);
    };
    // Nearest band: every class rises to full, a leg of 2 s at a time.
    run(50, 10);
    EXPECT_NEAR(statobj[zero].phase, 0.25f, 1e-4);
    run(50, 10);
    EXPECT_NEAR(statobj[zero].phase, 0.5f, 1e-4);
    EXPECT_EQ(statobj[zero].fade, 0);
    run(50, 21);
    EXPECT_FLOAT_EQ(statobj[zero].phase, 1);
    EXPECT_FLOAT_EQ(statobj[one].phase, 1);
    // Next band: class 0 goes through its billboard's place to hidden...
    run(200, 20);
    EXPECT_NEAR(statobj[zero].phase, 0.5f, 1e-4);
    run(200, 21);
    EXPECT_FLOAT_EQ(statobj[zero].phase, 0);
    // ...class 1 stays full there, and settles as a billboard one band on.
    EXPECT_FLOAT_EQ(statobj[one].phase, 1);
    run(350, 30);
    EXPECT_FLOAT_EQ(statobj[one].phase, 0.5f);
    EXPECT_EQ(statobj[one].fade, 0);
    // Out of reach nothing is drawn and nothing fades.
    EXPECT_TRUE(frame(600).empty());
    EXPECT_FLOAT_EQ(statobj[one].phase, 0.5f);
}

// At rest in the band of its class a model shows its billboard, or, with
// none, the model itself in its own modes at full alpha.
TEST_F(SceneryPass, ABillboardOrTheModelAtRest)
{
    addstatobj(-1, 1, 40, 0, 40, 0, 1, 1);
    addstatobj(-1, 2, 44, 0, 40, 0, 1, 1);
    markstatobjs(0, 0, 512, 512);
    for (int i = 0; i < 30; i++) frame(350);
    ASSERT_FLOAT_EQ(statobj[0].phase, 0.5f);
    ASSERT_FLOAT_EQ(statobj[1].phase, 0.5f);
    std::vector<Prim> p = frame(350, 0);
    // The billboard: a quad over x 39.5..40.5; the other: its one triangle.
    int quad = 0, tri = 0;
    for (const Prim &q : p) {
        float mx = 0;
        for (const Corner &c : q.c) mx += c.x / float(q.c.size());
        if (std::fabs(mx - 40) < 0.6f) quad++;
        if (std::fabs(mx - 44) < 0.6f) {
            tri++;
            for (const Corner &c : q.c) EXPECT_FLOAT_EQ(c.rgba[3], 1);
        }
    }
    EXPECT_EQ(quad, 2);
    EXPECT_EQ(tri, 1);
    EXPECT_EQ(vmod[2].nlists, 1);
}

TEST_F(SceneryPass, MarkedObjectsStandAtOnce)
{
    addstatobj(-1, 0, 40, 0, 40, 0, 1, 1);
    addstatobj(-1, 0, 50, 0, 40, 0, 1, 1);  // on the rectangle's far edge: not in it
    // A map may name a model this program does not have: it is passed by.
    int unknown = addstatobj(-1, 999, 41, 0, 41, 0, 1, 1);
    markstatobjs(30, 30, 20, 20);
    EXPECT_FLOAT_EQ(statobj[0].phase, 1);
    EXPECT_FLOAT_EQ(statobj[1].phase, 0);
    std::vector<Prim> p = frame(50);
    EXPECT_FLOAT_EQ(statobj[0].phase, 1);
    EXPECT_EQ(statobj[0].fade, 0);
    int full = 0;
    for (const Prim &q : p)
        if (std::fabs(q.c[0].x - 40) < 0.6f) {
            full++;
            for (const Corner &c : q.c) EXPECT_FLOAT_EQ(c.rgba[3], 1);
        }
    EXPECT_EQ(full, 1);
    EXPECT_EQ(statobj[unknown].fade, 0);
}

TEST_F(SceneryPass, ACellDrawsItsFirst128)
{
    for (int i = 0; i < 129; i++) addstatobj(-1, 0, 33 + i * 0.1f, 0, 40, 0, 1, 1);
    frame(50);
    for (int i = 0; i < 128; i++) ASSERT_NEAR(statobj[i].phase, 0.025f, 1e-5) << i;
    EXPECT_EQ(statobj[128].phase, 0);
}

// ---------------------------------------------------------------- the menus' town

// A box of world points projected as the frame about to be drawn will draw
// them: its rectangle in virtual units (800 x 600, y up), empty when any
// point lies behind the eye or, unless offwindow, off the window.
struct Rect {
    float x = 0, y = 0, w = 0, h = 0;
};
Rect project(const std::vector<std::array<float, 3>> &pts, bool offwindow = false)
{
    Set3D();
    CameraTransform();
    GLdouble mv[16], pr[16];
    GLint vp[4];
    glGetDoublev(GL_MODELVIEW_MATRIX, mv);
    glGetDoublev(GL_PROJECTION_MATRIX, pr);
    glGetIntegerv(GL_VIEWPORT, vp);
    double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
    for (const auto &p : pts) {
        GLdouble wx, wy, wz;
        gluProject(p[0], p[1], p[2], mv, pr, vp, &wx, &wy, &wz);
        if (wz <= 0 || wz >= 1) return {};
        if (!offwindow && (wx < 0 || wy < 0 || wx > vp[2] || wy > vp[3])) return {};
        x0 = std::min(x0, wx), y0 = std::min(y0, wy), x1 = std::max(x1, wx), y1 = std::max(y1, wy);
    }
    float sx = 800.0f / float(vp[2]), sy = 600.0f / float(vp[3]);
    return {float(x0) * sx, float(y0) * sy, float(x1 - x0) * sx, float(y1 - y0) * sy};
}

// Whether a scenery model nearer to the camera than d may cover part of r:
// its upright box (the model's reach about its axis, any turn) projected.
bool covered(const Rect &r, float d)
{
    for (int i = 0; i <= hghstatobj; i++) {
        const statobjrec &o = statobj[i];
        if (o.kind < 0 || o.file >= 0 || o.kind > highestvmod) continue;
        if (std::hypot(o.x - camera.x, o.z - camera.z) >= d) continue;
        const vmodrec &v = vmod[o.kind];
        float reach = 0, lo = 1e9f, hi = -1e9f;
        for (int k = 0; k < v.ntri * 3; k++) {
            const float *p = v.pos + 3 * k;
            reach = std::max(reach, std::hypot(p[0], p[2])), lo = std::min(lo, p[1]), hi = std::max(hi, p[1]);
        }
        if (v.ntri <= 0) continue;
        float e = reach * o.scale, y0 = o.y + lo * o.scale, y1 = o.y + hi * o.scale;
        std::vector<std::array<float, 3>> box;
        for (float y : {y0, y1})
            for (float dx : {-e, e})
                for (float dz : {-e, e}) box.push_back({o.x + dx, y, o.z + dz});
        Rect b = project(box, true);
        if (b.w > 0 && b.x < r.x + r.w && r.x < b.x + b.w && b.y < r.y + r.h && r.y < b.y + b.h) return true;
    }
    return false;
}

// The menus' city from its camera path, once its scenery has faded in: the
// nearest tower house in view shows its slate roof, a tree
// in the middle distance its billboard's green, each where nothing nearer
// stands in front. The detail is held at 100 %: adapting it to the frame
// rate would move the bands, and with them which tree is chosen, with the
// machine's speed.
TEST(CityBackdrop, HousesAndTreesShowWhereTheyStand)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScriptedWindow w("wait 11\nmark pick\nshot city\n", 640, 480);
    ASSERT_TRUE(w.open);
    Rect roof, tree;
    float roofd = 0, treed = 0;
    // The objects are chosen with the camera where the shot's frame has it.
    static Rect *roofp, *treep;
    static float *roofdp, *treedp;
    roofp = &roof, treep = &tree, roofdp = &roofd, treedp = &treed;
    seammark = [](const char *) {
        // The nearest tower house whose roof, a slate pyramid from 3.2 to
        // 4.4 over its 1.6-wide top, projects into the view.
        float best = 1e9f;
        for (int i = 0; i <= hghstatobj; i++) {
            const statobjrec &o = statobj[i];
            if (o.kind != OBJ_TOWERHOUSE) continue;
            float d = std::hypot(o.x - camera.x, o.z - camera.z);
            if (d < 15 || d > best) continue;
            const float lo = 3.4f, hi = 4.0f, r = 0.25f;
            Rect p = project({{o.x - r, o.y + lo, o.z - r}, {o.x + r, o.y + hi, o.z + r}, {o.x - r, o.y + hi, o.z + r},
                              {o.x + r, o.y + lo, o.z - r}});
            if (p.w < 2 || p.h < 2 || covered(p, d)) continue;
            best = d, *roofp = p, *roofdp = d;
        }
        // A tree of the middle band, drawn as its billboard: its crown.
        best = 1e9f;
        for (int cx = 0; cx < 32; cx++)
            for (int cz = 0; cz < 32; cz++) {
                int b = masscells[cx][cz];
                if (b <= 0) continue;
                float d = std::hypot(16.0f * cx - camera.x, 16.0f * cz - camera.z);
                if (d < detaildist.scenery[1] + 10 || d > detaildist.scenery[2] - 30 || d > best) continue;
                const massobjrec &o = massobj[massbox[b].first];
                const vmodrec &v = vmod[o.kind];
                float px = 16.0f * cx + o.x, pz = 16.0f * cz + o.z, gy = HfHeight(px, pz), s = o.scale;
                float h = v.bbrect[3] * s;
                Rect p = project({{px - 0.2f * h * 0.3f, gy + 0.55f * h, pz}, {px + 0.2f * h * 0.3f, gy + 0.8f * h, pz}});
                if (p.w < 1 || p.h < 2 || covered(p, std::hypot(px - camera.x, pz - camera.z))) continue;
                best = d, *treep = p, *treedp = d;
            }
    };
    settings.minframems = 0;
    struct Held {
        int adaptive = frame.adaptive, pct = frame.detailpct, level = settings.battledetail;
        ~Held() { frame.adaptive = adaptive, frame.detailpct = pct, settings.battledetail = level; }
    } held;
    settings.battledetail = 10;
    frame.adaptive = 0;
    frame.detailpct = 100;
    backdropvariant = 3;
    RunScreen(0, 4);
    // Half a second a frame: the scenery fades in from hidden in 4 s.
    for (int i = 0; i < 12; i++) {
        frame.clock -= 500;
        RunScreen(0, 9);
    }
    seammark = nullptr;
    Shot s = LoadShot(w.shot("city"));
    ASSERT_TRUE(s.ok());
    ASSERT_GT(roof.w, 0) << "a slate roof in view";
    ASSERT_GT(tree.w, 0) << "a tree in the middle distance";
    Rgb r = MeanColour(s, roof.x, roof.y, roof.w, roof.h);
    Rgb fog = {skyfog.fogcol[0] * 255, skyfog.fogcol[1] * 255, skyfog.fogcol[2] * 255};
    // Stone and slate are grey to blue; the dust and the dry ground about
    // them are ochre.
    EXPECT_GT(r.b / r.r, 0.8) << roofd << " away: " << r.r << " " << r.g << " " << r.b;
    EXPECT_GT(fog.r - fog.b, 60);
    Rgb t = MeanColour(s, tree.x, tree.y, tree.w, tree.h);
    EXPECT_GT(t.g, t.r) << treed << " away: " << t.r << " " << t.g << " " << t.b;
    EXPECT_GT(t.g, t.b + 20);
    EXPECT_EQ(frame.lastdrawnmode, 9);
}

}  // namespace
