// The explanation boxes and the site, fort and item boxes in the window on
// the fixture game: each opened from the id the unit box gives it (or its
// own entry), its rows on screen as the rows it was built from, everything
// inside the box and the box inside the screen, its Exit and keys.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/settings.h"
#include "core/content/armor.h"
#include "core/content/fort.h"
#include "core/content/item.h"
#include "core/content/monmagic.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/content/weapon.h"
#include "core/rules/slots.h"
#include "core/rules/wpnarm.h"
#include "core/state/armies.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/input.h"
#include "gfx/window/seam.h"
#include "ui/info/explainrows.h"
#include "ui/info/infoboxes.h"
#include "ui/info/unitbox.h"
#include "ui/info/unitlinks.h"
#include "ui/info/unitrows.h"
#include "ui/tests/fixturegame.h"
#include "ui/toolkit/gui.h"

namespace {

class ExplainBox : public FixtureGame {
public:
    std::unique_ptr<ScriptedWindow> win;
    int lead = -1;
    void SetUp() override
    {
        if (!getenv("DISPLAY")) GTEST_SKIP() << "no display";
        FixtureGame::SetUp();
        if (HasFatalFailure()) return;
        for (int c = 0; c <= highestcom && lead < 0; c++) {
            int u = com[c].unr;
            if (u >= 0 && unit[u].owner == FIXHUMAN && unit[u].hp > 0 && c != kingdom[FIXHUMAN].king_cnr &&
                unit[u].lnr == capital())
                lead = c;
        }
        ASSERT_GE(lead, 0);
        settings.textonly = 0;
        settings.minframems = 0;
        win = std::make_unique<ScriptedWindow>("", 800, 600);
        ASSERT_TRUE(win->open);
        mouse.held = 0;
        guistate = guistaterec{};
        SetBoxFade(0);
    }
    void TearDown() override
    {
        win.reset();
        settings.textonly = 1;
        dbglevel = 0;
        FixtureGame::TearDown();
    }
    Dump lastdump(const std::string &name)
    {
        std::vector<Dump> d = ReadDumps(win->dump(name));
        return d.empty() ? Dump{} : d.back();
    }
};

std::string dumped(const Dump &d)
{
    std::string s = "box " + std::to_string(d.x) + " " + std::to_string(d.y) + " " + std::to_string(d.w) + " " +
                    std::to_string(d.h) + "\n";
    for (const DumpArea &a : d.areas)
        s += std::to_string(a.kind) + " " + std::to_string(a.id) + " " + std::to_string(a.x) + " " + std::to_string(a.y) +
             " " + std::to_string(a.w) + " " + std::to_string(a.h) + " " + a.text + "\n";
    return s;
}

// The box on screen shows every text of the rows it was built from, each
// with its id, everything lies inside the box and the box inside the screen.
void expectshown(const exbox &b, const Dump &d)
{
    ASSERT_FALSE(d.areas.empty());
    EXPECT_GE(d.x, 0);
    EXPECT_GE(d.y, 0);
    EXPECT_LE(d.x + d.w, 800);
    EXPECT_LE(d.y + d.h, 600);
    for (const exrow &r : b.rows)
        for (const excell &c : r.cells) {
            // Long texts are wrapped over several areas.
            if (c.text.empty() || c.text.size() > 40) continue;
            const DumpArea *a = d.find(c.text);
            ASSERT_NE(a, nullptr) << c.text << "\n" << dumped(d);
            // An inert line with a tooltip answers hovering only.
            EXPECT_TRUE(a->id == c.id || (c.id == 0 && !c.tip.empty() && a->id == ID_HOVERONLY)) << c.text << " " << a->id;
        }
    const DumpArea *exit = d.find("Exit");
    ASSERT_NE(exit, nullptr);
    EXPECT_EQ(exit->id, b.exitid);
    for (const DumpArea &a : d.areas) {
        // The frame lies around the box and the title on its banner.
        if (a.group != 0 || a.w <= 0 || a.kind == GA_TEXQUAD || a.text == b.title) continue;
        EXPECT_GE(a.x, d.x - 3) << a.text << " " << a.id;
        EXPECT_LE(a.x + a.w, d.x + d.w + 3) << a.text << " " << a.id;
        EXPECT_GE(a.y, d.y - 3) << a.text << " " << a.id;
        EXPECT_LE(a.y + a.h, d.y + d.h + 3) << a.text << " " << a.id << "\n" << dumped(d);
    }
}

// From the unit box: each id opens its box, built from the getters and
// records of that unit, and each box's key closes it again (else the
// script's wait for the unit box would time out and end the run).
TEST_F(ExplainBox, TheUnitBoxsIdsOpenTheirBoxes)
{
    const int u = com[lead].unr, t = unit[u].type;
    unit[u].xp = 60;
    const int w = gmw(u, 0), a = getarmor(u, 0);
    ASSERT_GT(w, 0);
    ASSERT_GT(a, 0);
    const std::string title = unittitle(u);
    struct Case {
        std::string what, click, wait;
        exbox box;
        std::string close;
    } cases[] = {
        {"hit points", "clickid 10", "waitbox \"Hit Points\"", dsbox(u, ST_HP), "key Escape"},
        {"attack, closed by Enter", "clickid 13", "waitbox \"Attack Skill\"", dsbox(u, ST_ATT), "key Return"},
        {"defence, closed by space", "clickid 19", "waitbox \"Defence Skill\"", dsbox(u, ST_DEF), "key Space"},
        {"leadership", "clickid 21", "waitbox \"Leadership\"", dsbox(u, ST_LEADER), "clickon \"Exit\""},
        {"an icon", "clickid " + std::to_string(UB_ICON + 18), "waittext \"Experience\"", abilitybox(u, 18),
         "key Escape"},
        {"a weapon", "clickid " + std::to_string(UB_WEAPON + w), "waitbox \"" + std::string(weapon[w].name) + "\"",
         weaponlines(w), "key Return"},
        {"an armour", "clickid " + std::to_string(UB_ARMOR + a), "waitbox \"" + std::string(armor[a].name) + "\"",
         armorlines(a), "key Escape"},
    };
    for (Case &c : cases) {
        SCOPED_TRACE(c.what);
        SeamScript(("click 1 1\nwaittext \"" + title + "\"\n" + c.click + "\n" + c.wait + "\ndump box\nwait 1\n" +
                    c.close + "\nwaittext \"" + title + "\"\nkey Escape\nwait 1\n")
                       .c_str());
        ustatbox(u, nullptr, 0, UB_NORMAL);
        expectshown(c.box, lastdump("box"));
    }
    (void)t;
}

// A right click on an item opens its box; 'I' shows its number; its spell
// line opens the spell's card.
TEST_F(ExplainBox, TheItemBoxAndItsSpellLine)
{
    int it = -1;
    for (int i = 1; i < itemend() && it < 0; i++)
        if (item[i].name && item[i].spell1 && item[i].spell1[0] && findspellname(item[i].spell1) > 0 &&
            item[i].type == ICLASS_MISC)
            it = i;
    ASSERT_GT(it, 0) << "an item with a battle spell";
    for (int16_t &s : com[lead].items) s = 0;
    int slot = -1;
    for (int s = 0; s < 8 && slot < 0; s++)
        if (unitslot(com[lead].unr, s) == SLOT_MISC) slot = s;
    ASSERT_GE(slot, 0);
    com[lead].items[slot] = int16_t(it);
    const int u = com[lead].unr, sp = findspellname(item[it].spell1);
    const std::string title = unittitle(u), name = item[it].name;
    dbglevel = 1;
    size_t from = slurp("log.txt").size();
    SeamScript(("click 1 1\nwaittext \"" + title + "\"\nclickid " + std::to_string(UB_ITEM + slot) +
                " right\nwaitbox \"" + name + "\"\ndump item\nwait 1\nkey I\nwaittext \"Magic item number: " +
                std::to_string(it) + "\"\nkey Return\nwaitbox \"" + name + "\"\nclickid " + std::to_string(1000 + sp) +
                "\nwaitbox \"" + std::string(spell[sp].name) + "\"\ndump card\nwait 1\nkey Escape\nwaitbox \"" + name + "\"\nkey Escape\nwaittext \"" + title + "\"\nkey Escape\nwait 1\n")
                   .c_str());
    ustatbox(u, nullptr, 0, UB_NORMAL);
    exbox b = itemlines(it);
    expectshown(b, lastdump("item"));
    EXPECT_LE(lastdump("item").h, 500 + 60) << "the item box keeps to its height";
    EXPECT_NE(slurp("log.txt").substr(from).find("mibox " + std::to_string(it)), std::string::npos);
    // The card of the item's spell came up from its line.
    Dump card = lastdump("card");
    EXPECT_EQ(card.title, spell[sp].name);
}

// The site and fort boxes through their own entries: the rows on screen,
// the Exit keys, and a number outside the table refused.
TEST_F(ExplainBox, SiteAndFortBoxes)
{
    int s = -1;
    for (int i = 1; i < siteend() && s < 0; i++)
        if (site[i].fxid[0] != 0 && site[i].fxid[1] != 0 && !sitelines(i).rows.empty()) s = i;
    ASSERT_GT(s, 0);
    SeamScript(("waitbox \"" + std::string(site[s].name) + "\"\ndump site\nwait 1\nkey Escape\nwait 1\n").c_str());
    featbox(s);
    expectshown(sitelines(s), lastdump("site"));

    const int lnr = capital(), type = land[lnr].fort > 0 ? land[lnr].fort : 1;
    // The castle held, the province lost: the siege as seen from inside.
    land[lnr].owner = int8_t(FIXCOMPUTERS[0]);
    land[lnr].castle = int8_t(FIXHUMAN);
    SeamScript(("waitbox \"" + std::string(fort[type].name) + "\"\ndump fort\nwait 1\nkey Return\nwait 1\n").c_str());
    castlebox(FIXHUMAN, lnr, type);
    exbox f = fortlines(FIXHUMAN, lnr, type);
    EXPECT_GE(f.find("Defence left"), 0);
    expectshown(f, lastdump("fort"));
    // The owner outside, besieging: no wall value.
    SeamScript(("waitbox \"" + std::string(fort[type].name) + "\"\ndump fort2\nwait 1\nkey Escape\nwait 1\n").c_str());
    castlebox(FIXCOMPUTERS[0], lnr, type);
    Dump outside = lastdump("fort2");
    EXPECT_NE(outside.find("Fort is under siege"), nullptr);
    for (const DumpArea &a : outside.areas) EXPECT_EQ(a.text.rfind("Defence left", 0), std::string::npos) << "only the nation inside sees the walls";
}

// The random magic of a type that has some, closed by Enter.
TEST_F(ExplainBox, RandomMagicBox)
{
    int t = -1;
    for (int i = 0; i < MAXMONMAGIC && monmagictab[i].mnr != -1 && t < 0; i++)
        if (monmagictab[i].path == MM_RANDOM || monmagictab[i].path >= MM_MASK) t = monmagictab[i].mnr;
    ASSERT_GE(t, 0) << "a type with random magic";
    exbox b = randmagicrows(t);
    ASSERT_GE(b.rows.size(), 2u);
    SeamScript("waitbox \"Random magic\"\ndump magic\nwait 1\nkey Return\nwait 1\n");
    randmagicbox(t);
    Dump d = lastdump("magic");
    expectshown(b, d);
    int sprites = 0;
    for (const DumpArea &a : d.areas) sprites += a.kind == 7 && a.w > 0;
    int want = 0;
    for (const exrow &r : b.rows)
        for (const excell &c : r.cells) want += c.file >= 0;
    EXPECT_EQ(sprites, want) << "one path sprite per path of each row";
}

}  // namespace
