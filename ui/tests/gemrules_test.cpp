// The rules of the gem screens without a window: what the forge lists and
// what a choice there gives, alchemy, empowerment, the gem transfer's
// clicks, pooling, the temple's figures and the count of global
// enchantments.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/rules/create.h"
#include "core/rules/gemcosts.h"
#include "core/rules/provcounts.h"
#include "core/state/ench.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/orders/orderrules.h"
#include "ui/magic/forge.h"
#include "ui/magic/gemtransfer.h"
#include "ui/magic/laboratory.h"
#include "ui/tests/gemfixture.h"

namespace {

using GemRules = GemGame;

int16_t *treasury() { return kingdom[FIXHUMAN].treasury; }

TEST_F(GemRules, TheForgeListsWhatMayBeForgedByCategory)
{
    for (int k = 0; k < FORGECATEGORIES; k++) {
        SCOPED_TRACE(k);
        std::vector<int> v = forgeitems(mage, k);
        EXPECT_FALSE(v.empty()) << "a mage of level 3 everywhere forges something of every kind";
        for (int it : v) {
            EXPECT_EQ(item[it].type, forgeclass[k]) << item[it].name;
            EXPECT_GT(item[it].mainlevel, 0) << item[it].name;
            // Of mayforge's answers, 1 means he can forge it now, -2 that it is an artifact in
            // play and -3 that gems are short; -1, beyond his levels, must not reach the list.
            int m = mayforge(mage, it);
            EXPECT_TRUE(m == 1 || m == -2 || m == -3) << item[it].name;
        }
    }
    // Beyond his levels: not listed; too dear or an artifact in play: listed.
    int beyond = itemof(ICLASS_MISC, 9, 0, 4);
    // The loop keeps the last match and replaces itemof's answer, which may be an item of level 3
    // or less. The assertion after it stops the test if nothing above the mage's level 3 was
    // found.
    for (int it = 1; it < MAXITEM && item[it].name && item[it].constlevel != ITEMENDLEVEL; it++)
        if (item[it].type == ICLASS_MISC && item[it].mainlevel > 3 && item[it].constlevel <= 4) beyond = it;
    ASSERT_GT(item[beyond].mainlevel, 3);
    std::vector<int> misc = forgeitems(mage, 6);
    EXPECT_EQ(std::count(misc.begin(), misc.end(), beyond), 0);
    int artifact = itemof(ICLASS_MISC, 3, 4, 4, true);
    ASSERT_GT(artifact, 0);
    setinplay(artifact, 1);
    // In play and unaffordable at once, the artifact must still be listed exactly once. Clearing
    // the count afterwards leaves the shortage alone, and mayforge then answers -3.
    treasury()[item[artifact].mainpath] = 0;
    misc = forgeitems(mage, 6);
    EXPECT_EQ(std::count(misc.begin(), misc.end(), artifact), 1);
    setinplay(artifact, 0);
    EXPECT_EQ(mayforge(mage, artifact), -3);
    misc = forgeitems(mage, 6);
    EXPECT_EQ(std::count(misc.begin(), misc.end(), artifact), 1) << "too few gems: still listed";
}

TEST_F(GemRules, AForgeChoiceGivesTheOrderAndTakesThePrices)
{
    const int one = itemof(ICLASS_ONEHAND, 3, 0, 3), two = itemof(ICLASS_MISC, 3, 0, 3, true);
    const int artifact = itemof(ICLASS_MISC, 3, 4, 4, true);
    ASSERT_GT(one, 0);
    ASSERT_GT(two, 0) << "an item of two paths";
    ASSERT_GT(artifact, 0);
    int beyond = 0;
    for (int it = 1; it < MAXITEM && item[it].name && item[it].constlevel != ITEMENDLEVEL && !beyond; it++)
        if (item[it].mainlevel > 3) beyond = it;
    struct Case {
        const char *what;
        int item, inplay, gems, want;
    } cases[] = {
        {"one path", one, 0, 100, 1},
        {"two paths: both prices taken", two, 0, 100, 1},
        {"too few gems", one, 0, 0, -3},
        {"an artifact in play", artifact, 1, 100, -2},
        {"beyond his levels: no order written", beyond, 0, 100, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const itemrow &r = item[c.item];
        for (int g = 0; g < 9; g++) treasury()[g] = int16_t(c.gems);
        setinplay(c.item, c.inplay);
        com[mage].hostord = 3;  // patrolling
        int before[9];
        for (int g = 0; g < 9; g++) before[g] = treasury()[g];
        // mayforge leaves the two prices in forgeprices, which a later call may overwrite, so they
        // are copied before forgechoice runs.
        mayforge(mage, c.item);
        const int p0 = forgeprices[0], p1 = forgeprices[1];
        EXPECT_EQ(forgechoice(mage, c.item), c.want);
        // Reset before the branch below, because the refused rows leave the loop body early and
        // the count would stay set for later rows.
        setinplay(c.item, 0);
        if (c.want != 1) {
            EXPECT_EQ(com[mage].hostord, 3) << "the old order stays";
            for (int g = 0; g < 9; g++) EXPECT_EQ(treasury()[g], before[g]);
            continue;
        }
        EXPECT_EQ(com[mage].hostord, 11);
        EXPECT_EQ(com[mage].hosta1, c.item);
        EXPECT_EQ(com[mage].hosta2, p0);
        EXPECT_EQ(com[mage].hosta3, p1);
        EXPECT_GT(p0, 0);
        EXPECT_EQ(treasury()[r.mainpath], before[r.mainpath] - p0);
        if (r.secondarypath >= 0) {
            EXPECT_GT(p1, 0);
            EXPECT_EQ(treasury()[r.secondarypath], before[r.secondarypath] - p1);
        }
        // Defend (any other order) gives them back.
        EXPECT_EQ(rho(mage), 1);
        for (int g = 0; g < 9; g++) EXPECT_EQ(treasury()[g], before[g]) << g;
    }
}

TEST_F(GemRules, Alchemy)
{
    enum { FIRE = 0, AIR = 1, EARTH = 3, ASTRAL = 4, NATURE = 6 };
    // The ids come in three ranges: 100 + k turns two pearls into one gem of kind k, 200 + k turns
    // two gems of k into one pearl, and 300 + k turns one gem of k into gold. The bonus is a
    // percentage with the fraction dropped: a fire gem is worth 15, so 15 * 120 / 100 = 18, and an
    // earth gem 10, so 10 * 115 / 100 = 11.5 gives 11.
    struct Case {
        const char *what;
        int id, bonus;
        std::vector<std::pair<int, int>> start;  // kind, count
        int gold;                                // gold gained
        std::vector<std::pair<int, int>> end;
        int changed;
    } cases[] = {
        {"a fire gem to gold, bonus 20", 300, 20, {{FIRE, 1}}, 18, {{FIRE, 0}}, 1},
        {"an earth gem to gold, bonus 20", 303, 20, {{EARTH, 1}}, 12, {{EARTH, 0}}, 1},
        {"a fire gem, no bonus", 300, 0, {{FIRE, 3}}, 15, {{FIRE, 2}}, 1},
        {"an earth gem, bonus 15: truncated", 303, 15, {{EARTH, 3}}, 11, {{EARTH, 2}}, 1},
        {"no fire gem", 300, 20, {{FIRE, 0}}, 0, {{FIRE, 0}}, 0},
        {"two pearls to a nature gem", 100 + NATURE, 0, {{ASTRAL, 2}, {NATURE, 0}}, 0, {{ASTRAL, 0}, {NATURE, 1}}, 1},
        {"one pearl is too few", 100 + AIR, 0, {{ASTRAL, 1}, {AIR, 0}}, 0, {{ASTRAL, 1}, {AIR, 0}}, 0},
        {"two air gems to a pearl", 200 + AIR, 0, {{ASTRAL, 0}, {AIR, 3}}, 0, {{ASTRAL, 1}, {AIR, 1}}, 1},
        {"one air gem is too few", 200 + AIR, 0, {{ASTRAL, 0}, {AIR, 1}}, 0, {{ASTRAL, 0}, {AIR, 1}}, 0},
        {"a full count does not wrap", 100 + FIRE, 0, {{ASTRAL, 5}, {FIRE, 32767}}, 0, {{ASTRAL, 5}, {FIRE, 32767}},
         0},
        {"nor a full pearl count", 200 + FIRE, 0, {{ASTRAL, 32767}, {FIRE, 5}}, 0,
         {{ASTRAL, 32767}, {FIRE, 5}}, 0},
        {"pearls to pearls is no choice", 100 + ASTRAL, 0, {{ASTRAL, 4}}, 0, {{ASTRAL, 4}}, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Only the kinds a row names are set and the others keep what earlier rows left, so a row
        // has to name both kinds its conversion touches.
        for (auto [k, n] : c.start) treasury()[k] = int16_t(n);
        int gold = kingdom[FIXHUMAN].gold;
        // At 32767, the top of the 16-bit count, one more would turn it negative; the call must
        // then return 0 with both sides unchanged.
        EXPECT_EQ(alchemy(FIXHUMAN, c.id, c.bonus), c.changed);
        EXPECT_EQ(kingdom[FIXHUMAN].gold - gold, c.gold);
        for (auto [k, n] : c.end) EXPECT_EQ(treasury()[k], n) << k;
    }
}

TEST_F(GemRules, EmpowermentTakesTheNextLevelsPrice)
{
    // The price is 50 for the first level and fits 15 times the new level in the other rows: from
    // 1 to 2 costs 30, from 3 to 4 costs 60. The last row has 59 gems, one short, so nothing is
    // paid and its price is 0.
    struct Case {
        int level, gems, want, price;
    } cases[] = {{0, 100, 1, 50}, {1, 100, 1, 30}, {3, 100, 1, 60}, {3, 59, 0, 0}};
    const int forged = itemof(ICLASS_ONEHAND, 3, 0, 3);
    ASSERT_GT(forged, 0);
    // Gems refunded to path 2 could lift the row with 59 past its price of 60, and lowering
    // paths[2] could stop the forging itself.
    ASSERT_NE(item[forged].mainpath, 2) << "its gems come back to another path";
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.gems << " gems");
        for (int g = 0; g < 9; g++) treasury()[g] = 100;
        com[mage].paths[2] = int8_t(c.level);
        // An order holding gems first: cancelled whatever comes of the
        // empowerment, its gems back in the treasury.
        ASSERT_EQ(forgechoice(mage, forged), 1);
        // Set after the forge choice, which needs gems of its own, and before the copy. With a
        // forge price p the item's path stands at 100 - p here; adding hosta2, read before empower
        // replaces the order, expects it back at 100.
        treasury()[2] = int16_t(c.gems);
        int before[9];
        for (int g = 0; g < 9; g++) before[g] = treasury()[g];
        before[item[forged].mainpath] += com[mage].hosta2;
        EXPECT_EQ(empower(mage, 2), c.want);
        if (c.want == 1) {
            EXPECT_EQ(com[mage].hostord, 5);
            EXPECT_EQ(com[mage].hosta1, 2);
        } else {
            EXPECT_EQ(com[mage].hostord, 0) << "the old order cancelled all the same";
        }
        for (int g = 0; g < 9; g++) EXPECT_EQ(treasury()[g], before[g] - (g == 2 ? c.price : 0)) << g;
        rho(mage);
    }
}

TEST_F(GemRules, GemTransferClicks)
{
    enum { FIRST = 1, SECOND = 2, TREASURY = 3 };
    // A left click brings a fire gem to the commander clicked, a right click takes one from him.
    // At the laboratory the gem comes from or goes to the treasury, and the other commander
    // supplies it when the treasury is empty; away from one, the other commander is the partner.
    // For example, a 0, b 2, t 0 at the laboratory ends as 1, 1, 0.
    struct Case {
        const char *what;
        int lab, who, right;
        int a, b, t;        // fire gems of the two and the treasury before
        int mercenary;      // 1 the first, 2 the second
        int fulla;          // the first carries 30 (in other kinds)
        int wa, wb, wt, moved;
    } cases[] = {
        {"from the treasury at the lab", 1, FIRST, 0, 0, 0, 5, 0, 0, 1, 0, 4, 1},
        {"to the treasury at the lab", 1, SECOND, 1, 0, 2, 5, 0, 0, 0, 1, 6, 1},
        {"an empty treasury: from the other", 1, FIRST, 0, 0, 2, 0, 0, 0, 1, 1, 0, 1},
        {"without the lab: from the other", 0, FIRST, 0, 0, 2, 5, 0, 0, 1, 1, 5, 1},
        {"without the lab: to the other", 0, FIRST, 1, 3, 0, 5, 0, 0, 2, 1, 5, 1},
        {"without the lab, nothing there", 0, FIRST, 0, 0, 0, 5, 0, 0, 0, 0, 5, 0},
        {"30 gems: no more", 1, FIRST, 0, 0, 0, 5, 0, 1, 0, 0, 5, 0},
        {"30 gems: none from the other", 0, FIRST, 0, 0, 2, 5, 0, 1, 0, 2, 5, 0},
        {"30 gems: the other gives none to him", 0, SECOND, 1, 0, 2, 5, 0, 1, 0, 2, 5, 0},
        {"a mercenary gives none to the other", 0, FIRST, 0, 0, 2, 5, 2, 0, 0, 2, 5, 0},
        {"a mercenary gives none to the treasury", 1, SECOND, 1, 0, 2, 5, 2, 0, 0, 2, 5, 0},
        {"a mercenary takes from the treasury", 1, SECOND, 0, 0, 0, 5, 2, 0, 0, 1, 4, 1},
        {"the treasury takes from the first", 1, TREASURY, 0, 1, 2, 5, 0, 0, 0, 2, 6, 1},
        {"then from the second", 1, TREASURY, 0, 0, 2, 5, 0, 0, 0, 1, 6, 1},
        {"not from a mercenary first", 1, TREASURY, 0, 1, 2, 5, 1, 0, 1, 2, 5, 0},
        {"the treasury takes nothing without the lab", 0, TREASURY, 0, 1, 2, 5, 0, 0, 1, 2, 5, 0},
        {"a full treasury takes no more", 1, SECOND, 1, 0, 2, 32767, 0, 0, 0, 2, 32767, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        for (int cnr : {mage, other}) {
            for (int8_t &g : com[cnr].gems) g = 0;
            // A home of -2 marks a mercenary, so both homes are put back here or one row's mark
            // would carry over into the next.
            unit[body(cnr)].home = int16_t(home);
        }
        com[mage].gems[0] = int8_t(c.a);
        com[other].gems[0] = int8_t(c.b);
        treasury()[0] = int16_t(c.t);
        // The load counts over all kinds: with a at 0, thirty gems of kind 1 leave no room for a
        // fire gem.
        if (c.fulla) com[mage].gems[1] = int8_t(MAXCARRIED - c.a);
        if (c.mercenary) unit[body(c.mercenary == 1 ? mage : other)].home = -2;
        // A click on the treasury asks the first commander, then the second, but stops at a
        // mercenary first who has a gem: 1, 2, 5 stays as it is though the second has two to give.
        EXPECT_EQ(tgemclick(mage, other, c.lab, c.who, 0, c.right), c.moved);
        EXPECT_EQ(com[mage].gems[0], c.wa);
        EXPECT_EQ(com[other].gems[0], c.wb);
        EXPECT_EQ(treasury()[0], c.wt);
    }
}

TEST_F(GemRules, PoolingTakesGemsAtHeldLaboratoriesOnly)
{
    int away = 0;
    for (int l = 1; l <= nbrlands && !away; l++)
        if (l != home && land[l].lab == 0) away = l;
    ASSERT_GT(away, 0);
    int third = newcom(unit[body(mage)].type, FIXHUMAN);
    ASSERT_GE(third, 0);
    unit[body(third)].lnr = int16_t(away);
    unit[body(other)].home = -2;
    com[mage].gems[3] = 7;
    com[other].gems[3] = 5;   // a mercenary's
    com[third].gems[3] = 4;   // away from a lab
    com[mage].gems[2] = 9;    // another path
    treasury()[3] = 10;
    EXPECT_EQ(PG(FIXHUMAN, 3), 7);
    EXPECT_EQ(treasury()[3], 17);
    EXPECT_EQ(com[mage].gems[3], 0);
    EXPECT_EQ(com[other].gems[3], 5);
    EXPECT_EQ(com[third].gems[3], 4);
    EXPECT_EQ(com[mage].gems[2], 9);
    // A lab whose castle another nation holds pools nothing.
    com[mage].gems[3] = 7;
    // The laboratory still stands and the castle's holder alone changes. The refused call has to
    // leave the mage his 7 gems, which the next step uses.
    land[home].castle = 1;
    EXPECT_EQ(PG(FIXHUMAN, 3), 0);
    land[home].castle = int8_t(FIXHUMAN);
    // What the treasury cannot hold stays with the commander.
    treasury()[3] = 32765;
    // From 32765 there is room for 2 before 32767, so 2 of his 7 go in and 5 stay.
    EXPECT_EQ(PG(FIXHUMAN, 3), 2);
    EXPECT_EQ(treasury()[3], 32767);
    EXPECT_EQ(com[mage].gems[3], 5);
}

TEST_F(GemRules, TempleRates)
{
    const kingdomrec &k = kingdom[FIXHUMAN];
    ASSERT_GE(k.king_cnr, 0);
    ASSERT_GT(k.capital, 0);
    // A copy by value: one row adds an effect to the nation's entry, which belongs to content
    // loaded once a run, so it is put back for each row and after the last.
    nationrow kept = nation[FIXHUMAN];
    // The temple figure is the temple count times the home rate: 12 * 6 = 72 and 60 * 10 = 600. A
    // prophet, when there is one, has the home rate too. With the added effect the god's rate is
    // 10 and the other rates are 0.
    struct Case {
        const char *what;
        int temples, sov, single, prophet;
        int god, prophetrate, homerate, templerate;
    } cases[] = {
        {"12 temples and 4", 12, 4, 0, 1, 22, 6, 6, 72},
        {"60 temples and 5: d at 10", 60, 5, 0, 1, 30, 10, 10, 600},
        {"no prophet", 12, 4, 0, 0, 22, 0, 6, 72},
        {"a nation of attribute 131", 12, 4, 1, 1, 10, 0, 0, 0},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int n = 0;
        for (int l = 1; l <= nbrlands; l++) {
            land[l].temple = 0;
            if (land[l].castle == FIXHUMAN && n < c.temples) land[l].temple = 1, n++;
        }
        // When his own castles run out he is given more, sparing those of nations 1 and 2. Castles
        // given here stay his in the following rows, where the loop above finds them first.
        for (int l = 1; l <= nbrlands && n < c.temples; l++)
            if (land[l].castle < 0 || land[l].castle > 2) land[l].castle = int8_t(FIXHUMAN), land[l].temple = 1, n++;
        ASSERT_EQ(nbroftemples(FIXHUMAN), c.temples);
        com[k.king_cnr].sovstr = int8_t(c.sov);
        // The god on the map, in the capital.
        unit[com[k.king_cnr].unr].hp = 10;
        unit[com[k.king_cnr].unr].lnr = k.capital;
        kingdom[FIXHUMAN].prophet = int16_t(c.prophet ? other : -1);
        nation[FIXHUMAN] = kept;
        if (c.single)
            for (int i = 0; i < NATFX; i++)
                if (nation[FIXHUMAN].fxid[i] == 0) {
                    nation[FIXHUMAN].fxid[i] = LFX_DYINGSOV, nation[FIXHUMAN].fxval[i] = 1;
                    break;
                }
        templerates r = templeof(FIXHUMAN);
        EXPECT_EQ(r.temples, c.temples);
        EXPECT_EQ(r.god, c.god);
        EXPECT_EQ(r.prophet, c.prophetrate);
        EXPECT_EQ(r.home, c.homerate);
        EXPECT_EQ(r.temple, c.templerate);
        EXPECT_EQ(r.victory, victpoints(FIXHUMAN));
    }
    nation[FIXHUMAN] = kept;
    // A dead god converts nothing.
    unit[com[k.king_cnr].unr].hp = 0;
    EXPECT_EQ(templeof(FIXHUMAN).god, 0);
}

TEST_F(GemRules, GlobalEnchantmentsCounted)
{
    for (enchrec &e : ench) e = enchrec{};
    highestench = -1;
    EXPECT_EQ(nbrofglobals(), 0);
    ench[0] = enchrec{};
    ench[0].id = 20, ench[0].xid = 5, ench[0].lnr = -1;
    // Entries 1 to 3 each differ from a counting entry in one field. Entries 0 and 4 count, so the
    // scan has to pass over the free slot and include highestench itself.
    ench[1] = ench[0];
    ench[1].lnr = int16_t(home);   // on a province
    ench[2] = ench[0];
    ench[2].id = 0;                // free
    ench[3] = ench[0];
    ench[3].xid = 0;               // no spell
    ench[4] = ench[0];
    highestench = 4;
    EXPECT_EQ(nbrofglobals(), 2);
}

TEST_F(GemRules, BadArgumentsAreFatal)
{
    // The threadsafe style runs the test again in a new process for each expected exit, so SetUp
    // is repeated there and home is set when the lambda runs.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        const char *what;
        // Calls aimed at the second argument pass a good first one, such as the capital, so that
        // the check on the first cannot end the program before it.
        std::function<void()> call;
        const char *message;
    } cases[] = {
        {"forge", [] { forge(-1, 0); }, "forge: bad lnr"},
        {"forge", [this] { forge(home, -1); }, "forge: bad cnr"},
        {"alch", [] { alch(MAXLANDS, 0); }, "alch: bad lnr"},
        {"train", [this] { train(home, MAXCOMS); }, "train: bad cnr"},
        {"tgems", [] { tgems(-1, -1); }, "tgems: bad cnr1"},
        {"PG", [] { PG(FIXHUMAN, -1); }, "PG: bad"},
        {"PG", [] { PG(-1, 0); }, "PG: bad"},
        {"viewlab", [] { viewlab(85, 1); }, "viewlab: bad player"},
        {"viewlab", [] { viewlab(0, 1506); }, "viewlab: bad lnr"},
        {"viewench", [] { viewench(-1); }, "viewench: bad player"},
        {"viewrt", [] { viewrt(0, -1); }, "viewrt: bad lnr"},
        {"viewmit", [] { viewmit(85, 1, -1); }, "viewmit: bad player"},
        {"viewtmpl", [] { viewtmpl(0); }, "viewtmpl: bad lnr"},
        {"viewtmpl", [] { viewtmpl(1505); }, "viewtmpl: bad lnr"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        EXPECT_EXIT(c.call(), testing::ExitedWithCode(1), c.message);
    }
}

}  // namespace
