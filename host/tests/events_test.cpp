// Random choices among a province's neighbours.
#include <gtest/gtest.h>

#include <map>

#include "host/events.h"
#include "host/tests/draws.h"
#include "host/tests/hostworld.h"

namespace {

using Neighbours = HostWorld;

TEST_F(Neighbours, RandomNeighbour)
{
    // A row with gaps: only the entries above 0 are candidates, all of them.
    int16_t row[20] = {0, 3, -1, 7, 0, 0, 9};
    memcpy(geo[2].nbor, row, sizeof row);
    std::map<int, int> seen;
    for (int i = 0; i < 300; i++) {
        int n = -2;
        EXPECT_EQ(draws::count([&] { n = randnbr(2); }), 1);
        seen[n]++;
    }
    EXPECT_EQ(seen.size(), 3u);
    for (int n : {3, 7, 9}) EXPECT_GT(seen[n], 60) << n;
    // The draw picks by its place among the candidates.
    ASSERT_TRUE(draws::seek({draws::eq(3, 2)}));
    EXPECT_EQ(randnbr(2), 9);
    // A full row: the twentieth entry is a candidate too.
    for (int i = 0; i < 20; i++) geo[4].nbor[i] = int16_t(100 + i);
    ASSERT_TRUE(draws::seek({draws::eq(20, 19)}));
    EXPECT_EQ(randnbr(4), 119);
    // No neighbours, province 0, no province: -1 and no draw.
    for (int lnr : {5, 0, -3, MAXLANDS}) EXPECT_EQ(draws::count([&] { EXPECT_EQ(randnbr(lnr), -1); }), 0) << lnr;
}

}  // namespace
