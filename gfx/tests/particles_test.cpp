// Particles and founts as they move: the pool's slots and limit, a
// particle's life, the emitters' rate, and the drift of the flying scene.
#include <gtest/gtest.h>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/tests/scratchdir.h"
#include "gfx/gl/globjects.h"
#include "gfx/particles/particles.h"

namespace {

class Particles : public testing::Test {
public:
    ScratchDir dir;
    void SetUp() override
    {
        clearparts();
        setmaxparts(MAXPARTS);
        while (hghfount >= 0) delfount(founts[hghfount].key);
    }
    void TearDown() override
    {
        clearparts();
        setmaxparts(20000);
        for (int i = 0; i <= hghfount; i++) founts[i].key = 0;
        hghfount = -1;
        dbglevel = 0;
    }
    static int live()
    {
        int n = 0;
        for (int i = 0; i <= hghpart; i++) n += part[i].size != 0;
        return n;
    }
};

TEST_F(Particles, ALifeOfOneMove)
{
    struct Case {
        const char *what;
        float y, vy, gravity, growth, alpha;
        int flags;
        bool lives;
        float wanty, wantvy, wantalpha, wantsize;
    } cases[] = {
        {"growth 0.5 over a second", 5, 0, 0, 0.5f, 1, 0, true, 5, 0, 0.5f, 3},
        {"falls to the ground", 0.5f, -1, 0, 0, 1, 0, false},
        {"lands on height 0 whatever its alpha", 1, -1, 0, 0, 1, 0, false},
        {"fades below 0.01", 5, 0, 0, 0.995f, 1, 0, false},
        {"gravity after the move", 5, 2, 3, 0, 1, 0, true, 7, -1, 1, 2},
        {"damped rising slows toward 0", 5, 0.5f, 0, 0, 1, PF_DAMPED, true, 5.5f, 0, 1, 2},
        {"damped falling slows toward -1", 20, -3, 0, 0, 1, PF_DAMPED, true, 17, -2, 1, 2},
        {"damped falling never above -1", 20, -1.5f, 0, 0, 1, PF_DAMPED, true, 18.5f, -1, 1, 2},
    };
    for (const Case &c : cases) {
        clearparts();
        int k = addpart(1, c.y, 2, 2, c.flags, 1, 1, 1, c.alpha);
        ASSERT_EQ(k, 0);
        part[k].vy = c.vy;
        part[k].vx = 0.25f;
        part[k].gravity = c.gravity;
        part[k].growth = c.growth;
        moveparts(1);
        EXPECT_EQ(live(), c.lives ? 1 : 0) << c.what;
        if (!c.lives) {
            EXPECT_EQ(hghpart, -1) << c.what;
            continue;
        }
        const particle &p = part[k];
        EXPECT_FLOAT_EQ(p.y, c.wanty) << c.what;
        EXPECT_FLOAT_EQ(p.vy, c.wantvy) << c.what;
        EXPECT_FLOAT_EQ(p.alpha, c.wantalpha) << c.what;
        EXPECT_FLOAT_EQ(p.size, c.wantsize) << c.what;
        EXPECT_FLOAT_EQ(p.x, 1.25f) << c.what;
        EXPECT_FLOAT_EQ(p.vx, c.flags & PF_DAMPED ? 0.0f : 0.25f) << c.what;
    }
}

TEST_F(Particles, SlotsAndTheLimit)
{
    // Freed slots are taken again from the lowest; trailing free slots lower
    // the highest index.
    for (int i = 0; i < 5; i++) EXPECT_EQ(addpart(0, 1, 0, 1, 0, 1, 1, 1, 1), i);
    killpart(1);
    killpart(3);
    EXPECT_EQ(addpart(0, 1, 0, 1, 0, 1, 1, 1, 1), 1);
    EXPECT_EQ(addpart(0, 1, 0, 1, 0, 1, 1, 1, 1), 3);
    EXPECT_EQ(addpart(0, 1, 0, 1, 0, 1, 1, 1, 1), 5);
    killpart(5);
    killpart(4);
    EXPECT_EQ(hghpart, 3);
    EXPECT_EQ(addpart(0, 1, 0, 1, 0, 1, 1, 1, 1), 4);

    struct Case {
        int limit, usable;
    } cases[] = {{0, 0}, {-5, 0}, {3, 3}, {100000, MAXPARTS}};
    for (const Case &c : cases) {
        clearparts();
        setmaxparts(c.limit);
        int added = 0;
        for (int i = 0; i < MAXPARTS + 10; i++) added += addpartrnd(0, 1, 0, 1, 0, 1, 0, 0, 1, 1, 1) >= 0;
        EXPECT_EQ(added, c.usable) << c.limit;
        EXPECT_EQ(addpart(0, 1, 0, 1, 0, 1, 1, 1, 1), -1) << c.limit;
    }
    // A ring is count particles of one rising speed; with the limit at 0, none.
    setmaxparts(MAXPARTS);
    clearparts();
    partring(0, 1, 0, 1, 0, 0, 2.5f, 0.5f, 7, 4, 0, 0, 0);
    EXPECT_EQ(live(), 7);
    for (int i = 0; i < 7; i++) {
        EXPECT_EQ(part[i].vy, 2.5f);
        EXPECT_LE(std::abs(part[i].vx), 2.0f);
    }
    setmaxparts(0);
    partring(0, 1, 0, 1, 0, 0, 2.5f, 0.5f, 7, 4, 0, 0, 0);
    partburst(0, 5, 0, 2, 1, 1, 1, 50, 0.7f);
    EXPECT_EQ(live(), 7);
}

TEST_F(Particles, BurstsFillADisc)
{
    dvsrand(3);
    partburst(10, 20, 30, 4, 0.5f, 0.6f, 0.7f, 400, 0.7f);
    int n = live();
    EXPECT_GT(n, 300);
    EXPECT_LT(n, 400) << "the disc's middle is thinned";
    for (int i = 0; i <= hghpart; i++) {
        const particle &p = part[i];
        float dx = p.x - 10, dy = p.y - 20;
        EXPECT_LE(dx * dx + dy * dy, 16.01f);
        EXPECT_LE(std::abs(p.z - 30), 1.0f);
        EXPECT_FLOAT_EQ(p.alpha, 0.011f);
        EXPECT_FLOAT_EQ(p.size, 0.7f);
    }
    // The drawing state only: the first visual state is where it was.
    vrngrec first = vrng;
    partburst(0, 5, 0, 2, 1, 1, 1, 50, 0.7f);
    EXPECT_EQ(vrng.f, first.f);
    EXPECT_EQ(vrng.b, first.b);
}

TEST_F(Particles, FountsEmitAtTheirRate)
{
    // Interval 0.1 s, three a time: 30 in a second moved in tenths.
    addfount(7, 0.1f, 0.1f, 0, 5, 0, 1, 1, 1, 3, 0.1f, 0, 0);
    for (int i = 0; i < 10; i++) movefounts(0.1f);
    EXPECT_EQ(live(), 30);
    for (int i = 0; i <= hghpart; i++) EXPECT_FLOAT_EQ(part[i].alpha, 1.0f);
    // One long step emits once: the countdown never runs up a debt.
    movefounts(5);
    EXPECT_EQ(live(), 33);
    movefounts(0.1f);
    EXPECT_EQ(live(), 36);
    delfount(7);
    for (int i = 0; i < 10; i++) movefounts(0.1f);
    EXPECT_EQ(live(), 36);
    EXPECT_EQ(hghfount, -1);

    // The 251st is refused and logged; freed slots are reused.
    dbglevel = 1;
    for (int i = 0; i < MAXFOUNTS; i++) ASSERT_EQ(addfount(100 + i, 1, 1, 0, 5, 0, 1, 1, 1, 1, 0, 0, 0), i);
    EXPECT_EQ(addfount(9, 1, 1, 0, 5, 0, 1, 1, 1, 1, 0, 0, 0), -1);
    EXPECT_NE(slurp("log.txt").find("out of founts"), std::string::npos);
    delfount(104);
    EXPECT_EQ(addfount(9, 1, 1, 0, 5, 0, 1, 1, 1, 1, 0, 0, 0), 4);
}

TEST_F(Particles, TheFlyingScenesDrift)
{
    // The camera at z 10: particles it has passed go, those ahead fade in.
    struct Case {
        float z, alpha;
        bool lives;
        float want;
    } cases[] = {
        {7.5f, 0.1f, false, 0}, {9, 0.1f, false, 0},   {7, 0.1f, true, 0.09f},
        {6, 0.1f, true, 0.101f}, {6, 0.18f, true, 0.18f}, {6.6f, 0.05f, true, 0.162f},
    };
    for (const Case &c : cases) {
        clearparts();
        addpart(0, 5, c.z, 1, 0, 1, 1, 1, c.alpha);
        driftparts(10);
        EXPECT_EQ(live(), c.lives ? 1 : 0) << c.z;
        if (c.lives) {
            EXPECT_NEAR(part[0].alpha, c.want, 1e-5) << c.z;
        }
    }
}

// The renderer's start-up sets the limit from the particle amount: 5,000 a
// step, 20,000 when unset (no data directory here: no texture is made).
TEST_F(Particles, TheAmountSettingSetsTheLimitAtStartUp)
{
    char keep[PATHLEN];
    strcpyn(keep, datapath, PATHLEN);
    datapath[0] = 0;
    int amount = settings.particles;
    struct Case {
        int amount, limit;
    } cases[] = {{-1, 20000}, {0, 0}, {3, 15000}, {9, 45000}};
    for (const Case &c : cases) {
        settings.particles = c.amount;
        GLOwnerInit(GLO_PARTICLES);
        EXPECT_EQ(maxparts, c.limit) << c.amount;
    }
    settings.particles = amount;
    strcpyn(datapath, keep, PATHLEN);
}

}  // namespace
