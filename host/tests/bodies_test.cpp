// The seven phases of bodies and minds in the turn's order on a small
// hand-made world, from one seed: every table they write, the reports and
// the generator's state afterwards are pinned, so that a draw that moves
// shows.
#include <gtest/gtest.h>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/rules/afflict.h"
#include "host/bodies/ageing.h"
#include "host/bodies/deadeater.h"
#include "host/bodies/healing.h"
#include "host/bodies/insanity.h"
#include "host/economy/recruitment.h"
#include "host/bodies/starve.h"
#include "host/tests/hostworld.h"
#include "host/economy/unitunrest.h"

namespace {

constexpr uint32_t QUICK = 0x40000;

class Bodies : public HostWorld {
public:
    int troop = 0, leader = 0, stirrer = 0;
    int god = 0, diseased = 0, hurt = 0, stir = 0, eater = 0, quick = 0, mad = 0;
    int hungry[2] = {0, 0};

    // Four provinces in a ring: 1 and 2 nation 1's (2 besieged by nation
    // 2), 3 nation 2's and without people, 4 the independents'.
    void world()
    {
        nbrlands = 4;
        for (int l = 1; l <= 4; l++) {
            geo[l].nbor[0] = int16_t(l == 1 ? 4 : l - 1);
            geo[l].nbor[1] = int16_t(l == 4 ? 1 : l + 1);
        }
        land[1].owner = land[1].castle = 1;
        land[2].owner = 1;
        land[2].castle = 2;
        land[2].siege = 5;
        land[2].corpses[0] = 5;
        land[3].owner = land[3].castle = 2;
        land[3].pop = 0;
        curturn = 10;

        troop = newtype(10);
        monster[troop].rcost = 5;
        leader = newtype(12);
        stirrer = newtype(10);
        typefx(stirrer, UFX_UNREST, 5);

        god = newcom(leader, 1, 1);
        int sqd = givesquad(god, 0);
        diseased = newtroop(troop, 1, 1, sqd);
        unit[diseased].aff = AFF_DISEASED;
        hurt = newtroop(troop, 1, 1, sqd, 3);
        stir = newunit(stirrer, 1, 1);
        quick = newunit(troop, 1, 1);
        unit[quick].ben = QUICK;
        eater = newunit(994, 1, 2, 30);
        addunitfx(eater, UFX_CORPSESEATEN, 48, 1);
        mad = newcom(leader, 2, 3);
        typefx(leader, UFX_INSANE, 0);
        addunitfx(body(mad), UFX_INSANE, 10, 1);
        addunitfx(body(mad), UFX_ACTEDINSANE, 1, 1);
        for (int i = 0; i < 16; i++) newcom(leader, 2, 3);  // they eat, never starve
        hungry[0] = newunit(troop, 2, 3);
        hungry[1] = newunit(troop, 2, 3);
        for (int u = 0; u <= highestunit; u++) unit[u].age = int16_t(20 + u);

        land[1].nuque = 2;
        land[1].uque[0] = land[1].uque[1] = int16_t(troop);
        land[1].recres = 3;
    }
};

// Seed 4711 puts the generator at 103 (shift 4). The draws, checked by
// hand against the table:
//   103, 104 recruitment: the new troop's age spread, an open d4: 4, then 3
//            (6); its second entry finds 3 of 5 resources and waits
//   105      unit unrest: d10 6, not below 5
//   106, 107 starvation in Land3 (supply 10, usage 19, c 90): d100 92
//            spares the first troop, 24 starts the second to starve,
//   108      d100 93: no disease
//   109      ageing: the quickened unit's d12 9, not 0; then the tenth
//            month ages everyone a year, and the diseased troop's point of
//            damage rolls its wound,
//   110      d1000 716 (of 100): no affliction
//   111      healing: the disease again, d1000 779,
//   112      d100 39: no new affliction (15)
//   113      insanity: d100 6 is below 10: the madman acts; his order is
//            cancelled (he had none),
//   114      d100 8, below 50, and his nation knows no heresy: the staged
//            ritual,
//   115      at stage d9 5
// The Eater eats Land2's five corpses (53 > 50) and grows without a draw.
TEST_F(Bodies, SevenPhasesFromOneSeed)
{
    world();
    seedrnd(4711);
    ASSERT_EQ(rngstate.index, 103);
    host_buildarmies();
    host_unitfx();
    host_starve();
    host_deadeater();
    host_age();
    hallelujah();
    host_insanity();

    EXPECT_EQ(rngstate.index, 116);
    EXPECT_EQ(rngstate.shift, 4);
    EXPECT_EQ(rngstate.xorw, 0u);

    int recruit = hungry[1] + 1;
    ASSERT_EQ(highestunit, recruit);
    struct Row {
        const char *name;
        int u, type, hp, age, xp, snr;
        uint32_t aff;
    } rows[] = {
        {"god", body(god), leader, 12, 21, 1, -1, 0},
        {"diseased: a point from ageing, one from healing", diseased, troop, 8, 22, 1, 5000, AFF_DISEASED},
        {"hurt, healed", hurt, troop, 10, 23, 1, 5000, 0},
        {"stirrer", stir, stirrer, 10, 24, 1, -1, 0},
        {"quickened", quick, troop, 10, 25, 1, -1, 0},
        {"eater: grown, healed to its new maximum, mindless", eater, 995, 55 + 53 * 2, 26, 0, -1, 0},
        {"madman", body(mad), leader, 12, 27, 1, -1, 0},
        {"spared", hungry[0], troop, 10, 44, 1, -1, 0},
        {"starving", hungry[1], troop, 10, 45, 1, -1, AFF_STARVING},
        {"recruit: 20 + 6, a year older", recruit, troop, 10, 27, 1, -1, 0},
    };
    for (const Row &r : rows) {
        const unitrec &u = unit[r.u];
        EXPECT_EQ(u.type, r.type) << r.name;
        EXPECT_EQ(u.hp, r.hp) << r.name;
        EXPECT_EQ(u.age, r.age) << r.name;
        EXPECT_EQ(u.xp, r.xp) << r.name;
        EXPECT_EQ(u.snr, r.snr) << r.name;
        EXPECT_EQ(u.aff, r.aff) << r.name;
    }
    EXPECT_EQ(unit[recruit].lnr, 1);
    EXPECT_EQ(getunitfx(eater, UFX_CORPSESEATEN, 1), 53);
    EXPECT_EQ(unitfx(body(mad), UFX_ACTEDINSANE), 1);
    EXPECT_EQ(com[mad].hostord, 62);
    EXPECT_EQ(com[mad].hosta1, 5);
    EXPECT_EQ(unitfx(body(mad), UFX_INSANE), 10);

    struct Land {
        int l, unrest, recres, nuque, siege, c0;
    } lands[] = {{1, 0, 3, 1, 0, 0}, {2, 0, 0, 0, 6, 0}, {3, 0, 0, 0, 0, 0}, {4, 0, 0, 0, 0, 0}};
    for (const Land &l : lands) {
        EXPECT_EQ(land[l.l].unrest, l.unrest) << l.l;
        EXPECT_EQ(land[l.l].recres, l.recres) << l.l;
        EXPECT_EQ(land[l.l].nuque, l.nuque) << l.l;
        EXPECT_EQ(land[l.l].siege, l.siege) << l.l;
        EXPECT_EQ(land[l.l].corpses[0], l.c0) << l.l;
    }

    ASSERT_EQ(highestmsg, 1);
    EXPECT_EQ(mess[0].recipient, 2);
    EXPECT_EQ(mess[0].value[0], 3);
    EXPECT_STREQ(mess[0].text, "Your troops in Land3 are starting to starve due to lack of supplies.");
    EXPECT_EQ(mess[1].recipient, 1);
    EXPECT_EQ(mess[1].value[0], 2);
    EXPECT_STREQ(mess[1].text,
                 "The eater of the dead is growing in power and it is starting to look really promising.");
    for (int m = 0; m <= highestmsg; m++) EXPECT_EQ(mess[m].kind, MSG_LAND);

    std::string log = logtext();
    size_t at = 0;
    const std::string lines[] = {"host: buildarmies\n",
                                 "  new unit " + std::string(monster[troop].name) + " in Land1 (1) for player 1\n",
                                 "host: unitfx\n",
                                 "host: starve\n",
                                 "  land Land3 sup10 usage19 c90 starv1 affs0\n",
                                 "host: deadeater\n",
                                 "Deadeater 5 eaten 5\n",
                                 "host: age\n",
                                 "host: heal\n",
                                 "host: insanity\n"};
    for (const std::string &line : lines) {
        size_t p = log.find(line, at);
        ASSERT_NE(p, std::string::npos) << line << log;
        at = p;
    }
}

}  // namespace
