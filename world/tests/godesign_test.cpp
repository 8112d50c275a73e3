// The design of a pretender god as its screens change it: every step priced
// as the cost rule prices it, the floors and ceilings of paths, strength,
// scales and awakening, a new form's fresh start, the tables left as they
// were when the design ends, and a saved god checked whole before it is
// brought into a game.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/state/scales.h"
#include "world/gods/design.h"
#include "world/gods/random.h"
#include "world/tests/godworld.h"

namespace fs = std::filesystem;

namespace {

class GodDesign : public GodWorld {
public:
    // The table's end row moved past the test types, so that a saved god
    // of one is of a type the game knows.
    int end = -1;
    monsterrow endrow{}, lastrow{};
    void SetUp() override
    {
        GodWorld::SetUp();
        strcpyn(savepath, dir.dir.c_str(), PATHLEN);
        end = monsterend();
        if (end < MAXMONSTER) endrow = monster[end];
        lastrow = monster[MAXMONSTER - 1];
        if (end < FIRSTTYPE) monster[end].sprite = 0;
        monster[MAXMONSTER - 1].sprite = -1;
    }
    void TearDown() override
    {
        enddesign();
        if (end < MAXMONSTER) monster[end] = endrow;
        monster[MAXMONSTER - 1] = lastrow;
        GodWorld::TearDown();
    }
    // A form of fire 2 and Sovrant 2 at the price, the design started on it.
    int start(int gcost = 100)
    {
        int t = godtype(gcost, 2);
        magic({{int16_t(t), PATH_FIRE, 2}});
        begindesign(N);
        EXPECT_EQ(setform(t), 1);
        return t;
    }
    static std::string savedpath(int slot)
    {
        return std::string(savepath) + "/newlords/" + nationstem(N) + "_" + std::to_string(slot) + ".2h";
    }
};

TEST_F(GodDesign, EveryStepIsPricedAsTheCostRulePricesIt)
{
    start();
    ASSERT_EQ(godesign.base[PATH_FIRE], 2);
    ASSERT_EQ(godesign.basestr, 2);
    struct Step {
        const char *what;
        std::function<int()> act;
        int made;
        int points;  // the change of the points left
    };
    auto raise = [](int k) { return [k] { return raisepath(k); }; };
    auto lower = [](int k) { return [k] { return lowerpath(k); }; };
    auto strength = [](int d) { return [d] { return stepstrength(d); }; };
    auto scale = [](int k, int d) { return [k, d] { return stepscale(k, d); }; };
    auto awake = [](int s) { return [s] { return setawakening(s); }; };
    const Step steps[] = {
        {"innate fire 2 -> 3", raise(PATH_FIRE), 1, -8},
        {"fire 3 -> 4: 24 in all", raise(PATH_FIRE), 1, -16},
        {"fire 4 -> 3", lower(PATH_FIRE), 1, 16},
        {"fire 3 -> 2", lower(PATH_FIRE), 1, 8},
        {"fire not below the form's 2", lower(PATH_FIRE), 0, 0},
        {"a new path, water 0 -> 1, at the new-path price", raise(PATH_WATER), 1, -10},
        {"water 1 -> 2", raise(PATH_WATER), 1, -16},
        {"water 2 -> 3: 50 in all", raise(PATH_WATER), 1, -24},
        {"holy is no path to buy", raise(PATH_HOLY), 0, 0},
        {"strength 2 -> 3", strength(1), 1, -7},
        {"strength 3 -> 4", strength(1), 1, -14},
        {"strength 4 -> 5: 42 in all", strength(1), 1, -21},
        {"strength 5 -> 4", strength(-1), 1, 21},
        {"strength 4 -> 3", strength(-1), 1, 14},
        {"strength 3 -> 2", strength(-1), 1, 7},
        {"strength not below the form's 2", strength(-1), 0, 0},
        {"Order 1", scale(SC_ORDER, -1), 1, -40},
        {"Order 2", scale(SC_ORDER, -1), 1, -40},
        {"Order 3: 120 in all", scale(SC_ORDER, -1), 1, -40},
        {"no Order 4", scale(SC_ORDER, -1), 0, 0},
        {"Heat 1 gives", scale(SC_HEAT, -1), 1, 40},
        {"back from heat", scale(SC_HEAT, 1), 1, -40},
        {"Cold 1 gives too", scale(SC_HEAT, 1), 1, 40},
        {"Dormant gains 150", awake(GOD_DORMANT), 1, 150},
        {"Imprisoned 100 more", awake(GOD_IMPRISONED), 1, 100},
        {"Imprisoned again is no change", awake(GOD_IMPRISONED), 0, 0},
        {"Awake again", awake(GOD_AWAKE), 1, -250},
    };
    for (const Step &s : steps) {
        SCOPED_TRACE(s.what);
        int before = designpoints();
        EXPECT_EQ(before, GODPOINTS - gdp(N));
        EXPECT_EQ(s.act(), s.made);
        EXPECT_EQ(designpoints() - before, s.points);
        EXPECT_EQ(designpoints(), GODPOINTS - gdp(N));
        EXPECT_EQ(memcmp(com[godesign.cnr].paths, kingdom[N].godpaths, sizeof kingdom[N].godpaths), 0)
            << "the god and the nation's copy agree";
    }
    // Each raise's price is what the cost rule then charges for it.
    for (int k : {PATH_FIRE, PATH_AIR, PATH_BLOOD}) {
        int price = pathprice(k), before = designpoints();
        ASSERT_EQ(raisepath(k), 1);
        EXPECT_EQ(before - designpoints(), price) << k;
    }
}

TEST_F(GodDesign, TheLimitsOfPointsLevelsAndTheNationsScales)
{
    // Ten points left: the first new path is paid, the second is not.
    start(340);
    ASSERT_EQ(designpoints(), 10);
    EXPECT_EQ(raisepath(PATH_WATER), 1);
    EXPECT_EQ(raisepath(PATH_AIR), 0);
    EXPECT_EQ(designpoints(), 0);
    enddesign();

    // A path stops at 10 however many points are left.
    start(0);
    setawakening(GOD_IMPRISONED);
    for (int i = 0; i < 20; i++) raisepath(PATH_FIRE);
    EXPECT_EQ(com[godesign.cnr].paths[PATH_FIRE], 10);
    for (int i = 0; i < 20; i++) stepstrength(1);
    EXPECT_EQ(com[godesign.cnr].sovstr, 10);
    enddesign();

    // A nation that needs Turmoil 1 at least and Growth 1 at least.
    nationkey(N, LFX_FLOORORDER + SC_ORDER, 1);
    nationkey(N, LFX_CEILORDER + SC_GROWTH, 1);
    start();
    EXPECT_EQ(sovrant[N].scale[SC_ORDER], 1) << "a form starts within the limits";
    EXPECT_EQ(sovrant[N].scale[SC_GROWTH], -1);
    EXPECT_EQ(stepscale(SC_ORDER, -1), 0);
    EXPECT_EQ(stepscale(SC_ORDER, 1), 1);
    EXPECT_EQ(stepscale(SC_GROWTH, 1), 0);
    EXPECT_EQ(stepscale(SC_GROWTH, -1), 1);
}

// A new form starts the paths again from its own and keeps the scales and
// the awakening; the commander before it goes, and a type that is no form
// of the nation is refused.
TEST_F(GodDesign, ANewFormStartsThePathsAgain)
{
    start();
    raisepath(PATH_FIRE);
    raisepath(PATH_DEATH);
    stepstrength(1);
    stepscale(SC_LUCK, -1);
    setawakening(GOD_DORMANT);
    int old = godesign.cnr;
    int coms = highestcom;
    int t2 = godtype(50, 3);
    magic({{int16_t(t2), PATH_NATURE, 1}});
    ASSERT_EQ(setform(t2), 1);
    const comrec &g = com[godesign.cnr];
    EXPECT_EQ(unit[g.unr].type, t2);
    EXPECT_EQ(g.paths[PATH_NATURE], 1);
    EXPECT_EQ(g.paths[PATH_FIRE], 0);
    EXPECT_EQ(g.paths[PATH_DEATH], 0);
    EXPECT_EQ(g.sovstr, 3);
    EXPECT_EQ(godesign.basestr, 3);
    EXPECT_EQ(sovrant[N].scale[SC_LUCK], -1);
    EXPECT_EQ(sovrant[N].awake, GOD_DORMANT);
    EXPECT_EQ(kingdom[N].king_cnr, godesign.cnr);
    EXPECT_TRUE(old == godesign.cnr || comfree(old)) << "the old god went";
    EXPECT_EQ(highestcom, coms);
    EXPECT_EQ(setform(newtype(10)), 0);
    EXPECT_EQ(unit[com[godesign.cnr].unr].type, t2);
}

// Whatever the design made, its end leaves the tables, their counts and the
// nation's records as they were, holes in the tables included.
TEST_F(GodDesign, TheDesignLeavesTheTablesAsTheyWere)
{
    int t = godtype(100, 2);
    int hole = makegod(t, 3);
    makegod(t, 4);
    clearunit(com[hole].unr);
    clearcom(hole);
    int units = highestunit, coms = highestcom;
    kingdom[N].king_cnr = 7;
    sovrant[0].scale[SC_MAGIC] = 2;
    sovrant[N].scale[SC_HEAT] = -1;
    kingdomrec k = kingdom[N];
    sovrantrec zero = sovrant[0], own = sovrant[N];

    begindesign(N);
    ASSERT_EQ(setform(t), 1);
    raisepath(PATH_EARTH);
    setform(godtype(80, 1));
    randomdesign();
    stepscale(SC_ORDER, 1);
    namedesign("Kept Nowhere");
    enddesign();

    EXPECT_EQ(highestunit, units);
    EXPECT_EQ(highestcom, coms);
    EXPECT_TRUE(comfree(hole));
    for (int c = coms + 1; c < coms + 10; c++) EXPECT_TRUE(comfree(c)) << c;
    EXPECT_EQ(kingdom[N].king_cnr, k.king_cnr);
    EXPECT_EQ(memcmp(kingdom[N].godpaths, k.godpaths, sizeof k.godpaths), 0);
    EXPECT_EQ(memcmp(&sovrant[0], &zero, sizeof zero), 0);
    EXPECT_EQ(memcmp(&sovrant[N], &own, sizeof own), 0);
    EXPECT_EQ(godesign.nation, -1);
}

TEST_F(GodDesign, TheGodsNameAndTitle)
{
    start();
    strcpyn(com[godesign.cnr].name, "Old Name", sizeof com[godesign.cnr].name);
    stepscale(SC_ORDER, -1);
    namedesign(" \t ");
    EXPECT_STREQ(com[godesign.cnr].name, "Old Name") << "a blank name keeps the old one";
    namedesign("Per%cent%s");
    EXPECT_STREQ(com[godesign.cnr].name, "Per cent s");
    EXPECT_EQ(sovrant[0].scale[SC_ORDER], -1) << "the scales go into the working record";
    EXPECT_NE(logtext().find(std::string("Epitet: ") + sovrant[0].title + "\n"), std::string::npos);
}

// A saved god comes into the game only when it is whole, of the nation and
// of a form the nation may take; anything else copies nothing and changes
// nothing of the design or the tables.
TEST_F(GodDesign, ASavedGodIsCheckedBeforeItIsLoaded)
{
    int t = start();
    raisepath(PATH_FIRE);
    setdesignpassword("opensesame");
    namedesign("Saved One");
    savedesign("newlords", 1);  // slot 0
    setdesignpassword("");
    savedesign("newlords", 1);  // slot 1, no password
    enddesign();
    // Slot 2 a byte changed, slot 3 another nation's god under this
    // nation's name.
    std::string bytes = slurp(savedpath(1));
    bytes[bytes.size() / 2] ^= 0x55;
    spit(savedpath(2), bytes);
    begindesign(N - 1);
    strcpyn(nation[N - 1].name, "Other", sizeof nation[N - 1].name);
    setform(t);
    savedesign("newlords", 1);
    enddesign();
    fs::copy_file(std::string(savepath) + "/newlords/" + nationstem(N - 1) + "_0.2h", savedpath(3));

    const std::string ingame = std::string(savepath) + "/g/" + nationstem(N) + ".2h";
    int own = godtype(60, 1);
    struct Case {
        const char *what;
        int slot;
        std::function<void()> before;
        int loaded;
        const char *why;
    };
    const Case cases[] = {
        {"a whole god with a password, locked", 0, [] {}, 1, ""},
        {"a whole god without one", 1, [] {}, 1, ""},
        {"a byte changed", 2, [] {}, 0, "its checksum is wrong"},
        {"another nation's god", 3, [] {}, 0, "it is another nation's god"},
        {"no file in the slot", 9, [] {}, 0, "there is no saved god in slot 9"},
        {"a form the nation may not take", 1, [t] { typefx(t, UFX_RESTRICTEDGOD, 100 + N - 1); }, 0,
         "its form is not one this nation may take"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(std::string(savepath) + "/g");
        c.before();
        begindesign(N);
        ASSERT_EQ(setform(own), 1);
        int was = godesign.cnr, coms = highestcom, units = highestunit;
        sovrantrec sov = sovrant[N];
        const char *why = "";
        EXPECT_EQ(loaddesign(c.slot, "g", &why), c.loaded) << why;
        if (c.loaded) {
            EXPECT_EQ(slurp(ingame), slurp(savedpath(c.slot))) << "copied as it was";
            EXPECT_STREQ(com[godesign.cnr].name, "Saved One");
            EXPECT_EQ(unit[com[godesign.cnr].unr].type, t);
            EXPECT_EQ(godesign.loaded, 1);
            EXPECT_EQ(godesign.locked, c.slot == 0);
            EXPECT_EQ(designpoints(), GODPOINTS - gdp(N));
            if (c.slot == 0) {
                EXPECT_EQ(unlockdesign("opensesam"), 0);
                EXPECT_EQ(godesign.locked, 1);
                EXPECT_EQ(unlockdesign("opensesame"), 1);
                EXPECT_EQ(godesign.locked, 0);
            }
        } else {
            EXPECT_STREQ(why, c.why);
            EXPECT_FALSE(fs::exists(ingame)) << "nothing copied";
            EXPECT_EQ(godesign.cnr, was);
            EXPECT_EQ(highestcom, coms);
            EXPECT_EQ(highestunit, units);
            EXPECT_EQ(memcmp(&sovrant[N], &sov, sizeof sov), 0);
        }
        enddesign();
    }
    EXPECT_EQ(logtext().find("opensesame"), std::string::npos) << "the password reached the log";

    // The list's names: a whole file's god, a broken file, no file; the
    // tables untouched.
    int coms = highestcom;
    char name[100];
    EXPECT_EQ(savedgodname(N, 1, name, sizeof name), 1);
    EXPECT_STREQ(name, "Saved One");
    EXPECT_EQ(savedgodname(N, 2, name, sizeof name), 0);
    EXPECT_EQ(savedgodname(N, 9, name, sizeof name), -1);
    EXPECT_EQ(highestcom, coms);
}

// An edit after a load makes the god the player's own again: finished, it
// is saved as shown, with the file's password.
TEST_F(GodDesign, AGodChangedAfterItsLoadIsSavedAsShown)
{
    start();
    setdesignpassword("pw");
    namedesign("Loaded");
    savedesign("newlords", 1);
    enddesign();
    begindesign(N);
    setform(godtype(60, 1));
    const char *why;
    ASSERT_EQ(loaddesign(0, "g", &why), 1);
    ASSERT_EQ(unlockdesign("pw"), 1);
    EXPECT_EQ(godesign.loaded, 1);
    ASSERT_EQ(raisepath(PATH_WATER), 1);
    EXPECT_EQ(godesign.loaded, 0);
    EXPECT_STREQ(godesign.password, "pw");
}

}  // namespace
