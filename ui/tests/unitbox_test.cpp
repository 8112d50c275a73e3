// The unit information box in the window on the fixture game: what it lays
// out (read from the layout dump and the area table), what its clicks do
// to the game (read back through the orders file as hosting reads it), the
// unit picker, a type shown without a trace, and the box before a unit
// error ends the program.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/content/armor.h"
#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/weapon.h"
#include "core/rules/create.h"
#include "core/rules/leadership.h"
#include "core/rules/slots.h"
#include "core/rules/unitcheck.h"
#include "core/rules/wpnarm.h"
#include "core/state/armies.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/text/font.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "ui/info/unitbox.h"
#include "ui/info/unitrows.h"
#include "ui/pickunit.h"
#include "ui/tests/fixturegame.h"
#include "host/tests/hostgame.h"
#include "ui/toolkit/gui.h"

// The Hall of Fame (core/state/gamelists.h, whose item count shares its
// name with the toolkit's).
extern int16_t score[];

namespace {

constexpr uint32_t B(int n) { return 1u << n; }

class UnitBox : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    int lead = -1, scout = -1;  // the human's two commanders in the capital
    std::string keptname;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        findcoms();
    }
    void TearDown() override
    {
        win.reset();
        dbglevel = 0;
        FixtureGame::TearDown();
    }
    // The commander leading troops, and the one alone.
    void findcoms()
    {
        lead = scout = -1;
        for (int c = 0; c <= highestcom; c++) {
            int u = com[c].unr;
            if (u < 0 || unit[u].owner != FIXHUMAN || unit[u].hp <= 0 || c == kingdom[FIXHUMAN].king_cnr) continue;
            if (unit[u].lnr != capital()) continue;
            if (com[c].sqd[0] != -1 && lead < 0) lead = c;
            else if (com[c].sqd[0] == -1 && scout < 0) scout = c;
        }
        ASSERT_GE(lead, 0);
        ASSERT_GE(scout, 0);
    }
    void open()
    {
        win.reset();
        settings.textonly = 0;
        settings.minframems = 0;
        win = std::make_unique<ScriptedWindow>("", 800, 600);
        ASSERT_TRUE(win->open);
        // A script that ended a box on a press leaves its button held.
        mouse.held = 0;
        guistate = guistaterec{};
        SetBoxFade(0);
        for (int i = 0; i < 3; i++) ResetListScroll(i);
    }
    void close()
    {
        win.reset();
        settings.textonly = 1;
    }
    // The box of the unit under a script that dumps it and leaves.
    Dump show(int unr, int mayact = 0, int mode = 0, const int *sel = nullptr)
    {
        std::string script = "waittext \"" + unittitle(unr) + "\"\ndump box\nwait 1\nkey Escape\n";
        SeamScript(script.c_str());
        ustatbox(unr, sel, mayact, mode);
        std::vector<Dump> d = ReadDumps(win->dump("box"));
        return d.empty() ? Dump{} : d.back();
    }
    static int body(int c) { return com[c].unr; }
};

std::vector<const DumpArea *> withid(const Dump &d, int id)
{
    std::vector<const DumpArea *> v;
    for (const DumpArea &a : d.areas)
        if (a.id == id) v.push_back(&a);
    return v;
}

std::string alltext(const Dump &d)
{
    std::string s;
    for (const DumpArea &a : d.areas)
        if (!a.text.empty()) s += a.text + " ";
    return s;
}

// The tooltip of the live area with the id, from the box last laid out.
std::string tipof(int id)
{
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && area[i].id == id && area[i].tooltip >= 0) return TooltipText(area[i].tooltip);
    return "";
}

// The done-when box: a commander's statistics are the getters', every item
// inside the box, the debug line written.
TEST_F(UnitBox, ShowsTheGettersValuesAndTheStrip)
{
    open();
    dbglevel = 1;
    int u = body(lead);
    unit[u].xp = 60;  // two stars
    Dump d = show(u, 1);
    ASSERT_FALSE(d.areas.empty());
    for (const ubcell &s : statlines(u)) {
        const DumpArea *a = d.find(s.text);
        ASSERT_NE(a, nullptr) << s.text;
        EXPECT_EQ(a->id, s.id) << s.text;
    }
    EXPECT_NE(d.find(monster[unit[u].type].name), nullptr);
    EXPECT_NE(d.find(com[lead].name), nullptr);
    EXPECT_EQ(withid(d, UB_ICON + 18).size(), 2u) << "two experience stars";
    ASSERT_NE(d.find("Exit"), nullptr);
    EXPECT_EQ(d.find("Exit")->id, UB_EXIT);
    for (const DumpArea &a : d.areas) {
        if (a.group != 0 || a.w <= 0 || a.kind == GA_TEXQUAD) continue;  // the frame lies around the box
        EXPECT_GE(a.x, d.x - 3) << a.text << " " << a.id;
        EXPECT_LE(a.x + a.w, d.x + d.w + 3) << a.text << " " << a.id;
        EXPECT_GE(a.y, d.y - 3) << a.text << " " << a.id;
    }
    char line[80];
    snprintf(line, sizeof line, "ustatbox unr%d sel", u);
    EXPECT_NE(slurp("log.txt").find(line), std::string::npos);
}

struct LayoutCase {
    const char *what;
    std::function<void(UnitBox &)> setup;
    std::function<void(UnitBox &, const Dump &)> check;
};

// The text of a description, n characters long.
const char *description(size_t n)
{
    static std::string s;
    s.clear();
    while (s.size() < n) s += "The quick brown fox jumps over the lazy dog. ";
    s.resize(n);
    return s.c_str();
}

TEST_F(UnitBox, LayoutTable)
{
    const int u = body(lead);
    const int type = unit[u].type;
    const int d = getmondscr(type);
    const char *keepdescr = descr[d];
    const monsterrow keeptype = monster[type];
    const unitrec keepunit = unit[u];
    const comrec keepcom = com[lead];
    auto icons = [](const Dump &dd) {
        std::vector<const DumpArea *> v;
        for (const DumpArea &a : dd.areas)
            if (a.id >= UB_ICON && a.id < UB_ICONEND) v.push_back(&a);
        return v;
    };
    auto width = [](const Dump &dd) {
        bool scrolls = false;
        for (const DumpArea &a : dd.areas) scrolls = scrolls || a.kind == 39;
        return dd.w - (scrolls ? 20 : 0);
    };
    // Conditions of the strip's table that nothing else shows, on a unit
    // and type stripped of everything else the strip could show.
    auto conditions = [](int n) {
        const std::pair<int, int> bits[] = {{0, 1}, {0, 2}, {0, 5}, {0, 8}, {0, 10}, {0, 11}, {1, 1}, {1, 8},
                                            {1, 17}, {1, 19}, {1, 20}, {1, 23}, {2, 0}, {2, 3}, {2, 14}, {2, 16}};
        return std::vector<std::pair<int, int>>(bits, bits + n);
    };
    auto give = [&](int unr, const std::vector<std::pair<int, int>> &bits) {
        unitrec &r = unit[unr];
        r.aff = r.ben = r.ben2 = 0;
        r.xp = 0;
        for (int i = 0; i < 4; i++) r.fxid[i] = 0, r.fxval[i] = 0;
        monster[type].mflags = 0;
        for (int i = 0; i < MONFX; i++) monster[type].fxid[i] = 0, monster[type].fxval[i] = 0;
        for (int16_t &it : com[lead].items) it = 0;
        for (auto [w, b] : bits) (w == 0 ? r.aff : w == 1 ? r.ben : r.ben2) |= B(b);
    };
    std::vector<LayoutCase> cases = {
        {"a description of 600 characters", [&](UnitBox &) { descr[d] = description(600); },
         [&](UnitBox &, const Dump &dd) { EXPECT_EQ(width(dd), 550); }},
        {"a description of 1200 characters", [&](UnitBox &) { descr[d] = description(1200); },
         [&](UnitBox &, const Dump &dd) { EXPECT_EQ(width(dd), 700); }},
        {"14 icons 30 apart", [&](UnitBox &) { give(u, conditions(14)); },
         [&](UnitBox &, const Dump &dd) {
             auto v = icons(dd);
             ASSERT_EQ(v.size(), 14u);
             for (size_t i = 1; i < v.size(); i++) EXPECT_NEAR(v[i]->x - v[i - 1]->x, 30, 0.01) << i;
         }},
        {"15 icons 28 apart", [&](UnitBox &) { give(u, conditions(15)); },
         [&](UnitBox &, const Dump &dd) {
             auto v = icons(dd);
             ASSERT_EQ(v.size(), 15u);
             for (size_t i = 1; i < v.size(); i++) EXPECT_NEAR(v[i]->x - v[i - 1]->x, 28, 0.01) << i;
         }},
        {"experience 14: no star", [&](UnitBox &) { give(u, {}), unit[u].xp = 14; },
         [&](UnitBox &, const Dump &dd) { EXPECT_EQ(withid(dd, UB_ICON + 18).size(), 0u); }},
        {"experience 15: one star", [&](UnitBox &) { give(u, {}), unit[u].xp = 15; },
         [&](UnitBox &, const Dump &dd) { EXPECT_EQ(withid(dd, UB_ICON + 18).size(), 1u); }},
        {"experience 400: five stars", [&](UnitBox &) { give(u, {}), unit[u].xp = 400; },
         [&](UnitBox &, const Dump &dd) { EXPECT_EQ(withid(dd, UB_ICON + 18).size(), 5u); }},
        {"fire resistance -5", [&](UnitBox &) { give(u, {}), unit[u].fxid[0] = UFX_FIRERES, unit[u].fxval[0] = -5; },
         [&](UnitBox &, const Dump &dd) {
             EXPECT_EQ(withid(dd, UB_ICON + 75).size(), 1u);
             EXPECT_EQ(tipof(UB_ICON + 75), "Susceptible to Fire (5)");
             EXPECT_TRUE(withid(dd, UB_ICON + 1).empty());
         }},
        {"fire resistance 0", [&](UnitBox &) { give(u, {}), unit[u].fxid[0] = UFX_FIRERES, unit[u].fxval[0] = 0; },
         [&](UnitBox &, const Dump &dd) {
             EXPECT_TRUE(withid(dd, UB_ICON + 75).empty());
             EXPECT_TRUE(withid(dd, UB_ICON + 1).empty());
         }},
        {"regenerating undead",
         [&](UnitBox &) {
             give(u, {});
             monster[type].mflags |= MF_UNDEAD;
             unit[u].fxid[0] = UFX_REGENERATION, unit[u].fxval[0] = 10;
         },
         [&](UnitBox &, const Dump &dd) {
             ASSERT_EQ(withid(dd, UB_ICON + 8).size(), 1u);
             ASSERT_EQ(withid(dd, UB_ICON + 5).size(), 1u);
             EXPECT_LT(withid(dd, UB_ICON + 8)[0]->x, withid(dd, UB_ICON + 5)[0]->x) << "Regenerates first";
         }},
        {"a prophet", [&](UnitBox &) { give(u, {{1, 25}}); },
         [&](UnitBox &, const Dump &dd) {
             EXPECT_NE(dd.find("Prophet"), nullptr);
             EXPECT_EQ(dd.find(monster[type].name), nullptr) << "the title replaces the type's name";
         }},
        {"a god", [&](UnitBox &) { give(u, {{2, 10}}), monster[type].mflags &= ~MF_FEMALE; },
         [&](UnitBox &b, const Dump &dd) {
             std::string want = std::string(com[b.lead].name) + ", " + sovrant[FIXHUMAN].title +
                                " is a Pretender God trying to banish all other Pretenders and become a true God.";
             EXPECT_NE(alltext(dd).find(want), std::string::npos) << alltext(dd);
         }},
        {"a goddess", [&](UnitBox &) { give(u, {{2, 10}}), monster[type].mflags |= MF_FEMALE; },
         [&](UnitBox &b, const Dump &dd) {
             std::string want = std::string(com[b.lead].name) + ", " + sovrant[FIXHUMAN].title +
                                " is a Pretender Goddess trying to banish all other Pretenders and become a true God.";
             EXPECT_NE(alltext(dd).find(want), std::string::npos) << alltext(dd);
         }},
        {"empty slots and an item",
         [&](UnitBox &b) {
             give(u, {});
             for (int s = 0; s < 8; s++) com[b.lead].items[s] = 0;
             com[b.lead].items[0] = int16_t(name2item("Fire Sword"));
         },
         [&](UnitBox &, const Dump &dd) {
             EXPECT_EQ(tipof(UB_ITEM + 0), "Hand, Fire Sword");
             EXPECT_EQ(tipof(UB_SLOT + 1), "Hand, no magic item");
             EXPECT_FALSE(withid(dd, UB_ITEM).empty());
             EXPECT_TRUE(withid(dd, UB_SLOT).empty()) << "the slot holds the item";
             int want = 0;
             for (int s = 1; s < 8; s++) want += unitslot(u, s) != SLOT_NONE;
             int empty = 0;
             for (int s = 1; s < 8; s++) empty += !withid(dd, UB_SLOT + s).empty();
             EXPECT_EQ(empty, want) << "one sprite for every slot the body has";
         }},
        {"forty gems show thirty",
         [&](UnitBox &b) {
             give(u, {});
             for (int p = 0; p < 9; p++) com[b.lead].gems[p] = 5;
             com[b.lead].gems[0] = 0;
         },
         [&](UnitBox &, const Dump &) {
             int gems = 0;
             for (int i = 0; i <= areas; i++)
                 gems += area[i].h > 0 && area[i].sprfile == SPR_MISC && area[i].sprnr >= MISC_GEM &&
                         area[i].sprnr < MISC_GEM + 9;
             EXPECT_EQ(gems, MAXGEMSPRITES);
             EXPECT_EQ(tipof(UB_GEMS), "Personal magic gems");
         }},
    };
    open();
    for (const LayoutCase &c : cases) {
        SCOPED_TRACE(c.what);
        c.setup(*this);
        Dump dd = show(u);
        ASSERT_FALSE(dd.areas.empty());
        c.check(*this, dd);
        descr[d] = keepdescr;
        monster[type] = keeptype;
        unit[u] = keepunit;
        com[lead] = keepcom;
    }
}

// Names start a new row where the next would carry the row past 22 text
// heights; no name is dropped and none moves down while it would fit.
TEST_F(UnitBox, WeaponAndArmourRowsWrapAt22)
{
    open();  // the font's widths
    int u = body(scout);
    int t = unit[u].type;
    monsterrow keep = monster[t];
    const char *names[] = {"Broad Sword", "Morningstar", "Great Sword", "Scimitar", "War Hammer", "Short Bow"};
    int n = 0;
    for (const char *w : names) {
        int k = name2wpn(w);
        ASSERT_GT(k, 0) << w;
        monster[t].weapons[n++] = int16_t(k);
    }
    monster[t].weapons[n] = 0;
    std::vector<std::vector<ubcell>> rows = weaponrows(u);
    std::vector<std::string> flat;
    for (size_t r = 0; r < rows.size(); r++) {
        float w = r == 0 ? TextWidth("Weapons: ") : 0;
        for (size_t i = 0; i < rows[r].size(); i++) {
            w += (i ? TextWidth(", ") : 0) + TextWidth(rows[r][i].text.c_str());
            flat.push_back(rows[r][i].text);
            EXPECT_EQ(rows[r][i].id, UB_WEAPON + name2wpn(rows[r][i].text.c_str()));
        }
        EXPECT_LE(w, NAMEROWWIDTH) << "row " << r;
        if (r + 1 < rows.size()) {
            EXPECT_GT(w + TextWidth(", ") + TextWidth(rows[r + 1][0].text.c_str()), NAMEROWWIDTH)
                << "the first name of row " << r + 1 << " would have fitted";
        }
    }
    EXPECT_GE(rows.size(), 2u);
    std::vector<std::string> all;
    for (int k = 0; gmw(u, k); k++) all.push_back(weapon[gmw(u, k)].name);
    for (int k = 0; grw(u, k); k++) all.push_back(weapon[grw(u, k)].name);
    EXPECT_EQ(flat, all) << "melee weapons first, then missiles";
    Dump d = show(u);
    for (const std::string &w : flat) {
        const DumpArea *a = d.find(w);
        ASSERT_NE(a, nullptr) << w;
        EXPECT_EQ(a->id, UB_WEAPON + name2wpn(w.c_str()));
    }
    monster[t] = keep;
}

// A type shown on its specimen leaves the world as it was: its bytes, its
// counters and the game's next random numbers.
TEST_F(UnitBox, ATypeShownLeavesNothingBehind)
{
    open();
    auto snapshot = [] {
        std::string s(reinterpret_cast<const char *>(unit), sizeof unit);
        s.append(reinterpret_cast<const char *>(com), sizeof com);
        s += std::to_string(highestunit) + "/" + std::to_string(highestcom) + "/" + std::to_string(unitchanges());
        return s;
    };
    for (int goddesign : {0, 1}) {
        SCOPED_TRACE(goddesign);
        std::string before = snapshot();
        rngstaterec keep = rngstate;
        SeamScript("waittext \"Heavy Infantry\"\ndump type\nwait 1\nkey Escape\n");
        mstatbox(name2mon("Heavy Infantry"), goddesign);
        std::vector<Dump> d = ReadDumps(win->dump("type"));
        ASSERT_FALSE(d.empty()) << "the box was shown";
        EXPECT_NE(d.back().find("Heavy Infantry"), nullptr);
        EXPECT_NE(d.back().find(goddesign ? "Cost " + std::to_string(monster[name2mon("Heavy Infantry")].gcost)
                                          : "Gold " + std::to_string(monster[name2mon("Heavy Infantry")].gcost)),
                  nullptr);
        EXPECT_TRUE(snapshot() == before) << "the tables changed";
        std::vector<int> after;
        for (int i = 0; i < 10; i++) after.push_back(rnd(1000));
        rngstate = keep;
        std::vector<int> untouched;
        for (int i = 0; i < 10; i++) untouched.push_back(rnd(1000));
        EXPECT_EQ(after, untouched);
        rngstate = keep;
    }
}

// The picker in the window: the nation's commanders there but the giver,
// a type only after two others, the buttons, and what each answers.
TEST_F(UnitBox, ThePickerListsAndAnswers)
{
    open();
    int l = capital();
    struct Case {
        const char *script;
        int want;  // -100 the scout's body
    } cases[] = {
        {"waitbox \"Pick\"\nclickon \"Exit\"\n", PICK_EXIT},
        {"waitbox \"Pick\"\nclickon \"Laboratory\"\n", PICK_LAB},
        {"waitbox \"Pick\"\nkey l\n", PICK_LAB},
        {"waitbox \"Pick\"\nclickon \"Throw it away\"\n", PICK_THROW},
        {"waitbox \"Pick\"\nkey Escape\n", PICK_EXIT},
        {"waitbox \"Pick\"\nclickid 0\nclickon \"SCOUT\"\n", -100},
    };
    std::string scoutname = com[scout].name;
    for (const Case &c : cases) {
        std::string s = c.script;
        size_t at = s.find("SCOUT");
        if (at != std::string::npos) s.replace(at, 5, scoutname);
        at = s.find("clickid 0\n");
        if (at != std::string::npos) s.erase(at, 10);
        SCOPED_TRACE(s);
        // A click that ends a box leaves its button held: a click where
        // nothing is lets it go first.
        SeamScript(("click 1 1\n" + s + "wait 1\n").c_str());
        int r = pickunit("Pick", FIXHUMAN, l, 1, lead, 1, 1, 1, 1);
        EXPECT_EQ(r, c.want == -100 ? body(scout) : c.want);
    }
    // What the box listed: every commander there but the excluded one,
    // and the troops' types, none right after itself or the one before.
    SeamScript("click 1 1\nwaitbox \"Pick\"\ndump pick\nwait 1\nclickon \"Exit\"\nwait 1\n");
    pickunit("Pick", FIXHUMAN, l, 1, lead, 1, 1, 0, 0);
    std::vector<Dump> d = ReadDumps(win->dump("pick"));
    ASSERT_FALSE(d.empty());
    EXPECT_EQ(d.back().find(com[lead].name), nullptr) << "the giver is left out";
    EXPECT_NE(d.back().find(scoutname), nullptr);
    EXPECT_EQ(d.back().find("Laboratory"), nullptr);
    EXPECT_EQ(d.back().find("Throw it away"), nullptr);
    std::vector<int> types;
    for (const DumpArea &a : d.back().areas)
        if (a.id >= 100000 && !a.text.empty() && unit[a.id - 100000].cnr < 0) types.push_back(unit[a.id - 100000].type);
    ASSERT_FALSE(types.empty());
    for (size_t i = 1; i < types.size(); i++) {
        EXPECT_NE(types[i], types[i - 1]);
        if (i >= 2) {
            EXPECT_NE(types[i], types[i - 2]);
        }
    }
    // Without a window the preset answer stands.
    close();
    presetpick(body(scout));
    EXPECT_EQ(pickunit("Pick", FIXHUMAN, l, 1, lead, 1, 1, 1, 1), body(scout));
    EXPECT_EQ(pickunit("Pick", FIXHUMAN, l, 1, lead, 1, 1, 1, 1), PICK_EXIT);
}

// The box's actions reach the game as the orders file carries them to
// hosting: the scout hands the crown that let him lead his men to the
// commander beside him (the men he can no longer lead leave his squad),
// and that commander takes a new name.
TEST_F(UnitBox, AnItemHandedOnAndANameReachTheNextTurn)
{
    const int crown = name2item("Crown of Command");
    ASSERT_GT(crown, 0);
    int headslot = -1, extra = 0, base = 0;
    changeworld([&] {
        gameinfo.options |= OPT_RENAMING;
        int u = body(scout);
        for (int s = 0; s < 8 && headslot < 0; s++)
            if (unitslot(u, s) == SLOT_HEAD) headslot = s;
        base = maxcomunits(scout, nullptr, nullptr);
        com[scout].items[headslot] = int16_t(crown);
        ASSERT_GT(maxcomunits(scout, nullptr, nullptr), base + 5);
        int sqd = newsquad(FIXHUMAN);
        com[scout].sqd[0] = sqd;
        extra = 5;
        addunits(name2mon("Hoplite"), FIXHUMAN, base + extra, unit[u].lnr, sqd);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(com[scout].items[headslot], crown);
    std::string scoutname = com[scout].name, leadname = com[lead].name;
    const std::string newname = "Xeno %s the 100%";
    open();
    dbglevel = 1;
    std::string title = unittitle(body(scout));
    SeamScript(("waittext \"" + title + "\"\nclickid " + std::to_string(UB_ITEM + headslot) +
                "\nwaitbox \"Transfer item to\"\nclickon \"" + leadname + "\"\nwaittext \"" + title +
                "\"\nkey Escape\nwait 1\n")
                   .c_str());
    ustatbox(body(scout), nullptr, 1, UB_NORMAL);
    EXPECT_EQ(com[scout].items[headslot], 0) << "the crown left the scout";
    EXPECT_EQ(comunits(scout, nullptr, nullptr), base) << "as many men as he can lead without it";
    std::string leadtitle = unittitle(body(lead));
    SeamScript(("click 1 1\nwaittext \"" + leadtitle + "\"\nkey r\nwaitbox \"Rename commander to\"\ntype \"" +
                newname + "\"\nkey Return\nwaittext \"" + newname + "\"\nkey Escape\nwait 1\n")
                   .c_str());
    ustatbox(body(lead), nullptr, 1, UB_NORMAL);
    EXPECT_EQ(std::string(com[lead].name), newname);
    close();

    endturn();
    auto holds = [](int c, int it) {
        for (int16_t x : com[c].items)
            if (x == it) return true;
        return false;
    };
    EXPECT_TRUE(holds(lead, crown)) << "the crown is with " << newname;
    EXPECT_FALSE(holds(scout, crown));
    EXPECT_EQ(comunits(scout, nullptr, nullptr), base);
    EXPECT_EQ(std::string(com[lead].name), newname) << "hosting takes the name the box accepted";

    // Hosted by the program, the next turn has them where the box put them.
    RunResult run = hostrun(savedir(), "-T --host fixture");
    ASSERT_EQ(run.status, 0) << run.err;
    loadfixtureturn();
    ASSERT_FALSE(HasFatalFailure());
    EXPECT_TRUE(holds(lead, crown));
    EXPECT_FALSE(holds(scout, crown));
    EXPECT_EQ(std::string(com[lead].name), newname);
    EXPECT_EQ(std::string(com[scout].name), scoutname);
}

// What the box refuses, each with its message, and what it ignores when it
// may not act: read back through the orders file, nothing of it is taken
// either.
struct ActionCase {
    const char *what;
    std::function<void(UnitBox &)> world;   // changes the world file
    int mayact;
    const char *keys;          // script lines on the scout's box, its title waited for first
    const char *message;       // an Ok box's text, "" none
    const char *notlogged;     // a stub's log line that must not come, "" none
    std::function<void(UnitBox &)> check;  // after the turn is read back
};

TEST_F(UnitBox, RefusalsAndAReadOnlyBox)
{
    static int crown, slot;
    crown = name2item("Crown of Command");
    auto withcrown = [](UnitBox &b) {
        slot = -1;
        for (int s = 0; s < 8 && slot < 0; s++)
            if (unitslot(body(b.scout), s) == SLOT_MISC || unitslot(body(b.scout), s) == SLOT_HEAD) slot = s;
        com[b.scout].items[slot] = int16_t(crown);
    };
    auto stays = [](UnitBox &b) { EXPECT_EQ(com[b.scout].items[slot], crown) << "the item stayed"; };
    auto samename = [](UnitBox &b) { EXPECT_STREQ(com[b.scout].name, b.keptname.c_str()); };
    auto renaming = [](UnitBox &) { gameinfo.options |= OPT_RENAMING; };
    const std::string clickitem = "clickid ITEM\n";
    std::vector<ActionCase> cases = {
        {"a cursed item", withcrown, 1, "clickid ITEM\n", "This item is cursed and cannot be transfered.", "",
         stays},
        {"a mercenary's item",
         [&](UnitBox &b) { withcrown(b), unit[body(b.scout)].home = -2; }, 1, "clickid ITEM\n",
         "The mercenary won't give away his magic item.", "", stays},
        // Off the map there is no province to hand it on in (the transfer
        // dialog asks only for one of the map).
        {"a commander off the map", [&](UnitBox &b) { withcrown(b), unit[body(b.scout)].lnr = -11; }, 1,
         "clickid ITEM\nwait 5\n", "", "", stays},
        {"read only: the item", withcrown, 0, "clickid ITEM\nwait 5\n", "", "", stays},
        {"read only: the gems", withcrown, 0, "clickid 3\nwait 5\n", "", "tgems", stays},
        {"read only: renaming", renaming, 0, "key r\nwait 5\n", "", "", samename},
        {"renaming off", [](UnitBox &) {}, 1, "key r\n", "Commander renaming is not enabled in this game", "",
         samename},
        {"the god", [&](UnitBox &b) { renaming(b), kingdom[FIXHUMAN].king_cnr = int16_t(b.scout); }, 1, "key r\n",
         "The Pretender God will not be renamed", "", samename},
        {"the prophet", [&](UnitBox &b) { renaming(b), kingdom[FIXHUMAN].prophet = int16_t(b.scout); }, 1,
         "key r\n", "The Prophet cannot be renamed", "", samename},
        {"a hero ability", [&](UnitBox &b) { renaming(b), com[b.scout].heroab = 3, com[b.scout].hlvl = 10; }, 1,
         "key r\n", "NAME is a famous person and cannot be renamed", "", samename},
        {"the Hall of Fame", [&](UnitBox &b) { renaming(b), score[0] = int16_t(b.scout); }, 1, "key r\n",
         "NAME is a famous person and cannot be renamed", "", samename},
        {"a mercenary", [&](UnitBox &b) { renaming(b), unit[body(b.scout)].home = -2; }, 1, "key r\n",
         "NAME doesn't want to be renamed", "", samename},
        {"an empty answer", renaming, 1, "key r\nwaitbox \"Rename commander to\"\nkey Return\n", "", "",
         samename},
        {"a cancelled answer", renaming, 1,
         "key r\nwaitbox \"Rename commander to\"\ntype \"Bob\"\nclickon \"Cancel\"\n", "", "", samename},
    };
    for (const ActionCase &c : cases) {
        SCOPED_TRACE(c.what);
        makefixturegame(savedir());
        loadfixtureturn();
        ASSERT_FALSE(HasFatalFailure());
        findcoms();
        changeworld([&] { c.world(*this); });
        ASSERT_FALSE(HasFatalFailure());
        keptname = com[scout].name;
        if (std::string(c.what) == "a cursed item") item[crown].ab[2] |= B(1);
        std::string keys = c.keys;
        for (size_t at; (at = keys.find("ITEM")) != std::string::npos;) keys.replace(at, 4, std::to_string(UB_ITEM + slot));
        std::string message = c.message;
        for (size_t at; (at = message.find("NAME")) != std::string::npos;) message.replace(at, 4, keptname);
        std::string title = unittitle(body(scout));
        std::string script = "click 1 1\nwaittext \"" + title + "\"\n" + keys;
        if (!message.empty()) script += "waittext \"Ok\"\nkey Return\n";
        script += "waittext \"" + title + "\"\nkey Escape\nwait 1\n";
        open();
        dbglevel = 1;
        size_t from = slurp("log.txt").size();
        SeamScript(script.c_str());
        ustatbox(body(scout), nullptr, c.mayact, UB_NORMAL);
        close();
        item[crown].ab[2] &= ~B(1);
        std::string log = slurp("log.txt").substr(from);
        if (!message.empty()) {
            EXPECT_NE(log.find(message + "\n"), std::string::npos) << log;
        }
        if (c.notlogged[0]) {
            EXPECT_EQ(log.find(c.notlogged), std::string::npos) << log;
        }
        EXPECT_EQ(log.find("Transfer item to"), std::string::npos) << "no transfer was offered";
        endturn();
        c.check(*this);
    }
}

// Every other id and key of the box reaches what it opens: the
// explanation boxes and the laboratory's boxes (up until Escape), the boxes
// other screens provide (their entries log the call), the type's details,
// the debug views from debug level 1, the selection strip.
TEST_F(UnitBox, IdsAndKeysOpenWhatTheyName)
{
    const int u = body(lead), t = unit[u].type;
    unit[u].xp = 20;
    for (int16_t &it : com[lead].items) it = 0;
    const int sword = name2item("Fire Sword");
    com[lead].items[0] = int16_t(sword);
    land[unit[u].lnr].lab = 1;
    land[unit[u].lnr].castle = int8_t(FIXHUMAN);
    const int w = gmw(u, 0), a = getarmor(u, 0);
    ASSERT_GT(w, 0);
    int empty = -1;
    for (int s = 1; s < 8 && empty < 0; s++)
        if (unitslot(u, s) != SLOT_NONE) empty = s;
    auto n = [](int v) { return std::to_string(v); };
    struct Case {
        std::string what, keys;
        int mayact, debug;
        std::string logged, notlogged;
    } cases[] = {
        {"a statistic", "clickid 10\nwaitbox \"Hit Points\"\nkey Escape\n", 0, 1, "ds unr " + n(u) + " mnr " + n(t) + " stat 0", ""},
        {"a statistic, right click", "clickid 12 right\nwaitbox \"Strength\"\nkey Escape\n", 0, 1, "ds unr " + n(u) + " mnr " + n(t) + " stat 2", ""},
        {"leadership", "clickid 21\nwaitbox \"Leadership\"\nkey Escape\n", 0, 1, "stat 11", ""},
        {"an icon", "clickid 218\nwaittext \"Experience\"\nkey Escape\n", 0, 1, "abilityhelp unr " + n(u) + " icon 18", ""},
        {"a weapon", "clickid " + n(UB_WEAPON + w) + "\nwaitbox \"" + weapon[w].name + "\"\nkey Escape\n", 0, 1, "weaponbox " + n(w), ""},
        {"an armour", "clickid " + n(UB_ARMOR + a) + "\nwaitbox \"" + armor[a].name + "\"\nkey Escape\n", 0, 1, "armorbox " + n(a), ""},
        {"an item, right click", "clickid 150 right\nwaitbox \"Fire Sword\"\nkey Escape\n", 0, 1, "mibox " + n(sword), ""},
        {"the gems", "clickid 3\nwaitbox \"Transfer Magic Resources\"\nkey Escape\n", 1, 1, "", ""},
        {"an empty slot by a laboratory",
         "clickid " + n(UB_SLOT + empty) + "\nwaitbox \"Magic Item Treasury\"\nkey Escape\n", 1, 1, "", ""},
        {"the battle orders at debug level 0", "key C\nwait 3\n", 0, 0, "", ""},
        {"the battle orders",
         "key C\nwaittext \"spellpos " + n(com[lead].spellpos) + "\"\nkey Space\n", 0, 1, "", ""},
        {"the record at debug level 0", "key D\nwait 3\n", 0, 0, "", ""},
        {"the record", "key D\nwaittext \"Ok\"\nkey Return\n", 0, 1,
         "unr " + n(u) + " cnr " + n(lead) + " snr " + n(unit[u].snr) + " lnr " + n(unit[u].lnr), ""},
        {"the type's details",
         "key I\nwaitbox \"" + std::string(monster[t].name) + "\"\nwaittext \"Monster number: " + n(t) +
             "\"\nwaittext \"" + weapon[w].name + ", weapon nbr " + n(w) + "\"\nclickon \"Exit\"\n",
         0, 0, "", ""},
    };
    open();
    std::string title = unittitle(u);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The entries log at debug level 1; below it the debug keys do
        // nothing (a box they opened would take the Escape meant for the
        // unit box, which would then outlive its script).
        dbglevel = c.debug;
        size_t from = slurp("log.txt").size();
        SeamScript(("click 1 1\nwaittext \"" + title + "\"\n" + c.keys + "waittext \"" + title +
                    "\"\nkey Escape\nwait 1\n")
                       .c_str());
        ustatbox(u, nullptr, c.mayact, UB_NORMAL);
        std::string log = slurp("log.txt").substr(from);
        if (!c.logged.empty()) {
            EXPECT_NE(log.find(c.logged), std::string::npos) << log;
        }
        if (!c.notlogged.empty()) {
            EXPECT_EQ(log.find(c.notlogged), std::string::npos) << log;
        }
    }

    // The selection strip: its second unit's box comes up.
    dbglevel = 0;
    int sel[] = {u, body(scout), -1};
    SeamScript(("click 1 1\nwaittext \"" + title + "\"\nclickid 111\nwaittext \"" + unittitle(body(scout)) +
                "\"\ndump second\nwait 1\nkey Escape\nwait 1\n")
                   .c_str());
    ustatbox(u, sel, 0, UB_NORMAL);
    std::vector<Dump> d = ReadDumps(win->dump("second"));
    ASSERT_FALSE(d.empty());
    EXPECT_NE(d.back().find(com[scout].name), nullptr);
    EXPECT_FALSE(withid(d.back(), UB_SELECT).empty()) << "the strip stays";
    EXPECT_FALSE(withid(d.back(), UB_SELECT + 1).empty());
}

// The box shown before a unit error ends the program, while a window is
// open: the script marks it up before the error's message comes.
int markedunit = -1;
void markbox(const char *)
{
    // The box up is the unit's: its hit points line is laid out.
    char line[40];
    snprintf(line, sizeof line, "Hit points %d", unit[markedunit].hp);
    for (int i = 0; i <= areas; i++)
        if (area[i].h > 0 && strcmp(area[i].text, line) == 0) fprintf(stderr, "the box of unit %d is up\n", markedunit);
}

TEST_F(UnitBox, AUnitErrorShowsTheUnitFirst)
{
    markedunit = body(scout);
    testing::FLAGS_gtest_death_test_style = "threadsafe";
    std::string want = "the box of unit " + std::to_string(markedunit) + " is up.*the scout went astray";
    EXPECT_EXIT(
        {
            open();
            seammark = markbox;
            SeamScript(("waittext \"Ok\"\nkey Return\nwaittext \"" + unittitle(markedunit) +
                        "\"\nmark up\nkey Escape\n")
                           .c_str());
            uniterror(1, "checkunit: the scout went astray", markedunit);
        },
        testing::ExitedWithCode(1), want);
}

}  // namespace
