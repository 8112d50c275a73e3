// The scratch province 0: its copies of a province and of the places off
// the map, bringing a commander and his bodyguards there and back, and the
// battle order a staged fight keeps.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/content/fxids.h"
#include "core/state/terrain.h"
#include "host/events/stage.h"
#include "host/tests/hostworld.h"

namespace {

using Stage = HostWorld;

TEST_F(Stage, TheCopiesOfAProvince)
{
    // Owner and castle holder are set apart, 7 and 9, to show which of them the copy takes for
    // both.
    landrec &p = land[4];
    snprintf(p.name, sizeof p.name, "%s", "Marsh");
    geo[4].spec = GEO_SWAMP | GEO_FOREST;
    p.sovnation = 3;
    p.sovstr = 5;
    p.owner = 7;
    p.castle = 9;
    const int8_t scales[NSCALES] = {1, -2, 3, 0, -1, 2};
    memcpy(p.scale, scales, sizeof scales);
    // Leftovers in province 0 that the copy must clear: its fort and defence are not taken from
    // province 4 but set to 0.
    land[0].fort = 4;
    land[0].defence = 30;
    int t = newtype();
    int left = newunit(t, 2, 0);
    // A unit in the province being copied; it must neither be moved nor killed.
    int away = newunit(t, 2, 4);

    repland(4);
    const landrec &z = land[0];
    EXPECT_STREQ(z.name, "Marsh (special)");
    EXPECT_EQ(geo[0].spec, GEO_SWAMP | GEO_FOREST);
    EXPECT_EQ(z.sovnation, 3);
    EXPECT_EQ(z.sovstr, 5);
    EXPECT_EQ(memcmp(z.scale, scales, sizeof scales), 0);
    EXPECT_EQ(z.owner, 7);
    EXPECT_EQ(z.castle, 7) << "both are the province's owner";
    EXPECT_EQ(z.fort, 0);
    EXPECT_EQ(z.defence, 0);
    EXPECT_LE(unit[left].hp, 0) << "whatever stood in province 0 is gone";
    EXPECT_GT(unit[away].hp, 0);

    // A long name is cut to 35 characters in all.
    snprintf(p.name, sizeof p.name, "%s", "Thirtyfivecharactersofaprovincenam");
    repland(4);
    // The name has 34 characters and " (special)" adds 10. The cut at 35 leaves just the space of
    // the addition.
    EXPECT_EQ(strlen(z.name), 35u);
    EXPECT_STREQ(z.name, "Thirtyfivecharactersofaprovincenam ");
}

TEST_F(Stage, ThePlacesOffTheMap)
{
    struct Case {
        int place;
        const char *name;
        uint32_t spec;
        int8_t scales[NSCALES];
    } cases[] = {
        {LOSTINVOID, "The Void", 0, {0, 0, 0, 0, 0, -3}},
        {INFERNO, "Inferno", GEO_WASTE, {3, 0, -3, 3, 0, 0}},
        {COCYTOS, "Cocytos", GEO_WASTE, {3, 0, 3, 3, 0, 0}},
    };
    for (const Case &c : cases) {
        // Province 0 is filled with other values before each place, so a field that repland leaves
        // alone shows up as a mismatch. The sea in particular must be gone from the Void, whose
        // terrain is 0.
        land[0].owner = land[0].castle = 4;
        land[0].sovnation = 4;
        land[0].sovstr = 3;
        geo[0].spec = GEO_SEA;
        repland(c.place);
        EXPECT_STREQ(land[0].name, c.name);
        EXPECT_EQ(geo[0].spec, c.spec) << c.name;
        EXPECT_EQ(memcmp(land[0].scale, c.scales, NSCALES), 0) << c.name;
        EXPECT_EQ(land[0].sovnation, -1) << c.name;
        EXPECT_EQ(land[0].sovstr, 0) << c.name;
        EXPECT_EQ(land[0].owner, 25) << c.name;
        EXPECT_EQ(land[0].castle, 25) << c.name;
    }
    // Neither a province to copy nor one of the three places: province 0 itself is refused too,
    // and the process ends.
    for (int bad : {0, -1, -10, -14, 11})
        EXPECT_EXIT(repland(bad), testing::ExitedWithCode(1), "rep.land: bad lnr") << bad;
}

TEST_F(Stage, BodyguardsGoWithTheirCommander)
{
    int t = newtype();
    int c = newcom(t, 1, 3);
    snprintf(com[c].name, sizeof com[c].name, "%s", "Aldo");
    // Squads 0 and 2 guard him, squad 1 does not.
    int guard0 = givesquad(c, 0), troops = givesquad(c, 1), guard2 = givesquad(c, 2);
    com[c].sqdord[0] = com[c].sqdord[2] = 4;
    // The order of creation matters, because guards are taken squad by squad and in unit order
    // within a squad. The dead one is passed over and doesn't use up the allowance.
    int a = newtroop(t, 1, 3, guard0), dead = newtroop(t, 1, 3, guard0, 0), b = newtroop(t, 1, 3, guard0);
    int elsewhere = newtroop(t, 1, 5, guard0);
    int soldier = newtroop(t, 1, 3, troops);
    int d = newtroop(t, 1, 3, guard2), e = newtroop(t, 1, 3, guard2), f = newtroop(t, 1, 3, guard2),
        g = newtroop(t, 1, 3, guard2);

    // Five may come: squad 0's two living ones here, then the first three of squad 2.
    EXPECT_EQ(movetoland(c, 3, 0, 1), 5);
    for (int u : {body(c), a, b, d, e, f}) EXPECT_EQ(unit[u].lnr, 0) << u;
    for (int u : {dead, soldier, g}) EXPECT_EQ(unit[u].lnr, 3) << u;
    EXPECT_EQ(unit[elsewhere].lnr, 5);
    EXPECT_NE(logtext().find("  moving Aldo to land 0\n"), std::string::npos);
    // Back with the bodyguards that stand with him.
    unit[e].hp = 0;
    // The result is the allowance, not the number moved: it is 5 although only a, b, d and f go
    // back with him.
    EXPECT_EQ(movetoland(c, 0, 3, 1), 5);
    for (int u : {body(c), a, b, d, f}) EXPECT_EQ(unit[u].lnr, 3) << u;
    EXPECT_EQ(unit[e].lnr, 0);

    // The allowance grows with attribute 152; without bodyguards he goes alone.
    typefx(t, UFX_BODYGUARD, 1);
    // The attribute adds its value of 1 to the 5. With e dead in province 0, the living guards
    // here are a, b, d, f and g, so all of them come along.
    EXPECT_EQ(movetoland(c, 3, 0, 1), 6);
    EXPECT_EQ(unit[g].lnr, 0);
    movetoland(c, 0, 3, 1);
    // The allowance is still returned when the last argument is 0, but the guards stay behind.
    EXPECT_EQ(movetoland(c, 3, 0, 0), 6);
    EXPECT_EQ(unit[a].lnr, 3);
    EXPECT_EQ(unit[body(c)].lnr, 0);
}

TEST_F(Stage, NoMoveWhereTheCommanderIsNot)
{
    int t = newtype();
    int c = newcom(t, 1, 3);
    // When he can't be moved, the result is the province he was to leave: 4 here, 3 for the dead
    // one and for the free record below. A commander number of -1 gives 0 instead.
    EXPECT_EQ(movetoland(c, 4, 0, 1), 4) << "elsewhere";
    EXPECT_EQ(unit[body(c)].lnr, 3);
    unit[body(c)].hp = 0;
    EXPECT_EQ(movetoland(c, 3, 0, 1), 3) << "dead";
    EXPECT_EQ(unit[body(c)].lnr, 3);
    EXPECT_EQ(movetoland(-1, 3, 0, 1), 0);
    com[c + 1].unr = -1;
    EXPECT_EQ(movetoland(c + 1, 3, 0, 1), 3) << "a free record";
    // One past the last unit, so it can't be a body. Unlike -1, which marks a free record, this
    // ends the process.
    com[c + 1].unr = MAXUNITS;
    EXPECT_EXIT(movetoland(c + 1, 3, 0, 1), testing::ExitedWithCode(1), "movetoland: bad unr");
    com[c + 1].unr = -1;
    EXPECT_EXIT(movetoland(MAXCOMS, 3, 0, 1), testing::ExitedWithCode(1), "movetoland: bad unr");
}

TEST_F(Stage, AStagedFightKeepsTheRetreatOrder)
{
    int t = newtype();
    int c = newcom(t, 1, 3), k = newcom(t, 2, 3);
    // Orders 7 and 9 are turned into 0 for the fight and put back afterwards. Any other order is
    // left alone, and what the battle makes of it stays: 3 ends as 5.
    struct Case {
        int cord, during;
    } cases[] = {{7, 0}, {9, 0}, {3, 3}, {0, 0}};
    for (const Case &o : cases) {
        com[c].cord = int8_t(o.cord);
        saveorder(c);
        EXPECT_EQ(com[c].cord, o.during) << o.cord;
        com[c].cord = 5;  // what the battle leaves
        restoreorder();
        EXPECT_EQ(com[c].cord, o.cord == 7 || o.cord == 9 ? o.cord : 5) << o.cord;
    }
    // A new save forgets the one before; a commander gone keeps nothing.
    com[c].cord = 7;
    com[k].cord = 9;
    saveorder(c);
    // There is room for one order only. Saving the second commander drops the 7 of the first, who
    // is left with the 0 set for the fight.
    saveorder(k);
    restoreorder();
    EXPECT_EQ(com[c].cord, 0);
    EXPECT_EQ(com[k].cord, 9);
    saveorder(c);
    com[c].unr = -1;
    com[c].cord = 2;
    restoreorder();
    EXPECT_EQ(com[c].cord, 2);
    // Restoring a second time, and saving for commander -1, must simply return; the test passes if
    // nothing stops it.
    restoreorder();
    saveorder(-1);
    restoreorder();
}

}  // namespace
