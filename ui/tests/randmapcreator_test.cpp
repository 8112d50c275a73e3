// The Random Map Creator through the script seam: its starting values from
// the command line's settings, the number entries that keep a value out of
// range, maps made over black and then over the map, the saved map found by
// the chooser's scan, and the names the save refuses.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ui/tests/maptools.h"
#include "ui/tools/randmapcreator.h"
#include "ui/tools/tools.h"
#include "world/newgame/maplist.h"
#include "world/randmap/rmapstate.h"

namespace fs = std::filesystem;

namespace {

// Adds one lookup to the map tools fixture. The tests below set the settings, queue a script, then
// call RandomMapCreator(), which returns once the script has pressed Escape. The script therefore
// has to be queued before the call, and checks on the open screen belong in the mark callback.
class RandomMapScreen : public MapToolsTest {
public:
    // Matches on the label's text, so a label that carries a value, such as "Set map width (1600
    // pixels)", is found only while that exact value is on show.
    static bool shown(const std::string &text) { return areatext(text.c_str()) != nullptr; }
};

TEST_F(RandomMapScreen, StartingValuesComeFromTheCommandLine)
{
    struct row {
        // Only a label for the trace: the options are not parsed here, the fields after it are
        // assigned to the settings directly.
        const char *what;
        // A width and height of -1 mean no size was given, and the screen then starts at 1600 x
        // 1200. With --passmount the last value is 0, since the setting says whether mountains are
        // impassable.
        int mapw, maph, riverpart, impassmount;
        const char *width, *height, *rivers;
    } rows[] = {
        {"defaults", -1, -1, 0, 1, "Set map width (1600 pixels)", "Set map height (1200 pixels)",
         "Set river occurance (0)"},
        {"--mapsize 2000 1000 --riverpart 200 --passmount", 2000, 1000, 200, 0, "Set map width (2000 pixels)",
         "Set map height (1000 pixels)", "Set river occurance (200)"},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.what);
        settings.mapw = r.mapw, settings.maph = r.maph, settings.riverpart = r.riverpart;
        settings.impassmount = r.impassmount;
        // The label checks run only inside the mark callback. Without this flag a script that
        // never reached its mark would skip them all and the test would still pass.
        bool seen = false;
        script("waitbox \"Random Map Creator\"\nmark up\nkey Escape\n", [&](const std::string &) {
            seen = true;
            for (const char *t : {r.width, r.height, r.rivers, "Set number of provinces (150)",
                                  "Set sea area percentage (30)", "Set mountain percentage (20)", "Set ruggedness (30)",
                                  "Create a random map", "Press space to hide/show this window"})
                EXPECT_TRUE(shown(t)) << t;
            EXPECT_FALSE(shown("Save map")) << "no map made yet";
            EXPECT_EQ(randmapcreator.impassable, r.impassmount);
            EXPECT_EQ(randmapcreator.antialias, 0);
        });
        RandomMapCreator();
        EXPECT_TRUE(seen);
    }
}

TEST_F(RandomMapScreen, ANumberOutOfRangeOrCancelledKeepsTheValue)
{
    // The rows try the limits from both sides: 99 and 20000 leave the width at 1600 while 10000 is
    // taken as a height, and 1500 provinces are taken while 1501 leaves 150. The percentages
    // accept 0 and 100 themselves.
    struct row {
        const char *entry, *prompt, *answer;  // answer "" cancels
        const char *after;
    } rows[] = {
        {"Set map width (1600 pixels)", "Enter new image width in pixels (100-10000)", "20000",
         "Set map width (1600 pixels)"},
        {"Set map width (1600 pixels)", "Enter new image width in pixels (100-10000)", "99",
         "Set map width (1600 pixels)"},
        {"Set map width (1600 pixels)", "Enter new image width in pixels (100-10000)", "", "Set map width (1600 pixels)"},
        {"Set map width (1600 pixels)", "Enter new image width in pixels (100-10000)", "640",
         "Set map width (640 pixels)"},
        {"Set map height (1200 pixels)", "Enter new image height in pixels (100-10000)", "10000",
         "Set map height (10000 pixels)"},
        {"Set number of provinces (150)", "Number of Provinces (10-1500)", "1500", "Set number of provinces (1500)"},
        {"Set number of provinces (150)", "Number of Provinces (10-1500)", "1501", "Set number of provinces (150)"},
        {"Set sea area percentage (30)", "Enter sea percentage (0-100)", "101", "Set sea area percentage (30)"},
        {"Set mountain percentage (20)", "Enter mountain percentage (0-100)", "0", "Set mountain percentage (0)"},
        {"Set ruggedness (30)", "Enter new value for ruggedness (0-100)", "100", "Set ruggedness (100)"},
        {"Set river occurance (0)", "Enter river occurance (0-1000) 100=normal amount", "1000",
         "Set river occurance (1000)"},
    };
    // Set once for all rows, because each call of RandomMapCreator() starts again from its
    // starting values. The row that enters 1501 provinces relies on this: it looks for the label
    // with 150 although the row before it set 1500.
    settings.mapw = settings.maph = -1;
    settings.riverpart = 0;
    for (const row &r : rows) {
        SCOPED_TRACE(std::string(r.entry) + " <- " + r.answer);
        // An empty answer can't be typed as a value, so it stands for leaving the entry through
        // its Cancel button.
        std::string answer = r.answer[0] ? std::string("type \"") + r.answer + "\"\nkey Return\n" : "clickon \"Cancel\"\n";
        script(std::string("waitbox \"Random Map Creator\"\nclickon \"") + r.entry + "\"\nwaitbox \"" + r.prompt +
               "\"\n" + answer + "waittext \"" + r.after + "\"\nkey Escape\n");
        RandomMapCreator();
        // The script waits for the label in r.after before it presses Escape, so its reaching the
        // end is what shows that the value was changed or kept as the row says.
        EXPECT_TRUE(SeamDone());
    }
}

// Two maps made, the second saved: the first over black, later ones over
// the map; after a map the world does not wrap and the tiles are the made
// picture's; the saved map is the last one made, under its own name.
TEST_F(RandomMapScreen, CreateTwiceThenSave)
{
    settings.mapw = 400, settings.maph = 300;
    // Starts at 1 so that the 0 read at the "made" mark can only come from making the map.
    gameinfo.wraparound = 1;
    // Neither mode is expected to be -1, so a mark that is never reached fails the checks after
    // the run. That also covers saveshown, whose expected value is the same as its initial one.
    int modebefore = -1, modeafter = -1;
    bool hidden = false, saveshown = false;
    std::string tiles;
    // The first map is 400 x 300 with 20 provinces. Only the width is then changed, so the second
    // is 500 x 300 and still has 20, and the saved text can be told apart from the first map's by
    // its width.
    script("waitbox \"Random Map Creator\"\nwait 1\nmark before\n"
           "clickon \"Set number of provinces (150)\"\nwaitbox \"Number of Provinces (10-1500)\"\ntype \"20\"\n"
           "key Return\nwaitbox \"Random Map Creator\"\nclickon \"Create a random map\"\nwaittext \"Save map\"\n"
           "wait 1\nmark made\n"
           "clickon \"Set map width (400 pixels)\"\nwaitbox \"Enter new image width in pixels (100-10000)\"\n"
           "type \"500\"\nkey Return\nwaittext \"Set map width (500 pixels)\"\nclickon \"Create a random map\"\n"
           "waitbox \"Random Map Creator\"\nwait 1\n"
           "key Space\nwait 1\nmark hidden\nkey Space\nwaitbox \"Random Map Creator\"\n"
           "clickon \"Save map\"\nwaitbox \"Save map as (e.g. my_pretty_world)\"\ntype \"mine\"\nkey Return\n"
           "waitbox \"Random Map Creator\"\nkey Escape\n",
           [&](const std::string &m) {
               if (m == "before") {
                   modebefore = frame.lastdrawnmode;
                   saveshown = shown("Save map");
               } else if (m == "made") {
                   modeafter = frame.lastdrawnmode;
                   tiles = maptiles.pic;
                   EXPECT_EQ(gameinfo.wraparound, 0);
                   // Still the first map's width; the change to 500 comes later in the script.
                   EXPECT_EQ(maptiles.w, 400);
               } else if (m == "hidden") {
                   hidden = !shown("Create a random map");
               }
           });
    RandomMapCreator();
    EXPECT_EQ(modebefore, 4) << "over black before the first map";
    EXPECT_FALSE(saveshown);
    EXPECT_EQ(modeafter, 6) << "over the world map after it";
    EXPECT_EQ(tiles, "tmp_randommap.rgb");
    EXPECT_TRUE(hidden) << "space hides the window";

    ASSERT_TRUE(fs::exists(local("mine.rgb")));
    ASSERT_TRUE(fs::exists(local("mine.map")));
    EXPECT_EQ(fs::file_size(local("mine.rgb")), fs::file_size(local("tmp_randommap.rgb")));
    std::string text = slurp(local("mine.map"));
    EXPECT_NE(text.find("#sov2title mine\n"), std::string::npos);
    EXPECT_NE(text.find("#imagefile mine.rgb\n"), std::string::npos);
    EXPECT_NE(text.find("It has 20 provinces and is 500 x 300 pixels large."), std::string::npos) << "the last map";
    // A save must not leave its temporary files behind. The working picture tmp_randommap.rgb may
    // stay: its name holds "tmp_" but not ".tmp".
    for (const auto &e : fs::directory_iterator(dir->path("local")))
        EXPECT_EQ(e.path().filename().string().find(".tmp"), std::string::npos) << e.path();

    findmaps(0);
    bool listed = false;
    // maplist.last is the index of the last entry, not a count, hence the <= in the loop.
    for (int i = 0; i <= maplist.last; i++) listed |= std::string(maplist.name[i]) == "mine.map";
    EXPECT_TRUE(listed);
}

TEST_F(RandomMapScreen, ARefusedSaveLeavesNoFile)
{
    settings.mapw = 200, settings.maph = 150;
    std::string refuse;
    // The map file's temporary name taken by a directory that cannot be
    // removed: the picture already copied must not stay behind.
    fs::create_directories(local("stuck.map.tmp"));
    // A directory with a file in it can't be deleted by a plain remove, which keeps the temporary
    // name occupied for the whole test.
    spit(local("stuck.map.tmp") + "/keep", "x");
    for (const char *bad : {"../x", "a/b", "has#hash", "stuck"})
        refuse += std::string("clickon \"Save map\"\nwaitbox \"Save map as (e.g. my_pretty_world)\"\ntype \"") + bad +
                  "\"\nkey Return\nwaittext \"Map not saved\"\nclickon \"Ok\"\nwaitbox \"Random Map Creator\"\n";
    // One map is made first, since "Save map" appears only after that. Each refused name then has
    // its message closed and returns to the main box, so the next one starts from the same state.
    script("waitbox \"Random Map Creator\"\n"
           "clickon \"Set number of provinces (150)\"\nwaitbox \"Number of Provinces (10-1500)\"\ntype \"10\"\n"
           "key Return\nwaitbox \"Random Map Creator\"\nclickon \"Create a random map\"\nwaittext \"Save map\"\n" +
           refuse + "key Escape\n");
    RandomMapCreator();
    EXPECT_TRUE(SeamDone());
    // Walks the whole scratch directory and not just "local", because "../x" would put its file
    // one level higher. The blocking stuck.map.tmp passes, as its extension is .tmp and not .map.
    for (const auto &e : fs::recursive_directory_iterator(dir->path("")))
        EXPECT_FALSE((e.path().extension() == ".map" && e.path().filename() != "eye.map") ||
                     e.path().filename() == "stuck.rgb" || e.path().filename() == "stuck.rgb.tmp")
            << e.path();
}

// The limit is on the product of the sides and is itself allowed: 5500 x 5500 and 10000 x 3025
// both give 30,250,000 and keep antialiasing, while 5501 x 5500 gives 30,255,500 and loses it. An
// unticked box stays off at any size tried.
TEST(RandomMapAntialias, OffAboveThePixelLimit)
{
    struct row {
        int w, h, ticked, made;
    } rows[] = {{1600, 1200, 1, 1}, {1600, 1200, 0, 0}, {5500, 5500, 1, 1}, {5501, 5500, 1, 0},
                {6000, 6000, 1, 0}, {10000, 10000, 1, 0}, {10000, 3025, 1, 1}};
    for (const row &r : rows) EXPECT_EQ(randmapantialias(r.w, r.h, r.ticked), r.made) << r.w << " x " << r.h;
}

// Just above 30,250,000 pixels the map is made without antialiasing even
// with the box ticked, and the box shows it off.
TEST_F(RandomMapScreen, AVeryLargeMapIsMadeWithoutAntialiasing)
{
    // 5502 x 5500 is 30,261,000 pixels, 11,000 over the limit.
    settings.mapw = 5502, settings.maph = 5500;
    // Read after the box is ticked but before the map is made. The 1 here and the 0 after the run
    // together show that making the map switched the option off, not that the click missed.
    int aa = -1;
    script("waitbox \"Random Map Creator\"\n"
           "clickon \"Set number of provinces (150)\"\nwaitbox \"Number of Provinces (10-1500)\"\ntype \"10\"\n"
           "key Return\nwaitbox \"Random Map Creator\"\nclickon \"Antialiasing\"\nwait 1\nmark ticked\n"
           "clickon \"Create a random map\"\nwaittext \"Save map\"\nkey Escape\n",
           [&](const std::string &) { aa = randmapcreator.antialias; });
    RandomMapCreator();
    EXPECT_EQ(aa, 1);
    EXPECT_EQ(randmapcreator.antialias, 0);
    EXPECT_EQ(maptiles.w, 5502);
    EXPECT_EQ(maptiles.h, 5500);
}

// The most provinces the entry allows on a map of 2000 x 2000.
TEST_F(RandomMapScreen, TheMostProvincesMakeAMap)
{
    settings.mapw = 2000, settings.maph = 2000;
    script("waitbox \"Random Map Creator\"\n"
           "clickon \"Set number of provinces (150)\"\nwaitbox \"Number of Provinces (10-1500)\"\ntype \"1500\"\n"
           "key Return\nwaitbox \"Random Map Creator\"\nclickon \"Create a random map\"\nwaittext \"Save map\"\n"
           "key Escape\n");
    RandomMapCreator();
    EXPECT_EQ(randmapcreator.made, 1);
    // Asks for at least 1000 and not for exactly 1500, so the test doesn't depend on every
    // requested province finding a place.
    EXPECT_GE(nbrlands, 1000);
}

}  // namespace
