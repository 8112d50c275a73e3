// Conscription in orderly provinces under their god, and the national
// heroes that come to lucky capitals.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/state/terrain.h"
#include "host/tests/draws.h"
#include "host/tests/eventworld.h"

namespace {

using Conscription = EventWorld;

// The chance is order times Sovrant strength times conscription, divided by the defence if there
// is one: 2 * 3 * 2 = 12, and with a defence of 5, 12 / 5 = 2. Order is stored as a negative
// scale. Cases with a chance run twice, one roll below it and one exactly on it, to pin the edge.
TEST_F(Conscription, OrderRaisesTheDefence)
{
    struct Case {
        const char *name;
        int order, sovnation, sovstr, keys, defence, castle;
        bool sea, uw;
        int chance;  // -1: no draw
    } cases[] = {
        {"order 2, Sovrant 3, conscription 2", -2, 1, 3, 2, 0, 1, false, false, 12},
        {"divided by the defence", -2, 1, 3, 2, 5, 1, false, false, 2},
        {"a defence of 1 divides by 1", -3, 1, 1, 1, 1, 1, false, false, 3},
        {"at most 125: drawn all the same", -3, 1, 9, 9, 125, 1, false, false, 1},
        {"no order", 0, 1, 3, 2, 0, 1, false, false, -1},
        {"turmoil", 2, 1, 3, 2, 0, 1, false, false, -1},
        {"a foreign Sovrant", -2, 2, 3, 2, 0, 1, false, false, -1},
        {"no Sovrant strength", -2, 1, 0, 2, 0, 1, false, false, -1},
        {"no conscription", -2, 1, 3, 0, 0, 1, false, false, -1},
        {"a besieged fortress", -2, 1, 3, 2, 0, 2, false, false, -1},
        {"the sea of a land people", -2, 1, 3, 2, 0, 1, true, false, -1},
        {"the sea of an underwater people", -2, 1, 3, 2, 0, 1, true, true, 12},
    };
    for (const Case &c : cases) {
        for (int below : {1, 0}) {
            // Without a draw there is no edge to test, so one pass is enough.
            if (c.chance < 0 && !below) continue;
            fresh();
            world();
            landrec &l = land[2];
            l.scale[SC_ORDER] = int8_t(c.order);
            l.sovnation = int8_t(c.sovnation);
            l.sovstr = int16_t(c.sovstr);
            l.defence = int8_t(c.defence);
            l.castle = int8_t(c.castle);
            if (c.sea) geo[2].spec = GEO_SEA;
            nationkey(1, LFX_CONSCRIPTION, c.keys);
            // The same sea province that gives a land people nothing counts in full once the
            // nation has this key.
            if (c.uw) nationkey(1, LFX_UWNATION, 1);
            if (c.chance >= 0) ASSERT_TRUE(draws::seek({draws::eq(100, below ? c.chance - 1 : c.chance)}));
            // The count covers the whole phase, so it also proves that no other province of this
            // world rolls.
            EXPECT_EQ(draws::count(host_conscription), c.chance < 0 ? 0 : 1) << c.name;
            // At 125 the roll is still made, with 3 * 9 * 9 / 125 = 1 as the chance, but a success
            // adds nothing.
            int raised = c.chance >= 0 && below && c.defence < 125;
            EXPECT_EQ(l.defence, c.defence + raised) << c.name << (below ? " below" : " at");
        }
    }
}

// Gives nation 1 a capital with a fort in province 2 and one national hero, entered as the third.
class Heroes : public EventWorld {
public:
    int hero = 0;
    // The base world has to stand first, because setup writes into its tables.
    void SetUp() override
    {
        EventWorld::SetUp();
        setup();
    }
    // Kept apart from SetUp so that a test can call it again after fresh and world; hero then
    // holds the type made for the new world.
    void setup()
    {
        hero = newtype();
        kingdom[1].capital = 2;
        land[2].fort = 3;
        nationkey(1, LFX_HERO3, hero);
    }
    // The hero's chance comes up, the dice show 5 (no such hero: again),
    // then 2: the third hero.
    static void comes() { ASSERT_TRUE(draws::seek({draws::lt(100, 3), draws::eq(8, 5), draws::eq(8, 2)})); }
    // Counts commanders whose body is of the type. One without a body has unr -1 and is skipped
    // before it can index unit.
    static int heroes(int type)
    {
        int n = 0;
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].type == type) n++;
        return n;
    }
};

// The first run checks the newcomer, his report and the record of used heroes; the second shows
// that he does not come twice.
TEST_F(Heroes, AHeroAppearsAtTheGates)
{
    comes();
    host_heroes();
    ASSERT_EQ(heroes(hero), 1);
    int c = highestcom;
    EXPECT_EQ(unit[com[c].unr].owner, 1);
    EXPECT_EQ(unit[com[c].unr].lnr, 2);
    // This is the highest index in use, not a count: 0 means one entry and -1 an empty list.
    EXPECT_EQ(hghusedheroes, 0);
    EXPECT_EQ(usedheroes[0], hero);
    ASSERT_EQ(highestmsg, 0);
    EXPECT_EQ(mess[0].kind, MSG_COM);
    EXPECT_EQ(mess[0].value[0], c);
    EXPECT_EQ(std::string(mess[0].text), std::string("Suddenly ") + com[c].name + " the " + monster[hero].name +
                                             " appeared at the gates of your " + fort[3].name +
                                             " and wanted to fight for your cause!");
    // He never comes again.
    comes();
    // The same lucky rolls are steered in, so it is not the dice that keep him away this time.
    host_heroes();
    EXPECT_EQ(heroes(hero), 1);
    EXPECT_EQ(hghusedheroes, 0);
}

// The hero holds a returning key besides his ordinary one. The same rolls then bring him twice,
// and the list of used heroes stays empty at -1.
TEST_F(Heroes, HeroesThatMayReturnAreNeverRecorded)
{
    for (int key : {LFX_MULTIHERO1, LFX_MULTIHERO2}) {
        fresh();
        world();
        setup();
        nationkey(1, key, hero);
        for (int i = 0; i < 2; i++) {
            comes();
            host_heroes();
        }
        EXPECT_EQ(heroes(hero), 2) << key;
        EXPECT_EQ(hghusedheroes, -1) << key;
    }
}

// The draw counts tell apart a chance that was rolled and lost from a nation passed over before
// any roll. Face 7 ends the search after two draws, unlike face 5, which is rolled again. With a
// luck scale of 3 the chance is 3 - 3 = 0, so the roll is made but cannot succeed.
TEST_F(Heroes, WhenNoneComes)
{
    struct Case {
        const char *name;
        std::function<void()> change;
        std::vector<draws::want> steer;
        int draws;
    } cases[] = {
        {"the chance fails", [] {}, {draws::ge(100, 3)}, 1},
        {"the eighth face", [] {}, {draws::lt(100, 3), draws::eq(8, 7)}, 2},
        {"a misfortunate capital", [] { land[2].scale[SC_LUCK] = 3; }, {draws::any(100)}, 1},
        {"no capital", [] { kingdom[1].capital = -1; }, {}, 0},
        {"a capital 0", [] { kingdom[1].capital = 0; }, {}, 0},
        {"a besieged capital", [] { land[2].castle = 2; }, {}, 0},
        {"a nation out of play", [] { kingdom[1].controller = 0; }, {}, 0},
    };
    for (const Case &c : cases) {
        fresh();
        world();
        setup();
        c.change();
        if (!c.steer.empty()) ASSERT_TRUE(draws::seek(c.steer));
        EXPECT_EQ(draws::count(host_heroes), c.draws) << c.name;
        EXPECT_EQ(heroes(hero), 0) << c.name;
    }
    // A lucky capital's chance is 3 - luck.
    fresh();
    world();
    setup();
    // Luck is stored as a negative scale: 3 - (-3) = 6, so the roll of 5 succeeds, where it would
    // fail against the plain chance of 3.
    land[2].scale[SC_LUCK] = -3;
    ASSERT_TRUE(draws::seek({draws::eq(100, 5), draws::eq(8, 2)}));
    host_heroes();
    EXPECT_EQ(heroes(hero), 1);
}

}  // namespace
