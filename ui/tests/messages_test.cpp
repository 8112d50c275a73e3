// The message screens driven by a script in the real window on a hand-made
// state: the report list against its dump, a report read deep in a long
// list, the messages menu sending each kind of goods, and one turn that
// carries a gift from the orders file to the receiver.
#include <algorithm>
#include <functional>

#include "core/base/okmsg.h"
#include "core/content/content.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/state/cleargame.h"
#include "core/rules/getters.h"
#include "core/tests/armyworld.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "ui/messages/messages.h"
#include "ui/messages/msgrows.h"
#include "ui/menus/playturn.h"
#include "host/tests/hostgame.h"
#include "ui/tests/toolkitfixture.h"

namespace {

// Runs the message screens from seam scripts in an 800 by 600 window and checks what they return,
// draw and leave in the game's global state. A test on this fixture fills the report store through
// report() or the outgoing slots in pmess, runs a screen through play(), and then reads the dump
// with readrows() or the slots with slots(). Game, settings and toolkit state are globals, so
// SetUp sets them anew and TearDown puts the settings back. The test of a hosted turn does without
// the fixture and repeats the steps of play() by hand.
class MessageScreens : public ArmyWorld {
public:
    // Runs once before the first test of the suite, ahead of the display check in SetUp.
    static void SetUpTestSuite() { loadcontent(); }
    // The copies are taken when the fixture is constructed, before SetUp changes the settings, so
    // TearDown has the right values even after a skip.
    settingsrec keep = settings;
    guistartrec keepstart = guistart;
    std::unique_ptr<ScriptedWindow> win;
    int type = 0;
    void SetUp() override
    {
        // The skip returns from SetUp here, so no window is made; TearDown still runs and finds
        // win empty.
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        ArmyWorld::SetUp();
        strcpyn(datapath, builddata().c_str(), PATHLEN);
        settings.textonly = 0;
        settings.minframems = 0;
        dbglevel = 0;
        win = std::make_unique<ScriptedWindow>("", 800, 600);
        // A fatal failure in SetUp keeps the test body from running, so the tests use win without
        // checking it.
        ASSERT_TRUE(win->open);
        // The reset has to come before the wheel count is stored, since it would wipe that count
        // again.
        guistate = guistaterec{};
        // The wheel's count outlives the windows of earlier tests.
        guistate.lastwheel = GetWheel();
        // With every controller at 0 first, just nations 0 and 1 (as players) and 2 (as a
        // computer) take part. The lists of receivers depend on this; a test that wants more sets
        // them itself.
        for (kingdomrec &k : kingdom) k.controller = 0;
        kingdom[0].controller = kingdom[1].controller = 1;
        kingdom[2].controller = 2;
        strcpyn(kingdom[0].godname, "Orm", sizeof kingdom[0].godname);
        type = newtype();
        // The list test expects turn 31 to read as Fall, season 2, in year 3. Another turn here
        // changes its heading and sprites.
        curturn = 31;
        // Values left by an earlier test must not pass for a go-to asked for in this one.
        gotoland = gotocom = -1;
    }
    void TearDown() override
    {
        win.reset();
        settings = keep;
        guistart = keepstart;
        // A test may hook the script's mark command; a hook left behind would run for the marks of
        // later tests.
        seammark = nullptr;
        ArmyWorld::TearDown();
    }
    // Stores a report and returns its number, which the screens add to row ids such as ROW_READ. A
    // receiver of -2 means everyone. For a battle, value is the seed of the replay and value1 the
    // province.
    static int report(int to, int kind, int value, const char *text, int value1 = 0)
    {
        int m = newmsg(-1, to, kind, value);
        mess[m].value[1] = value1;
        // The text goes through "%s" so that a percent sign in it stays as written, as in "Omens
        // for %s".
        t2msg(m, "%s", text);
        return m;
    }
    // Plays the script into the screen run; the script must be used up.
    static int play(const std::string &script, const std::function<int()> &screen)
    {
        SeamScript(script.c_str());
        // The result is kept before the extra RunScreen, so the caller gets what the screen itself
        // returned.
        int r = screen();
        RunScreen(0, 0);  // lets go of the click that closed it
        EXPECT_TRUE(SeamDone()) << "the screen closed at line " << SeamLine();
        return r;
    }
    std::string dump(const std::string &name) const { return win->dump(name); }
};

// The read rows of a list dump, top to bottom.
std::vector<const DumpArea *> readrows(const Dump &d)
{
    // The pointers lead into d.areas, so the dump has to outlive the returned list.
    std::vector<const DumpArea *> rows;
    for (const DumpArea &a : d.areas)
        if (rowof(a.id, ROW_READ) >= 0) rows.push_back(&a);
    return rows;
}

// One report of each listed kind, with reports that must stay out mixed in, checked by row, by
// picture and by tooltip. Then come the list of another player and the cutting of a long first
// line.
TEST_F(MessageScreens, TheListShowsEachKindWithItsActions)
{
    // The province belongs to nation 4, yet its report must still offer the go-to.
    land[3].owner = 4;
    // The commanders differ in owner: the report on nation 0's own gets a go-to, the one on nation
    // 1's gets none.
    int hero = newcom(type, 0, 2), foreign = newcom(type, 1, 2);
    // msg is the number in the store. actionid is the base to which that number is added, except
    // for ID_RESEARCH, which is used bare.
    struct Row {
        int msg;
        const char *text;
        const char *action;  // "" none
        int actionid;
        bool battle;
    };
    // Initialisers in braces run left to right, so these calls fill the store in table order. Row
    // i of the list is compared with entry i below, so the order matters. Of a text with several
    // paragraphs the list shows the first.
    std::vector<Row> want = {
        {report(0, MSG_PLAIN, 0, "Taxes\n\nThe peasants paid."), "Taxes", "", 0, false},
        {report(0, MSG_LAND, 3, "Unrest in the hills"), "Unrest in the hills", "Goto province", ROW_GOTO, false},
        {report(0, MSG_COM, hero, "Our hero"), "Our hero", "Goto commander", ROW_GOTO, false},
        {report(0, MSG_COM, foreign, "A defector"), "A defector", "", 0, false},
        {report(0, MSG_BATTLE, 77, "Battle at the ford", 3), "Battle at the ford", "Goto province", ROW_BATTLELAND,
         true},
        {report(0, MSG_RESEARCH, 0, "New spells"), "New spells", "View research", ID_RESEARCH, false},
        {report(-2, MSG_PLAIN, 0, "Omens for %s"), "Omens for %s", "", 0, false},
    };
    report(0, MSG_SCOUT, 5, "A note found by key");
    report(0, MSG_HIDDEN, 0, "Hidden");
    // A report without text is listed as "...". It is stored after the two unlisted ones, so the
    // list has to pass over them to reach it.
    want.push_back({report(0, MSG_PLAIN, 0, ""), "...", "", 0, false});
    int others = report(1, MSG_PLAIN, 0, "For the other");

    EXPECT_EQ(play("waitbox \"Messages\"\ndump list\nshot list\nkey Escape\n", [] { return viewmsgs(0, "g"); }),
              -1);
    // The season's sign at both ends of the god's line: Fall, the third.
    std::vector<int> seasons;
    // The global area table still holds the closed list after play(). areas is the last index in
    // use, not a count, hence the <=.
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && area[i].kind == IT_SPRITE && area[i].sprfile == 24) seasons.push_back(area[i].sprnr);
    // For season 2 the sprite looked for is 5 + 2 = 7.
    EXPECT_EQ(std::count(seasons.begin(), seasons.end(), 5 + getseason()), 2);
    EXPECT_EQ(getseason(), 2);
    std::vector<Dump> dumps = ReadDumps(dump("list"));
    ASSERT_EQ(dumps.size(), 1u);
    const Dump &d = dumps[0];
    EXPECT_FLOAT_EQ(d.w, 600);
    EXPECT_NE(d.find("Orm, God of " + std::string(nation[0].name)), nullptr);
    EXPECT_NE(d.find("Fall in the year 3 of the vorquill wars"), nullptr);
    std::vector<const DumpArea *> rows = readrows(d);
    // Eleven reports are stored and eight belong here. The check is fatal because the loop below
    // indexes rows by the table.
    ASSERT_EQ(rows.size(), want.size()) << "the note found by key, the hidden one and the other's are not listed";
    Shot shot = LoadShot(win->shot("list"));
    ASSERT_TRUE(shot.ok());
    Rgb odd{}, even{};
    for (size_t i = 0; i < want.size(); i++) {
        const Row &w = want[i];
        const DumpArea &r = *rows[i];
        SCOPED_TRACE(w.text);
        EXPECT_EQ(r.id, ROW_READ + w.msg) << "in store order";
        EXPECT_EQ(r.text, w.text);
        // The row's other areas, found by their height.
        const DumpArea *icon = nullptr, *action = nullptr, *battle = nullptr, *band = nullptr;
        // Nothing in the dump ties a row's areas together, so those within 1 unit of the row's top
        // count as its own.
        for (const DumpArea &a : d.areas) {
            if (std::abs(a.y - r.y) > 1) continue;
            if (a.kind == 7) icon = &a;
            if (a.kind == 15) band = &a;
            // A row without an action has actionid 0, so for report number 0 the sum would be 0
            // and match areas that have no id; the first test rules those out.
            if (a.id != 0 && a.id == w.actionid + (w.actionid == ID_RESEARCH ? 0 : w.msg)) action = &a;
            if (a.text == "View Battle") battle = &a;
        }
        ASSERT_NE(icon, nullptr);
        EXPECT_NEAR(r.x - icon->x, 40, 1) << "the text at tab 40";
        if (w.action[0]) {
            ASSERT_NE(action, nullptr);
            EXPECT_EQ(action->text, w.action);
            EXPECT_NEAR(action->x - icon->x, 390, 1);
        } else {
            EXPECT_EQ(action, nullptr);
        }
        // A battle row carries two buttons: "Goto province" uses ROW_BATTLELAND, while "View
        // Battle" takes the ROW_GOTO id that other kinds use for their go-to.
        if (w.battle) {
            ASSERT_NE(battle, nullptr);
            EXPECT_EQ(battle->id, ROW_GOTO + w.msg);
            EXPECT_NEAR(battle->x - icon->x, 518, 1);
        } else {
            EXPECT_EQ(battle, nullptr);
        }
        // The second, fourth and further even rows lie on a band.
        EXPECT_EQ(band != nullptr, i % 2 == 1);
        if (band) {
            EXPECT_NEAR(band->w, 600, 1);
        }
        // The sample is a strip 20 wide, starting 4 to the right of the text and 2 inside the
        // row's top and bottom, so that the letters do not colour the mean.
        Rgb c = MeanColour(shot, r.x + r.w + 4, r.y + 2, 20, r.h - 4);
        if (i == 0) odd = c;
        if (i == 1) even = c;
    }
    // Red minus blue measures the tint and not the brightness. The band must exceed the plain row
    // by more than 20.
    EXPECT_GT(even.r - even.b, odd.r - odd.b + 20) << "the band is drawn";
    int tips = 0;
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && rowof(area[i].id, ROW_READ) >= 0) {
            ASSERT_GE(area[i].tooltip, 0) << area[i].text;
            EXPECT_STREQ(TooltipText(area[i].tooltip), "Read entire message");
            tips++;
        }
    // Without this count the loop would also pass if it met no row at all.
    EXPECT_EQ(tips, int(want.size()));

    // A report to everyone is another player's too.
    EXPECT_EQ(play("waitbox \"Messages\"\ndump other\nkey Escape\n", [] { return viewmsgs(1, "g"); }), -1);
    std::vector<Dump> other = ReadDumps(dump("other"));
    ASSERT_EQ(other.size(), 1u);
    std::vector<const DumpArea *> theirs = readrows(other[0]);
    ASSERT_EQ(theirs.size(), 2u);
    // want[6] is the report sent to -2. A row put above it in the table moves this index.
    EXPECT_EQ(theirs[0]->id, ROW_READ + want[6].msg);
    EXPECT_EQ(theirs[1]->id, ROW_READ + others);

    // A long first line shows as much of it as fits 350 units, whole words.
    clearmsgs();
    const std::string line = "The armies of the north crossed the river at dawn and burned every mill on the road";
    int m = report(0, MSG_PLAIN, 0, (line + "\n\nMore").c_str());
    EXPECT_EQ(play("waitbox \"Messages\"\ndump long\nkey Escape\n", [] { return viewmsgs(0, "g"); }), -1);
    std::vector<Dump> longdump = ReadDumps(dump("long"));
    ASSERT_EQ(longdump.size(), 1u);
    const DumpArea *first = longdump[0].findid(ROW_READ + m);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(first->w, 350.5f);
    // The lower bound catches a text cut much shorter than the 350 units allow.
    EXPECT_GT(first->w, 250) << first->text;
    // rfind from position 0 can match only at the start, so this asks whether the shown text
    // begins the line.
    EXPECT_EQ(line.rfind(first->text, 0), 0u) << first->text;
    // The character after the cut must be a space. A line shown whole would fail too, as the
    // character there is the terminator.
    EXPECT_EQ(line[first->text.size()], ' ') << "cut at a word: " << first->text;
}

// Opening a report replaces the list on the screen, so the list has to be rebuilt at the same
// scroll position after Escape.
TEST_F(MessageScreens, AReportReadDeepInALongListLeavesTheListWhereItWas)
{
    for (int i = 0; i < 300; i++) report(0, MSG_PLAIN, 0, ("Report " + std::to_string(i) + "\n\nIts body").c_str());
    // Scrolled to the end (the window's queue takes 64 wheel steps at a
    // time), the 290th is on the page.
    EXPECT_EQ(play("waitbox \"Messages\"\nwheel -60\nwheel -60\nwheel -60\nwheel -60\nwait 1\ndump before\nwait 1\nclickon \"Report 290\"\n"
                   "waittext \"Its body\"\nkey Escape\nwaitbox \"Messages\"\ndump after\nkey Escape\n",
                   [] { return viewmsgs(0, "g"); }),
              -1);
    std::vector<Dump> dumps = ReadDumps(dump("before")), again = ReadDumps(dump("after"));
    ASSERT_EQ(dumps.size(), 1u);
    ASSERT_EQ(again.size(), 1u);
    std::vector<const DumpArea *> before = readrows(dumps[0]), after = readrows(again[0]);
    ASSERT_FALSE(before.empty());
    ASSERT_FALSE(after.empty());
    EXPECT_GT(rowof(before[0]->id, ROW_READ), 250) << "the list was scrolled";
    EXPECT_EQ(after[0]->text, before[0]->text) << "the same first row as before";
    // The same first row could still be shifted by part of its height, so its position is compared
    // as well.
    EXPECT_FLOAT_EQ(after[0]->y, before[0]->y);
}

TEST_F(MessageScreens, ResearchAndAGoToWithoutATargetComeBackToTheList)
{
    land[3].owner = 1;
    // viewmsgs() returns the number of the report whose go-to ended the list, and -1 when the list
    // is simply left.
    int research = report(0, MSG_RESEARCH, 0, "New spells"), province = report(0, MSG_LAND, 3, "Unrest");
    // A battle without a record to replay (seed 0) leaves nothing to go to.
    report(0, MSG_BATTLE, 0, "A skirmish");
    EXPECT_EQ(play("waitbox \"Messages\"\nclickon \"View research\"\nwaitbox \"Magic Research\"\nwait 1\n"
                   "clickon \"Exit\"\nwaitbox \"Messages\"\n"
                   "clickon \"View Battle\"\nwaitbox \"Messages\"\nclickon \"Exit\"\n",
                   [] { return viewmsgs(0, "g"); }),
              -1);
    // A go-to that leaves the map screen somewhere to go ends the list with
    // its report.
    EXPECT_EQ(play("waitbox \"Messages\"\nclickon \"Goto province\"\n", [] { return viewmsgs(0, "g"); }),
              province);
    EXPECT_EQ(box.fade, 1) << "the next screen fades in";
    (void)research;
}

TEST_F(MessageScreens, ReadingAReportOfHundredsOfEmptyLines)
{
    int m = report(0, MSG_PLAIN, 0, "A messenger has arrived.");
    // Each step adds two newlines, so 1400 of them stand between the first text and the last.
    for (int i = 0; i < 700; i++) t2msg(m, "\n\n");
    t2msg(m, "The end");
    EXPECT_EQ(play("waittext \"A messenger has arrived.\"\nkey Escape\n", [m] { return readmsg(m); }), 0);
    // All of it went into the box, the empty lines as empty rows.
    int texts = 0, gaps = 0;
    // The items of the closed box are still in bitem, and box.items is the last index in use.
    for (int i = 0; i <= box.items; i++) texts += bitem[i].kind == IT_TEXT, gaps += bitem[i].kind == IT_GAP;
    EXPECT_EQ(texts, 3) << "the first line, the last and Exit";
    EXPECT_GE(gaps, 699);
}

// A letter of a line and a blank line some 360 times, typed with Ctrl+J and
// the space bar: one paragraph of more rows than the text breaker's table
// holds, listed by its first row and read whole.
TEST_F(MessageScreens, ALetterOfManyRowsIsListedAndReadWhole)
{
    int m = report(0, MSG_PLAIN, 0, "Hear me");
    for (int i = 0; i < 360; i++) t2msg(m, "\n \nx");
    t2msg(m, "\n \nThe end");
    // "Hear me" has 7 characters, the 360 steps add 4 each, and the end adds 3 + 7: 7 + 1440 + 10
    // = 1457. A shorter text would mean the store had cut the letter.
    ASSERT_EQ(strlen(mess[m].text), 1457u) << "the whole letter in the report";
    // Being static, it can be used in the lambda without a capture.
    static std::vector<std::string> read;
    // Runs at "mark read", while the letter is open. The texts must be copied then, since the
    // script goes back to the list before play() returns.
    seammark = [](const char *) {
        read.clear();
        for (int i = 0; i <= box.items; i++)
            if (bitem[i].kind == IT_TEXT) read.push_back(bitem[i].text);
    };
    EXPECT_EQ(play("waitbox \"Messages\"\ndump list\nwait 1\nclickon \"Hear me\"\nwaittext \"x\"\nmark read\n"
                   "key Escape\nwaitbox \"Messages\"\nkey Escape\n",
                   [] { return viewmsgs(0, "g"); }),
              -1);
    std::vector<Dump> d = ReadDumps(dump("list"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_NE(d[0].find("Hear me"), nullptr) << "the first row in the list";
    // The first line, 360 times "x", the last line and Exit make 363, so the last "x" is at index
    // 360 and "The end" at 361.
    ASSERT_EQ(read.size(), 363u) << "every line and Exit";
    EXPECT_EQ(read[0], "Hear me");
    EXPECT_EQ(read[360], "x");
    EXPECT_EQ(read[361], "The end");
}

// What a player's outgoing slots hold: "target type amount [text]" each.
std::string slots(int player)
{
    std::string s;
    for (int i = 0; i < NPMESS; i++) {
        const pmessrec &p = pmess[player][i];
        // A target of -1 marks a free slot; -2, everyone, is a used one and is printed.
        if (p.target == -1) continue;
        // The slot number comes first and the text only if there is one: 50 gold to nation 2 in
        // slot 0 gives "0: 2 1 50; ".
        s += std::to_string(i) + ": " + std::to_string(p.target) + " " + std::to_string(p.type) + " " +
             std::to_string(p.amount) + (p.text[0] ? " [" + std::string(p.text) + "]" : "") + "; ";
    }
    return s;
}

// Each case starts from the same treasury and store, plays one way through the menu, and compares
// the slots and the goods afterwards. Goods must leave the treasury or store exactly when a slot
// is filled.
TEST_F(MessageScreens, SendingFromTheMenu)
{
    // Static, so that the setup lambdas below can use them without a capture. They are assigned
    // apart from the declaration because a static initialiser would run just once, even if the
    // test is repeated.
    static int ring = 0, crown = 0;
    ring = newitem(ICLASS_MISC);
    crown = newitem(ICLASS_MISC);
    // The percent sign must come through the item list and the full store's notice as plain text.
    item[crown].name = "Crown %s";
    const std::string to1 = nation[1].name, to2 = nation[2].name;
    // The helpers below build script pieces that wait for their screen before they click or type,
    // so they can be joined in any order the menu allows.
    auto send = [](const std::string &what) { return "waitbox \"Messages\"\nclickon \"" + what + "\"\n"; };
    auto receiver = [](const std::string &name) { return "waittext \"Send to whom?\"\nclickon \"" + name + "\"\n"; };
    auto number = [](const std::string &question, const std::string &n) {
        return "waitbox \"" + question + "\"\ntype \"" + n + "\"\nkey Return\n";
    };
    const std::string letter = "waittext \"A message from " + std::string(nation[0].name) + "\"\n";
    const std::string exit = "waitbox \"Messages\"\nclickon \"Exit\"\n";
    auto fill = [] {
        for (int i = 0; i < NPMESS; i++) pmess[0][i] = {1, PM_TEXT, "Hi", 0};
    };
    fill();
    // Taken while the slots are full; the loop clears them and the case fills them again, so the
    // refused gift must leave exactly this.
    const std::string full = slots(0);
    // Where nothing is sent or all is given back, the expected goods are the starting ones: 100
    // gold, 10 fire gems, 8 slaves, and ring and crown in the store.
    struct Case {
        const char *what;
        std::function<void()> setup;
        std::string script;
        std::string slots;                  // slots(0) afterwards
        int gold, fire, slaves, store0, store1;  // the treasury and the store afterwards
    } cases[] = {
        {"a letter to one player", [] {}, send("Send text message") + receiver(to1) + letter +
         "type \"Peace %s\"\nkey Return\ntype \"now\"\nclickon \"Ok\"\nwaittext \"1 message sent\"\n" + exit,
         "0: 1 0 0 [Peace %s\n\nnow]; ", 100, 10, 8, ring, crown},
        {"a letter to everyone", [] {}, send("Send text message") + receiver("Everyone") + letter +
         "type \"All\"\nclickon \"Ok\"\n" + exit, "0: -2 0 0 [All]; ", 100, 10, 8, ring, crown},
        {"an empty letter", [] {}, send("Send text message") + receiver(to1) + letter + "clickon \"Ok\"\n" + exit, "",
         100, 10, 8, ring, crown},
        {"50 gold to a computer nation", [] {},
         send("Send money") + receiver(to2) + number("Enter amount of gold to send (max 100).", "50") +
         "waittext \"1 message sent\"\n" + exit, "0: 2 1 50; ", 50, 10, 8, ring, crown},
        {"3 fire gems", [] {}, send("Send magic gems") + receiver(to1) + "clickon \"Send fire gems\"\n" +
         number("Enter nbr of gems to send (max 10).", "3") + exit, "0: 1 10 3; ", 100, 7, 8, ring, crown},
        {"5 slaves", [] {}, send("Send blood slaves") + receiver(to1) +
         number("Enter nbr of slaves to send (max 8).", "5") + exit, "0: 1 17 5; ", 100, 10, 3, ring, crown},
        {"an item from the store", [] {}, send("Send magic item") + receiver(to2) + "clickon \"Crown %s\"\n" + exit,
         "0: 2 2 " + std::to_string(crown) + "; ", 100, 10, 8, ring, -1},
        {"more gold than there is", [] {},
         send("Send money") + receiver(to2) + number("Enter amount of gold to send (max 100).", "101") + exit, "", 100,
         10, 8, ring, crown},
        {"the receiver cancelled", [] {}, send("Send money") + "waittext \"Send to whom?\"\nclickon \"Cancel\"\n" + exit,
         "", 100, 10, 8, ring, crown},
        {"the letter cancelled", [] {}, send("Send text message") + receiver(to1) + letter +
         "type \"x\"\nclickon \"Cancel\"\n" + exit, "", 100, 10, 8, ring, crown},
        {"the amount cancelled", [] {}, send("Send blood slaves") + receiver(to1) +
         "waitbox \"Enter nbr of slaves to send (max 8).\"\nclickon \"Cancel\"\n" + exit, "", 100, 10, 8, ring, crown},
        {"the gems cancelled", [] {}, send("Send magic gems") + receiver(to1) +
         "waittext \"Send fire gems\"\nclickon \"Cancel\"\n" + exit, "", 100, 10, 8, ring, crown},
        {"the item cancelled", [] {}, send("Send magic item") + receiver(to1) +
         "waittext \"Crown %s\"\nclickon \"Cancel\"\n" + exit, "", 100, 10, 8, ring, crown},
        {"all 20 slots used", fill,
         send("Send money") + receiver(to2) + number("Enter amount of gold to send (max 100).", "50") +
         "waittext \"20 messages sent\"\n" + exit, full, 100, 10, 8, ring, crown},
        {"deleting gives the gold and the item back",
         [] {
             // The gold, the ring from store place 0 and a letter in slot 5 are to be deleted. The
             // free slots between them check that deleting does not stop at the first gap.
             sendgoods(0, 2, PM_GOLD, 50);
             senditem(0, 2, 0);
             pmess[0][5] = {-2, PM_TEXT, "Words", 0};
         },
         send("Delete all messages") + exit, "", 100, 10, 8, ring, crown},
        {"a refund into a full store keeps its slot",
         [] {
             sendgoods(0, 1, PM_GOLD, 50);
             senditem(0, 1, 1);
             // Filling the store after the crown was sent also takes the place it left. The gold
             // in slot 0 can be refunded, while the crown has nowhere to go and stays in slot 1.
             for (int16_t &e : kingdom[0].store) e = int16_t(ring);
         },
         send("Delete all messages") + "waittext \"The item store is full, so the Crown %s stays in its message.\"\n"
         "clickon \"Ok\"\n" + exit, "1: 1 2 " + std::to_string(crown) + "; ", 100, 10, 8, ring, ring},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The order counts: slots are cleared first, then the goods are set, and setup comes last
        // because it sends from those goods.
        resetmsgstores();
        kingdomrec &k = kingdom[0];
        k.gold = 100;
        // Index 0 holds the fire gems and index 7 the slaves. The slot types expected above, 10
        // and 17, are these indexes plus 10.
        k.treasury[0] = 10;
        k.treasury[7] = 8;
        // An entry of -1 is an empty place, which is also what a sent item leaves behind.
        for (int16_t &e : k.store) e = -1;
        k.store[0] = int16_t(ring);
        k.store[1] = int16_t(crown);
        c.setup();
        EXPECT_EQ(play(c.script, [] { return msgmenu(0, "g"); }), 999);
        EXPECT_EQ(slots(0), c.slots);
        EXPECT_EQ(k.gold, c.gold);
        EXPECT_EQ(k.treasury[0], c.fire);
        EXPECT_EQ(k.treasury[7], c.slaves);
        EXPECT_EQ(k.store[0], c.store0);
        EXPECT_EQ(k.store[1], c.store1);
    }
}

// A gift sent from the screen travels in the orders file, and the hosted
// turn hands it over with its report.
TEST(MessagesTurn, AGiftGoesThroughTheOrdersFileToItsReceiver)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir d;
    std::string save = d.path("save");
    strcpyn(savepath, save.c_str(), PATHLEN);
    settingsrec keep = settings;
    int sender = fixnations[0].n, receiver = fixnations[1].n, gold = 0;
    std::string sent;
    // The second callback plays the sender at the screen, and the slots it fills are what the
    // orders file is checked for below.
    writeturn([] {},
              [&] {
                  settings.textonly = 0;
                  settings.minframems = 0;
                  ScriptedWindow w("", 800, 600);
                  // A fatal check in here leaves only the lambda, so the settings are still put
                  // back after writeturn().
                  ASSERT_TRUE(w.open);
                  guistate = guistaterec{};
                  guistate.lastwheel = GetWheel();
                  // The question on the screen names the whole treasury as the maximum, so the
                  // script needs the amount before anything is sent.
                  gold = kingdom[sender].gold;
                  ASSERT_GE(gold, 50);
                  std::string script = "waitbox \"Messages\"\nclickon \"Send money\"\nwaittext \"Send to whom?\"\n"
                                       "clickon \"" + std::string(nation[receiver].name) + "\"\n"
                                       "waitbox \"Enter amount of gold to send (max " + std::to_string(gold) + ").\"\n"
                                       "type \"50\"\nkey Return\nwaitbox \"Messages\"\nclickon \"Exit\"\n";
                  SeamScript(script.c_str());
                  EXPECT_EQ(msgmenu(sender, FIXGAME), 999);
                  RunScreen(0, 0);
                  EXPECT_TRUE(SeamDone());
                  sent = slots(sender);
              });
    settings = keep;
    EXPECT_EQ(sent, "0: " + std::to_string(receiver) + " 1 50; ");

    // The orders file read back over the world holds the slot.
    loadworld();
    int turn = -1;
    // The sender's orders are read with 0 and the current turn; the receiver's turn file further
    // down is read with 1 and the turn after it.
    FILE *f = readfileheader(FIXGAME, FIXGNUMBER, FIXTURN, 0, sender, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(get2hdata(sender, f, 0), 1) << refused2h;
    fclose(f);
    EXPECT_EQ(slots(sender), sent);
    EXPECT_EQ(kingdom[sender].gold, gold - 50) << "the gift left the treasury when it was sent";

    RunResult r = hostrun(save, "-T --host fixture");
    // Without a hosted turn there is no new turn file to read, so a failed run stops the test and
    // prints its output.
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The receiver's turn file: the gold and the report of it.
    cleargame(1);
    f = readfileheader(FIXGAME, FIXGNUMBER, FIXTURN + 1, 1, receiver, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    gettrndta(receiver, f);
    fclose(f);
    EXPECT_NE(reports(receiver).find("We have received 50 gold from " + std::string(nation[sender].name) + "."),
              std::string::npos)
        << reports(receiver);
    EXPECT_EQ(reports(receiver).find("unexplainable increase of wealth"), std::string::npos)
        << "the gift counts as spent by the sender";

}

// A store filled to MAXMSG, with a battle as every fifth report because its row has two buttons,
// tests the toolkit's limits on items and areas.
TEST_F(MessageScreens, AFullStoreIsListedWithinTheScreen)
{
    land[3].owner = 1;
    for (int i = 0; i < MAXMSG; i++) report(0, i % 5 == 0 ? MSG_BATTLE : MSG_PLAIN, 1, "A report", 3);
    // Makes sure the store took them all; otherwise the screen would be tested with a shorter
    // list.
    ASSERT_EQ(nbrofmsg(0), MAXMSG);
    EXPECT_EQ(play("waitbox \"Messages\"\ndump full\nkey Escape\n", [] { return viewmsgs(0, "g"); }), -1);
    std::vector<Dump> d = ReadDumps(dump("full"));
    ASSERT_EQ(d.size(), 1u);
    EXPECT_GE(d[0].x, 0);
    EXPECT_GE(d[0].y, 0);
    EXPECT_LE(d[0].x + d[0].w, 800);
    EXPECT_LE(d[0].y + d[0].h, 600);
    EXPECT_FALSE(readrows(d[0]).empty());
    // Clickable areas are checked against the sides of the box only, with 1 unit to spare.
    for (const DumpArea &a : d[0].areas)
        if (a.id > 0) {
            EXPECT_GE(a.x, d[0].x - 1) << a.text;
            EXPECT_LE(a.x + a.w, d[0].x + d[0].w + 1) << a.text;
        }
    EXPECT_EQ(slurp("log.txt").find("out of"), std::string::npos) << "every row has its items and areas";
}

// Letters offer Everyone and the other players; goods leave out Everyone and add the computer
// nations.
TEST_F(MessageScreens, TheReceiversOfLettersAndOfGoods)
{
    // Nation 3 becomes a player and nation 4 a fallen one. Letters from nation 0 may then go to 1
    // and 3, and goods to 1, 2 and 3.
    kingdom[3].controller = 1;
    kingdom[4].controller = -1;
    struct Case {
        int everyone, computer;
        std::vector<int> listed;
    } cases[] = {{1, 0, {1, 3}}, {0, 1, {1, 2, 3}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.everyone);
        EXPECT_EQ(play("waittext \"Send to whom?\"\ndump to\nclickon \"Cancel\"\n",
                       [&] { return choosereceiver(0, c.everyone, c.computer); }),
                  -1);
        std::vector<Dump> d = ReadDumps(dump("to"));
        ASSERT_EQ(d.size(), 1u);
        std::vector<int> listed;
        for (const DumpArea &a : d[0].areas)
            if (a.id >= 10 && a.id < 10 + MAXKINGDOMS) listed.push_back(a.id - 10);
        EXPECT_EQ(listed, c.listed) << "the sender, the computers (for letters) and the fallen are not offered";
        // 995 is the id of the Everyone button, which must be there just when it was asked for.
        EXPECT_EQ(d[0].findid(995) != nullptr, c.everyone == 1);
    }
    // Everyone comes back as -2, the same value a slot keeps as its target, while -1 means
    // cancelled.
    EXPECT_EQ(play("waittext \"Everyone\"\nclickon \"Everyone\"\n", [] { return choosereceiver(0, 1, 0); }), -2);
    EXPECT_EQ(play("waittext \"Everyone\"\nclickid 13\n", [] { return choosereceiver(0, 1, 0); }), 3);
}

}  // namespace
