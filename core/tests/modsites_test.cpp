/*
 * Feeds site commands to the mod passes, either as text through apply() or as files through
 * applymods(), and checks the resulting rows of the global site table. A block opened by #newsite
 * or #selectsite directs the commands after it to one row until #end. Most checks concern the
 * row's effect list, parallel arrays of kinds and values that effects() turns into text for
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>

#include "core/content/site.h"
#include "core/tests/modfixture.h"

using ModSites = ModTables;

// The effect list up to its first kind 0, as "(kind,value)..." text.
static std::string effects(int nr)
{
    // Stops at SITEFX when every slot is used, as a full list has no closing 0. A first kind of 0
    // gives "" even if later slots are filled, which the #clear cases below depend on.
    std::string s;
    for (int i = 0; i < SITEFX && site[nr].fxid[i] != 0; i++)
        s += "(" + std::to_string(site[nr].fxid[i]) + "," + std::to_string(site[nr].fxval[i]) + ")";
    return s;
}

TEST_F(ModSites, ANewSiteStartsFromTheDefaults)
{
    apply("#newsite 750\n#name \"Quiet Well\"\n#end\n");
    const siterow &s = site[750];
    EXPECT_STREQ(s.name, "Quiet Well");
    EXPECT_EQ(s.path, 0);
    EXPECT_EQ(s.level, 0);
    EXPECT_EQ(s.rarity, -1);
    EXPECT_EQ(s.loc, SITELOC_DEFAULT);
    EXPECT_EQ(effects(750), "");
    // Once a mod has opened the table, lookups run to the end of its capacity, so the new row at
    // 750 can be found by name.
    EXPECT_EQ(siteend(), MAXSITE - 1);
    EXPECT_EQ(sitename2nr("quiet well"), 750);
    std::string l = log();
    EXPECT_NE(l.find("selectedsite 750\n"), std::string::npos) << l;
    EXPECT_NE(l.find("  #name site 750\n"), std::string::npos) << l;
    // Commands outside a block log that none is open.
    EXPECT_NE(l.find("selectedsite -1\n"), std::string::npos) << l;
}

TEST_F(ModSites, CommandsAndTheirLimits)
{
    static const struct {
        const char *cmds;
        int16_t siterow::*field;
        int want;
    } fields[] = {
        {"#path 3", &siterow::path, 3},  {"#path 9", &siterow::path, 8},     {"#path 0", &siterow::path, 0},
        {"#path -3", &siterow::path, 0}, {"#level 2", &siterow::level, 2},   {"#level 10", &siterow::level, 9},
        {"#level -1", &siterow::level, 0}, {"#rarity 2", &siterow::rarity, 2}, {"#rarity -5", &siterow::rarity, -1},
        {"#rarity 7", &siterow::rarity, 5}, {"#rarity 0", &siterow::rarity, 0},
    };
    for (auto &c : fields) {
        // The same number is used for each case, so #newsite must put the row back to its defaults
        // before the command is applied.
        apply(std::string("#newsite 760\n") + c.cmds + "\n#end\n");
        EXPECT_EQ(site[760].*c.field, c.want) << c.cmds;
    }
    apply("#newsite 760\n#loc 16384\n#end\n");
    EXPECT_EQ(site[760].loc, 16384);

    // #gems stores its first number plus one as the kind, after limiting it to 0 to 7: 2 gives 3
    // and 9 gives 8. Amounts are clamped as well, 150 to 99 for gems and 5000 to 1000 for gold,
    // but a monster number out of range drops the command. A sixth effect is dropped, keeping the
    // first five.
    static const struct {
        const char *cmds, *want;
    } lists[] = {
        {"#gems 2 3", "(3,3)"},
        {"#gems 9 3", "(8,3)"},      // blood
        {"#gems 0 150", "(1,99)"},   // fire
        {"#gems -1 0", "(1,0)"},
        {"#gems 4", ""},             // one number: ignored
        {"#homemon 12", "(29,12)"},
        {"#homemon 3000", ""},
        {"#homecom 2999", "(30,2999)"},
        {"#homecom -1", ""},
        {"#gold 50", "(13,50)"},
        {"#gold 5000", "(13,1000)"},
        {"#res -2000", "(14,-1000)"},
        {"#gold 1\n#gold 2\n#gold 3\n#gold 4\n#gold 5\n#gold 6", "(13,1)(13,2)(13,3)(13,4)(13,5)"},
        // The resource effect sits behind the emptied first slot.
        {"#gold 10\n#clear\n#res 5", ""},
        {"#gold 10\n#gems 1 2\n#clear", ""},
    };
    for (auto &c : lists) {
        apply(std::string("#newsite 761\n") + c.cmds + "\n#end\n");
        EXPECT_EQ(effects(761), c.want) << c.cmds;
    }
    // The slot behind the five is untouched by the list's end.
    apply("#newsite 761\n#gold 10\n#clear\n#res 5\n#end\n");
    // #clear empties the slots without moving the write position back, so #res lands in slot 1
    // behind an empty slot 0.
    EXPECT_EQ(site[761].fxid[1], 14);
}

TEST_F(ModSites, EffectsWrittenIntoASelectedSiteReplaceItsList)
{
    writemod("a.sm", "#newsite 770\n#name \"Old Tower\"\n#gems 1 2\n#homecom 5\n#res 3\n#end\n");
    // The name is matched without regard to case and refers to a site made by a.sm, so a.sm has to
    // come first. The second block writes no effect and therefore leaves the list from the first
    // one alone.
    writemod("b.sm", "#selectsite \"OLD TOWER\"\n#gold 7\n#end\n#selectsite 770\n#level 2\n#end\n");
    applymods({"a.sm"});
    EXPECT_EQ(effects(770), "(2,2)(30,5)(14,3)");
    applymods({"a.sm", "b.sm"});
    // The first effect of the block goes to slot 0 and the three old entries are gone, not just
    // the one overwritten.
    EXPECT_EQ(effects(770), "(13,7)");
    EXPECT_EQ(site[770].level, 2);
    // The effect counter starts again with every block.
    writemod("c.sm", "#selectsite 770\n#res 1\n#end\n");
    applymods({"a.sm", "b.sm", "c.sm"});
    EXPECT_EQ(effects(770), "(14,1)");
}

// A command with no argument at all ends the program, unlike one whose number is out of range. New
// sites take numbers 750 to 999, so 749 and 1000 test both borders.
TEST_F(ModSites, BadCommandsEndTheProgram)
{
    static const struct {
        const char *text, *message;
    } cases[] = {
        {"#newsite 749", "Bad #newsite command"},
        {"#newsite 1000", "Bad #newsite command"},
        {"#selectsite 1000", "Bad #selectsite command"},
        {"#selectsite \"Nowhere at all\"", "Bad #selectsite command"},
        {"#newsite 750\n#name \"\"", "#name, empty name"},
        {"#newsite 750\n#path", "bad path for site"},
        {"#newsite 750\n#level", "bad level for site"},
        {"#newsite 750\n#rarity", "bad rarity for site"},
        {"#newsite 750\n#loc", "bad loc for site"},
        {"#newsite 750\n#gems", "bad gems for site"},
        {"#newsite 750\n#homemon", "bad homemon for site"},
        {"#newsite 750\n#homecom", "bad homecom for site"},
        {"#newsite 750\n#gold", "bad gold for site"},
        {"#newsite 750\n#res", "bad res for site"},
    };
    // Each case exits in its own child process, so the site table here is not changed by it.
    for (auto &c : cases) EXPECT_EXIT(apply(c.text), testing::ExitedWithCode(1), c.message) << c.text;
    // The warning was logged by a child process, whose memory is gone, so it can be seen here only
    // through the log on disk.
    EXPECT_NE(log().find("***** Warning: Nonexisting site type: Nowhere at all\n"), std::string::npos) << log();
}
