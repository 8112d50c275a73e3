// The commanders' magic over one turn: the eleven phases from one seed on a
// small hand-made world, state and generator pinned, so that a draw that
// moves shows.
#include <gtest/gtest.h>

#include <string>

#include "core/content/fxids.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "host/magic/comstuff.h"
#include "host/magic/research.h"
#include "host/magic/sites.h"
#include "host/tests/draws.h"
#include "host/tests/magicworld.h"

namespace {

constexpr int HORSEMAN = 189;

class MagicTurn : public MagicWorld {
public:
    int R, F, E, S, H, Z, T, X, scry, hiddensite;
    // Four provinces of nation N. 1: a laboratory and a temple, a researcher
    // (50 points into Conjuration), a forger of a common fire item X and a
    // mage empowering his water path. 2: a found scrying site in slot 0 and
    // a hidden fire site of level 1 with a laboratory in slot 1, an explorer
    // scrying province 4 and a searcher of fire 1. 3: a blood hunter of
    // blood 2 among 1000 people. 4: a raiser of horses, holy 1, in N's
    // Sovrant of 2.
    void world()
    {
        nbrlands = 4;
        curturn = 10;
        gameinfo.researchdiff = 1;
        gameinfo.sitefreq = 40;
        land[1].lab = 1;
        land[1].temple = 1;
        spellstuff[N].research.pct[0] = 100;
        X = levelitem(ICLASS_MISC, 0);
        item[X].mainpath = 0;
        item[X].secondarypath = -1;
        scry = addsite(2, {{72, 2}});
        hiddensite = addsite(2, {{15, 0}});
        site[hiddensite].level = 1;
        land[2].sitefound[1] = 0;
        sov(4, N, 2);
        R = mage(1, 4);
        com[R].hosta2 = 50;
        F = mage(1, 11);
        com[F].hosta1 = X;
        T = mage(1, 5);
        com[T].hosta1 = 2;
        E = mage(2, 50);
        com[E].hosta1 = 0;
        com[E].hosta2 = 4;
        S = mage(2, 7);
        com[S].paths[0] = 1;
        H = mage(3, 8);
        com[H].paths[7] = 2;
        Z = mage(4, 24);
        com[Z].paths[8] = 1;
    }
    void turn()
    {
        host_research();
        h_train();
        host_makeitems();
        host_se();
        host_app();
        host_reb();
        host_awa();
        host_b();
        host_magicitems();
        comstuff();
        upditemsinplay();
    }
};

// Seed 2024 leaves the generator at 488 (shift 1). The draws, checked by
// hand (v the 12 bits drawn, rnd(n) = v * n / 4096):
//   host_research: every nation but N has no percentages: rnd(6) for each
//     of the 79, in nation order (nation 0 v3346: school 4; 71 v3613: 5;
//     79 v527: 0). N's 50 points: level 1 for 40, 10 left.
//   host_makeitems: v1320 32 < 50, the walk ascends; the one forger makes X.
//   host_b: v144 3 < 90, v3640 444 < 1000, v2943 287 > 0 (unrest 0);
//     openroll(6) v2265 4: s = 6; unrest + openroll(22) v143 1; 6 slaves,
//     the people lose 2.
//   comstuff: the raiser's Sovrant die v1984 2, not below 2: 1 + 2
//     horsemen, each drawing its age (v415, v2725, v3706). The scrying site
//     draws nothing.
// 89 draws: the generator stands at 77, shift 2.
TEST_F(MagicTurn, ElevenPhasesFromOneSeed)
{
    world();
    seedrnd(2024);
    ASSERT_EQ(rngstate.index, 488);
    ASSERT_EQ(rngstate.shift, 1);
    turn();

    EXPECT_EQ(rngstate.index, 77);
    EXPECT_EQ(rngstate.shift, 2);
    EXPECT_EQ(rngstate.xorw, 0u);

    const researchrec &r = spellstuff[N].research;
    EXPECT_EQ(r.level[0], 1);
    EXPECT_EQ(r.points[0], 10);
    EXPECT_EQ(spellstuff[0].research.pct[4], 100);
    EXPECT_EQ(spellstuff[71].research.pct[5], 100);
    EXPECT_EQ(spellstuff[79].research.pct[0], 100);

    EXPECT_EQ(com[T].paths[2], 1);
    EXPECT_EQ(kingdom[N].store[0], X);
    EXPECT_EQ(kingdom[N].store[1], -1);
    EXPECT_EQ(itemsinplay[X], 1);

    EXPECT_EQ(land[2].sitefound[1], 1);
    EXPECT_EQ(land[2].lab, 1);
    EXPECT_EQ(land[2].searched[N][0], 1);

    EXPECT_EQ(com[H].gems[7], 6);
    EXPECT_EQ(land[3].unrest, 1);
    EXPECT_EQ(land[3].pop, 998);

    EXPECT_EQ(count(HORSEMAN, 4), 3);
    int e = findench(36, 4, -1);
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].value, 2);
    EXPECT_EQ(ench[e].xid, 57);
    EXPECT_EQ(ench[e].unr, body(E));

    for (int c : {R, F, T, E, S}) EXPECT_EQ(com[c].hostord, c == R ? 4 : 0) << c;
    EXPECT_EQ(com[H].hostord, 8);
    EXPECT_EQ(said(N), "Research in Conjuration is completed|Mage4 has found a magic site in Land2.|Mage5 has "
                       "captured 6 good blood slaves in Land3. The province is very upset by the slave hunt and "
                       "demands it to stop.|");

    // Each phase logs its tag once.
    std::string log = logtext();
    for (const char *tag : {"host: research\n", "host: train\n", "host: makeitems\n", "host: search\n",
                            "host: appoint\n", "host: rebirth\n", "host: awakening\n", "host: blood\n",
                            "host: magicitems\n", "host: comstuff\n", "host: upditemsinplay\n"}) {
        size_t p = log.find(tag);
        EXPECT_NE(p, std::string::npos) << tag;
        EXPECT_EQ(log.find(tag, p + 1), std::string::npos) << tag;
    }
}

}  // namespace
