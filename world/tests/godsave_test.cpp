// Saved gods: what the designer writes comes back whole through the reader,
// the slots run out cleanly, the password stays out of the log, and a god
// edited in its file is caught; and the unit table check the reader runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/newlords.h"
#include "core/state/scales.h"
#include "world/gods/save.h"
#include "world/tests/godworld.h"
#include "core/state/unittable.h"

namespace fs = std::filesystem;

namespace {

class SavedGod : public GodWorld {
public:
    void SetUp() override
    {
        GodWorld::SetUp();
        strcpyn(savepath, dir.dir.c_str(), PATHLEN);
        dbglevel = 2;
    }
    // A designed god of nation N: its unit is nation 0's and its scales,
    // title and awakening in the working record 0.
    int design()
    {
        int t = godtype(140, 2);
        magic({{int16_t(t), PATH_FIRE, 1}});
        int c = makegod(t);
        unit[com[c].unr].owner = 0;
        strcpyn(com[c].name, "Aurelian", sizeof com[c].name);
        com[c].sovstr = 4;
        setpath(N, PATH_FIRE, 3);
        setpath(N, PATH_WATER, 2);
        sovrant[0] = sovrantrec{};
        sovrant[0].scale[SC_ORDER] = -2;
        sovrant[0].scale[SC_HEAT] = 1;
        sovrant[0].scale[SC_MAGIC] = -1;
        sovrant[0].awake = 2;
        strcpyn(sovrant[0].title, "the Unforgiving Lord, God of Flames", sizeof sovrant[0].title);
        return c;
    }
    // Loads the god back into the next slots, which its caller then counts
    // in use; the commander.
    static int load(const char *gname, int slot, char *password)
    {
        int cnr = highestcom + 1, unr = highestunit + 1;
        EXPECT_EQ(lnl(gname, N, cnr, unr, password, slot), 1);
        highestcom = cnr;
        highestunit = unr;
        return cnr;
    }
    static void samegod(int a, int b)
    {
        const comrec &x = com[a], &y = com[b];
        EXPECT_STREQ(x.name, y.name);
        EXPECT_EQ(memcmp(x.paths, y.paths, sizeof x.paths), 0);
        EXPECT_EQ(x.sovstr, y.sovstr);
        EXPECT_EQ(memcmp(x.items, y.items, sizeof x.items), 0);
        const unitrec &u = unit[x.unr], &v = unit[y.unr];
        EXPECT_EQ(u.type, v.type);
        EXPECT_EQ(u.hp, v.hp);
        EXPECT_EQ(u.owner, v.owner);
        EXPECT_EQ(u.age, v.age);
        EXPECT_EQ(v.cnr, b);
    }
};

TEST_F(SavedGod, ASavedGodLoadsAsItWasDesigned)
{
    struct Case {
        const char *what;
        const char *gname;
        int standalone;
    };
    const Case cases[] = {{"kept for reuse", "game", 1}, {"for the game being made", "mygame", 0}};
    for (const Case &k : cases) {
        int c = design();
        int slot = freenewlordslot(N);
        ASSERT_EQ(dl(N, k.gname, k.standalone, 0, "Sesame77"), 1) << k.what;
        std::string path = k.standalone ? std::string(savepath) + "/newlords/" + nationstem(N) + "_" +
                                              std::to_string(slot) + ".2h"
                                        : std::string(savepath) + "/" + k.gname + "/" + nationstem(N) + ".2h";
        EXPECT_TRUE(fs::exists(path)) << k.what << ": " << path;
        EXPECT_FALSE(fs::exists(path + ".tmp")) << k.what;
        EXPECT_NE(logtext().find("Created newlord file here: " + path + "\n"), std::string::npos) << k.what;

        sovrantrec want = sovrant[0];
        sovrant[N] = sovrantrec{};
        char password[PASSLEN] = "";
        int d = load(k.standalone ? "newlords" : k.gname, k.standalone ? slot : -1, password);
        EXPECT_STREQ(password, "Sesame77") << k.what;
        samegod(c, d);
        EXPECT_EQ(memcmp(&sovrant[N], &want, sizeof want), 0) << k.what << ": the working record becomes the nation's";
        EXPECT_EQ(logtext().find("Sesame77"), std::string::npos) << k.what << ": the password reached the log";
    }
}

TEST_F(SavedGod, ARandomGodSavesItsNationsRecord)
{
    int c = design();
    unit[com[c].unr].owner = N;
    sovrant[N] = sovrant[0];
    sovrant[0] = sovrantrec{};
    ASSERT_EQ(dl(N, "g", 0, N, ""), 1);
    sovrantrec want = sovrant[N];
    sovrant[N] = sovrantrec{};
    char password[PASSLEN] = "x";
    samegod(c, load("g", -1, password));
    EXPECT_STREQ(password, "");
    EXPECT_EQ(memcmp(&sovrant[N], &want, sizeof want), 0);
}

TEST_F(SavedGod, AllSlotsTaken)
{
    design();
    fs::create_directories(std::string(savepath) + "/newlords");
    for (int s = 0; s < MAXNEWLORDS; s++)
        spit(std::string(savepath) + "/newlords/" + nationstem(N) + "_" + std::to_string(s) + ".2h", "x");
    EXPECT_EXIT(dl(N, "g", 1, 0, ""), testing::ExitedWithCode(1), "too many saved gods");
}

// A god edited in its file to Cold 5 loads, and new-game creation's test
// calls it illegal.
TEST_F(SavedGod, AnEditedGodIsIllegal)
{
    int c = design();
    sovrant[0].scale[SC_HEAT] = 5;
    dl(N, "g", 0, 0, "");
    int d = load("g", -1, nullptr);
    kingdom[N].king_cnr = int16_t(d);
    unit[com[d].unr].owner = N;
    memcpy(kingdom[N].godpaths, com[d].paths, sizeof com[d].paths);
    EXPECT_EQ(sovrant[N].scale[SC_HEAT], 5);
    EXPECT_EQ(fg(N, -1), 1);
    EXPECT_NE(logtext().find("FG bad scale 2: 5\n"), std::string::npos);
    sovrant[N].scale[SC_HEAT] = 1;
    EXPECT_EQ(fg(N, -1), 0) << "the god as designed is legal";
    (void)c;
}

TEST_F(SavedGod, TheReaderChecksTheUnitTable)
{
    design();
    dl(N, "g", 0, 0, "");
    // A living unit that claims to head commander 0, which has another body.
    int stray = highestunit + 5;
    clearunit(stray);
    unit[stray].hp = 5;
    unit[stray].cnr = 0;
    highestunit = stray;
    dbglevel = 0;
    EXPECT_NE(lnl("g", N, highestcom + 1, highestunit + 1, nullptr, -1), 0) << "level 0 checks only the size";
    dbglevel = 1;
    EXPECT_EXIT(lnl("g", N, highestcom + 1, highestunit + 1, nullptr, -1), testing::ExitedWithCode(1),
                "damn inconsistency!");
}

TEST_F(SavedGod, UnitCheck)
{
    int c = design();
    unitcheck(1);
    // A dead body keeps its old link without fault.
    int u = com[c].unr;
    com[c].unr = -1;
    unit[u].hp = 0;
    unitcheck(1);
    unit[u].hp = 5;
    unitcheck(0);
    EXPECT_EXIT(unitcheck(1), testing::ExitedWithCode(1), "damn inconsistency!");
    unit[u].cnr = MAXCOMS;
    EXPECT_EXIT(unitcheck(1), testing::ExitedWithCode(1), "damn inconsistency!");
    unit[u].cnr = -1;
    unitcheck(1);
    highestunit = MAXUNITS;
    EXPECT_EXIT(unitcheck(0), testing::ExitedWithCode(1), "unit overflow");
    highestunit = u;
}

}  // namespace
