/*
 * Approximates the arctangent by linear interpolation in a table and computes two stepped integer
 * costs. fatantable must run before fatan, which would otherwise read zeros.
 */
#include "core/base/mathutil.h"

#include <cmath>

static float atantab[200];

void fatantable()
{
    for (int i = 0; i < 200; i++) atantab[i] = float(atan(i * 0.1));
}

float fatan(float x)
{
    if (x < 0) return -fatan(-x);
    // Beyond the table (and for values no int can hold) the last entry.
    if (!(x < 19.9f)) return atantab[199];
    int k = int(x * 10);
    if (k > 198) return atantab[199];
    // For x = 0.25, k is 2 and f is 0.5, halfway between the entries for 0.2 and 0.3.
    float f = x * 10 - float(k);
    return atantab[k] * (1 - f) + atantab[k + 1] * f;
}

float fident(float x) { return x; }

int itemgemcost(int level)
{
    static const int cost[10] = {0, 5, 10, 15, 25, 40, 65, 90, 115, 140};
    if (level <= 0) return 0;
    if (level > 9) return 140;
    return cost[level];
}

int stepcost(int n, int cap)
{
    int m = n < 0 ? -n : n;
    int sum = 0;
    // With n = 5 and cap = 3 this adds 1 + 2 + 3 + 3 + 3 = 12; n = -5 gives -12.
    for (int i = 1; i <= m; i++) sum += i < cap ? i : cap;
    return n < 0 ? -sum : sum;
}
