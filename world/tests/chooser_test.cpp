// The map chooser: which files are listed, what each entry shows, that an
// entry is its own file's map whatever the files around it hold, the
// --mapfile and --randmap choices, the chosen map's commands, the list on
// the console, and the maps that end the program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <tuple>

#include "core/base/dbg.h"
#include "core/state/kingdoms.h"
#include "core/state/terrain.h"
#include "world/newgame/choosemap.h"
#include "world/newgame/maplist.h"
#include "world/maps/picname.h"
#include "world/tests/newgameworld.h"

namespace fs = std::filesystem;

namespace {

class Chooser : public NewGameWorld {
public:
    char mapfile[PATHLEN] = "", image[PATHLEN] = "";

    // A map file and, unless told otherwise, a stand-in for each picture it
    // names beside it: the chooser lists only maps whose picture opens.
    void map(const std::string &name, const std::string &text, const char *where = "maps", bool pictures = true)
    {
        writemap(name, text, where);
        for (size_t at = text.find("#imagefile "); pictures && at != std::string::npos;
             at = text.find("#imagefile ", at + 1)) {
            std::string pic = text.substr(at + 11, text.find('\n', at) - at - 11);
            if (validpicname(pic.c_str())) spit(dir.path(where) + "/" + pic, "picture");
        }
    }
    // The listed names, sorted: the order of a directory is the system's.
    static std::vector<std::string> listed()
    {
        std::vector<std::string> v;
        for (int i = 0; i <= maplist.last; i++) v.push_back(maplist.name[i]);
        std::sort(v.begin(), v.end());
        return v;
    }
    static int entryof(const std::string &file)
    {
        for (int i = 0; i <= mapentries.last; i++)
            if (maplist.name[mapentries.e[i].file] == file) return i;
        return -1;
    }
    void scan()
    {
        findmaps(0);
        loadmaptexts();
        scanmapentries();
    }
    int choose(const std::string &file)
    {
        strcpyn(settings.mapfile, file.c_str(), sizeof settings.mapfile);
        return choosemap(1, mapfile, image);
    }
    // The console's answers for what is asked next.
    static void answer(const std::string &text)
    {
        spit("answers.txt", text);
        ASSERT_NE(freopen("answers.txt", "r", stdin), nullptr);
    }
};

TEST_F(Chooser, WhichFilesAreListed)
{
    struct Case {
        const char *what;
        std::function<void(Chooser &)> make;
        std::vector<std::string> want;
    } cases[] = {
        {"both directories, any case of the extension",
         [](Chooser &c) {
             c.map("a.map", "");
             c.map("B.MAP", "");
             c.map("c.map", "", "local");
         },
         {"B.MAP", "a.map", "c.map"}},
        {"not the maps made for single games, pictures, bare extensions or directories",
         [](Chooser &c) {
             c.map("__randommap_G.map", "");
             c.map("a.tga", "");
             c.map(".map", "");
             fs::create_directories(c.dir.path("maps") + "/dir.map");
             c.map("z.map", "");
         },
         {"z.map"}},
        {"a local directory that is the map directory is listed once",
         [](Chooser &c) {
             c.map("a.map", "");
             strcpyn(localmappath, mappath, PATHLEN);
         },
         {"a.map"}},
        {"a name too long for the list",
         [](Chooser &c) {
             c.map(std::string(96, 'n') + ".map", "");
             c.map(std::string(95, 'm') + ".map", "");
         },
         {std::string(95, 'm') + ".map"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (const char *d : {"maps", "local"}) {
            fs::remove_all(dir.path(d));
            fs::create_directories(dir.path(d));
        }
        strcpyn(localmappath, dir.path("local").c_str(), PATHLEN);
        c.make(*this);
        findmaps(0);
        EXPECT_EQ(listed(), c.want);
    }
    // At most a hundred.
    for (int i = 0; i < 101; i++) map("m" + std::to_string(i) + ".map", "");
    findmaps(0);
    EXPECT_EQ(maplist.last, 99);
    // The maps of single games when asked for.
    map("__randommap_H.map", "");
    fs::remove(dir.path("maps") + "/m0.map");
    fs::remove(dir.path("maps") + "/m1.map");
    findmaps(1);
    auto all = listed();
    EXPECT_NE(std::find(all.begin(), all.end(), "__randommap_H.map"), all.end());
}

// What the chooser shows of a map, from its own file only.
TEST_F(Chooser, EachEntryIsItsOwnFilesMap)
{
    map("a.map", "#sov2title Alpha\n#imagefile alpha.tga\n#neighbour 3 12\n#neighbour 1 2\n#terrain 4 4\n"
                 "#terrain 5 2052\n#terrain 6 16\n#terrain 1505 4\n#neighbour 1505 1\n#computerplayer 7 2\n"
                 "#computerplayer 8 5\n");
    map("b.map", "-- a map without its title\n#imagefile beta.tga\n#start 3\n");
    map("c.map", "#sov2title Gamma\n#scenario\n#imagefile gamma.rgb\n#start 9\n#sov2title Delta\n#start 11\n"
                 "#neighbour 40 41\n");
    map("d.map", "#computerplayer 9 1\n#sov2title Delta\n#imagefile delta.tga\n#start 11\n");
    scan();
    ASSERT_EQ(mapentries.last, 2);
    EXPECT_EQ(entryof("b.map"), -1);
    EXPECT_NE(logtext().find("***** Warning: the map file " + dir.path("maps") + "/b.map has no #sov2title"),
              std::string::npos);

    const mapentryrec &a = mapentries.e[entryof("a.map")];
    EXPECT_STREQ(a.title, "Alpha");
    EXPECT_STREQ(a.image, "alpha.tga");
    EXPECT_EQ(a.highest, 12);
    EXPECT_EQ(a.sea, 2);
    EXPECT_EQ(a.scenario, 0);
    EXPECT_TRUE(a.wantai[7]);
    EXPECT_FALSE(a.wantai[8]);  // level 5 is no computer level a map asks for
    const mapentryrec &c = mapentries.e[entryof("c.map")];
    EXPECT_STREQ(c.title, "Gamma");
    EXPECT_EQ(c.scenario, 1);
    EXPECT_EQ(c.highest, 0);  // the second map of the file is not this entry's
    // Before its title a command belongs to no map.
    EXPECT_FALSE(mapentries.e[entryof("d.map")].wantai[9]);
    freemaptexts();

    // Chosen by its file, an entry brings its own title and commands.
    for (auto [file, title, start] : {std::tuple{"c.map", "Gamma", 9}, std::tuple{"d.map", "Delta", 11}}) {
        SCOPED_TRACE(file);
        ASSERT_EQ(choose(file), MAPLISTED);
        EXPECT_STREQ(mapfile, file);
        EXPECT_STREQ(mapinfo.title, title);
        ASSERT_EQ(mapinfo.laststart, 0);
        EXPECT_EQ(mapinfo.start[0], start);
    }
    EXPECT_STREQ(image, "delta.tga");
}

// The chosen map's commands, from its title to the next.
TEST_F(Chooser, TheChosenMapsCommands)
{
    map("s.map", "#sov2title Scenario\n#imagefile s.tga\n#description \"Two rivers\"\n#independents 12\n"
                 "#features 150\n#start 4\n#start 9\n#specstart 3 7\n#specstart 80 7\n#specstart 4 1504\n"
                 "#nostart 6\n#computerplayer 4 3\n#computerplayer 5 10\n#nohomelandnames\n#defaultmapzoom 1.5\n"
                 "#startspell 2 \"Fireball\"\n#sov2title Next\n#start 20\n#independents 2\n");
    mapinfo.defzoom = 3;
    ASSERT_EQ(choose("s.map"), MAPLISTED);
    EXPECT_STREQ(mapinfo.descr, "Two rivers");
    EXPECT_EQ(mapinfo.indepstr, 10);
    EXPECT_EQ(mapinfo.sitefreq, 100);
    ASSERT_EQ(mapinfo.laststart, 1);
    EXPECT_EQ(mapinfo.start[0], 4);
    EXPECT_EQ(mapinfo.start[1], 9);
    EXPECT_EQ(mapinfo.specstart[3], 7);
    EXPECT_EQ(mapinfo.specstart[4], 0);
    EXPECT_TRUE(geo[6].spec & GEO_NOSTART);
    EXPECT_EQ(kingdom[4].controller, 2);
    EXPECT_EQ(kingdom[4].ailevel, 3);
    EXPECT_EQ(kingdom[5].controller, 0);
    EXPECT_EQ(mapinfo.nohomelandnames, 1);
    EXPECT_FLOAT_EQ(mapinfo.defzoom, 1.5f);
    EXPECT_NE(logtext().find("scanning specstart 3 7\n"), std::string::npos);

    // A map without those commands keeps none of the last choice's.
    map("t.map", "#sov2title Plain\n#imagefile t.tga\n");
    ASSERT_EQ(choose("t.map"), MAPLISTED);
    EXPECT_EQ(mapinfo.laststart, -1);
    EXPECT_EQ(mapinfo.indepstr, -1);
    EXPECT_EQ(mapinfo.specstart[3], 0);
    EXPECT_FLOAT_EQ(mapinfo.defzoom, 1.0f);
    EXPECT_STREQ(mapinfo.descr, "");
}

TEST_F(Chooser, RandomMapsByProvincesPerPlayer)
{
    map("a.map", "#sov2title A\n#imagefile a.tga\n");
    for (auto [n, name] : {std::pair{1, "__smallrandommap"}, {10, "__smallrandommap"}, {12, "__smallrandommap"},
                           {13, "__mediumrandommap"}, {15, "__mediumrandommap"}, {17, "__mediumrandommap"},
                           {18, "__largerandommap"}, {20, "__largerandommap"}, {100, "__largerandommap"}}) {
        settings.randmap = n;
        strcpy(image, "x");
        EXPECT_EQ(choosemap(1, mapfile, image), MAPRANDOM) << n;
        EXPECT_STREQ(mapfile, name) << n;
        EXPECT_STREQ(image, "") << n;
    }
    // A map named on the command line comes before a random one.
    EXPECT_EQ(choose("a.map"), MAPLISTED);
}

// The list on the console: the random maps, every map but those that want
// a human's nation as a computer player, scenarios starred.
TEST_F(Chooser, TheListOnTheConsole)
{
    map("a.map", "#sov2title Alpha\n#imagefile a.tga\n");
    map("b.map", "#sov2title Beta\n#scenario\n#imagefile b.tga\n");
    map("c.map", "#sov2title Gamma\n#imagefile c.tga\n#computerplayer 3 1\n");
    kingdom[3].controller = 1;
    scan();
    int a = 1000 + entryof("a.map"), b = 1000 + entryof("b.map"), c = 1000 + entryof("c.map");
    freemaptexts();
    // A number the list did not offer is asked again; then Beta.
    answer("4 " + std::to_string(c) + " 2000 " + std::to_string(b) + "\n");
    testing::internal::CaptureStdout();
    int got = choosemap(1, mapfile, image);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(got, MAPLISTED);
    EXPECT_STREQ(mapfile, "b.map");
    size_t once = out.find("Choose map number: ");
    ASSERT_NE(once, std::string::npos);
    std::string list = out.substr(0, once);
    EXPECT_EQ(list.find("--------------\n5 <small random map>\n6 <medium random map>\n7 <large random map>\n"), 0u);
    EXPECT_NE(list.find("\n" + std::to_string(a) + " Alpha\n"), std::string::npos);
    EXPECT_NE(list.find("\n" + std::to_string(b) + " * Beta\n"), std::string::npos);
    EXPECT_EQ(list.find("Gamma"), std::string::npos);
    EXPECT_EQ(list.substr(list.size() - 9), "1 Cancel\n");
    // Three refused answers, four lists.
    size_t lists = 0;
    for (size_t at = out.find("1 Cancel\n"); at != std::string::npos; at = out.find("1 Cancel\n", at + 1)) lists++;
    EXPECT_EQ(lists, 4u);

    for (auto [text, want] : {std::pair{"1\n", MAPCANCEL}, {"0\n", MAPCANCEL}, {"none\n", MAPCANCEL},
                              {"6\n", MAPRANDOM}}) {
        answer(text);
        testing::internal::CaptureStdout();
        EXPECT_EQ(choosemap(1, mapfile, image), want) << text;
        testing::internal::GetCapturedStdout();
    }
    EXPECT_STREQ(mapfile, "__mediumrandommap");
    freopen("/dev/null", "r", stdin);
}

// A map the chooser cannot use is left out with a warning naming its file;
// the maps beside it are offered as ever, and only asking for that map by
// name ends the program, with its reason.
TEST_F(Chooser, AMapThatCannotBeUsedIsLeftOut)
{
    struct Case {
        const char *text;
        bool picture;  // its picture is there
        const char *message;
    } cases[] = {
        {"#title Old times\n#imagefile old.tga\n", true, "map Old times is from Sovrants I"},
        {"#sov2title No picture\n#description \"none\"\n", true, "map No picture has no imagefile"},
        {"#sov2title Far picture\n#imagefile ../secret.tga\n", true, "map Far picture has no imagefile"},
        {"#sov2title Short name\n#imagefile .tga\n", true, "map Short name has no imagefile"},
        {"#sov2title Lost picture\n#imagefile lost.tga\n", false, "Can't find map image: lost.tga"},
    };
    map("good.map", "#sov2title Good\n#imagefile good.tga\n");
    // The refused name would stand for a picture outside the map directories.
    spit(dir.path("secret.tga"), "picture");
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        map("bad.map", c.text, "maps", c.picture);
        std::string bad = dir.path("maps") + "/bad.map";
        dbgreset();
        scan();
        EXPECT_EQ(entryof("bad.map"), -1);
        EXPECT_NE(logtext().find("***** Warning: the map file " + bad + " cannot be used (" + c.message +
                                 "); it is not listed\n"),
                  std::string::npos)
            << logtext();
        freemaptexts();
        ASSERT_EQ(choose("good.map"), MAPLISTED);
        EXPECT_STREQ(image, "good.tga");
        settings.mapfile[0] = 0;
        settings.randmap = 10;
        EXPECT_EQ(choosemap(1, mapfile, image), MAPRANDOM);
        settings.randmap = 0;
        EXPECT_EXIT(choose("bad.map"), testing::ExitedWithCode(1),
                    "In the map file " + bad + ":\n.*N\xe5got gick fel!\n" + std::string(c.message));
        fs::remove(dir.path("maps") + "/lost.tga");
    }
    EXPECT_EXIT(choose("missing.map"), testing::ExitedWithCode(1), "Map specified by --mapfile was not found");
}

TEST_F(Chooser, MapsThatEndTheProgram)
{
    std::string many = "#sov2title Many starts\n#imagefile many.tga\n";
    for (int i = 1; i <= 101; i++) many += "#start " + std::to_string(i) + "\n";
    map("many.map", many);
    EXPECT_EXIT(choose("many.map"), testing::ExitedWithCode(1), "many.map:\n.*too many #start");
    many.resize(many.rfind("#start"));
    map("many.map", many);
    EXPECT_EQ(choose("many.map"), MAPLISTED);
    EXPECT_EQ(mapinfo.laststart, 99);

    EXPECT_EXIT(choose("missing.map"), testing::ExitedWithCode(1), "Map specified by --mapfile was not found");
    settings.mapfile[0] = 0;
    answer("");
    EXPECT_EXIT(choosemap(1, mapfile, image), testing::ExitedWithCode(1),
                "The input ended at the prompt \"Choose map number\"");
    freopen("/dev/null", "r", stdin);
}

}  // namespace
