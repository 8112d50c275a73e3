// The commanders' orders that need no battle: raising the dead, calling
// spirits, capturing slaves, entering magic sites; and the summoning
// abilities that act after the order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/content/fxids.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/ench.h"
#include "host/magic/comstuff.h"
#include "host/magic/explore.h"
#include "host/tests/draws.h"
#include "host/tests/magicworld.h"

namespace {

// Each test sets the province up, gives a commander his order through mage(), pins the dice with
// draws::seek() where the result hangs on them, then runs comstuff() and reads the unit table, the
// province and the log. Looping tests call again() first, so that units and effects of one case do
// not leak into the next.
class Comstuff : public MagicWorld {
public:
    // Living units of the nation in the province besides the commander.
    static int raised(int c, int lnr = 2)
    {
        int k = 0;
        // highestunit is the last index in use, so the bound is inclusive. The commander's own
        // body is left out, but a second commander of the nation in the province would be counted.
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == N && unit[u].lnr == lnr && u != body(c)) k++;
        return k;
    }
    // A site row of the attributes in slot 0 of province 2, found.
    int placesite(std::initializer_list<std::pair<int, int>> fx, int path = 0)
    {
        int s = addsite(2, fx);
        // The log and the visit reports quote this name, so the expected texts below depend on it.
        snprintf(site[s].name, sizeof site[s].name, "Testsite");
        site[s].path = int16_t(path);
        return s;
    }
};

TEST_F(Comstuff, EachOrderAtSeaAndOnLand)
{
    // The holy level goes into paths[8], and corpsesafter is the sum of both corpse counters.
    // Zombies at holy 1 want 8: with 3 + 2 corpses only 5 rise and none are left, with 20 there
    // are 8 and 12 stay. Apparitions at holy 3 number 2 and cost 2 * 10 people, 1000 to 980.
    struct Case {
        const char *what;
        int order, holy;
        bool sea;
        int pop, corpses0, corpses1;
        int made;  // units raised; -1: checked by the case
        int popafter, corpsesafter;
        const char *log;
    } cases[] = {
        {"ghouls: holy + 3 from the living", 21, 2, false, 1000, 0, 0, 5, 995, 0, "raising ghoul"},
        {"no ghouls without population", 21, 2, false, 0, 0, 0, 0, 0, 0, "raising ghoul"},
        {"no ghouls at sea", 21, 2, true, 1000, 0, 0, 0, 1000, 0, "raising ghoul"},
        {"zombies need corpses", 22, 1, false, 1000, 0, 0, 0, 1000, 0, "raising zombies"},
        {"zombies: eight a holy level, both counters", 22, 1, false, 1000, 3, 2, 5, 1000, 0, "raising zombies"},
        {"zombies at sea too", 22, 1, true, 1000, 20, 0, 8, 1000, 12, "raising zombies"},
        {"skeletons need no corpses", 23, 1, false, 1000, 0, 0, 4, 1000, 0, "raising skeletons"},
        {"skeletons at sea too", 23, 1, true, 0, 0, 0, 4, 0, 0, "raising skeletons"},
        {"horses need no corpses", 24, 1, false, 1000, 0, 0, 3, 1000, 0, "raising horses"},
        {"lictors: holy - 3", 25, 5, false, 1000, 0, 0, 2, 1000, 0, "reviving lictors"},
        {"no lictors at sea", 25, 5, true, 1000, 0, 0, 0, 1000, 0, "reviving lictors"},
        {"snakes: holy - 2", 26, 3, false, 1000, 0, 0, 1, 1000, 0, "raising snakes"},
        {"no snakes at sea", 26, 3, true, 1000, 0, 0, 0, 1000, 0, "raising snakes"},
        {"dis. spirits from the first counter", 54, 1, false, 1000, 3, 9, 3, 1000, 9, "calling dis. spirits"},
        {"dis. spirits at sea", 54, 1, true, 1000, 7, 0, 5, 1000, 2, "calling dis. spirits"},
        {"no dis. spirits without corpses", 54, 1, false, 1000, 0, 9, 0, 1000, 9, "calling dis. spirits"},
        {"shadows: holy", 55, 2, false, 1000, 0, 0, 2, 1000, 0, "calling shadows"},
        {"no shadows at sea", 55, 2, true, 1000, 0, 0, 0, 1000, 0, "calling shadows"},
        {"apparitions take ten a head", 56, 3, false, 1000, 0, 0, 2, 980, 0, "calling apparitions"},
        {"no apparitions without population", 56, 3, false, 0, 0, 0, 0, 0, 0, "calling apparitions"},
        {"no apparitions at sea", 56, 3, true, 1000, 0, 0, 0, 1000, 0, "calling apparitions"},
        {"manikins in an own Sovrant: holy", 27, 2, false, 1000, 0, 0, 2, 1000, 0, "animating manikins"},
        {"no manikins at sea", 27, 2, true, 1000, 0, 0, 0, 1000, 0, "animating manikins"},
    };
    for (const Case &k : cases) {
        again();
        land[2].pop = int16_t(k.pop);
        // The counters are filled separately because the orders differ in what they use: zombies
        // empty both, while dis. spirits with 3 and 9 make three and leave the 9 alone.
        land[2].corpses[0] = int16_t(k.corpses0);
        land[2].corpses[1] = int16_t(k.corpses1);
        if (k.sea) sea(2);
        // A Sovrant of the nation, too weak for the bonus die to matter
        // except where the order has none.
        if (k.order == 27) sov(2, N, 1);
        int c = mage(2, k.order);
        com[c].paths[8] = int8_t(k.holy);
        // A die of 5 can add one unit, as the next test shows for order 23. Holding the first draw
        // at 1 or more keeps the counts at their base values. The seek comes last before
        // comstuff(), so that no set-up call uses up the draw it has found.
        if (k.order >= 21 && k.order <= 24) ASSERT_TRUE(draws::seek({draws::ge(5, 1)})) << k.what;
        comstuff();
        EXPECT_EQ(raised(c), k.made) << k.what;
        EXPECT_EQ(land[2].pop, k.popafter) << k.what;
        EXPECT_EQ(land[2].corpses[0] + land[2].corpses[1], k.corpsesafter) << k.what;
        // The line is expected in the rows that raise nothing as well, so it tells that the order
        // was handled, not that it succeeded.
        EXPECT_TRUE(logged("  Mage" + std::to_string(c) + " " + k.log + "\n")) << k.what;
    }
}

TEST_F(Comstuff, AnOwnSovrantAddsOneWithItsDie)
{
    // Skeletons at holy 1 number 4 without help. A draw of 0, 1 or 2 is below the strength of 3
    // and makes it 5; a draw of 3 equals the strength and adds nothing.
    struct Case {
        int strength;
        draws::want die;
        int made;
    } cases[] = {{3, draws::lt(5, 3), 5}, {3, draws::eq(5, 3), 4}};
    for (const Case &k : cases) {
        again();
        sov(2, N, k.strength);
        int c = mage(2, 23);
        com[c].paths[8] = 1;
        ASSERT_TRUE(draws::seek({k.die}));
        comstuff();
        EXPECT_EQ(raised(c), k.made);
    }
}

TEST_F(Comstuff, AlliesAndSlaves)
{
    int ally = newtype();
    int c = mage(2, 17);
    int u = body(c);
    // The effect's value is the type to create, and the effect itself sets the number, here three.
    addunitfx(u, UFX_ALLIES3, ally, 0);
    comstuff();
    EXPECT_EQ(count(ally, 2), 3);
    EXPECT_TRUE(logged("  Mage0 is creating Type" + std::to_string(ally) + "\n"));

    again();
    int slave = newtype();
    c = mage(2, 51);
    addunitfx(body(c), UFX_CAPTURESLAVES, slave, 0);
    // Five people lie above the 3 drawn for the first limit and below the second, which is at
    // least 0 + 10. The die of 20 may therefore fall as it likes, but it must still be listed in
    // its place.
    land[2].pop = 5;
    // openroll(6) gives 2: six slaves; the population of 5 is not below
    // rnd(10) = 3 but below rnd(20) + 10: half of them.
    ASSERT_TRUE(draws::seek({draws::eq(6, 1), draws::eq(10, 3), draws::any(20)}));
    comstuff();
    // Half of six is three. The population drops by one here, not by the number of slaves taken.
    EXPECT_EQ(count(slave, 2), 3);
    EXPECT_EQ(land[2].pop, 4);
    EXPECT_TRUE(logged("  Mage0 is capturing 3 Type" + std::to_string(slave) + "\n"));
}

TEST_F(Comstuff, FewFreeUnitSlotsRaiseOneAtATime)
{
    // The table filled with living units but for 500 slots.
    int filler = newtype();
    // The fillers belong to another nation and stand in province 9, so raised() does not count
    // them. The commander made next takes one more slot, which brings the free ones down to 500.
    for (int u = 0; u < MAXUNITS - 501; u++) newunit(filler, OTHER, 9);
    int c = mage(2, 23);
    // Holy 1 already gives four skeletons when there is room, so a single one at holy 3 can only
    // come from the shortage of slots.
    com[c].paths[8] = 3;
    comstuff();
    EXPECT_EQ(raised(c), 1);
}

TEST_F(Comstuff, ScalesMoveByHalfChancesAndStopAtThree)
{
    // The effect works when rnd(100) is below 50. At -3 or 3 the scale stays put though the roll
    // succeeds, and the log still has the form with the province. A failed roll gives the short
    // form, so the log tells the two unchanged outcomes apart.
    struct Case {
        int id, before;
        draws::want die;
        int after;
        const char *log;
    } cases[] = {
        {UFX_LOWERSCALE, -3, draws::lt(100, 50), -3, "  fx_decscale in lnr 2\n"},
        {UFX_LOWERSCALE, 0, draws::lt(100, 50), -1, "  fx_decscale in lnr 2\n"},
        {UFX_LOWERSCALE, 0, draws::ge(100, 50), 0, " fx_decscale\n"},
        {UFX_RAISESCALE, 3, draws::lt(100, 50), 3, "  fx_incscale in lnr 2\n"},
        {UFX_RAISESCALE, 1, draws::lt(100, 50), 2, "  fx_incscale in lnr 2\n"},
    };
    for (const Case &k : cases) {
        again();
        int c = mage(2);
        // The value of the effect picks the scale to move; the direction comes from the effect's
        // id.
        addunitfx(body(c), k.id, SC_HEAT, 0);
        land[2].scale[SC_HEAT] = int8_t(k.before);
        ASSERT_TRUE(draws::seek({k.die}));
        comstuff();
        EXPECT_EQ(land[2].scale[SC_HEAT], k.after) << k.before;
        EXPECT_TRUE(logged(k.log)) << k.log;
    }
}

TEST_F(Comstuff, SummonsAtSeaOnlyOfSwimmers)
{
    int walker = newtype(), swimmer = newtype(10, MF_AQUATIC);
    sea(2);
    int c = mage(2);
    // Both commanders stand in the same sea province and differ in what they summon, so the
    // missing walker is due to its type and not to the place alone.
    addunitfx(body(c), UFX_SUMMON1, walker, 0);
    int d = mage(2);
    addunitfx(body(d), UFX_SUMMON5, swimmer, 0);
    comstuff();
    EXPECT_EQ(count(walker, 2), 0);
    EXPECT_EQ(count(swimmer, 2), 5);
    // The walker's ability is named in the log even though no unit appears.
    EXPECT_TRUE(logged(" fx_summon1\n"));
}

TEST_F(Comstuff, AbilitiesComeFromTheBodyTheTypeAndTheItems)
{
    // The three rounds put the same ability on the unit itself, on its type and on an item it
    // carries. A count of 1 shows that the source is read, and read once.
    for (int from = 0; from < 3; from++) {
        again();
        int beast = newtype();
        int c = mage(2);
        if (from == 0) addunitfx(body(c), UFX_SUMMON1, beast, 0);
        if (from == 1) typefx(unit[body(c)].type, UFX_SUMMON1, beast);
        if (from == 2) com[c].items[5] = int16_t(newitem(ICLASS_MISC, UFX_SUMMON1, beast));
        // This commander is given no ability. Had he summoned too, the count would be 2.
        int idle = mage(2);
        (void)idle;
        comstuff();
        EXPECT_EQ(count(beast, 2), 1) << from;
    }
}

TEST_F(Comstuff, TheVoidContactFadesAwayFromATempleSite)
{
    int c = mage(2, 50);
    com[c].hosta1 = 3;  // an empty slot: the order does nothing else
    addunitfx(body(c), UFX_VOIDCONTACT, 7, 0);
    land[2].temple = 1;
    comstuff();
    EXPECT_EQ(unitfx(body(c), UFX_VOIDCONTACT), 7);
    // The temple still stands and only the order changes, so it is giving up order 50 that costs
    // him the contact. All 7 points go in one pass, not a few at a time.
    com[c].hostord = 0;
    comstuff();
    EXPECT_EQ(unitfx(body(c), UFX_VOIDCONTACT), 0);
}

TEST_F(Comstuff, TheScryingSite)
{
    // The 3 given with attribute 72 comes back below as the value of the enchantment.
    placesite({{72, 3}});
    int c = mage(2, 50);
    com[c].hosta1 = 0;
    com[c].hosta2 = 5;
    comstuff();
    int e = findench(36, 5, -1);
    // The index is used for the array right below, so the test has to stop here when nothing was
    // found.
    ASSERT_GE(e, 0);
    EXPECT_EQ(ench[e].xid, 57);
    EXPECT_EQ(ench[e].might, 5);
    EXPECT_EQ(ench[e].value, 3);
    EXPECT_EQ(ench[e].unr, body(c));
    EXPECT_EQ(com[c].hostord, 0) << "the order is cancelled";
    EXPECT_TRUE(logged("  Mage0 is entering site (Testsite)\n"));

    again();
    placesite({{72, 3}});
    c = mage(2, 50);
    // The target is refused without leaving an enchantment anywhere, yet the order is cancelled
    // just as after a success.
    com[c].hosta2 = 11;  // beyond the map
    comstuff();
    EXPECT_EQ(findench(36, -1, -1), -1);
    EXPECT_EQ(com[c].hostord, 0);
}

TEST_F(Comstuff, SitesGiveUnitsAndExperienceOnlyWhenFound)
{
    int guard = newtype();
    // Attribute 18 brings a unit of the given type, and 22 gives its number as experience to the
    // commander and his squad. The stranger shares nation and province but not the squad, and gets
    // none.
    placesite({{18, guard}, {22, 7}});
    int c = mage(2, 50);
    int sq = givesquad(c, 1);
    int follower = newtroop(newtype(), N, 2, sq);
    int stranger = newunit(newtype(), N, 2);
    comstuff();
    EXPECT_EQ(count(guard, 2), 1);
    EXPECT_EQ(unit[body(c)].xp, 7);
    EXPECT_EQ(unit[follower].xp, 7);
    EXPECT_EQ(unit[stranger].xp, 0);

    // The site stays in its slot and only its found mark is cleared. A visit that paid again would
    // show as two guards and 14 experience.
    land[2].sitefound[0] = 0;
    comstuff();
    EXPECT_EQ(count(guard, 2), 1);
    EXPECT_EQ(unit[body(c)].xp, 7);

    // A slot outside the four, as a damaged orders file may give.
    land[2].sitefound[0] = 1;
    com[c].hosta1 = 9;
    comstuff();
    EXPECT_EQ(count(guard, 2), 1);
}

TEST_F(Comstuff, AFirstExplorationCanNeitherTrapNorEnrich)
{
    // Only the guardian may come: the visit's report tells of no trap and
    // no treasure, and no gold comes home. The explorer is an independent,
    // whose guardians (independents too) are staged without a battle.
    for (int seed = 0; seed < 6; seed++) {
        again();
        int s = placesite({{192, 0}});
        int c = mage(2, 50, INDEPS);
        // Seeding after the set-up makes the visit's dice depend on the loop's number alone.
        seedrnd(seed);
        comstuff();
        std::string visit;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind == MSG_COM && mess[m].recipient == INDEPS && mess[m].value[0] == c) visit = mess[m].text;
        bool alive = unit[body(c)].hp > 0;
        // Whether the explorer lives depends on the seed, so either ending is accepted. Comparing
        // the whole text is what rules out a sentence about a trap or a treasure.
        EXPECT_EQ(visit, alive ? "Mage0 has entered Testsite. "
                               : "Mage0 has entered Testsite. Mage0 died before he managed to return with any "
                                 "treasure. ")
            << seed;
        if (alive) EXPECT_EQ(unit[body(c)].xp, 20) << seed;
        EXPECT_EQ(kingdom[INDEPS].gold, 0) << seed;
        EXPECT_EQ(land[2].abil[0], 1) << "the visit is counted";
        EXPECT_TRUE(logged("host: par. 0 " + std::to_string(s) + " 0\n"));
    }
}

TEST_F(Comstuff, ATrapToInfernoEndsTheVisit)
{
    placesite({{192, 0}});
    // Seven earlier visits are enough for the gate to come up, where a first visit meets no trap.
    // This one makes the count 8.
    land[2].abil[0] = 7;
    int c = mage(2, 50);
    // The first trap fires and is the gate; nothing after it is drawn but
    // the guardian's chance.
    ASSERT_TRUE(draws::seek({draws::lt(100, 50), draws::eq(10, 9)}));
    comstuff();
    // The gate moves the commander to province -12, and the report stops at that sentence, with no
    // treasure after it.
    EXPECT_EQ(unit[body(c)].lnr, -12);
    EXPECT_EQ(said(N), "Mage0 has entered Testsite. Mage0 entered a one way gate to Inferno. |");
    EXPECT_EQ(land[2].abil[0], 8);
}

TEST_F(Comstuff, TreasuresAndTrapsByTheVisits)
{
    placesite({{192, 0}});
    int c = mage(2);
    int s = land[2].site[0];
    // h_treasure() and h_rndt() are called directly with the number of visits, and both append to
    // this one message. That is why the final check finds item, gold and trap in the order of the
    // calls.
    int m = newmsg(-1, N, 2, c);
    // Visit 1: rnd(12) of 3 needs three visits, 1 gives an item of level 0.
    int it = levelitem(ICLASS_MISC, 0);
    // Later records are taken out of the choice and the last one becomes the end mark, so no item
    // behind the prepared one can be picked instead.
    for (int i = it + 1; i < MAXITEM - 1; i++) item[i].constlevel = ITEMUNUSED;
    item[MAXITEM - 1].constlevel = ITEMENDLEVEL;
    ASSERT_TRUE(draws::seek({draws::eq(12, 3), draws::eq(12, 1)}));
    // The return value is the gold found, so an item returns 0. The draw of 3 is turned down at
    // one visit, which is why a second draw of 12 follows.
    EXPECT_EQ(h_treasure(c, 1, m), 0);
    EXPECT_NE(std::find(com[c].items, com[c].items + 8, it), com[c].items + 8) << "he carries the item";
    // 7..10 is plain gold.
    ASSERT_TRUE(draws::seek({draws::eq(12, 8), draws::eq(50, 0)}));
    // A draw of 0 from 50 still pays 1 pound.
    EXPECT_EQ(h_treasure(c, 0, m), 1);
    // A sword trap needs one visit; the cold needs five.
    ASSERT_TRUE(draws::seek({draws::eq(10, 4), draws::eq(10, 5)}));
    h_rndt(c, 1, m);
    EXPECT_EQ(std::string(mess[m].text),
              "Mage0 found a magic item. Mage0 found treasures worth 1 pounds of gold. A sword swiped out from a trap "
              "and hit Mage0. ");
    (void)s;
}

}  // namespace
