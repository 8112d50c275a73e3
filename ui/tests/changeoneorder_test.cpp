// One order choice applied to a commander of the screen tests' game: the
// code and arguments written for each id under its conditions, the old
// order cancelled first, the refusals and their messages, the blood
// slaves taken to the laboratory; and the interfaces' fatal texts.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/rules/building.h"
#include "core/state/kingdoms.h"
#include "core/state/terrain.h"
#include "ui/orders/changeoneorder.h"
#include "ui/orders/ordermenu.h"
#include "ui/orders/ordertext.h"
#include "ui/tests/orderfixture.h"

namespace {

// Adds to the shared order game two helpers that give a commander a skill and one that captures
// what a choice prints. The tests set the global commander, unit, province, site and nation tables
// directly, call changeoneorder or a row builder, then read the same tables back. Because that
// state is global, a test that runs several cases either reloads the turn and puts the nation back
// between them, or sets again each field it depends on.
class ChangeOneOrder : public OrderGame {
public:
    // Path 8 is the holy level. One level is enough to preach, call or sacrifice, and the limit
    // checked in the preaching cases depends on it being exactly 1.
    static void priest(int c) { com[c].paths[8] = 1; }
    // Path 0 is fire, as the refusal text for a site with path 0 shows. One level makes the
    // commander count as a mage for searching, research and laboratories.
    static void mage(int c) { com[c].paths[0] = 1; }
    // The messages the choice showed (printed while there is no window).
    static std::string shown(int cnr, int code)
    {
        // Capture must start before the call and be fetched after it, since fetching also ends the
        // capture. An empty result therefore means the choice printed nothing at all.
        testing::internal::CaptureStdout();
        changeoneorder(cnr, code);
        return testing::internal::GetCapturedStdout();
    }
};

// One row of the table below: the menu id chosen, how the game is shaped first, and the values
// expected afterwards in hostord, hosta1 and hosta2. A true scoutcase uses the scout, who can
// sneak, instead of the lead commander.
struct applycase {
    const char *what;
    bool scoutcase;
    int id;
    // Runs after the turn is reloaded and before the choice. It receives the fixture so that a
    // case can use its provinces, effects and the other commander.
    std::function<void(ChangeOneOrder &, int cnr)> shape;
    int order, a1, a2;
    // The whole expected output, not a part of it. A star stands for the commander's name, which
    // is filled in before comparing.
    const char *message;  // "" none
};

TEST_F(ChangeOneOrder, EachIdWritesItsOrder)
{
    auto none = [](ChangeOneOrder &, int) {};
    // Order 3 is patrol. Starting from it makes an expected 0 prove that the old order was really
    // cancelled, and an expected 3 prove that it was left alone.
    auto patrolling = [](ChangeOneOrder &, int c) { com[c].hostord = 3; };
    // Marks an expected first argument that is not a constant. For id 147 it must be the province
    // the commander stands in; for the other ids it must be whatever the shape put in hosta1,
    // unchanged by the choice.
    const int A = 9999;  // the argument the case's shape sets: checked there
    const applycase cases[] = {
        {"defend after patrolling", false, 100, patrolling, 0, 0, 0, ""},
        {"patrol", false, 103, none, 3, 0, 0, ""},
        {"search, a mage", false, 107, [](ChangeOneOrder &, int c) { mage(c); }, 7, 0, 0, ""},
        {"search refused to a fighter, who no longer patrols", false, 107, patrolling, 0, 0, 0, ""},
        {"blood hunt at home", false, 108, none, 8, 0, 0, ""},
        {"prophet", false, 110, none, 10, 0, 0, ""},
        {"no prophet for the god", false, 110, [](ChangeOneOrder &g, int c) { unit[g.body(c)].ben2 |= 1u << 10; },
         0, 0, 0, ""},
        {"research, a mage at his laboratory", false, 104, [](ChangeOneOrder &, int c) { mage(c); }, 4, 0, 0, ""},
        {"no research without a laboratory", false, 104,
         [](ChangeOneOrder &g, int c) {
             mage(c);
             // The commander is still a mage here, so the missing laboratory alone accounts for
             // the refusal.
             land[g.home].lab = 0;
         },
         0, 0, 0, ""},
        {"preach at home", false, 106, [](ChangeOneOrder &, int c) { priest(c); }, 6, 0, 0, ""},
        {"preach abroad", false, 143,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             // Preaching has two ids by place: 106 at home gives order 6, while 143 in enemy land
             // gives order 43.
             moveto(c, g.enemyland());
         },
         43, 0, 0, ""},
        {"no preaching without a holy level", false, 106, none, 0, 0, 0, ""},
        {"no preaching for an undead", false, 106,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             // typewith takes the flags a type must have, then those it must not have. Leaving out
             // immobile and aquatic types keeps being undead as the reason for the refusal.
             unit[g.body(c)].type = int16_t(g.typewith(MF_UNDEAD, MF_IMMOBILE | MF_AQUATIC));
         },
         0, 0, 0, ""},
        {"call god", false, 114,
         [](ChangeOneOrder &, int c) {
             priest(c);
             // The next case is the same priest without this line and is refused, so clearing
             // awake is what lets the call through.
             sovrant[FIXHUMAN].awake = 0;
         },
         14, 0, 0, ""},
        {"no call while the nation sleeps", false, 114, [](ChangeOneOrder &, int c) { priest(c); }, 0, 0, 0, ""},
        {"heal", false, 116, [](ChangeOneOrder &g, int c) { g.givefx(c, UFX_HEALER); }, 16, 0, 0, ""},
        {"summon allies", false, 117, [](ChangeOneOrder &g, int c) { g.givefx(c, UFX_ALLIES3, 10); }, 17, 0, 0, ""},
        {"instill uprising", false, 134, [](ChangeOneOrder &g, int c) { g.givefx(c, UFX_SPY); }, 34, 0, 0, ""},
        {"no uprising without a spy", false, 134, none, 0, 0, 0, ""},
        {"assassinate", false, 148, [](ChangeOneOrder &g, int c) { g.givefx(c, UFX_ASSASSIN); }, 48, 0, 0, ""},
        {"capture slaves", false, 151, [](ChangeOneOrder &g, int c) { g.givefx(c, UFX_CAPTURESLAVES, 10); }, 51, 0,
         0, ""},
        {"no slaves from a besieged castle", false, 151,
         [](ChangeOneOrder &g, int c) {
             g.givefx(c, UFX_CAPTURESLAVES, 10);
             // A province has an owner and, apart from it, a holder of its castle. Changing only
             // the owner puts the commander's own castle under siege; changing only the castle, as
             // the storming cases do, makes his side the besieger.
             land[g.home].owner = 25;
         },
         0, 0, 0, ""},
        {"attack the province he stands in", false, 147, [](ChangeOneOrder &g, int c) { moveto(c, g.enemyland()); },
         47, A, 0, ""},
        {"storm the castle, its walls down", false, 131,
         [](ChangeOneOrder &g, int) {
             land[g.home].castle = 25;
             // Storming needs both a castle held by another and walls at 0. The next case leaves
             // out this line and expects order 0.
             land[g.home].walls = 0;
         },
         31, 0, 0, ""},
        {"no storm while the walls stand", false, 131, [](ChangeOneOrder &g, int) { land[g.home].castle = 25; }, 0,
         0, 0, ""},
        {"no storm by an immobile commander", false, 131,
         [](ChangeOneOrder &g, int c) {
             land[g.home].castle = 25;
             land[g.home].walls = 0;
             // The castle is foreign and its walls are down, so the storm would be allowed but for
             // the immobile type.
             unit[g.body(c)].type = int16_t(g.typewith(MF_IMMOBILE));
         },
         0, 0, 0, ""},
        {"break the siege", false, 132, [](ChangeOneOrder &g, int) { land[g.home].owner = 25; }, 32, 0, 0, ""},
        {"no siege to break at home", false, 132, none, 0, 0, 0, ""},
        {"pillage", false, 130, none, 30, 0, 0, ""},
        {"demolish the laboratory", false, 145, none, 45, 0, 0, ""},
        {"death match", false, 149, none, 49, 0, 0, ""},
        {"seduce", false, 157, none, 57, 0, 0, ""},
        {"corrupt", false, 158, none, 58, 0, 0, ""},
        {"lure", false, 161, none, 61, 0, 0, ""},
        {"the map screen's key for an order the menu never offers", false, 112, none, 12, 0, 0, ""},
        {"below the order ids: nothing after the cancel", false, 90, patrolling, 0, 0, 0, ""},

        // Moves: sneaking drops the destination; moving keeps it when the
        // army can still go there.
        {"sneak on a moving commander: hiding", true, 102,
         [](ChangeOneOrder &g, int c) { com[c].hostord = 1, com[c].hosta1 = g.enemyland(); }, 2, 0, 0, ""},
        {"no sneaking for an army that cannot", false, 102, patrolling, 0, 0, 0, ""},
        {"move without sneaking", true, 101,
         [](ChangeOneOrder &g, int c) { com[c].hostord = 2, com[c].hosta1 = g.enemyland(); }, 1, A, 0, ""},
        {"move and patrol", true, 146,
         [](ChangeOneOrder &g, int c) { com[c].hostord = 1, com[c].hosta1 = g.enemyland(); }, 46, A, 0, ""},
        {"move without a destination", true, 101, patrolling, 0, 0, 0, ""},
        {"move to where he stands", true, 146,
         [](ChangeOneOrder &g, int c) { com[c].hostord = 2, com[c].hosta1 = g.home; }, 0, A, 0, ""},
        {"move of an immobile commander", false, 101,
         [](ChangeOneOrder &g, int c) {
             // The destination is set although he cannot go there. The move ends as order 0, yet
             // hosta1 still holds the province, which is why the row expects A and not 0.
             com[c].hostord = 1, com[c].hosta1 = g.enemyland();
             unit[g.body(c)].type = int16_t(g.typewith(MF_IMMOBILE));
         },
         0, A, 0, ""},

        // The sacrifice's four refusals, and the sacrifice.
        {"sacrifice of a nation without the rite", false, 133, [](ChangeOneOrder &, int c) { priest(c); }, 0, 0, 0,
         "Only priests of a few choice nations can perform blood sacrifices.\n"},
        {"sacrifice without a temple", false, 133,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             g.nationattr(FIXHUMAN, LFX_SACRIFICESOV);
             // Priest and rite are both in place, so the choice gets past the nation check and
             // stops at the missing temple.
             land[g.home].temple = 0;
         },
         0, 0, 0, "A temple is required for blood sacrifices.\n"},
        {"sacrifice in a castle held by another", false, 133,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             g.nationattr(FIXHUMAN, LFX_SACRIFICESOV);
             // The temple still stands, but a castle in other hands makes it unusable, and the
             // message is the same as for no temple.
             land[g.home].castle = 25;
         },
         0, 0, 0, "A temple is required for blood sacrifices.\n"},
        {"sacrifice while another priest sacrifices", false, 133,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             g.nationattr(FIXHUMAN, LFX_SACRIFICESOV);
             com[g.scout].hostord = 33;
             // Slaves are given so that the lack of them cannot be what refuses him. Only the
             // scout's order 33, a sacrifice already chosen, stands in the way.
             com[c].gems[7] = 3;
         },
         0, 0, 0, "Only one priest at once may perform a sacrifice in this temple.\n"},
        {"sacrifice without blood slaves", false, 133,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             // Everything is granted except gems[7], the blood slaves. The star in the message
             // becomes his name.
             g.nationattr(FIXHUMAN, LFX_SACRIFICESOV);
         },
         0, 0, 0, "In order to perform a sacrifice * must be given some blood slaves.\n"},
        {"sacrifice", false, 133,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             g.nationattr(FIXHUMAN, LFX_SACRIFICESOV);
             com[c].gems[7] = 3;
             // A leftover argument from an earlier order. The row expects hosta1 to be 0, so the
             // choice must clear it and not merely write the new order code.
             com[c].hosta1 = 5;
         },
         33, 0, 0, ""},

        // Preaching where the Sovrant is as high as he can raise it: the
        // warning, and the order all the same.
        {"preach at the highest reachable Sovrant", false, 106,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             land[g.home].sovnation = FIXHUMAN;
             land[g.home].sovstr = 3;  // a holy level of 1 and the temple
         },
         6, 0, 0, "*\n\nPreaching cannot be used to raise the sovrant of this province any higher.\n"},
        {"preach below the highest reachable Sovrant", false, 106,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             land[g.home].sovnation = FIXHUMAN;
             // One below the limit of 3, so preaching can still raise it and no warning is
             // printed. Both this case and the one before end with order 6, as the warning does
             // not refuse anything.
             land[g.home].sovstr = 2;
         },
         6, 0, 0, ""},
        {"preach under a foreign Sovrant", false, 106,
         [](ChangeOneOrder &g, int c) {
             priest(c);
             land[g.home].sovnation = 1;
             // Strength 9 is well above the limit of 3, but it belongs to another nation, so there
             // is no warning: preaching still has something to work against.
             land[g.home].sovstr = 9;
         },
         6, 0, 0, ""},

        // Sites: who may enter, and the two refusals' messages.
        {"enter a site", false, 80,
         [](ChangeOneOrder &g, int) {
             // Ids from 80 name a site slot of the province: 80 is slot 0 and 81 is slot 1. The
             // site must be in that slot and marked as found there.
             site[50].fxid[0] = LFX_TRAINING, site[50].fxid[1] = 0;
             land[g.home].site[0] = 50;
             land[g.home].sitefound[0] = 1;
         },
         50, 0, 0, ""},
        {"a site for fire mages", false, 80,
         [](ChangeOneOrder &g, int) {
             site[50].fxid[0] = LFX_VOIDGATE, site[50].fxid[1] = 0;
             // The path a site asks for also picks the word in its refusal: 0 gives Fire here and
             // 8 gives Priest in the next case. The lead commander has neither skill.
             site[50].path = 0;
             land[g.home].site[0] = 50;
             land[g.home].sitefound[0] = 1;
         },
         0, 0, 0, "Only Fire mages can enter this site\n"},
        {"a site for priests", false, 80,
         [](ChangeOneOrder &g, int) {
             site[50].fxid[0] = LFX_ENTERSUMMON, site[50].fxid[1] = 0;
             site[50].path = 8;
             land[g.home].site[0] = 50;
             land[g.home].sitefound[0] = 1;
         },
         0, 0, 0, "Only Priest mages can enter this site\n"},
        {"a site another enters", false, 81,
         [](ChangeOneOrder &g, int) {
             site[50].fxid[0] = LFX_TRAINING, site[50].fxid[1] = 0;
             land[g.home].site[1] = 50;
             land[g.home].sitefound[1] = 1;
             com[g.scout].hostord = 50;
             // The scout's argument is the slot he enters. It matches id 81, so the lead commander
             // is turned away from that same site.
             com[g.scout].hosta1 = 1;
         },
         0, 0, 0, "Only one commander can enter a site at once\n"},

        // The screens not built yet give nothing; those that cancel the old
        // order at once leave him defending.
        {"forging keeps the old order until an item is chosen", false, 111,
         [](ChangeOneOrder &, int c) {
             mage(c);
             // Patrol is set so that a kept order can be told from a cancelled one. The
             // empowerment case below starts the same way and must end at 0.
             com[c].hostord = 3;
         },
         3, 0, 0, ""},
        {"alchemy gives no order", false, 95,
         [](ChangeOneOrder &, int c) {
             mage(c);
             com[c].hostord = 3;
         },
         3, 0, 0, ""},
        {"a ritual keeps the old order until a spell is chosen", false, 109,
         [](ChangeOneOrder &, int c) {
             mage(c);
             com[c].hostord = 3;
         },
         3, 0, 0, ""},
        {"empowerment cancels the old order first", false, 105, patrolling, 0, 0, 0, ""},
    };
    for (const applycase &t : cases) {
        loadfixtureturn();
        nation[FIXHUMAN] = keptnation;
        // Cases also rewrite site 50 and add attributes to the nation, so both tables are put back
        // from kept copies as well as reloading the turn. Otherwise a rite or site granted in one
        // case would carry into the next.
        std::copy(keptsites.begin(), keptsites.end(), site);
        int c = t.scoutcase ? scout : lead;
        t.shape(*this, c);
        // Read after the shape and before the choice, so that rows marked with A compare against
        // what the case itself set.
        int a1 = com[c].hosta1;
        int before = com[c].hostord;
        // Choosing an order must not use up random numbers, because one extra draw would shift
        // those that come after it. The state is copied here and compared field by field after the
        // call.
        rngstaterec drawn = rngstate;
        // Menu ids are the order code plus 100, so id 133 calls changeoneorder with 33. Ids below
        // 100 become negative codes: 95 gives -5, and site slot 0, id 80, gives -20.
        std::string msg = shown(c, t.id - 100);
        EXPECT_TRUE(drawn.index == rngstate.index && drawn.shift == rngstate.shift && drawn.xorw == rngstate.xorw)
            << t.what << ": the game's generator was drawn";
        EXPECT_EQ(com[c].hostord, t.order) << t.what << " (was " << before << ")";
        if (t.a1 == A) {
            if (t.id == 147) EXPECT_EQ(com[c].hosta1, unit[body(c)].lnr) << t.what;
            else EXPECT_EQ(com[c].hosta1, a1) << t.what;
        } else {
            EXPECT_EQ(com[c].hosta1, t.a1) << t.what;
        }
        EXPECT_EQ(com[c].hosta2, t.a2) << t.what;
        std::string want = t.message, name = com[c].name;
        size_t star = want.find('*');
        // Replaces only the first star, so a message in the table can name the commander once.
        if (star != std::string::npos) want.replace(star, 1, name);
        EXPECT_EQ(msg, want) << t.what;
    }
}

TEST_F(ChangeOneOrder, SneakingCommanderHides)
{
    com[scout].hostord = 1;
    // With a destination set, choosing to sneak clears it and he stays where he is. The order text
    // for sneaking with no destination is then Hide.
    com[scout].hosta1 = enemyland();
    changeoneorder(scout, 2);
    char text[ORDERTEXT];
    EXPECT_EQ(com[scout].hostord, 2);
    EXPECT_EQ(com[scout].hosta1, 0);
    EXPECT_STREQ(hostordertext(scout, text), "Hide");
}

TEST_F(ChangeOneOrder, OrdersThatMayNotChangeStay)
{
    // A commander acting insanely this turn keeps his order: rho refuses.
    com[lead].hostord = 3;
    // The effect is what blocks the change: choosing 0, defend, must leave the patrol order as it
    // was.
    givefx(lead, UFX_ACTEDINSANE);
    changeoneorder(lead, 0);
    EXPECT_EQ(com[lead].hostord, 3);
    // A negative commander is nothing to change.
    changeoneorder(-1, 0);
}

TEST_F(ChangeOneOrder, BloodSlavesGoToAHeldLaboratory)
{
    // Each row gives the laboratory, castle holder, slaves carried and treasury before the choice,
    // then the slaves and treasury after it. The treasury stops at 32767: with 32765 in it and 5
    // carried, 2 are moved and 3 stay with the commander.
    struct {
        const char *what;
        int lab, castle, carried, treasury;
        int carriedafter, treasuryafter;
    } cases[] = {
        {"at his laboratory", 1, FIXHUMAN, 5, 10, 0, 15},
        {"no laboratory", 0, FIXHUMAN, 5, 10, 5, 10},
        {"a laboratory in a castle held by another", 1, 25, 5, 10, 5, 10},
        {"as many as the treasury holds", 1, FIXHUMAN, 5, 32765, 3, 32767},
        {"none carried", 1, FIXHUMAN, 0, 10, 0, 10},
    };
    for (auto &t : cases) {
        // The loop sets again every field the result depends on, so the turn is not reloaded
        // between rows.
        land[home].lab = int8_t(t.lab);
        land[home].castle = int8_t(t.castle);
        com[lead].gems[7] = int8_t(t.carried);
        kingdom[FIXHUMAN].treasury[7] = int16_t(t.treasury);
        com[lead].hostord = 3;
        changeoneorder(lead, 59);
        EXPECT_EQ(com[lead].gems[7], t.carriedafter) << t.what;
        EXPECT_EQ(kingdom[FIXHUMAN].treasury[7], t.treasuryafter) << t.what;
        EXPECT_EQ(com[lead].hostord, 3) << t.what << ": the order stays";
    }
}

TEST_F(ChangeOneOrder, ShapeChange)
{
    // Into a type the commander's wounds do not kill: the new type, the
    // items checked again and the order cancelled.
    int bear = typewith(0, MF_IMMOBILE | MF_AQUATIC | MF_UNDEAD);
    int old = unit[body(lead)].type;
    // Looks for a named type with at least as many hit points as the present one, so that the
    // change cannot be fatal. If none is found, the type from typewith stays in use.
    for (int m = bear; m < MAXMONSTER; m++)
        if (m != old && monster[m].name[0] && monster[m].hp >= monster[old].hp) {
            bear = m;
            break;
        }
    // The effect's value is the type he changes into.
    givefx(lead, UFX_SHAPECHANGE, bear);
    com[lead].hostord = 3;
    EXPECT_EQ(shown(lead, -4), "");
    EXPECT_EQ(unit[body(lead)].type, bear);
    EXPECT_EQ(com[lead].hostord, 0);

    // Into a frailer type that his wounds would kill: refused.
    loadfixtureturn();
    // Only a fallback; the loop looks for the first named type with fewer hit points than his
    // present one.
    int frail = 1;
    for (int m = 1; m < MAXMONSTER; m++)
        if (monster[m].name[0] && monster[m].hp >= 1 && monster[m].hp < monster[old].hp) {
            frail = m;
            break;
        }
    givefx(lead, UFX_SHAPECHANGE, frail);
    // Leaves him one point from death. For example, a body of 10 reduced to 1 has lost 9, and the
    // same wounds in a type of 9 would leave nothing.
    unit[body(lead)].hp = 1;
    EXPECT_EQ(shown(lead, -4), "It is not possible to change shape now, it could be fatal\n");
    EXPECT_EQ(unit[body(lead)].type, old);
}

// The building dialog offers what may be built where the commander stands,
// and nothing that another commander is already building: hosting builds
// it once and gives nobody his gold back.
TEST_F(ChangeOneOrder, BuildingDialogRows)
{
    // Returns the id and text of each row in order, so the comparisons below check wording and
    // sequence as well as presence.
    auto rows = [](int cnr) {
        static menurows m;
        // The static menu keeps its contents between calls, so the count must go back to 0 or rows
        // from the last case would be read again.
        m.n = 0;
        buildrows(cnr, m);
        std::vector<std::pair<int, std::string>> v;
        for (int i = 0; i < m.n; i++) v.push_back({m.e[i].id, m.e[i].text});
        return v;
    };
    using R = std::vector<std::pair<int, std::string>>;
    int sea = 0;
    for (int l = 1; l <= nbrlands && !sea; l++)
        if (geo[l].spec & GEO_SEA) sea = l;
    // Stops the test here if the map has no sea, since the sea cases would otherwise move the
    // commander to province 0.
    ASSERT_GT(sea, 0);
    const int t = forttype(FIXHUMAN, home);
    // The expected text is built from the nation's own fort type and cost at home, so it follows
    // the content tables. The laboratory and temple prices in the rows are written out.
    const std::string fresh = "Build " + std::string(fort[t].name) + " (" + std::to_string(fortcost(FIXHUMAN, t)) + ")";
    struct {
        const char *what;
        std::function<void(ChangeOneOrder &)> shape;
        R rows;
    } cases[] = {
        {"a fighter at his fortress and laboratory", [](ChangeOneOrder &) {},
         {{544, "Demolish fort"}, {545, "Demolish lab"}}},
        {"nothing built yet, a mage priest",
         [](ChangeOneOrder &g) {
             land[g.home].fort = land[g.home].lab = land[g.home].temple = 0;
             // The laboratory row needs a mage and the temple row a priest, so he is made both and
             // all three buildings are offered.
             mage(g.lead), priest(g.lead);
         },
         {{20, fresh}, {18, "Build lab (500)"}, {19, "Build temple (400)"}}},
        {"another builds the laboratory",
         [](ChangeOneOrder &g) {
             land[g.home].fort = land[g.home].lab = land[g.home].temple = 0;
             mage(g.lead), priest(g.lead);
             // Building rows use the order code itself as id, 20 for the fort, 18 for the
             // laboratory and 19 for the temple. The scout's order 18 thus removes exactly the row
             // with that id.
             com[g.scout].hostord = 18;
         },
         {{20, fresh}, {19, "Build temple (400)"}}},
        {"another builds the temple",
         [](ChangeOneOrder &g) {
             land[g.home].fort = land[g.home].lab = land[g.home].temple = 0;
             mage(g.lead), priest(g.lead);
             com[g.scout].hostord = 19;
         },
         {{20, fresh}, {18, "Build lab (500)"}}},
        {"another begins the fortress",
         [](ChangeOneOrder &g) {
             land[g.home].fort = land[g.home].lab = land[g.home].temple = 0;
             // The lead commander is neither mage nor priest here, so the fort was the only row he
             // could have had, and the list becomes empty.
             com[g.scout].hostord = 20;
         },
         {}},
        {"a fortress under way, continued by anyone",
         [](ChangeOneOrder &g) {
             // A negative fort is one under construction. Unlike a new fort, it stays on offer
             // while the scout also has order 20, and it costs 0 to continue.
             land[g.home].fort = -1;
             land[g.home].fortbuild = 2;
             com[g.scout].hostord = 20;
         },
         {{20, "Continue fort construction (0)"}, {545, "Demolish lab"}}},
        {"a fortress under way in the sea",
         [sea](ChangeOneOrder &g) {
             moveto(g.lead, sea);
             // Owner and castle are both made his own, so a foreign holder cannot be why the row
             // is missing. The next case differs only in the underwater attribute, and that brings
             // the row back.
             land[sea].owner = land[sea].castle = FIXHUMAN;
             land[sea].fort = -1;
             land[sea].fortbuild = 11;
         },
         {}},
        {"a fortress under way in the sea, an underwater nation",
         [sea](ChangeOneOrder &g) {
             moveto(g.lead, sea);
             land[sea].owner = land[sea].castle = FIXHUMAN;
             land[sea].fort = -1;
             land[sea].fortbuild = 11;
             g.nationattr(FIXHUMAN, LFX_UWNATION);
         },
         {{20, "Continue fort construction (0)"}}},
        {"a fortress whose castle another holds", [](ChangeOneOrder &g) { land[g.home].castle = 25; },
         {{545, "Demolish lab"}}},
    };
    for (auto &c : cases) {
        loadfixtureturn();
        // The underwater case adds an attribute to the nation, which has to be undone before the
        // next shape runs.
        nation[FIXHUMAN] = keptnation;
        c.shape(*this);
        EXPECT_EQ(rows(lead), c.rows) << c.what;
    }

    // Continuing a fortress whose type is recorded costs nothing; a new
    // one what its type costs.
    loadfixtureturn();
    land[home].fort = -2;
    land[home].fortbuild = 2;
    EXPECT_EQ(buildprice(lead, 20), 0);
    land[home].fort = 0;
    EXPECT_EQ(buildprice(lead, 20), fortcost(FIXHUMAN, t));
    EXPECT_EQ(buildprice(lead, 18), labcost(FIXHUMAN));
    EXPECT_EQ(buildprice(lead, 19), templecost(FIXHUMAN));
}

// The reanimation and spirit sub-menus by the priest's level.
TEST_F(ChangeOneOrder, SubMenuRows)
{
    // Takes the row builder as a parameter, so that the reanimation and spirit menus share the
    // same reading code. Only the ids are compared, in menu order.
    auto ids = [](void (*rows)(int, menurows &), int cnr) {
        static menurows m;
        m.n = 0;
        rows(cnr, m);
        std::vector<int> v;
        for (int i = 0; i < m.n; i++) v.push_back(m.e[i].id);
        return v;
    };
    unit[body(lead)].type = int16_t(typewith(MF_UNDEAD, MF_IMMOBILE | MF_AQUATIC));
    // Rows need both a high enough level and the nation's attribute. At holy 2 the lictor
    // attribute adds nothing; at holy 3 it adds 125, which comes last, after 126. Without any
    // attribute, 121 to 123 remain.
    struct {
        int holy;  // an undead priest reanimates one level higher
        int horses, wyrms, lictors;
        std::vector<int> reanimate;
    } cases[] = {
        {1, 0, 0, 0, {121, 122, 123}},
        {2, 0, 0, 0, {121, 122, 123}},
        {2, 1, 1, 1, {121, 122, 123, 124, 126}},
        {3, 1, 1, 0, {121, 122, 123, 124, 126}},
        {3, 1, 1, 1, {121, 122, 123, 124, 126, 125}},
        {3, 0, 0, 1, {121, 122, 123, 125}},
    };
    for (auto &t : cases) {
        // Attributes are added to the nation, so each row starts from the kept copy; otherwise
        // those of earlier rows would still count.
        nation[FIXHUMAN] = keptnation;
        com[lead].paths[8] = int8_t(t.holy);
        if (t.horses) nationattr(FIXHUMAN, LFX_REANIMHORSES);
        if (t.wyrms) nationattr(FIXHUMAN, LFX_TOMBWYRMS);
        if (t.lictors) nationattr(FIXHUMAN, LFX_REANIMLICTORS);
        EXPECT_EQ(ids(reanimrows, lead), t.reanimate) << "holy " << t.holy;
    }

    nation[FIXHUMAN] = keptnation;
    nationattr(FIXHUMAN, LFX_CALLSPIRITS);
    // Indexed by holy level. At 0 the list is empty, so being undead raises an existing level but
    // does not make a priest of him.
    const std::vector<int> spirits[] = {{}, {154, 155}, {154, 155, 156}};  // an undead calls one level higher
    for (int holy = 0; holy <= 2; holy++) {
        com[lead].paths[8] = int8_t(holy);
        EXPECT_EQ(ids(spiritrows, lead), spirits[holy]) << "holy " << holy;
    }
}

using ChangeOneOrderDeath = ChangeOneOrder;

TEST_F(ChangeOneOrderDeath, FatalTexts)
{
    // In this style each death check starts the test program again and runs the test up to that
    // statement, so the fixture's setup is repeated in the child process.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    char text[ORDERTEXT];
    // The slot just past the last commander in use. Its number is within range, so the check on
    // cnr passes and the one on its unit fails.
    int freecom = highestcom + 1;
    struct {
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {[&] { hostordertext(-1, text); }, "hostordertext: bad cnr"},
        {[&] { hostordertext(freecom, text); }, "hostordertext: bad unr"},
        {[] { changeorder(-1); }, "changeorder: bad cnr"},
        {[] { changeorder(MAXCOMS); }, "changeorder: bad cnr"},
        {[&] { changeorder(freecom); }, "changeorder: bad unr"},
        {[&] {
             // The call runs in the child process, so the broken province number does not reach
             // the rows after it.
             unit[com[lead].unr].lnr = -1;
             changeorder(lead);
         },
         "changeorder: bad lnr"},
        {[&] { changeoneorder(freecom, 3); }, "coo: bad unr"},
        {[&] {
             unit[com[lead].unr].lnr = -6;
             changeoneorder(lead, 3);
         },
         "coo: bad lnr"},
    };
    // Each call must end the process with exit code 1 and print the given text on the error
    // stream. A call that returned normally would fail the check.
    for (auto &t : cases) EXPECT_EXIT(t.call(), testing::ExitedWithCode(1), t.message) << t.message;
}

}  // namespace
