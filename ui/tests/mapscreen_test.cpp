// The map screen played in the window on the fixture game's human turn:
// selections, moves given by clicks, the keys and buttons, the view, the
// end of the turn, and the orders file the turn leaves for hosting.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/rules/create.h"
#include "core/state/gameinfo.h"
#include "core/state/messages.h"
#include "host/driver/intake.h"
#include "host/orders/moverules.h"
#include "host/tests/hostgame.h"
#include "net/setup/netconf.h"
#include "ui/info/unitrows.h"
#include "ui/map/groups.h"
#include "ui/map/mapdispatch.h"
#include "ui/map/mapscreen.h"
#include "ui/map/panels.h"
#include "ui/map/tokens.h"
#include "ui/menus/settingsmenu.h"
#include "ui/menus/playturn.h"
#include "ui/tests/orderwindow.h"

// The mask the map draws (ui/map/overlays.h, whose sprite names the unit
// box's header shares).
extern int mapfilter;

namespace {

struct given {
    int ord, a1;
};
bool operator==(const given &a, const given &b) { return a.ord == b.ord && a.a1 == b.a1; }
std::ostream &operator<<(std::ostream &o, const given &g) { return o << "order " << g.ord << " to " << g.a1; }

// What the marks of a script saw while the screen was up.
std::map<std::string, std::function<void()>> *marks = nullptr;

class MapScreen : public OrderScreen {
public:
    int turn = -1, gnumber = 0;
    std::map<std::string, std::function<void()>> onmark;

    void SetUp() override
    {
        OrderScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        header();
        settings.mapiconscale = -1;
        marks = &onmark;
        seammark = [](const char *name) {
            auto i = marks->find(name);
            if (i != marks->end()) i->second();
        };
    }
    void TearDown() override
    {
        seammark = nullptr;
        marks = nullptr;
        OrderScreen::TearDown();
    }
    void header()
    {
        worldheader(&turn, &gnumber);
        if (HasFatalFailure()) return;
    }
    // The view the screen opens with at the province, so that the pixels
    // of provinces can be worked out before it runs.
    static void entryview(int lnr)
    {
        mapview.zoom = mapdefaultzoom;
        mapview.cx = geo[lnr].x, mapview.cy = geo[lnr].y;
        fitmapview();
        SetMapViewport(0, 0, 800, 600);
    }
    // The screen at the province with the script, which ends the turn.
    int play(const std::string &script, int lnr = 0, int reports = 0)
    {
        if (!lnr) lnr = home;
        SeamScript(("waittext \"End turn\"\n" + script).c_str());
        int r = viewland(lnr, FIXHUMAN, 0, FIXTUREGAME, turn, gnumber, reports, 0);
        settle();
        return r;
    }
    // A click on the commander's token; the frame before it lets the pass
    // that an earlier line asked for be drawn.
    static std::string token(int cnr, const char *button = "")
    {
        return "wait 1\nclickid " + std::to_string(ROW_TOKEN + cnr) + " " + button + "\n";
    }
    // A neighbour of the province whose centre a click finds on open map
    // as the screen is laid out at from now (no panel, token or button over
    // it) and that satisfies want.
    int openneighbour(int from, const std::function<bool(int)> &want)
    {
        mapscreenenter(from, FIXHUMAN, 0, FIXTUREGAME, turn, gnumber, 0, 0);
        mapscreenpass();
        for (int i = 0; i < 20 && geo[from].nbor[i] > 0; i++) {
            int l = geo[from].nbor[i];
            if (isopen(l) && want(l)) return l;
        }
        return -1;
    }
    // Whether a click at the province's centre reaches the map, with the
    // screen as it was laid out last.
    static bool isopen(int l)
    {
        int a = FindAreaAt(L2Sx(l), L2Sy(l));
        return a >= 0 && area[a].id == ID_MAP;
    }
    static given order(int cnr) { return {com[cnr].hostord, com[cnr].hosta1}; }
    // The commander and the units of his squads to the province.
    static void armyto(int cnr, int lnr)
    {
        std::set<int> squads;
        for (int s : com[cnr].sqd)
            if (s >= 0) squads.insert(s);
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && squads.count(unit[u].snr)) unit[u].lnr = int16_t(lnr);
        unit[com[cnr].unr].lnr = int16_t(lnr);
    }
    // A commander of the lead's type added in the province.
    int more(int lnr, const char *name)
    {
        int c = newcom(unit[body(lead)].type, FIXHUMAN);
        EXPECT_GE(c, 0);
        if (c < 0) return c;
        moveto(c, lnr);
        strcpyn(com[c].name, name, sizeof com[c].name);
        return c;
    }
    static std::vector<int> selectedlist() { return {selection.cnr, selection.cnr + selection.last + 1}; }
    static std::string log() { return slurp("log.txt"); }
};

// Clicks on the map: the selected commanders' orders by where they stand,
// what may sneak, Ctrl and the province clicked.
TEST_F(MapScreen, ClicksOnTheMapGiveOrders)
{
    int enemy = enemyland();
    struct row {
        const char *name;
        bool abroad;   // the lead and his troops stand in the foreign province
        bool scout;    // the scout is clicked, else the lead
        bool ctrl;
        bool itself;   // the click is on the province he stands in
        int ord;
        bool todest;   // the order goes to the province clicked, else a1 below
        int a1;
    };
    const row rows[] = {
        {"troops at home move", false, false, false, false, 1, true, 0},
        {"the scout sneaks", false, true, false, false, 2, true, 0},
        {"the scout with Ctrl moves", false, true, true, false, 1, true, 0},
        {"troops abroad that cannot sneak defend", true, false, false, false, 0, false, -1},
        {"a click on a foreign province he stands in hides", true, false, false, true, 2, false, 0},
        {"a click on his own province defends", false, false, false, true, 0, false, -1},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        loadfixtureturn();
        int c = r.scout ? scout : lead;
        int at = r.abroad ? enemy : home;
        if (r.abroad) armyto(c, at);
        ASSERT_EQ(maysneak(c) != 0, r.scout) << "the row needs a commander that may sneak exactly when it says";
        int target = openneighbour(at, [&](int l) { return mapmove(c, l) != 0; });
        if (r.itself) target = at;
        ASSERT_GT(target, 0) << "no open neighbour to move to";
        ASSERT_TRUE(isopen(target)) << "the click would not reach the map";
        entryview(at);
        std::string script = token(c);
        if (r.ctrl) script += "down lctrl\n";
        script += "click " + pixel(target) + "\n";
        if (r.ctrl) script += "up lctrl\n";
        script += "key e\n";
        ASSERT_EQ(play(script, at), ID_ENDTURN);
        EXPECT_EQ(order(c), (given{r.ord, r.todest ? target : r.a1}));
        if (r.todest) {
            EXPECT_GT(com[c].arrowtime, 1) << "the arrow grows from the order's time";
        }
        // Nobody else was given anything.
        EXPECT_EQ(com[c == lead ? scout : lead].hostord, 0);
    }
}

// A click on the map with nothing selected gives no order.
TEST_F(MapScreen, AClickWithNothingSelectedGivesNothing)
{
    int nb = openneighbour(home, [&](int) { return true; });
    ASSERT_GT(nb, 0);
    given before[2] = {order(lead), order(scout)};
    entryview(home);
    ASSERT_EQ(play("click " + pixel(nb) + "\nkey e\n"), ID_ENDTURN);
    EXPECT_EQ(order(lead), before[0]);
    EXPECT_EQ(order(scout), before[1]);
    EXPECT_EQ(mapscreen.lnr, home);
}

// Right clicks: on a province it becomes current with the selection and
// the arrows cleared; on a token the unit box opens and the selection
// stays.
TEST_F(MapScreen, RightClicks)
{
    int nb = openneighbour(home, [&](int l) { return mapmove(lead, l) != 0; });
    ASSERT_GT(nb, 0);
    entryview(home);
    ASSERT_EQ(play(token(lead) + "click " + pixel(nb) + "\nclick " + pixel(nb) + " right\nwait 1\nkey e\n"),
              ID_ENDTURN);
    EXPECT_EQ(order(lead), (given{1, nb})) << "the move stays given";
    EXPECT_EQ(mapscreen.lnr, nb);
    EXPECT_EQ(selection.last, -1);
    EXPECT_EQ(com[lead].arrowtime, 0);

    loadfixtureturn();
    std::string box = unittitle(body(lead));
    ASSERT_EQ(play(token(scout) + token(lead, "right") + "waittext \"" + box + "\"\nwait 1\nkey Escape\n" +
                   "waittext \"End turn\"\nkey e\n"),
              ID_ENDTURN);
    EXPECT_NE(log().find("ustatbox unr" + std::to_string(body(lead)) + " "), std::string::npos);
    EXPECT_EQ(selectedlist(), std::vector<int>{scout});
}

// The filter keys change the kingdom's mask; with Tab held the mask shown
// changes and the kingdom's does not.
TEST_F(MapScreen, FilterKeys)
{
    kingdom[FIXHUMAN].mapfilter = 860;
    std::vector<std::pair<int, int>> seen;  // the kingdom's mask, the mask shown
    auto record = [&] { seen.push_back({kingdom[FIXHUMAN].mapfilter, mapfilter}); };
    for (const char *m : {"one", "two", "tab", "after"}) onmark[m] = record;
    ASSERT_EQ(play("key 1\nmark one\nkey 1\nmark two\ndown Tab\nwait 1\nkey 3\nmark tab\nup Tab\nwait 2\nmark after\n"
                   "key 5\nkey e\n"),
              ID_ENDTURN);
    std::vector<std::pair<int, int>> want = {
        {860 & ~0x104, 860 & ~0x104}, {860, 860}, {860, (860 | 0x7dd) ^ 0x1}, {860, 860}};
    EXPECT_EQ(seen, want);
    EXPECT_EQ(kingdom[FIXHUMAN].mapfilter, 860 & ~0x240) << "'5' with Misc on clears both its bits";
}

TEST(MapFilterKeys, GroupsOfTwoBitsTurnOnOrFlipTogether)
{
    struct row {
        int mask, id, want;
    };
    const row rows[] = {
        {860, ID_FILTERS, 860 & ~0x104},         {860 & ~0x104, ID_FILTERS, 860},
        {0x100, ID_FILTERS, 0x104},              // first bit off: both on
        {0x4, ID_FILTERS, 0x100},                // first bit on: both flipped
        {0, ID_FILTERS + 1, 0x18},               {0x18, ID_FILTERS + 1, 0},
        {0x200, ID_FILTERS + 4, 0x240},          {0, ID_FILTERS + 2, 0x1},
        {0x80, ID_FILTERS + 3, 0},               {0, ID_FILTERS + 7, 0x20},
        {0x400, ID_FILTERS + 8, 0},              {860, ID_FILTERS + 5, 860},  // no key 6
    };
    for (const row &r : rows) EXPECT_EQ(filterkey(r.mask, r.id), r.want) << r.mask << " " << r.id;
}

// The grid of tokens at the automatic scale by the commanders in the
// province, and the scale keys at their limits.
TEST_F(MapScreen, TokenGridAndScale)
{
    struct row {
        int commanders;
        int perrow, rows, firstrow;
    };
    const row rows[] = {{5, 5, 3, 5}, {6, 6, 4, 6}, {7, 6, 4, 6}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.commanders);
        loadfixtureturn();
        int here = int(comsin(FIXHUMAN, home).size());
        for (int i = here; i < r.commanders; i++) more(home, "Extra");
        ASSERT_EQ(int(comsin(FIXHUMAN, home).size()), r.commanders);
        mapscreenenter(home, FIXHUMAN, 0, FIXTUREGAME, turn, gnumber, 0, 0);
        mapscreenpass();
        EXPECT_EQ(companel.perrow, r.perrow);
        EXPECT_EQ(companel.rows, r.rows);
        std::map<float, int> byrow;  // tokens by their row's y
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].id >= ROW_TOKEN && area[i].id < ROW_ORDERTEXT) byrow[area[i].y]++;
        ASSERT_FALSE(byrow.empty());
        EXPECT_EQ(byrow.rbegin()->second, r.firstrow) << "tokens in the top row";
        EXPECT_EQ(int(byrow.size()), (r.commanders + r.perrow - 1) / r.perrow);
    }
    struct key {
        float from;
        const char *k;
        float want;
    };
    const key keys[] = {{1.4f, "<", 1.4f}, {0.6f, ">", 0.6f}, {1.2f, "<", 1.3f}, {1.0f, ">", 0.9f}};
    for (const key &k : keys) {
        loadfixtureturn();
        settings.mapiconscale = k.from;
        ASSERT_EQ(play(std::string("key ") + k.k + "\nkey e\n"), ID_ENDTURN);
        EXPECT_FLOAT_EQ(settings.mapiconscale, k.want) << k.from << " " << k.k;
    }
    for (float s : {1.5f, 1.4f, 1.3f, 1.2f, 1.0f, 0.9f, 0.8f, 0.7f, 0.6f})
        EXPECT_LE(tokengrid(s).perrow * 64 * s, 450) << s << ": a row fits beside the buttons";
}

// Selections by 'a', Shift, Ctrl and Alt on the tokens.
TEST_F(MapScreen, SelectingCommanders)
{
    more(home, "Third");
    more(home, "Fourth");
    std::vector<int> all = comsin(FIXHUMAN, home);
    ASSERT_EQ(all.size(), 4u);
    std::vector<std::vector<int>> seen;
    std::vector<int> groups, second;  // the selection's group numbers, the second commander's
    onmark["sel"] = [&] {
        second.push_back(com[all[1]].armynr);
        seen.push_back(selectedlist());
        std::set<int> g;
        for (int c : selectedlist()) g.insert(com[c].armynr);
        groups.push_back(g.size() == 1 ? *g.begin() : -int(g.size()));
    };
    ASSERT_EQ(play(token(all[0]) + "mark sel\ndown lshift\n" + token(all[2]) + "up lshift\nmark sel\ndown lctrl\n" +
                   token(all[1]) + "up lctrl\nmark sel\n" + token(all[3]) + "mark sel\nkey a\nmark sel\nkey a\n" +
                   "mark sel\n" + token(all[1]) + "mark sel\nkey Return\nmark sel\nkey e\n"),
              ID_ENDTURN);
    ASSERT_EQ(seen.size(), 8u);
    EXPECT_EQ(seen[0], std::vector<int>{all[0]}) << "a click selects him";
    EXPECT_EQ(seen[1], (std::vector<int>{all[0], all[1], all[2]})) << "Shift selects the range from the anchor";
    EXPECT_GT(groups[1], 0) << "as one group";
    EXPECT_EQ(seen[2], (std::vector<int>{all[0], all[2]})) << "Ctrl on a selected token takes him out";
    EXPECT_EQ(second[2], 0) << "and out of the group";
    EXPECT_EQ(seen[3], std::vector<int>{all[3]}) << "a plain click selects him and his group only";
    std::sort(seen[4].begin(), seen[4].end());
    EXPECT_EQ(seen[4], all) << "'a' selects all";
    EXPECT_GT(groups[4], 0) << "with one group number";
    EXPECT_TRUE(seen[5].empty()) << "a second 'a' selects none";
    std::sort(seen[6].begin(), seen[6].end());
    EXPECT_EQ(seen[6], all) << "the group stays: a click on one of them selects them all";
    EXPECT_TRUE(seen[7].empty()) << "Enter empties the selection";
}

TEST(Deselcom, RemovesOneEntryKeepingTheOrder)
{
    struct row {
        std::vector<int> before;
        int cnr;
        std::vector<int> after;
    };
    const row rows[] = {
        {{4, 7, 9}, 7, {4, 9}}, {{4, 7, 9}, 4, {7, 9}}, {{4, 7, 9}, 9, {4, 7}},
        {{4, 7, 9}, 5, {4, 7, 9}}, {{4, 7, 9}, -1, {4, 7, 9}}, {{}, 3, {}},
    };
    for (const row &r : rows) {
        selection.last = int(r.before.size()) - 1;
        std::copy(r.before.begin(), r.before.end(), selection.cnr);
        deselcom(r.cnr);
        EXPECT_EQ(std::vector<int>(selection.cnr, selection.cnr + selection.last + 1), r.after) << r.cnr;
    }
    selection.last = -1;
}

// 'n': the next commander without orders, from after the first selected
// one, province by province; none leaves the screen as it was.
TEST_F(MapScreen, NextIdleCommander)
{
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && unit[com[c].unr].owner == FIXHUMAN) com[c].hostord = 3;
    ASSERT_EQ(play(token(scout) + "key n\nkey e\n"), ID_ENDTURN);
    EXPECT_EQ(mapscreen.lnr, home);
    EXPECT_EQ(selectedlist(), std::vector<int>{scout});

    int other = -1;
    for (int l = 1; l <= nbrlands && other < 0; l++)
        if (l != home && land[l].owner == FIXHUMAN) other = l;
    if (other < 0) other = home == 1 ? 2 : 1;
    int idle = more(other, "Idle");
    com[idle].hostord = 0;
    int hiding = more(other, "Hiding");
    com[hiding].hostord = 2, com[hiding].hosta1 = 0;
    ASSERT_EQ(play("key n\nkey n\nkey e\n"), ID_ENDTURN);
    EXPECT_EQ(mapscreen.lnr, other);
    EXPECT_EQ(selectedlist(), std::vector<int>{hiding}) << "the second 'n' goes on after the first found";
}

// The view on entry and the view keys.
TEST_F(MapScreen, TheView)
{
    int start = openneighbour(home, [](int l) { return land[l].owner != FIXHUMAN; });
    ASSERT_GT(start, 0);
    std::vector<mapviewrec> seen;
    auto record = [&] { seen.push_back(mapview); };
    for (const char *m : {"entry", "home", "end", "delete", "insert"}) onmark[m] = record;
    mapview.zoom = 3;
    ASSERT_EQ(play("mark entry\nkey Home\nmark home\nkey PageUp\nkey End\nmark end\nkey Delete\nmark delete\n"
                   "key Insert\nmark insert\nkey e\n",
                   start),
              ID_ENDTURN);
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_FLOAT_EQ(seen[0].zoom, mapdefaultzoom) << "the screen opens at the map's zoom";
    EXPECT_EQ(seen[0].cx, geo[start].x);
    EXPECT_EQ(seen[0].cy, geo[start].y);
    EXPECT_EQ(seen[1].cx, geo[home].x) << "Home goes to the capital";
    EXPECT_EQ(seen[1].cy, geo[home].y);
    EXPECT_FLOAT_EQ(seen[2].zoom, mapdefaultzoom) << "End: the map's zoom again";
    EXPECT_EQ(seen[2].cx, geo[home].x);
    EXPECT_FLOAT_EQ(seen[3].zoom, 0.5f) << "Delete: the whole map";
    EXPECT_FLOAT_EQ(seen[3].cx, 800);
    EXPECT_FLOAT_EQ(seen[3].cy, 600);
    EXPECT_FLOAT_EQ(seen[4].zoom, 0.5f);
    EXPECT_EQ(mapscreen.lnr, home);
}

// Delete and Insert on a picture that is wider than the screen's shape:
// the whole map fits, or the screen is filled.
TEST_F(MapScreen, WholeMapAndFilledScreen)
{
    mapscreenenter(home, FIXHUMAN, 0, FIXTUREGAME, turn, gnumber, 0, 0);
    mapviewrec kept = mapview;
    mapview.w = 2000, mapview.h = 1200;
    dispatchmap(ID_WHOLEMAP);
    EXPECT_FLOAT_EQ(mapview.zoom, 0.4f);
    EXPECT_FLOAT_EQ(mapview.cx, 1000);
    dispatchmap(ID_FILLSCREEN);
    EXPECT_FLOAT_EQ(mapview.zoom, 0.5f);
    EXPECT_FLOAT_EQ(mapview.cy, 600);
    mapview = kept;
}

// A go-to-commander request for a commander in another province first
// takes the screen there: the selection and every arrow are cleared, and
// he is selected alone (the nation's name asks for its god; the fixture's
// god sleeps off the map, so the lead stands for him).
TEST_F(MapScreen, GoingToACommanderElsewhere)
{
    int king = lead;
    kingdom[FIXHUMAN].king_cnr = int16_t(king);
    int at = unit[body(king)].lnr;
    int start = -1;
    for (int l = 1; l <= nbrlands && start < 0; l++)
        if (l != at && comsin(FIXHUMAN, l).empty()) start = l;
    ASSERT_GT(start, 0);
    int other = more(start, "Waiting");
    com[other].arrowtime = 1;
    com[lead].arrowtime = 1;
    ASSERT_EQ(play(token(other) + "wait 1\nclickid " + std::to_string(ID_NATION) + "\nwait 1\nkey e\n", start),
              ID_ENDTURN);
    EXPECT_EQ(mapscreen.lnr, at);
    EXPECT_EQ(selectedlist(), std::vector<int>{king});
    EXPECT_EQ(com[other].arrowtime, 0);
    EXPECT_EQ(com[lead].arrowtime, 0);
}

// Keys that make no group leave the game's generator as it was: the
// screen draws for looks from the visual generator only.
TEST_F(MapScreen, TheGamesGeneratorIsLeftAlone)
{
    int nb = openneighbour(home, [&](int l) { return mapmove(scout, l) != 0; });
    ASSERT_GT(nb, 0);
    com[scout].armynr = 9;  // a group already: the click draws no number
    std::vector<int> want, got;
    seedrnd(123);
    for (int i = 0; i < 8; i++) want.push_back(rnd(1000));
    seedrnd(123);
    entryview(home);
    ASSERT_EQ(play(token(scout) + "click " + pixel(nb) + "\nkey 1\nkey End\nkey n\nkey h\nkey <\nkey e\n"),
              ID_ENDTURN);
    ASSERT_EQ(order(scout), (given{2, nb}));
    for (int i = 0; i < 8; i++) got.push_back(rnd(1000));
    EXPECT_EQ(got, want);
}

// 'e' ends the turn; a turn with reports opens the report list before the
// map (the map would wait for ever under a script that first waits for the
// list).
TEST_F(MapScreen, EndTurnAndReportsFirst)
{
    ASSERT_GT(nbrofmsg(FIXHUMAN), 0) << "the fixture's turn has reports";
    SeamScript("waitbox \"Messages\"\nclickon \"Exit\"\nwaittext \"End turn\"\nclickon \"End turn\"\n");
    EXPECT_EQ(viewland(home, FIXHUMAN, 0, FIXTUREGAME, turn, gnumber, 1, 0), ID_ENDTURN);
    settle();
}

// Every key and button whose screen another part of the program draws
// reaches its entry with the screen's nation and province.
TEST_F(MapScreen, KeysReachTheirScreens)
{
    dbglevel = 1;
    int L = home, fort = land[home].fort;
    ASSERT_EQ(land[home].castle, FIXHUMAN);
    ASSERT_EQ(land[home].owner, FIXHUMAN);
    // A scale of the province with a value shows its icon in the panel.
    int scale = 0;
    while (scale < NSCALES - 1 && land[home].scale[scale] == 0) scale++;
    land[home].scale[scale] = int8_t(land[home].scale[scale] ? land[home].scale[scale] : 1);
    struct row {
        std::string line;   // the script's line
        std::string logged; // what the entry logged
    };
    auto s = [](int v) { return std::to_string(v); };
    // The army set-up's line: the units at home in no squad, commanders'
    // bodies aside.
    int idle = 0;
    for (int u = 0; u <= highestunit; u++)
        idle += unit[u].hp > 0 && unit[u].owner == FIXHUMAN && unit[u].lnr == L && unit[u].snr == -1 && unit[u].cnr < 0;
    const std::string garrison = std::string(land[L].name) + ", " + s(idle) + (idle == 1 ? " unit" : " units") + " in garrison";
    const std::vector<row> rows = {
        {"key t\nwaittext \"" + garrison + "\"\nkey Escape", ""},
        {"key y\nwaittext \"Units moving to " + std::string(land[L].name) + "\"\nkey Escape", ""},
        {"key r\nwaitbox \"Recruit Units\"\nkey Escape", ""},
        {"key b\nwaitbox \"Hire Mercenaries\"\nkey Escape", ""},
        {"key F1\nwaitbox \"Nation Overview\"\nkey Escape", ""},
        // Screens drawn already: their boxes come up and are left.
        {"key F2\nwaittext \"Gem Income\"\nkey Escape", ""},
        {"key F3\nwaitbox \"Hall of Fame\"\nkey Escape", ""},
        {"key F4\nwaitbox \"Pretenders of the World\"\nkey Escape", ""},
        {"key F6\nwaitbox \"Global Enchantments\"\nkey Escape", ""},
        {"key F7\nwaitbox \"Magic Resource Treasury\"\nkey Escape", ""},
        {"key F8\nwaitbox \"Magic Item Treasury\"\nkey Escape", ""},
        {"key l\nwaitbox \"Arcane Laboratory\"\nkey Escape", "viewlab lnr " + s(L)},
        {"key o\nwaitbox \"Temple\"\nkey Escape", ""},
        {"key x\nwaitbox \"Tax Rate\"\nkey Escape", ""},
        {"key d\nwaittext \"Buy Province Defence\"\nkey Escape", ""},
        {"key ?\nwaitbox \"Keyboard Commands\"\nkey Escape", ""},
        {"clickid " + s(ID_SCALES + scale) + "\nwaitbox \"Sovrant Info\"\nkey Escape", ""},
        // No battle was fought in the province: the list has nothing to show.
        {"key v", ""},
        {"key f\nwaitbox \"" + std::string(::fort[fort].name) + "\"\nkey Escape", "castlebox 0 " + s(L) + " " + s(fort)},
        {"key Escape\nwaitbox \"Settings\"\nkey Escape", ""},
        {"clickon \"Statistics\"\nwaitbox \"Statistics\"\nkey Escape", ""},
        {"clickon \"Map filters\"\nwaitbox \"Map Filters\"\nkey Escape", ""},
        {"key D", "changeoneorder " + s(lead) + " (" + com[lead].name + ")"},
    };
    ASSERT_GT(fort, 0) << "the capital has a fortress";
    std::string script = token(lead);
    for (const row &r : rows) script += r.line + "\nwait 1\n";
    script += "key e\n";
    ASSERT_EQ(play(script), ID_ENDTURN);
    std::string l = log();
    for (const row &r : rows) {
        if (r.logged.empty()) continue;
        EXPECT_NE(l.find(r.logged), std::string::npos) << r.line << ": " << r.logged;
    }
}

// Keys of screens the province does not allow do nothing: recruitment and
// the temple without its castle, the tax without the province.
TEST_F(MapScreen, KeysTheProvinceRefuses)
{
    dbglevel = 1;
    int enemy = enemyland();
    ASSERT_NE(land[enemy].castle, FIXHUMAN);
    ASSERT_EQ(play("key r\nwait 1\nkey o\nwait 1\nkey x\nwait 1\nkey P\nwait 1\nkey e\n", enemy), ID_ENDTURN);
    std::string l = log();
    for (const char *no : {"buildarmy ", "viewtmpl ", "taxbox "}) EXPECT_EQ(l.find(no), std::string::npos) << no;
    EXPECT_EQ(preachid(FIXHUMAN, enemy), ID_ORDER + 43);
    EXPECT_EQ(preachid(FIXHUMAN, home), ID_ORDER + 6);
}

// "Goto province number": a number outside the map is ignored.
TEST_F(MapScreen, GotoProvinceNumber)
{
    int far = home == 7 ? 8 : 7;
    ASSERT_EQ(play("key 35\nwait 2\ntype \"9999\"\nkey Return\nwait 2\nkey 35\nwait 2\ntype \"" +
                   std::to_string(far) + "\"\nkey Return\nwait 2\nmark at\nkey e\n"),
              ID_ENDTURN);
    EXPECT_EQ(mapscreen.lnr, far);
}

// A nation naming a temple picture the sheet lacks gets the first one and
// a warning, and the screen opens.
TEST_F(MapScreen, AnUnknownTemplePicture)
{
    nationattr(FIXHUMAN, 138, 100000);
    EXPECT_EQ(templepicture(FIXHUMAN), 0);
    std::string l = log();
    EXPECT_NE(l.find("***** Warning: " + std::string(nation[FIXHUMAN].name)), std::string::npos) << l;
}

using MapScreenDeath = OrderGame;

TEST_F(MapScreenDeath, ABadNationIsFatal)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (int n : {-1, 80})
        EXPECT_EXIT(mapscreenenter(home, n, 0, FIXTUREGAME, 1, 0, 0, 0), testing::ExitedWithCode(1),
                    "viewland: bad player")
            << n;
}

// Groups: the dead and those off the map leave theirs; members of a group
// that stand elsewhere than its first commander drop out.
TEST_F(MapScreen, FixGroups)
{
    int a = more(home, "A"), b = more(home, "B"), c = more(home, "C"), d = more(home, "D");
    int other = geo[home].nbor[0];
    for (int k : {a, b, c, d}) com[k].armynr = 77;
    moveto(c, other);
    unit[body(d)].hp = 0;
    com[lead].armynr = 5;
    moveto(lead, -1);
    fixgroups();
    EXPECT_EQ(com[a].armynr, 77);
    EXPECT_EQ(com[b].armynr, 77);
    EXPECT_EQ(com[c].armynr, 0) << "left the group's province";
    EXPECT_EQ(com[d].armynr, 0) << "dead";
    EXPECT_EQ(com[lead].armynr, 0) << "off the map";
}

// A turn played on the screen: a move and a Defend given by clicks and
// keys, a filter key; the orders file carries them and hosting moves the
// commander.
TEST_F(MapScreen, ATurnPlayedReachesHosting)
{
    int own = openneighbour(home, [](int l) { return !(geo[l].spec & 0x4); });
    ASSERT_GT(own, 0);
    // The province is the nation's and nobody else stands there: the march
    // meets no battle.
    changeworld([&] {
        land[own].owner = land[own].castle = FIXHUMAN;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].hp <= 0 || unit[u].lnr != own || unit[u].owner == FIXHUMAN) continue;
            if (unit[u].cnr >= 0) clearcom(unit[u].cnr);
            clearunit(u);
        }
        strcpyn(com[lead].name, "Marcher", sizeof com[lead].name);
    });
    ASSERT_FALSE(HasFatalFailure());
    kingdom[FIXHUMAN].mapfilter = 860;
    com[scout].hostord = 3;
    entryview(home);
    ASSERT_EQ(play(token(lead) + "click " + pixel(own) + "\n" + token(scout) + "key D\nkey 2\nkey e\n"),
              ID_ENDTURN);
    ASSERT_EQ(order(lead), (given{1, own}));
    ASSERT_EQ(com[scout].hostord, 0);
    endturn();
    EXPECT_EQ(order(lead), (given{1, own})) << "the orders file carries the move";
    EXPECT_EQ(com[scout].hostord, 0);
    EXPECT_EQ(kingdom[FIXHUMAN].mapfilter, 860 & ~0x18) << "and the filter";
    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    loadworld(FIXTUREGAME);
    int marcher = -1;
    for (int c = 0; c <= highestcom; c++)
        if (com[c].unr >= 0 && std::string(com[c].name) == "Marcher") marcher = c;
    ASSERT_GE(marcher, 0) << "the marcher is gone";
    EXPECT_EQ(unit[body(marcher)].lnr, own) << "hosting moved him";
}

// The same script on the same turn with the same seed gives the same
// orders file, byte for byte.
TEST_F(MapScreen, TheSameScriptGivesTheSameOrders)
{
    int nb = openneighbour(home, [&](int l) { return mapmove(lead, l) != 0; });
    ASSERT_GT(nb, 0);
    std::vector<std::string> files;
    for (int pass = 0; pass < 2; pass++) {
        loadfixtureturn();
        seedrnd(FIXSEED);
        entryview(home);
        ASSERT_EQ(play("key a\n" + token(lead) + "click " + pixel(nb) + "\n" + token(scout) + "key S\nkey 1\nkey e\n"),
                  ID_ENDTURN);
        write2h(FIXHUMAN, FIXTUREGAME, turn, gnumber, 0);
        std::string bytes;
        for (const auto &e : std::filesystem::directory_iterator(gamedir()))
            if (e.path().extension() == ".2h") bytes += slurp(e.path().string());
        ASSERT_FALSE(bytes.empty()) << "no orders file";
        files.push_back(bytes);
    }
    EXPECT_TRUE(files[0] == files[1]);
}

// The bytes of the human's orders file in the game's directory, "" when
// none. Until the turn's orders are written it is the god the game was
// made with.
std::string ordersfile(const std::string &dir)
{
    for (const auto &e : std::filesystem::directory_iterator(dir))
        if (e.path().extension() == ".2h") return slurp(e.path().string());
    return "";
}

const std::string SETTINGS = "key Escape\nwaitbox \"Settings\"\n";

// "Quit without saving" leaves the map screen at once and writes nothing:
// the turn file is as it was and the turn can be played again.
TEST_F(MapScreen, QuitWithoutSavingWritesNoOrders)
{
    int nb = openneighbour(home, [&](int l) { return mapmove(lead, l) != 0; });
    ASSERT_GT(nb, 0);
    char trn[PATHLEN];
    gamefilepath(trn, sizeof trn, FIXTUREGAME, 1, FIXHUMAN);
    const std::string before = slurp(trn);
    loadfixtureturn();
    const given was = order(lead);
    const std::string god = ordersfile(gamedir());
    entryview(home);
    EXPECT_EQ(play(token(lead) + "click " + pixel(nb) + "\n" + SETTINGS + "clickon \"Quit without saving\"\n"), 0);
    EXPECT_TRUE(SeamDone()) << SeamLine();
    EXPECT_EQ(leavegame, 1);
    EXPECT_TRUE(ordersfile(gamedir()) == god) << "an orders file was written";
    EXPECT_EQ(slurp(trn), before);
    loadfixtureturn();
    EXPECT_EQ(order(lead), was) << "the move is lost";
    leavegame = 0;
}

// "Save game and quit" writes the orders file that ending the turn writes
// for the same moves, with the arguments the map screen was given.
TEST_F(MapScreen, SaveGameAndQuitWritesTheOrdersOfEndTurn)
{
    int nb = openneighbour(home, [&](int l) { return mapmove(lead, l) != 0; });
    ASSERT_GT(nb, 0);
    const std::string moves = token(lead) + "click " + pixel(nb) + "\n";
    loadfixtureturn();
    seedrnd(FIXSEED);
    entryview(home);
    ASSERT_EQ(play(moves + "key e\n"), ID_ENDTURN);
    write2h(FIXHUMAN, FIXTUREGAME, turn, gnumber, 0);
    const std::string ended = ordersfile(gamedir());
    ASSERT_FALSE(ended.empty());
    int t = 0, computer = 0;
    FILE *f = readfileheader(FIXTUREGAME, 0, turn, 0, FIXHUMAN, &t, nullptr, &computer, nullptr);
    ASSERT_NE(f, nullptr);
    fclose(f);
    char path[PATHLEN];
    gamefilepath(path, sizeof path, FIXTUREGAME, 0, FIXHUMAN);
    std::filesystem::remove(path);

    loadfixtureturn();
    seedrnd(FIXSEED);
    entryview(home);
    SeamScript(("waittext \"End turn\"\n" + moves + SETTINGS + "clickon \"Save game and quit\"\n").c_str());
    EXPECT_EQ(viewland(home, FIXHUMAN, 0, FIXTUREGAME, turn, gnumber, 0, computer), 0);
    settle();
    EXPECT_TRUE(SeamDone()) << SeamLine();
    EXPECT_EQ(leavegame, 1);
    EXPECT_TRUE(ordersfile(gamedir()) == ended) << "the orders file differs from End turn's";
    leavegame = 0;
    loadworld(FIXTUREGAME);
    EXPECT_EQ(readorders(FIXTUREGAME, gnumber, FIXHUMAN), 1);
    EXPECT_EQ(order(lead), (given{1, nb})) << "hosting takes the move";
}

// Connected to a server, "Save game and quit" warns first: "Cancel" keeps
// the game running and writes nothing, "Quit anyway" saves and leaves.
TEST_F(MapScreen, SaveGameAndQuitWhileConnectedAsksFirst)
{
    struct row {
        const char *answer;
        int left;
    } rows[] = {{"Cancel", 0}, {"Quit anyway", 1}};
    for (const row &r : rows) {
        SCOPED_TRACE(r.answer);
        loadfixtureturn();
        const std::string god = ordersfile(gamedir());
        netconf.connected = 1;
        std::string script = SETTINGS + "clickon \"Save game and quit\"\nwaittext \"Quit anyway\"\nclickon \"" +
                             r.answer + "\"\n";
        if (!r.left) script += "waitbox \"Settings\"\nkey Escape\nwait 1\nkey e\n";
        int got = play(script);
        netconf.connected = 0;
        EXPECT_TRUE(SeamDone()) << SeamLine();
        EXPECT_EQ(got, r.left ? 0 : ID_ENDTURN);
        EXPECT_EQ(leavegame, r.left);
        EXPECT_EQ(ordersfile(gamedir()) != god, r.left == 1) << "orders written";
        leavegame = 0;
    }
}

// Handed to the computer from the Settings and the turn ended, the nation
// is a normal computer player in the hosted turn's world file. A second
// human keeps the game going: without one it would end at the hosting.
TEST_F(MapScreen, ANationHandedToTheComputerIsPlayedByIt)
{
    changeworld([] { kingdom[FIXCOMPUTERS[0]].controller = 1; });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(play(SETTINGS + "clickon \"Become computer controlled\"\nwaitbox \"Become computer controlled\"\n"
                              "clickon \"Go ahead\"\nwaitbox \"Settings\"\nkey Escape\nwait 1\nkey e\n"),
              ID_ENDTURN);
    ASSERT_EQ(kingdom[FIXHUMAN].controller, 2);
    endturn(FIXHUMAN, true);
    EXPECT_EQ(kingdom[FIXHUMAN].controller, 2) << "the intake takes the hand-over";
    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    loadworld(FIXTUREGAME);
    EXPECT_EQ(kingdom[FIXHUMAN].controller, 2);
    EXPECT_EQ(kingdom[FIXHUMAN].ailevel, 2);
}

}  // namespace
