// The Hall of Fame and the pretenders in the window on the fixture game:
// the rows against the game's own Hall of Fame and kingdoms, the tooltips,
// and what a click on a hero or a god opens.
#include "ui/stats/tests/statwindow.h"

#include <algorithm>
#include <iterator>

#include "core/content/nation.h"
#include "core/state/enchlist.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "ui/info/unitrows.h"
#include "ui/stats/stats.h"
#include "ui/stats/tests/gametables.h"


namespace {

// Each test edits the game's global tables directly, then hands run() a key-and-click script
// together with a lambda that opens either the Hall of Fame or the pretenders list. The script's
// "dump" lines record the box as laid out, and run() returns the last one for checks on texts, ids
// and positions. Tooltips and sprites are read from the global area table instead, which holds the
// box laid out last, so those checks have to come before another screen is run.
constexpr int FLAGTRS = 8;  // flag.trs

// Prepares an empty Hall of Fame and a living human commander to copy. Tests make their heroes
// with hero(), adjust the copied records, and place them in the list with sethof() before running
// the screen.
class HallOfFame : public StatWindow {
public:
    int model = -1;  // a living commander of the human, copied for the others
    void SetUp() override
    {
        StatWindow::SetUp();
        // A return inside the base SetUp() leaves only that function, so a skip or failure there
        // has to be tested again before the tables are used.
        if (HasFatalFailure() || IsSkipped()) return;
        for (int c = 0; c <= highestcom && model < 0; c++) {
            int u = com[c].unr;
            if (u >= 0 && unit[u].hp > 0 && unit[u].owner == FIXHUMAN) model = c;
        }
        ASSERT_GE(model, 0);
        gameinfo.hofsize = 10;
        // Clears more slots than the ten shown, so a test that writes past the size finds no
        // leftover entry next to its own.
        for (int i = 0; i < 15; i++) sethof(i, -1);
    }
    // A commander of the owner like the model, in the next free slots, not
    // in any squad.
    int hero(int owner, const char *name)
    {
        // Both counts go up first, so loops that run to highestunit and highestcom take in the new
        // hero. The tables need a free slot after each.
        int u = ++highestunit, c = ++highestcom;
        unit[u] = unit[com[model].unr];
        unit[u].owner = int8_t(owner);
        // The unit's cnr and the commander's unr must name each other. The copied records still
        // point at the model's pair until both are overwritten.
        unit[u].cnr = c;
        unit[u].snr = -1;
        com[c] = com[model];
        com[c].unr = u;
        // The copied record carries the model's squad numbers; left in place, two commanders would
        // claim the same squads.
        for (int32_t &q : com[c].sqd) q = -1;
        // Must follow the unr assignment, because plain() reaches the unit through com[c].unr and
        // would otherwise strip the model's bits.
        plain(c, name);
        return c;
    }
    // A commander named anew, plain: no god's or prophet's bit.
    void plain(int c, const char *name)
    {
        snprintf(com[c].name, sizeof com[c].name, "%s", name);
        unit[com[c].unr].ben &= ~0x2000000u;
        unit[com[c].unr].ben2 &= ~0x400u;
    }
    static std::string leave() { return "waitbox \"Hall of Fame\"\ndump d\nkey Escape\n"; }
};

TEST_F(HallOfFame, RowsAndTooltipsFollowTheHallOfFame)
{
    const int a = hero(FIXHUMAN, "Alda"), g = hero(FIXHUMAN, "Gorm"), p = hero(FIXCOMPUTERS[1], "Pell"),
              c = hero(FIXCOMPUTERS[0], "Cora"), dead = hero(FIXCOMPUTERS[0], "Dunn");
    // This bit in ben2 makes the tooltip say God; the one set in ben for Pell makes it say
    // Prophet. The prophet's line ends with his own kingdom's god name, which is why "Ulm" is set
    // below.
    unit[com[g].unr].ben2 |= 0x400;
    unit[com[p].unr].ben |= 0x2000000;
    unit[com[dead].unr].hp = 0;
    com[a].deathcount = 3;
    com[a].kills = 7;
    unit[com[a].unr].xp = 42;
    snprintf(kingdom[FIXCOMPUTERS[1]].godname, sizeof kingdom[0].godname, "Ulm");
    // A commander of a unit owned by no nation, and one whose unit number
    // lies past the table (a damaged turn file).
    const int stray = hero(FIXHUMAN, "Stray"), bad = highestcom + 1;
    unit[com[stray].unr].owner = 82;
    com[bad].unr = 200000;
    // Brings the damaged record inside the commander table's range, so that its unit number is
    // what the screen has to reject.
    highestcom = bad;
    const int16_t entries[] = {int16_t(a), int16_t(g), int16_t(p), int16_t(c), int16_t(dead), -1, int16_t(bad),
                               int16_t(stray)};
    for (size_t i = 0; i < std::size(entries); i++) sethof(int(i), entries[i]);
    // The game keeps as many entries as its setting says.
    gameinfo.hofsize = int8_t(std::size(entries));
    // Index 8 is the first slot past a size of 8, so this hero is in the table but must not be
    // shown.
    sethof(int(std::size(entries)), hero(FIXHUMAN, "Ninth"));

    Dump d = run(leave(), [] { halloffame(FIXHUMAN); });
    // Takes the impossible unit number out again before later code can use it as an index.
    // Lowering highestcom to bad - 1 also drops Ninth, who was made after it as bad + 1.
    com[bad].unr = -1;
    highestcom = bad - 1;
    ASSERT_EQ(d.title, "Hall of Fame");
    const std::string nation0 = nation[FIXHUMAN].name, nation1 = nation[FIXCOMPUTERS[0]].name;
    struct Row {
        const char *name;
        std::string tip;
    } rows[] = {
        {"Alda", "Alda of " + nation0},      {"Gorm", "Gorm. God of " + nation0},
        {"Pell", "Pell. Prophet of Ulm"},     {"Cora", "Cora of " + nation1},
        {"Stray", "Stray"},
    };
    // y grows upwards, so each later row must have a smaller y than the one before; the start
    // value lies above any row.
    float lasty = 1e9;
    for (const Row &r : rows) {
        const DumpArea *n = d.find(r.name);
        ASSERT_NE(n, nullptr) << r.name;
        EXPECT_EQ(tipoftext(r.name), r.tip) << r.name;
        EXPECT_LT(n->y, lasty) << r.name << " follows the entry before it";
        lasty = n->y;
    }
    EXPECT_EQ(d.find("Dunn"), nullptr) << "a dead commander is not named";
    EXPECT_EQ(d.find("Ninth"), nullptr) << "past the game's Hall of Fame size";
    int nones = 0;
    for (const DumpArea &x : d.areas) nones += x.text == "None";
    EXPECT_EQ(nones, 3) << "the dead commander, the empty entry and the bad unit number";
    EXPECT_NE(log().find("***** Warning: halloffame: bad u 200000"), std::string::npos);
    // Alda's row: the ids, the flag, three stars stepping left from 200,
    // kills and experience at their tabs.
    const DumpArea *alda = d.find("Alda");
    EXPECT_EQ(alda->id, STAT_HERO + com[a].unr);
    std::vector<float> starxs;
    int flags = 0;
    for (int i = 0; i <= areas; i++) {
        const guiarea &x = area[i];
        // Sprites carry no name, so a row's sprites are those within 6 units of the height of its
        // text.
        if (x.h <= 0 || x.kind != IT_SPRITE || std::fabs(x.y - alda->y) > 6) continue;
        if (x.sprfile == 24 && x.sprnr == 113) starxs.push_back(x.x - d.x);
        // Flag sprites are numbered one past the nation, which leaves sprite 0 for the stray
        // commander with no nation.
        if (x.sprfile == FLAGTRS && x.sprnr == FIXHUMAN + 1) flags++;
    }
    EXPECT_EQ(flags, 1);
    ASSERT_EQ(starxs.size(), 3u);
    // Sorted by x, the expected places are about 170, 185 and 200, so the star drawn first ends up
    // last.
    std::sort(starxs.begin(), starxs.end());
    EXPECT_NEAR(starxs[1] - starxs[0], 15, 0.5);
    EXPECT_NEAR(starxs[2] - starxs[1], 15, 0.5);
    EXPECT_NEAR(starxs[2], 200, 3) << "the first star at 200";
    const DumpArea *kills = d.find("7"), *xp = d.find("42");
    ASSERT_NE(kills, nullptr);
    ASSERT_NE(xp, nullptr);
    EXPECT_NEAR(kills->y, alda->y, 2);
    EXPECT_NEAR(xp->x - kills->x, 50, 2);
    // The stray commander's flag is the no-nation flag.
    const DumpArea *stray_ = d.find("Stray");
    bool noflag = false;
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && area[i].kind == IT_SPRITE && area[i].sprfile == FLAGTRS && area[i].sprnr == 0 &&
            std::fabs(area[i].y - stray_->y) < 6)
            noflag = true;
    EXPECT_TRUE(noflag);
}

// Another nation's hero opens only while the viewer has global enchantment
// 15; the viewer's own hero always, by either button.
TEST_F(HallOfFame, AnotherNationsHeroOpensOnlyWithTheEnchantment)
{
    const int a = hero(FIXHUMAN, "Alda"), c = hero(FIXCOMPUTERS[0], "Cora");
    sethof(0, a);
    sethof(1, c);
    const std::string cora = unittitle(com[c].unr), alda = unittitle(com[a].unr);

    // The five frames give a unit box time to open; had one done so, the dump would carry its
    // title instead of the list's.
    Dump shut = run("waitbox \"Hall of Fame\"\nclickon \"Cora\"\nwait 5\ndump d\nkey Escape\n",
                    [] { halloffame(FIXHUMAN); });
    EXPECT_EQ(shut.title, "Hall of Fame") << "nothing opened over the list";

    // The first Escape closes the unit box and the second leaves the list, which must be back on
    // top in between.
    Dump mine = run("waitbox \"Hall of Fame\"\nclickon \"Alda\" 1 right\nwaittext \"" + alda +
                        "\"\ndump d\nkey Escape\nwaitbox \"Hall of Fame\"\nkey Escape\n",
                    [] { halloffame(FIXHUMAN); });
    EXPECT_NE(mine.find(com[a].name), nullptr) << "the unit box of the own hero";

    // Has to come after the refused click above, since the enchantment stays in force. It is tied
    // to the model's unit, which belongs to the human, and findench() confirms that it counts for
    // him.
    ASSERT_GE(addench(15, -1, com[model].unr, 1), 0);
    ASSERT_GE(findench(15, -1, FIXHUMAN), 0);
    Dump theirsbox = run("waitbox \"Hall of Fame\"\nclickon \"Cora\"\nwaittext \"" + cora +
                             "\"\ndump d\nkey Escape\nwaitbox \"Hall of Fame\"\nkey Escape\n",
                         [] { halloffame(FIXHUMAN); });
    EXPECT_NE(theirsbox.find("Cora"), nullptr) << "the unit box of the other nation's hero";
    // The name Cora is also in the list, so the title is what tells the unit box from it.
    EXPECT_NE(theirsbox.title, "Hall of Fame");
}

// Exit by each of its keys: Escape, Enter and the screen's own F-key.
TEST_F(HallOfFame, ExitKeys)
{
    for (const char *k : {"Escape", "Return", "F3"}) {
        Dump d = run(std::string("waitbox \"Hall of Fame\"\ndump d\nkey ") + k + "\n", [] { halloffame(FIXHUMAN); });
        EXPECT_EQ(d.title, "Hall of Fame") << k;
        EXPECT_TRUE(SeamDone()) << k;
    }
    for (const char *k : {"Escape", "Return", "F4"}) {
        Dump d = run(std::string("waitbox \"Pretenders of the World\"\ndump d\nkey ") + k + "\n", [] { pretenders(); });
        EXPECT_EQ(d.title, "Pretenders of the World") << k;
    }
}

// Adds nothing to StatWindow; it gives these tests a suite of their own without the Hall of Fame
// set-up.
class Pretenders : public StatWindow {};

TEST_F(Pretenders, ControllersAndTheNationDescription)
{
    struct Case {
        int nation, controller;
        const char *shown;  // null: not listed
    } cases[] = {
        {0, 1, "Human"}, {1, 2, "AI"},      {2, -1, "Defeated"}, {3, 3, nullptr},
        {4, -2, "Defeated"}, {5, 7, "???"}, {6, 0, nullptr},
    };
    for (const Case &c : cases) {
        kingdom[c.nation].controller = int16_t(c.controller);
        snprintf(kingdom[c.nation].godname, sizeof kingdom[0].godname, "God%d", c.nation);
    }
    // The list is dumped as "d" before any click and the description as "n", so the two can be
    // read apart. God5 is opened with the right button and God1 with the left. The script returns
    // to the list at the end, so the tooltip checks below find its areas live.
    Dump d = run("waitbox \"Pretenders of the World\"\ndump d\nclickon \"God5\" 1 right\nwaitbox \"" +
                     std::string(nation[5].name) + "\"\ndump n\nkey Escape\nwaitbox \"Pretenders of the World\"\n"
                     "clickon \"God1\"\nwaitbox \"" + nation[1].name + "\"\nkey Return\n"
                     "waitbox \"Pretenders of the World\"\nkey Escape\n",
                 [] { pretenders(); });
    for (const Case &c : cases) {
        std::string god = "God" + std::to_string(c.nation);
        const DumpArea *g = d.find(god);
        if (!c.shown) {
            EXPECT_EQ(g, nullptr) << god;
            continue;
        }
        ASSERT_NE(g, nullptr) << god;
        EXPECT_EQ(g->id, STAT_NATION + c.nation);
        EXPECT_EQ(tipoftext(god), std::string("Nation info for ") + nation[c.nation].name);
        // A status can occur in several rows, as Defeated does for nations 2 and 4, so the text
        // must lie level with the god's name and to its right.
        bool same = false;
        for (const DumpArea &a : d.areas)
            if (a.text == c.shown && std::fabs(a.y - g->y) < 2 && a.x > g->x) same = true;
        EXPECT_TRUE(same) << god << " is " << c.shown;
    }
    std::vector<Dump> descr = ReadDumps(win->dump("n"));
    ASSERT_FALSE(descr.empty());
    EXPECT_EQ(descr.back().title, nation[5].name);
    EXPECT_TRUE(SeamDone());
}

TEST_F(Pretenders, NoInformationOption)
{
    // A nation with controller 2 would normally be listed, so its absence below comes from the
    // option.
    kingdom[1].controller = 2;
    snprintf(kingdom[1].godname, sizeof kingdom[0].godname, "God1");
    gameinfo.options |= OPT_NOINFO;
    Dump d = run("waitbox \"Pretenders of the World\"\ndump d\nkey Escape\n", [] { pretenders(); });
    EXPECT_NE(d.find("No info on other nation is available"), nullptr);
    EXPECT_EQ(d.find("God1"), nullptr);
    EXPECT_EQ(d.find("Controller"), nullptr);
}

}  // namespace
