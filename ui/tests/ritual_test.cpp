// Rituals ordered in the window through the script seam: the target picked
// on the map and judged with its messages, the other targets (the caster's
// province, a unit, an enchantment to dispel, a wish), the gems the dialog
// takes, the monthly key, and the round trip through the orders file to the
// hosted turn that casts them.
#include <gtest/gtest.h>

#include <algorithm>
#include <unistd.h>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/rules/combatterms.h"
#include "core/rules/landquery.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/window/input.h"
#include "host/driver/intake.h"
#include "host/magic/rituals.h"
#include "host/magic/wishes.h"
#include "host/tests/hostgame.h"
#include "ui/magic/castrit.h"
#include "ui/magic/choosespell.h"
#include "ui/magic/choosevis.h"
#include "ui/orders/changeoneorder.h"
#include "ui/orders/ordermenu.h"
#include "ui/tests/orderwindow.h"
#include "ui/wishbox.h"
#include "world/maps/mapview.h"

namespace {

constexpr int ORD_CAST = 9, ORD_MONTHLY = 60, ORD_PATROL = 3;

// What a script's "mark" line calls, with the screen up.
std::function<void(const char *)> onmark;

class RitualScreen : public OrderScreen {
public:
    std::vector<spellrow> saved;
    int target = 0;  // a land province beside the capital, on the screen and clear of the picker's box

    void SetUp() override
    {
        OrderScreen::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        saved.assign(spell, spell + MAXSPELL);
        ASSERT_EQ(land[home].castle, FIXHUMAN);
        land[home].lab = 1;
        for (int p = 0; p < 8; p++) com[lead].paths[p] = 9;
        for (int16_t &t : kingdom[FIXHUMAN].treasury) t = 50;
        com[lead].hostord = 0;
        for (int i = 0; i < 20 && geo[home].nbor[i] > 0 && !target; i++) {
            int l = geo[home].nbor[i];
            float x = L2Sx(l), y = L2Sy(l);
            if (!seaprov(l) && x > 40 && x < 760 && y > 40 && y < 440) target = l;
        }
        ASSERT_GT(target, 0) << "no land beside the capital on the screen";
        resetspellscroll();
        seammark = [](const char *name) {
            if (onmark) onmark(name);
        };
    }
    void TearDown() override
    {
        if (!saved.empty()) std::copy(saved.begin(), saved.end(), spell);
        mouse.wheel = 0;
        seammark = nullptr;
        onmark = nullptr;
        OrderScreen::TearDown();
    }
    // The texts of the live areas.
    static std::set<std::string> livetexts()
    {
        std::set<std::string> t;
        for (int i = 0; i <= areas; i++)
            if (area[i].h > 0 && area[i].text[0]) t.insert(area[i].text);
        return t;
    }
    static size_t logsize() { return slurp("log.txt").size(); }
    static std::string logsince(size_t from)
    {
        std::string s = slurp("log.txt");
        return from < s.size() ? s.substr(from) : "";
    }
    // The script ran to its end, the last click's button let go.
    static bool finished()
    {
        settle();
        return SeamDone();
    }
    static int cost(int cnr, int s)
    {
        int c = 0;
        ccls(cnr, s, &c);
        return c;
    }
    // A content row made a plain ritual of the path: the defaults of its
    // row but the effect, no flags or attributes.
    static int ritual(const char *name, int effect, int path = 3, int fatigue = 400)
    {
        int s = name2spell(name);
        EXPECT_GT(s, 0) << name;
        spellrow &r = spell[s];
        r.effect = int16_t(effect);
        r.path[0] = int8_t(path), r.path[1] = -1;
        r.pathlevel[0] = 1, r.pathlevel[1] = 0;
        r.fatiguecost = int16_t(fatigue);
        r.spec = 0;
        for (int k = 0; k < SPELLFX; k++) r.fxid[k] = r.fxval[k] = 0;
        return s;
    }
    static void attribute(int s, int id, int value)
    {
        spell[s].fxid[0] = id;
        spell[s].fxval[0] = value;
    }
    std::string pick(const char *spellname, int l) const
    {
        return "waittext " + quoted(std::string("Select target province for ") + spellname) + "\nclick " +
               pixel(l) + "\nwait 2\nclickon \"Ok\"\n";
    }
    static std::string message(const std::string &text) { return "waittext " + quoted(text) + "\nkey Return\n"; }
};

struct order {
    int ord, a1, a2, a3, a4;
    bool operator==(const order &o) const
    {
        return ord == o.ord && a1 == o.a1 && a2 == o.a2 && a3 == o.a3 && a4 == o.a4;
    }
};
std::ostream &operator<<(std::ostream &os, const order &o)
{
    return os << "order " << o.ord << " (" << o.a1 << ", " << o.a2 << ", " << o.a3 << ", " << o.a4 << ")";
}
order orderof(int cnr)
{
    const comrec &c = com[cnr];
    return {c.hostord, c.hosta1, c.hosta2, c.hosta3, c.hosta4};
}

// The province picked on the map is judged before any gem is asked: each
// refusal shows its message and leaves the order and the treasury alone, a
// cancelled picker refuses without a word, and an accepted province is
// written as the target with the ritual's cost taken.
TEST_F(RitualScreen, TheProvincePickedOnTheMapIsJudgedFirst)
{
    struct Case {
        const char *name;
        std::function<void(int s)> make;  // the ritual and the world as the case needs them
        bool cancel;
        const char *refusal;  // null: accepted
    };
    const int t = target;
    const Case cases[] = {
        {"an underwater province", [&](int) { geo[t].spec |= GEO_SEA; }, false,
         "You can not choose an underwater province"},
        {"land for a ritual of the sea, cast from the sea",
         [&](int s) {
             spell[s].spec = 0x2800000;
             geo[home].spec |= GEO_SEA;
         },
         false, "You can not choose a province above the surface"},
        {"not a forest", [&](int s) { attribute(s, SFX_TARGETTERRAIN, int(GEO_FOREST)); }, false,
         "That province is not a forest."},
        {"wrong terrain", [&](int s) { attribute(s, SFX_TARGETTERRAIN, int(GEO_MOUNTAIN | GEO_SWAMP)); }, false,
         "Wrong terrain in target province."},
        {"an enemy province",
         [&](int s) {
             attribute(s, SFX_OWNTARGET, 1);
             land[t].owner = FIXCOMPUTERS[0];
         },
         false, "You can not choose an enemy province"},
        {"Tidal Wave inland",
         [&](int s) {
             snprintf(spell[s].name, sizeof spell[s].name, "Tidal Wave");
             for (int i = 0; i < 20 && geo[t].nbor[i] > 0; i++) geo[geo[t].nbor[i]].spec &= ~GEO_SEA;
         },
         false, "You must choose a coastal province"},
        {"not under the Sovrant",
         [&](int s) {
             spell[s].effect = 10078;
             land[t].sovnation = int16_t(FIXCOMPUTERS[0]);
         },
         false, "That province is not under your sovrant."},
        {"no friendly lab",
         [&](int s) {
             spell[s].effect = 10080;
             land[t].lab = 0;
         },
         false, "The destination must contain a friendly lab"},
        {"10079 away from a forest", [&](int s) { spell[s].effect = 10079; }, false, "That province is not a forest."},
        {"10094 away from a forest", [&](int s) { spell[s].effect = 10094; }, false, "That province is not a forest."},
        {"the picker cancelled", [&](int) {}, true, nullptr},
        {"accepted", [&](int) {}, false, nullptr},
        {"10049 without the target attribute still asks", [&](int s) { spell[s].effect = 10049; }, false, nullptr},
    };
    const std::vector<georec> keptgeo(geo, geo + MAXLANDS);
    const std::vector<landrec> keptland(land, land + MAXLANDS);
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        std::copy(keptgeo.begin(), keptgeo.end(), geo);
        std::copy(keptland.begin(), keptland.end(), land);
        std::copy(saved.begin(), saved.end(), spell);
        // The base case is a province the ritual may aim at in every way.
        geo[t].spec &= ~(GEO_SEA | GEO_FOREST | GEO_MOUNTAIN | GEO_SWAMP);
        land[t].owner = land[t].castle = FIXHUMAN;
        land[t].sovnation = FIXHUMAN;
        land[t].lab = 1;
        int s = ritual("Crumble", 10070);
        k.make(s);
        ASSERT_TRUE(needsland(s));
        com[lead].hostord = 0;
        const int price = cost(lead, s);
        ASSERT_GE(price, 1);
        const int before = kingdom[FIXHUMAN].treasury[3];
        std::string script = k.cancel ? "waittext " + quoted(std::string("Select target province for ") +
                                                             spell[s].name) + "\nclickon \"Cancel\"\n"
                                      : pick(spell[s].name, t);
        if (k.refusal) script += message(k.refusal);
        SeamScript(script.c_str());
        size_t from = logsize();
        const rngstaterec drawn = rngstate;
        int r = castrit(lead, s, 0);
        EXPECT_TRUE(finished());
        EXPECT_TRUE(drawn.index == rngstate.index && drawn.shift == rngstate.shift && drawn.xorw == rngstate.xorw)
            << "the game's generator was drawn";
        std::string log = logsince(from);
        char cast[120];
        snprintf(cast, sizeof cast, "castritual %s is casting %s\n", com[lead].name, spell[s].name);
        EXPECT_NE(log.find(cast), std::string::npos) << log;
        if (k.refusal || k.cancel) {
            EXPECT_EQ(r, 0);
            EXPECT_EQ(orderof(lead), (order{0, 0, 0, 0, 0}));
            EXPECT_EQ(kingdom[FIXHUMAN].treasury[3], before) << "no gems taken";
            if (k.refusal) EXPECT_NE(log.find(k.refusal), std::string::npos) << log;
        } else {
            EXPECT_EQ(r, 1);
            EXPECT_EQ(orderof(lead), (order{ORD_CAST, s, price, t, 0}));
            EXPECT_EQ(kingdom[FIXHUMAN].treasury[3], before - price);
            EXPECT_EQ(checkorder(lead), 0) << "the intake takes it";
        }
    }
}

// Rituals with another target: the caster's own province, a unit of his
// nation beside him, a global enchantment to dispel, the wish. A cancel
// anywhere takes nothing.
TEST_F(RitualScreen, TargetsBesideTheMap)
{
    // A unit of the caster's nation that is nobody's body: the first of its
    // type is the line the picker shows for it.
    int troop = -1;
    for (int u = 0; u <= highestunit && troop < 0; u++)
        if (unit[u].hp > 0 && unit[u].owner == FIXHUMAN && unit[u].lnr == home && unit[u].cnr < 0) troop = u;
    ASSERT_GE(troop, 0);
    for (int u = 0; u < troop; u++)
        ASSERT_FALSE(unit[u].hp > 0 && unit[u].type == unit[troop].type && unit[u].lnr == home &&
                     unit[u].owner == FIXHUMAN && unit[u].cnr < 0);
    // A global enchantment of another nation's to dispel.
    int health = name2spell("Gift of Health");
    int slot = addench(spell[health].damage, -1, -1, 1000);
    ASSERT_GE(slot, 0);
    ench[slot].xid = int16_t(health);
    ench[slot].nation = int16_t(FIXCOMPUTERS[0]);

    struct Case {
        const char *name;
        std::function<int()> make;  // the ritual
        std::string script;
        int result, a3;     // a3 -1: the wish's code
        int extra;          // gems above the cost
    };
    const std::string typen = monster[unit[troop].type].name;
    const Case cases[] = {
        {"a province enchantment on the caster's province",
         [] { return ritual("Call the Rains", 10082, 2, 300); },
         "waittext \"Boost spell with magic gems\"\nkey Return\n", 1, home, 0},
        {"another on the caster's province at its cost",
         [] { return ritual("Call the Rains", 10084, 2, 300); }, "", 1, home, 0},
        // The content's gift names a target: it is still a unit.
        {"a unit", [] { return name2spell("Gift of Reason"); },
         "waittext \"Cast Gift of Reason on\"\nclickon " + quoted(typen) + "\n", 1, troop, 0},
        {"no unit", [] { return name2spell("Gift of Reason"); },
         "waittext \"Cast Gift of Reason on\"\nclickon \"Exit\"\n", 0, 0, 0},
        {"the dispel boosted by two", [] { return ritual("Dispel", 10030, 4, 500); },
         "waittext \"Dispel which enchantment\"\nclickon \"Gift of Health\"\nwaittext \"Boost spell with magic "
         "gems\"\nkey u\nkey u\nkey u\nkey d\nwait 1\nkey Return\n",
         1, slot, 2},
        {"no enchantment, after a look at the card", [] { return ritual("Dispel", 10030, 4, 500); },
         "waittext \"Dispel which enchantment\"\nclickon \"Gift of Health\" 1 right\nwaitbox \"Gift of Health\"\n"
         "key Escape\nwaittext \"Dispel which enchantment\"\nkey Escape\n",
         0, 0, 0},
        {"the boost cancelled", [] { return ritual("Dispel", 10030, 4, 500); },
         "waittext \"Dispel which enchantment\"\nclickon \"Gift of Health\"\nwaittext \"Boost spell with magic "
         "gems\"\nclickon \"Cancel\"\n",
         0, 0, 0},
        {"a wish", [] { return ritual("Wish", 10025, 4, 1000); },
         "waitbox \"what do you wish for\"\ntype \"xyzzy\"\nkey Return\n" + message("I cannot give you that") +
             "waitbox \"what do you wish for\"\ntype \"gold\"\nkey Return\n",
         1, -1, 0},
        {"a wish for nothing", [] { return ritual("Wish", 10025, 4, 1000); },
         "waitbox \"what do you wish for\"\ntype \"nothing\"\nkey Return\n", 0, 0, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        std::copy(saved.begin(), saved.end(), spell);
        int s = k.make();
        ASSERT_FALSE(needsland(s));
        com[lead].hostord = 0;
        com[lead].hosta1 = com[lead].hosta2 = com[lead].hosta3 = com[lead].hosta4 = 0;
        const int path = spell[s].path[0], price = cost(lead, s);
        const int before = kingdom[FIXHUMAN].treasury[path];
        SeamScript(k.script.c_str());
        int r = castrit(lead, s, 0);
        EXPECT_TRUE(finished());
        EXPECT_EQ(r, k.result);
        if (k.result == 1) {
            order o = orderof(lead);
            EXPECT_EQ(o.ord, ORD_CAST);
            EXPECT_EQ(o.a1, s);
            EXPECT_EQ(o.a2, price + k.extra);
            if (k.a3 >= 0) EXPECT_EQ(o.a3, k.a3);
            else EXPECT_EQ(o.a3, WISH_GOLD);
            EXPECT_EQ(kingdom[FIXHUMAN].treasury[path], before - price - k.extra);
            EXPECT_EQ(checkorder(lead), 0) << "the intake takes it";
        } else {
            EXPECT_EQ(orderof(lead), (order{0, 0, 0, 0, 0}));
            EXPECT_EQ(kingdom[FIXHUMAN].treasury[path], before) << "the gems back, or never taken";
        }
    }
}

// In a window the wish is asked in the entry box, whatever the console
// holds: a console at its end does not answer "nothing" for the player.
TEST_F(RitualScreen, TheWishIsAskedInTheWindowWhateverTheConsoleHolds)
{
    std::string empty = dir.path("empty.txt");
    fclose(fopen(empty.c_str(), "w"));
    int keep = dup(0);
    ASSERT_NE(freopen(empty.c_str(), "r", stdin), nullptr);
    SeamScript("waitbox \"what do you wish for\"\ntype \"gold\"\nkey Return\n");
    int r = askwish(lead);
    EXPECT_TRUE(finished());
    // A cancelled entry wishes for nothing.
    SeamScript("waitbox \"what do you wish for\"\nclickon \"Cancel\"\n");
    int cancelled = askwish(lead);
    EXPECT_TRUE(finished());
    dup2(keep, 0);
    close(keep);
    clearerr(stdin);
    EXPECT_EQ(r, 1);
    EXPECT_EQ(com[lead].hosta3, WISH_GOLD);
    EXPECT_EQ(cancelled, -1);
}

// The gem dialog's rule: a fixed-cost ritual takes exactly its cost and
// opens nothing, a holy one takes nothing, too few gems say so and take
// nothing; the boost stays between the cost and the gems at hand.
TEST_F(RitualScreen, TheGemsASpellTakes)
{
    int s = ritual("Crumble", 10070, 3, 400);
    int price = cost(lead, s);
    kingdom[FIXHUMAN].treasury[3] = int16_t(price + 3);
    EXPECT_EQ(choosevis(lead, s, 0), price) << "no dialog for a fixed cost";
    EXPECT_EQ(kingdom[FIXHUMAN].treasury[3], 3);

    spell[s].path[0] = PATH_HOLY;
    EXPECT_EQ(choosevis(lead, s, 0), 0);
    EXPECT_EQ(kingdom[FIXHUMAN].treasury[PATH_HOLY], 50) << "holy spells take no gems";

    spell[s].path[0] = 3;
    kingdom[FIXHUMAN].treasury[3] = int16_t(price - 1);
    size_t from = logsize();
    SeamScript("waittext \"Ok\"\nkey Return\n");
    EXPECT_EQ(choosevis(lead, s, 0), -1);
    EXPECT_TRUE(finished());
    EXPECT_NE(logsince(from).find("You do not have enough\n magic gems to\n cast this spell"), std::string::npos);
    EXPECT_EQ(kingdom[FIXHUMAN].treasury[3], price - 1);

    // Four gems at hand for a dispel of cost 2: the plus stops at four, the
    // minus at two.
    int d = ritual("Dispel", 10030, 4, 200);
    kingdom[FIXHUMAN].treasury[4] = 4;
    visrule v = visruleof(lead, d, 0);
    EXPECT_TRUE(v.boost);
    EXPECT_EQ(v.cost, cost(lead, d));
    ASSERT_EQ(v.cost, 2) << "no site lowers the price in the capital";
    SeamScript("waittext \"Boost spell with magic gems\"\nkey u\nkey u\nkey u\nkey u\nkey Return\n");
    EXPECT_EQ(choosevis(lead, d, 0), 4);
    EXPECT_TRUE(finished());
    kingdom[FIXHUMAN].treasury[4] = 4;
    std::map<std::string, std::set<std::string>> seen;
    onmark = [&](const char *name) { seen[name] = livetexts(); };
    SeamScript("waittext \"Boost spell with magic gems\"\nkey u\nkey u\nkey u\nkey u\nwait 1\nmark most\n"
               "key d\nkey d\nkey d\nkey d\nwait 1\nmark least\nkey u\nkey Return\n");
    EXPECT_EQ(choosevis(lead, d, 0), 3);
    EXPECT_TRUE(finished());
    onmark = nullptr;
    EXPECT_EQ(kingdom[FIXHUMAN].treasury[4], 1);
    for (const char *t : {"4 are put into the spell", "There are 0 astral pearls left"})
        EXPECT_EQ(seen["most"].count(t), 1u) << t;
    for (const char *t : {"2 are put into the spell", "There are 2 astral pearls left"})
        EXPECT_EQ(seen["least"].count(t), 1u) << t;
    EXPECT_EQ(seen["most"].count("Extra magic gems will increase the chance of a"), 1u);

    // A battle spell from the caster's own gems: no more than his level.
    int b = ritual("Crumble", 5, 0, 100);
    com[lead].paths[0] = 2;
    com[lead].gems[0] = 5;
    v = visruleof(lead, b, 1);
    EXPECT_EQ(v.cost, 1);
    EXPECT_EQ(v.have, 5);
    EXPECT_EQ(v.limit, 2);
    EXPECT_TRUE(v.boost);
}

// The order menu's ritual entries: 'C' through the spell list, the monthly
// key through the map screen's code, an item's ritual through its own
// entry; the messages of the casts refused where the caster stands.
TEST_F(RitualScreen, TheRitualEntriesOfTheOrderMenu)
{
    int crumble = ritual("Crumble", 10070, 3, 400);
    int kin = ritual("Troll Kin", 10001, 3, 500);
    int holy = ritual("Call the Rains", 10001, PATH_HOLY, 0);
    for (int s : {crumble, kin, holy}) addtospellbook(s, FIXHUMAN);
    com[lead].paths[8] = 1;
    const std::string list = "waitbox " + quoted(std::string("Cast Ritual Spell (") + com[lead].name + ")") + "\n";
    struct Case {
        const char *name;
        int code;  // the menu id less 100
        std::string script;
        int before, after;  // the order before and after
        int a2;             // the gems written
    };
    const int kincost = cost(lead, kin), crumblecost = cost(lead, crumble);
    const Case cases[] = {
        {"'C' and a summoning", 9, list + "clickon \"Troll Kin\"\n", ORD_PATROL, ORD_CAST, kincost},
        {"'M' and a summoning", 60, list + "clickon \"Troll Kin\"\n", ORD_PATROL, ORD_MONTHLY, kincost},
        {"'M' and a target refused", 60, list + "clickon \"Crumble\"\n" +
                                            "waittext \"Select target province for Crumble\"\nkey Escape\n",
         ORD_PATROL, 0, 0},
        {"'M' and the list closed", 60, list + "key Escape\n", ORD_PATROL, ORD_PATROL, 0},
        {"'M' and a ritual without gems is cast once", 60, list + "clickon \"Call the Rains\"\n", 0, ORD_CAST, 0},
        {"'C' and an accepted target", 9, list + "clickon \"Crumble\"\n" + pick("Crumble", target), 0, ORD_CAST,
         crumblecost},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        com[lead].hostord = int8_t(k.before);
        com[lead].hosta1 = com[lead].hosta2 = com[lead].hosta3 = com[lead].hosta4 = 0;
        for (int16_t &t : kingdom[FIXHUMAN].treasury) t = 50;
        SeamScript(k.script.c_str());
        changeoneorder(lead, k.code);
        EXPECT_TRUE(finished());
        EXPECT_EQ(com[lead].hostord, k.after);
        if (k.after == ORD_CAST || k.after == ORD_MONTHLY) {
            EXPECT_EQ(com[lead].hosta2, k.a2);
            EXPECT_EQ(checkorder(lead), 0) << "the intake takes it";
        }
    }

    // 'C' in the menu itself.
    com[lead].hostord = 0;
    SeamScript((menu(lead) + "clickon \"Cast Ritual Spell\"\n" + list + "clickon \"Troll Kin\"\n").c_str());
    changeorder(lead);
    EXPECT_TRUE(finished());
    EXPECT_EQ(orderof(lead), (order{ORD_CAST, kin, kincost, 0, 0}));

    // The caster's province forbids the cast: the message, and the old
    // order stays cancelled.
    struct Refusal {
        const char *name;
        std::function<void()> make;
        const char *text;
    } refusals[] = {
        {"under water", [&] { geo[home].spec |= GEO_SEA; }, "This spell cannot be cast under water."},
        {"only under water", [&] { spell[kin].spec = 0x2000000; }, "This spell can only be cast under water."},
        {"too few gems", [&] { kingdom[FIXHUMAN].treasury[3] = 0; }, "You do not have enough\n magic gems to\n cast this spell"},
    };
    const georec keptgeo = geo[home];
    for (const Refusal &k : refusals) {
        SCOPED_TRACE(k.name);
        geo[home] = keptgeo;
        spell[kin].spec = 0;
        for (int16_t &t : kingdom[FIXHUMAN].treasury) t = 50;
        k.make();
        com[lead].hostord = ORD_PATROL;
        size_t from = logsize();
        SeamScript((list + "clickon \"Troll Kin\"\nwaittext \"Ok\"\nkey Return\n").c_str());
        changeoneorder(lead, 9);
        EXPECT_TRUE(finished());
        EXPECT_NE(logsince(from).find(k.text), std::string::npos);
        EXPECT_EQ(com[lead].hostord, 0);
    }
    geo[home] = keptgeo;

    // An item's ritual costs nothing and needs none of the levels.
    int horn = name2item("Horn of the Wild");
    int animals = name2spell("Summon Animals");
    ASSERT_GT(horn, 0);
    com[scout].items[0] = int16_t(horn);
    for (int8_t &p : com[scout].paths) p = 0;
    com[scout].hostord = ORD_PATROL;
    for (int16_t &t : kingdom[FIXHUMAN].treasury) t = 0;
    SeamScript((menu(scout) + "clickon \"Cast Item Spell: Summon Animals\"\n").c_str());
    changeorder(scout);
    EXPECT_TRUE(finished());
    EXPECT_EQ(orderof(scout), (order{ORD_CAST, animals, 0, 0, 0}));
    EXPECT_EQ(checkorder(scout), 0);
}

// The round trip: a province ritual through the order menu with two gems
// more than its cost, and a summoning on the monthly key, in the window;
// the turn ends as the client ends it, the program hosts it, and the
// rituals took place with the gems the dialog showed; the summoning is
// paid for again and cast again the turn after.
TEST_F(RitualScreen, RitualsOrderedOnScreenAreCastInTheHostedTurn)
{
    const int t = target;
    const int scrying = name2spell("Scrying"), kin = name2spell("Troll Kin"), troll = name2mon("Troll");
    ASSERT_GT(scrying, 0);
    ASSERT_GT(kin, 0);
    changeworld([&] {
        for (int8_t &p : com[lead].paths) p = 0;
        for (int8_t &p : com[scout].paths) p = 0;
        com[lead].paths[PATH_WATER] = 2;
        com[scout].paths[PATH_EARTH] = 2;
        com[lead].hostord = com[scout].hostord = 0;
        land[home].lab = 1;
        kingdom[FIXHUMAN].treasury[PATH_WATER] = 20;
        kingdom[FIXHUMAN].treasury[PATH_EARTH] = 20;
        researchrec &r = spellstuff[FIXHUMAN].research;
        r.level[SCH_THAUMATURGY] = std::max<int16_t>(r.level[SCH_THAUMATURGY], 2);
        r.level[SCH_CONJURATION] = std::max<int16_t>(r.level[SCH_CONJURATION], 2);
        cspellbook(FIXHUMAN);
    });
    ASSERT_FALSE(HasFatalFailure());
    ASSERT_GE(inspellbook(FIXHUMAN, scrying), 0);
    ASSERT_GE(inspellbook(FIXHUMAN, kin), 0);
    const int scrycost = cost(lead, scrying), kincost = cost(scout, kin);
    ASSERT_GE(scrycost, 1);
    ASSERT_GE(kincost, 1);

    std::set<std::string> boost;
    onmark = [&](const char *) { boost = livetexts(); };
    const std::string leadlist = "Cast Ritual Spell (" + std::string(com[lead].name) + ")";
    SeamScript((menu(lead) + "clickon \"Cast Ritual Spell\"\nwaitbox " + quoted(leadlist) +
                "\nclickon \"Scrying\"\n" + pick("Scrying", t) +
                "waittext \"Boost spell with magic gems\"\nkey u\nkey u\nwait 1\nmark boost\nkey Return\n")
                   .c_str());
    changeorder(lead);
    EXPECT_TRUE(finished());
    const std::string scoutlist = "Cast Ritual Spell (" + std::string(com[scout].name) + ")";
    SeamScript(("waitbox " + quoted(scoutlist) + "\nclickon \"Troll Kin\"\n").c_str());
    changeoneorder(scout, ORD_MONTHLY);
    EXPECT_TRUE(finished());

    onmark = nullptr;
    const int shown = scrycost + 2;
    EXPECT_EQ(boost.count(std::to_string(shown) + " are put into the spell"), 1u);
    EXPECT_EQ(boost.count("There are " + std::to_string(20 - shown) + " water gems left"), 1u);
    EXPECT_EQ(orderof(lead), (order{ORD_CAST, scrying, shown, t, 0}));
    EXPECT_EQ(orderof(scout), (order{ORD_MONTHLY, kin, kincost, 0, 0}));
    EXPECT_EQ(kingdom[FIXHUMAN].treasury[PATH_WATER], 20 - shown);
    EXPECT_EQ(kingdom[FIXHUMAN].treasury[PATH_EARTH], 20 - kincost);
    win.reset();

    endturn();
    ASSERT_FALSE(HasFailure());
    EXPECT_EQ(orderof(lead), (order{ORD_CAST, scrying, shown, t, 0}));
    EXPECT_EQ(orderof(scout), (order{ORD_MONTHLY, kin, kincost, 0, 0}));

    auto trolls = [&] {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].type == troll && unit[u].owner == FIXHUMAN) n++;
        return n;
    };
    const int trollsbefore = trolls();
    RunResult r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    std::string log = slurp("log.txt");
    char line[200];
    snprintf(line, sizeof line, "  com%d(%s) is casting spell %d(Scrying) (a2=%d, a3=%d)\n", lead, com[lead].name,
             scrying, shown, t);
    EXPECT_NE(log.find(line), std::string::npos) << line;
    snprintf(line, sizeof line, "Scrying (might %d) (turnsleft %d)", 2 + 2, 2 + 2);
    EXPECT_NE(log.find(line), std::string::npos) << "the two gems more make it last two turns longer";
    snprintf(line, sizeof line, "  com%d(%s) is casting spell %d(Troll Kin) (a2=%d, a3=0)\n", scout,
             com[scout].name, kin, kincost);
    EXPECT_NE(log.find(line), std::string::npos) << line;
    loadworld(FIXTUREGAME);
    EXPECT_GE(findench(spell[scrying].damage, t, FIXHUMAN), 0) << "the province is scried";
    const int trollsafter = trolls();
    EXPECT_GT(trollsafter, trollsbefore) << "the trolls came";
    EXPECT_EQ(com[scout].hostord, ORD_MONTHLY) << "the summoning is renewed";
    EXPECT_EQ(com[scout].hosta2, kincost);
    EXPECT_EQ(com[lead].hostord, 0);

    // The next turn, without new orders: the summoning again.
    // Each run writes its log afresh.
    r = hostrun(savedir(), "-T -g fixture");
    ASSERT_EQ(r.status, 0) << r.err << r.out;
    EXPECT_NE(slurp("log.txt").find(line), std::string::npos) << "cast again the turn after";
    loadworld(FIXTUREGAME);
    EXPECT_GT(trolls(), trollsafter);
}

using RitualDeath = OrderGame;

TEST_F(RitualDeath, FatalTexts)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const int s = name2spell("Crumble"), freecom = highestcom + 1;
    ASSERT_LT(com[freecom].unr, 0);
    struct {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { castrit(-1, s, 0); }, "castrit: bad cnr"},
        {[&] { castrit(freecom, s, 0); }, "castrit: bad cnr"},
        {[&] { choosevis(-1, s, 0); }, "choosevis: bad cnr"},
        {[&] { choosevis(MAXCOMS, s, 0); }, "choosevis: bad cnr"},
        {[&] { choosevis(freecom, s, 0); }, "choosevis: bad unr"},
    };
    for (auto &t : cases) EXPECT_EXIT(t.call(), testing::ExitedWithCode(1), t.message) << t.message;
}

}  // namespace
