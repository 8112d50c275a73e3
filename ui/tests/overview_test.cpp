// The Nation Overview in the window on the fixture game: which provinces
// and commanders it lists, the status icons of a commander, the
// show-commanders switch, and where its clicks lead.
#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "core/files/fileheader.h"
#include "core/rules/create.h"
#include "core/state/armies.h"
#include "ui/map/mapscreen.h"
#include "ui/map/overview.h"
#include "ui/tests/orderwindow.h"

namespace {

std::function<void(const char *)> onmark;

std::string n(int v) { return std::to_string(v); }

class Overview : public OrderScreen {
public:
    int turn = -1, gnumber = 0;
    void SetUp() override
    {
        OrderScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        worldheader(&turn, &gnumber);
        if (HasFatalFailure()) return;
        overviewcoms = 1;
        seammark = [](const char *name) {
            if (onmark) onmark(name);
        };
    }
    void TearDown() override
    {
        seammark = nullptr;
        onmark = nullptr;
        overviewcoms = 1;
        OrderScreen::TearDown();
    }
    // The overview with the script; what it returned.
    static int overview(const std::string &script)
    {
        SeamScript(("waitbox \"Nation Overview\"\n" + script).c_str());
        int r = nationoverview(FIXHUMAN);
        settle();
        EXPECT_TRUE(SeamDone()) << script;
        return r;
    }
    static int areaof(int id)
    {
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].id == id && area[i].kind == IT_TEXT) return i;
        return -1;
    }
    // The texts and sprites whose middle lies on the row of area a.
    static std::vector<int> onrow(int a)
    {
        std::vector<int> v;
        for (int i = 0; i <= areas; i++) {
            if (area[i].h <= 0 || i == a) continue;
            if (!(area[i].kind == IT_SPRITE || (area[i].kind == IT_TEXT && area[i].text[0]))) continue;
            float mid = area[i].y + area[i].h / 2;
            if (mid > area[a].y && mid < area[a].y + area[a].h) v.push_back(i);
        }
        return v;
    }
    static int countsprites(const std::vector<int> &v, int file, int nr)
    {
        int k = 0;
        for (int i : v) k += area[i].kind == IT_SPRITE && area[i].sprfile == file && area[i].sprnr == nr;
        return k;
    }
    static int commanderareas()
    {
        int k = 0;
        for (int i = 0; i <= areas; i++)
            k += area[i].h > 0 && area[i].id >= OV_COMMANDER && area[i].id < OV_ORDER;
        return k;
    }
    // A new commander in the capital leading count men of the lead's kind.
    int leader(int count, int xp)
    {
        int troop = -1;
        for (int u = 0; u <= highestunit && troop < 0; u++)
            if (unit[u].hp > 0 && unit[u].snr == com[lead].sqd[0] && unit[u].cnr < 0) troop = unit[u].type;
        EXPECT_GE(troop, 0) << "the lead has troops";
        int c = newcom(unit[body(lead)].type, FIXHUMAN);
        EXPECT_GE(c, 0);
        if (c < 0 || troop < 0) return -1;
        moveto(c, home);
        unit[body(c)].xp = int16_t(xp);
        if (count > 0) {
            int sqd = newsquad(FIXHUMAN);
            com[c].sqd[0] = sqd;
            addunits(troop, FIXHUMAN, count, home, sqd);
        }
        return c;
    }
};

// The provinces the nation owns or holds with their figures, each followed
// by its commanders in commander order; a province held by none of that
// but with a commander of the nation gets a bare header; the dead get no
// row; without the commanders, neither.
TEST_F(Overview, Rows)
{
    int enemy = enemyland();
    moveto(scout, enemy);
    int dead = leader(0, 0);
    ASSERT_GE(dead, 0);
    unit[body(dead)].hp = 0;
    std::vector<overviewrow> rows = overviewrows(FIXHUMAN, 1);
    std::vector<int> seen;
    int lnr = -1, last = -1;
    bool bare = false;
    for (const overviewrow &r : rows) {
        if (r.cnr < 0) {
            EXPECT_GT(r.lnr, lnr) << "provinces in order";
            lnr = r.lnr;
            bool held = land[r.lnr].owner == FIXHUMAN || land[r.lnr].castle == FIXHUMAN;
            EXPECT_EQ(r.figures, held) << r.lnr;
            if (r.lnr == enemy) bare = true;
            last = -1;
            continue;
        }
        EXPECT_EQ(r.lnr, lnr) << "under its province";
        EXPECT_EQ(unit[body(r.cnr)].lnr, lnr);
        EXPECT_NE(r.cnr, dead);
        EXPECT_GT(r.cnr, last) << "commanders in order";
        last = r.cnr;
        seen.push_back(r.cnr);
    }
    EXPECT_TRUE(bare) << "the foreign province of the scout has its header";
    EXPECT_NE(std::find(seen.begin(), seen.end(), lead), seen.end());
    EXPECT_NE(std::find(seen.begin(), seen.end(), scout), seen.end());
    for (const overviewrow &r : overviewrows(FIXHUMAN, 0)) {
        EXPECT_LT(r.cnr, 0);
        EXPECT_NE(r.lnr, enemy);
    }

    // On screen the bare header has the province's whole name and no
    // figures; the capital's row has them, its tax and defence clickable.
    int name = -1, figures = -1, capital = -1;
    std::string text;
    onmark = [&](const char *) {
        name = areaof(OV_PROVINCE + enemy);
        capital = areaof(OV_PROVINCE + home);
        if (name >= 0) {
            text = area[name].text;
            figures = int(onrow(name).size());
            for (int i : onrow(name)) ADD_FAILURE() << "on the header's row: " << area[i].text;
        }
        EXPECT_GE(areaof(OV_TAX + home), 0);
        EXPECT_GE(areaof(OV_DEFENCE + home), 0);
        EXPECT_LT(areaof(OV_TAX + enemy), 0);
        EXPECT_LT(areaof(OV_DEFENCE + enemy), 0);
    };
    overview("mark up\nkey Escape\n");
    ASSERT_GE(name, 0);
    EXPECT_GE(capital, 0);
    EXPECT_EQ(text, std::string(land[enemy].name) + " (" + n(enemy) + ")");
}

// A commander's status icons: hero, a star for each of 15, 50, 100, 200
// and 400 experience, and an icon for each 25 men he leads started, at
// most four; and the count of his men.
TEST_F(Overview, CommanderStatus)
{
    struct row {
        int men, xp, hero;
        int icons, stars;
        const char *commanding;
    };
    const row rows[] = {
        {26, 49, 0, 2, 1, "commanding 26 units"},
        {120, 50, 1, 4, 2, "commanding 120 units"},
        {25, 14, 0, 1, 0, "commanding 25 units"},
        {1, 400, 0, 1, 5, "commanding 1 unit"},
        {0, 0, 0, 0, 0, nullptr},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(std::to_string(r.men) + " men, experience " + std::to_string(r.xp));
        loadfixtureturn();
        int c = leader(r.men, r.xp);
        ASSERT_GE(c, 0);
        com[c].heroab = int16_t(r.hero);
        int icons = -1, stars = -1, heroes = -1;
        std::string commanding;
        onmark = [&](const char *) {
            int a = areaof(OV_COMMANDER + c);
            ASSERT_GE(a, 0) << "the commander's row is in view";
            std::vector<int> row = onrow(a);
            icons = countsprites(row, 10, 65);
            stars = countsprites(row, 10, 18);
            heroes = countsprites(row, 10, 22);
            for (int i : row)
                if (std::string(area[i].text).rfind("commanding ", 0) == 0) commanding = area[i].text;
        };
        overview("mark up\nkey Escape\n");
        EXPECT_EQ(icons, r.icons);
        EXPECT_EQ(stars, r.stars);
        EXPECT_EQ(heroes, r.hero);
        EXPECT_EQ(commanding, r.commanding ? r.commanding : "");
    }
}

// Tab hides every commander row, and the overview opened again later keeps
// them hidden until Tab shows them again.
TEST_F(Overview, TabHidesCommandersForTheRun)
{
    std::vector<int> counts;
    onmark = [&](const char *) { counts.push_back(commanderareas()); };
    EXPECT_EQ(overview("mark a\nkey Tab\nwait 1\nmark b\nkey Escape\n"), 0);
    EXPECT_EQ(overview("mark c\nkey Tab\nwait 1\nmark d\nkey Escape\n"), 0);
    ASSERT_EQ(counts.size(), 4u);
    EXPECT_GT(counts[0], 0);
    EXPECT_EQ(counts[1], 0);
    EXPECT_EQ(counts[2], 0) << "still hidden when opened again";
    EXPECT_GT(counts[3], 0);
}

// A long table keeps its scroll over a rebuild and from one opening to
// the next.
TEST_F(Overview, KeepsItsScroll)
{
    for (int l = 1, k = 0; l <= nbrlands && k < 40; l++)
        if (!(geo[l].spec & 0x4) && land[l].owner != FIXHUMAN) land[l].owner = FIXHUMAN, k++;
    std::vector<int> scroll;
    onmark = [&](const char *) { scroll.push_back(box.scroll); };
    EXPECT_EQ(overview("mark a\nmove 400 300\nwheel -4\nwait 2\nmark b\nkey Tab\nwait 1\nmark c\nkey Escape\n"), 0);
    EXPECT_EQ(overview("mark d\nkey Escape\n"), 0);
    ASSERT_EQ(scroll.size(), 4u);
    EXPECT_EQ(scroll[0], 0) << "the first opening starts at the top";
    EXPECT_GT(scroll[1], 0) << "the wheel scrolled the table";
    EXPECT_EQ(scroll[2], scroll[1]) << "kept over the rebuild";
    EXPECT_EQ(scroll[3], scroll[1]) << "kept for the next opening";
}

// Where the overview's clicks lead: a province's name and a commander's
// name go back to the map with them; a left click on an order opens the
// order menu, a right click the unit box; the tax and defence figures open
// their boxes, and the table shows what changed there.
TEST_F(Overview, Clicks)
{
    int enemy = enemyland();
    moveto(scout, enemy);
    const std::string back = "waitbox \"Nation Overview\"\n";
    const std::string unitbox = quoted(monster[unit[body(lead)].type].name);
    struct row {
        const char *name;
        std::string script;
        int result;
    };
    const row rows[] = {
        {"a province's name", "clickid " + n(OV_PROVINCE + enemy) + "\n", enemy},
        {"a commander's name", "clickid " + n(OV_COMMANDER + scout) + " 2\n", -(scout + 1)},
        {"a commander's icon", "clickid " + n(OV_COMMANDER + lead) + " 1\n", -(lead + 1)},
        {"an order, left", "clickid " + n(OV_ORDER + lead) + "\n" + menu(lead) + "key Escape\n" + back + "key Escape\n",
         0},
        {"an order, right",
         "clickid " + n(OV_ORDER + lead) + " 1 right\nwaittext " + unitbox + "\nkey Escape\n" + back + "key Escape\n", 0},
        {"a name, right",
         "clickid " + n(OV_COMMANDER + lead) + " 2 right\nwaittext " + unitbox + "\nkey Escape\n" + back + "key Escape\n",
         0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        EXPECT_EQ(overview(r.script), r.result);
    }

    // The first commander's right clicks are -OV_COMMANDER and -OV_ORDER
    // themselves: they open his unit box too.
    if (com[0].unr < 0) {
        ASSERT_EQ(leader(0, 0), 0);
    }
    unitrec &first = unit[com[0].unr];
    first.owner = FIXHUMAN;
    first.lnr = int16_t(home);
    if (first.hp <= 0) first.hp = 1;
    const std::string firstbox = quoted(monster[first.type].name);
    for (int id : {OV_COMMANDER, OV_ORDER})
        EXPECT_EQ(overview("clickid " + n(id) + " 1 right\nwaittext " + firstbox + "\nkey Escape\n" + back +
                           "key Escape\n"),
                  0)
            << id;

    land[home].tax = 100;
    int defence = land[home].defence;
    kingdom[FIXHUMAN].gold = 1000;
    std::string tax, def;
    onmark = [&](const char *) {
        tax = area[areaof(OV_TAX + home)].text;
        def = area[areaof(OV_DEFENCE + home)].text;
    };
    EXPECT_EQ(overview("clickid " + n(OV_TAX + home) + "\nwaitbox \"Tax Rate\"\nkey Up\nwait 1\nkey Return\n" + back +
                       "clickid " + n(OV_DEFENCE + home) +
                       "\nwaittext \"Buy Province Defence\"\nkey +\nwait 1\nkey Return\n" + back + "mark up\nkey Escape\n"),
              0);
    EXPECT_EQ(land[home].tax, 110);
    EXPECT_EQ(tax, "110");
    EXPECT_EQ(land[home].defence, defence + 1);
    EXPECT_EQ(def, n(defence + 1));
}

// F1 on the map screen: a province clicked in the overview becomes the
// current one, the map centred on it.
TEST_F(Overview, F1GoesToAProvince)
{
    int enemy = enemyland();
    moveto(scout, enemy);
    SeamScript(("waittext \"End turn\"\nkey F1\nwaitbox \"Nation Overview\"\nclickid " + n(OV_PROVINCE + enemy) +
                "\nwait 2\nkey e\n")
                   .c_str());
    EXPECT_EQ(viewland(home, FIXHUMAN, 0, FIXTUREGAME, turn, gnumber, 0, 0), ID_ENDTURN);
    settle();
    EXPECT_EQ(mapscreen.lnr, enemy);
    EXPECT_NEAR(mapview.cx, geo[enemy].x, 1);
    EXPECT_NEAR(mapview.cy, geo[enemy].y, 1);
}

}  // namespace
