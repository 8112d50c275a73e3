// The debug console on the fixture game: what each line does to the
// console's settings and the arena, the access word, the test battles
// fought watched and unseen, the descriptions and the compressor check; and
// the console opened from the Main Menu ending the program for "bug" and
// "quit".
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/item.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/state/btlstate.h"
#include "core/state/gameinfo.h"
#include "core/state/lands.h"
#include "core/state/scales.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "host/battles/hostbattle.h"
#include "ui/battle/viewer.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"
#include "ui/tools/console.h"
#include "ui/tools/tools.h"

namespace fs = std::filesystem;

namespace {

// The viewer's clock while a battle is watched: a drawn frame takes 20 ms
// and a sleep as long as it asks, so that the same frames come each run.
struct TestClock {
    // The sum of all sleeps asked for. It is static because the viewer takes plain functions,
    // which have no object to keep it in.
    static inline uint32_t slept = 0;
    // With 3 frames drawn and 15 ms slept the clock reads 75. It moves only with drawing and
    // sleeping, never with the machine's speed.
    static uint32_t now() { return 20 * uint32_t(frame.drawn) + slept; }
    static void sleep(int ms) { slept += uint32_t(ms); }
    // Both old values are taken as the members are set up, before the constructor's body replaces
    // them; the destructor puts them back.
    viewtimerec kept = viewtime;
    int adaptive = frame.adaptive;
    TestClock()
    {
        viewtime = {now, sleep, 20};
        frame.adaptive = 0;
        frame.detailpct = 100;
    }
    ~TestClock()
    {
        viewtime = kept;
        frame.adaptive = adaptive;
    }
};

// What two runs of one battle are compared by: the winner and the check values it left.
struct Fought {
    int winner;
    std::vector<int32_t> checks;
};

Fought fought()
{
    // The checks are copied, since the next battle writes over the globals.
    return {btlstate.winner, std::vector<int32_t>(btlchecks, btlchecks + NBTLCHECKS)};
}

// Each test starts with a fresh console record, a configuration directory of its own and unpaced
// frames. Tests either call consoleline directly, without a window, or open a window with a script
// and run debugconsole.
class Console : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    int keptdbg = dbglevel;
    void SetUp() override
    {
        FixtureGame::SetUp();
        // A fatal failure in the base set-up does not end this function by itself, so it is
        // checked before dir and the game are used.
        if (HasFatalFailure()) return;
        console = consolerec{};
        dbglevel = 1;
        fs::create_directories(dir.path("conf"));
        // The console then looks for its access word in the scratch directory, where word() writes
        // it.
        strcpyn(confpath, dir.path("conf").c_str(), PATHLEN);
        settings.minframems = 0;
    }
    void TearDown() override
    {
        // The window is closed first, while the game it was opened over is still there.
        win.reset();
        console = consolerec{};
        dbglevel = keptdbg;
        FixtureGame::TearDown();
    }
    void word(const char *w)
    {
        std::ofstream(dir.path("conf") + "/" + CONSOLEWORDFILE) << w;
    }
    std::string log() { return slurp("log.txt"); }
    // The console opened under the script; false without a display.
    bool open(const std::string &script)
    {
        if (!getenv("DISPLAY")) return false;
        settings.textonly = 0;
        // The script starts by waiting for the console's box, whose title carries the -1 that the
        // tests pass to debugconsole.
        win = std::make_unique<ScriptedWindow>("waitbox \"Debug Console (-1)\"\n" + script);
        return win->open;
    }
    static std::string line(const std::string &l) { return "type \"" + l + "\"\nkey Return\n"; }
};

// Lines that only change the console's settings or the game's, with the
// access word given: the field each row reads after its lines.
struct settingcase {
    const char *lines;
    std::function<int()> read;
    int expect;
};

// Each row runs its lines on a fresh record with access given, then reads one number. No line may
// close the console, not even one with a value that is refused.
TEST_F(Console, EachLineSetsWhatItNamesAndPrefixesAreMatchedInOrder)
{
    // Many rows pack two fields into one number as count * 1000 + type: 7 of type 30 read 7030,
    // and 3 of type -1 read 2999. The swap row gives 144011, good type 144 and evil type 11.
    // Unusable types leave what was set before, such as the 10 in goodcount, and 300 for wrap
    // reads back as 44, which is 300 - 256.
    const settingcase cases[] = {
        {"evilcom 5", [] { return console.evilcom; }, 5},
        {"evilcom 5", [] { return console.evilcount; }, 25},
        {"evil 7 30", [] { return console.evilcount * 1000 + console.eviltype; }, 7030},
        {"goodcom 20", [] { return console.goodcom * 1000 + console.spellcom; }, 20020},
        {"good 3 -1", [] { return console.goodcount * 1000 + console.goodtype; }, 2999},
        {"swapteams", [] { return console.goodtype * 1000 + console.eviltype; }, 144011},
        {"evilcom 9\nswapteams", [] { return console.goodcom * 1000 + console.spellcom; }, 9009},
        {"castle 3", [] { return console.fort; }, 3},
        {"castle 9999", [] { return console.fort; }, 0},
        {"evilcom 99999", [] { return console.evilcom; }, 158},
        {"good 5 99999", [] { return console.goodcount; }, 10},
        {"swamp", [] { return int(console.terrain); }, 0x20},
        {"deepsea", [] { return int(console.terrain); }, 0x804},
        {"inferno\nplain", [] { return console.kind; }, 0},
        {"the void", [] { return console.kind; }, 2},
        {"hot3", [] { return console.heat; }, -3},
        {"cold", [] { return console.heat; }, 2},
        {"death", [] { return console.growth; }, 2},
        {"cold3\ndeath\ncastle 2\nnormal", [] { return console.heat + console.growth + console.fort; }, 0},
        {"showteam", [] { return console.goodtype + console.eviltype; }, -2},
        {"wrap 300", [] { return int(gameinfo.wraparound); }, 44},
    };
    for (const settingcase &c : cases) {
        SCOPED_TRACE(c.lines);
        console = consolerec{};
        console.access = 1;
        std::string all = c.lines;
        // Splits the lines at each newline. The last one has none, so its end is the end of the
        // text, and the step past it stops the loop.
        for (size_t at = 0; at <= all.size();) {
            size_t end = all.find('\n', at);
            if (end == std::string::npos) end = all.size();
            EXPECT_EQ(consoleline(all.substr(at, end - at).c_str()), 0) << "the console closed";
            at = end + 1;
        }
        EXPECT_EQ(c.read(), c.expect);
    }
    // A refused value also has to be named in the log.
    EXPECT_NE(log().find("console: no fort type 9999, ignored"), std::string::npos);
}

// An answer of 1 closes the console and 0 keeps it open. Without access only the debug levels
// answer 0; "castle 3" closes it and must leave the fort as it was.
TEST_F(Console, WithoutAccessAnyLineButTheDebugLevelsClosesTheConsoleAndDoesNothing)
{
    EXPECT_EQ(consoleline("flush"), 1);
    EXPECT_EQ(consoleline(""), 1);
    EXPECT_EQ(consoleline("castle 3"), 1);
    EXPECT_EQ(console.fort, 0);
    EXPECT_EQ(consoleline("d2"), 0);
    EXPECT_EQ(dbglevel, 2);
    EXPECT_EQ(consoleline("d1"), 0);
    EXPECT_EQ(consoleline("exit"), 1);
    // The log shows that the first line was not carried out before the console closed.
    EXPECT_EQ(log().find("flushopengl"), std::string::npos);
    // With access, an unknown line leaves the console open.
    console.access = 1;
    EXPECT_EQ(consoleline("nonsense"), 0);
    EXPECT_EQ(consoleline("exit"), 1);
}

// The access word's file and a typed line: whether the console stays open
// for the next line and whether the word gave access.
struct accesscase {
    const char *what;
    const char *file;  // null: no file
    const char *typed;
    bool open;
};

// Each row writes its own word file, or none, and types one line. The file's word ends in a
// newline and the typed one does not, so the newline must not count as part of the word.
TEST_F(Console, TheAccessWordComesFromItsFileAndIsNeverLogged)
{
    const accesscase cases[] = {
        {"the word", "tulmey\n", "tulmey", true},
        {"another word", "tulmey\n", "tulmez", false},
        {"an empty file", "", "", false},
        {"no file", nullptr, "tulmey", false},
    };
    for (const accesscase &c : cases) {
        SCOPED_TRACE(c.what);
        console = consolerec{};
        // Removed for every row, or the row without a file would find the one before it.
        fs::remove(dir.path("conf") + "/" + CONSOLEWORDFILE);
        if (c.file) word(c.file);
        std::string script = line(c.typed);
        // Only a console that stayed open comes back and needs "exit"; after a refusal the script
        // is already at its end.
        if (c.open) script += "waitbox \"Debug Console (-1)\"\n" + line("exit");
        if (!open(script)) GTEST_SKIP() << "no display";
        debugconsole(-1);
        EXPECT_TRUE(SeamDone());
        EXPECT_EQ(console.access, c.open ? 1 : 0);
        // Closes this row's window before the next one opens.
        win.reset();
    }
    // Looked for after all the rows, so neither the right word nor the refused tries may have put
    // it there.
    EXPECT_EQ(log().find("tulmey"), std::string::npos);
}

// The arena is set up twice from the same record. While "inferno" holds, its own heat of -3 and
// its waste replace the typed cold and swamp, but the fort of 2 stays. After "plain" the typed
// cold of 2 is back, so the console must have kept it all along.
TEST_F(Console, TheArenaTakesItsSettingsAndTheLandsBelowTheirOwnTerrain)
{
    console.access = 1;
    for (const char *l : {"swamp", "cold2", "castle 2", "inferno"}) consoleline(l);
    setuparena();
    EXPECT_STREQ(land[0].name, "Inferno");
    EXPECT_EQ(geo[0].spec, GEO_WASTE);
    EXPECT_EQ(land[0].scale[SC_HEAT], -3);
    EXPECT_EQ(land[0].fort, 2);
    consoleline("plain");
    setuparena();
    EXPECT_STREQ(land[0].name, "the test arena");
    EXPECT_EQ(geo[0].spec, 0u);
    EXPECT_EQ(land[0].scale[SC_HEAT], 2);
}

// Before the swap the good team has 10 of type 11 and the evil team 25 of type 144. Afterwards the
// 25 must belong to nation 3 and the 10 to nation 4.
TEST_F(Console, SwappedTeamsFightWithTheSidesExchanged)
{
    console.access = 1;
    consoleline("swapteams");
    consoleline("fight");
    // The defenders (nation 3) were made of the evil troops, the attackers
    // of the good ones.
    int good = 0, evil = 0;
    for (int u = 0; u <= highestunit; u++) {
        if (unit[u].type == 144 && unit[u].owner == 3) good++;
        if (unit[u].type == 11 && unit[u].owner == 4) evil++;
        // Only units in land 0, where the arena is, are checked here.
        EXPECT_FALSE(unit[u].owner == 3 && unit[u].type == 11 && unit[u].lnr == 0) << u;
    }
    EXPECT_EQ(good, 25);
    EXPECT_EQ(evil, 10);
    EXPECT_NE(log().find("host_battle att 4 def 3"), std::string::npos);
}

// "spellbook" begins with "spell", so a plain prefix match would start the spell test. "showteam"
// sets both team types to -1, and "fight" must then do nothing.
TEST_F(Console, TheSpellbookWordIsNoSpellTestAndAFightNeedsBothTeams)
{
    console.access = 1;
    consoleline("spellbook");
    consoleline("showteam");
    consoleline("fight");
    consoleline("item");
    EXPECT_EQ(log().find("host_battle"), std::string::npos);
}

// The same fight is run twice, first without a window and then drawn under the test clock. Looking
// at a battle must not change it, so the winner and every check value have to agree.
TEST_F(Console, AFightWatchedInTheWindowEndsAsTheSameFightUnseen)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // A battle takes no replay seed a recent one took: both start from the
    // same list.
    std::vector<int32_t> seeds(vcrseeds, vcrseeds + VCRSEEDS);
    int seedpos = vcrseedpos;
    console.access = 1;
    // The same seed is set again just before the watched fight.
    seedrnd(4711);
    consoleline("fight");
    Fought unseen = fought();
    // Without a battle both sets of checks could be equal for nothing.
    ASSERT_NE(unseen.checks[0], 0) << "no battle was fought";
    EXPECT_NE(log().find("in lnr 0 (castlemode 0)"), std::string::npos);

    // The first fight changed the game, so the turn is loaded again and the console reset; the
    // seed list and its position are put back as well.
    loadfixtureturn();
    console = consolerec{};
    console.access = 1;
    std::copy(seeds.begin(), seeds.end(), vcrseeds);
    vcrseedpos = seedpos;
    seedrnd(4711);
    {
        TestClock clock;
        // The script starts the battle, presses some keys while it is shown, lets 60 frames pass,
        // leaves the viewer and closes the console.
        ASSERT_TRUE(open(line("fight") + "waitmode 1\nkey space\nkey f\nwait 60\nkey q\n"
                         "waitbox \"Debug Console (-1)\" 20000\n" +
                         line("exit")));
        debugconsole(-1);
        EXPECT_TRUE(SeamDone());
    }
    Fought watched = fought();
    EXPECT_EQ(watched.winner, unseen.winner);
    EXPECT_EQ(watched.checks, unseen.checks);
}

// "spell 2" asks for two names. The first fits no spell and is skipped with a line in the log, and
// the battle must still be fought with the second.
TEST_F(Console, TheSpellTestCastsTheNamedSpellAndSkipsANameNoSpellHas)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // A battle spell of a school.
    int s = 1;
    while (s < countspells() && (spell[s].school < 0 || spell[s].effect >= EFF_RITUAL || !spell[s].name[0])) s++;
    ASSERT_LT(s, countspells());
    console.access = 1;
    ASSERT_TRUE(open(line("spell 2") + "waitbox \"which spell\"\n" + line("No Such Spell") +
                     "waitbox \"which spell\"\n" + line(spell[s].name) + "waitmode 1\nkey space\nwait 5\nkey q\n"
                     "waitbox \"Debug Console (-1)\" 20000\n" + line("exit")));
    debugconsole(-1);
    EXPECT_TRUE(SeamDone());
    std::string l = log();
    EXPECT_NE(l.find("console: no spell No Such Spell, skipped"), std::string::npos);
    EXPECT_NE(l.find("host_battle att 4 def 3"), std::string::npos);
}

// A type is picked by what it has, so that the description is known to need "Fly" and a fire
// resistance with its value.
TEST_F(Console, AMonsterIsDescribedOnTheLogAndStandardOutput)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // A flying type with fire resistance among its attributes.
    int type = -1, fr = 0;
    for (int m = 0; m < monsterend() && type < 0; m++) {
        if (!(monster[m].mflags & MF_FLYING) || !monster[m].name[0]) continue;
        // The attribute list ends at the first zero id or after MONFX entries.
        for (int i = 0; i < MONFX && monster[m].fxid[i]; i++)
            if (monster[m].fxid[i] == 198) type = m, fr = monster[m].fxval[i];
    }
    ASSERT_GE(type, 0) << "no such type in the content";
    console.access = 1;
    ASSERT_TRUE(open(line("mon") + "waitbox \"monster\"\n" + line(monster[type].name) + "wait 5\nkey Escape\n"
                     "waitbox \"Debug Console (-1)\"\n" + line("exit")));
    // Standard output is caught only while the console runs, and taken back before the checks.
    testing::internal::CaptureStdout();
    debugconsole(-1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(SeamDone());
    EXPECT_NE(out.find("Fly, "), std::string::npos) << out;
    EXPECT_NE(out.find("FR " + std::to_string(fr) + "%, "), std::string::npos) << out;
    std::string l = log();
    // The name has to stand on a line of its own; elsewhere in the log it may be part of other
    // text.
    std::string name = std::string("\n") + monster[type].name + "\n";
    size_t at = l.find(name);
    ASSERT_NE(at, std::string::npos);
    size_t prev = at;
    for (const char *k : {"Hit Points ", "Protection ", "Morale ", "Magic Resistance ", "Encumbrance ", "Spec: ",
                          "Weapon: "}) {
        // Each label is searched from where the one before was found, so the order is checked too.
        // A missing label leaves prev where it is, and the rest are still checked.
        size_t p = l.find(k, prev);
        EXPECT_NE(p, std::string::npos) << k;
        if (p != std::string::npos) prev = p;
    }
}

// Picks the first named type that has a fixed level in one of the paths 0 to 8, then looks for
// that level in the description.
TEST_F(Console, ACommanderIsDescribedWithHisMagicAndLeavesNoUnitBehind)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    // A type with a fixed path level among its innate magic.
    int type = -1, path = -1;
    for (int m = 0; m < monsterend() && type < 0; m++) {
        if (!monster[m].name[0] || monmagic(m, 55) <= 0) continue;
        for (int p = 0; p <= 8 && type < 0; p++)
            if (monmagic(m, p) > 0) type = m, path = p;
    }
    ASSERT_GE(type, 0) << "no such type in the content";
    // Counts the living units of nation 37, once before and once after, as the fixture game may
    // already have some.
    auto shown = [] {
        int n = 0;
        for (int u = 0; u <= highestunit; u++) n += unit[u].hp > 0 && unit[u].owner == 37;
        return n;
    };
    int before = shown();
    console.access = 1;
    // The type is given by its number here; the monster test types a name into the same question.
    ASSERT_TRUE(open(line("com") + "waitbox \"monster\"\n" + line(std::to_string(type)) + "wait 5\nkey Escape\n"
                     "waitbox \"Debug Console (-1)\"\n" + line("exit")));
    testing::internal::CaptureStdout();
    debugconsole(-1);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_TRUE(SeamDone());
    // The path's number picks its letter: path 2 at level 3 is looked for as "W3".
    std::string expect = std::string(1, "FAWESDNBH"[path]) + std::to_string(monmagic(type, path));
    EXPECT_NE(out.find(expect), std::string::npos) << out;
    EXPECT_NE(log().find("Magic: "), std::string::npos);
    EXPECT_EQ(shown(), before) << "the commander made to be shown stayed";
}

// The three headings must come in this order, and the totals must match the sizes of the content
// tables.
TEST_F(Console, TheDescriptionCheckListsEachTableAndItsCounts)
{
    console.access = 1;
    consoleline("missingdescriptions");
    std::string l = log();
    size_t m = l.find("-- Monsters --\n"), s = l.find("-- Spells --\n"), i = l.find("-- Items --\n");
    ASSERT_NE(m, std::string::npos);
    ASSERT_NE(s, std::string::npos);
    ASSERT_NE(i, std::string::npos);
    EXPECT_LT(m, s);
    EXPECT_LT(s, i);
    char stats[120];
    size_t at = l.find("Statistics, Monsters: ");
    ASSERT_NE(at, std::string::npos);
    int mons = 0, spells = 0, items = 0, sites = 0;
    // All four numbers must be read, or the comparison below would use the zeros they started
    // with.
    ASSERT_EQ(sscanf(l.c_str() + at, "Statistics, Monsters: %d Spells: %d Items: %d Sites: %d", &mons, &spells, &items,
                     &sites),
              4);
    snprintf(stats, sizeof stats, "%d %d %d", mons, items, sites);
    // The item and site totals are one below the ends of their tables, but the monster total
    // equals its end.
    EXPECT_EQ(std::string(stats), std::to_string(MONSTEREND) + " " + std::to_string(ITEMEND - 1) + " " +
                                      std::to_string(SITEEND - 1));
    EXPECT_GT(spells, 0);
}

// Reads the sizes from the log and follows them round: the picture's size goes in, what comes out
// of the compressor goes into the decompressor, and the picture's size must come out again.
TEST_F(Console, TheCompressorCheckRoundTripsTheBorderPicture)
{
    console.access = 1;
    consoleline("lzhtest");
    std::string l = log();
    int size = filesize("%s/guiborder1.tga", datapath);
    ASSERT_GT(size, 0);
    int a = 0, b = 0, c = 0, d = 0;
    size_t at = l.find("Compressed ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(sscanf(l.c_str() + at, "Compressed %d to %d bytes", &a, &b), 2);
    at = l.find("Decompressed ");
    ASSERT_NE(at, std::string::npos);
    ASSERT_EQ(sscanf(l.c_str() + at, "Decompressed %d to %d bytes", &c, &d), 2);
    EXPECT_EQ(a, size);
    EXPECT_EQ(b, c);
    EXPECT_EQ(d, size);
    // The result has to be smaller than the picture, so storing it unchanged would not pass.
    EXPECT_LT(b, size);
    EXPECT_EQ(l.find("Error at"), std::string::npos);
}

// The same fight follows two different visits to the editor, one left at once and one with much
// done in it. Whatever the editor draws from the random numbers or changes in the land must be
// undone when it closes, or the checks would differ.
TEST_F(Console, ABattleAfterTheBattlegroundEditorFightsTheSameWhateverTheEditorDid)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    std::vector<int32_t> seeds(vcrseeds, vcrseeds + VCRSEEDS);
    int seedpos = vcrseedpos;
    // The editor left at once, and the editor made to draw: battlegrounds
    // made, trees planted, houses put, the coldness changed.
    const char *visits[] = {
        "key Escape\n",
        "clickid 2\nclickid 4\nclickid 2\nkey space\nkey H\nclick 160 130\nclick 200 130\nkey space\nwait 2\n"
        "clickid 30\nwaitbox \"Enter new coldness value (-3 to 3)\"\ntype \"2\"\nkey Return\n"
        "waitbox \"Battleground Editor\"\nkey Escape\n",
    };
    std::vector<Fought> after;
    for (const char *v : visits) {
        SCOPED_TRACE(v);
        loadfixtureturn();
        console = consolerec{};
        console.access = 1;
        std::copy(seeds.begin(), seeds.end(), vcrseeds);
        vcrseedpos = seedpos;
        // Seeded before the editor and not after it, so that random numbers used up by the visit
        // would show in the battle.
        seedrnd(99);
        settings.textonly = 0;
        win = std::make_unique<ScriptedWindow>(std::string("waitbox \"Battleground Editor\"\n") + v);
        ASSERT_TRUE(win->open);
        BattlegroundEditor();
        EXPECT_TRUE(SeamDone());
        // The window is closed before the fight, so both battles are fought unseen.
        win.reset();
        consoleline("fight");
        after.push_back(fought());
    }
    ASSERT_NE(after[0].checks[0], 0) << "no battle was fought";
    EXPECT_EQ(after[0].winner, after[1].winner);
    EXPECT_EQ(after[0].checks, after[1].checks);
}

// "bug" and "quit" typed into the console the Main Menu's '!' opens.
struct endcase {
    const char *line;
    int status;
    const char *said;  // in the standard error, or null: nothing
};

// Runs the whole program, since these two words end it and would end the tests as well. Every row
// has a scratch directory of its own.
TEST(ConsoleInTheProgram, BugAndQuitEndTheProgram)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    const endcase cases[] = {{"bug", 1, "Someone wrote 'bug' in the console"}, {"quit", 0, nullptr}};
    for (const endcase &c : cases) {
        SCOPED_TRACE(c.line);
        ScratchDir d;
        ScriptRun r = RunScripted(std::string("waitbox \"Main Menu\"\nkey !\nwaitbox \"Debug Console (-1)\"\ntype \"") +
                                      c.line + "\"\nkey Return\n",
                                  "--maxfps 200", "SOV3_SEED=1");
        EXPECT_EQ(r.status, c.status) << r.err;
        // The message for "bug" may be in any of the three outputs. For "quit" only the standard
        // error is searched, and it must not mention the console.
        if (c.said) EXPECT_NE((r.err + r.out + r.log).find(c.said), std::string::npos) << r.err;
        if (!c.said) EXPECT_EQ(r.err.find("console"), std::string::npos) << r.err;
    }
}

}  // namespace
