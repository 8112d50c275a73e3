// What the world map shows of a province of the fixture game, read from the
// marks the overlays work out: flags, fort, candles, income box, armies,
// arrows, and what is left out off the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <set>

#include "core/base/clock.h"
#include "core/base/settings.h"
#include "core/files/worldfile.h"
#include "core/rules/economy.h"
#include "core/rules/visibility.h"
#include "core/state/armies.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/messages.h"
#include "core/state/units.h"
#include "ui/map/arrows.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/tests/fixturegame.h"

namespace {

using Marks = std::vector<mapmark>;

class Overlays : public FixtureGame {
public:
    int cap = 0;
    void SetUp() override
    {
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        cap = capital();
        // One copy of each province on the screen, unless a test wraps.
        gameinfo.wraparound = 0;
        SetMapViewport(0, 0, 800, 600);
    }
    void TearDown() override
    {
        mapfilter = 861;
        settings.fastgrx = 0;
        FixtureGame::TearDown();
    }
    // The province at the middle of the screen at the map's own zoom: a
    // flag is 36 units, g 43, b 46.
    static void centre(int lnr, float dx = 0, float dy = 0)
    {
        mapview.zoom = mapdefaultzoom;
        mapview.cx = geo[lnr].x - dx / mapview.zoom;
        mapview.cy = geo[lnr].y - dy / mapview.zoom;
    }
    static Marks flagged(int lnr, int nation = FIXHUMAN)
    {
        auto m = flagmarks(nation, lnr, 2, 0);
        return Marks(m.begin(), m.end());
    }
    static Marks of(const Marks &all, int kind, int file, int nr = -1)
    {
        Marks out;
        for (const mapmark &m : all)
            if (m.kind == kind && m.file == file && (nr < 0 || m.nr == nr)) out.push_back(m);
        return out;
    }
    static Marks sprites(const Marks &all, int file, int nr = -1)
    {
        Marks out;
        for (int k : {MK_SPRITE, MK_PULSE, MK_SPR40C, MK_SPR50C, MK_TINTED})
            for (const mapmark &m : of(all, k, file, nr)) out.push_back(m);
        return out;
    }
    // A commander of the nation in the province with an order to go.
    static int mover(int lnr, int order, int dest, int start, int nation = FIXHUMAN)
    {
        int c = kingdom[nation].king_cnr;
        for (int k = 0; k <= highestcom; k++) {
            int u = com[k].unr;
            if (k != c && u >= 0 && unit[u].hp > 0 && unit[u].owner == nation) c = k;
        }
        unit[com[c].unr].lnr = int16_t(lnr);
        com[c].hostord = int8_t(order);
        com[c].hosta1 = dest;
        com[c].arrowtime = start;
        cas(nation);
        return c;
    }
    int neighbour(int lnr, int i = 0) const { return geo[lnr].nbor[i]; }
    // The main type of the army in the province.
    static int16_t troop(int lnr)
    {
        int m1, c1, m2, c2;
        casinfo(lnr, &m1, &c1, &m2, &c2);
        return int16_t(m1);
    }
};

// The flags, fort, candles and income box of the human's capital, each row
// a change to it and what it must then show.
TEST_F(Overlays, WhatAProvinceShows)
{
    struct Case {
        const char *what;
        int filter;
        std::function<void(int)> change;
        std::function<void(const Marks &)> check;
    } cases[] = {
        {"another nation holds the castle: its flag first, the owner's lower left", MF_FLAGS | MF_FORTS,
         [](int l) { land[l].castle = int8_t(FIXCOMPUTERS[0]); },
         [](const Marks &m) {
             Marks fl = sprites(m, SPR_FLAGS);
             ASSERT_EQ(fl.size(), 2u);
             EXPECT_EQ(fl[0].nr, FIXCOMPUTERS[0] + 1);
             EXPECT_FLOAT_EQ(fl[0].x, 400 - 18);
             EXPECT_FLOAT_EQ(fl[0].y, 300 + 1.8f);
             EXPECT_EQ(fl[1].nr, FIXHUMAN + 1);
             EXPECT_FLOAT_EQ(fl[1].x, 400 - 27);
             EXPECT_FLOAT_EQ(fl[1].y, 300 - 3.6f);
             EXPECT_FLOAT_EQ(fl[1].w, 36);
             EXPECT_FLOAT_EQ(fl[1].h, 72);
             EXPECT_EQ(sprites(m, SPR_ICONS, ICON_FORT).size(), 1u);
         }},
        {"no fort: the owner's flag alone, whoever holds the castle", MF_FLAGS | MF_FORTS,
         [](int l) {
             land[l].fort = 0;
             land[l].castle = int8_t(FIXCOMPUTERS[0]);
         },
         [](const Marks &m) {
             Marks fl = sprites(m, SPR_FLAGS);
             ASSERT_EQ(fl.size(), 1u);
             EXPECT_EQ(fl[0].nr, FIXHUMAN + 1);
             EXPECT_TRUE(sprites(m, SPR_ICONS, ICON_FORT).empty());
         }},
        {"a fort being built is no fort", MF_FORTS, [](int l) { land[l].fort = -3; },
         [](const Marks &m) { EXPECT_TRUE(sprites(m, SPR_ICONS, ICON_FORT).empty()); }},
        {"Sovrant 5 without the income box: two pairs and one", MF_SOVRANT,
         [](int l) {
             land[l].sovstr = 5;
             land[l].sovnation = FIXHUMAN;
         },
         [](const Marks &m) {
             Marks c = sprites(m, SPR_ICONS, ICON_OWNSOV);
             ASSERT_EQ(c.size(), 5u);
             std::set<float> steps;
             for (const mapmark &k : c)
                 if (k.y == 300) steps.insert(k.x);
             EXPECT_EQ(steps, (std::set<float>{400 - 21.6f, 400 - 21.6f - 4.3f, 400 - 21.6f - 8.6f}));
             EXPECT_TRUE(of(m, MK_RECT, 0).empty()) << "no box";
         }},
        {"another god's Sovrant", MF_SOVRANT,
         [](int l) {
             land[l].sovstr = 2;
             land[l].sovnation = int8_t(FIXCOMPUTERS[1]);
         },
         [](const Marks &m) {
             EXPECT_EQ(sprites(m, SPR_ICONS, ICON_OTHERSOV).size(), 2u);
             EXPECT_TRUE(sprites(m, SPR_ICONS, ICON_OWNSOV).empty());
         }},
        {"the income box: candles, coins, queued resources before the rest", MF_INCOME,
         [](int l) {
             land[l].sovstr = 3;
             land[l].sovnation = FIXHUMAN;
             land[l].pop = 2000;
             land[l].nuque = 1;
             land[l].uque[0] = troop(l);
         },
         [this](const Marks &m) {
             int inc = std::min(gbi(cap) / 25, 10), res = std::min(gr(cap, FIXHUMAN) / 20, 10);
             int queued = std::min((rq(cap) + 19) / 20, res);
             ASSERT_GT(inc, 0);
             ASSERT_GT(queued, 0);
             ASSERT_GT(res - queued, 0) << "the test needs resources left";
             ASSERT_EQ(of(m, MK_RECT, 0).size(), 1u);
             EXPECT_FLOAT_EQ(of(m, MK_RECT, 0)[0].w, 0.87f * 46);
             EXPECT_EQ(of(m, MK_OUTLINE, 0).size(), 1u);
             EXPECT_EQ(sprites(m, SPR_ICONS, ICON_OWNSOV).size(), 3u);
             EXPECT_EQ(int(sprites(m, SPR_ICONS, ICON_INCOME).size()), inc);
             Marks q = sprites(m, SPR_ICONS, ICON_QUEUED), r = sprites(m, SPR_ICONS, ICON_RESOURCES);
             EXPECT_EQ(int(q.size()), queued);
             ASSERT_EQ(int(r.size()), res - queued);
             // One row: the queued marks first, then the others, 3 units
             // apart from x - 1.1 b.
             EXPECT_FLOAT_EQ(q[0].x, float(int(400 - 1.1f * 46)));
             EXPECT_FLOAT_EQ(r[0].x, q[0].x + 3 * queued);
             EXPECT_FLOAT_EQ(r[0].y, q[0].y);
         }},
        {"the income box with nothing to show: no box", MF_INCOME,
         [](int l) {
             land[l].sovstr = 0;
             land[l].pop = 0;
             land[l].incbonus = 0;
             // The queue takes every resource.
             land[l].nuque = 100;
             int16_t t = troop(l);
             for (int16_t &q : land[l].uque) q = t;
         },
         [this](const Marks &m) {
             ASSERT_EQ(gbi(cap), 0);
             ASSERT_GT(gr(cap, FIXHUMAN), 0);
             EXPECT_TRUE(of(m, MK_RECT, 0).empty());
             EXPECT_TRUE(sprites(m, SPR_ICONS).empty());
         }},
        {"nothing known of it: no box, no flags", MF_INCOME | MF_FLAGS | MF_NAMES,
         [](int l) { land[l].mapdraw = 0; },
         [](const Marks &m) { EXPECT_TRUE(m.empty()); }},
        {"its name centred above, in the current text colour", MF_NAMES, [](int) { gameinfo.textcolor[0] = -1; },
         [this](const Marks &m) {
             Marks n = of(m, MK_NAME, 0);
             ASSERT_EQ(n.size(), 1u);
             EXPECT_EQ(n[0].lnr, cap);
             EXPECT_FLOAT_EQ(n[0].x, 400);
             EXPECT_FLOAT_EQ(n[0].y, 300 + 0.8f * 36);
             EXPECT_EQ(n[0].r, -1);
         }},
        {"the map's text colour", MF_NAMES,
         [](int) {
             gameinfo.textcolor[0] = 0.9f, gameinfo.textcolor[1] = 0.8f;
             gameinfo.textcolor[2] = 0.1f, gameinfo.textcolor[3] = 1;
         },
         [](const Marks &m) {
             ASSERT_EQ(of(m, MK_NAME, 0).size(), 1u);
             EXPECT_FLOAT_EQ(of(m, MK_NAME, 0)[0].g, 0.8f);
         }},
        {"--fastgrx: a rectangle for the army", MF_ARMIES, [](int) { settings.fastgrx = 1; },
         [this](const Marks &m) {
             EXPECT_TRUE(sprites(m, SPR_UNITS).empty());
             Marks r = of(m, MK_RECT, 0);
             ASSERT_EQ(r.size(), 1u);
             float side = std::ceil(std::sqrt(float(casarmysize(cap))));
             EXPECT_FLOAT_EQ(r[0].w, 0.07f * side * 36);
             EXPECT_FLOAT_EQ(r[0].x + r[0].w / 2, 400);
             EXPECT_FLOAT_EQ(r[0].b, 0.6f);
         }},
        {"the army's figures", MF_ARMIES, [](int) {},
         [this](const Marks &m) {
             Marks f = sprites(m, SPR_UNITS);
             EXPECT_EQ(int(f.size()), std::clamp(casarmysize(cap) / 5, 1, 120));
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        loadfixtureturn();
        gameinfo.wraparound = 0;
        c.change(cap);
        mapfilter = c.filter;
        centre(cap);
        c.check(flagged(cap));
        settings.fastgrx = 0;
    }
}

// Army figures: a fifth of the army, at most 120, in rows of 10 from the
// top row down, the top row short by what is missing.
TEST_F(Overlays, ArmyFigures)
{
    struct Case {
        int size, figures, rows, top;
    } cases[] = {{3, 1, 1, 1}, {0, 0, 0, 0}, {49, 9, 1, 9}, {51, 10, 1, 10}, {56, 11, 2, 1}, {600, 120, 12, 10},
                 {6000, 120, 12, 10}};
    for (const Case &c : cases) {
        clearmarks();
        dnabmarks(400, 300, FIXHUMAN, cap, 45, c.size);
        Marks m(marks().begin(), marks().end());
        EXPECT_EQ(int(m.size()), c.figures) << c.size;
        std::set<float> rows;
        for (const mapmark &k : m) rows.insert(k.y);
        EXPECT_EQ(int(rows.size()), c.rows) << c.size;
        if (m.empty()) continue;
        // The top row comes first.
        int top = int(std::count_if(m.begin(), m.end(), [&](const mapmark &k) { return k.y == m[0].y; }));
        EXPECT_EQ(top, c.top) << c.size;
        EXPECT_FLOAT_EQ(m[0].y, *rows.rbegin()) << c.size;
    }
    clearmarks();
    dnabmarks(950, 300, FIXHUMAN, cap, 45, 600);
    EXPECT_TRUE(marks().empty()) << "off the screen";
    // A scout's report gives the type of an army abroad; one beyond the
    // table is a fault.
    int abroad = 0;
    for (int l = 1; l <= nbrlands && !abroad; l++)
        if (land[l].owner != FIXHUMAN && land[l].castle != FIXHUMAN) abroad = l;
    int r = newmsg(-1, FIXHUMAN, MSG_SCOUT, abroad);
    ASSERT_GE(r, 0);
    mess[r].value[2] = 100, mess[r].value[3] = 3000;
    cas(FIXHUMAN);
    EXPECT_EXIT(dnabmarks(400, 300, FIXHUMAN, abroad, 45, 100), testing::ExitedWithCode(1), "dnab: bad mnr");
}

// The arrows of the commanders in the province: plain, just given (grows),
// given long ago (full length, no longer timed).
TEST_F(Overlays, Arrows)
{
    mapfilter = MF_ARMIES | MF_ARROWS;
    int to = neighbour(cap);
    ASSERT_GT(to, 0);
    float size = 0.75f * 36;
    struct Case {
        const char *what;
        int order, startago;  // ms ago; -1 no start time
        int sprite;
        bool full;
        int after;  // the start time left
    } cases[] = {
        {"a move", 1, -1, ARROW_MOVE, true, 0},
        {"a sneak", 2, -1, ARROW_SNEAK, true, 0},
        {"a march on patrol", 46, -1, ARROW_MOVE, true, 0},
        {"marked: the bright arrow at its length", 1, -2, ARROW_GROWING, true, 1},
        {"given 6 s ago: full length, no longer timed", 1, 6000, ARROW_GROWING, true, 1},
        {"just given: it grows", 2, 10, ARROW_GROWING, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        loadfixtureturn();
        gameinfo.wraparound = 0;
        centre(cap);
        mapfilter = MF_ARMIES | MF_ARROWS;
        int start = c.startago == -1 ? 0 : c.startago == -2 ? 1 : int(getticks()) - c.startago;
        int k = mover(cap, c.order, to, start);
        Marks a = of(flagged(cap), MK_ARROW, 25);
        ASSERT_EQ(a.size(), 1u);
        EXPECT_EQ(a[0].nr, c.sprite);
        EXPECT_FLOAT_EQ(a[0].x, 400);
             EXPECT_FLOAT_EQ(a[0].y, 300);
        if (c.full) {
            EXPECT_FLOAT_EQ(a[0].p2, a[0].p0);
            EXPECT_FLOAT_EQ(a[0].p3, 0.8f);
        } else {
            EXPECT_LT(a[0].p2, a[0].p0);
            EXPECT_LT(a[0].p3, 0.8f);
        }
        if (c.after >= 0) EXPECT_EQ(com[k].arrowtime, c.after);
        else EXPECT_EQ(com[k].arrowtime, start);
        float len = std::hypot(L2Sx(to) - 400, L2Sy(to) - 300);
        // A move's arrow stops short of the centre it points to.
        EXPECT_FLOAT_EQ(a[0].p0, c.order == 2 ? len : len - 0.9f * size);
    }
    // Two commanders going the same way draw one arrow; no arrows without
    // the arrows group.
    loadfixtureturn();
    gameinfo.wraparound = 0;
    centre(cap);
    mapfilter = MF_ARMIES | MF_ARROWS;
    int god = kingdom[FIXHUMAN].king_cnr;
    ASSERT_NE(mover(cap, 1, to, 0), god);
    com[god].hostord = 1, com[god].hosta1 = to;
    unit[com[god].unr].lnr = int16_t(cap);
    EXPECT_EQ(of(flagged(cap), MK_ARROW, 25).size(), 1u);
    mapfilter = MF_ARMIES;
    EXPECT_TRUE(of(flagged(cap), MK_ARROW, 25).empty());
}

// With wraparound an arrow from a province at the right edge goes to the
// nearest copy of one at the left edge, across the edge.
TEST_F(Overlays, ArrowsAcrossTheEdge)
{
    int right = 0, left = 0;
    for (int l = 1; l <= nbrlands; l++) {
        if (!right || geo[l].x > geo[right].x) right = l;
        if (!left || geo[l].x < geo[left].x) left = l;
    }
    gameinfo.wraparound = 1;
    mapview.zoom = 0.5f;
    mapview.cx = geo[right].x, mapview.cy = geo[right].y;
    clearmarks();
    landarrowmarks(right, left, ARROW_SNEAK, 0, 20);
    Marks m(marks().begin(), marks().end());
    ASSERT_EQ(m.size(), 9u) << "one from each copy";
    const mapmark &a = m[4];  // the province itself, at the screen's middle
    EXPECT_FLOAT_EQ(a.x, 400);
    EXPECT_FLOAT_EQ(a.y, 300);
    float tx = L2SxNear(left, 400, 300), ty = L2SyNear(left, 400, 300);
    EXPECT_GT(tx, 400) << "the copy across the right edge";
    EXPECT_FLOAT_EQ(a.p0, std::hypot(tx - 400, ty - 300));
    EXPECT_LT(a.p0, std::hypot(L2Sx(left) - 400, L2Sy(left) - 300));
    for (const mapmark &k : m) EXPECT_LT(k.p0, 500) << "no arrow crosses the map";
}

// A province a little off the screen still shows its name and arrows; one
// far off shows nothing; on screen the rest.
TEST_F(Overlays, OffTheScreen)
{
    mapfilter = 0x7dd;
    int to = neighbour(cap);
    mover(cap, 1, to, 0);
    struct Case {
        float dx;
        bool name, arrow, flag;
    } cases[] = {{0, true, true, true}, {450, true, true, false}, {700, false, false, false}};
    for (const Case &c : cases) {
        centre(cap, c.dx);
        Marks m = flagged(cap);
        EXPECT_EQ(!of(m, MK_NAME, 0).empty(), c.name) << c.dx;
        EXPECT_EQ(!of(m, MK_ARROW, 25).empty(), c.arrow) << c.dx;
        EXPECT_EQ(!sprites(m, SPR_FLAGS).empty(), c.flag) << c.dx;
    }
    // The map editor's marker: a neutral flag and nothing else.
    centre(cap);
    auto m = flagmarks(FIXHUMAN, cap, 1, 1);
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].kind, MK_PULSE);
    EXPECT_EQ(m[0].nr, 0);
    EXPECT_EXIT(flagmarks(FIXHUMAN, -1, 2, 0), testing::ExitedWithCode(1), "flag: bad lnr");
}

}  // namespace
