// Before the world is made: the participants given to the kingdoms, the
// era asked on the console, and the settings taken from the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <set>

#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/mapallowed.h"
#include "world/newgame/choosemap.h"
#include "world/newgame/participants.h"
#include "world/newgame/settings.h"
#include "world/newgame/textscreens.h"
#include "world/tests/mapworld.h"

namespace {

// Fixture for handing kingdoms to participants. A test fills the global partlist through slot(),
// runs s2k() and reads the result from the global kingdom table. Because these tables outlive a
// test, the list and the map's allowed nations are reset both before and after each one.
class Participants : public MapWorld {
public:
    void SetUp() override
    {
        MapWorld::SetUp();
        // last is the index of the last entry, not a count, so -1 is the empty list and the first
        // slot() lands at index 0.
        partlist.last = -1;
        // With allowedlist 0 the zeroed flags exclude nobody: the first half of RandomNations
        // places twelve nations that way. Only a test that sets allowedlist to 1 makes the flags
        // count.
        allowedlist = 0;
        memset(allowedplayer, 0, sizeof allowedplayer);
    }
    void TearDown() override
    {
        partlist.last = -1;
        allowedlist = 0;
        MapWorld::TearDown();
    }
    // Appends one entry. A nation of -1 asks for a random one. Level and type come out of s2k() as
    // the kingdom's ailevel and aggression.
    static void slot(int controller, int nation, int level = 2, int type = 0)
    {
        slotrec &s = partlist.slot[++partlist.last];
        // Only last is reset between lists, so the entry still holds what an earlier list wrote
        // there and has to be wiped first.
        s = slotrec{};
        s.controller = int16_t(controller);
        s.nation = int16_t(nation);
        s.ai[0] = int16_t(level);
        s.ai[4] = int16_t(type);
        // A marker value, found again as aibonus in SlotsTakeTheirKingdoms.
        s.ai[5] = 77;
    }
    static int named(const char *name)
    {
        for (int n = 0; n < MAXNATION; n++)
            if (!strcmp(nation[n].name, name) && nation[n].inuse != NATIONUNUSED) return n;
        return -1;
    }
    // One people can have a row in several eras under the same name, so the era is needed to tell
    // them apart. Gives -1 when no row matches, which callers must check before using it as an
    // index.
    static int nationof(const char *name, int era)
    {
        for (int n = 0; n < MAXNATION; n++)
            if (!strcmp(nation[n].name, name) && nation[n].era == era) return n;
        return -1;
    }
};

TEST_F(Participants, SlotsTakeTheirKingdoms)
{
    kingdom[30].controller = 2;  // not in the list: opened again
    slot(1, 0);
    slot(2, 5, 4, 3);
    slot(0, 6);  // removed
    slot(3, 7);  // closed
    slot(2, 8, 1, 0);
    s2k(1);
    EXPECT_EQ(kingdom[0].controller, 1);
    EXPECT_EQ(kingdom[5].controller, 2);
    EXPECT_EQ(kingdom[5].ailevel, 4);
    EXPECT_EQ(kingdom[5].aggression, 3);
    EXPECT_EQ(kingdom[5].aibonus, 77);
    EXPECT_EQ(kingdom[6].controller, 0);
    EXPECT_EQ(kingdom[7].controller, 3);
    EXPECT_EQ(kingdom[30].controller, 0);
    EXPECT_EQ(kingdom[8].ailevel, 1);
    // A computer of no chosen type gets one.
    EXPECT_GE(kingdom[8].aggression, 1);
    EXPECT_LE(kingdom[8].aggression, 3);
    // The special sides stay.
    for (int k : {23, 24, 25}) EXPECT_EQ(kingdom[k].controller, 3);
}

TEST_F(Participants, WhoMayTakeANation)
{
    int early = nationof("Atlantis", 1), middle = nationof("Atlantis", 2);
    ASSERT_GE(early, 0);
    ASSERT_GE(middle, 0);
    EXPECT_EQ(kia(early), 1);
    kingdom[early].controller = 2;
    EXPECT_EQ(kia(early), 0);   // taken
    EXPECT_EQ(kia(middle), 0);  // its people already play
    // Controller 3 is a closed kingdom. Its own row is still not free, but it no longer blocks the
    // same people in another era.
    kingdom[early].controller = 3;
    EXPECT_EQ(kia(middle), 1);  // a closed kingdom does not play
    EXPECT_EQ(kia(70), 0);      // an empty row
    EXPECT_EQ(kia(80), 0);
    // The death test runs in a child process, so the abort leaves this test's kingdoms as they
    // were.
    EXPECT_DEATH(kia(-1), "kia");

    // unique is what uniqueslots() must return. fatal is the message s2k() must die with, or null
    // when it has to return normally.
    struct Case {
        const char *what;
        // A std::function rather than a plain function pointer, because the row with two eras
        // captures early and middle.
        std::function<void()> slots;
        int unique;
        const char *fatal;
    } cases[] = {
        {"one nation twice", [] { slot(1, 4), slot(2, 4); }, -1, "s2k: two players on same nation"},
        {"a removed slot does not count", [] { slot(1, 4), slot(0, 4); }, 1, nullptr},
        {"an empty row", [] { slot(1, 4), slot(2, 72); }, 1, "kingdom not available"},
        {"two eras of one people", [=] { slot(1, early), slot(2, middle); }, 1, "kingdom not available"},
        {"random slots", [] { slot(1, -1), slot(2, -1); }, 1, nullptr},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both the game and the list start afresh, or kingdoms handed out by one row would count
        // as taken in the next.
        cleargame(1);
        partlist.last = -1;
        c.slots();
        // uniqueslots() objects only to the same nation named twice. An empty row and two eras of
        // one people still give 1 here and are refused later, by s2k().
        EXPECT_EQ(uniqueslots(), c.unique);
        if (c.fatal)
            EXPECT_DEATH(s2k(0), c.fatal);
        else
            s2k(0);
    }
}

// Random slots: a nation of the era the map allows, never the same people
// twice, and an end when none is left.
TEST_F(Participants, RandomNations)
{
    for (int seed = 0; seed < 40; seed++) {
        cleargame(1);
        partlist.last = -1;
        for (int i = 0; i < 12; i++) slot(2, -1);
        // Seeded right before the draw, so the seed printed by a failure is enough to repeat it.
        seedrnd(seed);
        s2k(0);
        std::set<std::string> names;
        int playing = 0;
        for (int n = 0; n < MAXNATION; n++)
            if (kingdom[n].controller == 2) {
                playing++;
                // insert().second is false when the name is already in the set, so one people
                // drawn in two eras fails here although the nation numbers differ.
                EXPECT_TRUE(names.insert(nation[n].name).second) << nation[n].name << " seed " << seed;
            }
        EXPECT_EQ(playing, 12);
    }
    cleargame(1);
    partlist.last = -1;
    for (int i = 0; i < 5; i++) slot(2, -1);
    allowedlist = 1;
    // Seven nations are allowed but only six are of era 2. Nation 3 is the odd one: it would be
    // caught by the era check below if the draw looked at the map's list alone.
    for (int n : {26, 27, 28, 29, 30, 31, 3}) allowedplayer[n] = 1;
    s2k(2);
    for (int n = 0; n < MAXNATION; n++)
        if (kingdom[n].controller == 2) {
            EXPECT_EQ(nation[n].era, 2) << n;
            EXPECT_TRUE(allowedplayer[n]) << n;
        }
    // The map still allows six nations of the era: the seventh finds none.
    cleargame(1);
    // Only the participants are emptied; the allowed nations set above are still needed. Eight
    // random slots then compete for six nations.
    partlist.last = -1;
    for (int i = 0; i < 8; i++) slot(2, -1);
    EXPECT_DEATH(s2k(2), "no nation available");
}

// Fixture for the settings of a new game. Tests change the global settings, let textsettings() or
// settingsok() turn them into gameinfo and newgame, and check those. All of it is global, so
// TearDown puts it back.
class Settings : public MapWorld {
public:
    // Copied when the fixture object is built, which is before SetUp runs, so it holds newgame as
    // the test found it.
    newgamerec kept = newgame;
    void SetUp() override
    {
        MapWorld::SetUp();
        defaultsettings();
    }
    void TearDown() override
    {
        newgame = kept;
        defaultsettings();
        // One case sets a password; it must not reach later tests.
        gamemasterpass[0] = 0;
        MapWorld::TearDown();
    }
};

TEST_F(Settings, FromTheCommandLine)
{
    // set changes the settings as the command line would, and check looks at what textsettings()
    // made of them. The era is given apart because it lives in gameinfo, not in settings.
    struct Case {
        const char *what;
        int era;
        std::function<void()> set;
        std::function<void()> check;
    } cases[] = {
        {"the defaults", 2, [] {},
         [] {
             EXPECT_EQ(newgame.vpprovinces[0], 5);
             EXPECT_EQ(newgame.vpprovinces[1], 0);
             EXPECT_EQ(newgame.vpprovinces[2], 0);
             EXPECT_EQ(gameinfo.victorycond, 0);
             // The value for era 2. The rows below expect 45 for era 1 and 35 for era 3, and a
             // given frequency of 0 must win over the era's value instead of counting as not
             // given.
             EXPECT_EQ(gameinfo.sitefreq, 40);
             EXPECT_EQ(gameinfo.eventrarity, 1);
             EXPECT_EQ(gameinfo.autohost, 0);
             EXPECT_EQ(gameinfo.gametype, 2);
             EXPECT_EQ(gameinfo.options, 0u);
             EXPECT_EQ(gameinfo.hofsize, 10);
             EXPECT_EQ(gameinfo.indepstr, 5);
             EXPECT_EQ(gameinfo.startprovs, 1);
             EXPECT_EQ(gameinfo.goldmult, 100);
             EXPECT_STREQ(gamemasterpass, "");
         }},
        {"sites of the early era", 1, [] {}, [] { EXPECT_EQ(gameinfo.sitefreq, 45); }},
        {"sites of the late era", 3, [] {}, [] { EXPECT_EQ(gameinfo.sitefreq, 35); }},
        {"sites given", 3, [] { settings.magicsites = 0; }, [] { EXPECT_EQ(gameinfo.sitefreq, 0); }},
        {"--totalvp 7", 2, [] { settings.totalvp = 7; },
         [] {
             EXPECT_EQ(newgame.vpprovinces[0], 7);
             EXPECT_EQ(newgame.vpprovinces[1], 0);
             EXPECT_EQ(newgame.vpprovinces[2], 0);
             // The smallest majority of the total: 4 of 7 points here, 5 of 9 further down.
             EXPECT_EQ(gameinfo.victoryvalue, 4);
             EXPECT_EQ(gameinfo.victorycond, 1);
         }},
        {"--totalvp 0", 2, [] { settings.totalvp = 0; },
         [] {
             EXPECT_EQ(newgame.vpprovinces[0], 0);
             // No majority is worked out for a total of 0. The condition is still 1, unlike the
             // defaults, so a zero that was given differs from no total at all.
             EXPECT_EQ(gameinfo.victoryvalue, 0);
             EXPECT_EQ(gameinfo.victorycond, 1);
         }},
        {"--capitalvp", 2, [] { settings.capitalvp = 1; },
         [] {
             // Asking for capital points alone drops the five default provinces.
             EXPECT_EQ(newgame.vpprovinces[0], 0);
             EXPECT_EQ(gameinfo.options, OPT_CAPITALVP);
             EXPECT_EQ(gameinfo.victorycond, 1);
             EXPECT_EQ(gameinfo.victoryvalue, 2);
         }},
        {"--totalvp 9 --capitalvp", 2, [] { settings.totalvp = 9, settings.capitalvp = 1; },
         [] {
             EXPECT_EQ(newgame.vpprovinces[0], 9);
             // Capital points do not raise the goal: it stays the majority of the 9 province
             // points.
             EXPECT_EQ(gameinfo.victoryvalue, 5);
         }},
        {"--requiredvp 6", 2, [] { settings.requiredvp = 6; },
         [] {
             EXPECT_EQ(newgame.vpprovinces[0], 0);
             // The number asked for is used as it is, with no majority taken, and the default
             // provinces go.
             EXPECT_EQ(gameinfo.victoryvalue, 6);
             EXPECT_EQ(gameinfo.victorycond, 1);
         }},
        {"--summervp", 2, [] { settings.summervp = 1; },
         [] {
             // Unlike the two options above, this one leaves the five default provinces in place.
             EXPECT_EQ(newgame.vpprovinces[0], 5);
             EXPECT_EQ(gameinfo.victorycond, 5);
             EXPECT_EQ(gameinfo.victoryvalue, 10);
         }},
        {"--totalvp 30 --summervp", 2, [] { settings.totalvp = 30, settings.summervp = 1; },
         [] {
             EXPECT_EQ(gameinfo.victorycond, 5);
             // Exactly half of 30; the majority rule of condition 1 would give 16.
             EXPECT_EQ(gameinfo.victoryvalue, 15);
         }},
        {"the rest", 2,
         [] {
             settings.eventrarity = 2;
             settings.renaming = 1;
             settings.hofsize = 15;
             settings.research = 3;
             settings.indepstr = 9;
             settings.richness = 250;
             settings.resources = 75;
             settings.supplies = 300;
             settings.startprov = 4;
             strcpyn(settings.masterpass, "gatekeeper", sizeof settings.masterpass);
         },
         [] {
             EXPECT_EQ(gameinfo.eventrarity, 2);
             EXPECT_EQ(gameinfo.options, OPT_RENAMING);
             EXPECT_EQ(gameinfo.hofsize, 15);
             EXPECT_EQ(gameinfo.researchdiff, 3);
             EXPECT_EQ(gameinfo.indepstr, 9);
             EXPECT_EQ(gameinfo.goldmult, 250);
             EXPECT_EQ(gameinfo.resmult, 75);
             EXPECT_EQ(gameinfo.supplymult, 300);
             EXPECT_EQ(gameinfo.startprovs, 4);
             EXPECT_STREQ(gamemasterpass, "gatekeeper");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The order matters: defaults first so no option of the previous row survives, then the
        // row's own changes, then textsettings(), which reads both.
        defaultsettings();
        cleargame(1);
        // Set after cleargame() and before textsettings(), which picks the site frequency by it.
        gameinfo.era = int16_t(c.era);
        // A leftover flag on purpose. The rows that compare options exactly, such as the defaults
        // with 0, pass only if textsettings() replaces the flags instead of adding to them.
        gameinfo.options = OPT_NOINFO;
        gameinfo.victoryvalue = 0;
        gamemasterpass[0] = 0;
        c.set();
        textsettings(2);
        c.check();
    }
    // A hot-seat game hosts itself and has rare events.
    cleargame(1);
    textsettings(1);
    EXPECT_EQ(gameinfo.autohost, 1);
    EXPECT_EQ(gameinfo.eventrarity, 2);
}

TEST_F(Settings, TheEraAskedOnTheConsole)
{
    // The first pair names the type the other braces take. Numbers outside 1 to 3 and words both
    // give 0.
    for (auto [text, era] : {std::pair{"1\n", 1}, {"3\n", 3}, {"4\n", 0}, {"0\n", 0}, {"late\n", 0}}) {
        spit("answers.txt", text);
        // An ASSERT, because without the new stdin chooseera() would read whatever input the test
        // program was started with.
        ASSERT_NE(freopen("answers.txt", "r", stdin), nullptr);
        // Started anew for each answer, so the captured text is exactly one prompt.
        testing::internal::CaptureStdout();
        EXPECT_EQ(chooseera(1), era) << text;
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "Choose era (1-3): ");
    }
    // An empty file ends the input at once. That must stop the program with status 1, unlike a
    // wrong answer, which returns 0. The parentheses in the message are escaped because it is
    // matched as a regular expression.
    spit("answers.txt", "");
    ASSERT_NE(freopen("answers.txt", "r", stdin), nullptr);
    EXPECT_EXIT(chooseera(1), testing::ExitedWithCode(1), "The input ended at the prompt \"Choose era \\(1-3\\)\"");
    // Lets go of the scratch file, so later tests do not read from it.
    freopen("/dev/null", "r", stdin);
}

// What the settings screen's Ok does beyond the values it set: the
// victory-point provinces stay only for the two victory-point conditions,
// special starts turned off take the map's start list and special starts
// with them, game type 0 clears the second setting byte.
TEST_F(Settings, WhatOkDoesToTheMapAndTheVictoryProvinces)
{
    // The first three are the inputs. keptvp and keptstarts tell whether the provinces and the
    // starts survive, and wrap is the wraparound expected afterwards.
    struct Case {
        int cond, type, specialstarts;
        int keptvp, keptstarts, wrap;
    };
    // Conditions 1 and 5 keep the provinces. The row with condition 5 also turns special starts
    // off and so loses the start list; the last row has type 0 and so loses the wraparound.
    const Case cases[] = {
        {0, 2, 1, 0, 1, 1}, {1, 2, 1, 1, 1, 1}, {2, 2, 1, 0, 1, 1}, {3, 1, 1, 0, 1, 1},
        {4, 2, 1, 0, 1, 1}, {5, 2, 0, 1, 0, 1}, {1, 0, 1, 1, 1, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE("condition " + std::to_string(c.cond) + " type " + std::to_string(c.type));
        cleargame(1);
        clearmapinfo();
        mapinfo.start[0] = 12;
        // An index again: 0 means one start, the province 12 above, and -1 checked below means
        // none.
        mapinfo.laststart = 0;
        mapinfo.specstart[3] = 40;
        newgame.vpprovinces[0] = 6;
        newgame.vpprovinces[2] = 1;
        // settingsok() gets the type and special starts as arguments but finds the condition in
        // gameinfo, so this has to be set first.
        gameinfo.victorycond = int16_t(c.cond);
        gameinfo.wraparound = 1;
        settingsok(c.type, c.specialstarts);
        EXPECT_EQ(newgame.vpprovinces[0], c.keptvp ? 6 : 0);
        // A second entry is checked so that clearing just the first would not pass.
        EXPECT_EQ(newgame.vpprovinces[2], c.keptvp ? 1 : 0);
        EXPECT_EQ(mapinfo.laststart, c.keptstarts ? 0 : -1);
        EXPECT_EQ(mapinfo.specstart[3], c.keptstarts ? 40 : 0);
        EXPECT_EQ(gameinfo.wraparound, c.wrap);
    }
}

class MapChoice : public MapWorld {};

// "Delete map" removes the picture and then the map file from the local
// map directory, else from the map directory; names that are not bare file
// names remove nothing.
TEST_F(MapChoice, DeletingAChosenMapsFiles)
{
    const std::string local = dir.path("local"), maps = dir.path("maps");
    // mine is only in the local directory, built only in the map directory and both.map in each.
    // The keep files lie one level above, where a name starting with "../" would reach them.
    for (const std::string &f : {local + "/mine.map", local + "/mine.tga", local + "/both.map", maps + "/both.map",
                                 maps + "/built.map", maps + "/built.rgb", dir.path("keep.map"), dir.path("keep.tga")})
        spit(f, "x");
    // The result counts the files removed, so an empty picture name further down gives 1.
    EXPECT_EQ(deletemapfiles("mine.map", "mine.tga"), 2);
    EXPECT_FALSE(std::filesystem::exists(local + "/mine.map"));
    EXPECT_FALSE(std::filesystem::exists(local + "/mine.tga"));
    EXPECT_EQ(deletemapfiles("built.map", "built.rgb"), 2);
    EXPECT_FALSE(std::filesystem::exists(maps + "/built.rgb"));
    EXPECT_EQ(deletemapfiles("both.map", ""), 1);
    EXPECT_FALSE(std::filesystem::exists(local + "/both.map"));
    EXPECT_TRUE(std::filesystem::exists(maps + "/both.map")) << "the local copy only";
    EXPECT_NE(logtext().find("Delete " + local + "/mine.tga\n"), std::string::npos);
    // Either name being bad must stop the whole deletion: the second pair has a good map name, and
    // both.map must still be there at the end. The third hides its way out behind a leading
    // directory.
    for (auto [map, pic] : {std::pair{"../keep.map", "mine.tga"}, {"both.map", "../keep.tga"}, {"a/../../keep.map", ""}})
        EXPECT_EQ(deletemapfiles(map, pic), 0) << map << " " << pic;
    EXPECT_TRUE(std::filesystem::exists(dir.path("keep.map")));
    EXPECT_TRUE(std::filesystem::exists(dir.path("keep.tga")));
    EXPECT_TRUE(std::filesystem::exists(maps + "/both.map"));
}

}  // namespace
