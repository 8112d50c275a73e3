// A whole scenario map, picture and text, read in the order a new game
// reads it.
#include <gtest/gtest.h>

#include "core/state/mapallowed.h"
#include "core/state/terrain.h"
#include "world/tests/mappics.h"
#include "world/tests/mapworld.h"

using MapLoad = MapWorld;

// The geometry and scenario passes come after FindCapitals, because neighbour lines are checked
// against nbrlands, which the picture scan supplies here.
TEST_F(MapLoad, AScenarioOverAGeneratedPicture)
{
    // Four columns by three rows give 12 provinces of about 60 by 53 pixels, and the fixed seed 11
    // draws the same picture on every run.
    ProvincePic pp = provincepic(240, 160, 4, 3, 11);
    spit(dir.path("maps") + "/isles.tga", tgafile(pp.pic, 24, true, true));
    std::string text = "-- Isles: a #test map\n#sov2title The Isles\n#imagefile isles.tga\n#sovversion 304\n"
                       "#description \"Twelve isles\"\n#allowedplayer 3\n#allowedplayer 7\n";
    for (auto [a, b] : pp.touching) text += "#neighbour " + std::to_string(a) + " " + std::to_string(b) + "\n";
    // The picture has no province 13, so the first of these lines must add no link.
    text += "#neighbour 12 13\n#terrain 1 4\n#terrain 2 2064\n#nostart 12\n"
            "#landname 5 \"Home\"\n#land 5\n#owner 3\n#commander \"Legionnaire\"\n#units 20 1\n"
            "#god 3 1\n#mag_fire 3\n#victorypoints 6 2\n";
    writemap("isles.map", text, "maps");
    // The god has to stand before the scenario pass, since #god replaces the god a nation already
    // has.
    god(3, 912, 7);

    EXPECT_EQ(readmapfile("", "isles.map", MAPALLOWED), 7);
    FindCapitals(nullptr, "isles.tga");
    ASSERT_EQ(nbrlands, 12);
    EXPECT_EQ(readmapfile("", "isles.map", MAPHEADER), 1);
    EXPECT_EQ(readmapfile("", "isles.map", MAPGEOMETRY), 1);
    EXPECT_EQ(readmapfile("", "isles.map", MAPSCENARIO), 1);

    EXPECT_EQ(allowedlist, 1);
    EXPECT_EQ(allowedplayer[3] + allowedplayer[7], 2);
    EXPECT_STREQ(mapinfo.title, "The Isles");
    EXPECT_STREQ(mapinfo.imagefile, "isles.tga");
    EXPECT_STREQ(mapinfo.descr, "Twelve isles");
    for (int l = 1; l <= 12; l++) {
        EXPECT_EQ(geo[l].x, pp.centres[l - 1].first) << l;
        EXPECT_EQ(geo[l].y, pp.centres[l - 1].second) << l;
        for (int i = 0; i < 20 && geo[l].nbor[i] > 0; i++) {
            int k = geo[l].nbor[i];
            EXPECT_TRUE(pp.touching.count({std::min(l, k), std::max(l, k)})) << l << " " << k;
        }
    }
    size_t links = 0;
    for (int l = 1; l <= 12; l++)
        for (int i = 0; i < 20 && geo[l].nbor[i] > 0; i++) links++;
    // A touching pair is stored with both provinces, hence twice the count. The loop above checked
    // that stored links are real ones; the count adds that none is missing.
    EXPECT_EQ(links, pp.touching.size() * 2);
    EXPECT_EQ(geo[1].spec, GEO_SEA);
    EXPECT_EQ(geo[2].spec, GEO_DEEPSEA | GEO_MOUNTAIN);
    EXPECT_EQ(geo[12].spec, GEO_NOSTART);
    EXPECT_STREQ(land[5].name, "Home");
    EXPECT_EQ(land[5].owner, 3);
    EXPECT_EQ(land[6].flags & 7, 2);
    int c = kingdom[3].king_cnr;
    EXPECT_EQ(unit[com[c].unr].type, 1);
    // #mag_fire follows #god, so it sets the god's path and not that of the commander placed
    // before.
    EXPECT_EQ(kingdom[3].godpaths[0], 3);
    // The commander is of type 1 as well; the test for cnr < 0 leaves it out, so the count is 20
    // and not 21.
    int legion = 0;
    for (int u = 0; u <= highestunit; u++)
        if (!unitfree(u) && unit[u].lnr == 5 && unit[u].type == 1 && unit[u].cnr < 0) legion++;
    EXPECT_EQ(legion, 20);
}
