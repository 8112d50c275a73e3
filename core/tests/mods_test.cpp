/*
 * Writes small mod files into a mod directory, enables them by name, runs them, and checks the
 * global tables, printed messages and debug log that result. Scanning fills modhead from the file
 * headers, executing the enabled list changes generalvals and the content tables, and gameinfo
 * exchanges its list with the enabled one. This state is global, so the fixture empties the
 * enabled list and calls updatemods() before and after each test. hfm, hem and hghmod hold the
 * highest used index, not a count: -1 is empty and 1 means two entries.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/base/config.h"
#include "core/content/content.h"
#include "core/base/dbg.h"
#include "core/content/descr.h"
#include "core/state/gameinfo.h"
#include "core/base/mem.h"
#include "core/mods/moddescr.h"
#include "core/mods/mods.h"
#include "core/content/monster.h"
#include "core/base/paths.h"
#include "core/base/str.h"
#include "core/tests/moddir.h"
#include "core/content/weapon.h"

namespace fs = std::filesystem;

// A mod directory of its own, the built-in content, an empty enabled list
// and a fresh debug log in the scratch directory.
struct Mods : ModDirTest {
    // The built-in content is loaded once per process, on the first test that finds descr empty.
    // The log is renewed last, so the lines written by the undoing run do not enter the counts and
    // comparisons made by the tests.
    void SetUp() override
    {
        if (!descr[0]) loadcontent();
        entermoddir();
        clearenabledmods();
        updatemods();  // undoes whatever an earlier test applied
        freshlog();
    }
    // Runs the emptied list while still in the mod directory, so the built-in values are back
    // before that directory is left.
    void TearDown() override
    {
        clearenabledmods();
        updatemods();
        leavemoddir();
    }
    // A mod file written exactly as given, header and all.
    void writemod(const std::string &name, const std::string &text) { spit(moddir + "/" + name, text); }
    std::string log() { return slurp("log.txt"); }
    // The search resumes one character after each hit, so overlapping matches count too: "aa" is
    // found twice in "aaa".
    static int count(const std::string &s, const std::string &what)
    {
        int n = 0;
        for (size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) n++;
        return n;
    }
};

TEST_F(Mods, HeadersAndTheirDefaults)
{
    // Covers what the header reader must tolerate: words after a closing quote, a command in the
    // middle of a line, and a description spanning lines whose trailing blanks are dropped. The
    // version is two integers split at the dot, so 2.13 gives minor 13.
    writemod("full.sm",
             "-- a mod\n"
             "#modname \"Full Mod\" more words\n"
             "something #icon \"full.tga\"\n"
             "#version 2.13\n"
             "#description \"First line\n"
             "second line  \n"
             "\n"
             "\"\n");
    writemod("bare.sm", "#modname \"Bare\"\n#version 7\n");
    // The extension matches in either case, but the name is kept as spelled and findmod() compares
    // it exactly, hence the failing lookup of "caps.sm" below.
    writemod("CAPS.SM", "#modname \"Caps\"\n");
    writemod(".sm", "#modname \"Only the extension\"\n");
    writemod("other.smx", "#modname \"Other\"\n");
    fs::create_directory(moddir + "/dir.sm");

    scanmods();
    // Of the six entries three are usable: full.sm, bare.sm and CAPS.SM. The highest index is
    // therefore 2.
    EXPECT_EQ(hfm, 2);
    EXPECT_EQ(findmod(".sm"), -1);
    EXPECT_EQ(findmod("other.smx"), -1);
    EXPECT_EQ(findmod("dir.sm"), -1);
    EXPECT_GE(findmod("CAPS.SM"), 0);
    EXPECT_EQ(findmod("caps.sm"), -1);

    int f = findmod("full.sm");
    ASSERT_GE(f, 0);
    EXPECT_STREQ(modhead[f].file, "full.sm");
    EXPECT_STREQ(modhead[f].name, "Full Mod");
    EXPECT_STREQ(modhead[f].icon, "full.tga");
    EXPECT_STREQ(modhead[f].description, "First line\nsecond line");
    EXPECT_EQ(modhead[f].major, 2);
    EXPECT_EQ(modhead[f].minor, 13);

    int b = findmod("bare.sm");
    ASSERT_GE(b, 0);
    EXPECT_STREQ(modhead[b].name, "Bare");
    EXPECT_STREQ(modhead[b].icon, "");
    EXPECT_STREQ(modhead[b].description, "This mod has no description");
    EXPECT_EQ(modhead[b].major, 7);
    EXPECT_EQ(modhead[b].minor, 0);
}

// An unusable file costs a message and its own place in the list, not the scan or the run. The
// same holds when its name is already in the enabled list.
TEST_F(Mods, UnusableFilesAreLeftOutWithAMessageNamingThem)
{
    writemod("good.sm", "#modname \"Good\"\n");
    writemod("empty.sm", "");
    // An empty #modname counts as a missing one, so this file gets the same message as one with no
    // header at all.
    writemod("noname.sm", "#description \"nameless\"\n#modname \"\"\n");
    writemod("pct%n%s.sm", "no header at all\n");
    testing::internal::CaptureStdout();
    scanmods();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(hfm, 0);
    EXPECT_GE(findmod("good.sm"), 0);
    EXPECT_NE(out.find("The mod file empty.sm is empty"), std::string::npos) << out;
    EXPECT_NE(out.find("Mod has no #modname: noname.sm"), std::string::npos) << out;
    // A file name is text, never a format.
    EXPECT_NE(out.find("Mod has no #modname: pct%n%s.sm"), std::string::npos) << out;

    // Enabled anyway (say from an old preferences file), they are skipped
    // and the rest still apply.
    writemod("gold.sm", "#modname \"Gold\"\n#poppergold 300\n");
    // gold.sm did not exist during the scan above, so applying it cannot depend on what that scan
    // found.
    enablemod("empty.sm");
    enablemod("gone.sm");
    enablemod("gold.sm");
    testing::internal::CaptureStdout();
    // Calls execmods() directly, which runs the list without the check for a change that
    // updatemods() makes.
    execmods();
    out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Cannot find the mod file gone.sm"), std::string::npos) << out;
    EXPECT_EQ(generalvals.poppergold, 300);
    std::string l = log();
    EXPECT_EQ(l.find(" Loading weapons empty.sm"), std::string::npos);
    EXPECT_NE(l.find(" Loading general gold.sm"), std::string::npos);
}

// The whole log is compared as one string, so the wording, spaces and colons of each pass line
// matter, as does any extra line a pass writes.
TEST_F(Mods, PassesRunInTheirOrderOverTheListInOrder)
{
    writemod("a.sm", "#modname \"A\"\n");
    writemod("b.sm", "#modname \"B\"\n");
    enablemod("a.sm");
    enablemod("b.sm");
    // Drops what was logged before, leaving the output of this one run for the comparison.
    dbgreset();
    execmods();
    std::string want = "Executing all mods (hem 1)\n Restoring old values\nClearing replacment sprites\n";
    // Some passes log what they read: the file's length, or the open site
    // after each command outside a site block (here the #modname).
    for (const char *pass : {" Loading weapons ", " Loading armors ", " Loading units: ", " Loading spells: ",
                             " Loading magic items: ", " Loading names ", " Loading magic sites ",
                             " Loading nations ", " Loading general "})
        for (const char *m : {"a.sm", "b.sm"}) {
            // The pass is the outer loop and the mod the inner one: a.sm and b.sm both go through
            // the weapons pass before either reaches the armors pass.
            want += std::string(pass) + m + "\n";
            // 13 is the length of each file: 8 characters of #modname, a space, 3 for the quoted
            // letter and a newline. Changing the texts above changes this number.
            std::string p = pass;
            if (p == " Loading armors ") want += std::string(" Parsing Armors 13 ") + m + "\n";
            if (p == " Loading units: ") want += std::string(" Parsing Units 13 ") + m + "\n";
            if (p == " Loading magic sites ") want += "selectedsite -1\n";
        }
    EXPECT_EQ(log(), want);
}

TEST_F(Mods, TheLaterModWins)
{
    writemod("a.sm", "#modname \"A\"\n#poppergold 300\n#misfortune 40\n");
    // Within one file the last command also wins, and two commands may share a line, so this mod
    // yields 600.
    writemod("b.sm", "#modname \"B\"\n#poppergold 500 #poppergold 600\n");
    enablemod("a.sm");
    enablemod("b.sm");
    updatemods();
    EXPECT_EQ(generalvals.poppergold, 600);
    // b.sm does not set misfortune, so the value from a.sm survives in either order.
    EXPECT_EQ(generalvals.misfortune, 40);

    clearenabledmods();
    enablemod("b.sm");
    enablemod("a.sm");
    updatemods();
    EXPECT_EQ(generalvals.poppergold, 300);
    EXPECT_EQ(generalvals.misfortune, 40);

    disablemod("a.sm");
    updatemods();
    // With a.sm gone misfortune falls back to its default of 13. Each run starts from the defaults
    // rather than from the values of the previous run.
    EXPECT_EQ(generalvals.poppergold, 600);
    EXPECT_EQ(generalvals.misfortune, 13);
}

TEST_F(Mods, UpdateAppliesOnlyWhenTheListChanged)
{
    writemod("a.sm", "#modname \"A\"\n#luckevents 9\n");
    writemod("b.sm", "#modname \"B\"\n");
    // SetUp already brought the empty list up to date, so this call finds no difference and must
    // not log a run.
    updatemods();
    EXPECT_EQ(count(log(), "Executing all mods"), 0);
    enablemod("a.sm");
    updatemods();
    // The second call sees the list it has just applied and does nothing, which keeps both counts
    // below at 1.
    updatemods();
    EXPECT_EQ(count(log(), "Executing all mods"), 1);
    EXPECT_EQ(count(log(), " Loading general a.sm"), 1);
    EXPECT_EQ(generalvals.luckevents, 9);

    enablemod("b.sm");
    updatemods();
    EXPECT_EQ(count(log(), "Executing all mods"), 2);
    // Same names, other order: applied again.
    clearenabledmods();
    // There is no update between clearing and refilling, so the comparison is of a, b against b,
    // a. The count rises by one, not two.
    enablemod("b.sm");
    enablemod("a.sm");
    updatemods();
    EXPECT_EQ(count(log(), "Executing all mods"), 3);
}

// Snapshots the tables, changes them as a mod would, then checks that disabling the mod undoes all
// of it, down to the allocated bytes.
TEST_F(Mods, DisablingEveryModGivesBackTheBuiltInContent)
{
    // These copies hold the string pointers, not the text. The comparison at the end thus demands
    // the very same built-in strings back, not equal duplicates.
    std::vector<const char *> descr0(descr, descr + MAXDESCR), spell0(spelldescr, spelldescr + MAXSPELLDESCR);
    std::vector<weaponrow> weapon0(weapon, weapon + WEAPONEND + 1);
    std::vector<monsterrow> monster0(monster, monster + MONSTEREND);
    // The growth allowed from here is the size of each table that has no backup yet. An earlier
    // test in the same process may have made one, and then it adds nothing.
    long live = mymemtab.livebytes;
    // The table copies are taken once a run and kept.
    long kept = (hasbackup(MT_WEAPON) ? 0 : long(sizeof weapon)) + (hasbackup(MT_MONSTER) ? 0 : long(sizeof monster));

    writemod("a.sm", "#modname \"A\"\n#researchscale 7\n");
    enablemod("a.sm");
    updatemods();
    EXPECT_EQ(generalvals.researchscale, 7);

    // What the table passes do when a mod opens blocks and adds texts.
    openmodtable(MT_WEAPON);
    openmodtable(MT_MONSTER);
    // Both tables are open by now. Writing to a row before that would put the changed row into the
    // copy that is restored later.
    strcpyn(weapon[600].name, "Mod Blade", NAMELEN);
    weapon[1].dmg = 77;
    strcpyn(monster[2000].name, "Mod Beast", NAMELEN);
    monster[1].hp = 500;
    adddescr(":mon2000", "A beast of the mod.");
    adddescr(descr0[1], "Replaced.");
    addspelldescr(":Mod Spell", "A spell of the mod.");
    EXPECT_EQ(name2wpn("Mod Blade"), 600);

    // The writes above bypassed the mod file, so it is the change in the enabled list that makes
    // the next updatemods() run and restore the tables.
    disablemod("a.sm");
    updatemods();
    EXPECT_EQ(generalvals.researchscale, 2);
    EXPECT_EQ(name2wpn("Mod Blade"), -1);
    EXPECT_EQ(name2mon("Mod Beast"), -1);
    // Only the rows before WEAPONEND are compared. The end of the table has moved, as the
    // weaponend() check below shows, so the row at the old end is left out.
    EXPECT_EQ(memcmp(weapon, weapon0.data(), sizeof(weaponrow) * WEAPONEND), 0);
    EXPECT_EQ(memcmp(monster, monster0.data(), sizeof(monsterrow) * MONSTEREND), 0);
    // The restored copies were taken after re-termination: lookups now run
    // to the end of the capacity.
    EXPECT_EQ(weaponend(), MAXWEAPON - 1);
    EXPECT_EQ(monsterend(), MAXMONSTER - 1);
    for (int i = 0; i < MAXDESCR; i++) ASSERT_EQ(descr[i], descr0[i]) << i;
    for (int i = 0; i < MAXSPELLDESCR; i++) ASSERT_EQ(spelldescr[i], spell0[i]) << i;
    // The texts the mod added were freed with it; the table copies stay.
    EXPECT_EQ(mymemtab.livebytes - live, kept);
}

// Returns the index of the first entry equal to key, or -1. The scan stops at a null entry or at
// size, and it looks at texts as well as keys, so a key must not equal a description.
static int findkey(const char *const *tab, int size, const char *key)
{
    for (int i = 0; i < size && tab[i]; i++)
        if (!strcmp(tab[i], key)) return i;
    return -1;
}

// The table is a flat list of key and text pairs closed by ":end". Adding a pair writes the key
// over ":end", the text behind it and a new ":end" behind that, so the end moves by two.
TEST_F(Mods, DescriptionsAddedAndReplaced)
{
    int end = findkey(descr, MAXDESCR, ":end");
    ASSERT_GT(end, 2);
    adddescr(":mon2001", "First text.");
    EXPECT_EQ(findkey(descr, MAXDESCR, ":mon2001"), end);
    EXPECT_STREQ(descr[end + 1], "First text.");
    EXPECT_STREQ(descr[end + 2], ":end");

    // A later mod replaces the text of the same key; the older copies go.
    adddescr(":mon2001", "Second text.");
    // The old pair is removed and the new one takes its place, so the end stays where the first
    // addition left it.
    EXPECT_STREQ(descr[end + 1], "Second text.");
    EXPECT_STREQ(descr[end + 2], ":end");
    EXPECT_NE(log().find("   freeing descr " + std::to_string(end) + "\n"), std::string::npos);

    std::string longkey = ":" + std::string(80, 'k'), longtext(1500, 't');
    adddescr(longkey.c_str(), longtext.c_str());
    // The first pair fills end and end + 1, so this key is at end + 2. Its 81 characters are cut
    // to 51, and the text of 1500 is cut to 999.
    EXPECT_EQ(strlen(descr[end + 2]), 51u);
    EXPECT_EQ(strlen(descr[end + 3]), 999u);
    EXPECT_STREQ(descr[end + 4], ":end");
    std::string l = log();
    EXPECT_NE(l.find("  Adding descr" + std::to_string(end) + " (:mon2001) originalend " + std::to_string(end) + "\n"),
              std::string::npos)
        << l;
    restoredescrs();
    EXPECT_STREQ(descr[end], ":end");
}

TEST_F(Mods, AFullDescriptionTableIgnoresFurtherEntries)
{
    int end = findkey(spelldescr, MAXSPELLDESCR, ":end");
    ASSERT_GT(end, 0);
    int added = 0;
    // A pair takes two slots, so this many attempts must overrun the table. Whether an attempt was
    // accepted is read back by looking for its key.
    for (int i = 0; i < MAXSPELLDESCR; i++) {
        std::string key = ":spell" + std::to_string(i);
        addspelldescr(key.c_str(), "text");
        if (findkey(spelldescr, MAXSPELLDESCR, key.c_str()) >= 0) added++;
    }
    // An addition needs three slots, for key, text and the new ":end", so it fits while the end is
    // at most MAXSPELLDESCR - 3. With 100 slots and ":end" at 90, additions start at 90, 92, 94
    // and 96: (97 - 90) / 2 + 1 = 4.
    EXPECT_EQ(added, (MAXSPELLDESCR - 3 - end) / 2 + 1);
    int last = findkey(spelldescr, MAXSPELLDESCR, ":end");
    EXPECT_LE(last, MAXSPELLDESCR - 1);
    // The end rests in one of the last two slots; which one depends on whether the starting index
    // was odd or even.
    EXPECT_GT(last, MAXSPELLDESCR - 3);
    // Replacing still works in a full table.
    addspelldescr(":spell0", "new");
    // The key :spell0 was the first one added, so its text is right behind the old end.
    EXPECT_STREQ(spelldescr[end + 1], "new");
    restoredescrs();
    EXPECT_EQ(findkey(spelldescr, MAXSPELLDESCR, ":end"), end);
}

TEST_F(Mods, GeneralValuesAndTheirRanges)
{
    defaultgeneral();
    const generalrec def = generalvals;
    EXPECT_EQ(def.poppergold, 100);
    EXPECT_EQ(def.unresthalfinc, 50);
    EXPECT_EQ(def.eventisrare, 15);
    EXPECT_EQ(def.deathdeath, 2);
    EXPECT_EQ(def.misfortune, 13);
    EXPECT_EQ(def.researchscale, 2);

    // Numbers outside a field's range are clamped to the nearer limit, even one too large for 32
    // bits, while an argument that is not a number leaves the default. The argument must be on the
    // command's own line.
    static const struct {
        const char *text;
        // A pointer to member, so that one loop can check whichever field a command sets.
        int32_t generalrec::*field;
        int32_t want;
    } cases[] = {
        {"#poppergold 1", &generalrec::poppergold, 1},
        {"#poppergold -40", &generalrec::poppergold, 1},
        {"#poppergold 999999", &generalrec::poppergold, 999999},
        {"#poppergold 1000001", &generalrec::poppergold, 1000000},
        {"#poppergold 99999999999999", &generalrec::poppergold, 1000000},
        {"#resourcemult 0", &generalrec::resourcemult, 1},
        {"#resourcemult 12000", &generalrec::resourcemult, 10000},
        {"#supplymult 250", &generalrec::supplymult, 250},
        {"#unresthalfinc 20000", &generalrec::unresthalfinc, 10000},
        {"#unresthalfres -3", &generalrec::unresthalfres, 1},
        {"#eventisrare -1", &generalrec::eventisrare, 0},
        {"#eventisrare 101", &generalrec::eventisrare, 100},
        {"#turmoilincome 100", &generalrec::turmoilincome, 100},
        {"#turmoilevents 24", &generalrec::turmoilevents, 24},
        {"#turmoilevents 26", &generalrec::turmoilevents, 25},
        {"#deathincome 0", &generalrec::deathincome, 0},
        {"#deathsupply 200", &generalrec::deathsupply, 100},
        {"#deathdeath -999", &generalrec::deathdeath, -999},
        {"#deathdeath -1001", &generalrec::deathdeath, -1000},
        {"#deathdeath 5000", &generalrec::deathdeath, 1000},
        {"#slothincome 3", &generalrec::slothincome, 3},
        {"#slothresources -2", &generalrec::slothresources, 0},
        {"#coldincome 100", &generalrec::coldincome, 100},
        {"#coldsupply 101", &generalrec::coldsupply, 100},
        {"#misfortune 50", &generalrec::misfortune, 50},
        {"#luckevents 30", &generalrec::luckevents, 25},
        {"#researchscale 98", &generalrec::researchscale, 98},
        {"#researchscale 150", &generalrec::researchscale, 99},
        {"#researchscale -7", &generalrec::researchscale, 0},
        // A longer word that begins with a keyword is that keyword.
        {"#misfortune44", &generalrec::misfortune, 44},
        // Missing or non-numeric arguments are ignored.
        {"#misfortune\n44", &generalrec::misfortune, 13},
        {"#misfortune many", &generalrec::misfortune, 13},
        {"#misfortunex 44", &generalrec::misfortune, 13},
        // Anywhere in the text, inside blocks or after other words.
        {"#selectweapon 3\n#misfortune 7 ok\n#end", &generalrec::misfortune, 7},
        {"text #misfortune 8", &generalrec::misfortune, 8},
        {"#misfortune 8\n#misfortune 9\n", &generalrec::misfortune, 9},
    };
    for (auto &c : cases) {
        // Resetting for each case keeps earlier values out: the ignored commands expect the
        // default 13, not what the case before them stored.
        defaultgeneral();
        parsegeneral(c.text, int(strlen(c.text)), "t.sm");
        EXPECT_EQ(generalvals.*c.field, c.want) << c.text;
    }
    defaultgeneral();
    EXPECT_EQ(memcmp(&generalvals, &def, sizeof def), 0);
}

TEST_F(Mods, TheGameRecordsItsMods)
{
    writemod("a.sm", "#modname \"A\"\n#version 3.4\n");
    writemod("b.sm", "#modname \"B\"\n");
    enablemod("a.sm");
    enablemod("b.sm");
    // Copies the enabled list into gameinfo in order, each name with the version from its header.
    EM2GI();
    ASSERT_EQ(gameinfo.hghmod, 1);
    EXPECT_STREQ(gameinfo.mod[0].name, "a.sm");
    EXPECT_EQ(gameinfo.mod[0].major, 3);
    EXPECT_EQ(gameinfo.mod[0].minor, 4);
    EXPECT_STREQ(gameinfo.mod[1].name, "b.sm");

    clearenabledmods();
    enablemod("b.sm");
    // The enabled list differs from the game's here, yet the answer is 1: what counts is that the
    // game's mods are installed, not that they are enabled.
    EXPECT_EQ(ConfirmGameInfoMods(), 1);
    EXPECT_EQ(hem, 0);  // the check leaves the list alone
    // Replaces the enabled list with the game's, in the game's order, so b.sm moves from index 0
    // to 1.
    EXPECT_EQ(EnableGameInfoMods(), 1);
    ASSERT_EQ(hem, 1);
    EXPECT_STREQ(enabledmods[0], "a.sm");
    EXPECT_STREQ(enabledmods[1], "b.sm");

    // A mod of the game that is not here stops the game.
    fs::remove(moddir + "/b.sm");
    clearenabledmods();
    testing::internal::CaptureStdout();
    EXPECT_EQ(ConfirmGameInfoMods(), -1);
    EXPECT_EQ(EnableGameInfoMods(), -1);
    std::string out = testing::internal::GetCapturedStdout();
    // Each of the two calls prints the message once, and a.sm, still installed, is not listed.
    EXPECT_EQ(count(out, "The following mod needs to be installed:\n\nb.sm\n"), 2) << out;
    EXPECT_EQ(hem, -1);
}

TEST_F(Mods, AGameNamingFilesOutsideTheModDirectoryIsRefused)
{
    // A usable mod just outside the mod directory, and a broken one inside
    // that scanning the directory would report.
    spit(here.path("x.sm"), "#modname \"Outside\"\n");
    // Any scan would complain about this file, so its absence from the output shows that the names
    // were refused before the directory was read.
    writemod("broken.sm", "no header\n");
    writemod("good.sm", "#modname \"Good\"\n");
    // As long as the whole name field, so it fills the array and leaves no room for a terminating
    // zero.
    std::string unterminated(sizeof gameinfo.mod[0].name, 'u');
    const char *bad[] = {"../x.sm", "/tmp/x.sm", "sub/x.sm", "sub\\x.sm", "C:x.sm", "a..sm", "good.txt", ".sm",
                         unterminated.c_str()};
    for (const char *name : bad) {
        clearenabledmods();
        enablemod("good.sm");
        gameinfo.hghmod = 1;
        // The bad name comes second, behind a valid one, so a list cannot pass on its first entry
        // or be enabled in part.
        strcpyn(gameinfo.mod[0].name, "good.sm", sizeof gameinfo.mod[0].name);
        // Copies the terminator where it fits. For the overlong name the minimum is the field
        // size, which leaves the field unterminated as intended.
        memcpy(gameinfo.mod[1].name, name, std::min(strlen(name) + 1, sizeof gameinfo.mod[1].name));
        dbgreset();
        testing::internal::CaptureStdout();
        EXPECT_EQ(ConfirmGameInfoMods(), -1) << name;
        EXPECT_EQ(EnableGameInfoMods(), -1) << name;
        std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(count(out, "The game names a mod that is not a mod file name"), 2) << name << out;
        EXPECT_EQ(out.find("broken.sm"), std::string::npos) << name << ": the directory was read";
        // The refusal leaves the enabled list as it was, so the configuration written next still
        // has nothing of the game's names.
        ASSERT_EQ(hem, 0) << name;
        EXPECT_STREQ(enabledmods[0], "good.sm");
        writeconfig();
        EXPECT_EQ(slurp(here.path("sov3config")).find("x.sm"), std::string::npos) << name;
    }
    memset(gameinfo.mod, 0, sizeof gameinfo.mod);
    gameinfo.hghmod = -1;
}

TEST_F(Mods, ABadModCountEndsTheProgram)
{
    // One past the last valid index, since hghmod is an index and the array ends at MAXGAMEMODS -
    // 1.
    gameinfo.hghmod = MAXGAMEMODS;
    // The call runs in a child process, so its exit does not end the tests, and the message is
    // matched against the child's standard error.
    EXPECT_EXIT(EnableGameInfoMods(), testing::ExitedWithCode(1), "EGIM: bad hghmod");
    EXPECT_EXIT(ConfirmGameInfoMods(), testing::ExitedWithCode(1), "CGIM: bad hghmod");
    // The child's end does not touch this process, where the bad count is still set and must be
    // taken back.
    gameinfo.hghmod = -1;
}
