// Static scenery: the pool and its buckets, and the scenery pass fading
// each model between hidden, billboard and full by view class and band.
#include <gtest/gtest.h>

#include <cmath>

#include "core/base/settings.h"
#include "core/state/mapobjects.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/camera.h"
#include "gfx/scenery/scenery.h"
#include "gfx/terrain/heightfield.h"
#include "gfx/tests/modelgl.h"
#include "gfx/veg/pending.h"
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
}

TEST_F(SceneryPass, ACellDrawsItsFirst128)
{
    for (int i = 0; i < 129; i++) addstatobj(-1, 0, 33 + i * 0.1f, 0, 40, 0, 1, 1);
    frame(50);
    for (int i = 0; i < 128; i++) ASSERT_NEAR(statobj[i].phase, 0.025f, 1e-5) << i;
    EXPECT_EQ(statobj[128].phase, 0);
}

}  // namespace
