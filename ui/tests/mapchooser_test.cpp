// The map chooser's window and the chosen map's preview through the script
// seam: a --randmap choice never shows the window, the rows name each map
// with its size, "Delete map" on a local copy removes its ".map" and its
// picture, and the preview draws the whole picture into its cell.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/paths.h"
#include "ui/newgame/mapchooser.h"
#include "ui/newgame/preview.h"
#include "ui/tests/newgamescreens.h"
#include "world/maps/bigmap.h"
#include "world/maps/mapinfo.h"
#include "world/maps/maptiles.h"
#include "world/newgame/choosemap.h"

namespace fs = std::filesystem;

namespace {

class MapChooser : public NewGameScreen {
public:
    settingsrec kept = settings;
    void TearDown() override
    {
        settings = kept;
        NewGameScreen::TearDown();
    }
    // A copy of the starter map in the local map directory under a name
    // and title of its own.
    void localcopy()
    {
        fs::create_directories(localmappath);
        std::string text = slurp(std::string(mappath) + "/eye.map");
        auto swap = [&](const std::string &from, const std::string &to) {
            size_t at = text.find(from);
            ASSERT_NE(at, std::string::npos) << from;
            text.replace(at, from.size(), to);
        };
        swap("#sov2title eye", "#sov2title My Copy");
        swap("#imagefile eye.rgb", "#imagefile mycopy.rgb");
        spit(std::string(localmappath) + "/mycopy.map", text);
        fs::copy_file(std::string(mappath) + "/eye.rgb", std::string(localmappath) + "/mycopy.rgb");
    }
    // The chosen map as new-game creation readies it for the preview, the
    // chooser's click let go.
    static void ready()
    {
        RunScreen(0, 0);
        FindCapitals("", mapinfo.imagefile);
        CreateMapTextures("", mapinfo.imagefile);
    }
};

TEST_F(MapChooser, ARandomMapFromTheCommandLineShowsNoWindow)
{
    char mapfile[PATHLEN], image[PATHLEN];
    for (auto [n, name] : {std::pair{10, "__smallrandommap"}, {15, "__mediumrandommap"}, {20, "__largerandommap"}}) {
        settings.randmap = n;
        NewBox();
        script("wait 5\n");
        EXPECT_EQ(choosemap(1, mapfile, image), MAPRANDOM) << n;
        EXPECT_STREQ(mapfile, name);
        EXPECT_STRNE(box.title, "Choose Map") << "the window was not built";
    }
}

TEST_F(MapChooser, TheRowsAndDeletingALocalCopy)
{
    localcopy();
    char mapfile[PATHLEN], image[PATHLEN];
    script("waitbox \"Choose Map\"\nwait 1\nmark rows\nclickon \"My Copy\"\n", [&](const std::string &) {
        for (const char *t : {"<Small random map>", "<Medium random map>", "<Large random map>", "eye", "My Copy"})
            EXPECT_TRUE(shown(t)) << t;
        EXPECT_EQ(tipof("<Medium random map>"), "Generate a random map for this game with about 15 provinces per player");
        // 127 land and 23 sea provinces in the starter map.
        EXPECT_TRUE(shown("127 land + 23 sea"));
    });
    ASSERT_EQ(choosemap(1, mapfile, image), MAPLISTED);
    EXPECT_STREQ(mapfile, "mycopy.map");
    EXPECT_STREQ(mapinfo.title, "My Copy");
    ready();

    // Cancel at "Delete Map?" keeps the files, Yes removes both.
    script("waitbox \"My Copy\"\nclickon \"Delete map\"\nwaittext \"Delete Map?\"\nclickon \"Cancel\"\n"
           "waitbox \"My Copy\"\nkey Delete\nwaittext \"Delete Map?\"\nclickon \"Yes\"\n");
    EXPECT_EQ(deletemap(), 0);
    EXPECT_FALSE(fs::exists(std::string(localmappath) + "/mycopy.map"));
    EXPECT_FALSE(fs::exists(std::string(localmappath) + "/mycopy.rgb"));
    EXPECT_TRUE(fs::exists(std::string(mappath) + "/eye.map")) << "the map directory's maps stay";
    EXPECT_NE(slurp("log.txt").find("Delete " + std::string(localmappath) + "/mycopy.rgb\n"), std::string::npos);

    RunScreen(0, 0);
    script("waitbox \"Choose Map\"\nwait 1\nmark gone\nkey Escape\n",
           [&](const std::string &) { EXPECT_FALSE(shown("My Copy")); });
    EXPECT_EQ(choosemap(1, mapfile, image), MAPCANCEL);
}

// The preview's cell shows the whole picture: the map's zoom fills the cell
// and the viewport cuts what overfills it; around the cell is the box.
TEST_F(MapChooser, ThePreviewDrawsThePictureIntoItsCell)
{
    char mapfile[PATHLEN], image[PATHLEN];
    strcpyn(settings.mapfile, "eye.map", sizeof settings.mapfile);
    ASSERT_EQ(choosemap(1, mapfile, image), MAPLISTED);
    ready();
    script("waitbox \"eye\"\nmove 5 5\nwait 2\nshot preview\ndump preview\nwait 1\nclickon \"Ok\"\n");
    EXPECT_EQ(deletemap(), 1);
    Shot s = LoadShot(win->shot("preview"));
    ASSERT_TRUE(s.ok());
    Dump d = ReadDumps(win->dump("preview")).at(0);
    EXPECT_NE(d.find("This is a randomly created map. It has 150 provinces and is 1600 x 1200 pixels large."), nullptr);
    const DumpArea *cell = nullptr;
    for (const DumpArea &a : d.areas)
        if (a.kind == IT_CALLBACK) cell = &a;
    ASSERT_TRUE(cell);
    EXPECT_FLOAT_EQ(cell->w, PREVIEWW);
    EXPECT_FLOAT_EQ(cell->h, PREVIEWH);
    // The box's panel colour just left of the cell, and the map within it
    // (the map's darkest seas come near the dark panel's colour).
    Rgb panel = MeanColour(s, cell->x - 8, cell->y + 40, 4, 4);
    EXPECT_GT(InkShare(s, cell->x + 2, cell->y + 2, cell->w - 4, cell->h - 4, panel), 0.75) << "the map fills its cell";
    EXPECT_LT(InkShare(s, cell->x - 12, cell->y, 8, cell->h, panel), 0.05) << "and stops at its edge";
}

}  // namespace
