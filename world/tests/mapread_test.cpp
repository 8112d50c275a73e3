/*
 * Feeds short map texts to the map reader one pass at a time and checks the return value, the
 * globals the pass fills and the log. The passes share mapinfo, allowedplayer, geo and nbrlands,
 * so a test often plants old values first to show what a pass clears and what it leaves. The
 * geometry tests set nbrlands by hand, as no picture is scanned here and province numbers are
 * checked against it. Errors that end the program run in a child process, which leaves the globals
 * of the test itself unchanged. The picture name rule and the neighbour list functions are also
 * called directly, without a map.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>

#include "core/state/mapallowed.h"
#include "core/state/terrain.h"
#include "world/maps/nbors.h"
#include "world/maps/picname.h"
#include "world/tests/mapworld.h"

using MapRead = MapWorld;

// A name passes when it has something before a .rgb or .tga ending, whose case does not matter for
// .TGA, and holds nothing that could lead to another directory: no slash, backslash, colon,
// leading tilde or double dot. Blanks are fine, line breaks are not.
TEST(PictureNames, OnlyBarePictureFileNames)
{
    const struct {
        const char *name;
        int ok;
    } cases[] = {
        {"eye.rgb", 1},        {"a.tga", 1},          {"Big Map.TGA", 1},   {"__randommap_g.rgb", 1},
        {".tga", 0},           {"tga", 0},            {"", 0},              {"eye.map", 0},
        {"eye.rgb.txt", 0},    {"../eye.rgb", 0},     {"maps/eye.rgb", 0},  {"/etc/eye.rgb", 0},
        {"c:\\eye.rgb", 0},    {"~eye.rgb", 0},       {"a..b.rgb", 0},      {"eye\n.rgb", 0},
    };
    for (auto &c : cases) EXPECT_EQ(validpicname(c.name), c.ok) << c.name;
    EXPECT_EQ(validpicname(nullptr), 0);
    // With the ending this makes PATHLEN + 4 characters, too long for a buffer of PATHLEN.
    std::string longname(PATHLEN, 'a');
    EXPECT_EQ(validpicname((longname + ".rgb").c_str()), 0);
}

TEST_F(MapRead, HeaderTakesTitleDescriptionPictureZoomAndColour)
{
    // Old text that the pass must replace, not append to.
    strcpy(mapinfo.descr, "left over");
    // The title loses the blanks around it. The description may run over several lines: the line
    // break inside stays, while the blanks and the break before the closing quote go.
    int r = readtext("#sov2title  The Eye \t\n"
                     "#description \"Two lines\nof text  \n\"\n"
                     "#imagefile eye.rgb\n"
                     "#defaultmapzoom 1.5\n"
                     "#maptextcol 0.5 0.25 1 0.75\n",
                     MAPHEADER);
    // The header pass gives 1 when it took a picture name; the text further down has a title but
    // no picture and gives 0.
    EXPECT_EQ(r, 1);
    EXPECT_STREQ(mapinfo.title, "The Eye");
    EXPECT_STREQ(mapinfo.descr, "Two lines\nof text");
    EXPECT_STREQ(mapinfo.imagefile, "eye.rgb");
    EXPECT_FLOAT_EQ(mapinfo.defzoom, 1.5f);
    EXPECT_FLOAT_EQ(mapinfo.textcol[1], 0.25f);
    EXPECT_FLOAT_EQ(mapinfo.textcol[3], 0.75f);
    EXPECT_NE(logtext().find("maptextcol = 0.5 0.25 1 0.75"), std::string::npos);

    // The description is emptied by every header pass.
    EXPECT_EQ(readtext("#sov2title x\n", MAPHEADER), 0);
    EXPECT_STREQ(mapinfo.descr, "");
}

TEST_F(MapRead, PictureNamesOutsideTheRuleCountAsNone)
{
    for (const char *bad : {"../../secret.rgb", "/tmp/x.tga", "sub\\x.tga", "x.bmp"}) {
        // Emptied in each round, so that a name found afterwards can only come from this map.
        mapinfo.imagefile[0] = 0;
        writemap("bad.map", std::string("#sov2title t\n#imagefile ") + bad + "\n");
        EXPECT_EQ(readmapfile("", "bad.map", MAPHEADER), 0) << bad;
        EXPECT_STREQ(mapinfo.imagefile, "") << bad;
        std::string log = logtext();
        EXPECT_NE(log.find("***** Warning: " + dir.path("local") + "/bad.map"), std::string::npos) << bad << log;
    }
    // A good name after a bad one is taken.
    writemap("two.map", "#imagefile ../x.rgb\n#imagefile x.rgb\n");
    EXPECT_EQ(readmapfile("", "two.map", MAPHEADER), 1);
    EXPECT_STREQ(mapinfo.imagefile, "x.rgb");
}

TEST_F(MapRead, MapFilesAreLookedForInTheGameThenLocalThenMapDirectory)
{
    // The same file name is written to the three places from the last one searched to the first,
    // so each new file has to win over those already there. The title tells which one was read.
    std::filesystem::create_directories(dir.path("save/g1"));
    writemap("m.map", "#sov2title maps\n", "maps");
    EXPECT_EQ(readmapfile("g1", "m.map", MAPHEADER), 0);
    EXPECT_STREQ(mapinfo.title, "maps");
    writemap("m.map", "#sov2title local\n", "local");
    readmapfile("g1", "m.map", MAPHEADER);
    EXPECT_STREQ(mapinfo.title, "local");
    writemap("g1/m.map", "#sov2title game\n", "save");
    readmapfile("g1", "m.map", MAPHEADER);
    EXPECT_STREQ(mapinfo.title, "game");
    // Without a game name the save directory is not searched, so the local file wins again
    // although the game's copy still exists.
    readmapfile("", "m.map", MAPHEADER);
    EXPECT_STREQ(mapinfo.title, "local");
    // When no directory has the file, the error names the path in maps, the last place searched.
    EXPECT_EXIT(readmapfile("", "none.map", MAPHEADER), testing::ExitedWithCode(1),
                "In the map file .*/maps/none.map:(.|\n)*sovloadmalloc: load failed");
}

// A text whose last command has no line end: the reader stops at the
// terminator that the loader puts behind the file.
TEST_F(MapRead, TextEndingInsideACommandIsReadToItsEnd)
{
    writemap("end.map", "#sov2title t\n#neighbour 2 3");
    nbrlands = 5;
    EXPECT_EQ(readmapfile("", "end.map", MAPGEOMETRY), 1);
    EXPECT_EQ(nbors(2), std::vector<int>{3});
}

// The pass returns the number on the last #allowedplayer line even if it is out of range, or 80
// when there is no such line. The numbers 0 to 79 alone are marked and raise allowedlist: 5, 80,
// -1 returns -1 but allows just 5.
TEST_F(MapRead, AllowedPlayers)
{
    const struct {
        const char *text;
        int result, flag;
        std::vector<int> allowed;
    } cases[] = {
        {"#sov2title x\n", 80, 0, {}},
        {"#allowedplayer 3\n#allowedplayer 79\n", 79, 1, {3, 79}},
        {"#allowedplayer 5\n#allowedplayer 80\n#allowedplayer -1\n", -1, 1, {5}},
        {"#allowedplayer 120\n", 120, 0, {}},
    };
    for (auto &c : cases) {
        // Every player starts out marked, so leftovers show up if the pass does not clear the
        // table.
        memset(allowedplayer, 1, sizeof allowedplayer);
        allowedlist = 1;
        strcpy(mapinfo.descr, "x");
        EXPECT_EQ(readtext(c.text, MAPALLOWED), c.result) << c.text;
        EXPECT_EQ(allowedlist, c.flag) << c.text;
        std::vector<int> got;
        for (int n = 0; n < 80; n++)
            if (allowedplayer[n]) got.push_back(n);
        EXPECT_EQ(got, c.allowed) << c.text;
        EXPECT_STREQ(mapinfo.descr, "") << c.text;
    }
}

TEST_F(MapRead, GeometryTerrainAndNeighbours)
{
    // The last province is 1503, which makes 1504 the first number that must be refused.
    nbrlands = 1503;
    geo[9].nbor[0] = 4;  // emptied by the pass
    geo[12].spec = GEO_FOREST;
    int r = readtext("#sov2title x\n"
                     "#nostart 5\n#terrain 5 16\n"        // the no-start bit stays
                     "#terrain 6 16\n#terrain 6 4\n"      // a later line replaces
                     "#neighbours 3 4\n"                  // read as #neighbour
                     "#neighbor 3 4\n#neighbour 4 3\n"    // stored once
                     "-- a comment that names #nostart 7\n"
                     "#landname 1 \"The #nostart 8 hills\"\n"
                     "#neighbour 0 5\n#neighbour 5 1504\n#terrain 1504 3\n#terrain 12 -1\n#nostart 0\n",
                     MAPGEOMETRY);
    // The geometry pass gives 1 for a text with #sov2title; the last line of this test leaves the
    // title out and gets 0.
    EXPECT_EQ(r, 1);
    // 528 is 512 for no-start plus 16 from #terrain. Were #terrain a plain assignment, the 512
    // would be lost.
    EXPECT_EQ(geo[5].spec, 528u);
    EXPECT_EQ(geo[6].spec, 4u);
    EXPECT_EQ(nbors(3), std::vector<int>{4});
    EXPECT_EQ(nbors(4), std::vector<int>{3});
    // Commands are found wherever they stand, even in a comment line or inside a quoted name.
    EXPECT_EQ(geo[7].spec, GEO_NOSTART);
    EXPECT_EQ(geo[8].spec, GEO_NOSTART);
    EXPECT_EQ(nbors(9), std::vector<int>{});
    EXPECT_EQ(nbors(5), std::vector<int>{});
    // A negative terrain is skipped, and the pass does not clear terrain set earlier, unlike the
    // neighbour lists.
    EXPECT_EQ(geo[12].spec, GEO_FOREST);
    EXPECT_EQ(geo[1504].spec, 0u);
    EXPECT_EQ(readtext("#neighbour 1 2\n", MAPGEOMETRY), 0);
}

TEST_F(MapRead, TheTwentyFirstNeighbourIsDropped)
{
    nbrlands = 100;
    std::string text;
    // Provinces 2 to 22 are 21 neighbours for a list of 20 slots, so 22 is the one left over.
    for (int b = 2; b <= 22; b++) text += "#neighbour 1 " + std::to_string(b) + "\n";
    readtext(text, MAPGEOMETRY);
    std::vector<int> want;
    for (int b = 2; b <= 21; b++) want.push_back(b);
    EXPECT_EQ(nbors(1), want);
    // The other direction stays, and the lost link is logged.
    EXPECT_EQ(nbors(22), std::vector<int>{1});
    EXPECT_NE(logtext().find("***** Warning: province 1 has 20 neighbours"), std::string::npos);
}

TEST_F(MapRead, NeighboursBeyondThePictureAreDropped)
{
    // One end above 10 is enough to drop a link on both sides: 10 and 11 lose theirs just as 11
    // and 12 do.
    nbrlands = 10;
    writemap("n.map", "#neighbour 3 4\n#neighbour 3 12\n#neighbour 11 12\n#neighbour 10 11\n");
    readmapfile("", "n.map", MAPGEOMETRY);
    EXPECT_EQ(nbors(3), std::vector<int>{4});
    EXPECT_EQ(nbors(10), std::vector<int>{});
    EXPECT_EQ(nbors(11), std::vector<int>{});
    EXPECT_EQ(nbors(12), std::vector<int>{});
    std::string log = logtext();
    EXPECT_NE(log.find("***** Warning: " + dir.path("local") + "/n.map: #neighbour 3 12"), std::string::npos) << log;
    EXPECT_NE(log.find("#neighbour 11 12"), std::string::npos) << log;
    EXPECT_NE(log.find("#neighbour 10 11"), std::string::npos) << log;
}

TEST_F(MapRead, NewerMapsEndTheProgram)
{
    // Version 304 is still accepted; 305 is the first that ends the program.
    EXPECT_EQ(readtext("#sovversion 304\n#sov2title x\n", MAPGEOMETRY), 1);
    // EXPECT_EXIT matches what the child writes to stderr, so dup2 sends stdout there too and the
    // message box text can be matched. It happens in the child and leaves the output of the test
    // run alone.
    writemap("new.map", "#sov2title x\n#sovversion 305\n");
    // The message box prints in text mode; its line comes before the end.
    EXPECT_EXIT(
        {
            dup2(2, 1);
            readmapfile("", "new.map", MAPGEOMETRY);
        },
        testing::ExitedWithCode(1),
        "This scenario requires a newer version of Sovrants.\nIn the map file .*new.map:\n(.|\n)*Sovrants version is "
        "too old");
    EXPECT_EXIT(readmapfile("", "new.map", MAPSCENARIO), testing::ExitedWithCode(1), "Sovrants version is too old");
}

TEST(Neighbours, AddAndRemoveKeepTheListClosed)
{
    memset(geo, 0, sizeof geo);
    // The second 5 is ignored, and so are province 0 and neighbour 1504, which leaves 5, 6, 7 and
    // a closing 0.
    addnbor(1, 5);
    addnbor(1, 6);
    addnbor(1, 5);
    addnbor(1, 7);
    addnbor(0, 3);
    addnbor(1, 1504);
    EXPECT_EQ(geo[1].nbor[0], 5);
    EXPECT_EQ(geo[1].nbor[1], 6);
    EXPECT_EQ(geo[1].nbor[2], 7);
    EXPECT_EQ(geo[1].nbor[3], 0);
    EXPECT_EQ(geo[0].nbor[0], 0);
    // No gap may stay behind, because readers of the list stop at the first 0 and would miss the
    // 7.
    removenbor(1, 6);
    EXPECT_EQ(geo[1].nbor[0], 5);
    EXPECT_EQ(geo[1].nbor[1], 7);
    EXPECT_EQ(geo[1].nbor[2], 0);
    // Removing a province that is not in the list changes nothing.
    removenbor(1, 9);
    EXPECT_EQ(geo[1].nbor[1], 7);
    // A full list loses its last slot's entry when one moves out.
    for (int b = 10; b < 28; b++) addnbor(2, b);
    // The loop filled slots 0 to 17, so 3 and 4 take 18 and 19. After 10 is removed, 4 is in slot
    // 18: the later entries each move down one, keeping their order.
    addnbor(2, 3);
    addnbor(2, 4);
    EXPECT_EQ(geo[2].nbor[19], 4);
    removenbor(2, 10);
    EXPECT_EQ(geo[2].nbor[18], 4);
    EXPECT_EQ(geo[2].nbor[19], 0);
}
