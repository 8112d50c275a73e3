// The spell, magic item and name-list commands of mod files, applied
// through the mod application to a small content of known rows.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>

#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/base/mem.h"
#include "core/mods/modnames.h"
#include "core/content/namelist.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/tests/modcontent.h"

using modcontent::literal;

namespace {

using spellget = int (*)(const spellrow &);

// One case of the table below: cmds is run inside a block opened on spell 100, get reads one
// number from the finished row, and want is what it must be. A want equal to the content's own
// value means the command was refused, so "#school 8" expects the 2 that was there before.
struct spellcase {
    const char *cmds;
    spellget get;
    int want;
};

// A lambda without captures converts to the plain function pointer of spellget, so a case can name
// any field, even an array element such as pathlevel[1]. The cast brings fields of different
// widths to int for the comparison.
#define SF(field) [](const spellrow &s) { return int(s.field); }

// Spell 100 of the content: school 2, research level 3, paths (1, 0) at
// levels (2, 1), fatigue 10, aoe 1, range 20, precision 5, damage 7, nreff
// 2, spec 4, sound 3, restricted to nation 4.
const spellcase spellcases[] = {
    {"#school 7", SF(school), 7},
    {"#school -2", SF(school), -2},
    {"#school 8", SF(school), 2},
    {"#school -3", SF(school), 2},
    {"#school\n7", SF(school), 2},  // the argument must be on the line
    {"#researchlevel 0", SF(researchlevel), 0},
    {"#researchlevel 80", SF(researchlevel), 80},
    {"#researchlevel 81", SF(researchlevel), 3},
    {"#researchlevel -1", SF(researchlevel), 3},
    {"#pathlevel 1 9", SF(pathlevel[1]), 9},
    {"#pathlevel 0 0", SF(pathlevel[0]), 0},
    {"#pathlevel 0 10", SF(pathlevel[0]), 2},
    {"#pathlevel 2 3", SF(pathlevel[0]), 2},
    {"#pathlevel 1", SF(pathlevel[1]), 1},
    // `pathlevel` is tried first, so it never sets a path.
    {"#pathlevel 1 5", SF(path[1]), 0},
    {"#path 1 -1", SF(path[1]), -1},
    {"#path 0 9", SF(path[0]), 9},
    {"#path 0 10", SF(path[0]), 1},
    {"#path 0 -2", SF(path[0]), 1},
    {"#path 2 3", SF(path[1]), 0},
    {"#path 1 5", SF(pathlevel[1]), 1},
    {"#fatiguecost 40000", SF(fatiguecost), 32000},
    {"#fatiguecost -5", SF(fatiguecost), 0},
    {"#fatiguecost 250", SF(fatiguecost), 250},
    {"#precision -50", SF(precision), -20},
    {"#precision 150", SF(precision), 100},
    {"#precision -7", SF(precision), -7},
    {"#damage 1005", SF(damage), 1005},
    {"#damage -40", SF(damage), -40},
    {"#damage 99999999999", SF(damage), INT_MAX},
    {"#damage lots", SF(damage), 7},
    {"#effect 10020", SF(effect), 10020},
    {"#effect -4", SF(effect), -4},
    {"#effect 99999", SF(effect), 32767},  // a 16-bit field saturates, never wraps
    {"#nreff 0", SF(nreff), 1},
    {"#nreff -6", SF(nreff), 1},
    {"#nreff 1003", SF(nreff), 1003},
    {"#nreff 100000", SF(nreff), 32767},
    {"#range -3", SF(range), 0},
    {"#range 5025", SF(range), 5025},
    {"#aoe -1", SF(aoe), 0},
    {"#aoe 666", SF(aoe), 666},
    {"#sound 44", SF(sound), 44},
    {"#spec 1048576", SF(spec), 1048576},
    {"#spec -1", SF(spec), -1},
    {"#flightspr -1", SF(flightspr), -1},
    {"#flightspr -1", SF(flightframes), 1},
    {"#flightspr 5", SF(flightspr), 10000},
    {"#flightspr 20000", SF(flightspr), 10257},
    {"#flightspr 10100", SF(flightspr), 10100},
    {"#flightspr 10100", SF(flightframes), 1},
    {"#explspr 10113", SF(explspr), 10113},
    {"#explspr 10113", SF(explframes), 9},
    {"#explspr -2", SF(explspr), 10000},
    {"#explspr -1", SF(explspr), -1},
    {"#name \"Great Spark\"", [](const spellrow &s) { return strcmp(s.name, "Great Spark") == 0 ? 1 : 0; }, 1},
    {"#name \"A name of fifty characters, far longer than a row\"",
     [](const spellrow &s) { return int(strlen(s.name)); }, 35},
    // `clear` gives the spell defaults but keeps the name and research level.
    {"#clear", SF(school), -1},
    {"#clear", SF(researchlevel), 3},
    {"#clear", SF(range), 5025},
    {"#clear", SF(damage), 10},
    {"#clear", SF(flightspr), 10073},
    {"#clear", SF(explspr), 10113},
    {"#clear", SF(fxid[0]), 0},
    {"#clear", [](const spellrow &s) { return strcmp(s.name, "Spark") == 0 ? 1 : 0; }, 1},
    {"#copyspell 1", [](const spellrow &s) { return strcmp(s.name, "Bolt") == 0 ? 1 : 0; }, 1},
    {"#copyspell \"bolt\"", SF(researchlevel), 1},
    {"#copyspell \"Bolt\"", SF(aoe), 0},
    {"#copyspell", SF(aoe), 1},
    // Restricted to nation 4 already; a second restriction takes the next slot.
    {"#restricted 9", SF(fxid[1]), SFX_RESTRICTED},
    {"#restricted 9", SF(fxval[1]), 109},
    {"#restricted 9", SF(fxval[0]), 104},
    {"#restricted 80", SF(fxid[1]), 0},
    {"#restricted -1", SF(fxid[1]), 0},
    {"#clear\n#restricted 0", SF(fxval[0]), 100},
    // Commands after the end of the block change nothing.
    {"#end\n#school 5", SF(school), 2},
    // A longer word that begins with a keyword is that keyword, and the
    // rest of the word is where its argument begins.
    {"#aoe3", SF(aoe), 3},
    {"#aoes 3", SF(aoe), 1},
};

struct ModSpells : ModContent {};

// Each case is applied on its own and starts from the untouched content, so the order of the cases
// does not matter: after "#school 7" has run, "#school 8" still finds the content's 2.
TEST_F(ModSpells, EveryKeywordOnAnExistingSpell)
{
    for (const spellcase &c : spellcases) {
        // A case that brings its own #end, such as the one with "#school 5" after it, closes the
        // block early; the #end added here then stands outside a block and is ignored.
        apply(std::string("#selectspell 100\n") + c.cmds + "\n#end\n");
        EXPECT_EQ(c.get(spell[100]), c.want) << c.cmds;
    }
    // Selected by name, and without regard to case.
    apply("#selectspell \"sPARK\"\n#damage 99\n#end\n");
    EXPECT_EQ(spell[100].damage, 99);
    // Numbers up to 0 open no block, so the commands after them are ignored.
    apply("#selectspell 0\n#damage 99\n#end\n#selectspell -4\n#damage 98\n");
    EXPECT_NE(spell[0].damage, 99);
    // 7 is the content's value: the 99 of the earlier application is gone, and the 98 after the -4
    // did not fall through to the row selected before.
    EXPECT_EQ(spell[100].damage, 7);
    // Outside a block nothing but the openers counts.
    apply("#damage 50\n#name \"Nothing\"\n");
    EXPECT_EQ(spell[100].damage, 7);
}

TEST_F(ModSpells, ARestrictionNeedsAFreeSlot)
{
    // Slot 0 already holds 104 from the content, so nations 1, 2, 3 and 5 take slots 1 to 4 as 100
    // plus the nation number. Nation 6 finds no slot and is dropped without ending the program.
    apply("#selectspell 100\n#restricted 1\n#restricted 2\n#restricted 3\n#restricted 5\n#restricted 6\n#end\n");
    const int32_t want[SPELLFX] = {104, 101, 102, 103, 105};
    for (int i = 0; i < SPELLFX; i++) {
        EXPECT_EQ(spell[100].fxid[i], SFX_RESTRICTED) << i;
        EXPECT_EQ(spell[100].fxval[i], want[i]) << i;
    }
}

TEST_F(ModSpells, NewSpellsAreAppendedBehindTheLastOne)
{
    ASSERT_EQ(countspells(), SPELLEND);
    apply("#newspell\n#name \"First\"\n#researchlevel 2\n#school 1\n#end\n"
          "#newspell\n#name \"Second\"\n#researchlevel 4\n#end\n");
    // The first new spell takes the row that held the end, and the end moves one row on for each
    // spell added: First lies at SPELLEND, Second one behind it, and the end at SPELLEND + 2,
    // which is also the count.
    EXPECT_EQ(findspellname("First"), SPELLEND);
    EXPECT_EQ(findspellname("Second"), SPELLEND + 1);
    EXPECT_EQ(countspells(), SPELLEND + 2);
    const spellrow &a = spell[SPELLEND];
    EXPECT_EQ(a.school, 1);
    EXPECT_EQ(a.effect, 2);
    EXPECT_EQ(a.range, 5025);
    EXPECT_EQ(a.flightspr, 10073);
    // Second names no school and gets the default -1, not the 1 given to First: the defaults are
    // written anew for each new spell.
    EXPECT_EQ(spell[SPELLEND + 1].school, -1);
    const spellrow &e = spell[SPELLEND + 2];
    EXPECT_STREQ(e.name, "end");
    EXPECT_EQ(e.school, -1);
    EXPECT_EQ(e.researchlevel, -1);
    EXPECT_EQ(e.effect, EFF_END);

    // A new spell is found by name in a later block of the same mod.
    apply("#newspell\n#name \"Third\"\n#researchlevel 1\n#end\n"
          "#selectspell \"Third\"\n#damage 33\n#end\n#newspell\n#copyspell \"Third\"\n#name \"Fourth\"\n#end\n");
    // First and Second are gone with their mod, so Third takes SPELLEND again. In the block of
    // Fourth, #copyspell stands before #name because the copy brings the name along and would
    // overwrite one given earlier.
    EXPECT_EQ(spell[SPELLEND].damage, 33);
    EXPECT_STREQ(spell[SPELLEND + 1].name, "Fourth");
    EXPECT_EQ(spell[SPELLEND + 1].damage, 33);
    EXPECT_EQ(countspells(), SPELLEND + 2);
}

TEST_F(ModSpells, ANewSpellWithoutAResearchLevelIsStillTheEnd)
{
    // A new row counts as a spell once it has a research level. Lost gets none, so its row still
    // reads as the end, and the next #newspell takes that same row for Kept.
    apply("#newspell\n#name \"Lost\"\n#damage 5\n#end\n#newspell\n#name \"Kept\"\n#researchlevel 0\n#end\n");
    EXPECT_EQ(findspellname("Lost"), -1);
    EXPECT_STREQ(spell[SPELLEND].name, "Kept");
    EXPECT_EQ(spell[SPELLEND].damage, 10);  // the defaults again
    EXPECT_EQ(countspells(), SPELLEND + 1);
    // Without a name either, the row still reads as the end.
    apply("#newspell\n#researchlevel 0\n#end\n");
    EXPECT_STREQ(spell[SPELLEND].name, "end");
    EXPECT_EQ(findspellname("Spark"), 100);
}

TEST_F(ModSpells, DescriptionsGoUnderTheCurrentName)
{
    // Each #descr is filed under the name the spell has at that moment: the first under Spark, the
    // second, after the renaming, under Flash. getspldscr goes by the current name and so finds
    // the second text.
    apply("#selectspell 100\n#descr \"Old name.\"\n#name \"Flash\"\n#descr \"Sparks fly.\n\n\"\n#end\n");
    EXPECT_STREQ(spelldescr[getspldscr(100)], "Sparks fly.\n\n");  // kept as written
    int at = finddescr(spelldescr, MAXSPELLDESCR, "Spark");
    ASSERT_GT(at, 0);
    EXPECT_STREQ(spelldescr[at], "Old name.");
    // Mod text is never a format.
    apply("#selectspell 1\n#name \"%s%n%d\"\n#descr \"%n%s\"\n#end\n");
    EXPECT_STREQ(spell[1].name, "%s%n%d");
    EXPECT_STREQ(spelldescr[getspldscr(1)], "%n%s");
    EXPECT_NE(log().find("  #name for spell 1\n"), std::string::npos);
    EXPECT_NE(log().find("  Adding spelldescr"), std::string::npos);
}

TEST_F(ModSpells, TheLastPossibleSpell)
{
    // 1200 rows: the last new spell is row 1198, with the end in row 1199.
    std::string body;
    // One block is written for each row from SPELLEND to MAXSPELL - 2, and each name carries its
    // row number, so S1198 must be found in row 1198.
    for (int i = SPELLEND; i < MAXSPELL - 1; i++)
        body += "#newspell\n#name \"S" + std::to_string(i) + "\"\n#researchlevel 1\n#end\n";
    apply(body);
    EXPECT_EQ(countspells(), MAXSPELL - 1);
    EXPECT_EQ(findspellname("S1198"), MAXSPELL - 2);
    EXPECT_STREQ(spell[MAXSPELL - 1].name, "end");
    // One more #newspell would take the last row and leave none for the end. EXPECT_EXIT runs the
    // statement in a child process, so the exit does not stop the test program.
    EXPECT_EXIT(apply(body + "#newspell\n"), testing::ExitedWithCode(1), "newspell: too many spells");
}

// body is applied as a whole mod, and message is the plain text expected on the error output when
// the program exits with code 1. The spell tests and the name list tests share this type.
struct fatalcase {
    const char *body, *message;
};

// A number of 0 or less given to #selectspell merely opens no block, but a number past the table,
// an unknown name or an opener inside an open block is fatal.
const fatalcase spellfatals[] = {
    {"#newspell\n#newspell\n", "missing end before newspell"},
    {"#selectspell 100\n#selectspell 5\n", "missing end before selectspell"},
    {"#newspell\n#selectspell \"Bolt\"\n", "missing end before selectspell"},
    {"#selectspell 1200\n", "bad selectspell"},
    {"#selectspell \"No Such Spell\"\n", "name2spell"},
    {"#selectspell 100\n#name \"\"\n", "#name, empty spell name"},
    {"#selectspell 100\n#name\n", "#name, empty spell name"},
    {"#selectspell 100\n#descr \"\"\n", "bad descr for spell"},
    {"#selectspell 100\n#descr\n", "bad descr for spell"},
    // The text must open on the keyword's own line, not at the next quote.
    {"#selectspell 100\n#descr\n#name \"Flash\"\n", "bad descr for spell"},
    {"#selectspell 100\n#copyspell 0\n", "bad copyspell"},
    {"#selectspell 100\n#copyspell 1200\n", "bad copyspell"},
    {"#selectspell 100\n#copyspell \"No Such Spell\"\n", "name2spell"},
    // A mod that gives the end row a research level leaves no end to append at.
    {"#selectspell 795\n#researchlevel 5\n#end\n#newspell\n", "newspell bug"},
};

TEST_F(ModSpells, FaultsEndTheProgram)
{
    for (const fatalcase &c : spellfatals)
        EXPECT_EXIT(apply(c.body), testing::ExitedWithCode(1), literal(c.message)) << c.body;
}

// ---------------------------------------------------------------- items

using itemget = int (*)(const itemrow &);
#define IF(field) [](const itemrow &s) { return int(s.field); }

// Works like spellcase, but on item 1. In these cases the construction level is stored as half the
// number, rounded down, up to 9 (9 gives 4), while 10 to 12 give 6, and -1 and 13 leave the
// content's 2.
struct itemcase {
    const char *cmds;
    itemget get;
    int want;
};

// Item 1 of the content: construction level 2, earth 2, fire 1.
const itemcase itemcases[] = {
    {"#constlevel 0", IF(constlevel), 0},
    {"#constlevel 1", IF(constlevel), 0},
    {"#constlevel 9", IF(constlevel), 4},
    {"#constlevel 10", IF(constlevel), 6},
    {"#constlevel 11", IF(constlevel), 6},
    {"#constlevel 12", IF(constlevel), 6},
    {"#constlevel 13", IF(constlevel), 2},
    {"#constlevel -1", IF(constlevel), 2},
    {"#mainpath 7", IF(mainpath), 7},
    {"#mainpath 7", IF(mainlevel), 2},
    {"#mainpath 8", IF(mainpath), 3},
    {"#mainpath -1", IF(mainpath), 3},
    {"#mainlevel 10", IF(mainlevel), 10},
    {"#mainlevel 11", IF(mainlevel), 2},
    {"#mainlevel 0", IF(mainlevel), 2},
    {"#secondarypath -1", IF(secondarypath), -1},
    {"#secondarypath -1", IF(secondarylevel), 0},
    {"#secondarypath 6", IF(secondarypath), 6},
    {"#secondarypath 6", IF(secondarylevel), 1},
    {"#secondarypath -1\n#secondarypath 4", IF(secondarylevel), 1},
    {"#secondarypath 8", IF(secondarypath), 0},
    {"#secondarylevel 10", IF(secondarylevel), 10},
    {"#secondarylevel 0", IF(secondarylevel), 1},
    {"#end\n#constlevel 8", IF(constlevel), 2},
};

struct ModItems : ModContent {};

// A secondary path and its level move together: #secondarypath -1 also sets the level to 0, and a
// path given after that raises the level to 1, so the new path does not stand at level 0.
TEST_F(ModItems, EveryKeyword)
{
    for (const itemcase &c : itemcases) {
        apply(std::string("#selectitem 1\n") + c.cmds + "\n#end\n");
        EXPECT_EQ(c.get(item[1]), c.want) << c.cmds;
    }
    apply("#selectitem \"ring of tests\"\n#constlevel 4\n#secondarypath 1\n#end\n");
    EXPECT_EQ(item[2].constlevel, 2);
    EXPECT_EQ(item[2].secondarypath, 1);
    EXPECT_EQ(item[2].secondarylevel, 1);
    EXPECT_EQ(item[1].constlevel, 2);
}

TEST_F(ModItems, OnlyNamedItemsCanBeOpened)
{
    // No item has the name, so no block opens: the commands and the end
    // after it are ignored, and the next selectitem opens a block.
    apply("#selectitem \"No Such Item\"\n#constlevel 8\n#end\n#constlevel 6\n#selectitem 2\n#constlevel 6\n#end\n");
    EXPECT_EQ(item[1].constlevel, 2);
    EXPECT_EQ(item[2].constlevel, 3);
    for (const char *sel : {"#selectitem 0", "#selectitem 400", "#selectitem -1", "#selectitem 3",
                            "#selectitem 315", "#selectitem 350"}) {
        apply(std::string(sel) + "\n#constlevel 4\n#mainpath 2\n#end\n");
        // The levels of row 0, row 3 and the end row are markers, not construction levels. A write
        // of 4 / 2 = 2 there would erase a marker, and with it the end of the table.
        EXPECT_EQ(itemend(), ITEMEND) << sel;
        EXPECT_EQ(item[ITEMEND].constlevel, ITEMENDLEVEL) << sel;
        EXPECT_EQ(item[0].constlevel, ITEMNONE) << sel;
        EXPECT_EQ(item[3].constlevel, ITEMUNUSED) << sel;
        for (int r : {0, 3, ITEMEND, 350}) EXPECT_NE(item[r].mainpath, 2) << sel << " row " << r;
    }
}

// ---------------------------------------------------------------- names

std::string names(int list)
{
    std::string s;
    // The loop ends at a full list, at an empty entry or after "end". No comma follows "end", so a
    // list that lacks its end leaves a trailing comma and does not match: "Anna,Bo," against
    // "Anna,Bo,end".
    for (int i = 0; i < NAMELISTLEN && namelist[list][i]; i++) {
        s += namelist[list][i];
        if (!strcmp(namelist[list][i], "end")) break;
        s += ",";
    }
    return s;
}

struct ModNames : ModContent {};

TEST_F(ModNames, AddAndClear)
{
    static const struct {
        const char *body;
        // The list index is the name type less 100: type 105 is list 5 and type 149 is list 49. A
        // name longer than a row is cut to 35 characters, as the fifth case shows.
        int list;
        const char *want;
    } cases[] = {
        {"#selectnametype 100\n#addname \"Dora\"\n#addname \"Eik\"\n#end\n", 0, "Anna,Bo,Cai,Dora,Eik,end"},
        {"#selectnametype 100\n#clear\n#addname \"Dora\"\n#end\n", 0, "Dora,end"},
        {"#selectnametype 105\n#clear\n#end\n", 5, "end"},
        {"#selectnametype 149\n#addname \"Last\"\n#end\n", 49, "Last,end"},
        {"#selectnametype 100\n#addname \"A name of fifty characters, far longer than a row\"\n", 0,
         "Anna,Bo,Cai,A name of fifty characters, far lon,end"},
        {"#selectnametype 100\n#end\n#addname \"Outside\"\n", 0, "Anna,Bo,Cai,end"},
        {"#addname \"Outside\"\n#selectnametype 105\n#addname \"In\"\n", 5, "Dag,In,end"},
        {"#selectnametype 100\n#addname \"%s%n%x\"\n#end\n", 0, "Anna,Bo,Cai,%s%n%x,end"},
    };
    for (auto &c : cases) {
        apply(c.body);
        EXPECT_EQ(names(c.list), c.want) << c.body;
    }
    EXPECT_NE(log().find("  #addname 0 %s%n%x\n"), std::string::npos);
    // Each application starts from the content again.
    apply("");
    EXPECT_EQ(names(0), "Anna,Bo,Cai,end");
    EXPECT_EQ(names(49), "end");
}

TEST_F(ModNames, AFullListTakesNoMore)
{
    std::string body = "#selectnametype 107\n";
    // The last entry of a list is kept for "end", so NAMELISTLEN - 1 names fit. List 7 starts
    // empty, which puts N0 at entry 0 and N1498 at entry 1498, next to the end.
    for (int i = 0; i < NAMELISTLEN - 1; i++) body += "#addname \"N" + std::to_string(i) + "\"\n";
    apply(body + "#addname \"Too many\"\n#end\n");
    EXPECT_STREQ(namelist[7][NAMELISTLEN - 2], "N1498");
    EXPECT_STREQ(namelist[7][NAMELISTLEN - 1], "end");
    EXPECT_NE(log().find("Namelist 7 is full\n"), std::string::npos);
    addname(7, "Still too many");
    EXPECT_STREQ(namelist[7][NAMELISTLEN - 1], "end");
    // Out of range lists take nothing.
    addname(-1, "x");
    addname(NAMELISTS, "x");
}

TEST_F(ModNames, FaultsEndTheProgram)
{
    static const fatalcase cases[] = {
        {"#selectnametype 99\n", "Bad #selectnametype command"},
        {"#selectnametype 150\n", "Bad #selectnametype command"},
        {"#selectnametype\n", "Bad #selectnametype command"},
        {"#selectnametype 100\n#addname \"\"\n", "#addname (name), empty name"},
        {"#selectnametype 100\n#addname\n", "#addname (name), empty name"},
    };
    // EXPECT_EXIT reads the expected text as a pattern, in which the parentheses of "#addname
    // (name), empty name" would not stand for themselves, so the message goes through literal
    // first.
    for (const fatalcase &c : cases)
        EXPECT_EXIT(apply(c.body), testing::ExitedWithCode(1), literal(c.message)) << c.body;
}

TEST_F(ModNames, ReapplyingNeitherLeaksNorRunsOutOfBlocks)
{
    std::string body = "#selectnametype 100\n";
    for (int i = 0; i < 1400; i++) body += "#addname \"N" + std::to_string(i) + "\"\n";
    body += "#end\n#selectnametype 140\n#clear\n#addname \"X\"\n#end\n";
    writemod("names.sm", body);
    long live = 0;
    int blocks = 0;
    for (int round = 0; round < 10; round++) {
        clearenabledmods();
        enablemod("names.sm");
        updatemods();
        ASSERT_STREQ(namelist[0][3 + 1399], "N1399");
        clearenabledmods();
        updatemods();
        ASSERT_EQ(names(0), "Anna,Bo,Cai,end");
        // The figures are taken after the second round, so that memory which stays allocated after
        // the first use does not count as a leak.
        if (round == 1) {
            live = mymemtab.livebytes;
            blocks = mymemtab.highest;
        }
        // From the third round on both figures must stand still: live bytes that grow mean memory
        // not given back, and a rising highest means that freed blocks are not used again.
        if (round > 1) {
            EXPECT_EQ(mymemtab.livebytes, live) << round;
            EXPECT_EQ(mymemtab.highest, blocks) << round;
        }
    }
}

}  // namespace
