// The seven phases of income, Sovrant and mercenaries in the turn's order
// on a small hand-made world, from one seed: every table they write, the
// reports and the generator's state afterwards are pinned, so that a draw
// that moves shows.
#include <gtest/gtest.h>

#include "core/content/fxids.h"
#include "core/rules/economy.h"
#include "core/rules/afflict.h"
#include "host/economy/income.h"
#include "host/economy/mercs.h"
#include "host/economy/provfx.h"
#include "host/economy/scales.h"
#include "host/economy/sovspread.h"
#include "host/tests/sovworld.h"

namespace {

class Economy : public SovWorld {
public:
    int plain = 0;
    // Five provinces in a ring, each listing its two neighbours in turn in
    // all twenty slots (an even draw goes on, an odd one back), all under
    // the Sovrant of nation N, whose god of Sovrant 3 stands in its capital
    // 1 with a temple. 1 and 2 are N's (2 taxed at 150), 3 and 4 OTHER's (3
    // its capital, 4 with a site of unrest and disease), 5 the
    // independents'. N's Sovrant calms and heals; a band stands for hire,
    // and N bids 60 on it for province 2.
    void world()
    {
        nbrlands = 5;
        for (int l = 1; l <= 5; l++)
            for (int i = 0; i < 20; i++) geo[l].nbor[i] = int16_t(i % 2 == 0 ? l % 5 + 1 : (l + 3) % 5 + 1);
        struct Row {
            int owner, pop, tax, unrest, sov;
        } rows[5] = {{N, 1000, 100, 10, 1}, {N, 500, 150, 20, 1}, {OTHER, 800, 100, 0, 1},
                     {OTHER, 600, 100, 30, 2}, {INDEPS, 300, 100, 5, 1}};
        for (int l = 1; l <= 5; l++) {
            const Row &r = rows[l - 1];
            prov(l, r.owner, r.pop);
            land[l].tax = int16_t(r.tax);
            land[l].unrest = int16_t(r.unrest);
            sov(l, N, r.sov);
        }
        land[1].temple = 1;
        land[1].fort = 1;
        land[1].corpses[0] = 3;
        land[1].corpses[1] = 1;
        kingdom[N].capital = 1;
        kingdom[OTHER].capital = 3;
        addsite(4, {{LFX_UNREST, 5}, {LFX_DISEASE, 60}});
        sovrant[N].scale[SC_HEAT] = 1;
        natfx(N, LFX_UNREST, 2);
        natfx(N, LFX_HEALING, 50);
        curturn = 10;
        gameinfo.era = 1;

        plain = newtype();
        int g = god(N, 1, 3);  // commander 0, unit 0
        int sqd = givesquad(g, 0);
        newtroop(plain, N, 1, sqd);  // units 1, 2
        newtroop(plain, N, 1, sqd);
        int o = newcom(plain, OTHER, 4);  // commander 1, unit 3
        sqd = givesquad(o, 0);
        newtroop(plain, OTHER, 4, sqd);  // units 4, 5
        newtroop(plain, OTHER, 4, sqd);
        int b = newcom(plain, 24, 1504);  // commander 2, unit 6
        unit[body(b)].home = -2;
        sqd = givesquad(b, 0);
        for (int i = 0; i < 2; i++) unit[newtroop(plain, 24, 1504, sqd)].home = -2;  // units 7, 8
        mercslotrec &m = mercslot[0];
        snprintf(m.name, sizeof m.name, "Test Band");
        m.cnr = int16_t(b);
        m.owner = -1;
        m.minprice = 50;
        m.specnation = -1;
        m.bidfactor = 100;
        m.turnsleft = 0;
        m.sizelimit = 10;
        kingdom[N].gold = 940;
        kingdom[N].bid[0] = 60;
        kingdom[N].bidlnr[0] = 2;
        // One band of level 0, which has come before.
        mercband[0] = mercbandrow{};
        mercband[0].eramask = MERC_ALLERAS;
        mercband[1] = mercbandrow{};
        mercband[1].level = MERCENDLEVEL;
        mercbandused[0] = 1;
    }
};

// Seed 2024 leaves the generator at 488 (shift 1). The draws, checked by
// hand (v the 12 bits drawn, rnd(n) = v * n / 4096):
//   h_inc, patrols of strength 0: 1 v3346 roll 41; 2 v3905 roll 48; 3 v1331
//     roll 17, rnd(1); 4 v1270 roll 16, rnd(1). Province 2's tax of 150:
//     unrest +10, people -8 (26666 / 3333).
//   h_sd (N's strength 3): the god's candle v3977 97 < 100, province 1 at 1
//     v1014 24 < 27: 2; his two of chance 30: v674 16, v796 19 < 24: 3;
//     v385 9, province 1 is full, rnd(20) v1132 5 (odd: back to 5), v345 8
//     < 27: 5 at 2. The capital's two: v2289 55, v1562 38: none. OTHER's
//     capital (chance 0): two draws. The temple's: v1855 45: none.
//   host_scales (month 10: heat +1): per province the season's rnd(20),
//     then six under the Sovrant below strength + 2d; heat rises in 2 (v31),
//     3 (v227) and 4 (v306): 35 draws.
//   host_sovrantfx: rnd(3) v599 0, then N's attributes in 1: unrest -2,
//     healing of units 0..2 (v3137 v2245 v2582: none below 50); 2: v1722 1,
//     -2; 3: v279 0, +1 for the foreign Sovrant, -2 to 0; 4: v2613 1, +1,
//     -2, healing v3946, v812 19, v1075 26 (nothing to heal); 5: v2097 1,
//     +1, -2.
//   host_featfx, province 4: unrest -5; disease of units 3..5: v3494 85,
//     v1965 47, v2325 56 below 60: units 4 and 5.
//   hostm: N's 60 for its own province 2 leads; openroll(6) v388 1: 60 is
//     not below 50 - 1 + 1, N buys the band; the new band's roll v259 6 <
//     30, openroll(10) v1888 5 and v3613 9: level 0; a hundred draws of row
//     0, used before.
// 171 draws: the generator stands at 159, shift 2.
TEST_F(Economy, SevenPhasesFromOneSeed)
{
    world();
    int incn = getkinc(N), incother = getkinc(OTHER);
    seedrnd(2024);
    ASSERT_EQ(rngstate.index, 488);
    ASSERT_EQ(rngstate.shift, 1);
    h_inc();
    h_sd();
    host_scales();
    host_sovrantfx();
    host_hybrids();
    host_featfx();
    hostm(curturn);

    EXPECT_EQ(rngstate.index, 159);
    EXPECT_EQ(rngstate.shift, 2);
    EXPECT_EQ(rngstate.xorw, 0u);

    struct Want {
        int sovstr, unrest, pop, heat;
    } want[5] = {{3, 8, 1000, 0}, {1, 27, 492, 1}, {1, 0, 800, 1}, {2, 23, 600, 1}, {2, 3, 300, 0}};
    for (int l = 1; l <= 5; l++) {
        SCOPED_TRACE(l);
        EXPECT_EQ(land[l].sovnation, N);
        EXPECT_EQ(land[l].sovstr, want[l - 1].sovstr);
        EXPECT_EQ(land[l].unrest, want[l - 1].unrest);
        EXPECT_EQ(land[l].pop, want[l - 1].pop);
        EXPECT_EQ(land[l].scale[SC_HEAT], want[l - 1].heat);
        for (int s : {SC_ORDER, SC_PROD, SC_GROWTH, SC_LUCK, SC_MAGIC}) EXPECT_EQ(land[l].scale[s], 0) << s;
    }
    EXPECT_EQ(land[1].corpses[0], 2);
    EXPECT_EQ(land[1].corpses[1], 0);

    for (int u = 0; u <= 8; u++) EXPECT_EQ(unit[u].aff, u == 4 || u == 5 ? AFF_DISEASED : 0u) << u;
    EXPECT_EQ(highestunit, 8);

    EXPECT_EQ(kingdom[N].gold, 940 + incn);
    EXPECT_EQ(kingdom[OTHER].gold, incother);
    EXPECT_EQ(kingdom[N].bid[0], 0);
    EXPECT_EQ(kingdom[N].bidlnr[0], -1);
    const mercslotrec &m = mercslot[0];
    EXPECT_EQ(m.cnr, 2);
    EXPECT_EQ(m.owner, N);
    EXPECT_EQ(m.turnsleft, 3);
    EXPECT_EQ(m.minprice, 50);
    for (int u = 6; u <= 8; u++) {
        EXPECT_EQ(unit[u].lnr, 2) << u;
        EXPECT_EQ(unit[u].owner, N) << u;
    }
    for (int k = 1; k < MAXMERCSLOTS; k++) EXPECT_EQ(mercslot[k].cnr, -1);

    EXPECT_EQ(reports(N),
              std::vector<std::string>{
                  "Test Band have been bought and will fight for our cause this and two more months."});
    EXPECT_TRUE(reports(OTHER).empty());
}

}  // namespace
