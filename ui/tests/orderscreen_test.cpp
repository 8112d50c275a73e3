// The order menu and its dialogs in the window, driven through the script
// seam on the screen tests' game: the menu laid out as its entries, a
// choice by click or key, one choice for every selected commander, the
// sub-menus, the building dialog with its gold, a site's target picked on
// the map, and the movement questions answered at the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/files/worldfile.h"
#include "core/rules/create.h"
#include "core/state/unitindex.h"
#include "gfx/frame/frame.h"
#include "gfx/frame/scene.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/seam.h"
#include "host/orders/moverules.h"
#include "ui/map/mapview.h"
#include "ui/map/overlays.h"
#include "ui/orders/changeoneorder.h"
#include "ui/orders/movequestion.h"
#include "ui/orders/ordermenu.h"
#include "ui/tests/orderwindow.h"
#include "ui/toolkit/gui.h"

namespace {

// The box holds the entries of the menu's rows in their order, "Cancel"
// last, inside the screen; a click gives the order.
TEST_F(OrderScreen, TheMenuIsItsEntries)
{
    mage(lead);
    SeamScript((menu(lead) + "dump menu\nwait 1\nclickon \"Patrol Province\"\n").c_str());
    changeorder(lead);
    EXPECT_EQ(com[lead].hostord, 3);

    Dump d = ReadDumps(win->dump("menu")).at(0);
    EXPECT_EQ(d.title, com[lead].name);
    static menurows m;
    ordermenurows(lead, m);
    std::vector<int> want, got;
    for (int i = 0; i < m.n; i++) want.push_back(m.e[i].id);
    want.push_back(ID_CANCEL);
    for (const DumpArea &a : d.areas)
        if (a.id != 0) got.push_back(a.id);
    EXPECT_EQ(got, want);
    for (int i = 0; i < m.n; i++) EXPECT_NE(d.find(m.e[i].text), nullptr) << m.e[i].text;
    EXPECT_GE(d.x, 0);
    EXPECT_GE(d.y, 0);
    EXPECT_LE(d.x + d.w, 800);
    EXPECT_LE(d.y + d.h, 600);
}

// The shortcut keys choose; Escape, Enter and space cancel, leaving the
// order as it was, and so does "Move", which only says how to move.
TEST_F(OrderScreen, KeysChooseAndCancel)
{
    struct {
        const char *script;
        int order;
    } cases[] = {
        {"key X\n", 3},
        {"key B\n", 8},
        {"key Escape\n", 7},
        {"key Return\n", 7},
        {"key Space\n", 7},
        {"key x\nkey Escape\n", 7},
        {"clickon \"Move\"\nwaittext \"* Click on a neigboring province on the map\"\nclickon \"Ok\"\n",
         7},
    };
    for (auto &t : cases) {
        com[lead].hostord = 7;
        SeamScript((menu(lead) + t.script).c_str());
        changeorder(lead);
        settle();
        EXPECT_EQ(com[lead].hostord, t.order) << t.script;
    }
}

// A choice for a selected commander reaches every selected commander of
// his nation, each under his own conditions: only the mage searches.
TEST_F(OrderScreen, AChoiceReachesTheSelection)
{
    mage(scout);
    com[lead].hostord = 3;
    int foreign = newcom(unit[body(lead)].type, 1);
    ASSERT_GE(foreign, 0);
    moveto(foreign, home);
    com[foreign].hostord = 3;
    selcom(lead);
    selcom(foreign);
    selcom(scout);
    SeamScript((menu(scout) + "clickon \"Search for Magic Sites\"\n").c_str());
    changeorder(scout);
    EXPECT_EQ(com[scout].hostord, 7);
    EXPECT_EQ(com[lead].hostord, 0) << "cancelled, and no search for the fighter";
    EXPECT_EQ(com[foreign].hostord, 3) << "another nation's commander is left alone";

    // Not in the selection: he alone.
    selection.last = -1;
    selcom(lead);
    com[lead].hostord = 3;
    settle();
    SeamScript((menu(scout) + "clickon \"Patrol Province\"\n").c_str());
    changeorder(scout);
    EXPECT_EQ(com[scout].hostord, 3);
    EXPECT_EQ(com[lead].hostord, 3);
}

TEST_F(OrderScreen, ReanimationAndSpirits)
{
    unit[body(lead)].type = int16_t(typewith(MF_UNDEAD, MF_IMMOBILE | MF_AQUATIC));
    priest(lead);
    std::string text = "Reanimate (" + std::string(com[lead].name) + ")";
    SeamScript((menu(lead) + "clickon \"Reanimate\"\nwaittext " + quoted(text) +
                "\ndump sub\nwait 1\nclickon \"reanimate longdead warriors\"\n")
                   .c_str());
    changeorder(lead);
    EXPECT_EQ(com[lead].hostord, 23);
    Dump d = ReadDumps(win->dump("sub")).at(0);
    EXPECT_NE(d.find("reanimate ghouls"), nullptr);
    EXPECT_EQ(d.find("reanimate longdead horsemen"), nullptr) << "not for this nation";
    settle();

    // Cancelled: the old order was given up all the same.
    SeamScript((menu(lead) + "clickon \"Reanimate\"\nwaittext " + quoted(text) + "\nkey Escape\n").c_str());
    changeorder(lead);
    EXPECT_EQ(com[lead].hostord, 0);
    settle();

    nationattr(FIXHUMAN, LFX_CALLSPIRITS);
    text = "Call Spirits (" + std::string(com[lead].name) + ")";
    SeamScript((menu(lead) + "clickon \"Call Spirits\"\nwaittext " + quoted(text) + "\nclickon \"call shadows\"\n")
                   .c_str());
    changeorder(lead);
    EXPECT_EQ(com[lead].hostord, 55);
}

// The building dialog: too little gold shows the message and the dialog
// again; enough is paid at once and given back when the order changes; a
// fortress under way goes on for nothing, at its recorded type.
TEST_F(OrderScreen, BuildingAndItsGold)
{
    land[home].lab = 0;
    mage(lead);
    const std::string title = "Construct Building (" + std::string(com[lead].name) + ")";
    kingdom[FIXHUMAN].gold = 400;
    SeamScript((menu(lead) + "clickon \"Construct Building\"\nwaitbox " + quoted(title) +
                "\nclickon \"Build lab (500)\"\nwaittext \"Not enough gold. You have 400 pounds of gold in the "
                "treasury.\"\nclickon \"Ok\"\nwaitbox " + quoted(title) + "\nclickon \"Cancel\"\n")
                   .c_str());
    changeorder(lead);
    EXPECT_EQ(com[lead].hostord, 0) << "the old order was given up before the dialog";
    EXPECT_EQ(kingdom[FIXHUMAN].gold, 400);
    settle();

    kingdom[FIXHUMAN].gold = 600;
    SeamScript((menu(lead) + "clickon \"Construct Building\"\nwaitbox " + quoted(title) +
                "\nclickon \"Build lab (500)\"\n")
                   .c_str());
    changeorder(lead);
    EXPECT_EQ(com[lead].hostord, 18);
    EXPECT_EQ(kingdom[FIXHUMAN].gold, 100);
    settle();
    changeoneorder(lead, 0);
    EXPECT_EQ(com[lead].hostord, 0);
    EXPECT_EQ(kingdom[FIXHUMAN].gold, 600) << "given back";

    land[home].fort = -2;
    land[home].fortbuild = 2;
    SeamScript((menu(lead) + "clickon \"Construct Building\"\nwaitbox " + quoted(title) +
                "\nclickon \"Continue fort construction (0)\"\n")
                   .c_str());
    changeorder(lead);
    EXPECT_EQ(com[lead].hostord, 20);
    EXPECT_EQ(com[lead].hosta1, 2);
    EXPECT_EQ(kingdom[FIXHUMAN].gold, 600);
    settle();

    loadfixtureturn();
    SeamScript((menu(lead) + "clickon \"Construct Building\"\nwaitbox " + quoted(title) +
                "\nclickon \"Demolish fort\"\n")
                   .c_str());
    changeorder(lead);
    EXPECT_EQ(com[lead].hostord, 44);
}

// A scrying site asks for its target on the map: the province picked goes
// with the order; a cancel leaves the commander defending.
TEST_F(OrderScreen, AScryingSiteAsksForItsTarget)
{
    site[50].fxid[0] = LFX_SCRY;
    site[50].fxid[1] = 0;
    site[50].path = 4;
    land[home].site[2] = 50;
    land[home].sitefound[2] = 1;
    com[scout].paths[4] = 1;
    std::string entry = "Enter Site: " + std::string(site[50].name);
    int target = 0;
    for (int i = 0; i < 20 && geo[home].nbor[i] > 0 && !target; i++) target = geo[home].nbor[i];
    SeamScript((menu(scout) + "clickon " + quoted(entry) + "\nwaittext \"Select target province\"\nclick " +
                pixel(target) + "\nwait 2\nclickon \"Ok\"\n")
                   .c_str());
    changeorder(scout);
    EXPECT_EQ(com[scout].hostord, 50);
    EXPECT_EQ(com[scout].hosta1, 2);
    EXPECT_EQ(com[scout].hosta2, target);
    settle();

    // Ordered into the site he is no longer offered it: only one enters.
    com[scout].hostord = 3;

    SeamScript((menu(scout) + "clickon " + quoted(entry) + "\nwaittext \"Select target province\"\nclickon "
                "\"Cancel\"\n")
                   .c_str());
    changeorder(scout);
    EXPECT_EQ(com[scout].hostord, 0);
}

// An army with a member that cannot move: the question on screen while a
// turn screen runs, "Remove" drops the member from the army; the hook is
// put back afterwards.
TEST_F(OrderScreen, TheMovementQuestionOnScreen)
{
    int member = -1;
    forsquad(com[lead].sqd[0], [&](int u) {
        if (member < 0 && u != body(lead)) member = u;
    });
    ASSERT_GE(member, 0);
    unit[member].type = int16_t(typewith(MF_IMMOBILE));
    com[lead].hostord = 2;
    com[lead].hosta1 = enemyland();
    int32_t squad = unit[member].snr;
    {
        screenquestions asked;
        SeamScript((menu(lead) + "clickon \"Move\" 2\nwaittext \"This army is immobile\"\ndump question\nwait "
                                 "1\nclickon \"Remove\"\n")
                       .c_str());
        changeorder(lead);
        settle();
    }
    EXPECT_EQ(movequestion, nullptr) << "put back";
    EXPECT_EQ(unit[member].snr, -1) << "left the army";
    EXPECT_NE(squad, -1);
    EXPECT_EQ(com[lead].hostord, 1);
    Dump d = ReadDumps(win->dump("question")).at(0);
    EXPECT_NE(d.find("Stay"), nullptr);

    // A mercenary's army may not leave anyone behind; staying, it goes
    // nowhere.
    loadfixtureturn();
    forsquad(com[lead].sqd[0], [&](int u) {
        if (u != body(lead)) unit[u].type = int16_t(typewith(MF_IMMOBILE));
    });
    unit[body(lead)].home = -2;
    com[lead].hostord = 2;
    com[lead].hosta1 = enemyland();
    {
        screenquestions asked;
        SeamScript((menu(lead) + "clickon \"Move\" 2\nwaittext \"This army is immobile\"\ndump mercenary\nwait "
                                 "1\nclickon \"Stay\"\n")
                       .c_str());
        changeorder(lead);
    }
    Dump m = ReadDumps(win->dump("mercenary")).at(0);
    EXPECT_EQ(m.find("Remove"), nullptr);
    EXPECT_NE(m.find("Stay"), nullptr);
    EXPECT_EQ(com[lead].hostord, 0);
}

}  // namespace
