// The gem screens in the window, driven through the script seam on the
// fixture game: the forge, alchemy, empowerment and the gem transfer; the
// laboratory menu and its screens, the temple; and a forging and an
// empowerment given on screen carried out by the hosted turn.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/files/worldfile.h"
#include "core/rules/equip.h"
#include "core/rules/gemcosts.h"
#include "core/state/ench.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "host/tests/hostgame.h"
#include "ui/magic/forge.h"
#include "ui/magic/gemtransfer.h"
#include "ui/magic/laboratory.h"
#include "ui/tests/gemfixture.h"
#include "ui/toolkit/gui.h"

namespace {

std::function<void(const char *)> onmark;

class GemScreen : public GemGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        GemGame::SetUp();
        if (HasFatalFailure()) return;
        openfixturewindow(win);
        if (HasFatalFailure()) return;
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
        mouse.wheel = 0;
        guistate = guistaterec{};
        dbglevel = 0;
        GemGame::TearDown();
    }
    static void script(const std::string &s) { SeamScript(s.c_str()); }
    // The script ran to its end, the last click's button up.
    static bool finished()
    {
        RunScreen(0, 0);
        return SeamDone();
    }
    Dump dumped(const char *name) const
    {
        std::vector<Dump> d = ReadDumps(win->dump(name));
        return d.empty() ? Dump{} : d.back();
    }
    static size_t logsize() { return slurp("log.txt").size(); }
    static std::string logfrom(size_t at) { return slurp("log.txt").substr(at); }
    static int16_t *treasury() { return kingdom[FIXHUMAN].treasury; }
};

std::string n(int v) { return std::to_string(v); }

// The forge: the items of a category as its sprites, an artifact in play
// faded and refused, too few gems refused, each with its message; a choice
// gives the order and takes the prices shown.
TEST_F(GemScreen, TheForge)
{
    const int artifact = itemof(ICLASS_MISC, 3, 4, 4, true);
    const int cheap = itemof(ICLASS_MISC, 3, 0, 3);
    ASSERT_GT(artifact, 0);
    ASSERT_GT(cheap, 0);
    setinplay(artifact, 1);
    std::vector<int> misc = forgeitems(mage, 6);
    std::vector<int> swords = forgeitems(mage, 0);
    float fade = -1;
    const std::string dear = n(1000 + cheap);
    // Too few gems of the cheap item's path for the first click on it.
    const int path = item[cheap].mainpath;
    mayforge(mage, cheap);
    const int price = forgeprices[0];
    ASSERT_GT(price, 0);
    treasury()[path] = int16_t(price - 1);
    size_t at = logsize();
    // The cheap item is refused while too dear; the test gives the gems
    // when the message is up, and the second click forges it.
    script("waitbox \"Forge Magic Item\"\ndump first\nwait 1\nclickid 7\nwait 1\ndump misc\nwait 1\nmark fade\n"
           "clickid " + n(1000 + artifact) + "\nwaittext \"Ok\"\nkey Return\nwaitbox \"Forge Magic Item\"\n"
           "clickid " + dear + "\nwaittext \"Ok\"\nmark gems\nkey Return\nwaitbox \"Forge Magic Item\"\nclickid " +
           dear + "\n");
    onmark = [&](const char *name) {
        if (strcmp(name, "gems") == 0) {
            treasury()[path] = 100;
            return;
        }
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].id == 1000 + artifact) fade = area[i].a;
    };
    com[mage].hostord = 3;
    forge(home, mage);
    EXPECT_TRUE(finished());
    std::string log = logfrom(at);
    EXPECT_NE(log.find("This unique artifact is already in play and a new one cannot be made until the existing one "
                       "is destroyed.\n"),
              std::string::npos)
        << log;
    EXPECT_NE(log.find("You do not have enough magic gems to forge that item.\n"), std::string::npos) << log;
    Dump first = dumped("first"), m = dumped("misc");
    for (int k = 1; k <= 7; k++) EXPECT_NE(first.findid(k), nullptr) << "category " << k;
    for (int it : swords) EXPECT_NE(first.findid(1000 + it), nullptr) << item[it].name;
    for (int it : misc) EXPECT_NE(m.findid(1000 + it), nullptr) << item[it].name;
    EXPECT_EQ(m.findid(1000 + swords.front()), nullptr) << "the category changed";
    EXPECT_NEAR(fade, 0.4f, 0.01f) << "the artifact in play faded";
    EXPECT_EQ(com[mage].hostord, 11);
    EXPECT_EQ(com[mage].hosta1, cheap);
    EXPECT_EQ(com[mage].hosta2, price);
    EXPECT_EQ(treasury()[path], 100 - price);
    setinplay(artifact, 0);
}

TEST_F(GemScreen, AlchemyByKeysAndClicks)
{
    treasury()[4] = 4;
    treasury()[0] = 1;
    treasury()[6] = 3;
    const int gold = kingdom[FIXHUMAN].gold;
    script("waitbox \"\"\nwaittext \"Alchemy\"\nkey f\nwait 1\nkey N\nwait 1\nclickid 300\nwait 1\ndump after\nwait 1\n"
           "key Escape\n");
    alch(home, mage);
    EXPECT_TRUE(finished());
    EXPECT_EQ(treasury()[0], 1) << "a fire gem made, then turned to gold";
    EXPECT_EQ(treasury()[4], 3) << "two pearls spent, one made";
    EXPECT_EQ(treasury()[6], 1);
    EXPECT_EQ(kingdom[FIXHUMAN].gold, gold + 15);
    Dump d = dumped("after");
    EXPECT_NE(d.find("Money: " + n(gold + 15)), nullptr);
    EXPECT_NE(d.find("astral pearls: 3"), nullptr);
    EXPECT_EQ(d.findid(104), nullptr) << "no pearls from pearls";
}

TEST_F(GemScreen, EmpowermentOnScreen)
{
    com[mage].paths[1] = 1;
    treasury()[1] = 29;
    treasury()[2] = 100;
    const std::string air = "Air to level 2 (30 air gems)";
    size_t at = logsize();
    script("waittext \"Empowerment\"\nclickon \"" + air + "\"\nwaittext \"Ok\"\nkey Return\nwaittext \"" + air +
           "\"\nclickon \"Water to level 4 (60 water gems)\"\n");
    train(home, mage);
    EXPECT_TRUE(finished());
    EXPECT_NE(logfrom(at).find("not enough magic gems\n"), std::string::npos);
    EXPECT_EQ(com[mage].hostord, 5);
    EXPECT_EQ(com[mage].hosta1, 2);
    EXPECT_EQ(treasury()[2], 40);
    EXPECT_EQ(treasury()[1], 29);
}

TEST_F(GemScreen, GemTransferOnScreen)
{
    treasury()[0] = 5;
    com[other].gems[0] = 2;
    script("waitbox \"Transfer Magic Resources\"\ndump first\nwait 1\nclickid 100\nwait 1\nclickid 200 right\nwait 1\n"
           "clickid 300\nwait 1\nclickid 2\nwaitbox \"Select commander\"\nkey Escape\n"
           "waitbox \"Transfer Magic Resources\"\nkey Escape\n");
    tgems(mage, -1);
    EXPECT_TRUE(finished());
    // One from the treasury to the first, one from the second to the
    // treasury, one from the first back.
    EXPECT_EQ(com[mage].gems[0], 0);
    EXPECT_EQ(com[other].gems[0], 1);
    EXPECT_EQ(treasury()[0], 6);
    Dump d = dumped("first");
    EXPECT_NE(d.findid(1), nullptr);
    EXPECT_NE(d.findid(2), nullptr) << "the other commander there taken";
    for (int k = 0; k < 8; k++) EXPECT_NE(d.findid(300 + k), nullptr) << "the laboratory's column";

    // Away from the laboratory the treasury is only shown.
    land[home].lab = 0;
    script("waitbox \"Transfer Magic Resources\"\ndump nolab\nwait 1\nclickid 100\nwait 1\nkey Escape\n");
    tgems(mage, other);
    EXPECT_TRUE(finished());
    EXPECT_EQ(dumped("nolab").findid(300), nullptr);
    EXPECT_EQ(com[mage].gems[0], 1) << "from the other commander";
    EXPECT_EQ(com[other].gems[0], 0);
}

// The laboratory's menu and what it opens: its log line, the enchantments
// (five empty bands, or a row that opens the spell's card), the resource
// treasury's pool and the item treasury.
TEST_F(GemScreen, TheLaboratoryAndItsScreens)
{
    for (enchrec &e : ench) e = enchrec{};
    highestench = -1;
    size_t at = logsize();
    script("waitbox \"Arcane Laboratory\"\ndump menu\nwait 1\nkey e\nwaitbox \"Global Enchantments\"\n"
           "dump none\nwait 1\nkey F6\nwaitbox \"Arcane Laboratory\"\nkey t\nwaitbox \"Magic Resource Treasury\"\n"
           "dump rt\nwait 1\nclickid 23\nwait 1\n"
           "key F7\nwaitbox \"Arcane Laboratory\"\nkey i\nwaitbox \"Magic Item Treasury\"\nkey F8\n"
           "waitbox \"Arcane Laboratory\"\nkey Escape\n");
    com[mage].gems[3] = 6;
    treasury()[3] = 10;
    viewlab(FIXHUMAN, home);
    EXPECT_TRUE(finished());
    EXPECT_NE(logfrom(at).find("viewlab lnr " + n(home) + "\n"), std::string::npos);
    Dump menu = dumped("menu");
    for (int id = 1; id <= 4; id++) EXPECT_NE(menu.findid(id), nullptr) << id;
    Dump none = dumped("none");
    for (int e = 0; e < MAXENCH; e++) EXPECT_EQ(none.findid(1000 + e), nullptr);
    EXPECT_EQ(treasury()[3], 16) << "pooled";
    EXPECT_EQ(com[mage].gems[3], 0);
    Dump rt = dumped("rt");
    EXPECT_NE(rt.find("Transfer gems to commanders"), nullptr);
    for (int k = 0; k < 8; k++) EXPECT_NE(rt.findid(20 + k), nullptr) << k;

    // A global enchantment: its row, its caster's flag, its card.
    int s = 1;
    while (s < MAXSPELL && !spell[s].name[0]) s++;
    ench[0] = enchrec{};
    ench[0].id = 20, ench[0].xid = int16_t(s), ench[0].lnr = -1, ench[0].nation = 1;
    highestench = 0;
    const std::string name = std::string("\xa4") + spell[s].name;
    // The caster's flag stands on the row of the name.
    bool flag = false;
    onmark = [&](const char *) {
        const guiarea *row = nullptr;
        for (int i = 0; i <= areas && !row; i++)
            if (area[i].h > 0 && area[i].id == 1000) row = &area[i];
        for (int i = 0; i <= areas && row; i++)
            if (area[i].h > 0 && area[i].sprfile == 8 && area[i].sprnr == 2 && std::abs(area[i].y - row->y) < 15)
                flag = true;
    };
    script("waitbox \"Global Enchantments\"\ndump one\nwait 1\nmark flag\nclickid 1000\nwaitbox \"" +
           std::string(spell[s].name) + "\"\nkey Escape\nwaitbox \"Global Enchantments\"\nkey Escape\n");
    viewench(FIXHUMAN);
    EXPECT_TRUE(finished());
    EXPECT_TRUE(flag) << "nation 1's flag";
    Dump one = dumped("one");
    const DumpArea *row = one.findid(1000);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->text, name);
}

TEST_F(GemScreen, TheItemTreasury)
{
    const int sword = itemof(ICLASS_ONEHAND, 9, 0, 9), boots = itemof(ICLASS_BOOTS, 9, 0, 9);
    ASSERT_GT(sword, 0);
    ASSERT_GT(boots, 0);
    int16_t *store = kingdom[FIXHUMAN].store;
    store[0] = int16_t(sword);
    store[1] = int16_t(boots);
    // The mage cannot wear boots when his feet slot is taken: the boots
    // stay in the store.
    for (int s = 0; s < 8; s++) com[mage].items[s] = 0;
    ASSERT_GE(getitem(mage, boots), 0) << "his feet slot taken";
    script("waitbox \"Magic Item Treasury\"\ndump store\nwait 1\nclickid 100\nwait 1\nclickid 101\nwait 1\n"
           "key Escape\n");
    viewmit(FIXHUMAN, home, mage);
    EXPECT_TRUE(finished());
    EXPECT_EQ(store[0], 0) << "the sword went to the mage";
    EXPECT_EQ(store[1], boots) << "no room for the boots";
    bool has = false;
    for (int s = 0; s < 8; s++) has = has || com[mage].items[s] == sword;
    EXPECT_TRUE(has);
    Dump d = dumped("store");
    EXPECT_NE(d.findid(100), nullptr);
    EXPECT_EQ(d.findid(102), nullptr) << "an empty slot takes no click";

    // Outside a held laboratory: the message, the item stays.
    land[home].lab = 0;
    size_t at = logsize();
    script("waitbox \"Magic Item Treasury\"\nclickid 101\nwaittext \"Ok\"\nkey Return\n"
           "waitbox \"Magic Item Treasury\"\nkey Escape\n");
    viewmit(FIXHUMAN, home, -1);
    EXPECT_TRUE(finished());
    EXPECT_NE(logfrom(at).find("You must be in a province with a lab in order to retrieve a magic item\n"),
              std::string::npos);
    EXPECT_EQ(store[1], boots);

    // Without a commander, the transfer dialog gives it: to the other
    // commander, whose feet are free.
    land[home].lab = 1;
    for (int16_t &i : com[other].items) i = 0;
    script("waitbox \"Magic Item Treasury\"\nclickid 101\nwaitbox \"Transfer item to\"\nclickid " +
           n(100000 + body(other)) + "\nwaitbox \"Magic Item Treasury\"\nkey Escape\n");
    viewmit(FIXHUMAN, home, -1);
    EXPECT_TRUE(finished());
    EXPECT_LT(store[1], 1) << "given from the store";
    has = false;
    for (int s = 0; s < 8; s++) has = has || com[other].items[s] == boots;
    EXPECT_TRUE(has);
}

TEST_F(GemScreen, TheTemple)
{
    script("waitbox \"Temple\"\ndump temple\nwait 1\nkey Escape\n");
    viewtmpl(home);
    EXPECT_TRUE(finished());
    templerates r = templeof(FIXHUMAN);
    Dump d = dumped("temple");
    for (std::string t : {"Number of temples " + n(r.temples), "Converted provinces " + n(r.converted),
                          std::string("Conversion Rates"), "God " + n(r.god), "Prophet " + n(r.prophet),
                          "Home province " + n(r.home), "Temples " + n(r.temple)})
        EXPECT_NE(d.find(t), nullptr) << t;
    if (r.victory > 0) {
        EXPECT_NE(d.find("Victory points " + n(5 * r.victory)), nullptr);
    }
}

// A forging and an empowerment given on screen reach the hosted turn: the
// orders file carries them, the intake takes them worth what the nation
// had, and the host's run makes the item and raises the path, the gems
// spent as the screens showed.
TEST_F(GemScreen, ForgingAndEmpowermentAreHosted)
{
    const int it = itemof(ICLASS_ONEHAND, 3, 0, 3);
    ASSERT_GT(it, 0);
    const int path = item[it].mainpath;
    // The mage carries gems of the item's path, pooled at the laboratory
    // before he forges.
    const int a = mage;
    reshape([&] { com[a].gems[path] = 7; });
    ASSERT_FALSE(HasFatalFailure());
    script("waitbox \"Arcane Laboratory\"\nkey F7\nwaitbox \"Magic Resource Treasury\"\nclickid " + n(20 + path) +
           "\nwait 1\nkey Escape\nwaitbox \"Arcane Laboratory\"\nkey Escape\n");
    viewlab(FIXHUMAN, home);
    ASSERT_TRUE(finished());
    ASSERT_EQ(treasury()[path], 107);
    ASSERT_EQ(com[mage].gems[path], 0);
    mayforge(mage, it);
    const int price = forgeprices[0];
    script("waitbox \"Forge Magic Item\"\nclickid " + n(1000 + it) + "\n");
    forge(home, mage);
    ASSERT_TRUE(finished());
    script("waittext \"Empowerment\"\nclickon \"Death to level 4 (60 death gems)\"\n");
    train(home, other);
    ASSERT_TRUE(finished());
    win.reset();
    ASSERT_EQ(com[mage].hostord, 11);
    ASSERT_EQ(com[other].hostord, 5);
    const int left = treasury()[path];
    EXPECT_EQ(left, 107 - price - (path == 5 ? 60 : 0));

    endturn();
    if (HasFailure()) return;
    EXPECT_EQ(com[mage].hostord, 11);
    EXPECT_EQ(com[mage].hosta1, it);
    EXPECT_EQ(com[mage].hosta2, price);
    EXPECT_EQ(treasury()[path], left);

    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    // The host's run writes the log afresh.
    std::string hosted = slurp("log.txt");
    ASSERT_NE(hosted.find("host: makeitems"), std::string::npos) << "the host's log read";
    EXPECT_EQ(hosted.find("***** Warning: nation 0 ("), std::string::npos) << "no wealth report";
    EXPECT_EQ(hosted.find("***** Warning: order"), std::string::npos);
    loadworld(FIXTUREGAME);
    bool stored = false;
    for (int16_t s : kingdom[FIXHUMAN].store) stored = stored || s == it;
    EXPECT_TRUE(stored) << item[it].name << " forged into the store";
    EXPECT_EQ(com[other].paths[5], 4);
}

}  // namespace
