// The order menu's entries on the screen tests' game: which list a
// province gives (the own one, a besieged castle, an enemy's), and in it
// what each kind of commander is offered, in order.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/state/enchlist.h"
#include "ui/tests/orderfixture.h"

namespace {

// The helpers write straight into the game's tables and restore nothing themselves. The table test
// reloads the turn before each case, and TearDown puts the nation row and the sites back.
class OrderMenu : public OrderGame {
public:
    // A priest, a mage: the commander's own path levels.
    static void priest(int c) { com[c].paths[8] = 1; }
    static void mage(int c) { com[c].paths[0] = 1; }
    // The province stays the human's while its castle passes to nation 25; besieged() does the
    // reverse. The pair of owner and castle is what makes the menu switch lists.
    void besieging() { land[home].castle = 25; }
    void besieged() { land[home].owner = 25; }
    // Moves the commander's own unit and no other, so the leader's troops stay in the capital.
    void abroad(int c) { moveto(c, enemyland()); }
    // Builds the menu afresh on each call, so it follows state changed since the last one. An
    // entry that is not offered gives "", which makes a comparison with an expected text fail too.
    // With a repeated id the first row wins.
    static std::string text(int cnr, int id)
    {
        static menurows m;
        ordermenurows(cnr, m);
        for (int i = 0; i < m.n; i++)
            if (m.e[i].id == id) return m.e[i].text;
        return "";
    }
    // An item whose wearer may cast a ritual through it.
    static int ritualitem()
    {
        for (int it = 1; it < itemend(); it++) {
            // Both a null and an empty spell name mean the item casts nothing, and must be passed
            // over before the name is looked up.
            if (!item[it].spell1 || !item[it].spell1[0]) continue;
            int s = name2spell(item[it].spell1);
            // The index is tested before the spell table is read, as a name may match no spell. An
            // effect of 10000 or more is what counts as a ritual here.
            if (s >= 0 && spell[s].effect >= 10000) return it;
        }
        ADD_FAILURE() << "no item with a ritual";
        return 0;
    }
    // A site of the kind a commander of any path may enter.
    static int trainingsite()
    {
        // The search starts at 1, and a site's effect list ends at its first zero id or after
        // SITEFX entries.
        for (int s = 1; s < siteend(); s++)
            for (int i = 0; i < SITEFX && site[s].fxid[i]; i++)
                if (site[s].fxid[i] == LFX_TRAINING) return s;
        ADD_FAILURE() << "no training site";
        // ADD_FAILURE does not stop the test, so a usable index still has to be returned.
        return 1;
    }
};

// Ids the lists share.
enum {
    // Entry ids are not order numbers, though many are the order plus 100: PATROL 103 sets order
    // 3, and ATTACK 147 sets order 47. SITE0 is a base to which the site's slot is added, so slot
    // 1 gives 81.
    DEFEND = 100, MOVEON = 101, SNEAK = 102, PATROL = 103, RESEARCH = 104, EMPOWER = 105, PREACH = 106,
    SEARCH = 107, BLOODHUNT = 108, RITUAL = 109, PROPHET = 110, FORGE = 111, CALLGOD = 114, HEAL = 116,
    ALLIES = 117, REANIMATE = 121, PILLAGE = 130, STORM = 131, BREAKSIEGE = 132, UPRISING = 134, PREACHABROAD = 143,
    DEMOLISHLAB = 145, MOVEPATROL = 146, ATTACK = 147, ASSASSIN = 148, ARENA = 149, SLAVES = 151,
    SITE0 = 80, ALCHEMY = 95, SHAPE = 96, BUILD = 98, MOVEHINT = 998, ITEMRITUAL = 136,
};

// One row of the table: shape alters a freshly loaded game for the chosen commander, and the menu
// must then hold exactly these ids.
struct menucase {
    const char *what;
    bool scoutcase;  // the scout, else the commander leading troops
    std::function<void(OrderMenu &, int cnr)> shape;
    // Compared as a whole, so a missing, extra, repeated or misplaced entry fails the case.
    std::vector<int> ids;
};

TEST_F(OrderMenu, EntriesByProvinceAndCommander)
{
    // The plain fighter's list, reused by the cases whose change must make no difference to him,
    // such as a missing fort or an arena he may not enter.
    const std::vector<int> HOME = {DEFEND, MOVEHINT, PATROL, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET};
    const menucase cases[] = {
        // The own province, its castle held.
        {"fighter at home", false, [](OrderMenu &, int) {}, HOME},
        {"fighter at home without a fort", false, [](OrderMenu &g, int) { land[g.home].fort = 0; }, HOME},
        {"mage at home", false, [](OrderMenu &, int c) { mage(c); },
         {DEFEND, MOVEHINT, PATROL, SEARCH, BLOODHUNT, BUILD, PILLAGE, RESEARCH, RITUAL, FORGE, ALCHEMY, EMPOWER,
          PROPHET}},
        {"mage at home without a laboratory", false,
         [](OrderMenu &g, int c) {
             // Against the mage with a laboratory, RESEARCH, RITUAL, FORGE, ALCHEMY and EMPOWER
             // drop out, while SEARCH stays.
             mage(c);
             land[g.home].lab = 0;
         },
         {DEFEND, MOVEHINT, PATROL, SEARCH, BLOODHUNT, BUILD, PILLAGE, PROPHET}},
        {"priest at home", false, [](OrderMenu &, int c) { priest(c); },
         {DEFEND, MOVEHINT, PATROL, SEARCH, PREACH, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},
        {"priest of a nation whose priests do not preach", false,
         [](OrderMenu &g, int c) {
             priest(c);
             g.nationattr(FIXHUMAN, LFX_NOPREACH);
         },
         {DEFEND, MOVEHINT, PATROL, SEARCH, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},
        {"undead priest at home", false,
         [](OrderMenu &g, int c) {
             priest(c);
             // Immobile and aquatic types are ruled out so that being undead is the one trait
             // tested. PREACH goes, and REANIMATE comes at the end.
             unit[g.body(c)].type = int16_t(g.typewith(MF_UNDEAD, MF_IMMOBILE | MF_AQUATIC));
         },
         {DEFEND, MOVEHINT, PATROL, SEARCH, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET, REANIMATE}},
        {"priest of a nation that sacrifices", false,
         [](OrderMenu &g, int c) {
             priest(c);
             g.nationattr(FIXHUMAN, LFX_SACRIFICESOV);
         },
         {DEFEND, MOVEHINT, PATROL, SEARCH, PREACH, 133, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},
        {"priest with his god dead and the nation awake", false,
         [](OrderMenu &, int c) {
             priest(c);
             // The same change is made for a fighter in the next case, where it adds nothing:
             // CALLGOD takes a priest as well.
             sovrant[FIXHUMAN].awake = 0;
         },
         {DEFEND, MOVEHINT, PATROL, SEARCH, PREACH, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET, CALLGOD}},
        {"fighter with his god dead and the nation awake", false,
         [](OrderMenu &, int) { sovrant[FIXHUMAN].awake = 0; }, HOME},
        {"immobile commander at home", false,
         [](OrderMenu &g, int c) { unit[g.body(c)].type = int16_t(g.typewith(MF_IMMOBILE)); },
         {DEFEND, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},
        {"the god himself is no prophet", false, [](OrderMenu &g, int c) { unit[g.body(c)].ben2 |= 1u << 10; },
         {DEFEND, MOVEHINT, PATROL, BLOODHUNT, BUILD, PILLAGE, EMPOWER}},
        {"a nation with a prophet", false, [](OrderMenu &, int c) { kingdom[FIXHUMAN].prophet = int16_t(c); },
         {DEFEND, MOVEHINT, PATROL, BLOODHUNT, BUILD, PILLAGE, EMPOWER}},
        {"healer, summoner, slaver, shape changer", false,
         [](OrderMenu &g, int c) {
             // Four effects need all four attribute slots of the unit free; givefx reports a
             // failure when none is left. Their entries follow PROPHET.
             g.givefx(c, UFX_HEALER);
             g.givefx(c, UFX_ALLIES1, 10);
             g.givefx(c, UFX_CAPTURESLAVES, 10);
             g.givefx(c, UFX_SHAPECHANGE, 10);
         },
         {DEFEND, MOVEHINT, PATROL, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET, HEAL, ALLIES, SLAVES, SHAPE}},
        {"the arena open", false, [](OrderMenu &, int) { addench(38, 0, -1, 1); },
         {DEFEND, MOVEHINT, PATROL, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET, ARENA}},
        {"the arena with the nation's contender sent", false,
         [](OrderMenu &g, int) {
             addench(38, 0, -1, 1);
             // Order 49 is the one behind ARENA (149). With the scout already holding it, the
             // leader is no longer offered the entry.
             com[g.scout].hostord = 49;
         },
         HOME},
        {"the arena for an aquatic commander", false,
         [](OrderMenu &g, int c) {
             addench(38, 0, -1, 1);
             // Immobile types are ruled out, so the move entries stay and the list differs from
             // the open arena's by ARENA alone.
             unit[g.body(c)].type = int16_t(g.typewith(MF_AQUATIC, MF_IMMOBILE));
         },
         HOME},
        {"the arena for an immobile commander", false,
         [](OrderMenu &g, int c) {
             addench(38, 0, -1, 1);
             unit[g.body(c)].type = int16_t(g.typewith(MF_IMMOBILE));
         },
         {DEFEND, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},
        {"a site to enter", false,
         [](OrderMenu &g, int) {
             land[g.home].site[1] = int16_t(g.trainingsite());
             // The site is marked found as well as placed. Slot 1 gives the entry SITE0 + 1, that
             // is 81.
             land[g.home].sitefound[1] = 1;
         },
         {DEFEND, MOVEHINT, PATROL, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET, SITE0 + 1}},
        {"an item's ritual", false, [](OrderMenu &g, int c) { com[c].items[7] = int16_t(g.ritualitem()); },
         {DEFEND, MOVEHINT, PATROL, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET, ITEMRITUAL}},

        // The own province while another nation holds its castle.
        {"besieging, the walls up", false, [](OrderMenu &g, int) { g.besieging(); },
         {DEFEND, MOVEHINT, PATROL, BLOODHUNT, PROPHET}},
        {"besieging, the walls down", false,
         [](OrderMenu &g, int) {
             g.besieging();
             // With the walls at 0, STORM joins the list right after DEFEND; the rest is as with
             // the walls up.
             land[g.home].walls = 0;
         },
         {DEFEND, STORM, MOVEHINT, PATROL, BLOODHUNT, PROPHET}},
        {"besieging immobile, the walls down", false,
         [](OrderMenu &g, int c) {
             g.besieging();
             land[g.home].walls = 0;
             // Being immobile takes away STORM along with MOVEHINT and PATROL, even with the walls
             // down.
             unit[g.body(c)].type = int16_t(g.typewith(MF_IMMOBILE));
         },
         {DEFEND, BLOODHUNT, PROPHET}},

        // Moves already ordered.
        {"scout moving", true, [](OrderMenu &g, int c) { com[c].hostord = 1, com[c].hosta1 = g.enemyland(); },
         {DEFEND, MOVEHINT, PATROL, SNEAK, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},
        {"scout moving to a fortress of his own", true,
         [](OrderMenu &g, int c) {
             // The province is picked before it changes hands, because enemyland() skips land the
             // human owns and would afterwards give another one.
             int to = g.enemyland();
             land[to].owner = land[to].castle = FIXHUMAN;
             // Owner, castle and fort are all set here. The case before, moving to the same
             // province without them, gets no MOVEPATROL.
             land[to].fort = 1;
             com[c].hostord = 1, com[c].hosta1 = to;
         },
         {DEFEND, MOVEHINT, PATROL, SNEAK, MOVEPATROL, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},
        {"scout sneaking", true, [](OrderMenu &g, int c) { com[c].hostord = 2, com[c].hosta1 = g.enemyland(); },
         {DEFEND, MOVEHINT, PATROL, MOVEON, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},
        {"scout on patrol", true, [](OrderMenu &, int c) { com[c].hostord = 3; },
         {DEFEND, MOVEHINT, PATROL, SNEAK, BLOODHUNT, BUILD, PILLAGE, EMPOWER, PROPHET}},

        // A besieged castle.
        {"fighter in a besieged castle", false, [](OrderMenu &g, int) { g.besieged(); },
         {DEFEND, BREAKSIEGE, DEMOLISHLAB, EMPOWER}},
        {"mage in a besieged castle", false,
         [](OrderMenu &g, int c) {
             g.besieged();
             mage(c);
         },
         {DEFEND, BREAKSIEGE, DEMOLISHLAB, RESEARCH, RITUAL, FORGE, ALCHEMY, EMPOWER}},
        {"priest in a besieged castle", false,
         [](OrderMenu &g, int c) {
             g.besieged();
             priest(c);
         },
         {DEFEND, BREAKSIEGE, PREACH, DEMOLISHLAB, EMPOWER}},
        {"priest in a besieged castle, his god dead", false,
         [](OrderMenu &g, int c) {
             g.besieged();
             priest(c);
             // CALLGOD stands between PREACH and DEMOLISHLAB in this list, not at the end as in
             // the own province.
             sovrant[FIXHUMAN].awake = 0;
         },
         {DEFEND, BREAKSIEGE, PREACH, CALLGOD, DEMOLISHLAB, EMPOWER}},
        {"immobile in a besieged castle without a laboratory", false,
         [](OrderMenu &g, int c) {
             g.besieged();
             land[g.home].lab = 0;
             // The two changes together take BREAKSIEGE, DEMOLISHLAB and EMPOWER from the besieged
             // fighter's list.
             unit[g.body(c)].type = int16_t(g.typewith(MF_IMMOBILE));
         },
         {DEFEND}},
        {"assassin in a besieged castle", true,
         [](OrderMenu &g, int c) {
             g.besieged();
             g.givefx(c, UFX_ASSASSIN);
         },
         {DEFEND, BREAKSIEGE, ASSASSIN, DEMOLISHLAB, EMPOWER}},

        // An enemy's province.
        {"fighter abroad", false, [](OrderMenu &g, int c) { g.abroad(c); }, {ATTACK}},
        {"scout abroad", true, [](OrderMenu &g, int c) { g.abroad(c); }, {SNEAK, ATTACK}},
        {"scout sneaking abroad", true,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             // Order 2 with a province as its target is sneaking, so MOVEON is offered in place of
             // SNEAK.
             com[c].hostord = 2, com[c].hosta1 = g.home;
         },
         {MOVEON, ATTACK}},
        {"scout hiding abroad", true,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             // Order 2 with target 0 is hiding where he stands, and then neither SNEAK nor MOVEON
             // is offered.
             com[c].hostord = 2, com[c].hosta1 = 0;
         },
         {ATTACK}},
        {"assassin and spy abroad", true,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             g.givefx(c, UFX_ASSASSIN);
             g.givefx(c, UFX_SPY);
         },
         {SNEAK, ATTACK, ASSASSIN, UPRISING}},
        {"immobile assassin abroad", false,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             g.givefx(c, UFX_ASSASSIN);
             // The assassin's attribute is still there, but an immobile commander gets no ASSASSIN
             // entry; ATTACK remains.
             unit[g.body(c)].type = int16_t(g.typewith(MF_IMMOBILE));
         },
         {ATTACK}},
        {"seducers and the corrupter abroad", false,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             // Each of the two seduction effects gives a row of its own with the same id, hence
             // 157 twice.
             g.givefx(c, UFX_SEDUCECAPITAL);
             g.givefx(c, UFX_SEDUCTION);
             g.givefx(c, UFX_CORRUPTION);
         },
         {ATTACK, 157, 157, 158}},
        {"priest abroad", false,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             // Abroad a priest gets PREACHABROAD (143), a different entry from the PREACH (106) of
             // the other two lists.
             priest(c);
         },
         {ATTACK, PREACHABROAD}},
        {"undead priest abroad", false,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             priest(c);
             unit[g.body(c)].type = int16_t(g.typewith(MF_UNDEAD, MF_IMMOBILE | MF_AQUATIC));
         },
         {ATTACK}},
        {"priest abroad of a nation whose priests do not preach", false,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             priest(c);
             g.nationattr(FIXHUMAN, LFX_NOPREACH);
         },
         {ATTACK}},
        {"aquatic fighter abroad changing shape", false,
         [](OrderMenu &g, int c) {
             g.abroad(c);
             unit[g.body(c)].type = int16_t(g.typewith(MF_AQUATIC, MF_IMMOBILE));
             g.givefx(c, UFX_SHAPECHANGE, 10);
         },
         {ATTACK, SHAPE}},
    };
    for (const menucase &t : cases) {
        // Reloading the turn keeps one case's changes out of the next. The nation row is put back
        // from SetUp's copy, or an attribute such as LFX_NOPREACH could linger.
        loadfixtureturn();
        nation[FIXHUMAN] = keptnation;
        int c = t.scoutcase ? scout : lead;
        t.shape(*this, c);
        // Copied after the shaping, so that just the building of the menu is measured. Looking at
        // a menu must not advance the game's generator, or later rolls would depend on it.
        rngstaterec drawn = rngstate;
        EXPECT_EQ(ids(c), t.ids) << t.what;
        EXPECT_TRUE(drawn.index == rngstate.index && drawn.shift == rngstate.shift && drawn.xorw == rngstate.xorw)
            << t.what << ": the game's generator was drawn";
    }
}

// The entries whose text follows the state.
TEST_F(OrderMenu, TextsFollowTheState)
{
    EXPECT_EQ(text(lead, DEFEND), "Defend Castle");
    land[home].fort = 0;
    EXPECT_EQ(text(lead, DEFEND), "Defend Province");
    // The fort is still 0 from the step before, so this also shows that the siege text goes before
    // "Defend Province".
    besieging();
    EXPECT_EQ(text(lead, DEFEND), "Maintain Siege");
    // Brings back the fort and the castle's holder before the scout's texts are read.
    loadfixtureturn();
    EXPECT_EQ(text(scout, SNEAK), "Hide");
    // The entry keeps its id and changes its text: "Hide" for a scout staying put, "Sneak" once he
    // has a move to a province.
    com[scout].hostord = 1, com[scout].hosta1 = enemyland();
    EXPECT_EQ(text(scout, SNEAK), "Sneak");
    priest(lead);
    com[lead].items[7] = int16_t(ritualitem());
    // The expected name is read from the spell table through the item, so the test does not depend
    // on which item ritualitem() finds.
    const char *spellname = spell[name2spell(item[com[lead].items[7]].spell1)].name;
    EXPECT_EQ(text(lead, ITEMRITUAL), "Cast Item Spell: " + std::string(spellname));
    // The item and its spell are unchanged; the besieged list words the same entry without "Item".
    besieged();
    EXPECT_EQ(text(lead, ITEMRITUAL), "Cast Spell: " + std::string(spellname));
}

}  // namespace
