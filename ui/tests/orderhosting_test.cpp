// Orders given in the window reach hosting as they were given: the menu and
// its keys set the orders, the client's writer puts them in the orders file,
// the intake reads them with its checks and the wealth check's value, and
// the program hosting the game carries them out.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/files/turnfile.h"
#include "core/files/worldfile.h"
#include "core/rules/building.h"
#include "core/rules/combatterms.h"
#include "core/rules/create.h"
#include "core/state/kingdoms.h"
#include "host/driver/intake.h"
#include "host/economy/wealth.h"
#include "host/tests/hostgame.h"
#include "ui/orders/changeoneorder.h"
#include "ui/orders/ordermenu.h"
#include "ui/tests/orderwindow.h"

namespace {

struct given {
    int cnr;
    int ord, a1, a2, a3, a4;
};

class OrderHosting : public OrderScreen {
public:
    int turn = -1, gnumber = 0;

    void SetUp() override
    {
        OrderScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        worldheader(&turn, &gnumber);
        if (HasFatalFailure()) return;
    }
    // The world as hosting left it, changed: written again with the
    // human's turn, which is then loaded as the client loads it.
    void hostedworld(const std::function<void()> &change)
    {
        loadworld(FIXTUREGAME);
        change();
        writefather(FIXTUREGAME, gnumber, turn);
        writetrn(FIXHUMAN, FIXTUREGAME, gnumber, turn);
        loadfixtureturn(FIXHUMAN);
    }
    static given order(int cnr)
    {
        const comrec &c = com[cnr];
        return {cnr, c.hostord, c.hosta1, c.hosta2, c.hosta3, c.hosta4};
    }
    static int namedcom(int type, int lnr, const char *name)
    {
        int c = newcom(type, FIXHUMAN);
        if (c < 0) return c;
        moveto(c, lnr);
        strcpyn(com[c].name, name, sizeof com[c].name);
        return c;
    }
    void give(int cnr, const std::string &script)
    {
        SeamScript((menu(cnr) + script).c_str());
        changeorder(cnr);
        settle();
    }
};

bool operator==(const given &a, const given &b)
{
    return a.cnr == b.cnr && a.ord == b.ord && a.a1 == b.a1 && a.a2 == b.a2 && a.a3 == b.a3 && a.a4 == b.a4;
}
std::ostream &operator<<(std::ostream &os, const given &g)
{
    return os << "commander " << g.cnr << " order " << g.ord << " (" << g.a1 << ", " << g.a2 << ", " << g.a3
              << ", " << g.a4 << ")";
}

// Patrol, Search, Build lab, Move and Patrol, Hide and Attack, each given on
// the screen as a player gives it: the file the turn ends with is taken
// whole, every order as the screen left it, worth what the nation had; the
// hosted turn builds the lab, marches the mover home to patrol and sends the
// attacker against the province he stands in.
TEST_F(OrderHosting, OrdersGivenOnScreenAreHostedAsGiven)
{
    int own = 0, enemy = 0, searcher = -1, builder = -1, mover = -1, attacker = -1;
    hostedworld([&] {
        for (int i = 0; i < 20 && geo[home].nbor[i] > 0; i++) {
            int l = geo[home].nbor[i];
            if (seaprov(l) || land[l].owner == FIXHUMAN) continue;
            if (!own) own = l;
            else if (!enemy) enemy = l;
        }
        ASSERT_GT(own, 0);
        ASSERT_GT(enemy, 0);
        land[own].owner = land[own].castle = FIXHUMAN;
        land[home].lab = 0;
        kingdom[FIXHUMAN].gold = 1000;
        int type = unit[body(lead)].type;
        searcher = namedcom(type, home, "Searcher");
        builder = namedcom(type, home, "Builder");
        mover = namedcom(type, own, "Mover");
        attacker = namedcom(type, enemy, "Attacker");
        ASSERT_GE(std::min({searcher, builder, mover, attacker}), 0);
        mage(searcher);
        mage(builder);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(land[own].fort, 0);
    ASSERT_GT(land[home].fort, 0) << "Move and Patrol needs a fortress to go to";

    give(lead, "key X\n");
    give(searcher, "key S\n");
    const std::string title = "Construct Building (" + std::string(com[builder].name) + ")";
    give(builder, "clickon \"Construct Building\"\nwaitbox " + quoted(title) + "\nclickon \"Build lab (500)\"\n");
    give(scout, "clickon \"Hide\"\n");
    // The map screen's click on the capital leaves him moving there.
    com[mover].hostord = 1;
    com[mover].hosta1 = home;
    give(mover, "clickon \"Move and Patrol\"\n");
    give(attacker, "clickon \"Attack Current Province\"\n");

    std::vector<given> want = {{lead, 3, 0, 0, 0, 0},       {searcher, 7, 0, 0, 0, 0},
                               {builder, 18, forttype(FIXHUMAN, home), 0, 0, 0}, {scout, 2, 0, 0, 0, 0},
                               {mover, 46, home, 0, 0, 0},  {attacker, 47, enemy, 0, 0, 0}};
    std::vector<given> onscreen;
    for (const given &g : want) onscreen.push_back(order(g.cnr));
    EXPECT_EQ(onscreen, want);
    EXPECT_EQ(kingdom[FIXHUMAN].gold, 500) << "the lab paid at once";
    std::string screenlog = slurp("log.txt");
    for (const given &g : want) {
        char line[80];
        snprintf(line, sizeof line, "changeoneorder %d (%s)\n", g.cnr, com[g.cnr].name);
        EXPECT_NE(screenlog.find(line), std::string::npos) << line;
    }

    // The turn ended as the client ends it and read as hosting reads it.
    write2h(FIXHUMAN, FIXTUREGAME, turn, gnumber, 0);
    loadworld(FIXTUREGAME);
    int before = hostvalue(FIXHUMAN);
    size_t from = slurp("log.txt").size();
    EXPECT_EQ(readorders(FIXTUREGAME, gnumber, FIXHUMAN), 1);
    std::string intake = slurp("log.txt").substr(from);
    EXPECT_EQ(intake.find("***** Warning: order"), std::string::npos) << intake;
    EXPECT_EQ(hostvalue(FIXHUMAN), before) << "the lab's gold is held back, not lost or minted";
    std::vector<given> read;
    for (const given &g : want) read.push_back(order(g.cnr));
    EXPECT_EQ(read, want);

    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string hostlog = slurp("log.txt");
    char attack[120];
    snprintf(attack, sizeof attack, "  attack move: Attacker moving from %d to %d\n", enemy, enemy);
    EXPECT_NE(hostlog.find(attack), std::string::npos) << attack;
    loadworld(FIXTUREGAME);
    EXPECT_EQ(land[home].lab, 1) << "the lab built";
    EXPECT_EQ(unit[body(mover)].lnr, home);
    EXPECT_EQ(com[mover].hostord, 3) << "patrolling where he went";
    EXPECT_EQ(com[scout].hostord, 2) << "still hidden";
    EXPECT_EQ(unit[body(scout)].lnr, home);
}

}  // namespace
