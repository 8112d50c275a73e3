// What an event does: each effect code on one province of nation 1, the
// nations an effect value names, the owner's report, and migration.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/content/item.h"
#include "core/rules/unitfx.h"
#include "core/state/popstate.h"
#include "core/rules/afflict.h"
#include "host/events/stage.h"
#include "host/tests/draws.h"
#include "host/tests/eventworld.h"

namespace {

// Runs single events on one province through processevent and compares the world before and after.
// The tests write their effect list as event row 0 and usually move the generator to a state whose
// first rnd(80) names nation 7, because an event draws its other nation before its effects roll
// any dice. Expected dice values are then read from the same stream, one draw further on. Tests
// with several cases rebuild everything in the order fresh, world, setup, since setup changes
// controllers, items and types on top of the new world. Migration is also tested by calling
// migrate directly.
constexpr int P = 2;  // nation 1's
constexpr int R = 7;  // the random other nation the tests steer to

class EventFx : public EventWorld {
public:
    int type = 0, troop = 0;
    void SetUp() override
    {
        EventWorld::SetUp();
        setup();
    }
    // Kept apart from SetUp so that loops can repeat it after fresh and world. It puts all 80
    // nations in play, so the draw that steer arranges is accepted at once, and it makes the two
    // unit types anew because their numbers belong to the rebuilt world.
    void setup()
    {
        for (int n = 0; n < 80; n++) kingdom[n].controller = 1;
        // No item of a level random gear draws from but those a test makes.
        for (int i = FIRSTITEM; i < MAXITEM - 1; i++) item[i].constlevel = ITEMUNUSED;
        // The last entry keeps the end mark instead of the unused mark, so the loop above must
        // stop one short of it.
        item[MAXITEM - 1].constlevel = ITEMENDLEVEL;
        type = newtype();
        troop = newtype();
    }
    // Puts the generator where the other nation comes out as R at the
    // first draw; the value dice give right after that draw.
    static void steer() { ASSERT_TRUE(draws::seek({draws::eq(80, R)})); }
    // Predicts what an effect will roll without using up the stream: it saves the generator,
    // throws away the other nation's draw, rolls the given dice and puts the saved state back. It
    // must run after steer and before happen, and the dice must be the same calls in the same
    // order as the effect's first rolls, or the predicted value belongs to other draws.
    static int afterother(const std::function<int()> &dice)
    {
        rngstaterec at = rngstate;
        rnd(80);
        int v = dice();
        rngstate = at;
        return v;
    }
    // Overwrites row 0 with an event that has no requirements and applies it at once. validevent
    // is not called, so a test sees the effects whatever state the province is in.
    static void happen(const codes &effs)
    {
        row(0, EVK_GOOD, {}, effs);
        processevent(P, 0);
    }
    // Lists commanders by rising index, which the tests rely on to tell the first from the last
    // one made. An entry with unr below 0 has no unit and is skipped before unr is used as an
    // index.
    static std::vector<int> comsof(int nation)
    {
        std::vector<int> v;
        for (int c = 0; c <= highestcom; c++)
            if (com[c].unr >= 0 && unit[com[c].unr].owner == nation && unit[com[c].unr].lnr == P) v.push_back(c);
        return v;
    }
};

// The commander code's offset from EVE_COMMANDERS sets how many appear: 0, 1, 2 and 3 give 1, 2, 4
// and 5. The side effect stands before the commander effect in each list that has one; with no
// side given, the commanders go to nation 25.
TEST_F(EventFx, TheNationsAnEffectNames)
{
    struct Case {
        const char *name;
        codes effs;
        int nation, count;
    } cases[] = {
        {"no side named: the independents", {{EVE_COMMANDERS + 3, type}}, 25, 5},
        {"-1: the other nation", {{EVE_SIDE, -1}, {EVE_COMMANDERS, type}}, R, 1},
        {"-2: the owner", {{EVE_SIDE, -2}, {EVE_COMMANDERS + 1, type}}, 1, 2},
        {"-5: the owner", {{EVE_SIDE, -5}, {EVE_COMMANDERS + 2, type}}, 1, 4},
        {"a nation by number", {{EVE_SIDE, 9}, {EVE_COMMANDERS, type}}, 9, 1},
    };
    for (const Case &c : cases) {
        // Each case needs an empty world, since commanders left by an earlier case could be
        // counted again: two cases name nation 1.
        fresh();
        world();
        setup();
        steer();
        happen(c.effs);
        EXPECT_EQ(comsof(c.nation).size(), size_t(c.count)) << c.name;
        for (int cnr : comsof(c.nation)) EXPECT_EQ(unit[com[cnr].unr].type, type) << c.name;
    }
}

TEST_F(EventFx, TheOtherNationIsDrawnFirst)
{
    // Draws that hit the owner or a nation out of play are thrown again.
    for (int n = 30; n < 80; n++) kingdom[n].controller = 0;
    // Three draws in a row are fixed: 1 is the owner, a value of 30 or more is a nation just taken
    // out of play, and 7 is the first acceptable one. If either of the first two were accepted,
    // nation 7 would have no commander.
    ASSERT_TRUE(draws::seek({draws::eq(80, 1), draws::ge(80, 30), draws::eq(80, R)}));
    row(0, EVK_GOOD, {}, {{EVE_SIDE, -1}, {EVE_COMMANDERS, type}});
    processevent(P, 0);
    EXPECT_EQ(comsof(R).size(), 1u);
    // Alone in play, the owner is the other nation after a thousand draws,
    // made also when no effect asks for it.
    for (int n = 0; n < 80; n++) kingdom[n].controller = n == 1;
    row(0, EVK_GOOD, {}, {{EVE_GOLD, 5}});
    // The gold effect itself rolls nothing, so the count of 1000 is exactly the search for another
    // nation. This bound is what lets an event end when the owner is the only nation in play.
    EXPECT_EQ(draws::count([] { processevent(P, 0); }), 1000);
}

TEST_F(EventFx, UnitsStandAloneOrJoinTheLastCommander)
{
    steer();
    // The number of troops is predicted before the event runs, because happen moves the generator
    // on. The units code with offset 1 makes as many troops as two open d6 give.
    int n = afterother([] { return openrolls(6, 2); });
    happen({{EVE_SIDE, -2}, {EVE_UNITS + 1, troop}});
    int alone = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].type == troop) {
            alone++;
            EXPECT_EQ(unit[u].snr, -1);
            EXPECT_EQ(unit[u].owner, 1);
            EXPECT_EQ(unit[u].lnr, P);
        }
    EXPECT_EQ(alone, n);
    // With no commander in the event, the troops are placed without one being made for them, so
    // the commander table must still be empty.
    EXPECT_EQ(highestcom, -1);

    fresh();
    world();
    setup();
    steer();
    happen({{EVE_SIDE, -2}, {EVE_COMMANDERS, type}, {EVE_UNITS, troop}});
    ASSERT_EQ(comsof(1).size(), 1u);
    int c = comsof(1)[0];
    // A squad number of -1 would also match troops standing alone, so the squad is checked to
    // exist before the troops' snr is compared with it.
    ASSERT_NE(com[c].sqd[0], -1);
    int led = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].type == troop) {
            led++;
            EXPECT_EQ(unit[u].snr, com[c].sqd[0]);
        }
    EXPECT_GE(led, 1);
}

// One effect and what it leaves in the province or the owner's kingdom.
struct Fx {
    const char *name;
    EventWorld::codes effs;
    std::function<void()> before;
    // Left null for effects with a fixed result. When set, its value is handed to check; otherwise
    // check gets 0 and ignores it.
    std::function<int()> dice;  // what the effect's dice give after the other nation's draw, or null
    std::function<void(int)> check;
};

TEST_F(EventFx, EachEffect)
{
    // These references are bound once and used by the lambdas in each case, although the world is
    // rebuilt between cases. That works because the rebuilding changes the contents of land and
    // kingdom in place.
    landrec &l = land[P];
    kingdomrec &k = kingdom[1];
    auto none = [] {};
    // Several rows show a limit by stepping over it: unrest 490 + 20 stops at 500, defence 120 +
    // 10 at 125, Sovrant 9 + 3 at 10, and gold 300 - 500 at 0. The value is clipped, not refused,
    // so the part that fits still counts.
    const Fx fxs[] = {
        {"income", {{EVE_INCOME, 5}}, [&] { l.incbonus = 3; }, nullptr, [&](int) { EXPECT_EQ(l.incbonus, 8); }},
        {"people die", {{EVE_POPKILL, 30}}, [&] { l.corpses[0] = 4; }, nullptr, [&](int) {
             // The value is a percentage of the population: 30% of 1000 is 300, which leaves 700.
             // The dead are added to the 4 corpses already there, giving 304.
             EXPECT_EQ(l.pop, 700);
             EXPECT_EQ(l.corpses[0], 304);
         }},
        {"unrest at most 500", {{EVE_UNREST, 20}}, [&] { l.unrest = 490; }, nullptr, [&](int) { EXPECT_EQ(l.unrest, 500); }},
        {"unrest at least 0", {{EVE_UNREST, -50}}, [&] { l.unrest = 20; }, nullptr, [&](int) { EXPECT_EQ(l.unrest, 0); }},
        {"laboratory", {{EVE_LAB, 1}}, none, nullptr, [&](int) { EXPECT_EQ(l.lab, 1); }},
        {"gems: two open d6", {{EVE_GEMS + 1, 3}}, [&] { k.treasury[3] = 4; }, [] { return openrolls(6, 2); },
         [&](int d) { EXPECT_EQ(k.treasury[3], 4 + d); }},
        {"gems: four open d6 of blood", {{EVE_GEMS + 3, 7}}, none, [] { return openrolls(6, 4); },
         [&](int d) { EXPECT_EQ(k.treasury[7], d); }},
        {"gold", {{EVE_GOLD, 100}}, [&] { k.gold = 50; }, nullptr, [&](int) { EXPECT_EQ(k.gold, 150); }},
        {"gold not below 0", {{EVE_GOLD, -500}}, [&] { k.gold = 300; }, nullptr, [&](int) { EXPECT_EQ(k.gold, 0); }},
        {"Sovrant of the side, rolled", {{EVE_SIDE, -1}, {EVE_SOVRANTROLL, 4}}, none, [] { return roll(4); },
         [&](int d) {
             EXPECT_EQ(l.sovnation, R);
             EXPECT_EQ(l.sovstr, d);
         }},
        {"a fort where none stands", {{EVE_FORT, 5}}, none, nullptr, [&](int) { EXPECT_EQ(l.fort, 5); }},
        {"a fort in place of one being built", {{EVE_FORT, 5}}, [&] { l.fort = -2; }, nullptr, [&](int) {
             EXPECT_EQ(l.fort, 5);
         }},
        {"no fort over a standing one", {{EVE_FORT, 5}}, [&] { l.fort = 3; }, nullptr, [&](int) { EXPECT_EQ(l.fort, 3); }},
        {"Sovrant to the other nation", {{EVE_SOVRANTTO, -1}}, none, nullptr, [&](int) {
             // Handing over changes the nation and keeps a strength that is already there, as the
             // next row shows with 4. Here no strength was set beforehand and the province ends
             // with 1.
             EXPECT_EQ(l.sovnation, R);
             EXPECT_EQ(l.sovstr, 1);
         }},
        {"Sovrant to the owner keeps its strength", {{EVE_SOVRANTTO, -2}}, [&] { l.sovnation = 2, l.sovstr = 4; },
         nullptr, [&](int) {
             EXPECT_EQ(l.sovnation, 1);
             EXPECT_EQ(l.sovstr, 4);
         }},
        {"defence at most 125", {{EVE_DEFENCE, 10}}, [&] { l.defence = 120; }, nullptr, [&](int) {
             EXPECT_EQ(l.defence, 125);
         }},
        {"defence at least 0", {{EVE_DEFENCE, -5}}, [&] { l.defence = 3; }, nullptr, [&](int) { EXPECT_EQ(l.defence, 0); }},
        {"temple", {{EVE_TEMPLE, 1}}, none, nullptr, [&](int) { EXPECT_EQ(l.temple, 1); }},
        {"revolt", {{EVE_REVOLT, 0}}, [&] { l.defence = 40; }, nullptr, [&](int) {
             // The province goes to nation 25, yet the report must reach nation 1. The recipient
             // therefore has to be the owner from before the effects, not the one found
             // afterwards.
             EXPECT_EQ(l.owner, 25);
             EXPECT_EQ(l.castle, 25);
             EXPECT_EQ(l.defence, 0);
             EXPECT_EQ(reports(1).size(), 1u) << "the old owner is told";
         }},
        {"gems of one path lost", {{EVE_GEMLOSS, 4}}, [&] { for (int16_t &t : k.treasury) t = 100; },
         [] { return openrolls(6, 3); },
         [&](int d) {
             // Exactly one treasury entry may change. Comparing all nine catches a loss taken from
             // a neighbouring path.
             for (int p = 0; p < 9; p++) EXPECT_EQ(k.treasury[p], p == 4 ? 100 - d : 100) << p;
         }},
        {"gems of every path but blood lost, not below 0", {{EVE_GEMLOSS, EVE_ALLGEMS}},
         [&] {
             for (int16_t &t : k.treasury) t = 100;
             k.treasury[2] = 1;
         },
         nullptr,
         [&](int) {
             // Path 2 starts with a single gem, so any loss takes it to 0 at the least, and a
             // missing lower limit would show as a negative number. The other paths are only
             // checked to have shrunk, since their dice are not predicted.
             EXPECT_EQ(k.treasury[2], 0);
             EXPECT_EQ(k.treasury[7], 100);
             for (int p : {0, 1, 3, 4, 5, 6}) EXPECT_LT(k.treasury[p], 100) << p;
         }},
        {"scale up", {{EVE_SHIFTUP, SC_LUCK}}, [&] { l.scale[SC_LUCK] = 1; }, nullptr, [&](int) {
             EXPECT_EQ(l.scale[SC_LUCK], 2);
         }},
        {"scale up at most 3", {{EVE_SHIFTUP + 2, SC_HEAT}}, [&] { l.scale[SC_HEAT] = 1; }, nullptr, [&](int) {
             // The shift is one more than the code's offset, as the row for order shows: offset 1
             // ends at -2. Here offset 2 would take 1 to 4, and the result is held at 3.
             EXPECT_EQ(l.scale[SC_HEAT], 3);
         }},
        {"scale down", {{EVE_SHIFTDOWN + 1, SC_ORDER}}, none, nullptr, [&](int) { EXPECT_EQ(l.scale[SC_ORDER], -2); }},
        {"scale down at least -3", {{EVE_SHIFTDOWN + 2, SC_MAGIC}}, [&] { l.scale[SC_MAGIC] = -2; }, nullptr,
         [&](int) { EXPECT_EQ(l.scale[SC_MAGIC], -3); }},
        {"Sovrant at most 10", {{EVE_SOVRANTCHANGE, 3}}, [&] { l.sovnation = 2, l.sovstr = 9; }, nullptr, [&](int) {
             EXPECT_EQ(l.sovstr, 10);
             EXPECT_EQ(l.sovnation, 2);
         }},
        {"Sovrant gone at 0", {{EVE_SOVRANTCHANGE, -5}}, [&] { l.sovnation = 2, l.sovstr = 3; }, nullptr, [&](int) {
             // When the strength falls to 0 or below, here 3 - 5, the nation is cleared to -1 as
             // well, so no nation is left holding Sovrant of strength 0.
             EXPECT_EQ(l.sovstr, 0);
             EXPECT_EQ(l.sovnation, -1);
         }},
        {"a site in the first empty slot, found", {{EVE_SITE, 12}},
         [&] {
             // Slot 1 holds -1 and slot 2 holds 0, which shows that -1 counts as empty and that
             // only the first such slot is filled. The found mark must be set for the same slot as
             // the site.
             l.site[0] = 5, l.site[1] = -1, l.site[2] = 0;
             l.sitefound[1] = 0;
         },
         nullptr,
         [&](int) {
             EXPECT_EQ(l.site[0], 5);
             EXPECT_EQ(l.site[1], 12);
             EXPECT_EQ(l.site[2], 0);
             EXPECT_EQ(l.sitefound[1], 1);
         }},
        {"the ritual's mark does nothing", {{EVE_RITUAL, 3}}, none, nullptr, [&](int) {
             EXPECT_EQ(l.pop, 1000);
             EXPECT_EQ(highestunit, -1);
         }},
    };
    for (const Fx &f : fxs) {
        fresh();
        world();
        setup();
        // The case's own changes come first, then the steering, then the prediction, then the
        // event. Nothing that draws may come between steer and happen, or the other nation would
        // no longer be nation 7.
        f.before();
        steer();
        int d = f.dice ? afterother(f.dice) : 0;
        happen(f.effs);
        f.check(d);
        std::vector<std::string> told = reports(1);
        // Each case must leave exactly one report for nation 1, with nothing added to the text.
        // This also holds for the revolt, whose check has already read the reports, so reading
        // them does not use them up.
        ASSERT_EQ(told.size(), 1u) << f.name;
        EXPECT_EQ(told[0], "An unexpected event has occured in Land2.\n\nSomething happened.") << f.name;
        EXPECT_EQ(mess[0].kind, MSG_LAND) << f.name;
        EXPECT_EQ(mess[0].value[0], P) << f.name;
    }
}

TEST_F(EventFx, AnItemForTheStore)
{
    // Since setup marked the real items unused, these three are the only ones that can be drawn.
    // The test accepts any of them, as it does not predict which one comes up.
    int a = levelitem(1, 0), b = levelitem(1, 1), c = levelitem(1, 2);
    kingdom[1].store[0] = 9;
    kingdom[1].store[1] = 0;  // 0 counts as empty
    steer();
    happen({{EVE_ITEM, 2}});
    int got = kingdom[1].store[1];
    EXPECT_TRUE(got == a || got == b || got == c) << got;
    EXPECT_EQ(kingdom[1].store[0], 9);
    // A full store gets nothing.
    for (int16_t &s : kingdom[1].store) s = 9;
    happen({{EVE_ITEM, 2}});
    for (int16_t s : kingdom[1].store) EXPECT_EQ(s, 9);
}

TEST_F(EventFx, GearOnlyForACommanderOfTheEvent)
{
    // A commander made before is still the current one: the event's gear
    // is not his.
    int old = popgang(0, type, 0, 1, 3);
    com[old].paths[0] = 3;
    steer();
    // The single draw is the one for the other nation. Gear rolled for the earlier commander would
    // add further draws, so the count shows that the effect stopped before any dice.
    EXPECT_EQ(draws::count([] { happen({{EVE_EQUIP, 2}}); }), 1);
    EXPECT_EQ(com[old].gems[0], 0);
    // With one of its own made, the gear is his.
    steer();
    happen({{EVE_SIDE, -2}, {EVE_COMMANDERS, type}, {EVE_EQUIP, 2}});
    EXPECT_EQ(com[old].gems[0], 0);
}

TEST_F(EventFx, TheFiveHeroes)
{
    // Setup marked the items unused, but the heroes' equipment is counted here, so the full item
    // table is put back first.
    memcpy(item, kept->items, sizeof item);
    steer();
    happen({{EVE_SIDE, -1}, {EVE_HEROES, 0}, {EVE_UNITS, troop}});
    std::vector<int> heroes = comsof(R);
    ASSERT_EQ(heroes.size(), 5u);
    struct Hero {
        // The rows follow the order in which the heroes are made. A cord of -1 means that neither
        // cord nor ctarg is compared for that hero; it is not an expected value.
        int type, items, cord, ctarg;
    } want[] = {{646, 3, 1, 0}, {647, 5, 1, 1}, {648, 2, 2, 7}, {649, 2, -1, -1}, {650, 2, -1, -1}};
    for (int i = 0; i < 5; i++) {
        const comrec &c = com[heroes[i]];
        EXPECT_EQ(unit[c.unr].type, want[i].type) << i;
        int n = 0;
        for (int16_t it : c.items) n += it > 0;
        EXPECT_EQ(n, want[i].items) << i;
        if (want[i].cord >= 0) {
            EXPECT_EQ(c.cord, want[i].cord) << i;
            EXPECT_EQ(c.ctarg, want[i].ctarg) << i;
        }
    }
    // They count as the event's commanders: the troops join the last one.
    int troops = 0;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].type == troop) {
            troops++;
            EXPECT_EQ(unit[u].snr, com[heroes[4]].sqd[0]);
        }
    EXPECT_GE(troops, 1);
}

TEST_F(EventFx, CurseAndDisease)
{
    int mine = newunit(type, 1, P), cursed = newunit(type, 1, P), theirs = newunit(type, 2, P);
    int dead = newunit(type, 1, P, 0), away = newunit(type, 1, 3);
    unit[cursed].aff = AFF_CURSED;
    steer();
    // One draw for each living unit in the province, cursed before or not.
    EXPECT_EQ(draws::count([] { happen({{EVE_CURSE, 100}, {EVE_DISEASE, 0}}); }), 1 + 3 + 3);
    EXPECT_EQ(unit[mine].aff, AFF_CURSED);
    EXPECT_EQ(unit[cursed].aff, AFF_CURSED);
    EXPECT_EQ(unit[theirs].aff, AFF_CURSED);
    EXPECT_EQ(unit[dead].aff, 0u);
    EXPECT_EQ(unit[away].aff, 0u);
    happen({{EVE_DISEASE, 100}});
    std::vector<std::string> told = reports(1);
    ASSERT_EQ(told.size(), 2u);
    // Both living units of nation 1 end up cursed, but only the newly cursed one is counted, and
    // the unit of nation 2 is left out of the owner's number. The disease with chance 0 adds no
    // sentence. In the second event both own units fall ill, hence 2.
    EXPECT_EQ(told[0],
              "An unexpected event has occured in Land2.\n\nSomething happened.\n\n1 of your military units have been "
              "cursed for the rest of their lives.");
    EXPECT_EQ(told[1],
              "An unexpected event has occured in Land2.\n\nSomething happened.\n\n2 of your military units have been "
              "diseased by festering toads.");
    EXPECT_EQ(unit[theirs].aff, AFF_CURSED | AFF_DISEASED);
}

TEST_F(EventFx, TroopsOfATypeAreSlain)
{
    int other = newtype();
    int c = newcom(type, 1, P);
    int a = newunit(type, 2, P), b = newunit(type, 1, P), spared = newunit(other, 1, P), far = newunit(type, 1, 3);
    steer();
    // Slaying goes by type and province and ignores the owner, so the unit of nation 2 dies as
    // well. The commander's own body has the same type and must be passed over.
    happen({{EVE_SLAY, type}});
    EXPECT_GT(unit[body(c)].hp, 0) << "a commander is no troop";
    EXPECT_LE(unit[a].hp, 0);
    EXPECT_LE(unit[b].hp, 0);
    EXPECT_GT(unit[spared].hp, 0);
    EXPECT_GT(unit[far].hp, 0);
}

TEST_F(EventFx, AProvinceOfNoNationIsSkipped)
{
    land[P].owner = 90;
    steer();
    // A count of 0 means the event was dropped before even the other nation was drawn. Owner 90
    // lies outside the 80 nations, so going on would index kingdom out of range.
    EXPECT_EQ(draws::count([] { happen({{EVE_GOLD, 100}}); }), 0);
    EXPECT_EQ(highestmsg, -1);
    EXPECT_NE(logtext().find("***** Warning: Land 2 is owned by player 90\n"), std::string::npos);
}

// With the report store full the event still happens; its reports, and
// those of a staged fight, are dropped, and no other report is written to.
TEST_F(EventFx, AFullReportStoreDropsTheReports)
{
    // Fills the store until newmsg gives a negative number. The reports go to nation 3, which no
    // part of this test reports to, so a later overwrite can be recognised by its recipient.
    while (newmsg(-1, 3, MSG_PLAIN, 0) >= 0) {
    }
    ASSERT_EQ(highestmsg, MAXMSG - 1);
    for (int m = 0; m < MAXMSG; m++) snprintf(mess[m].text, sizeof mess[m].text, "kept %d", m);
    steer();
    land[P].unrest = 0;
    // Gives a neighbour to nation 2, so that the migration may have a second nation to tell as
    // well as the owner.
    land[P + 1].owner = 2;
    happen({{EVE_UNREST, 30}, {EVE_MIGRATE, 50}});
    EXPECT_EQ(land[P].unrest, 30);
    int m = stagereport(1, MSG_BATTLE, 0, P);
    EXPECT_EQ(m, -1);
    // Passes on the -1 that stagereport returned, just as a staged fight would with a full store.
    // It must be ignored, because using it as an index would write in front of the first report.
    stageseed(m, 1234);
    for (int i = 0; i < MAXMSG; i++) {
        EXPECT_EQ(std::string(mess[i].text), "kept " + std::to_string(i)) << i;
        EXPECT_EQ(mess[i].recipient, 3) << i;
        EXPECT_EQ(mess[i].value[0], 0) << i;
    }
}

TEST_F(EventFx, GemsOfNoPathEndTheProgram)
{
    row(0, EVK_GOOD, {}, {{EVE_GEMS, 9}});
    // The exit happens in a child process, so the test's own world survives and row 0 can be
    // written again for the second check.
    EXPECT_EXIT(processevent(P, 0), testing::ExitedWithCode(1), "bad vis");
    row(0, EVK_GOOD, {}, {{EVE_GEMLOSS, 8}});
    EXPECT_EXIT(processevent(P, 0), testing::ExitedWithCode(1), "bad vis");
}

// Province 4 has neighbours 3 and 5, in that order, so draw 0 means province 3, which has the same
// owner, and draw 1 means province 5. A first hit on the same owner is drawn again just once, and
// the second result stands even if it is 3 again.
TEST_F(EventFx, PeopleMigrate)
{
    // Land2's neighbours: 1 (nation 1's) and 3 (nation 1's); 4 and 5 differ.
    struct Case {
        const char *name;
        int from;
        std::vector<draws::want> steer;
        int to;
        bool told;
    } cases[] = {
        {"to a neighbour of another owner, who is told", 4, {draws::eq(2, 1)}, 5, true},
        {"a neighbour of the same owner is drawn once more", 4, {draws::eq(2, 0), draws::eq(2, 1)}, 5, true},
        {"and may come up again", 4, {draws::eq(2, 0), draws::eq(2, 0)}, 3, false},
    };
    for (const Case &c : cases) {
        fresh();
        world();
        setup();
        land[c.from].pop = 1000;
        ASSERT_TRUE(draws::seek(c.steer));
        int before = land[c.to].pop;
        migrate(c.from, 30);
        EXPECT_EQ(land[c.from].pop, 700) << c.name;
        // Only half of those who leave arrive: 30% of 1000 is 300, and 150 reach the neighbour.
        // The rest are lost.
        EXPECT_EQ(land[c.to].pop, before + 150) << c.name;
        EXPECT_EQ(reports(land[c.to].owner).size(), c.told ? 1u : 0u) << c.name;
        if (c.told) {
            EXPECT_EQ(reports(land[c.to].owner)[0],
                      "An unexpected event has occured in Land5.\n\nA huge number of people have suddenly immigrated "
                      "to this province")
                << c.name;
        }
    }
    // 50 people (in tens) or fewer move unannounced; no neighbour: they are lost.
    fresh();
    world();
    land[4].pop = 100;
    ASSERT_TRUE(draws::seek({draws::eq(2, 1)}));
    migrate(4, 50);
    // Half of 100 leave, which is 50, and 25 of them arrive, too few for a report.
    EXPECT_EQ(land[4].pop, 50);
    EXPECT_EQ(land[5].pop, 1025);
    EXPECT_EQ(highestmsg, -1);
    memset(geo[6].nbor, 0, sizeof geo[6].nbor);
    // With no neighbour there is nothing to choose, so no draw is made, but the province still
    // loses its 40%: 1000 becomes 600.
    EXPECT_EQ(draws::count([] { migrate(6, 40); }), 0);
    EXPECT_EQ(land[6].pop, 600);
}

}  // namespace
