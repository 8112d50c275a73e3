#include <gtest/gtest.h>

#include <cmath>

#include "core/base/pointangle.h"

// The arctangent with the program's own constants: the river headings and
// their 3.1415 / 6.283 turning test are made of these numbers.
TEST(PointAngle, AnglesAndDistances)
{
    const struct {
        float dx, dy, angle, dist;
    } cases[] = {
        {1, 1, atanf(1), sqrtf(2)},         {-1, 0, 3.1415f, 1},
        {-1, -1, atanf(1) + 3.1415f, sqrtf(2)}, {2, -1, atanf(-0.5f), sqrtf(5)},
        {0, 2, 1.57075f, 2},                {0, -3, -1.57075f, 3},
        {0, 0, 1.57075f, 0},                {-3, 4, atanf(-4.0f / 3) + 3.1415f, 5},
    };
    for (auto &c : cases) {
        float a = 9, d = 9;
        PointAngle(10, 20, 10 + c.dx, 20 + c.dy, &a, &d);
        EXPECT_FLOAT_EQ(a, c.angle) << c.dx << " " << c.dy;
        EXPECT_FLOAT_EQ(d, c.dist) << c.dx << " " << c.dy;
    }
}
