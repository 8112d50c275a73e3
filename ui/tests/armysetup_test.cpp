// The army set-up screen in the window, driven through the script seam on
// the fixture game: units moved between the garrison and the squads and
// read back from the orders file, the selection rules, the positioning
// box, the battle order dialogs with their texts, and the formation
// memories.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/tests/scratchdir.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/afflict.h"
#include "core/rules/create.h"
#include "core/rules/squads.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"
#include "battle/setup/driver.h"
#include "core/base/paths.h"
#include "core/files/ordersfile.h"
#include "core/files/worldfile.h"
#include "gfx/window/seam.h"
#include "host/driver/intake.h"
#include "host/tests/hostgame.h"
#include "ui/army/setup.h"
#include "ui/tests/orderwindow.h"

namespace {

std::map<std::string, std::function<void()>> *marks = nullptr;

std::string n(int v) { return std::to_string(v); }

// The texts do not need a window: a spare commander record is given a
// script and orders.
TEST(ArmyTexts, BattleAndSquadOrders)
{
    const int c = MAXCOMS - 1;
    const comrec keptcom = com[c];
    const spellrow keptspell = spell[7];
    strcpyn(spell[7].name, "Summon Lesser Horrors", sizeof spell[7].name);
    com[c] = comrec{};
    com[c].unr = 0;
    struct row {
        std::vector<int16_t> script;
        int cord, ctarg;
        const char *want;
    } rows[] = {
        {{}, 0, 0, "<set battle orders>"},
        {{}, 1, 0, "Attack "},
        {{}, 1, 5, "Attack closest "},
        {{}, 2, 8, "Fire large monsters "},
        {{}, 3, 4, "Fly atk fliers "},
        {{}, 9, 2, "Fire archers and flee "},
        {{}, 5, 0, "Spells "},
        {{}, 7, 9, "Retreat "},
        {{}, 10, 0, "Stay behind troops"},
        {{-3, -4}, 0, 0, "(hold)(fire) "},
        {{7, 0, -2, -5}, 1, 9, "(Summon Lesse)(cast)(change shape)(attack) Attack rear "},
        {{1200, -3}, 7, 0, "(hold) Retreat "},
        {{-3, -3, -3, -3, -3}, 10, 0, "(hold)(hold)(hold)(hold)(hold) Stay behind troops"},
    };
    for (const row &r : rows) {
        for (int i = 0; i < 5; i++) com[c].script[i] = i < int(r.script.size()) ? r.script[i] : -1;
        com[c].cord = int8_t(r.cord), com[c].ctarg = int8_t(r.ctarg);
        char b[ORDERTEXTLEN];
        battleordertext(c, b);
        EXPECT_STREQ(b, r.want);
    }
    struct srow {
        int ord, targ;
        const char *want;
    } srows[] = {
        {0, 5, "<set battle orders>"}, {1, 0, "Attack "},           {1, 8, "Attack monsters "},
        {2, 2, "Fire archers "},       {3, 1, "Fly atk commanders "}, {4, 0, "Guard commander "},
        {5, 0, "Spells "},             {6, 3, "Hold and Attack "},  {7, 0, "Retreat "},
        {9, 5, "Fire and Flee"},
    };
    for (const srow &r : srows) {
        com[c].sqdord[2] = int8_t(r.ord), com[c].sqdtarg[2] = int8_t(r.targ);
        char b[ORDERTEXTLEN];
        squadordertext(c, 2, b);
        EXPECT_STREQ(b, r.want) << r.ord << " " << r.targ;
    }
    com[c] = keptcom;
    spell[7] = keptspell;
}

class ArmySetup : public OrderScreen {
public:
    std::map<std::string, std::function<void()>> onmark;
    int troop = -1;  // a plain type of the human's, size 1 or more

    void SetUp() override
    {
        OrderScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        marks = &onmark;
        seammark = [](const char *name) {
            auto i = marks->find(name);
            if (i != marks->end()) i->second();
        };
        troop = unit[firstin(com[lead].sqd[0])].type;
        tustate.hideresearch = 0;
    }
    void TearDown() override
    {
        seammark = nullptr;
        marks = nullptr;
        OrderScreen::TearDown();
    }
    static int firstin(int sqd)
    {
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].snr == sqd && sqd != -1) return u;
        return -1;
    }
    // The world changed as hosting would have left it (new units are the
    // world's, or the intake would refuse them), the window opened again.
    void world(const std::function<void()> &change)
    {
        win.reset();
        changeworld(change);
        openfixturewindow(win);
        SetSceneMode(8);
        dbglevel = 1;
    }
    // count new units of the type in the garrison at home, made in the
    // world's tables (inside world()).
    std::vector<int> garrison(int type, int count)
    {
        std::vector<int> v;
        for (int i = 0; i < count; i++) {
            int u = newunit(type, FIXHUMAN, 0);
            EXPECT_GE(u, 0);
            unit[u].lnr = unit[u].home = int16_t(home);
            unit[u].snr = -1;
            v.push_back(u);
        }
        return v;
    }
    // The set-up of the capital under the script, left with Escape.
    void run(const std::string &script, int dest = -1)
    {
        SeamScript((script + "key Escape\n").c_str());
        tu(FIXHUMAN, home, -1, dest);
        settle();
        EXPECT_TRUE(SeamDone());
    }
    static std::vector<int> sel()
    {
        std::vector<int> v;
        for (int i = 0; i <= tustate.hsel; i++)
            if (tustate.sel[i] >= 0) v.push_back(tustate.sel[i]);
        std::sort(v.begin(), v.end());
        return v;
    }
    static bool shows(const char *text)
    {
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && strstr(area[i].text, text)) return true;
        return false;
    }
    static std::string unitid(int u) { return "clickid " + n(100000 + u) + "\n"; }
};

// The screen laid out with a unit selected (every bar shown): the box on
// the screen, and every area that answers a click inside the box.
TEST_F(ArmySetup, TheBoxHoldsItsAreas)
{
    addselcom(firstin(com[lead].sqd[0]));
    tustate.source = com[lead].sqd[0];
    tulayout(FIXHUMAN, home, -1);
    clearselection();
    EXPECT_GE(box.x, 0);
    EXPECT_GE(box.y, 0);
    EXPECT_LE(box.x + box.w, 800);
    EXPECT_LE(box.y + box.h, 600);
    int clickable = 0;
    for (int i = 0; i <= areas; i++) {
        const guiarea &a = area[i];
        if (a.h <= 0 || a.id <= 0 || a.id == ID_WIDGET) continue;
        clickable++;
        EXPECT_GE(a.x, box.x - 1) << a.id;
        EXPECT_LE(a.x + a.w, box.x + box.w + 1) << a.id << " " << a.text;
    }
    EXPECT_GT(clickable, 3);
}

// Units moved on screen and read back as hosting reads the orders: from
// the garrison into a new squad of the commander, into his existing squad
// by its band, back to the garrison by the fort; an undead unit he cannot
// lead stays in its squad; a mercenary commander leaves the unit in the
// garrison.
TEST_F(ArmySetup, TransfersReachTheOrdersFile)
{
    const int sq = com[lead].sqd[0], back = firstin(sq);
    int undead = -1;
    for (int m = 1; m < MAXMONSTER; m++)
        if (monster[m].name[0] && (monster[m].mflags2 & MF2_UNHOLY) && monster[m].size > 0) undead = m;
    ASSERT_GE(undead, 0);
    std::vector<int> g;
    int ghost = -1;
    world([&] {
        g = garrison(troop, 3);
        ghost = garrison(undead, 1)[0];
        unit[ghost].snr = sq;  // placed by a necromancer's rule elsewhere
    });
    ASSERT_FALSE(HasFatalFailure());
    const int a = g[0], b = g[1];
    ASSERT_EQ(cltu(lead), 0) << "nothing selected";
    std::string script = "waitbox \"\"\n";
    script += unitid(a) + "clickid " + n(10000 + lead) + "\nwait 1\n";  // a new squad
    script += unitid(b) + "clickid " + n(2000000 + sq) + "\nwait 1\n";  // his first squad
    script += unitid(back) + "clickid 1\nwait 1\n";                     // home again
    script += unitid(ghost) + "clickid " + n(10000 + scout) + "\nwait 1\nmark undead\n";
    script += unitid(ghost) + "clickid 1\nwait 1\n";
    bool ghoststays = false;
    onmark["undead"] = [&] { ghoststays = unit[ghost].snr == sq; };
    run(script);
    EXPECT_TRUE(ghoststays) << "the scout leads no undead: the ghost stays where it was";
    int newsq = unit[a].snr;
    EXPECT_NE(newsq, -1);
    EXPECT_NE(newsq, sq);
    EXPECT_EQ(newsq / 5000, FIXHUMAN) << "the nation's own squad number";
    EXPECT_EQ(squadcom(newsq), lead);
    EXPECT_EQ(unit[b].snr, sq);
    EXPECT_EQ(unit[back].snr, -1);
    EXPECT_EQ(unit[g[2]].snr, -1);

    endturn();
    EXPECT_EQ(unit[a].snr, newsq);
    EXPECT_EQ(squadcom(newsq), lead);
    EXPECT_EQ(unit[b].snr, sq);
    EXPECT_EQ(unit[back].snr, -1);
}

TEST_F(ArmySetup, MercenariesSneakersAndSlowArmies)
{
    std::vector<int> g;
    int aide = -1;
    world([&] {
        g = garrison(troop, 3);
        aide = newcom(unit[body(lead)].type, FIXHUMAN);
        if (aide >= 0) unit[body(aide)].lnr = unit[body(aide)].home = int16_t(home);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(aide, 0);
    const int target = enemyland();
    struct row {
        const char *name;
        int home;   // the aide's body's home
        int order;  // the aide's order to the neighbour
        int mapmove;  // the troop type's map move while the row runs
        int snr;    // -1: the unit ends in the garrison
        int want;   // the aide's order after
    };
    const int keptmove = monster[troop].mapmove;
    const int kepthome = unit[body(aide)].home;
    const row rows[] = {
        {"a mercenary commander takes no one", -2, 0, keptmove, -1, 0},
        {"a sneaking commander given a unit seen moves", kepthome, 2, keptmove, 1, 1},
        {"an army too slow for its destination stops", kepthome, 1, 0, 1, 0},
    };
    for (size_t i = 0; i < std::size(rows); i++) {
        const row &r = rows[i];
        SCOPED_TRACE(r.name);
        unit[body(aide)].home = int16_t(r.home);
        com[aide].hostord = int8_t(r.order);
        com[aide].hosta1 = target;
        monster[troop].mapmove = int16_t(r.mapmove);
        run("waitbox \"\"\n" + unitid(g[i]) + "clickid " + n(10000 + aide) + "\nwait 1\n");
        monster[troop].mapmove = int16_t(keptmove);
        EXPECT_EQ(unit[g[i]].snr == -1, r.snr == -1);
        if (r.snr != -1) {
            EXPECT_EQ(squadcom(unit[g[i]].snr), aide);
        }
        EXPECT_EQ(com[aide].hostord, r.want);
    }
    unit[body(aide)].home = int16_t(kepthome);
}

// The selection: Alt and a double click take the type, Shift a range in
// unit-number order, a second (slow) click deselects, the keys pick from
// the source group, Enter clears; a unit outside the source group has no
// button; Tab hides and reveals researchers.
TEST_F(ArmySetup, Selection)
{
    int other = -1;
    for (int m = 1; m < MAXMONSTER && other < 0; m++)
        if (m != troop && monster[m].name[0] && monster[m].size > 0 && !(monster[m].mflags2 & (MF2_UNHOLY | MF2_MAGICBEING)))
            other = m;
    ASSERT_GE(other, 0);
    std::vector<int> t, o;
    world([&] {
        t = garrison(troop, 3);
        o = garrison(other, 3);
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == FIXHUMAN && unit[u].lnr == home) unit[u].aff = 0, unit[u].xp = 0;
        unit[o[0]].aff |= AFF_STARVING;
        unit[o[1]].xp = 60;
        unit[t[1]].aff |= 1u << 12;
    });
    ASSERT_FALSE(HasFatalFailure());
    // Numbers interleave: t0 o0 t1 o1 ... is not guaranteed, so sort all.
    std::vector<int> all = t;
    all.insert(all.end(), o.begin(), o.end());
    std::sort(all.begin(), all.end());
    const int squadunit = firstin(com[lead].sqd[0]);
    struct row {
        const char *name;
        std::string script;
        std::vector<int> want;
    };
    auto key = [](const char *k) { return std::string("key ") + k + "\nwait 1\n"; };
    const std::vector<int> everyone = [&] {
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == FIXHUMAN && unit[u].lnr == home && unit[u].snr == -1 && unit[u].cnr < 0)
                v.push_back(u);
        return v;
    }();
    auto where = [&](const std::function<bool(int)> &f) {
        std::vector<int> v;
        for (int u : everyone)
            if (f(u)) v.push_back(u);
        return v;
    };
    auto oftype = [&](int m) { return where([&](int u) { return unit[u].type == m; }); };
    const int lo = all[1], hi = all[4];
    const std::vector<row> rows = {
        {"one click", unitid(t[0]), {t[0]}},
        {"alt takes the type", "down lalt\n" + unitid(o[2]) + "up lalt\n", oftype(other)},
        {"a double click takes the type", unitid(t[2]) + unitid(t[2]), oftype(troop)},
        {"shift takes the range", unitid(all[1]) + "down lshift\n" + unitid(all[4]) + "up lshift\n",
         where([&](int u) { return u >= lo && u <= hi; })},
        {"a slow second click deselects", unitid(t[0]) + "mark slow\nwait 20\nmark fast\n" + unitid(t[0]), {}},
        {"s: the starving", unitid(t[0]) + key("s"), {t[0], o[0]}},
        {"e: the experienced", unitid(t[0]) + key("e"), {t[0], o[1]}},
        {"w: lasting afflictions", unitid(t[0]) + key("w"), {t[0], t[1]}},
        {"a: all of the group", unitid(t[0]) + key("a"), everyone},
        {"Enter clears", unitid(t[0]) + key("a") + key("Return"), {}},
    };
    onmark["slow"] = [] { settings.minframems = 20; };
    onmark["fast"] = [] { settings.minframems = 0; };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        std::vector<int> got;
        bool inert = false;
        onmark["seen"] = [&] {
            got = sel();
            inert = got.empty() || FindArea(100000 + squadunit) < 0;
        };
        run("waitbox \"\"\n" + r.script + "wait 1\nmark seen\n");
        std::vector<int> want = r.want;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(got, want);
        EXPECT_TRUE(inert) << "a unit of another group is no button while the garrison is the source";
    }
    // Tab: the researcher leaves the list and comes back.
    com[scout].hostord = 4;
    tustate.hideresearch = 1;
    bool hidden = false, line = false, back = false;
    onmark["hidden"] = [&] {
        hidden = FindArea(10000 + scout) < 0;
        line = shows("Hidden researchers: 1 (press tab to reveal)");
    };
    onmark["shown"] = [&] { back = FindArea(10000 + scout) >= 0 && !shows("Hidden researchers"); };
    run("waitbox \"\"\nwait 1\nmark hidden\nkey Tab\nwait 1\nmark shown\n");
    EXPECT_TRUE(hidden);
    EXPECT_TRUE(line);
    EXPECT_TRUE(back);
    EXPECT_EQ(tustate.hideresearch, 0) << "kept for the next visit";
}

// The positioning box: a squad of total size 60 pushed past every edge
// stays in -7..8, the commander in -8..9; a click on the map sets the
// square under it.
TEST_F(ArmySetup, Positions)
{
    int type = -1, count = 0;
    for (int m = 1; m < MAXMONSTER && type < 0; m++)
        if (monster[m].name[0] && monster[m].size > 0 && 60 % monster[m].size == 0 && !(monster[m].mflags2 & MF2_UNHOLY))
            type = m, count = 60 / monster[m].size;
    ASSERT_GE(type, 0);
    const int sq = com[lead].sqd[0];
    world([&] {
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].snr == sq) unit[u].snr = -1;
        for (int u : garrison(type, count)) unit[u].snr = sq;
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(squadsize(sq), 60);
    dbglevel = 2;
    auto push = [](const char *k, int times) {
        std::string s;
        for (int i = 0; i < times; i++) s += std::string("key ") + k + "\n";
        return s;
    };
    struct row {
        int squad;
        std::string keys;
        int x, y;
    } rows[] = {
        {0, push("Right", 25) + push("Up", 25), 8, -7},
        {0, push("Left", 25) + push("Down", 25), -7, 8},
        {-1, push("Right", 25) + push("Up", 25), 9, -8},
        {-1, push("Left", 25) + push("Down", 25), -8, 9},
        // 375 x 250: (100, 60) from the lower left is square -5 across,
        // 5 down; the lower left corner is -10, 9, clamped.
        {-1, "clickid 5 at 100 60\n", -5, 5},
        {0, "clickid 5 at 1 1\n", -7, 8},
        {-1, "clickid 5 at 374 249\n", 9, -8},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.keys.substr(0, 20));
        SeamScript(("waitbox \"\"\n" + r.keys + "key Escape\n").c_str());
        setpos(lead, r.squad, -1);
        settle();
        const comrec &c = com[lead];
        EXPECT_EQ(r.squad < 0 ? c.cxpos : c.sqdxpos[0], r.x);
        EXPECT_EQ(r.squad < 0 ? c.cypos : c.sqdypos[0], r.y);
    }
    EXPECT_NE(slurp("log.txt").find("setpos cnr" + n(lead) + " snbr0\n"), std::string::npos);
    // Through the set-up screen: the squad's map opens the box.
    run("waitbox \"\"\nclickid " + n(1000000 + sq) + "\nwaittext \"Position Squad\"\n" + push("Left", 3) +
        "key Escape\nwait 1\n");
    EXPECT_EQ(com[lead].sqdxpos[0], -7) << "already at the back edge";
    endturn();
    EXPECT_EQ(com[lead].cxpos, 9);
    EXPECT_EQ(com[lead].cypos, -8);
    EXPECT_EQ(com[lead].sqdxpos[0], -7);
    EXPECT_EQ(com[lead].sqdypos[0], 8);
}

// The battle orders dialog: five script entries hide the script choices
// and a final order still ends it; Attack asks the target; "Done" leaves
// no order. The squad dialog offers the rearmost enemies only to attack
// and hold and attack.
TEST_F(ArmySetup, OrderDialogs)
{
    com[lead].cord = 7;
    bool fifth = false, full = false;
    onmark["four"] = [&] { fifth = shows("Hold a turn"); };
    onmark["five"] = [&] { full = !shows("Hold a turn") && !shows("Attack one turn"); };
    std::string five;
    for (int i = 0; i < 4; i++) five += "clickon \"Hold a turn\"\nwait 1\n";
    SeamScript(("waittext \"Hold a turn\"\n" + five + "mark four\nclickon \"Attack one turn\"\nwait 1\nmark five\n" +
                "clickon \"Attack\"\nwaitbox \"Preferred target\"\nclickon \"closest enemy\"\nwait 1\n").c_str());
    battleorders(lead);
    settle();
    EXPECT_TRUE(fifth);
    EXPECT_TRUE(full);
    const std::vector<int> script(com[lead].script, com[lead].script + 5);
    EXPECT_EQ(script, (std::vector<int>{-3, -3, -3, -3, -5}));
    EXPECT_EQ(com[lead].cord, 1);
    EXPECT_EQ(com[lead].ctarg, 5);

    SeamScript("waittext \"Hold a turn\"\nclickon \"Hold a turn\"\nwait 1\nclickon \"Done\"\nwait 1\n");
    battleorders(lead);
    settle();
    EXPECT_EQ(com[lead].cord, 0);
    EXPECT_EQ(com[lead].script[0], -3);
    EXPECT_EQ(com[lead].script[1], -1);

    struct row {
        const char *order;
        int code;
        bool rear;
    } rows[] = {{"attack", 1, true}, {"hold and attack", 6, true}, {"fire", 2, false}, {"fire and flee", 9, false}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.order);
        bool rear = !r.rear;
        onmark["targets"] = [&] { rear = shows("rearmost enemies"); };
        SeamScript(("waittext \"guard commander\"\nclickon \"" + std::string(r.order) +
                    "\"\nwaitbox \"Preferred target\"\nmark targets\nclickon \"enemy archers\"\nwait 1\n")
                       .c_str());
        squadorders(lead, 0);
        settle();
        EXPECT_EQ(rear, r.rear);
        EXPECT_EQ(com[lead].sqdord[0], r.code);
        EXPECT_EQ(com[lead].sqdtarg[0], 2);
    }
    // Escape changes nothing.
    SeamScript("waittext \"guard commander\"\nkey Escape\nwait 1\n");
    squadorders(lead, 0);
    settle();
    EXPECT_EQ(com[lead].sqdord[0], 9);
    endturn();
    EXPECT_EQ(com[lead].sqdord[0], 9);
    EXPECT_EQ(com[lead].sqdtarg[0], 2);
    EXPECT_EQ(com[lead].script[0], -3);
}

// Memories: Ctrl and a digit over a commander's text store his orders, a
// digit over another commander's copies them; a squad's text takes only a
// squad's memory. The memories reach the orders file.
TEST_F(ArmySetup, MemoriesRecallOnlyTheirKind)
{
    com[lead].cord = 2, com[lead].ctarg = 8;
    const int16_t s[5] = {-4, -3, -1, -1, -1};
    memcpy(com[lead].script, s, sizeof s);
    com[scout].cord = 0;
    for (int16_t &e : com[scout].script) e = -1;
    const int sq = com[lead].sqd[0];
    com[lead].sqdord[0] = 6, com[lead].sqdtarg[0] = 3;
    kingdom[FIXHUMAN].armymem[3] = armymemrec{};
    kingdom[FIXHUMAN].armymem[4] = armymemrec{};
    // The pointer is put on a text by a right click, which the screen
    // leaves alone.
    std::string script = "waitbox \"\"\n";
    // Ctrl+3 over the lead's text, 3 over the scout's; Ctrl+4 over the
    // squad's text, 4 over the scout's (a commander: nothing), 3 over the
    // squad (a commander's memory: nothing).
    script += "clickid " + n(700000 + lead) + " right\nwait 1\ndown lctrl\nkey 3\nup lctrl\nwait 1\n";
    script += "clickid " + n(700000 + scout) + " right\nwait 1\nkey 3\nwait 1\n";
    script += "clickid " + n(3000000 + sq) + " right\nwait 1\ndown lctrl\nkey 4\nup lctrl\nwait 1\nkey 3\nwait 1\n";
    script += "clickid " + n(700000 + scout) + " right\nwait 1\nkey 4\nwait 1\n";
    run(script);
    const armymemrec &m3 = kingdom[FIXHUMAN].armymem[3], &m4 = kingdom[FIXHUMAN].armymem[4];
    EXPECT_EQ(m3.kind, 1);
    EXPECT_EQ(m3.order, 2);
    EXPECT_EQ(m3.target, 8);
    EXPECT_EQ(m3.script[0], -4);
    EXPECT_EQ(m4.kind, 2);
    EXPECT_EQ(m4.order, 6);
    EXPECT_EQ(com[scout].cord, 2);
    EXPECT_EQ(com[scout].ctarg, 8);
    EXPECT_EQ(com[scout].script[1], -3);
    EXPECT_EQ(com[lead].sqdord[0], 6) << "a commander's memory is not a squad's";
    endturn();
    EXPECT_EQ(kingdom[FIXHUMAN].armymem[3].kind, 1);
    EXPECT_EQ(kingdom[FIXHUMAN].armymem[4].order, 6);
    EXPECT_EQ(com[scout].cord, 2);
}

// The contract with the battle engine, on the hosting tests' battle: nation
// 0's god joins his three men in province 2, which nation 1 attacks. On
// screen a man goes to a squad of his own placed at the back, the god's
// first squad goes to the front and the god is told to retreat; read back
// as hosting reads the orders and deployed, the front squad stands nearer
// the enemy, and in the battle fought the god leaves the field alive.
TEST(ArmyBattle, TheFormationOnScreenIsTheOneDeployed)
{
    if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ScratchDir d;
    strcpyn(savepath, d.path("save").c_str(), PATHLEN);
    battlefixture();
    const int god = fixnations[0].god, sq = com[god].sqd[0];
    ASSERT_NE(sq, -1);
    unit[com[god].unr].lnr = 2;
    std::vector<int> men;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].snr == sq) unit[u].lnr = 2, men.push_back(u);
    ASSERT_GE(men.size(), 2u);
    std::filesystem::create_directories(std::filesystem::path(savepath) / FIXGAME);
    writefather(FIXGAME, FIXGNUMBER, FIXTURN);

    std::unique_ptr<ScriptedWindow> win;
    openfixturewindow(win);
    ASSERT_FALSE(HasFatalFailure());
    SetSceneMode(8);
    auto run = [](const std::string &script) {
        SeamScript(("waitbox \"\"\n" + script + "key Escape\n").c_str());
        tu(0, 2, -1, -1);
        RunScreen(0, 0);
        EXPECT_TRUE(SeamDone());
    };
    run("clickid " + n(100000 + men[0]) + "\nclickid " + n(10000 + god) + "\nwait 1\n");
    const int back = unit[men[0]].snr;
    ASSERT_NE(back, -1);
    ASSERT_NE(back, sq);
    std::string right, left;
    for (int i = 0; i < 20; i++) right += "key Right\n", left += "key Left\n";
    run("clickid " + n(1000000 + sq) + "\nwaittext \"Position Squad\"\n" + right + "key Escape\nwait 1\n" +
        "clickid " + n(1000000 + back) + "\nwaittext \"Position Squad\"\n" + left + "key Escape\nwait 1\n" +
        "clickid " + n(700000 + god) + "\nwaitbox \"Set battle orders for " + com[god].name +
        "\"\nclickon \"Retreat\"\nwait 1\n");
    win.reset();
    write2h(0, FIXGAME, FIXTURN, FIXGNUMBER, 555);

    auto hosted = [&] {
        loadworld();
        ASSERT_EQ(readorders(FIXGAME, FIXGNUMBER, 0), 1);
        strcpyn(datapath, fixturedata().c_str(), PATHLEN);
        initbtl(2, 0, 1, 0, 0, 0);
    };
    hosted();
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(com[god].cord, 7);
    ASSERT_EQ(com[god].sqd[0], sq);
    EXPECT_EQ(com[god].sqdxpos[0], 9) << "a small squad's front edge";
    EXPECT_EQ(unit[men[0]].snr, back);
    setupbtl(2, 0, 1);
    auto meanx = [](const std::function<bool(const unitrec &)> &f) {
        double sum = 0;
        int k = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].lnr == 2 && unit[u].x >= 0 && f(unit[u])) sum += unit[u].x, k++;
        EXPECT_GT(k, 0);
        return k ? sum / k : 0;
    };
    const double enemy = meanx([](const unitrec &r) { return r.owner == 1; });
    const double front = meanx([&](const unitrec &r) { return r.snr == sq; });
    const double rear = meanx([&](const unitrec &r) { return r.snr == back; });
    EXPECT_LT(std::abs(front - enemy), std::abs(rear - enemy)) << front << " " << rear << " " << enemy;
    hosted();
    ASSERT_FALSE(HasFatalFailure());
    dbglevel = 2;
    dobatl(0, 1, 1, 1, 0, 0);
    dbglevel = 0;
    // He leaves, retreating or with the army he took along in his flight,
    // alive.
    const std::string log = slurp("log.txt");
    const std::string gone = "unit " + n(com[god].unr) + " removed from bg\n";
    EXPECT_NE(log.find(gone), std::string::npos) << "no line ending in \"" << gone << "\"";
    EXPECT_GT(unit[com[god].unr].hp, 0);
}

}  // namespace
