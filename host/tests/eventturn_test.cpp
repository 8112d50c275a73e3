// The phases of the lost, random events, horrors, agents, conscription and
// heroes hosted in table order over a small hand-made world from one seed:
// every outcome and the generator's position afterwards are pinned, so a
// draw that moves, goes missing or comes in another order shows here.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/state/terrain.h"
#include "host/events/horrors.h"
#include "host/events/lost.h"
#include "host/events/stage.h"
#include "host/tests/draws.h"
#include "host/tests/eventworld.h"

namespace {

// Six provinces in a ring: nation 1 holds 1..3 (its capital 1, orderly,
// under its Sovrant), nation 2 holds 4 and 5 (capital 4), the independents
// 6. In Land2 stands a horror-marked captain of nation 1; in Land3 one of
// nation 2's spies stirs up unrest next to a captain of nation 1; a mage of
// nation 1 is lost in time and space; a ritual of this turn has called a
// plague on Land2.
class EventTurn : public EventWorld {
public:
    int type = 0;
    int marked = -1, spy = -1, victim = -1, lost = -1;

    void SetUp() override
    {
        EventWorld::SetUp();
        nbrlands = 6;
        for (int l = 1; l <= nbrlands; l++) {
            memset(geo[l].nbor, 0, sizeof geo[l].nbor);
            geo[l].nbor[0] = int16_t(l == 1 ? nbrlands : l - 1);
            geo[l].nbor[1] = int16_t(l == nbrlands ? 1 : l + 1);
            int owner = l <= 3 ? 1 : l <= 5 ? 2 : 25;
            land[l].owner = land[l].castle = int8_t(owner);
            land[l].unrest = 10;
        }
        land[1].sovnation = 1;
        land[1].sovstr = 3;
        land[1].scale[SC_ORDER] = -2;
        kingdom[1].capital = 1;
        kingdom[2].capital = 4;
        kingdom[1].gold = kingdom[2].gold = 100;
        nationkey(1, LFX_CONSCRIPTION, 2);
        curturn = 3;

        row(0, EVK_GOOD, {}, {{EVE_GOLD, 50}}, "Gold was found.");
        row(1, EVK_BAD, {{EVQ_POPULATION, 500}}, {{EVE_UNREST, 20}}, "The people grumble.");
        row(2, EVK_BAD, {}, {{EVE_RITUAL, 1}, {EVE_UNREST, 10}}, "A plague has struck the land.");
        row(3, EVK_RAREGOOD, {}, {{EVE_INCOME, 5}}, "A rich vein.");
        row(4, EVK_RAREBAD, {{EVQ_LAND, 0}}, {{EVE_UNREST, 50}}, "The sea rises.");
        spellevents[0] = {2, 1};
        hghspellevent = 0;

        type = newtype(50);
        marked = captain(1, 2, "Marked");
        addunitfx(body(marked), UFX_HORRORMARKED, 1, 1);
        victim = captain(1, 3, "Victim");
        spy = captain(2, 3, "Spy");
        com[spy].hostord = 34;
        com[spy].hosta1 = 9;
        lost = captain(1, LOSTINVOID, "Wanderer");
        com[lost].paths[4] = 1;
    }
    int captain(int nation, int lnr, const char *name)
    {
        int c = newcom(type, nation, lnr);
        unit[body(c)].hp = 50;
        snprintf(com[c].name, sizeof com[c].name, "%s", name);
        return c;
    }
};

TEST_F(EventTurn, NinePhasesFromOneSeed)
{
    seedrnd(4242);
    rngstaterec from = rngstate;
    // The draws of each phase, checked by hand against the generator:
    // - the lost: madness 24 (< 100), openroll(6) 4, death 27 (not < 20),
    //   return 93 (not < 5);
    // - luck: the plague first, its other nation found on the 88th rnd(80);
    //   then nation 1's four rolls (5, 3, 3, 1), nation 2's (15, 8, 6, 2),
    //   the independents' (3, 3, 3, 1), of which only nation 2's first hits
    //   (7): Land5 of its two, bad (67), common (98), not averted (89), the
    //   first of the two bad rows, its other nation on the 98th draw; then
    //   the aura draws of the three units on the map (93, 0, 49);
    // - horrors: 343, 801, 475 out of 1000 (the mark 1 needs below 5);
    // - no god, no hero: the special horrors draw nothing;
    // - the spy: his victim, openroll(20) 3;
    // - conscription 70 (not < 12); heroes 31 and 44 (not < 3).
    struct Phase {
        void (*run)();
        const char *tag;
        int draws;
    } phases[] = {
        {host_lostintime, "host: lostintimeandspace\n", 4},
        {host_lostinhell, "host: lost in some hell\n", 0},
        {luck, "host: luck\n", 206},
        {host_horrors, "host: horror attacks\n", 3},
        {host_spechorrors2, "host: special horrors2\n", 0},
        {host_spechorrors1, "host: special horrors1\n", 0},
        {host_assassin, "host: assassin\n", 2},
        {host_conscription, "host: conscription\n", 1},
        {host_heroes, "host: heroes\n", 2},
    };
    for (const Phase &p : phases) EXPECT_EQ(draws::count(p.run), p.draws) << p.tag;
    EXPECT_EQ(draws::since(from), 218);

    std::string log = logtext();
    size_t at = 0;
    for (const Phase &p : phases) {
        size_t q = log.find(p.tag, at);
        ASSERT_NE(q, std::string::npos) << p.tag;
        at = q + 1;
    }
    EXPECT_NE(log.find("host: luck\n  random event 1\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Monsterassassination"), std::string::npos);
    EXPECT_EQ(log.find("host_battle"), std::string::npos);

    // The plague in Land2, the grumbling in Land5, the spy's 3 in Land3.
    const int unrest[7] = {0, 10, 20, 13, 10, 30, 10};
    for (int l = 1; l <= 6; l++) {
        EXPECT_EQ(land[l].unrest, unrest[l]) << "Land" << l;
        EXPECT_EQ(land[l].pop, 1000) << "Land" << l;
        EXPECT_EQ(land[l].defence, 0) << "Land" << l;
    }
    EXPECT_EQ(kingdom[1].gold, 100);
    EXPECT_EQ(kingdom[2].gold, 100);
    EXPECT_EQ(unit[body(lost)].lnr, LOSTINVOID);
    EXPECT_EQ(unitfx(body(lost), UFX_INSANE), 4);
    EXPECT_EQ(unit[body(lost)].aff, 0u);
    for (int c : {marked, victim, spy}) {
        EXPECT_EQ(unit[body(c)].hp, 50) << com[c].name;
        EXPECT_EQ(unit[body(c)].lnr, c == marked ? 2 : 3) << com[c].name;
    }
    EXPECT_EQ(com[spy].hostord, 2);
    EXPECT_EQ(com[spy].hosta1, 0);
    EXPECT_EQ(highestunit, 3) << "no unit made";
    EXPECT_EQ(reports(1), (std::vector<std::string>{
                              "An unexpected event has occured in Land2.\n\nA plague has struck the land.",
                              "The unrest in Land3 is increasing. This could be the work of enemy spies.",
                          }));
    EXPECT_EQ(reports(2),
              (std::vector<std::string>{"An unexpected event has occured in Land5.\n\nThe people grumble."}));
}

}  // namespace
