// New games: the all-computer game of each era on a map of the map
// directory, what each nation is given, human gods from the game's files
// (dormant ones and ones the designer could not have made), the settings
// that change what nations get, and what is left behind when creation
// cannot go on.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/files/worldfile.h"
#include "core/rules/building.h"
#include "core/rules/economy.h"
#include "core/rules/landquery.h"
#include "core/state/scales.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/state/messages.h"
#include "world/gods/cost.h"
#include "world/gods/random.h"
#include "world/gods/save.h"
#include "world/newgame/participants.h"
#include "world/tests/newgameworld.h"

namespace fs = std::filesystem;

namespace {

constexpr uint32_t BEN2_GOD = 1u << 10;

class NewGame : public NewGameWorld {
public:
    void SetUp() override
    {
        NewGameWorld::SetUp();
        strcpyn(settings.mapfile, "fixture.map", sizeof settings.mapfile);
    }
    // Every nation of the era a computer player of level 2, as the command
    // line's all-computer game has it.
    static void allai(int era)
    {
        cleargame(1);
        gameinfo.era = int16_t(era);
        for (int n = 0; n < MAXNATION; n++)
            if (nation[n].inuse != NATIONUNUSED && nation[n].era == era) {
                kingdom[n].controller = 2;
                kingdom[n].ailevel = 2;
            }
    }
    // A game of the era with the nations given as (nation, controller).
    static void only(int era, std::initializer_list<std::pair<int, int>> nations)
    {
        cleargame(1);
        gameinfo.era = int16_t(era);
        for (auto [n, c] : nations) {
            kingdom[n].controller = int16_t(c);
            kingdom[n].ailevel = 2;
        }
    }
    static std::string reports(int n)
    {
        std::string all;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == n) all += std::string(mess[m].text) + "|";
        return all;
    }
    // The god of nation n saved as its orders file in game g, designed at
    // random within the budget; change edits it before it is saved.
    void savegod(int n, int budget, const char *g, const char *password,
                 const std::function<void()> &change = nullptr)
    {
        cleargame(1);
        gameinfo.era = int16_t(nation[n].era);
        randgod(n, budget);
        if (change) change();
        fs::create_directories(gamedir(g));
        dl(n, g, 0, n, password);
    }
    static int god(int n) { return com[kingdom[n].king_cnr].unr; }
    // Units of the nation standing in the province.
    static int unitsof(int n, int lnr)
    {
        int count = 0;
        for (int u = 0; u <= highestunit; u++)
            if (!unitfree(u) && unit[u].owner == n && unit[u].lnr == lnr) count++;
        return count;
    }
    static int provincesof(int n)
    {
        int count = 0;
        for (int l = 1; l <= nbrlands; l++) count += land[l].owner == n;
        return count;
    }
};

// What every nation of an all-computer game is given, era by era: the map
// has sea for the nations under the waves and coasts for those that want
// one.
TEST_F(NewGame, EveryNationOfTheEraIsSetUp)
{
    writefixturemap();
    settings.comptrn = 1;
    for (int era = 1; era <= 3; era++) {
        SCOPED_TRACE(era);
        allai(era);
        char g[8] = "G0";
        g[1] = char('0' + era);
        char out[100];
        ASSERT_EQ(cng(g, 0, out), 1);
        EXPECT_STREQ(out, g);
        EXPECT_EQ(gameinfo.era, era);
        EXPECT_STREQ(gameinfo.mappic, "fixture.tga");
        EXPECT_FLOAT_EQ(gameinfo.textcolor[0], 0.9f);
        EXPECT_FLOAT_EQ(gameinfo.textcolor[3], 1.0f);
        for (int k = 0; k < MAXKINGDOMS; k++) EXPECT_EQ(kingdom[k].spare0, k);
        int nations = 0;
        for (int n = 0; n < MAXNATION; n++) {
            if (kingdom[n].controller != 2) continue;
            SCOPED_TRACE(nation[n].name);
            nations++;
            int cap = kingdom[n].capital;
            ASSERT_GE(cap, 1);
            const landrec &l = land[cap];
            EXPECT_EQ(l.owner, n);
            EXPECT_EQ(l.castle, n);
            EXPECT_STREQ(l.name, nation[n].name);
            EXPECT_EQ(l.sovnation, n);
            EXPECT_EQ(l.sovstr, 1);
            EXPECT_EQ(l.defence, 25);
            EXPECT_EQ(l.fortdef, 25);
            EXPECT_EQ(l.fort, forttype(n, -1));
            EXPECT_EQ(l.walls, fort[l.fort].def);
            EXPECT_TRUE(l.lab && l.temple);
            EXPECT_TRUE(l.flags & 0x10);
            EXPECT_GE(l.pop, 2951);
            EXPECT_LE(l.pop, 3050);
            EXPECT_EQ(l.bres, 80);
            EXPECT_EQ(bool(geo[cap].spec & GEO_SEA), bool(isuwnation(n)));
            if (nationfx(n, LFX_COASTSTART) > 0) EXPECT_TRUE(lic(cap));
            for (int s = 0; s < NSCALES; s++) EXPECT_EQ(l.scale[s], sovrant[n].scale[s]) << s;

            int u = god(n);
            EXPECT_TRUE(unit[u].ben2 & BEN2_GOD);
            EXPECT_EQ(unit[u].owner, n);
            EXPECT_GE(unit[u].age, 275);
            EXPECT_STREQ(kingdom[n].godname, com[kingdom[n].king_cnr].name);
            EXPECT_EQ(memcmp(kingdom[n].godpaths, com[kingdom[n].king_cnr].paths, 9), 0);
            EXPECT_EQ(kingdom[n].prophet, -1);
            EXPECT_EQ(kingdom[n].scores[11], 1);
            if (sovrant[n].awake > 0) {
                EXPECT_EQ(unit[u].lnr, -7);
                EXPECT_EQ(unit[u].hp, 0);
            } else {
                EXPECT_EQ(unit[u].lnr, cap);
            }
            // The start commander with his two squads and the scout; the
            // god is not among them when asleep.
            int troops = nationfx(n, LFX_STARTUNITNBRS1) + nationfx(n, LFX_STARTUNITNBRS2);
            int coms = nationfx(n, LFX_STARTSCOUT) > 0 ? 2 : 1;
            if (nationfx(n, LFX_STARTCOM) > 0 && nationfx(n, LFX_STARTUNITNBRS1) > 0 &&
                nationfx(n, LFX_STARTUNITNBRS2) > 0)
                EXPECT_EQ(unitsof(n, cap), troops + coms + (sovrant[n].awake > 0 ? 0 : 1));
            EXPECT_EQ(kingdom[n].gold, 400);
            EXPECT_GT(l.sitefound[0], 0);
            int startsite = nationfx(n, LFX_STARTSITE);
            if (startsite > 0) EXPECT_EQ(l.site[0], startsite);
            EXPECT_EQ(reports(n).find(descr[getdscr("start story 1")]), 0u);

            EXPECT_TRUE(checkcrc(trn(g, n).c_str()));
        }
        EXPECT_GE(nations, 19);
        int turn = -1;
        FILE *f = readfileheader(g, 0, -1, 0, -1, &turn, nullptr, nullptr, nullptr);
        ASSERT_NE(f, nullptr);
        fclose(f);
        EXPECT_EQ(turn, 1);
    }
}

// Only humans get a turn file unless computers are asked for.
TEST_F(NewGame, ComputerNationsGetTurnFilesOnlyWhenAsked)
{
    writefixturemap();
    for (int comptrn : {0, 1}) {
        settings.comptrn = comptrn;
        only(1, {{0, 2}, {1, 2}, {2, 2}});
        ASSERT_EQ(cng("G", 0, nullptr), 1);
        for (int n : {0, 1, 2}) EXPECT_EQ(fs::exists(trn("G", n)), bool(comptrn)) << n;
        EXPECT_TRUE(fs::exists(gamedir("G") + "/ftherlnd"));
        fs::remove_all(gamedir("G"));
    }
}

// A human's god comes from the game's orders file of the nation: its
// password goes with the nation's turn file and never into the log.
TEST_F(NewGame, AHumanGodIsLoadedWithItsPassword)
{
    writefixturemap();
    dbglevel = 2;
    // An old god keeps its years; a young one is given some.
    savegod(0, 500, "G", "quillpen", [] { unit[god(0)].age = 400; });
    int type = unit[god(0)].type;
    char name[36];
    strcpyn(name, com[kingdom[0].king_cnr].name, sizeof name);
    ASSERT_LE(gdp(0), GODPOINTS);
    strcpyn(settings.masterpass, "lanternkey", sizeof settings.masterpass);

    only(1, {{0, 1}, {1, 2}});
    strcpyn(nationpass[1], "computers have none", PASSLEN);
    settings.comptrn = 1;
    vsrand(123);
    int gnumber = vrand();
    vsrand(123);
    ASSERT_EQ(cng("G", 0, nullptr), 1);
    EXPECT_EQ(unit[god(0)].type, type);
    EXPECT_EQ(unit[god(0)].age, 400);
    EXPECT_GE(unit[god(1)].age, 275);
    EXPECT_STREQ(kingdom[0].godname, name);
    EXPECT_EQ(unit[god(0)].lnr, sovrant[0].awake > 0 ? -7 : kingdom[0].capital);
    EXPECT_EQ(reports(1).find("has cheated"), std::string::npos);
    // The god's slots are counted in use: the units made after it are not
    // put over it.
    EXPECT_GE(highestunit, god(0));
    EXPECT_GE(highestcom, kingdom[0].king_cnr);

    char password[PASSLEN] = "";
    int turn;
    FILE *f = readfileheader("G", 0, -1, 1, 0, &turn, password, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_STREQ(password, "quillpen");
    // The game's number is the standard generator's first number.
    EXPECT_EQ(lastgamenbr, gnumber);
    f = readfileheader("G", 0, -1, 1, 1, &turn, password, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    EXPECT_STREQ(password, "");
    std::string log = logtext();
    EXPECT_EQ(log.find("quillpen"), std::string::npos);
    EXPECT_EQ(log.find("lanternkey"), std::string::npos);
}

// A dormant god starts in the prison of the gods with no hit points, while
// its nation's capital, fort and army are set up as any other.
TEST_F(NewGame, ADormantGodSleepsWhileItsNationIsSetUp)
{
    writefixturemap();
    savegod(0, 500, "G", "", [] { sovrant[0].awake = 1; });
    only(1, {{0, 1}, {1, 2}});
    ASSERT_EQ(cng("G", 0, nullptr), 1);
    int u = god(0), cap = kingdom[0].capital;
    EXPECT_EQ(unit[u].lnr, -7);
    EXPECT_EQ(unit[u].hp, 0);
    EXPECT_TRUE(unit[u].ben2 & BEN2_GOD);
    EXPECT_EQ(land[cap].owner, 0);
    EXPECT_EQ(land[cap].fort, forttype(0, -1));
    EXPECT_EQ(unitsof(0, cap), nationfx(0, LFX_STARTUNITNBRS1) + nationfx(0, LFX_STARTUNITNBRS2) + 2);
}

// A god of more points than the designer allows is reduced, every nation
// is told, and the game is still made.
TEST_F(NewGame, AnOverpricedHumanGodIsReducedAndEveryoneIsTold)
{
    writefixturemap();
    savegod(0, 700, "G", "", [] {
        sovrant[0].scale[SC_HEAT] = 5;
        sovrant[0].awake = 4;
    });
    ASSERT_GT(gdp(0), GODPOINTS);
    only(1, {{0, 1}, {1, 2}});
    ASSERT_EQ(cng("G", 0, nullptr), 1);
    int c = kingdom[0].king_cnr;
    EXPECT_EQ(unit[com[c].unr].type, 244);
    for (int p = 0; p < 8; p++) {
        EXPECT_EQ(com[c].paths[p], 0) << p;
        EXPECT_EQ(kingdom[0].godpaths[p], 0) << p;
    }
    EXPECT_EQ(sovrant[0].scale[SC_HEAT], 3);
    EXPECT_EQ(sovrant[0].awake, 2);
    std::string told = std::string(nation[0].name) + " has cheated\n\n" + nation[0].name +
                       " has a God that is too powerful considering the current Sovrants 3 rules.";
    for (int n : {0, 1, 40, 79}) EXPECT_NE(reports(n).find(told), std::string::npos) << n;
    EXPECT_TRUE(fs::exists(gamedir("G") + "/ftherlnd"));
    EXPECT_TRUE(checkcrc(trn("G", 0).c_str()));
}

// Starting gold and the start site that grows with the money multiple.
TEST_F(NewGame, TheMoneyMultipleSetsGoldAndTheBonusSite)
{
    writefixturemap();
    const int kal = 13;
    int bonus = nationfx(kal, LFX_STARTSITEBONUS);
    ASSERT_GT(bonus, 0);
    struct Case {
        int richness, gold, site;
    } cases[] = {{50, 300, bonus}, {100, 400, bonus + 1}, {199, 598, bonus + 1}, {200, 600, bonus + 2},
                 {300, 800, bonus + 2}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.richness);
        settings.richness = c.richness;
        only(1, {{kal, 2}, {0, 2}});
        ASSERT_EQ(cng("G", 0, nullptr), 1);
        EXPECT_EQ(kingdom[kal].gold, c.gold);
        const landrec &l = land[kingdom[kal].capital];
        bool found = false;
        for (int i = 0; i < 4; i++) found |= l.site[i] == c.site && l.sitefound[i] > 0;
        EXPECT_TRUE(found);
    }
}

// Further start provinces are taken next to the nation's own, never a
// victory-point province; one extra point per capital with --capitalvp.
TEST_F(NewGame, StartProvincesAndCapitalVictoryPoints)
{
    writefixturemap();
    settings.startprov = 3;
    settings.capitalvp = 1;
    only(1, {{0, 2}, {1, 2}, {2, 2}, {3, 2}});
    ASSERT_EQ(cng("G", 0, nullptr), 1);
    EXPECT_EQ(gameinfo.victorycond, 1);
    for (int n : {0, 1, 2, 3}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(provincesof(n), 3);
        EXPECT_EQ(land[kingdom[n].capital].flags & 7, 1);
        for (int l = 1; l <= nbrlands; l++) {
            if (land[l].owner != n || l == kingdom[n].capital) continue;
            EXPECT_GE(land[l].defence, 1);
            EXPECT_LE(land[l].defence, 10);
            EXPECT_EQ(land[l].defence, land[l].fortdef);
            EXPECT_EQ(land[l].flags & 7, 0);
            EXPECT_TRUE(land[l].flags & 0x10);
            bool bynation = false;
            for (int16_t v : geo[l].nbor)
                if (v > 0) bynation |= land[v].owner == n;
            EXPECT_TRUE(bynation);
        }
    }
}

// The map's scenario: a nation's special start (on a province no other
// nation may take), start provinces for the others, a computer player the
// map adds, and the god the map gives a nation.
TEST_F(NewGame, TheScenarioOfTheMap)
{
    FixtureMap m;
    writefixturemap(m);
    int spec = province(5, 5), s1 = province(15, 2), s2 = province(20, 8);
    m.extra = "#nostart " + std::to_string(spec) + "\n#specstart 0 " + std::to_string(spec) + "\n#start " +
              std::to_string(s1) + "\n#start " + std::to_string(s2) + "\n#computerplayer 5 3\n#god 1 \"" +
              monster[140].name + "\"\n";
    writefixturemap(m);
    only(1, {{0, 2}, {1, 2}});
    ASSERT_EQ(cng("G", 0, nullptr), 1);
    EXPECT_EQ(kingdom[0].capital, spec);
    EXPECT_TRUE(geo[spec].spec & GEO_NOSTART);
    EXPECT_EQ(kingdom[5].controller, 2);
    EXPECT_EQ(kingdom[5].ailevel, 3);
    for (int n : {1, 5}) EXPECT_TRUE(kingdom[n].capital == s1 || kingdom[n].capital == s2) << n;
    EXPECT_NE(kingdom[1].capital, kingdom[5].capital);
    EXPECT_EQ(unit[god(1)].type, 140);
}

// Without a name given, the name and the era are asked on the console and
// the participants' list says who plays; an era refused goes back to the
// map.
TEST_F(NewGame, TheNameAndTheEraAreAsked)
{
    writefixturemap();
    partlist.last = -1;
    for (int i = 0; i < 3; i++) {
        slotrec &s = partlist.slot[++partlist.last];
        s = slotrec{};
        s.controller = 2;
        s.ai[0] = 3;
        s.nation = -1;
    }
    spit("answers.txt", "bad/name Tharsis 0 2\n");
    ASSERT_NE(freopen("answers.txt", "r", stdin), nullptr);
    char out[100] = "x";
    testing::internal::CaptureStdout();
    int made = cng(nullptr, 0, out);
    std::string asked = testing::internal::GetCapturedStdout();
    freopen("/dev/null", "r", stdin);
    partlist.last = -1;
    ASSERT_EQ(made, 1);
    EXPECT_STREQ(out, "Tharsis");
    EXPECT_EQ(asked.find("Enter game name: That is not a valid game name.\n\nOnly normal filenames can be used.\n"
                         "Enter game name: Choose era (1-3): Choose era (1-3): "),
              0u)
        << asked;
    std::string log = logtext();
    size_t first = log.find("Map preselction 'fixture.map' 1000\n");
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find("Map preselction 'fixture.map' 1000\n", first + 1), std::string::npos);
    EXPECT_EQ(gameinfo.era, 2);
    int playing = 0;
    for (int n = 0; n < MAXNATION; n++)
        if (kingdom[n].controller == 2) {
            playing++;
            EXPECT_EQ(nation[n].era, 2);
            EXPECT_EQ(kingdom[n].ailevel, 3);
            EXPECT_GE(kingdom[n].aggression, 1);
        }
    EXPECT_EQ(playing, 3);
    EXPECT_TRUE(fs::exists(gamedir("Tharsis") + "/ftherlnd"));
}

// A world that takes every unit slot ends creation with the cause named,
// and leaves no game behind.
TEST_F(NewGame, AFullUnitTableEndsCreationWithItsCause)
{
    writefixturemap();
    settings.indepstr = 9;
    EXPECT_EXIT(
        {
            only(1, {{0, 2}, {1, 2}});
            // All but a few slots already hold units.
            for (int u = 0; u < MAXUNITS - 50; u++) {
                unit[u] = unitrec{};
                unit[u].hp = 10;
                unit[u].owner = 25;
                unit[u].lnr = 0;
                unit[u].snr = -1;
                unit[u].cnr = -1;
            }
            highestunit = MAXUNITS - 51;
            cng("G", 0, nullptr);
        },
        testing::ExitedWithCode(1), "The unit table is full.*--indepstr");
    EXPECT_FALSE(fs::exists(gamedir("G")));
}

// A map on which no nation may start ends creation; the game's directory
// made for it goes again.
TEST_F(NewGame, NoStartProvinceEndsCreationWithoutAGame)
{
    FixtureMap m;
    m.searows = m.rows;
    writefixturemap(m);
    EXPECT_EXIT(
        {
            only(1, {{0, 2}});
            cng("G", 0, nullptr);
        },
        testing::ExitedWithCode(1), "can't find a valid starting province on the map fixture.map");
    EXPECT_FALSE(fs::exists(gamedir("G")));
}

// Creation cannot go on: a picture without a province, a human nation
// without its god.
TEST_F(NewGame, WhatCreationCannotGoOnWith)
{
    writefixturemap();
    spit(dir.path("maps") + "/empty.tga", tgafile(TestPic(40, 30, 0x336633ff), 24, false, false));
    spit(dir.path("maps") + "/empty.map", "#sov2title Empty\n#imagefile empty.tga\n");
    EXPECT_EXIT(
        {
            strcpyn(settings.mapfile, "empty.map", sizeof settings.mapfile);
            only(1, {{0, 2}});
            cng("G", 0, nullptr);
        },
        testing::ExitedWithCode(1), "The map picture " + dir.path("maps") + "/empty.tga holds no province");
    EXPECT_EXIT(
        {
            only(1, {{0, 2}, {1, 1}});
            cng("G", 0, nullptr);
        },
        testing::ExitedWithCode(1), std::string("There is no god for ") + nation[1].name + " in the game's files");
    EXPECT_FALSE(fs::exists(gamedir("G")));
    // Where the save directory should be stands a file: the game's directory
    // cannot be made, and the message says where it was to be.
    std::string save = dir.path("save.txt");
    spit(save, "not a directory");
    EXPECT_EXIT(
        {
            strcpyn(savepath, save.c_str(), PATHLEN);
            only(1, {{0, 2}});
            cng("G", 0, nullptr);
        },
        testing::ExitedWithCode(1), "Failed to create the game's directory " + save + "/G \\(Not a directory\\)");
}

// The provinces of a random map for the players: per player 10, 15 or 20
// by its kind, times 0.8 to 1.2, held to 10..500.
TEST(RandomMapSize, ProvincesPerPlayer)
{
    struct Case {
        const char *kind;
        int players;
        float r;
        int provinces;
    } cases[] = {
        {"__largerandommap", 8, 0.0f, 128},  {"__largerandommap", 8, 4095 / 4096.0f, 191},
        {"__smallrandommap", 1, 0.0f, 10},   {"__smallrandommap", 1, 0.3f, 10},
        {"__smallrandommap", 1, 0.6f, 10},   {"__smallrandommap", 1, 4095 / 4096.0f, 11},
        {"__mediumrandommap", 2, 0.5f, 30},  {"__mediumrandommap", 24, 0.5f, 360},
        {"__largerandommap", 24, 0.0f, 384}, {"__largerandommap", 24, 0.5f, 480},
        {"__largerandommap", 24, 0.7f, 500}, {"__largerandommap", 30, 0.9f, 500},
    };
    for (const Case &c : cases)
        EXPECT_EQ(randmapprovinces(c.kind, c.players, c.r), c.provinces) << c.kind << " " << c.players << " " << c.r;
}

}  // namespace
