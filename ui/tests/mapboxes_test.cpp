// The map screen's small boxes in the window on the fixture game: the tax
// rate and its automatic setting, province defence bought and sold, the map
// filters, the Sovrant box and the statistics menu; and what hosting makes
// of the tax and the defence a player set on screen.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/rules/unrestpct.h"
#include "core/rules/visibility.h"
#include "core/state/gameinfo.h"
#include "core/state/scales.h"
#include "core/state/terrain.h"
#include "host/tests/hostgame.h"
#include "ui/map/defence.h"
#include "ui/map/mapboxes.h"
#include "ui/map/mapdispatch.h"
#include "ui/map/mapscreen.h"
#include "ui/map/overlays.h"
#include "ui/map/scaletext.h"
#include "ui/tests/orderwindow.h"
#include "ui/tests/toolkitfixture.h"

namespace {

std::function<void(const char *)> onmark;

class MapBoxes : public OrderScreen {
public:
    int turn = -1, gnumber = 0;
    void SetUp() override
    {
        OrderScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        worldheader(&turn, &gnumber);
        if (HasFatalFailure()) return;
        seammark = [](const char *name) {
            if (onmark) onmark(name);
        };
    }
    void TearDown() override
    {
        seammark = nullptr;
        onmark = nullptr;
        OrderScreen::TearDown();
    }
    // The map screen at the province with the script, which then ends the
    // turn.
    int onmap(const std::string &script, int lnr = 0)
    {
        SeamScript(("waittext \"End turn\"\n" + script + "\nwait 1\nkey e\n").c_str());
        int r = viewland(lnr ? lnr : home, FIXHUMAN, 0, FIXTUREGAME, turn, gnumber, 0, 0);
        settle();
        return r;
    }
    // The box under test called directly with the script; whether the
    // script ran to its end.
    static bool run(const std::string &script, const std::function<void()> &box)
    {
        SeamScript(script.c_str());
        box();
        settle();
        return SeamDone();
    }
    // The world changed as hosting would have left it, the window kept.
    void reshape(const std::function<void()> &change)
    {
        settle();
        win.reset();
        changeworld(change);
        openfixturewindow(win);
        SetSceneMode(8);
    }
    static int gold() { return kingdom[FIXHUMAN].gold; }
};

// Up and down in steps of 10 within 0..200, a step by hand ending the
// automatic rate; the toggle sets the rate from the unrest and the flag as
// it now stands.
TEST_F(MapBoxes, TaxRate)
{
    struct row {
        const char *name;
        int tax, autoflag, unrest;
        const char *script;
        int wanttax, wantflag;
    };
    const char *toggle = "clickon \"Set tax rate automatically for this province\"\nwait 1\n";
    const row rows[] = {
        {"195 raised is 200", 195, 1, 0, "key Up\nwait 1\n", 200, 0},
        {"200 raised stays 200", 200, 0, 0, "key Up\nwait 1\n", 200, 0},
        {"5 lowered is 0", 5, 0, 0, "key Down\nwait 1\n", 0, 0},
        {"lowered by hand ends the automatic rate", 100, 1, 0, "key Down\nwait 1\n", 90, 0},
        {"the toggle on: the rate of the unrest", 150, 0, 7, toggle, 80, 1},
        {"the toggle off: the rate of the unrest, by hand from now", 150, 1, 21, toggle, 50, 0},
        {"on, then a step by hand", 150, 0, 3, "clickon \"Set tax rate automatically for this province\"\nwait "
                                              "1\nkey Up\nwait 1\n", 100, 0},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        landrec &l = land[home];
        l.tax = int16_t(r.tax);
        l.unrest = int16_t(r.unrest);
        l.flags = int16_t(r.autoflag ? l.flags | LAND_AUTOTAX : l.flags & ~LAND_AUTOTAX);
        ASSERT_TRUE(run(std::string("waitbox \"Tax Rate\"\n") + r.script + "key Return\n",
                        [&] { taxbox(FIXHUMAN, home); }));
        EXPECT_EQ(l.tax, r.wanttax);
        EXPECT_EQ((l.flags & LAND_AUTOTAX) != 0, r.wantflag != 0);
    }
    // No province, no box: not a frame ran.
    SeamScript("key Return\n");
    taxbox(FIXHUMAN, 0);
    EXPECT_FALSE(SeamDone());
    SeamScript(nullptr);
}

// Defence bought on screen: each point costs its new level; what was
// bought is sold back at the same price, down to the defence the turn
// began with and no further; the gold bounds the buying.
TEST_F(MapBoxes, ProvinceDefence)
{
    struct row {
        const char *name;
        int start, defence, gold;  // the defence at the turn's start and now
        const char *keys;
        int wantdefence, wantgold;
    };
    const row rows[] = {
        {"0 to 3 costs 1 + 2 + 3", 0, 0, 100, "+++", 3, 94},
        {"3 back to 0 refunds the same", 0, 3, 94, "---", 0, 100},
        {"down to the turn's start only", 2, 4, 50, "----", 2, 57},
        {"defence of an earlier turn is not sold", 2, 2, 50, "-", 2, 50},
        {"the gold must exceed the defence", 0, 0, 2, "+++", 1, 1},
        {"no further than 125", 0, 124, 1000, "++", 125, 875},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        land[home].fortdef = int8_t(r.start);
        land[home].defence = int8_t(r.defence);
        kingdom[FIXHUMAN].gold = r.gold;
        std::string script = "waittext \"Buy Province Defence\"\n";
        for (const char *k = r.keys; *k; k++) script += std::string("key ") + *k + "\nwait 1\n";
        ASSERT_TRUE(run(script + "key Return\n", [&] { buydefence(FIXHUMAN, home); }));
        EXPECT_EQ(land[home].defence, r.wantdefence);
        EXPECT_EQ(gold(), r.wantgold);
    }
}

// Where the nation may not buy defence the dialog does not open: a sea
// province of a land nation, a province whose castle another holds, a
// province of another nation.
TEST_F(MapBoxes, DefenceRefused)
{
    int sea = -1;
    for (int l = 1; l <= nbrlands && sea < 0; l++)
        if (geo[l].spec & GEO_SEA) sea = l;
    ASSERT_GT(sea, 0) << "the map has a sea";
    ASSERT_EQ(defok(FIXHUMAN, sea), 0) << "the human nation is no sea nation";
    int enemy = enemyland();
    struct row {
        const char *name;
        int lnr, owner, castle;
    };
    const row rows[] = {
        {"a sea province", sea, FIXHUMAN, FIXHUMAN},
        {"the castle besieged", home, FIXHUMAN, FIXCOMPUTERS[0]},
        {"another nation's province", enemy, land[enemy].owner, land[enemy].castle},
    };
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        land[r.lnr].owner = int8_t(r.owner);
        land[r.lnr].castle = int8_t(r.castle);
        int d = land[r.lnr].defence, g = gold();
        SeamScript("key +\n");
        buydefence(FIXHUMAN, r.lnr);
        EXPECT_FALSE(SeamDone()) << "a frame ran";
        SeamScript(nullptr);
        EXPECT_EQ(land[r.lnr].defence, d);
        EXPECT_EQ(gold(), g);
    }
}

// The defence bought and the automatic tax set on the map screen are what
// the hosted turn keeps: the orders file carries both, the wealth check
// finds nothing made, and hosting's automatic tax reads the flag.
TEST_F(MapBoxes, DefenceAndAutomaticTaxAreHosted)
{
    int h = home;
    reshape([&] {
        land[h].defence = land[h].fortdef = 0;
        land[h].flags = int16_t(land[h].flags & ~LAND_AUTOTAX);
        land[h].tax = 150;
        land[h].unrest = 12;
    });
    ASSERT_NE(unrestpct(home), 150);
    int before = gold();
    ASSERT_GE(before, 6);
    ASSERT_EQ(onmap("key d\nwaittext \"Buy Province Defence\"\nkey +\nwait 1\nkey +\nwait 1\nkey +\nwait 1\n"
                    "key Return\nwait 1\nkey x\nwaitbox \"Tax Rate\"\n"
                    "clickon \"Set tax rate automatically for this province\"\nwait 1\nkey Return\n"),
              ID_ENDTURN);
    EXPECT_EQ(land[home].defence, 3);
    EXPECT_EQ(gold(), before - 6);
    EXPECT_EQ(land[home].tax, unrestpct(home));
    ASSERT_TRUE(land[home].flags & LAND_AUTOTAX);
    settle();
    win.reset();
    endturn();
    if (HasFailure()) return;
    EXPECT_EQ(land[home].defence, 3);
    EXPECT_EQ(gold(), before - 6) << "the treasury as hosting takes it";
    EXPECT_TRUE(land[home].flags & LAND_AUTOTAX) << "the orders file carries the automatic tax";
    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string hosted = slurp("log.txt");
    EXPECT_EQ(hosted.find("unexplainable increase of wealth"), std::string::npos);
    int hostedturn = -1, g = 0;
    worldheader(&hostedturn, &g);
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_EQ(hostedturn, turn + 1) << "the turn was hosted";
    loadworld(FIXTUREGAME);
    EXPECT_EQ(land[home].defence, 3);
    EXPECT_TRUE(land[home].flags & LAND_AUTOTAX);
    EXPECT_EQ(land[home].tax, unrestpct(home)) << "hosting set the rate from the new unrest";
}

// The filter box rebuilds the mask from its toggles, group by group as the
// map screen's keys do, and stores it in the kingdom and the map's mask.
TEST_F(MapBoxes, MapFilters)
{
    struct row {
        const char *name;
        int start;
        std::vector<const char *> clicks;
        int want;
    };
    const int dflt = 860;
    const row rows[] = {
        {"Misc off clears the misc symbols and the temples", dflt, {"Misc"}, dflt & ~(MF_MISC | MF_TEMPLES)},
        {"Misc on sets both", 0, {"Misc"}, MF_MISC | MF_TEMPLES},
        {"flags and forts, armies and arrows off", dflt, {"Flags and forts", "Armies and arrows"},
         dflt & ~(MF_FLAGS | MF_FORTS | MF_ARMIES | MF_ARROWS)},
        {"the single groups on", 0, {"Sovrant", "Income box", "Neighbors", "Names"},
         MF_SOVRANT | MF_INCOME | MF_NEIGHBOURS | MF_NAMES},
        {"a half-set pair is whole again", MF_FLAGS, {}, MF_FLAGS | MF_FORTS},
    };
    const int keyof[] = {ID_FILTERS + 0, ID_FILTERS + 1, ID_FILTERS + 2, ID_FILTERS + 3,
                         ID_FILTERS + 4, ID_FILTERS + 7, ID_FILTERS + 8};
    const char *captions[] = {"Flags and forts", "Armies and arrows", "Sovrant", "Income box",
                              "Misc", "Neighbors", "Names"};
    for (const row &r : rows) {
        SCOPED_TRACE(r.name);
        kingdom[FIXHUMAN].mapfilter = int16_t(r.start);
        std::string script = "waitbox \"Map Filters\"\n";
        int bykeys = r.start;
        for (const char *c : r.clicks) {
            script += std::string("clickon \"") + c + "\"\nwait 1\n";
            for (int g = 0; g < NFILTERGROUPS; g++)
                if (std::string(captions[g]) == c) bykeys = filterkey(bykeys, keyof[g]);
        }
        ASSERT_TRUE(run(script + "clickon \"Exit\"\n", [] { mapfilters(FIXHUMAN); }));
        EXPECT_EQ(kingdom[FIXHUMAN].mapfilter, r.want);
        EXPECT_EQ(mapfilter, r.want);
        if (!r.clicks.empty()) {
            EXPECT_EQ(r.want, bykeys) << "the keys give the same groups";
        }
    }

    // A map that forbids filtering names: no Names toggle, and names off.
    gameinfo.options |= OPT_NONAMEFILTER;
    kingdom[FIXHUMAN].mapfilter = int16_t(dflt | MF_NAMES);
    bool names = true;
    onmark = [&](const char *) { names = areatext("Names") != nullptr; };
    ASSERT_TRUE(run("waitbox \"Map Filters\"\nmark up\nkey Escape\n", [] { mapfilters(FIXHUMAN); }));
    EXPECT_FALSE(names);
    EXPECT_EQ(kingdom[FIXHUMAN].mapfilter, dflt);
    gameinfo.options &= ~OPT_NONAMEFILTER;

    // From the map screen's button; the screen draws the new mask.
    kingdom[FIXHUMAN].mapfilter = int16_t(dflt);
    ASSERT_EQ(onmap("clickon \"Map filters\"\nwaitbox \"Map Filters\"\nclickon \"Income box\"\nwait 1\n"
                    "clickon \"Exit\"\nwait 2\nmark after"),
              ID_ENDTURN);
    EXPECT_EQ(kingdom[FIXHUMAN].mapfilter, dflt | MF_INCOME);
}

// The Sovrant box: nothing where the nation does not know the Sovrant;
// else the god's influence, the strength, and a row a scale with its icon,
// its side's name and magnitude and the effect text.
TEST_F(MapBoxes, SovrantInfo)
{
    int unknown = -1;
    for (int l = 1; l <= nbrlands && unknown < 0; l++)
        if (!(infolevel(l, FIXHUMAN, 1) & SEE_SOVRANT)) unknown = l;
    ASSERT_GT(unknown, 0);
    std::vector<std::string> texts;
    std::vector<int> icons;
    onmark = [&](const char *) {
        texts.clear(), icons.clear();
        for (int i = 0; i <= areas; i++) {
            if (area[i].h <= 0) continue;
            if (area[i].text[0]) texts.push_back(area[i].text);
            if (area[i].kind == IT_SPRITE && area[i].sprfile == 24) icons.push_back(area[i].sprnr);
        }
    };
    // A line too long for the box goes on over the next ones.
    auto has = [&](const std::string &t) {
        for (size_t i = 0; i < texts.size(); i++) {
            std::string joined = texts[i];
            for (size_t j = i + 1; j < texts.size() && joined.size() < t.size(); j++) joined += " " + texts[j];
            if (joined == t || texts[i] == t) return true;
        }
        return false;
    };
    ASSERT_TRUE(run("waitbox \"Sovrant Info\"\nmark up\nkey Escape\n", [&] { sovinfo(FIXHUMAN, unknown); }));
    EXPECT_TRUE(has("Nothing is known about the Sovrant in this province"));
    EXPECT_TRUE(icons.empty());

    const int values[NSCALES] = {-2, 0, 1, 2, -3, 3};
    landrec &l = land[home];
    for (int i = 0; i < NSCALES; i++) l.scale[i] = int8_t(values[i]);
    l.sovstr = 4;
    l.sovnation = FIXHUMAN;
    ASSERT_TRUE(run("waitbox \"Sovrant Info\"\nmark up\nwait 1\nclickon \"Exit\"\n", [&] { sovinfo(FIXHUMAN, home); }));
    EXPECT_TRUE(has("This province is under the influence of " + std::string(kingdom[FIXHUMAN].godname) +
                    "'s Sovrant."));
    EXPECT_TRUE(has("Sovrant strength: 4"));
    std::vector<int> want;
    for (int i = 0; i < NSCALES; i++) {
        char effect[SCALETEXTLEN];
        scaletext(FIXHUMAN, i, values[i], effect);
        EXPECT_TRUE(has(std::string(scalename(i, values[i])) + ": " + std::to_string(std::abs(values[i]))))
            << "scale " << i;
        if (effect[0]) {
            EXPECT_TRUE(has(effect)) << effect;
        }
        want.push_back(33 + 7 * i + values[i]);
    }
    EXPECT_EQ(icons, want);

    // A value beyond the scale, as a damaged turn file may give it, shows
    // the icon of the scale's end.
    l.scale[SC_ORDER] = 9;
    ASSERT_TRUE(run("waitbox \"Sovrant Info\"\nmark up\nkey Return\n", [&] { sovinfo(FIXHUMAN, home); }));
    ASSERT_FALSE(icons.empty());
    EXPECT_EQ(icons[0], 33 + 3);
    EXPECT_TRUE(has("Turmoil: 9"));

    l.sovnation = int8_t(FIXCOMPUTERS[0]);
    ASSERT_TRUE(run("waitbox \"Sovrant Info\"\nmark up\nkey Return\n", [&] { sovinfo(FIXHUMAN, home); }));
    EXPECT_TRUE(has("This province is under the influence of an enemy Pretender God's Sovrant"));
}

// The statistics menu opens the other statistics screens and comes back;
// the overview's answer is the menu's, and the map screen goes there.
TEST_F(MapBoxes, StatisticsMenu)
{
    int other = enemyland();
    moveto(scout, other);
    ASSERT_TRUE(run("waitbox \"Statistics\"\nkey F3\nwaitbox \"Hall of Fame\"\nkey Escape\n"
                    "waitbox \"Statistics\"\nkey Escape\n",
                    [] { EXPECT_EQ(statsmenu(FIXHUMAN), 0); }));
    ASSERT_EQ(onmap("clickon \"Statistics\"\nwaitbox \"Statistics\"\nclickon \"Nation overview\"\n"
                    "waitbox \"Nation Overview\"\nclickid " + std::to_string(8000 + other) + "\nwait 2\n"),
              ID_ENDTURN);
    EXPECT_EQ(mapscreen.lnr, other);
    EXPECT_FLOAT_EQ(mapview.cx, geo[other].x);
    // A commander clicked in the overview the menu opened is selected on
    // the map, in his province.
    ASSERT_EQ(onmap("clickon \"Statistics\"\nwaitbox \"Statistics\"\nkey F1\nwaitbox \"Nation Overview\"\n"
                    "clickid " + std::to_string(10000 + scout) + "\nwait 2\n"),
              ID_ENDTURN);
    EXPECT_EQ(mapscreen.lnr, other);
    ASSERT_EQ(selection.last, 0);
    EXPECT_EQ(selection.cnr[0], scout);
}

}  // namespace
