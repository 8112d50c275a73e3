// The magic screens in the window, driven through the script seam on the
// fixture game: the spell card, a school's list with its lasting filter and
// scroll memory, the caster's list in both modes, the research screen's
// gauges and keys, the list of schools and the key help.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/item.h"
#include "core/content/spells.h"
#include "core/rules/research.h"
#include "core/rules/schools.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "host/magic/research.h"
#include "ui/magic/choosespell.h"
#include "ui/magic/research.h"
#include "ui/magic/schoolspells.h"
#include "ui/magic/spellcard.h"
#include "ui/magic/spellrows.h"
#include "ui/tests/magicrows.h"
#include "ui/toolkit/gui.h"

namespace {

// Runs the magic screens for real, with a script in the player's place. A test queues its script
// first and then calls the screen's function, which returns when the script has closed the screen.
// A mark in the script runs onmark while the box is still up, so live areas are checked there,
// whereas dumps are files read back after the call. openwindow and closewindow put the shared
// globals (filters, scroll, wheel, guistate, onmark) in a known state around a test. The fixtures
// differ in what they set up: a small spell table, a caster with a book, a fixed research total,
// or a game that goes through hosting.
std::function<void(const char *)> onmark;

// The window the screens run in, over whatever game the test has loaded.
void openwindow(std::unique_ptr<ScriptedWindow> &win)
{
    openfixturewindow(win);
    // A fatal failure inside openfixturewindow returns from that function alone, so it has to be
    // asked for here before the rest goes on.
    if (::testing::Test::HasFatalFailure()) return;
    SetBoxFade(0);
    for (int i = 0; i < 3; i++) ResetListScroll(i);
    // All ones means no filter. The array outlives a screen, so a filter left by one test would
    // hide rows from the next.
    for (int &f : schoolfilter) f = 1;
    // The lambda captures nothing and looks up the global onmark at every mark, so a test can give
    // onmark a new handler between two scripts without installing seammark again.
    seammark = [](const char *name) {
        if (onmark) onmark(name);
    };
}

// May be called twice, or with no window at all: a null win skips the frame and the rest only
// resets globals. TearDown after a skipped SetUp and ResearchTurn's early close both depend on
// this.
void closewindow(std::unique_ptr<ScriptedWindow> &win)
{
    if (win) RunScreen(0, 0);  // the last click's button goes up
    seammark = nullptr;
    // The handlers hold references to a test's local variables, so none may stay behind for a
    // later test to call.
    onmark = nullptr;
    for (int &f : schoolfilter) f = 1;
    win.reset();
    // The wheel's count outlives the window: the next test's box would
    // take it as turns of its own.
    mouse.wheel = 0;
    guistate = guistaterec{};
}

class MagicScreen : public MagicGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        // GTEST_SKIP leaves just this function. A derived SetUp therefore asks IsSkipped() before
        // it goes on, and TearDown still runs, with win null and saved empty, so no table is
        // copied back.
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        MagicGame::SetUp();
        if (HasFatalFailure()) return;
        openwindow(win);
    }
    void TearDown() override
    {
        // The window goes first: closewindow may run one more frame, and the game and the test's
        // spell table should still be in place for it.
        closewindow(win);
        MagicGame::TearDown();
    }
    static void script(const std::string &s) { SeamScript(s.c_str()); }
    // The script ran to its end: the frame that lets the last click's
    // button go up included.
    static bool finished()
    {
        RunScreen(0, 0);
        return SeamDone();
    }
    // When a name was dumped more than once the last dump counts. A script that never got to its
    // dump gives a default Dump, so back() is not called on an empty vector.
    static Dump dumped(const std::string &path)
    {
        std::vector<Dump> d = ReadDumps(path);
        return d.empty() ? Dump{} : d.back();
    }
    // The live areas' texts.
    static std::set<std::string> texts()
    {
        std::set<std::string> t;
        // areas is the last index, not a count, hence the <=. Entries without height are not live
        // and are passed over. The set folds equal texts into one, which is why the tests compare
        // count() with 0 or 1.
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].text[0]) t.insert(area[i].text);
        return t;
    }
    // The first live area with exactly this text, or null. It points into the screen's own array,
    // so use it inside a mark handler, while that screen is still up.
    static const guiarea *find(const char *text)
    {
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && strcmp(area[i].text, text) == 0) return &area[i];
        return nullptr;
    }
    // The box lies on the screen and every clickable area inside it.
    static void onscreen(const Dump &d)
    {
        EXPECT_GE(d.x, 0);
        EXPECT_GE(d.y, 0);
        EXPECT_LE(d.x + d.w, 800);
        EXPECT_LE(d.y + d.h, 600);
        for (const DumpArea &a : d.areas) {
            // Areas with an id of 0 or less cannot be clicked, and those of another group are not
            // held to the box either.
            if (a.id <= 0 || a.group != 0) continue;
            // The sides may overhang by 40 units: a box at x 100 and 300 wide accepts areas from
            // 60 to 440. Height is not checked for the areas.
            EXPECT_GE(a.x, d.x - 40) << a.text;
            EXPECT_LE(a.x + a.w, d.x + d.w + 40) << a.text;
        }
    }
};

// ---- The card.

TEST_F(MagicScreen, CardShowsItsLinesAndDescription)
{
    int s = name2spell("Fireball");
    script("waitbox \"Fireball\"\ndump card\nwait 1\nclickon \"Exit\"\n");
    spellcard(s);
    EXPECT_TRUE(finished());
    Dump d = dumped(win->dump("card"));
    EXPECT_EQ(d.title, "Fireball");
    onscreen(d);
    for (const std::string &l : cardlines(s)) {
        // A line counts as drawn with or without its last blank; no more than one blank is taken
        // off.
        std::string trimmed = l.back() == ' ' ? l.substr(0, l.size() - 1) : l;
        EXPECT_TRUE(d.find(l) || d.find(trimmed)) << "no \"" << l << "\"";
    }
    std::string descr = spelldescr[getspldscr(s)];
    bool found = false;
    // rfind with position 0 is a "starts with" test. At most 20 characters of the drawn text are
    // compared, so it need not hold the whole description.
    for (const DumpArea &a : d.areas)
        if (!a.text.empty() && descr.rfind(a.text.substr(0, 20), 0) == 0) found = true;
    EXPECT_TRUE(found) << descr;
    ASSERT_TRUE(d.find("Exit"));
    EXPECT_EQ(d.find("Exit")->id, 1);
    // Nothing for no spell; a spell past the table warns and shows nothing.
    int drawn = frame.drawn;
    // No script is queued for these two calls, so they have to return by themselves; the unchanged
    // frame count shows that nothing was drawn.
    spellcard(-1);
    // MAXSPELL is 1200, which makes this spell 1203, the number the warning in the log must name.
    spellcard(MAXSPELL + 3);
    EXPECT_EQ(frame.drawn, drawn);
    EXPECT_NE(slurp("log.txt").find("***** Warning: spellcard: spell 1203"), std::string::npos);
}

// ---- A school's list.

class SchoolScreen : public MagicScreen {
public:
    void SetUp() override
    {
        MagicScreen::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // This has to come before the at() calls, because it makes rows 0 to 9 anew. Rows 0, 8 and
        // 9 keep SCH_NONE and so stay out of the Conjuration list.
        smalltable(10);
        auto at = [](int r, const char *n, int level, int path, int l1 = 1) {
            make(r, n, [&](spellrow &s) {
                s.school = SCH_CONJURATION, s.researchlevel = int8_t(level), s.path[0] = int8_t(path);
                s.pathlevel[0] = int8_t(l1);
            });
        };
        at(1, "Fire One", 0, PATH_FIRE, 2);
        at(2, "Fire Two", 0, PATH_FIRE);
        at(3, "Air One", 0, PATH_AIR);
        at(4, "Holy One", 1, PATH_HOLY);
        at(5, "Earth Three", 3, PATH_EARTH, 3);
        at(6, "Only Five", 1, PATH_DEATH);
        // The two restricted rows differ in fxval. For FIXHUMAN the row with 105 is left out and
        // the one with 100 is shown in blue; for nation -1 the row with 105 is shown in blue too.
        spell[6].fxid[0] = 278, spell[6].fxval[0] = 105;
        at(7, "Only Zero", 2, PATH_DEATH);
        spell[7].fxid[0] = 278, spell[7].fxval[0] = 100;
    }
    // Keeps just the seven names made in SetUp, so that headers, buttons and path texts on the
    // screen do not disturb the comparison of whole sets.
    static std::set<std::string> spells()
    {
        std::set<std::string> t;
        for (const std::string &x : texts())
            for (const char *n : {"Fire One", "Fire Two", "Air One", "Holy One", "Earth Three", "Only Five", "Only Zero"})
                if (x == n) t.insert(x);
        return t;
    }
};

TEST_F(SchoolScreen, LevelsFromTheLimitHalfSeenRestrictedHiddenOrBlue)
{
    std::set<std::string> seen;
    onmark = [&](const char *) {
        seen = spells();
        const guiarea *one = find("Fire One"), *three = find("Earth Three"), *zero = find("Only Zero");
        // Inside a handler an ASSERT leaves the handler, not the test. Here it keeps the null
        // pointers from being followed; the script and the test go on.
        ASSERT_TRUE(one && three && zero);
        EXPECT_EQ(one->a, 1);
        // Earth Three has researchlevel 3 and the list is opened with limit 3, so the limit itself
        // already counts as half seen.
        EXPECT_EQ(three->a, 0.5f);
        EXPECT_EQ(zero->r, 0.5f);
        EXPECT_EQ(zero->b, 1.0f);
        EXPECT_EQ(zero->a, 1);  // level 2 is below the limit
        // The marks of the required levels: two fire, three earth at half.
        int fire = 0, earth = 0;
        for (int i = 0; i <= areas; i++) {
            if (area[i].h <= 0 || area[i].sprfile != MISCFILE) continue;
            if (area[i].sprnr == PATHMARK + PATH_FIRE) fire++;
            if (area[i].sprnr == PATHMARK + PATH_EARTH) {
                earth++;
                EXPECT_EQ(area[i].a, 0.5f);
                EXPECT_LT(area[i].w, 9.0f);
            }
        }
        // Fire One asks for level 2 and Fire Two for level 1, which makes three fire marks; the
        // three earth marks are Earth Three's alone.
        EXPECT_EQ(fire, 3);
        EXPECT_EQ(earth, 3);
        // The level headers do not depend on the spells: no row of this table is of level 9, yet
        // its header is there.
        ASSERT_TRUE(find("Level 0") && find("Level 9"));
    };
    script("waitbox \"Conjuration\"\nmark a\ndump list\nwait 1\nclickon \"Exit\"\n");
    schoolspells(FIXHUMAN, SCH_CONJURATION, 3);
    EXPECT_TRUE(finished());
    EXPECT_EQ(seen, (std::set<std::string>{"Fire One", "Fire Two", "Air One", "Holy One", "Earth Three", "Only Zero"}));
    onscreen(dumped(win->dump("list")));

    onmark = [&](const char *) {
        seen = spells();
        ASSERT_TRUE(find("Only Five"));
        EXPECT_EQ(find("Only Five")->b, 1.0f);
        // The others in the text colour.
        EXPECT_EQ(find("Fire One")->r, box.textcol[0]);
        EXPECT_EQ(find("Fire One")->b, box.textcol[2]);
    };
    script("waitbox \"Conjuration\"\nmark a\nwait 1\nkey Escape\n");
    // Nation -1 stands for no nation, so no restricted spell is hidden, and a limit of 100 is
    // above all the levels in the table.
    schoolspells(-1, SCH_CONJURATION, 100);
    EXPECT_TRUE(finished());
    EXPECT_EQ(seen.count("Only Five"), 1u);
}

TEST_F(SchoolScreen, FilterKeysAndTheFilterKeptForTheNextVisit)
{
    std::vector<std::set<std::string>> seen;
    onmark = [&](const char *) { seen.push_back(spells()); };
    // The wait between a key and its mark lets the list be rebuilt and drawn; without it the
    // handler could still read the areas of the old list.
    script("waitbox \"Conjuration\"\nkey f\nwait 1\nmark fire\nkey f\nwait 1\nmark all\nkey a\nwait 1\nmark air\n"
           "clickon \"Exit\"\n");
    schoolspells(FIXHUMAN, SCH_CONJURATION, 100);
    EXPECT_TRUE(finished());
    ASSERT_EQ(seen.size(), 3u);
    // Holy One stays under the fire filter and under the air filter below, while the rows of the
    // other paths go.
    EXPECT_EQ(seen[0], (std::set<std::string>{"Fire One", "Fire Two", "Holy One"}));
    // The same key pressed a second time takes its filter off again.
    EXPECT_EQ(seen[1], (std::set<std::string>{"Fire One", "Fire Two", "Air One", "Holy One", "Earth Three", "Only Zero"}));
    EXPECT_EQ(seen[2], (std::set<std::string>{"Air One", "Holy One"}));

    // Left and opened again, even for another school: the air filter holds.
    seen.clear();
    script("waitbox \"Conjuration\"\nmark again\nkey *\nwait 1\nmark cleared\nkey a\nwait 1\nclickon \"Exit\"\n");
    schoolspells(-1, SCH_CONJURATION, 100);
    EXPECT_TRUE(finished());
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], (std::set<std::string>{"Air One", "Holy One"}));
    // All seven this time: the list was opened for nation -1, so Only Five is not hidden as it is
    // for FIXHUMAN above.
    EXPECT_EQ(seen[1].size(), 7u);
    // Leaving the screen does not touch the array: the last key was a, and its single 1 is still
    // there after the call.
    EXPECT_EQ(std::vector<int>(schoolfilter, schoolfilter + NFILTERS), (std::vector<int>{0, 1, 0, 0, 0, 0, 0, 0}));
}

TEST_F(SchoolScreen, ClickOpensTheCardAndReturnsToTheList)
{
    // One call of schoolspells covers the whole script. Each waitbox for "Conjuration" after a
    // card or the key help shows that closing the inner box came back to the list and did not end
    // it.
    script("waitbox \"Conjuration\"\nclickon \"Fire One\"\nwaitbox \"Fire One\"\nwait 1\nclickon \"Exit\"\n"
           "waitbox \"Conjuration\"\nclickon \"Air One\" right\nwaitbox \"Air One\"\ndump card\nwait 1\n"
           "key Return\nwaitbox \"Conjuration\"\nkey ?\nwaitbox \"Keyboard Commands\"\ndump keys\nwait 1\nkey ?\n"
           "waitbox \"Conjuration\"\nkey space\n");
    schoolspells(FIXHUMAN, SCH_CONJURATION, 100);
    EXPECT_TRUE(finished());
    Dump card = dumped(win->dump("card"));
    // The row sets no area of effect, so this line comes from the defaults that make() starts
    // from.
    EXPECT_TRUE(card.find("Area of Effect: One person"));
    Dump keys = dumped(win->dump("keys"));
    for (const char *l : {"Filters", "f = view fire magic only", "a = view air magic only", "w = view water magic only",
                          "e = view earth magic only", "s = view astral magic only", "d = view death magic only",
                          "n = view nature magic only", "b = view blood magic only", "* = clear filter", "exit"})
        EXPECT_TRUE(keys.find(l)) << l;
    EXPECT_EQ(keys.find("exit")->id, 999);
}

// The list keeps its place over a card and the key help, starts at the top
// after a filter key and whenever it is opened.
TEST_F(MagicScreen, SchoolListKeepsItsScrollBetweenRebuilds)
{
    // The second f takes the filter off, since it would outlast the screen and shorten the list
    // opened next. The last wheel leaves the list scrolled, so the 0 found on reopening is a real
    // reset and not just what was left.
    script("waitbox \"Conjuration\"\ndump top\nwait 1\nwheel -4\nwait 2\ndump down\nwait 1\nkey ?\n"
           "waitbox \"Keyboard Commands\"\nwait 1\nkey ?\nwaitbox \"Conjuration\"\nwait 1\ndump back\nwait 1\nkey f\n"
           "wait 1\ndump filtered\nwait 1\nkey f\nwait 1\n"
           "wheel -4\nwait 2\nkey Escape\n");
    schoolspells(-1, SCH_CONJURATION, 100);
    EXPECT_TRUE(finished());
    Dump top = dumped(win->dump("top")), down = dumped(win->dump("down")), back = dumped(win->dump("back")),
         filtered = dumped(win->dump("filtered"));
    EXPECT_EQ(top.scroll, 0);
    EXPECT_GT(down.scroll, 0);
    EXPECT_EQ(back.scroll, down.scroll);
    EXPECT_EQ(filtered.scroll, 0);
    // Opened again it starts at the top.
    script("waitbox \"Conjuration\"\ndump again\nwait 1\nkey Escape\n");
    schoolspells(-1, SCH_CONJURATION, 100);
    EXPECT_EQ(dumped(win->dump("again")).scroll, 0);
}

// Over the world map the wheel turns the map too, and the frame says so with
// a 0: the lists take it as no answer and stay.
TEST_F(MagicScreen, ListsStayWhenTheMapBehindMoves)
{
    RunScreen(0, 6);
    // The waitbox after the wheel is the check: if the wheel had closed the list, the script would
    // not get past it and finished() would be false.
    script("waitbox \"Conjuration\"\nwheel -2\nwait 2\nwheel 2\nwait 2\nwaitbox \"Conjuration\"\nkey Escape\n");
    schoolspells(-1, SCH_CONJURATION, 100);
    EXPECT_TRUE(finished());
    EXPECT_EQ(frame.lastdrawnmode, 6);
    script("waitbox \"Choose a spell\"\nwheel -2\nwait 2\nwaitbox \"Choose a spell\"\nkey Escape\n");
    EXPECT_EQ(choosespell("Choose a spell", caster, 0), NOSPELL);
    EXPECT_TRUE(finished());
    script("waitbox \"Magic Schools\"\nwheel -2\nwait 2\nwaitbox \"Magic Schools\"\nkey Escape\n");
    viewschools();
    EXPECT_TRUE(finished());
}

TEST_F(MagicScreen, SchoolsOpenTheirWholeLists)
{
    bool half = false;
    int lines = 0;
    onmark = [&](const char *) {
        for (int i = 0; i <= areas; i++) {
            // A spell's row has ROW_SPELL plus a number below MAXSPELL as its id, so the range
            // leaves out headers and buttons.
            if (area[i].h <= 0 || area[i].id < ROW_SPELL || area[i].id >= ROW_SPELL + MAXSPELL) continue;
            lines++;
            if (area[i].a < 1) half = true;
        }
    };
    script("waitbox \"Magic Schools\"\ndump schools\nwait 1\nclickon \"Thaumaturgy\"\nwaitbox \"Thaumaturgy\"\n"
           "mark list\nkey Escape\nwaitbox \"Magic Schools\"\nclickon \"Exit\"\n");
    viewschools();
    EXPECT_TRUE(finished());
    Dump d = dumped(win->dump("schools"));
    for (int s = 0; s < NSCHOOLS; s++) {
        ASSERT_TRUE(d.find(schoolname[s])) << schoolname[s];
        EXPECT_EQ(d.find(schoolname[s])->id, 10 + s);
    }
    EXPECT_FALSE(d.find("Divine"));
    // The content's own table is in use here, so the number of rows gets a loose lower bound and
    // no exact count.
    EXPECT_GT(lines, 5);
    // No row at half alpha means that the list opened from here has no research limit cutting into
    // it.
    EXPECT_FALSE(half);
}

// ---- The caster's list.

class SpellChoice : public MagicScreen {
public:
    // Rows 1100 to 1104 fit in the table's 1200. The content's other rows stay as they are, which
    // the item test needs when it looks through the table for a ritual.
    static constexpr int B = 1100;
    void SetUp() override
    {
        MagicScreen::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Fire 2 and air 1 decide every case below. Blaze (fire 3) and Fire Ritual (fire 4) are
        // beyond him, while Spark and Small Ritual (fire 2, just enough) are not. The battle list
        // greys Blaze but still returns it; the ritual list refuses Fire Ritual.
        levels({{PATH_FIRE, 2}, {PATH_AIR, 1}});
        make(B + 0, "Spark", [](spellrow &s) { s.path[0] = PATH_FIRE, s.fatiguecost = 100; });
        make(B + 1, "Blaze", [](spellrow &s) { s.path[0] = PATH_FIRE, s.pathlevel[0] = 3; });
        make(B + 2, "Gust", [](spellrow &s) { s.school = SCH_NATIONAL, s.path[0] = PATH_AIR; });
        make(B + 3, "Fire Ritual", [](spellrow &s) {
            s.school = SCH_THAUMATURGY, s.effect = 10020, s.path[0] = PATH_FIRE, s.pathlevel[0] = 4;
        });
        make(B + 4, "Small Ritual", [](spellrow &s) {
            s.school = SCH_THAUMATURGY, s.effect = 10021, s.path[0] = PATH_AIR, s.path[1] = PATH_FIRE,
            s.pathlevel[1] = 2;
        });
        book({B, B + 1, B + 2, B + 3, B + 4});
        // Eight different amounts, 31 to 38, so that "31" and "38" on the screen can only be the
        // first and last of the treasury. The ritual list shows them and the battle list does not.
        for (int k = 0; k < 8; k++) kingdom[FIXHUMAN].treasury[k] = int16_t(31 + k);
    }
    int choose(int ritual, const std::string &s)
    {
        script(s);
        int r = choosespell("Choose a spell", caster, ritual);
        EXPECT_TRUE(finished()) << s;
        return r;
    }
};

TEST_F(SpellChoice, BattleSpellsChosenGreyOrNotExitGivesNone)
{
    std::set<std::string> seen;
    onmark = [&](const char *) {
        seen = texts();
        const guiarea *blaze = find("Blaze"), *spark = find("Spark");
        ASSERT_TRUE(blaze && spark);
        EXPECT_EQ(blaze->r, 0.5f);
        EXPECT_EQ(blaze->g, 0.5f);
        EXPECT_EQ(spark->r, box.textcol[0]);
        // If the normal text colour were 0.5 as well, the grey of Blaze could not be told from it
        // and the checks above would prove nothing.
        EXPECT_NE(box.textcol[0], 0.5f);
        ASSERT_GE(spark->tooltip, 0);
        // Spark's fatiguecost of 100 shows as one gem of its path.
        EXPECT_STREQ(TooltipText(spark->tooltip), "Spark, 1 fire gem");
    };
    EXPECT_EQ(choose(0, "waitbox \"Choose a spell\"\nmark a\ndump list\nwait 1\nclickon \"Blaze\"\n"), B + 1);
    for (const char *t : {"Evocation", "Other", "Spark", "Blaze", "Gust", "Exit"}) EXPECT_EQ(seen.count(t), 1u) << t;
    for (const char *t : {"Fire Ritual", "Small Ritual", "31"}) EXPECT_EQ(seen.count(t), 0u) << t;
    onscreen(dumped(win->dump("list")));
    EXPECT_EQ(choose(0, "waitbox \"Choose a spell\"\nclickon \"Exit\"\n"), NOSPELL);
    EXPECT_EQ(choose(0, "waitbox \"Choose a spell\"\nkey Escape\n"), NOSPELL);
    EXPECT_EQ(choose(0, "waitbox \"Choose a spell\"\nclickon \"Gust\"\n"), B + 2);
}

TEST_F(SpellChoice, RitualTooComplexKeepsTheList)
{
    dbglevel = 1;
    std::set<std::string> seen;
    onmark = [&](const char *) { seen = texts(); };
    // The refused click does not end choosespell: the message is answered, the list comes back,
    // and the call returns with the second choice.
    EXPECT_EQ(choose(1, "waitbox \"Choose a spell\"\nclickon \"Fire Ritual\"\nwaittext \"Ok\"\ndump message\n"
                        "wait 1\nclickon \"Ok\"\nwaitbox \"Choose a spell\"\nwait 1\nmark after\nwait 1\n"
                        "clickon \"Small Ritual\"\n"),
              B + 4);
    EXPECT_NE(slurp("log.txt").find("The ritual is too\ncomplex for this mage"), std::string::npos);
    Dump message = dumped(win->dump("message"));
    EXPECT_TRUE(message.find("The ritual is too\ncomplex for this mage")) << "the message box";
    for (const char *t : {"Thaumaturgy", "Fire Ritual", "Small Ritual", "31", "38"}) EXPECT_EQ(seen.count(t), 1u) << t;
    EXPECT_EQ(seen.count("Spark"), 0u);
}

TEST_F(SpellChoice, ItemRitualWhateverTheLevels)
{
    int rit = -1;
    // Asks for a first path level above 2, more than the caster has in any path, so that his own
    // levels could not be what lets him choose this ritual.
    for (int s = 1; s < countspells() && rit < 0; s++)
        if (spell[s].effect >= EFF_RITUAL && spell[s].pathlevel[0] > 2 && spell[s].path[0] >= 0) rit = s;
    ASSERT_GT(rit, 0);
    int it = 1;
    while (it < MAXITEM && !(item[it].name && item[it].name[0])) it++;
    // TearDown puts back the spell table but not the items, so the old pointer is kept and
    // restored below. Until then spell1 points into the spell table itself. Nothing between the
    // two may leave the test early.
    const char *keep = item[it].spell1;
    item[it].spell1 = spell[rit].name;
    com[caster].items[0] = int16_t(it);
    std::string name = spell[rit].name;
    int r = choose(1, "waitbox \"Choose a spell\"\nwaittext \"Item spells\"\nclickon \"" + name + "\"\n");
    item[it].spell1 = keep;
    EXPECT_EQ(r, rit);
}

TEST_F(SpellChoice, RightClickOpensTheCardFiltersLastWhileOpen)
{
    std::vector<std::set<std::string>> seen;
    onmark = [&](const char *) { seen.push_back(texts()); };
    EXPECT_EQ(choose(0, "waitbox \"Choose a spell\"\nclickon \"Spark\" right\nwaitbox \"Spark\"\nwait 1\n"
                        "clickon \"Exit\"\nwaitbox \"Choose a spell\"\nkey a\nwait 1\nmark air\nclickon \"Exit\"\n"),
              NOSPELL);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].count("Spark"), 0u);
    EXPECT_EQ(seen[0].count("Gust"), 1u);
    seen.clear();
    // Unlike the school lists, this one forgets its filter when it closes: Spark, hidden by the
    // air filter a moment ago, is there again.
    EXPECT_EQ(choose(0, "waitbox \"Choose a spell\"\nmark again\nclickon \"Exit\"\n"), NOSPELL);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].count("Spark"), 1u);
}

// ---- The research screen.

class ResearchScreen : public MagicScreen {
public:
    researchrec &r() { return spellstuff[FIXHUMAN].research; }
    void SetUp() override
    {
        MagicScreen::SetUp();
        if (HasFatalFailure() || IsSkipped()) return;
        // Order 4 is research. The nation's other commanders are taken off it so that the total
        // below is the caster's alone.
        for (int c = 0; c <= highestcom; c++) {
            int u = com[c].unr;
            if (u >= 0 && u < MAXUNITS && unit[u].owner == FIXHUMAN && com[c].hostord == 4) com[c].hostord = 0;
        }
        com[caster].hostord = 4;
        // Makes up the difference to 10: a getresearch of 3 would need a hosta2 of 7. The expected
        // numbers in the test, such as 5 rp for 50 percent, rest on this total.
        com[caster].hosta2 = 10 - getresearch(caster, 0);
        ASSERT_EQ(totalrp(FIXHUMAN), 10);
        for (int s = 0; s < NSCHOOLS; s++) r().pct[s] = 0, r().level[s] = 0, r().points[s] = 0;
        r().pct[0] = 50, r().pct[1] = 50;
        r().level[2] = 1, r().points[2] = 7;
        // A school at level 9 shows as completed, and the screen clears its leftover points: the
        // 40 are 0 afterwards, while the 7 of school 2 stay.
        r().level[3] = 9, r().points[3] = 40;
    }
};

TEST_F(ResearchScreen, RowsGaugeClickKeysAndSchoolList)
{
    // A copy is taken at each mark, because r() refers to the live record and the later keys
    // change it.
    struct seen {
        int pct[NSCHOOLS];
        float pressx;
    };
    std::vector<seen> at;
    std::set<std::string> list;
    float half = 0, full = 0;
    onmark = [&](const char *name) {
        seen s;
        for (int k = 0; k < NSCHOOLS; k++) s.pct[k] = r().pct[k];
        s.pressx = guistate.pressx;
        at.push_back(s);
        if (strcmp(name, "list") == 0) {
            list = texts();
            if (const guiarea *a = find("Level One")) full = a->a;
            if (const guiarea *a = find("Level Two")) half = a->a;
        }
    };
    smalltable(4);
    make(1, "Level One", [](spellrow &s) { s.researchlevel = 1; });
    make(2, "Level Two", [](spellrow &s) { s.researchlevel = 2; });
    make(3, "Elsewhere", [](spellrow &s) { s.school = SCH_BLOOD; });
    // The marks fill at[] in this order: unchosen, bar, plus, minus, list. A school's name has id
    // 10 plus its number and its bar 30 plus it, so 31 is the bar of school 1.
    script("waitbox \"Magic Research\"\ndump start\nwait 1\nkey +\nwait 1\nmark unchosen\n"
           "clickid 31 at 30 5\nwait 1\nmark bar\nkey +\nwait 1\nmark plus\nkey -\nwait 1\nmark minus\n"
           "clickon \"Evocation\"\nwaitbox \"Evocation\"\nmark list\nclickon \"Exit\"\nwaitbox \"Magic Research\"\n"
           "clickon \"Exit\"\n");
    viewresearch(FIXHUMAN);
    EXPECT_TRUE(finished());

    Dump d = dumped(win->dump("start"));
    EXPECT_EQ(d.title, "Magic Research");
    onscreen(d);
    for (int s = 0; s < NSCHOOLS; s++) {
        ASSERT_TRUE(d.find(schoolname[s])) << s;
        EXPECT_EQ(d.find(schoolname[s])->id, 10 + s);
        ASSERT_TRUE(d.findid(30 + s)) << s;
        EXPECT_NEAR(d.findid(30 + s)->w, 100, 0.5);
    }
    std::string left = "\xa4" + std::to_string(nextlevelcost(1) - 7) + " rp left";
    // The literals are split after \xa4 because a hex escape takes in all the hex digits that
    // follow: the 5, the 0 and the C of "Completed" would become part of it.
    for (std::string t : {"\xa4" "5 rp", "\xa4" "0 rp", "level 1", "level 9", "\xa4" "Completed", left.c_str(),
                          "Research speed: 10 rp per turn", "Exit"})
        EXPECT_TRUE(d.find(t) || d.find(t + " ")) << t;
    EXPECT_EQ(r().points[3], 0);
    EXPECT_EQ(r().points[2], 7);

    ASSERT_EQ(at.size(), 5u);
    // '+' with no school chosen does nothing.
    EXPECT_EQ(at[0].pct[0], 50);
    EXPECT_EQ(at[0].pct[1], 50);
    // The bar of school 1 clicked 30 units in: (x - 5) * 100 / 90, school 1 kept.
    int want = int((at[1].pressx - 5) * 100 / 90);
    EXPECT_NEAR(at[1].pressx, 30, 1);
    EXPECT_EQ(at[1].pct[1], want);
    int sum = 0;
    for (int p : at[1].pct) sum += p;
    EXPECT_EQ(sum, 100);
    // '+' steps school 1 to its next point and the others give way.
    EXPECT_GT(at[2].pct[1], at[1].pct[1]);
    // With 10 rp a point is worth 10 percent, so '+' goes from about 27 to 30, a full third point,
    // and '-' to 29, just under it. School 0 takes up the rest, 70 and then 71.
    EXPECT_EQ(at[2].pct[1], 30);
    EXPECT_EQ(at[2].pct[0], 70);
    EXPECT_EQ(at[3].pct[1], 29);
    EXPECT_EQ(at[3].pct[0], 71);
    // The school's list up to the next level.
    EXPECT_EQ(list.count("Level One"), 1u);
    EXPECT_EQ(list.count("Elsewhere"), 0u);
    // Rows are half seen from the limit on, so a full level 1 and a half level 2 mean that the
    // research screen opened the list with limit 2.
    EXPECT_EQ(full, 1.0f);
    EXPECT_EQ(half, 0.5f);
}

// ---- The percentages through a hosted turn.

// The fixture game as the world has it (no table or caster of the test's
// own, which the world would not share), its turn ended as the client ends
// it and read as hosting reads it (endturn).
class ResearchTurn : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        openwindow(win);
    }
    void TearDown() override
    {
        closewindow(win);
        FixtureGame::TearDown();
    }
};

TEST_F(ResearchTurn, GaugeClickReachesHostingWithThePointsShown)
{
    // The human's commanders are mages of the world's own (the starting
    // ones know no magic), and each of them researches this turn.
    changeworld([] {
        int k = 0;
        for (int c = 0; c <= highestcom; c++) {
            int u = com[c].unr;
            // k goes up just for the human's living commanders, so they get paths 0 to 7 in turn
            // and a ninth would start again at 0.
            if (u >= 0 && u < MAXUNITS && unit[u].owner == FIXHUMAN && unit[u].hp > 0) com[c].paths[k++ % 8] = 3;
        }
    });
    if (HasFatalFailure()) return;
    for (int c = 0; c <= highestcom; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].owner != FIXHUMAN || unit[u].hp <= 0) continue;
        com[c].hostord = 4;
        // No extra from the order's values, unlike the research screen's fixture: the points must
        // come from the mages themselves.
        com[c].hosta1 = com[c].hosta2 = com[c].hosta3 = com[c].hosta4 = 0;
    }
    int total = totalrp(FIXHUMAN);
    ASSERT_GE(total, 3);
    researchrec &r = spellstuff[FIXHUMAN].research;
    for (int s = 0; s < NSCHOOLS; s++) r.pct[s] = 0;
    r.pct[0] = 50, r.pct[1] = 50;

    // What the rows show after the click: each school's percentage and the
    // number of its "¤N rp" beside its name.
    int pct[NSCHOOLS], shown[NSCHOOLS];
    float pressx = 0;
    onmark = [&](const char *) {
        pressx = guistate.pressx;
        for (int s = 0; s < NSCHOOLS; s++) {
            pct[s] = r.pct[s];
            // Stays -1 when no matching text is found, which the ASSERT_GE below then reports by
            // the school's name.
            shown[s] = -1;
            const guiarea *name = nullptr;
            for (int i = 0; i <= areas && !name; i++)
                if (area[i].h > 0 && area[i].id == 10 + s) name = &area[i];
            if (!name) continue;
            // The points are a separate area, matched to the school by height: within 2 units of
            // its name's y.
            for (int i = 0; i <= areas; i++) {
                // %n is not counted in sscanf's result, so end above 0 is what tells that " rp"
                // was matched too. Only blanks may follow it: "¤33 rp" passes and "¤33 rp left"
                // does not.
                int n, end = 0;
                const char *t = area[i].text;
                if (area[i].h > 0 && std::fabs(area[i].y - name->y) < 2 && sscanf(t, "\xa4%d rp%n", &n, &end) == 1 &&
                    end > 0 && strspn(t + end, " ") == strlen(t + end))
                    shown[s] = n;
            }
        }
    };
    SeamScript("waitbox \"Magic Research\"\nclickid 32 at 30 5\nwait 1\nmark shown\nclickon \"Exit\"\n");
    viewresearch(FIXHUMAN);
    EXPECT_TRUE(MagicScreen::finished());
    // The handler has already copied what the rows showed, so the window can go before the turn is
    // ended. TearDown's own closewindow then finds win null.
    closewindow(win);

    EXPECT_NEAR(pressx, 30, 1);
    EXPECT_EQ(pct[2], int((pressx - 5) * 100 / 90));
    int sum = 0, rpsum = 0;
    for (int s = 0; s < NSCHOOLS; s++) {
        ASSERT_GE(shown[s], 0) << schoolname[s];
        sum += pct[s];
        rpsum += shown[s];
    }
    EXPECT_EQ(sum, 100);
    // The rows together give out the whole total; no point is lost to rounding the percentages.
    EXPECT_EQ(rpsum, total);
    EXPECT_GT(shown[2], 0);

    endturn();
    // HasFailure also sees the EXPECTs that failed above, so hosting is not compared with numbers
    // already known to be wrong.
    if (HasFailure()) return;
    for (int s = 0; s < NSCHOOLS; s++) EXPECT_EQ(r.pct[s], pct[s]) << schoolname[s];
    // A copy on purpose: r is a reference, and host_research changes that record in place.
    researchrec before = r;
    host_research();
    // What a school gathered: its points now, plus the cost of every level
    // it went up, less its points before.
    for (int s = 0; s < NSCHOOLS; s++) {
        // Example: 2 points before at level 0, 5 gathered, and a level costing 4 leave 3 points at
        // level 1; 3 - 2 + 4 gives the 5 back.
        int got = r.points[s] - before.points[s];
        for (int l = before.level[s]; l < r.level[s]; l++) got += nextlevelcost(l);
        EXPECT_EQ(got, shown[s]) << schoolname[s];
    }
}

}  // namespace
