// The battle's effects: what each emission kind of the effect table makes,
// bolts and the orb, the flash of each blast kind, the lingering effects'
// animation, the status particles, the ground's light, the effects on
// screen and the archive of their sprites.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <set>

#include "battle/damage/battlespr.h"
#include "battle/round/missiles.h"
#include "battle/tests/battleworld.h"
#include "core/base/mem.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/visfx.h"
#include "core/content/weapon.h"
#include "core/state/btlstate.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "gfx/window/seam.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/gl/overlays.h"
#include "gfx/particles/particles.h"
#include "gfx/sprites/trs.h"
#include "gfx/terrain/hfcolour.h"
#include "ui/battle/effects.h"
#include "ui/battle/tests/watchworld.h"
#include "ui/battle/viewer.h"

namespace {

std::vector<int> liveparts()
{
    std::vector<int> v;
    for (int i = 0; i <= hghpart; i++)
        if (part[i].size > 0) v.push_back(i);
    return v;
}

class Effects : public BattleWorld {
public:
    void SetUp() override
    {
        BattleWorld::SetUp();
        loadvisfx();
        btlstate.watching = 1;
        setmaxparts(MAXPARTS);
        clearparts();
        dvsrand(85);
        orbx = orbz = -9999;
    }
    void TearDown() override
    {
        clearparts();
        btlstate.watching = 0;
        BattleWorld::TearDown();
    }
    static int firstrow(int kind)
    {
        for (int r = 1; r < MAXVISFX; r++)
            if (int(visfx[r].kind & 0xff) == kind) return r;
        return -1;
    }
};

// One emission of a row of each kind at (10, 2, 10): how many particles,
// where they start (within the kind's spreads), the velocities the kind
// sets and the alpha it takes from the row.
TEST_F(Effects, EachKindEmitsItsParticles)
{
    constexpr float X = 10, Y = 2, Z = 10, NA = -1;
    struct Row {
        int kind;
        float dx, ylo, yhi, dz;  // offsets from the point; NA not checked
        bool rowalpha;
    } rows[] = {
        {1, 0, 0, 0, 0, true},           {2, 0.2f, -0.25f, 0.25f, 0.2f, true}, {3, 0.2f, -0.175f, -0.175f, 0.2f, true},
        {4, 0.2f, 0.3f, 0.3f, 0.2f, true}, {5, 0, 0.3f, 0.3f, 0, false},       {6, 0.2f, 0.2f, 0.7f, 0.2f, false},
        {7, 0, -0.2f, 0.2f, 0, false},   {8, NA, 0, NA, 0.2f, false},         {9, 0.2f, -0.175f, -0.175f, 0.2f, true},
        {10, 0.025f, -0.35f, -0.35f, 0.025f, true}, {12, 0.2f, -0.175f, -0.175f, 0.2f, true},
        {13, NA, NA, NA, NA, true},      {14, 0, -0.01f, 2.51f, 0, false},
    };
    for (const Row &w : rows) {
        int r = firstrow(w.kind);
        SCOPED_TRACE(testing::Message() << "kind " << w.kind << " row " << r);
        ASSERT_GT(r, 0);
        const visfxrow &v = visfx[r];
        clearparts();
        drawvisfx(r, X, Y, Z);
        std::vector<int> ps = liveparts();
        EXPECT_EQ(int(ps.size()), int(std::ceil(v.count)));
        float spr13 = 0.0125f * v.speed + 1e-5f;
        for (int i : ps) {
            const particle &p = part[i];
            float e = 1e-4f;
            if (w.kind == 13) {
                EXPECT_LE(std::fabs(p.x - X), spr13);
                EXPECT_LE(std::fabs(p.y - Y), spr13);
                EXPECT_LE(std::fabs(p.z - Z), spr13);
            } else if (w.kind == 8) {
                // Rain starts up to speed above and a quarter of that to
                // the side, and falls slanting.
                EXPECT_GE(p.y - Y, -e);
                EXPECT_LE(p.y - Y, v.speed + e);
                EXPECT_NEAR(p.x - X - 0.25f * (p.y - Y), 0, 0.2f + e);
                EXPECT_FLOAT_EQ(p.vx, -0.25f * v.speed);
                EXPECT_FLOAT_EQ(p.vy, -v.speed);
                EXPECT_FLOAT_EQ(p.vz, 0);
            } else {
                EXPECT_LE(std::fabs(p.x - X), w.dx + e);
                EXPECT_LE(std::fabs(p.z - Z), w.dz + e);
                EXPECT_GE(p.y - Y, w.ylo - e);
                EXPECT_LE(p.y - Y, w.yhi + e);
            }
            if (w.kind == 12) EXPECT_NEAR(std::hypot(p.x - X, p.z - Z), 0.2f, 1e-4f) << "on the ring";
            if (w.kind == 6) EXPECT_FLOAT_EQ(p.vy, -0.5f);
            if (w.kind == 9 || w.kind == 10) {
                EXPECT_FLOAT_EQ(p.vy, v.speed);
                EXPECT_LE(std::fabs(p.vx), 0.05f * v.speed + e) << "a tenth of the random velocity";
            }
            if (w.kind == 14) EXPECT_NEAR(p.alpha, 1 - 0.3f * std::fabs(p.y - Y - 1.25f), 1e-4f);
            else if (w.rowalpha) EXPECT_FLOAT_EQ(p.alpha, v.alpha);
            else EXPECT_FLOAT_EQ(p.alpha, 1);
            EXPECT_EQ(p.flags, visfxflags(v.kind));
        }
    }
}

// The particle flags follow the row's flag bits; a negative colour is a
// random value for every particle, up to its size.
TEST_F(Effects, FlagsAndRandomColours)
{
    EXPECT_EQ(visfxflags(0x1000 | 0x400 | 0x800 | 0x2000 | 0x4000), 1 | 2 | 4 | 8 | 16);
    EXPECT_EQ(visfxflags(4 | 0x1000), 1);
    drawvisfx(1, 5, 1, 5);  // falling colours: 15, colour (-1, -1, -1), blinking
    std::set<float> reds;
    for (int i : liveparts()) {
        EXPECT_EQ(part[i].flags, PF_BLINK);
        EXPECT_GE(part[i].red, 0);
        EXPECT_LE(part[i].red, 1);
        reds.insert(part[i].red);
    }
    EXPECT_GT(reds.size(), 5u) << "one colour per particle";
}

// A bolt of n steps makes 2^n particles: 8 for lightning, thunder and the
// storm, 7 for the small one and the orb.
TEST_F(Effects, BoltsAndTheOrb)
{
    for (auto [kind, n] : {std::pair{11, 256}, {15, 256}, {16, 128}, {17, 128}, {18, 256}}) {
        clearparts();
        int r = firstrow(kind);
        drawvisfx(r, 10, 2, 10);
        EXPECT_EQ(int(liveparts().size()), n) << "kind " << kind;
    }
    // Lightning fades above y + 8: alpha (f + 2 - y) alpha / 2 there.
    clearparts();
    drawvisfx(219, 10, 2, 10);
    for (int i : liveparts()) {
        const particle &p = part[i];
        if (p.y > 10) EXPECT_NEAR(p.alpha, (10 + 2 - p.y) * visfx[219].alpha / 2, 1e-4f);
        else EXPECT_FLOAT_EQ(p.alpha, visfx[219].alpha);
    }
    // The orb point stays for strikes 1.5 apart and follows one 3 away.
    orbx = orbz = -9999;
    drawvisfx(244, 10, 2, 10);
    EXPECT_FLOAT_EQ(orbx, 10);
    EXPECT_FLOAT_EQ(orbz, 10);
    drawvisfx(244, 11.5f, 2, 8.5f);
    EXPECT_FLOAT_EQ(orbx, 10) << "1.5 apart: shared";
    EXPECT_FLOAT_EQ(orbz, 10);
    drawvisfx(244, 13, 2, 10);
    EXPECT_FLOAT_EQ(orbx, 13) << "3 apart: moved";
}

// Row 0, the rows left empty and anything while unwatched make nothing; a
// row past the table is fatal.
TEST_F(Effects, NothingToEmit)
{
    drawvisfx(0, 1, 1, 1);
    drawvisfx(258, 1, 1, 1);
    drawvisfx(299, 1, 1, 1);
    EXPECT_TRUE(liveparts().empty());
    btlstate.watching = 0;
    drawvisfx(73, 1, 1, 1);
    EXPECT_TRUE(liveparts().empty());
    EXPECT_DEATH(drawvisfx(300, 1, 1, 1), "drawvisfx: bad vf");
    EXPECT_DEATH(drawvisfx(-1, 1, 1, 1), "drawvisfx: bad vf");
}

// The rows the effects are known by, as they are given.
TEST_F(Effects, TheTellingRows)
{
    struct {
        int row;
        const char *name;
        uint32_t kind;
        float interval, count, size, speed, gravity, growth, r, g, b, a;
    } rows[] = {
        {1, "falling colours", 4 | 0x400, 9999, 15, 0.1f, 0.1f, 0.35f, 0.5f, -1, -1, -1, 1},
        {20, "falling darkness", 4 | 0x1000, 9999, 15, 0.1f, 0.1f, 0.35f, 0.5f, 0, 0, 0, 1},
        {73, "flying fireball", 1, 0.015f, 1, 0.15f, 0.2f, 0.125f, 1.5f, 1, 0.5f, 0.2f, 1},
        {163, "blood squirt", 1 | 0x1800, 9999, 1, 0.125f, 1, 0.5f, 2, 0.8f, 0.1f, 0.1f, 1},
        {180, "acid rain", 8 | 0x2000, 9999, 40, 0.1f, 1.25f, 0.125f, 1, 0.7f, 0.8f, 0.2f, 0.75f},
        {219, "lightning", 11, 9999, 1, 0.15f, 0, 0, 3, 0.5f, 0.5f, 1, 1},
        {244, "orb lightning", 17, 9999, 1, 0.15f, 0, 0, 3, 0.5f, 0.5f, 1, 1},
    };
    for (const auto &w : rows) {
        const visfxrow &v = visfx[w.row];
        SCOPED_TRACE(w.row);
        EXPECT_STREQ(v.name, w.name);
        EXPECT_EQ(v.kind, w.kind);
        float want[] = {w.interval, w.count, w.size, w.speed, w.gravity, w.growth, w.r, w.g, w.b, w.a};
        float got[] = {v.interval, v.count, v.size, v.speed, v.gravity, v.growth,
                       v.colour[0], v.colour[1], v.colour[2], v.alpha};
        for (int k = 0; k < 10; k++) EXPECT_FLOAT_EQ(got[k], want[k]) << k;
    }
    EXPECT_STREQ(visfx[257].name, "leeching darkness (r)");
    for (int r = 1; r <= 257; r++) EXPECT_GE(int(visfx[r].kind & 0xff), 1) << r;
    for (int r = 258; r < MAXVISFX; r++) EXPECT_EQ(visfx[r].kind, 0u) << r;
}

// A fault in the table names its line.
TEST_F(Effects, AFaultyTableNamesItsLine)
{
    EXPECT_DEATH(loadvisfxfrom("t.txt", "1 \"a\" kind=19\n"), "t.txt:1");
    EXPECT_DEATH(loadvisfxfrom("t.txt", "1 \"a\" kind=1\n2 \"b\" colour=1,2\n"), "t.txt:2");
    EXPECT_DEATH(loadvisfxfrom("t.txt", "1 \"a\"\n1 \"b\"\n"), "t.txt:2");
    EXPECT_DEATH(loadvisfxfrom("t.txt", "1 \"a\" size=big\n"), "t.txt:1");
}

// The flash of each blast kind: colour, whether it starts, half a second;
// the scene's fog carries it over its length and is given back after.
TEST_F(Effects, TheFlashOfABlast)
{
    struct {
        int kind, active, r, g, b;
    } rows[] = {{-3, 0, 1, 1, 1}, {-4, 1, 0, 0, 0}, {-5, 1, 1, 0, 0}, {-6, 1, 0, 0, 0},
                {-7, 1, 0, 0, 0}, {-8, 1, 0, 0, 1}};
    for (const auto &w : rows) {
        viewer.flash = {0, 0.3f, 0, 7, 7, 7};
        viewflash(w.kind);
        EXPECT_EQ(viewer.flash.active, w.active) << w.kind;
        EXPECT_EQ(viewer.flash.r, w.r) << w.kind;
        EXPECT_EQ(viewer.flash.g, w.g) << w.kind;
        EXPECT_EQ(viewer.flash.b, w.b) << w.kind;
        EXPECT_FLOAT_EQ(viewer.flash.elapsed, 0);
        EXPECT_FLOAT_EQ(viewer.flash.duration, 0.5f);
    }
    viewer.flash = {0, 0.3f, 0.7f, 7, 7, 7};
    for (int k : {-2, -9, 0, 5}) viewflash(k);
    EXPECT_EQ(viewer.flash.r, 7) << "other kinds change nothing";
    EXPECT_FLOAT_EQ(viewer.flash.elapsed, 0.3f);

    skyfogrec before = skyfog;
    viewflash(-5);
    lightningfx(0.125f);
    EXPECT_EQ(skyfog.fog, 1);
    EXPECT_FLOAT_EQ(skyfog.fogcol[0], 1);
    EXPECT_FLOAT_EQ(skyfog.fogcol[1], 0);
    EXPECT_FLOAT_EQ(skyfog.fogstart, 50 - 100 * 0.25f);
    EXPECT_FLOAT_EQ(skyfog.fogend, 100);
    lightningfx(0.25f);
    EXPECT_FLOAT_EQ(skyfog.fogstart, 50 - 100 * 0.75f);
    lightningfx(0.125f);
    EXPECT_EQ(viewer.flash.active, 0) << "over at its length";
    EXPECT_EQ(memcmp(&skyfog, &before, sizeof before), 0) << "the fog given back";
}

// The lingering effects' animation: a sprite entry steps a frame each
// period and loops; an effect entry emits and waits 40..59; one that does
// not loop ends after its last frame and keeps its slot, so that the next
// lasting effect takes the slot it takes unwatched.
TEST_F(Effects, LingeringEffects)
{
    clearbattlespr();
    int loop = addbattlespr(3, 4, 202, 4, 1);
    battlespr[loop].countdown = 0;
    int once = addbattlespr(5, 4, 160, 2, 0);
    int cloud = addbattlespr(6, 4, 10000 + 55, 1, 1);
    battlespr[cloud].countdown = 0;
    ASSERT_EQ(once, 1);
    EXPECT_EQ(battlespr[once].countdown, -1);
    // Elapsed 50 a call (one period): the looping one wraps after four.
    int frames[6];
    for (int k = 0; k < 6; k++) {
        EXPECT_EQ(drawbattlespr(50), 1);
        frames[k] = battlespr[loop].frame;
    }
    EXPECT_EQ(std::vector<int>(frames, frames + 6), (std::vector<int>{1, 2, 3, 0, 1, 2}));
    EXPECT_EQ(battlespr[once].ended, 1) << "ended after its last frame";
    EXPECT_EQ(battlespr[once].kind, 160) << "but not freed";
    EXPECT_GE(battlespr[cloud].countdown, 40 - 50);
    EXPECT_FALSE(liveparts().empty()) << "the cloud emitted";
    // Fought unwatched nothing runs the animation: the next entry's slot is
    // the same either way.
    int next = addbattlespr(7, 4, 202, 4, 1);
    EXPECT_EQ(next, 3);
    int frame = battlespr[once].frame;
    drawbattlespr(500);
    EXPECT_EQ(battlespr[once].frame, frame) << "an ended entry stands still";
    battlespr[0].kind = battlespr[1].kind = battlespr[2].kind = battlespr[3].kind = -1;
    EXPECT_EQ(drawbattlespr(5), 0) << "none left";
    clearbattlespr();
}

// Status particles by a unit's size: s = (size + 1) / 2.
TEST_F(Effects, StatusParticlesBySize)
{
    int t = troop();
    for (int size : {1, 2, 3, 4, 6}) {
        monster[t].size = int16_t(size);
        int s = (size + 1) / 2;
        struct {
            const char *what;
            void (*f)(int);
            int want;
        } rows[] = {
            {"bu1", [](int m) { bu1(5, 1, 5, m); }, s},
            {"bu2", [](int m) { bu2(5, 1, 5, m, 0.1f, 0.2f, 0.3f); }, 2 * s + 5},
            {"bu3", [](int m) { bu3(5, 1, 5, m); }, s + 3},
            {"fsu1", [](int m) { fsu1(5, 1, 5, m); }, s + 2},
            {"fsu2", [](int m) { fsu2(5, 1, 5, m); }, s + 2},
        };
        for (const auto &r : rows) {
            clearparts();
            r.f(t);
            EXPECT_EQ(int(liveparts().size()), r.want) << r.what << " size " << size;
        }
        // The rings lie round the unit at 0.025 s + 0.125.
        clearparts();
        fsu2(5, 1, 5, t);
        for (int i : liveparts()) EXPECT_NEAR(std::hypot(part[i].x - 5, part[i].z - 5), 0.025f * s + 0.125f, 1e-4f);
        // Poison: dark green alpha-blended, else pale yellow, none lighting.
        clearparts();
        bu3(5, 1, 5, t);
        for (int i : liveparts()) {
            const particle &p = part[i];
            if (p.flags == 9) EXPECT_FLOAT_EQ(p.green, 0.7f);
            else EXPECT_EQ(p.flags, 8);
        }
    }
    EXPECT_DEATH(bu1(0, 0, 0, -1), "bu: bad mnr");
    EXPECT_DEATH(bu2(0, 0, 0, -1, 1, 1, 1), "bu: bad mnr");
    EXPECT_DEATH(fsu1(0, 0, 0, -1), "fsu: bad mnr");
}

// The decorations each affliction and benefit bit chooses.
TEST_F(Effects, TheDecorationsOfAUnit)
{
    int t = troop(2);  // s = 1
    int u = newunit(t, 1, FIELD, 10);
    struct {
        uint32_t aff, ben2;
        int tick, parts;
        float r;  // the colour of the particles, -1 not checked
    } rows[] = {
        {0, 0, 1, 0, -1},
        {0x200, 0, 1, 1, 1},           // burning, on the tick
        {0x200, 0, 0, 0, -1},          // between ticks
        {0x8000000, 0, 0, 4, -1},      // poisoned
        {0x20000, 0, 0, 7, 0.15f},     // the cold dome
        {0x10000, 0, 0, 7, 0.95f},     // the hot dome
        {0, 0x8000, 0, 3, 1},          // fire ring
        {0, 0x10000000, 0, 3, 1},      // white ring
        {0x40 | 0x4000 | 0x20000000, 0, 0, 0, -1},  // icons only
    };
    for (const auto &w : rows) {
        SCOPED_TRACE(testing::Message() << std::hex << w.aff << " " << w.ben2);
        clearparts();
        unit[u].aff = w.aff;
        unit[u].ben2 = w.ben2;
        viewer.tick = w.tick;
        statusdecor(u, 5, 1, 5);
        std::vector<int> ps = liveparts();
        EXPECT_EQ(int(ps.size()), w.parts);
        if (w.r >= 0)
            for (int i : ps) EXPECT_FLOAT_EQ(part[i].red, w.r);
    }
    unit[u].aff = unit[u].ben2 = 0;
}

// Every sprite the content names for a flight or an impact, up to its
// frames - 1, and the view's own, are drawn in the generated archive.
TEST(BlastArchive, EverySpriteNamedIsDrawn)
{
    static bool loaded = false;
    if (!loaded) loadcontent();
    loaded = true;
    std::string path = builddata() + "/blast.trs";
    FILE *f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr) << path;
    std::vector<uint8_t> bytes;
    int c;
    while ((c = fgetc(f)) != EOF) bytes.push_back(uint8_t(c));
    fclose(f);
    trsfile t{bytes.data(), int(bytes.size())};
    std::set<int> want = {125, 126, 127, 128, 270, 271, 272, 273, 415, 431, 432, 433, 434, 202, 203, 204, 205};
    auto named = [&](int first, int frames) {
        for (int k = 0; k < std::max(frames, 1); k++) want.insert(first + k);
    };
    for (int w = 0; w < MAXWEAPON; w++) {
        if (weapon[w].flyspr >= 0) named(weapon[w].flyspr, weapon[w].flyframes);
        if (weapon[w].explspr >= 0 && weapon[w].explspr < 10000) named(weapon[w].explspr % 1000, weapon[w].explframes);
    }
    for (int s = 0; s < MAXSPELL; s++) {
        if (!spell[s].name[0]) continue;
        if (spell[s].flightspr >= 0 && spell[s].flightspr < 10000) named(spell[s].flightspr, spell[s].flightframes);
        if (spell[s].explspr >= 0 && spell[s].explspr < 10000) named(spell[s].explspr % 1000, spell[s].explframes);
    }
    for (int n : {110, 111, 112, 113, 114, 115}) EXPECT_TRUE(want.count(n)) << n << " named by a weapon";
    for (int n : want) {
        int w, h;
        uint8_t *px = tcsdecode(t, n, &w, &h, "test");
        ASSERT_NE(px, nullptr) << n;
        int opaque = 0;
        for (int i = 0; i < w * h; i++) opaque += px[i * 4 + 3] != 0;
        myfree(px);
        EXPECT_GT(w * h, 1) << n;
        EXPECT_GT(opaque, 10) << "sprite " << n << " shows something";
    }
}

}  // namespace

namespace {

// A particle lights the vertices round it: size · alpha · h · 0.03 ·
// colour / max(D, 0.2) added to their own colour (h 1 at detail 12 and
// above); alpha-blended particles and those marked so cast none; the
// colours come back when the frame's light is undone.
TEST_F(ViewScene, AParticleLightsTheGroundUnderIt)
{
    if (!open("wait 100000\n")) GTEST_SKIP() << "no display";
    loadvisfx();
    ASSERT_NE(hfield.col, nullptr);
    int keepdetail = settings.battledetail, keeplights = settings.lights;
    settings.lights = 1;
    settings.battledetail = 16;
    setmaxparts(MAXPARTS);
    std::vector<uint8_t> before(hfield.col, hfield.col + 4 * size_t(hfield.width) * size_t(hfield.depth));
    auto colour = [](int x, int z) { return hfield.col + 4 * (size_t(x) + size_t(z) * size_t(hfield.width)); };
    int vx = int(bgoriginx) + 10, vz = int(bgoriginz) + 6;
    struct {
        int flags;
        bool lights;
    } rows[] = {{0, true}, {PF_WEAKLIGHT, true}, {PF_ALPHA, false}, {PF_NOLIGHT, false}};
    for (const auto &w : rows) {
        SCOPED_TRACE(w.flags);
        clearparts();
        int p = addpart(float(vx), hfield.height[vx][vz], float(vz), 1, w.flags, 1, 0.5f, 0.25f, 1);
        ASSERT_GE(p, 0);
        uint8_t at[3] = {colour(vx, vz)[0], colour(vx, vz)[1], colour(vx, vz)[2]};
        uint8_t next[3] = {colour(vx + 1, vz)[0], colour(vx + 1, vz)[1], colour(vx + 1, vz)[2]};
        lightrect(vx - 3, vz - 3, 7, 7);
        float f = w.flags == PF_WEAKLIGHT ? 0.005f : 0.03f;
        float c[3] = {1, 0.5f, 0.25f};
        for (int k = 0; k < 3; k++) {
            if (!w.lights) {
                EXPECT_EQ(colour(vx, vz)[k], at[k]);
                continue;
            }
            // At the vertex D is 0 (counted as 0.2); one vertex along, 1.
            float here = std::min(1.0f, float(at[k]) / 255 + f * c[k] / 0.2f);
            float there = std::min(1.0f, float(next[k]) / 255 + f * c[k] / 1);
            EXPECT_NEAR(colour(vx, vz)[k], here * 255, 1.01) << k;
            EXPECT_NEAR(colour(vx + 1, vz)[k], there * 255, 1.01) << k;
        }
        RestoreLitVerts();
        EXPECT_TRUE(std::equal(before.begin(), before.end(), hfield.col)) << "every colour given back";
    }
    // Outside the rectangle nothing is lit.
    clearparts();
    addpart(float(vx), hfield.height[vx][vz], float(vz), 1, 0, 1, 1, 1, 1);
    lightrect(vx + 20, vz + 20, 5, 5);
    EXPECT_EQ(hghlitvert, -1);
    settings.lights = 0;
    lightrect(vx - 3, vz - 3, 7, 7);
    EXPECT_EQ(hghlitvert, -1) << "light effects off";
    clearparts();
    settings.battledetail = keepdetail, settings.lights = keeplights;
}

// The pixels of a rectangle of the shot that are orange: red well above
// green, green above blue.
int orange(const Shot &s, int x0, int y0, int x1, int y1)
{
    int n = 0;
    for (int y = std::max(y0, 0); y < std::min(y1, s.h); y++)
        for (int x = std::max(x0, 0); x < std::min(x1, s.w); x++) {
            const uint8_t *p = &s.rgba[(size_t(y) * s.w + x) * 4];
            n += p[0] > 120 && p[0] > p[1] + 40 && p[1] > p[2] + 10;
        }
    return n;
}

// A fireball (effect row 73) in flight leaves orange particles round the
// point it has reached; a plain step of the field shows none there.
TEST_F(ViewScene, AFireballInFlightGlowsWhereItIs)
{
    if (!open("shot plain\nwait 1\nshot ball\nwait 1\nwait 100000\n", 640, 480)) GTEST_SKIP() << "no display";
    loadvisfx();
    setmaxparts(MAXPARTS);
    clearparts();
    bview.terrain = 0;
    clearmissiles();
    int m = addms(10, 14, 30, 14, 0, 10000 + 73, 1, -1, 0, 1);
    ASSERT_EQ(m, 0);
    // Half way: 20 squares, 640 ticks; the camera in front of that point.
    missile[m].state = 320 - 12;
    float x0 = bgoriginx + 5, x1 = bgoriginx + 15, z = bgoriginz + 7;
    float px = x0 + 0.5f * (x1 - x0), py = HfHeight(x0, z) + 0.16f + 0.5f * (HfHeight(x1, z) - HfHeight(x0, z));
    camera.x = px, camera.z = z + 3, camera.y = py, camera.eyeheight = 0, camera.pitch = 0;
    Projector pr({{px, py, z}});
    drawbattle();
    ASSERT_EQ(Projector::seen.size(), 1u);
    int sx = int(Projector::seen[0][0]), sy = int(Projector::seen[0][1]);
    btlview.msscene();
    for (int t = 0; t < 12; t++) tickspr(m, 1, 1, 1);
    EXPECT_GT(liveparts().size(), 2u) << "it emits as its timer runs out";
    btlview.msframe();
    Shot plain = LoadShot(window->shot("plain")), ball = LoadShot(window->shot("ball"));
    ASSERT_TRUE(plain.ok() && ball.ok());
    EXPECT_EQ(orange(plain, sx - 30, sy - 30, sx + 30, sy + 30), 0);
    EXPECT_GT(orange(ball, sx - 30, sy - 30, sx + 30, sy + 30), 20) << "orange round " << sx << "," << sy;
    EXPECT_LT(orange(ball, 0, 0, 640, 480), 4 * orange(ball, sx - 30, sy - 30, sx + 30, sy + 30) + 1)
        << "and mostly there";
    clearmissiles();
    clearparts();
}

// An arrow's flight sprite points along its course: flying right it is the
// picture of one flying left, mirrored.
TEST_F(ViewScene, AnArrowPointsAlongItsCourse)
{
    if (!open("shot left\nwait 1\nshot right\nwait 1\nwait 100000\n", 640, 480)) GTEST_SKIP() << "no display";
    bview.terrain = 0;
    float x = bgoriginx + 10, z = bgoriginz + 7, y = HfHeight(x, z) + 0.16f;
    float w = 0, h = 0;
    Shot shots[2];
    std::vector<std::array<double, 3>> seen;
    for (int k = 0; k < 2; k++) {
        clearmissiles();
        int m = k == 0 ? addms(30, 14, 10, 14, 0, 111, 1, -1, 0, 1) : addms(10, 14, 30, 14, 0, 111, 1, -1, 0, 1);
        ASSERT_EQ(m, 0);
        EXPECT_EQ(missile[m].mirrored, k);
        missile[m].state = 320 - 1;
        ClearOverlays();
        btlview.msscene();
        tickspr(m, 1, 1, 1);  // half way: the middle of the field
        const overlayrec &o = overlays.item[overlays.highest];
        w = std::fabs(o.w), h = o.h;
        EXPECT_EQ(o.w < 0, k == 1) << "drawn mirrored flying right";
        if (k == 0) {
            camera.x = o.x, camera.z = o.z + 1.2f, camera.y = o.y + h / 2, camera.eyeheight = 0, camera.pitch = 0;
            static std::vector<std::array<float, 3>> pts;
            pts = {{o.x - w / 2, o.y, o.z}, {o.x + w / 2, o.y + h, o.z}};
            Projector pr(pts);
            btlview.msframe();
            seen = Projector::seen;
        } else {
            btlview.msframe();
        }
    }
    ASSERT_EQ(seen.size(), 2u);
    ASSERT_GT(w, 0.3f);
    shots[0] = LoadShot(window->shot("left")), shots[1] = LoadShot(window->shot("right"));
    ASSERT_TRUE(shots[0].ok() && shots[1].ok());
    int x0 = int(seen[0][0]), y0 = int(seen[0][1]), x1 = int(seen[1][0]) + 1, y1 = int(seen[1][1]) + 1;
    ASSERT_GT(x1 - x0, 40);
    const uint8_t *c = &shots[0].rgba[0];
    Rgb paper{double(c[0]), double(c[1]), double(c[2])};
    auto ink = [&](const Shot &s, bool mirror) {
        std::vector<bool> v;
        for (int yy = y0; yy < y1; yy++)
            for (int i = x0; i < x1; i++) {
                int xx = mirror ? x1 - 1 - (i - x0) : i;
                const uint8_t *p = &s.rgba[(size_t(yy) * s.w + xx) * 4];
                v.push_back(std::abs(p[0] - paper.r) + std::abs(p[1] - paper.g) + std::abs(p[2] - paper.b) >= 48);
            }
        return v;
    };
    auto overlap = [](const std::vector<bool> &a, const std::vector<bool> &b) {
        double both = 0, either = 0;
        for (size_t i = 0; i < a.size(); i++) both += a[i] && b[i], either += a[i] || b[i];
        return either > 0 ? both / either : 0;
    };
    auto l = ink(shots[0], false), r = ink(shots[1], false), rm = ink(shots[1], true);
    EXPECT_GT(std::count(l.begin(), l.end(), true), 100) << "the arrow is drawn in its rectangle";
    EXPECT_GT(overlap(l, rm), 0.8) << "flying right it is the left one mirrored";
    EXPECT_LT(overlap(l, r), overlap(l, rm) - 0.1) << "and not the same way round";
    clearmissiles();
    ClearOverlays();
}

// The battle land's enchantments as icons from x 750 leftward by 30, with
// the spell's path icon and its name; a click shows the spell's card.
TEST_F(ViewScene, EnchantmentIconsAndTheirCards)
{
    int a = 0, b = 0;
    for (int s = 1; s < MAXSPELL && !b; s++)
        if (spell[s].name[0] && spell[s].path[0] >= 0) (a ? b : a) = s;
    ASSERT_GT(b, 0);
    // The second icon's middle, (720 + 17, 530 + 17) of 800 x 600, in the
    // window's pixels from the top.
    std::string script = "dump icons\nwait 1\nclick 295 22\nwaittext \"Exit\"\nmark card\nclickon \"Exit\"\n"
                         "wait 2\nwait 100000\n";
    if (!open(script)) GTEST_SKIP() << "no display";
    static bool card;
    card = false;
    seammark = [](const char *name) { card = card || strcmp(name, "card") == 0; };
    memset(ench, 0, sizeof ench);
    highestench = -1;
    ench[addench(7, batland, -1, 3)].xid = int16_t(a);
    ench[addench(8, batland, -1, 3)].xid = int16_t(b);
    ench[addench(9, batland + 1, -1, 3)].xid = int16_t(a);  // another land's
    drawbattle();
    std::vector<const DumpArea *> icons;
    Dump dump = ReadDumps(window->dump("icons")).back();
    for (const DumpArea &d : dump.areas)
        if (d.id > 10000) icons.push_back(&d);
    ASSERT_EQ(icons.size(), 2u);
    EXPECT_EQ(icons[0]->id, 10000 + a);
    EXPECT_FLOAT_EQ(icons[0]->x, 750);
    EXPECT_FLOAT_EQ(icons[0]->y, 530);
    EXPECT_FLOAT_EQ(icons[0]->w, 35);
    EXPECT_FLOAT_EQ(icons[0]->h, 35);
    EXPECT_EQ(icons[1]->id, 10000 + b);
    EXPECT_FLOAT_EQ(icons[1]->x, 720);
    // The click: the card opens over the held view and is left by Exit.
    int paused = viewer.paused;
    for (int k = 0; k < 20 && !card; k++) drawbattle();
    EXPECT_TRUE(card) << "the spell's card was shown";
    EXPECT_EQ(viewer.paused, paused);
    seammark = nullptr;
    highestench = -1;
    memset(ench, 0, sizeof ench);
}

}  // namespace
