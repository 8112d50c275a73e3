#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/base/rng.h"
#include "world/randmap/randboard.h"
#include "world/tests/randworld.h"

using HeightField = RandWorld;

TEST_F(HeightField, OutsideTheFieldIsTheBaseLevel)
{
    InitRandboard(4, 3, 7.5f, 0);
    EXPECT_FLOAT_EQ(GetLevel(1, 1), 7.5f);
    PutLevel(1, 1, 2);
    PutLevel(4, 0, 9);
    PutLevel(-1, 0, 9);
    PutLevel(0, 3, 9);
    EXPECT_FLOAT_EQ(GetLevel(1, 1), 2);
    EXPECT_FLOAT_EQ(GetLevel(-1, 0), 7.5f);
    EXPECT_FLOAT_EQ(GetLevel(4, 0), 7.5f);
    EXPECT_FLOAT_EQ(GetLevel(3, 0), 7.5f);
    FreeRandboard();
    FreeRandboard();
    EXPECT_EXIT(GetLevel(0, 0), testing::ExitedWithCode(1), "GetLevel: init randboard first");
    EXPECT_EXIT(PutLevel(0, 0, 1), testing::ExitedWithCode(1), "PutLevel: init randboard first");
    EXPECT_EXIT(InitRandboard(0, 5, 1, 1), testing::ExitedWithCode(1), "InitRandboard, bad!");
    EXPECT_EXIT(CRH(4, 4, nullptr, 1, 1), testing::ExitedWithCode(1), "CRH: bad array");
}

TEST_F(HeightField, NoiseAroundTheBase)
{
    vsrand(5);
    InitRandboard(50, 40, 150, 10);
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 2000; i++) {
        lo = std::min(lo, randboard.h[i]);
        hi = std::max(hi, randboard.h[i]);
    }
    EXPECT_GE(lo, 145.0f);
    EXPECT_LT(hi, 155.0f);
    EXPECT_GT(hi - lo, 9.0f);
    // A base of -1 leaves the cells for the caller and draws nothing.
    vsrand(5);
    int before = vrand();
    vsrand(5);
    InitRandboard(50, 40, -1.0f, 10);
    EXPECT_EQ(vrand(), before);
}

TEST_F(HeightField, BumpsFallOffWithTheSquareOfTheDistance)
{
    InitRandboard(9, 9, 0, 0);
    AddBump(4, 4, 4, 8);
    EXPECT_FLOAT_EQ(GetLevel(4, 4), 8);
    EXPECT_FLOAT_EQ(GetLevel(6, 4), 8 * (16 - 4) / 16.0f);
    EXPECT_FLOAT_EQ(GetLevel(2, 2), 8 * (16 - 8) / 16.0f);
    EXPECT_FLOAT_EQ(GetLevel(0, 4), 0);  // at the radius
    EXPECT_FLOAT_EQ(GetLevel(8, 4), 0);  // past the last column
    EXPECT_FLOAT_EQ(GetLevel(1, 1), 0);  // farther than the radius
}

// Cell by cell, as the bump is defined, on a field of uneven heights:
// bumps inside, across each edge, of radius 1, and so large that their
// squared distances are no longer floats exactly.
TEST_F(HeightField, BumpsAddWhatEachCellWouldAdd)
{
    const struct {
        int cx, cy, r;
        float v;
    } bumps[] = {{10, 12, 9, 3.3f}, {-3, 5, 11, -2.17f}, {36, 28, 20, 7.1f}, {18, 14, 1, 1}, {18, 14, 3000, 0.7f}, {30, 2, 6, 0.1f}};
    for (auto &b : bumps) {
        InitRandboard(37, 29, 150, 10);
        std::vector<float> want(randboard.h, randboard.h + 37 * 29);
        int r2 = b.r * b.r;
        for (int y = std::max(b.cy - b.r, 0); y < std::min(b.cy + b.r, 29); y++)
            for (int x = std::max(b.cx - b.r, 0); x < std::min(b.cx + b.r, 37); x++) {
                int f = std::min((b.cy - y) * (b.cy - y) + (b.cx - x) * (b.cx - x), r2);
                want[size_t(y) * 37 + x] += b.v * float(r2 - f) / float(r2);
            }
        AddBump(b.cx, b.cy, b.r, b.v);
        EXPECT_EQ(memcmp(want.data(), randboard.h, want.size() * 4), 0) << b.cx << " " << b.cy << " " << b.r;
    }
}

// 512 x 512: one bump of radius 256, 4 of 128, ... 65,536 of radius 1;
// each bump draws its point from the game's generator and its height from
// the visual one.
TEST_F(HeightField, BumpsOfEverySizeDownToOne)
{
    InitRandboard(512, 512, 0, 0);
    rngstaterec before = rngstate;
    RandomBumps(0.3f);
    long bumps = 0;
    for (long n = 1, r = 256; r > 0; r /= 2, n *= 4) bumps += n;
    EXPECT_EQ(bumps, 87381);
    rngstaterec want = before;
    rndadvance(&want, 2 * bumps);
    EXPECT_TRUE(samerng(rngstate, want));
    // The field follows the bumps: it is not flat and stays within their
    // summed heights.
    float lo = 1e9f, hi = -1e9f;
    for (int i = 0; i < 512 * 512; i++) {
        lo = std::min(lo, randboard.h[i]);
        hi = std::max(hi, randboard.h[i]);
    }
    EXPECT_GT(hi - lo, 10.0f);
    EXPECT_LT(hi - lo, 2 * 0.3f * 512);
}

TEST_F(HeightField, LevellingPullsCellsTowardsThePlane)
{
    // A 4 x 4 rectangle whose mean is 0: one cell 3 above, the others 0.2
    // below, within a quarter of the tolerance.
    InitRandboard(8, 8, 0, 0);
    for (int y = 2; y < 6; y++)
        for (int x = 2; x < 6; x++) PutLevel(x, y, -0.2f);
    PutLevel(3, 3, 3);
    int big = -1;
    LevelArea(2, 2, 4, 4, 0, 1, &big);
    // 0.25 + 0.35 x 2.75 = 1.2125, then clamped to the tolerance.
    EXPECT_NEAR(GetLevel(3, 3), 1, 1e-5);
    EXPECT_FLOAT_EQ(GetLevel(4, 4), -0.2f);
    EXPECT_EQ(big, 1);
    EXPECT_NE(logtext().find("(1) small changes and"), std::string::npos) << logtext();
    EXPECT_NE(logtext().find("(1) big"), std::string::npos);

    // Without clamping a cell 0.5 above goes to 0.25 + 0.35 x 0.25.
    PutLevel(3, 3, 0.5f);
    for (int y = 2; y < 6; y++)
        for (int x = 2; x < 6; x++)
            if (x != 3 || y != 3) PutLevel(x, y, -0.5f / 15);
    LevelArea(2, 2, 4, 4, 0, 1, &big);
    EXPECT_NEAR(GetLevel(3, 3), 0.3375, 1e-5);
    EXPECT_EQ(big, 0);

    // With no tolerance every cell lands on the plane: level along y, from
    // the left sample through the mean at the centre column to the right
    // one (one column past the rectangle), each slope limited.
    InitRandboard(10, 3, 0, 0);
    for (int x = 0; x < 10; x++) PutLevel(x, 1, float(x));
    LevelArea(2, 0, 6, 3, 0.5f, 0, &big);
    float mean = 27 / 18.0f, left = (2 - mean) / 3, right = 0.5f;  // (8 - mean) / 3 is limited
    for (int y = 0; y < 3; y++)
        for (int x = 2; x < 8; x++) {
            float p = x >= 5 ? mean + right * float(x - 5) : mean + left * float(5 - x);
            EXPECT_NEAR(GetLevel(x, y), p, 1e-5) << x << " " << y;
        }
    EXPECT_FLOAT_EQ(GetLevel(8, 1), 8);
}
