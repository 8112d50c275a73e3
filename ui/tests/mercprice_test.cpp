// The price a mercenary band asks of a nation, weighed as the auction
// weighs bids.
#include <gtest/gtest.h>

#include "core/state/gamelists.h"
#include "host/economy/mercs.h"
#include "ui/army/army.h"

namespace {

// The price a band asks of a nation is the lowest bid the auction weighs at
// the band's price at least.
TEST(MercPrice, PriceTableAgainstTheAuction)
{
    struct row {
        int minprice, nation, price;
    };
    // Band favouring nation 5 at 80 per cent, employed by nation 7.
    const row rows[] = {
        {100, 3, 100}, {100, 5, 80}, {100, 40, 125}, {101, 40, 127}, {100, 7, 50}, {101, 7, 51}, {99, 5, 80},
    };
    for (const row &r : rows) {
        mercslot[0] = mercslotrec{};
        mercslot[0].minprice = int16_t(r.minprice);
        mercslot[0].specnation = 5;
        mercslot[0].bidfactor = 80;
        mercslot[0].owner = 7;
        int p = mercprice(0, r.nation);
        EXPECT_EQ(p, r.price) << r.minprice << " for " << r.nation;
        EXPECT_GE(weighbid(0, r.nation, p), r.minprice);
        EXPECT_LT(weighbid(0, r.nation, p - 1), r.minprice);
    }
    mercslot[0] = mercslotrec{};
}

}  // namespace
