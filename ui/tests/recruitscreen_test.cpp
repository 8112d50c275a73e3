// The recruitment and mercenary screens in the window, driven through the
// script seam on the fixture game: the queue rules read back from the
// orders file, the faded and shaded sprites, the previews that leave
// nothing behind, the band prices against the auction's weighing, and a
// queue and a bid given on screen carried out by the hosted turn.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/monster.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/mercband.h"
#include "core/rules/recruit.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "host/tests/hostgame.h"
#include "ui/army/army.h"
#include "ui/army/mercview.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"

namespace {

std::function<void(const char *)> onmark;

std::string n(int v) { return std::to_string(v); }

std::vector<int> listed(int lnr, int kind)
{
    createslist(lnr, kind);
    return std::vector<int>(slist, slist + hghslist + 1);
}

class RecruitScreen : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    int home = 0;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        home = capital();
        open();
    }
    void open()
    {
        settings.textonly = 0;
        settings.minframems = 0;
        win = std::make_unique<ScriptedWindow>("", 800, 600);
        ASSERT_TRUE(win->open);
        strcpyn(datapath, fixturedata().c_str(), PATHLEN);
        guistate = guistaterec{};
        SetBoxFade(0);
        dbglevel = 1;
        seammark = [](const char *name) {
            if (onmark) onmark(name);
        };
    }
    void TearDown() override
    {
        if (win) RunScreen(0, 0);
        win.reset();
        seammark = nullptr;
        onmark = nullptr;
        guistate = guistaterec{};
        dbglevel = 0;
        FixtureGame::TearDown();
    }
    // The world changed as hosting would have left it, the window kept.
    void reshape(const std::function<void()> &change)
    {
        win.reset();
        changeworld(change);
        open();
    }
    static void script(const std::string &s) { SeamScript(s.c_str()); }
    static bool finished()
    {
        RunScreen(0, 0);
        return SeamDone();
    }
    static int gold() { return kingdom[FIXHUMAN].gold; }
    // The cheapest unit or commander the capital offers.
    int cheapest(int kind) const
    {
        int best = -1;
        for (int m : listed(home, kind))
            if (best < 0 || monster[m].gcost < monster[best].gcost) best = m;
        return best;
    }
    // The alpha of every drawn sprite area of the id, in layout order.
    static std::vector<float> alphas(int id)
    {
        std::vector<float> v;
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].id == id) v.push_back(area[i].a);
        return v;
    }
};

// The queue on screen, read back from the orders file: a Shift-click with
// gold for four queues four and takes their gold; a second commander is
// refused and removing the first gives its gold back; Backspace and Delete.
TEST_F(RecruitScreen, TheQueueReachesTheOrdersFile)
{
    const int u = cheapest(SL_UNITS), c = cheapest(SL_COMS);
    ASSERT_GE(u, 0);
    ASSERT_GE(c, 0);
    const int ucost = monster[u].gcost, ccost = monster[c].gcost;
    ASSERT_GT(ucost, 0);
    const int h = home;
    reshape([&] {
        kingdom[FIXHUMAN].gold = 4 * ucost + ccost;
        land[h].nuque = land[h].ncque = 0;
    });
    std::vector<int> steps;
    onmark = [&](const char *) { steps.push_back(land[home].nuque * 10 + land[home].ncque); };
    const std::string U = n(10000 + u), C = n(20000 + c);
    // The commander, a second one refused; a Shift-click queues four of
    // ten; the commander removed (gold back) and queued again; Backspace.
    script("waitbox \"Recruit Units\"\nclickid " + C + "\nwait 1\nclickid " + C + "\nwait 1\nmark a\ndown lshift\nclickid " +
           U + "\nup lshift\nwait 1\nmark b\nclickid 1\nwait 1\nmark c\nclickid " + C +
           "\nwait 1\nkey Backspace\nwait 1\nmark d\nclickid " + U + "\nwait 1\nkey Escape\n");
    buildarmy(home, FIXHUMAN);
    ASSERT_TRUE(finished());
    EXPECT_EQ(steps, (std::vector<int>{1, 41, 40, 31}));
    EXPECT_EQ(land[home].nuque, 4);
    EXPECT_EQ(land[home].ncque, 1);
    EXPECT_EQ(land[home].cque, c);
    EXPECT_EQ(gold(), 0);
    win.reset();
    endturn();
    if (HasFailure()) return;
    EXPECT_EQ(land[home].nuque, 4);
    for (int i = 0; i < 4; i++) EXPECT_EQ(land[home].uque[i], u);
    EXPECT_EQ(land[home].ncque, 1);
    EXPECT_EQ(gold(), 0);

    // Delete empties both queues, all the gold back.
    open();
    script("waitbox \"Recruit Units\"\nkey Delete\nwait 1\nkey Escape\n");
    buildarmy(home, FIXHUMAN);
    ASSERT_TRUE(finished());
    EXPECT_EQ(land[home].nuque, 0);
    EXPECT_EQ(land[home].ncque, 0);
    EXPECT_EQ(gold(), 4 * ucost + ccost);
}

// The queue stops at 100 whatever the gold; units beyond the province's
// resources stay queued and their sprites are faded from the first one the
// resources no longer cover.
TEST_F(RecruitScreen, FullQueueAndFadedSprites)
{
    const int u = cheapest(SL_UNITS);
    ASSERT_GE(u, 0);
    const int h = home;
    reshape([&] {
        kingdom[FIXHUMAN].gold = 30000;
        land[h].nuque = land[h].ncque = 0;
    });
    std::vector<float> a;
    onmark = [&](const char *) { a = alphas(2); };
    std::string s = "waitbox \"Recruit Units\"\ndown lshift\n";
    for (int i = 0; i < 11; i++) s += "clickid " + n(10000 + u) + "\nwait 1\n";
    s += "up lshift\nwait 1\nmark q\nkey Escape\n";
    script(s);
    buildarmy(home, FIXHUMAN);
    ASSERT_TRUE(finished());
    EXPECT_EQ(land[home].nuque, MAXUQUEUE);
    EXPECT_EQ(gold(), 30000 - MAXUQUEUE * monster[u].gcost);
    ASSERT_EQ(a.size(), size_t(MAXUQUEUE));
    const int res = gr(home, FIXHUMAN), cost = monrescost(u);
    for (int i = 0; i < MAXUQUEUE; i++) {
        bool covered = res - (i + 1) * cost >= 0;
        EXPECT_FLOAT_EQ(a[i], covered ? 1.0f : 0.6f) << "unit " << i << " of resources " << res;
    }
}

// In a province whose castle the nation holds but another owns, every type
// is shaded and nothing queues; the unit box still opens.
TEST_F(RecruitScreen, BesiegedProvinceQueuesNothing)
{
    const int u = cheapest(SL_UNITS), c = cheapest(SL_COMS);
    ASSERT_GE(u, 0);
    ASSERT_GE(c, 0);
    const int h = home;
    reshape([&] {
        kingdom[FIXHUMAN].gold = 5000;
        land[h].owner = int8_t(FIXCOMPUTERS[0]);
        land[h].nuque = land[h].ncque = 0;
    });
    float ur = -1, cr = -1;
    onmark = [&](const char *) {
        for (int i = 0; i <= areas; i++) {
            if (area[i].id == 10000 + u) ur = area[i].r;
            if (area[i].id == 20000 + c) cr = area[i].r;
        }
    };
    size_t at = slurp("log.txt").size();
    script("waitbox \"Recruit Units\"\nmark s\nclickid " + n(10000 + u) + "\nwait 1\nclickid " + n(20000 + c) +
           "\nwait 1\nclickid " + n(10000 + u) + " 1 right\nwait 5\nkey Escape\nwaitbox \"Recruit Units\"\nkey Escape\n");
    buildarmy(home, FIXHUMAN);
    ASSERT_TRUE(finished());
    EXPECT_FLOAT_EQ(ur, 0.5f);
    EXPECT_FLOAT_EQ(cr, 0.5f);
    EXPECT_EQ(land[home].nuque, 0);
    EXPECT_EQ(land[home].ncque, 0);
    EXPECT_EQ(gold(), 5000);
    EXPECT_NE(slurp("log.txt").substr(at).find("ustatbox unr"), std::string::npos);
}

// Previews of a unit type and a commander type leave nothing behind: the
// orders file is taken, and the tables' counters and the next random
// numbers are as before.
TEST_F(RecruitScreen, PreviewsLeaveNothingBehind)
{
    const int u = cheapest(SL_UNITS), c = cheapest(SL_COMS);
    ASSERT_GE(u, 0);
    ASSERT_GE(c, 0);
    const int hu = highestunit, hc = highestcom;
    rngstaterec keep = rngstate;
    script("waitbox \"Recruit Units\"\nclickid " + n(10000 + u) + " 1 right\nwait 5\nkey Escape" +
           "\nwaitbox \"Recruit Units\"\nclickid " + n(20000 + c) +
           " 1 right\nwait 5\nkey Escape\nwaitbox \"Recruit Units\"\nkey Escape\n");
    buildarmy(home, FIXHUMAN);
    ASSERT_TRUE(finished());
    EXPECT_EQ(highestunit, hu);
    EXPECT_EQ(highestcom, hc);
    std::vector<int> after;
    for (int i = 0; i < 8; i++) after.push_back(rnd(1000));
    rngstate = keep;
    std::vector<int> before;
    for (int i = 0; i < 8; i++) before.push_back(rnd(1000));
    EXPECT_EQ(after, before);
    win.reset();
    endturn();
}

// The recruits and the commander queued on screen are what the hosted turn
// makes there (or keeps queued for want of resources), with no wealth
// report.
TEST_F(RecruitScreen, QueuedRecruitsAreHosted)
{
    const int u = cheapest(SL_UNITS), c = cheapest(SL_COMS);
    ASSERT_GE(u, 0);
    ASSERT_GE(c, 0);
    const int h = home;
    const int want = 3 * monster[u].gcost + monster[c].gcost;
    reshape([&] {
        kingdom[FIXHUMAN].gold = want;
        land[h].nuque = land[h].ncque = 0;
    });
    auto count = [&](int type) {
        int k = 0;
        for (int i = 0; i <= highestunit; i++)
            k += unit[i].hp > 0 && unit[i].type == type && unit[i].owner == FIXHUMAN && unit[i].lnr == h;
        return k;
    };
    const int had = count(u), hadc = count(c);
    const std::string U = n(10000 + u);
    script("waitbox \"Recruit Units\"\nclickid " + U + "\nwait 1\nclickid " + U + "\nwait 1\nclickid " + U +
           "\nwait 1\nclickid " + n(20000 + c) + "\nwait 1\nkey Escape\n");
    buildarmy(home, FIXHUMAN);
    ASSERT_TRUE(finished());
    ASSERT_EQ(land[home].nuque, 3);
    ASSERT_EQ(gold(), 0);
    win.reset();
    endturn();
    if (HasFailure()) return;
    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string hosted = slurp("log.txt");
    EXPECT_EQ(hosted.find("unexplainable increase of wealth"), std::string::npos);
    EXPECT_EQ(hosted.find("***** Warning: order"), std::string::npos);
    loadworld(FIXTUREGAME);
    EXPECT_EQ(count(u) - had + land[h].nuque, 3);
    EXPECT_EQ(count(c) - hadc + land[h].ncque, 1);
}

// With no band: the list says so. A bid placed on screen at the price
// shown is stored with the province and its gold taken; Hire then '-'
// down to 0 leaves no bid and gives all the gold back; with no rival the
// bid at the price shown wins the band in the hosted turn.
TEST_F(RecruitScreen, BidForABandIsHosted)
{
    for (int s = 0; s < mercslots(); s++) clearmercslot(s);
    script("waittext \"No mercenaries are available this month\"\nkey Escape\n");
    hiremercs(FIXHUMAN, home);
    ASSERT_TRUE(finished());
    const int u = cheapest(SL_UNITS), c = cheapest(SL_COMS);
    int slot = -1;
    reshape([&] {
        kingdom[FIXHUMAN].gold = 1000;
        int cnr = popmercs("Test Company", "", c, u, 5, 50, 101, 0, -1, 100);
        ASSERT_GE(cnr, 0);
        for (int s = 0; s < mercslots(); s++)
            if (mercof(s).cnr == cnr) slot = s;
    });
    ASSERT_GE(slot, 0);
    ASSERT_EQ(mercprice(slot, FIXHUMAN), 101);
    const std::string B = n(100 + slot);
    size_t at = slurp("log.txt").size();
    // Hire, then down to nothing: no bid, all gold back.
    std::string lower;
    for (int i = 0; i < 101; i++) lower += "clickid 2\nwait 1\n";
    script("waitbox \"Hire Mercenaries\"\nclickid " + B + "\nwaitbox \"Test Company\"\nclickon \"Hire\"\n" +
           "waittext \"Bid\"\n" + lower + "mark zero\nkey Return\nwaitbox \"Test Company\"\nclickon \"Hire\"\n" +
           "waittext \"Bid\"\nkey Return\nwaitbox \"Test Company\"\nkey Escape\n" +
           "waitbox \"Hire Mercenaries\"\nkey Escape\n");
    int zerogold = -1;
    onmark = [&](const char *) { zerogold = gold(); };
    hiremercs(FIXHUMAN, home);
    ASSERT_TRUE(finished());
    EXPECT_NE(slurp("log.txt").substr(at).find("Merc " + n(slot) + " owner -1"), std::string::npos);
    EXPECT_EQ(zerogold, 1000);
    EXPECT_EQ(kingdom[FIXHUMAN].bid[slot], 101);
    EXPECT_EQ(kingdom[FIXHUMAN].bidlnr[slot], home);
    EXPECT_EQ(gold(), 1000 - 101);
    win.reset();
    endturn();
    if (HasFailure()) return;
    EXPECT_EQ(kingdom[FIXHUMAN].bid[slot], 101);
    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string hosted = slurp("log.txt");
    EXPECT_EQ(hosted.find("unexplainable increase of wealth"), std::string::npos);
    loadworld(FIXTUREGAME);
    EXPECT_EQ(mercof(slot).owner, FIXHUMAN);
}

// The favoured nation's price is rounded up so that the auction weighs a
// bid at it at the band's price: bid on screen at the price shown, with no
// rival, it wins the band in the hosted turn.
TEST_F(RecruitScreen, TheFavouredNationsPriceWinsTheBand)
{
    const int u = cheapest(SL_UNITS), c = cheapest(SL_COMS);
    int slot = -1;
    reshape([&] {
        kingdom[FIXHUMAN].gold = 1000;
        int cnr = popmercs("Favour Company", "", c, u, 5, 50, 101, 0, FIXHUMAN, 80);
        ASSERT_GE(cnr, 0);
        for (int s = 0; s < mercslots(); s++)
            if (mercof(s).cnr == cnr) slot = s;
    });
    ASSERT_GE(slot, 0);
    ASSERT_EQ(mercprice(slot, FIXHUMAN), 81) << "101 * 80 / 100 weighs 100 in the auction";
    script("waitbox \"Hire Mercenaries\"\nclickid " + n(100 + slot) + "\nwaitbox \"Favour Company\"\nclickon \"Hire\"\n" +
           "waittext \"Bid\"\nkey Return\nwaitbox \"Favour Company\"\nkey Escape\nwaitbox \"Hire Mercenaries\"\nkey Escape\n");
    hiremercs(FIXHUMAN, home);
    ASSERT_TRUE(finished());
    ASSERT_EQ(kingdom[FIXHUMAN].bid[slot], 81);
    win.reset();
    endturn();
    if (HasFailure()) return;
    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    loadworld(FIXTUREGAME);
    EXPECT_EQ(mercof(slot).owner, FIXHUMAN);
}

}  // namespace
