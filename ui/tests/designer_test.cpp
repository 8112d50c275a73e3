// The god designer through the script seam: a table of the player's
// actions with the points left shown checked against the cost rule after
// each; a locked god opened only by its password; the stand-alone designer
// saving into the next free slot a god that loads back as designed; a
// saved god that fails its check loading nothing; a form's preview leaving
// the tables as they were.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ai/specimen.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/newlords.h"
#include "core/rules/create.h"
#include "core/state/kingdoms.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "ui/gods/designer.h"
#include "ui/tests/newgamescreens.h"
#include "world/gods/cost.h"
#include "world/gods/design.h"
#include "world/gods/forms.h"

namespace fs = std::filesystem;

namespace {

class Designer : public NewGameScreen {
public:
    int n = -1;
    void SetUp() override
    {
        NewGameScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        for (n = 0; nation[n].inuse == NATIONUNUSED || nation[n].era != FIXERA; n++) {
        }
        // A stem of its own, so that no other test's saved gods are found.
        fs::create_directories(savedir() + "/newlords");
    }
    void TearDown() override
    {
        enddesign();
        NewGameScreen::TearDown();
    }
    // The points the screen up shows, -9999 when it shows none.
    static int shownpoints()
    {
        for (int i = 0; i <= areas; i++) {
            std::string t = area[i].text;
            if (area[i].h > 0 && t.size() > 12 && t.substr(t.size() - 12) == " points left") return atoi(t.c_str());
        }
        return -9999;
    }
    // A form of the nation whose commander has no magic of chance, with a
    // path of its own and one it lacks.
    struct Form {
        int type = -1, own = -1, lacks = -1;
    };
    Form plainform(int other = -1)
    {
        for (int t : formorder(n)) {
            if (t == other) continue;
            int own = -1, lacks = -1;
            for (int k = PATH_FIRE; k <= PATH_BLOOD; k++) {
                if (monmagic(t, k) > 0 && monmagic(t, k) < 8 && own < 0) own = k;
                if (monmagic(t, k) == 0 && lacks < 0) lacks = k;
            }
            if (own < 0 || lacks < 0 || monster[t].gcost > 250) continue;
            {
                specimen s(t, true);
                if (s.cnr < 0 || randmagicpct != 0) continue;
            }
            return {t, own, lacks};
        }
        return {};
    }
    std::string savedpath(int slot) const
    {
        return savedir() + "/newlords/" + nationstem(n) + "_" + std::to_string(slot) + ".2h";
    }
    // The nation's box comes first; Return passes it.
    std::string opening() const { return std::string("waitbox \"") + nation[n].name + "\"\nkey Return\n"; }
};

TEST_F(Designer, EveryActionIsPricedAsTheCostRulePricesIt)
{
    Form f = plainform();
    ASSERT_GT(f.type, 0) << "a form with a path of its own and none of chance";
    Form g = plainform(f.type);
    ASSERT_GT(g.type, 0);
    const std::string form = "clickon \"Select Physical Form\"\nwaitbox \"Select Physical Form\"\nclickid ";
    const std::string magic = "clickon \"Magic\"\nwaitbox \"Magic Skills\"\n";
    auto path = [](int k, const char *b = "") { return "clickid " + std::to_string(MAGIC_ROW + k) + " " + b + "\n"; };
    struct Step {
        std::string lines;  // up to the mark
        std::string name;
    };
    const std::vector<Step> steps = {
        {form + std::to_string(ROW_FORM + f.type) + "\nwaitbox \"Design Pretender God\"\n", "form"},
        {magic, "magic"},
        {path(f.lacks), "newpath"},
        {path(f.own), "ownup"},
        {path(f.own, "right"), "owndown"},
        {path(f.own, "right"), "ownfloor"},
        {"clickon \"Ok\"\nwaitbox \"Design Pretender God\"\nclickon \"Sovrant\"\nwaitbox \"Design Sovrant\"\n", "sovrant"},
        {"clickid 44\n", "strup"},
        {"clickid 44 right\nwait 1\nclickid 44 right\n", "strfloor"},
        {"clickid " + std::to_string(int(ROW_SCALE) + SC_ORDER) + "\n", "order"},
        {"clickon \"Exit\"\nwaitbox \"Design Pretender God\"\nclickon \"Awakening\"\nwaitbox \"Choose Awakening\"\n"
         "clickon \"Dormant (gain 150 points)\"\n",
         "dormant"},
        {"clickon \"Imprisoned (gain 250 points)\"\n", "imprisoned"},
        {"clickon \"Exit\"\nwaitbox \"Design Pretender God\"\n" + form + std::to_string(ROW_FORM + g.type) +
             "\nwaitbox \"Design Pretender God\"\n",
         "newform"},
        // Last: the form's icon opens its unit box, priced for god design.
        {"clickid " + std::to_string(DG_FORMBOX) + "\nwaittext \"Exit\"\n", "formbox"},
    };
    std::string s = opening() + "waitbox \"Design Pretender God\"\n";
    for (const Step &st : steps) s += st.lines + "wait 2\nmark " + st.name + "\n";
    s += "key Escape\nwaitbox \"Design Pretender God\"\nclickon \"Cancel\"\n";

    int base = 0, basestr = 0, last = 0;
    std::vector<std::string> seen;
    script(s, [&](const std::string &m) {
        SCOPED_TRACE(m);
        seen.push_back(m);
        ASSERT_GE(godesign.cnr, 0);
        const comrec &c = com[godesign.cnr];
        int points = GODPOINTS - gdp(n);
        // The unit box over the designer shows no points.
        if (m != "formbox") EXPECT_EQ(shownpoints(), points) << "the points shown are 500 - gdp";
        int change = points - last;
        last = points;
        if (m == "form") {
            EXPECT_EQ(unit[c.unr].type, f.type);
            base = c.paths[f.own];
            basestr = c.sovstr;
            EXPECT_EQ(base, monmagic(f.type, f.own));
        } else if (m == "newpath") {
            EXPECT_EQ(c.paths[f.lacks], 1);
            EXPECT_EQ(change, -godesign.pathcost);
        } else if (m == "ownup") {
            EXPECT_EQ(c.paths[f.own], base + 1);
            EXPECT_EQ(change, -8);
        } else if (m == "owndown" || m == "ownfloor") {
            EXPECT_EQ(c.paths[f.own], base) << "never below the form's own level";
            EXPECT_EQ(change, m == "owndown" ? 8 : 0);
        } else if (m == "strup") {
            EXPECT_EQ(c.sovstr, basestr + 1);
            EXPECT_EQ(change, -7);
        } else if (m == "strfloor") {
            EXPECT_EQ(c.sovstr, basestr);
            EXPECT_EQ(change, 7);
        } else if (m == "order") {
            EXPECT_EQ(sovrant[n].scale[SC_ORDER], -1);
            EXPECT_EQ(change, -40);
        } else if (m == "dormant") {
            EXPECT_EQ(sovrant[n].awake, GOD_DORMANT);
            EXPECT_EQ(change, 150);
        } else if (m == "imprisoned") {
            EXPECT_EQ(sovrant[n].awake, GOD_IMPRISONED);
            EXPECT_EQ(change, 100);
        } else if (m == "newform") {
            EXPECT_EQ(unit[c.unr].type, g.type);
            for (int k = PATH_FIRE; k <= PATH_BLOOD; k++) EXPECT_EQ(c.paths[k], godesign.base[k]) << "paths reset";
            EXPECT_EQ(c.paths[f.lacks], monmagic(g.type, f.lacks));
            EXPECT_EQ(sovrant[n].scale[SC_ORDER], -1) << "scales kept";
            EXPECT_EQ(sovrant[n].awake, GOD_IMPRISONED) << "awakening kept";
        } else if (m == "formbox") {
            EXPECT_TRUE(shown(monster[g.type].name));
            EXPECT_TRUE(shown("Cost " + std::to_string(monster[g.type].gcost)));
            EXPECT_EQ(change, 0) << "looking changes nothing";
        }
    });
    int units = highestunit, coms = highestcom;
    EXPECT_EQ(designgod(n, FIXERA, 1, "newlords"), 0) << "Cancel";
    EXPECT_EQ(seen.size(), steps.size());
    EXPECT_EQ(highestunit, units);
    EXPECT_EQ(highestcom, coms);
    EXPECT_FALSE(fs::exists(savedpath(0))) << "a cancelled design saves nothing";
}

// The stand-alone designer's Ready, twice: two gods in the nation's first
// two slots, each loading back as it was designed.
TEST_F(Designer, ReadyStandAloneSavesIntoTheNextSlot)
{
    struct Kept {
        int type, sovstr;
        int8_t paths[9];
        sovrantrec sov;
    } kept[2];
    for (int round = 0; round < 2; round++) {
        SCOPED_TRACE(round);
        const std::string name = round ? "Second" : "First";
        script(opening() + "waitbox \"Design Pretender God\"\nclickon \"Magic\"\nwaitbox \"Magic Skills\"\nclickid " +
                   std::to_string(MAGIC_ROW + round) + "\nwait 1\nclickon \"Ok\"\nwaitbox \"Design Pretender God\"\n"
                   "wait 1\nclickon \"Ready\"\nwaitbox \"Enter the name of your God\"\ntype \"" + name +
                   "\"\nkey Return\nwaittext \"Ok\"\nwait 1\nmark praise\nclickon \"Ok\"\n",
               [&](const std::string &) {
                   const comrec &c = com[godesign.cnr];
                   kept[round] = {unit[c.unr].type, c.sovstr, {}, sovrant[0]};
                   memcpy(kept[round].paths, c.paths, sizeof c.paths);
                   std::string praise = std::string("All praise ") + name + ", " + sovrant[0].title;
                   bool found = false;
                   for (int i = 0; i <= areas; i++) found = found || praise == area[i].text;
                   EXPECT_TRUE(found) << praise;
               });
        EXPECT_EQ(designgod(n, FIXERA, 1, "newlords"), 1);
        RunScreen(0, 0);
        ASSERT_TRUE(fs::exists(savedpath(round)));
    }
    EXPECT_FALSE(fs::exists(savedpath(2)));
    for (int slot = 0; slot < 2; slot++) {
        SCOPED_TRACE(slot);
        int c = highestcom + 1, u = highestunit + 1;
        sovrant[n] = sovrantrec{};
        ASSERT_EQ(lnl("newlords", n, c, u, nullptr, slot), 1);
        EXPECT_STREQ(com[c].name, slot ? "Second" : "First");
        EXPECT_EQ(unit[u].type, kept[slot].type);
        EXPECT_EQ(com[c].sovstr, kept[slot].sovstr);
        EXPECT_EQ(memcmp(com[c].paths, kept[slot].paths, sizeof kept[slot].paths), 0);
        EXPECT_EQ(memcmp(&sovrant[n], &kept[slot].sov, sizeof kept[slot].sov), 0);
        clearunit(u);
        clearcom(c);
    }
}

// A saved god with a password shows nothing of itself until the password
// is given; the wrong one leaves it locked. Ready brings it into the game
// as its file, which the designer copied into the game's directory.
TEST_F(Designer, ALockedGodOpensOnlyWithItsPassword)
{
    begindesign(n);
    newdesign();
    setdesignpassword("opensesame");
    namedesign("Hidden One");
    savedesign("newlords", 1);
    enddesign();
    const std::string unlock = "clickon \"Enter Password\"\nwaitbox \"Enter password\"\ntype \"";
    script(opening() + "waitbox \"Design Pretender God\"\nclickon \"Load Pretender God\"\nwaitbox \"Load Pretender God for " +
               nation[n].name + "\"\nclickon \"Hidden One\"\nwait 1\nclickon \"Load Pretender\"\n"
               "waitbox \"Design Pretender God\"\nwait 1\nmark locked\n" + unlock +
               "opensesam\"\nkey Return\nwaitbox \"Design Pretender God\"\nwait 1\nmark wrong\n" + unlock +
               "opensesame\"\nkey Return\nwaitbox \"Design Pretender God\"\nwait 1\nmark open\nclickon \"Ready\"\n",
           [&](const std::string &m) {
               bool locked = m != "open";
               EXPECT_EQ(bool(shown("You must enter the password to view or edit this pretender")), locked) << m;
               EXPECT_EQ(bool(shown("Magic")), !locked) << m;
               EXPECT_EQ(bool(shown(monster[unit[com[godesign.cnr].unr].type].name)), !locked) << m << ": its form";
               if (!locked) {
                   EXPECT_TRUE(shown("(password: **********)"));
               }
           });
    EXPECT_EQ(designgod(n, FIXERA, 0, "g"), 1);
    std::string ingame = savedir() + "/g/" + nationstem(n) + ".2h";
    EXPECT_EQ(slurp(ingame), slurp(savedpath(0))) << "the file is the game's god as it was";
    EXPECT_EQ(slurp("log.txt").find("opensesame"), std::string::npos);
}

// A saved god whose file fails its check is listed as "<Bad file>"; loading
// it says "Load failed" and copies nothing.
TEST_F(Designer, ABadSavedGodLoadsNothing)
{
    begindesign(n);
    newdesign();
    namedesign("Good One");
    savedesign("newlords", 1);
    enddesign();
    std::string bytes = slurp(savedpath(0));
    bytes[bytes.size() / 2] ^= 0x3c;
    spit(savedpath(1), bytes);
    script(opening() + "waitbox \"Design Pretender God\"\nclickon \"Load Pretender God\"\nwaitbox \"Load Pretender God for " +
               nation[n].name + "\"\nwait 1\nmark list\nclickon \"<Bad file>\"\nwait 1\nclickon \"Load Pretender\"\n"
               "waittext \"Load failed\"\nwait 1\nclickon \"Ok\"\nwaitbox \"Load Pretender God for " + nation[n].name +
               "\"\nkey Escape\nwaitbox \"Design Pretender God\"\nwait 1\nmark after\nclickon \"Ready\"\n"
               "waitbox \"Enter the name of your God\"\nkey Return\nwaittext \"Ok\"\nwait 1\nclickon \"Ok\"\n",
           [&](const std::string &m) {
               if (m == "list") {
                   EXPECT_TRUE(shown("Good One"));
                   EXPECT_TRUE(shown("<Bad file>"));
               } else {
                   EXPECT_EQ(godesign.loaded, 0);
                   EXPECT_FALSE(fs::exists(savedir() + "/g/" + nationstem(n) + ".2h")) << "nothing copied";
               }
           });
    EXPECT_EQ(designgod(n, FIXERA, 0, "g"), 1);
}

// The right click on a form shows a commander of it made only to be seen:
// afterwards the tables, their counts, the design and the game's random
// numbers are as before.
TEST_F(Designer, AFormsPreviewLeavesNothingBehind)
{
    Form f = plainform();
    ASSERT_GT(f.type, 0);
    begindesign(n);
    newdesign();
    int units = highestunit, coms = highestcom, god = godesign.cnr;
    comrec nextcom = com[coms + 1];
    unitrec nextunit = unit[units + 1];
    rngstaterec rng = rngstate;
    // The box shows a commander of the form for the nation while it is up.
    bool box = false;
    script("waitbox \"Select Physical Form\"\nclickid " + std::to_string(ROW_FORM + f.type) +
               " right\nwaittext \"Exit\"\nmark box\nkey Escape\nwaitbox \"Select Physical Form\"\nkey Escape\n",
           [&](const std::string &) {
               box = true;
               EXPECT_TRUE(shown(monster[f.type].name));
               EXPECT_TRUE(shown("Cost " + std::to_string(monster[f.type].gcost)));
           });
    EXPECT_EQ(chooseform(n, 1), -1);
    EXPECT_TRUE(box) << "the right click shows the form's unit box";
    EXPECT_EQ(highestunit, units);
    EXPECT_EQ(highestcom, coms);
    EXPECT_EQ(godesign.cnr, god);
    EXPECT_EQ(memcmp(&com[coms + 1], &nextcom, sizeof nextcom), 0);
    EXPECT_EQ(memcmp(&unit[units + 1], &nextunit, sizeof nextunit), 0);
    EXPECT_EQ(memcmp(&rngstate, &rng, sizeof rng), 0);
    enddesign();
}

}  // namespace
