// The ritual casting phase: which orders are cast, spent, renewed and paid;
// what a ritual costs and where it may be cast; the spell battles rituals
// cause; the target checks and the spells found by purpose.
#include <gtest/gtest.h>

#include <functional>

#include "battle/spells/spellchoice.h"
#include "core/content/site.h"
#include "core/state/enchlist.h"
#include "core/rules/combat.h"
#include "host/magic/labspell.h"
#include "host/magic/rituals.h"
#include "host/magic/ritualtarget.h"
#include "host/tests/draws.h"
#include "host/tests/ritualworld.h"
#include "core/rules/ritualcheck.h"

namespace {

// Path numbers. The same number indexes a commander's paths, the nation's treasury of gems and the
// record of how far a province was searched.
constexpr int EARTH = 3, NATURE = 6, ASTRAL = 4;
constexpr int LIBRARY = 41;  // a site lowering the price of conjurations by a tenth

// Adds nothing to the shared world; it only gives these tests a suite name of their own.
class Rituals : public RitualWorld {};

TEST_F(Rituals, TheCostAndWhetherARitualMayBeCast)
{
    const int trolls = sp("10 Trolls"), travel = sp("Astral Travel"), teleport = sp("Teleport");
    // ccls answers 1 for castable and a negative code for the reason it is not: -1 no ritual, -2 a
    // path too low, -3 too few gems, -4 a sea ritual on land, -5 under water, -6 an immobile
    // leader, -7 terrain missing. The cost is filled in even on refusal, except that a battle
    // spell gives 0.
    struct Case {
        const char *what;
        int spell;
        std::function<void(int c)> set;
        int code, cost;
    } cases[] = {
        {"castable", trolls, [](int) {}, 1, 12},
        {"a library found where he stands", trolls,
         [](int) {
             // The site lowers the price only once it is found: with sitefound set, 12 becomes 11,
             // and in the next case, without it, the price stays 12.
             land[2].site[0] = LIBRARY;
             land[2].sitefound[0] = 1;
         },
         1, 11},
        {"a library not found yet", trolls, [](int) { land[2].site[0] = LIBRARY; }, 1, 12},
        {"a battle spell", sp("Heat from Hell"), [](int) {}, -1, 0},
        {"under water", trolls, [](int) { geo[2].spec = GEO_SEA; }, -5, 12},
        {"under water, and too weak as well", trolls,
         [](int c) {
             // Two faults at once show the order of the checks: water is reported before the weak
             // path.
             geo[2].spec = GEO_SEA;
             com[c].paths[EARTH] = 1;
         },
         -5, 12},
        {"a sea ritual on land", trolls, [&](int) { spell[trolls].spec |= 0x2000000; }, -4, 12},
        {"a sea ritual under water", trolls,
         [&](int) {
             // The first bit alone made the same spell fail on land with -4. With both bits set
             // and the province turned to sea, the ritual may be cast at the usual price.
             spell[trolls].spec |= 0x2000000 | 0x800000;
             geo[2].spec = GEO_SEA;
         },
         1, 12},
        {"an immobile army leader", travel, [](int c) { monster[unit[body(c)].type].mflags |= MF_IMMOBILE; }, -6, 8},
        {"an immobile teleporter", teleport, [](int c) { monster[unit[body(c)].type].mflags |= MF_IMMOBILE; }, 1, 3},
        {"first path too low", trolls, [](int c) { com[c].paths[EARTH] = 2; }, -2, 12},
        {"second path too low", trolls, [](int c) { com[c].paths[NATURE] = 0; }, -2, 12},
        {"too few gems, and too weak", trolls,
         [](int c) {
             // One gem short and a path missing: the path is reported, so the gems are looked at
             // later.
             kingdom[N].treasury[EARTH] = 11;
             com[c].paths[NATURE] = 0;
         },
         -2, 12},
        {"too few gems", trolls, [](int) { kingdom[N].treasury[EARTH] = 11; }, -3, 12},
        {"the price lowered to the gems held", trolls,
         [](int) {
             // Eleven gems would fail against the usual price of 12, but the library lowers it to
             // 11, so the treasury is compared with the reduced price and an exact match is
             // enough.
             kingdom[N].treasury[EARTH] = 11;
             land[2].site[0] = LIBRARY;
             land[2].sitefound[0] = 1;
         },
         1, 11},
        {"the caster's land lacks a terrain", trolls,
         [&](int) {
             // Effect 402 carries a mask of terrains the caster's own province must have. 0x90
             // asks for 0x80 and 0x10; the province has only 0x80, so the cast is refused.
             spell[trolls].fxid[0] = 402;
             spell[trolls].fxval[0] = 0x90;
             geo[2].spec = 0x80;
         },
         -7, 12},
        {"the caster's land has the terrains", trolls,
         [&](int) {
             spell[trolls].fxid[0] = 402;
             spell[trolls].fxval[0] = 0x90;
             // Both bits of the mask are present, and the farm bit beside them does no harm: the
             // province needs at least the mask, not exactly it.
             geo[2].spec = 0x90 | GEO_FARM;
         },
         1, 12},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        // Some cases edit the spell row itself, so the table is copied back from the loaded spells
        // before each one. Without this, a changed spec or effect would leak into the cases after
        // it.
        memcpy(spell, magic->spells, sizeof spell);
        // His paths meet the needs of all the rituals in the table, so a refusal comes from what
        // the case changes and not from the mage.
        int c = mage(N, 2, {{EARTH, 4}, {NATURE, 1}, {ASTRAL, 4}});
        k.set(c);
        // A value ccls never returns, so a cost left unwritten is not mistaken for the 0 expected
        // of a battle spell.
        int cost = -99;
        EXPECT_EQ(ccls(c, k.spell, &cost), k.code);
        EXPECT_EQ(cost, k.cost);
    }
    // Bad arguments end the program instead of returning a code. EXPECT_EXIT runs the call in a
    // child process, so this test goes on; com[5] is changed beforehand so that the child sees it.
    EXPECT_EXIT(ccls(-1, trolls, nullptr), testing::ExitedWithCode(1), "ccls: fel!");
    EXPECT_EXIT(ccls(0, -1, nullptr), testing::ExitedWithCode(1), "ccls: fel!");
    com[5].unr = -1;
    EXPECT_EXIT(ccls(5, trolls, nullptr), testing::ExitedWithCode(1), "ccls: bad unr");
}

// One mage of nation 1 in province 2, able to summon trolls, on an order.
struct OrderCase {
    const char *what;
    int code, gems;
    std::function<void(int c)> set;
    const char *logged;  // a line the phase logs; null none
    int trolls;          // trolls made
    int after;           // the order code left
    int earth;           // earth gems left of 100
};

TEST_F(Rituals, OrdersAreCastSpentRenewedAndPaid)
{
    const int trolls = sp("10 Trolls");
    const int troll = spell[trolls].damage;
    // Code 9 casts once and takes no gems, as they were paid with the order. Code 60 casts, then
    // pays for next month: 100 - 12 = 88, or 100 - 15 = 85, since the amount ordered is taken and
    // not the price. With 11 gems left the month's cast still happens, but the order is cleared
    // and the 11 are kept.
    OrderCase cases[] = {
        {"cast once", 9, 12, [](int) {}, "  com0(Mage0) is casting spell 400(10 Trolls) (a2=12, a3=0)\n", 10, 0, 100},
        {"cast every month: paid again", 60, 12, [](int) {}, "monthly 400\n", 10, 60, 88},
        {"more gems than the price", 60, 15, [](int) {}, "monthly 400\n", 10, 60, 85},
        {"a monthly caster who lost a level", 60, 12, [](int c) { com[c].paths[EARTH] = 2; },
         "  Mage0 is too low level\n", 0, 0, 100},
        {"a monthly order without the gems for next month", 60, 12,
         [](int) { kingdom[N].treasury[EARTH] = 11; }, "monthly 400\n", 10, 0, 11},
        {"a ritual paid below its price", 9, 11, [](int) {}, "  Mage0 is casting too cheaply\n", 0, 0, 100},
        {"a ritual paid below its price but where it costs less", 9, 11,
         [](int) {
             // Eleven gems is too cheap at the usual price of 12 but enough here, where the
             // library brings the price to 11.
             land[2].site[0] = LIBRARY;
             land[2].sitefound[0] = 1;
         },
         "Labspell: Mage0 casts 10 Trolls\n", 10, 0, 100},
        {"a spell not researched", 60, 12, [&](int) { spellstuff[N].spellbook[0] = -1; },
         "Trying to cast a non researched spell\n", 0, 0, 100},
        {"a caster in no province", 60, 12, [](int c) { unit[body(c)].lnr = 0; }, nullptr, 0, 0, 100},
        {"a dead caster keeps his order", 60, 12, [](int c) { unit[body(c)].hp = 0; }, nullptr, 0, 60, 100},
        {"another order", 1, 12, [](int) {}, nullptr, 0, 1, 100},
    };
    for (const OrderCase &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        learn(N, trolls);
        // The lowest levels that can cast the spell, so taking one level away is enough to make it
        // fail.
        int c = mage(N, 2, {{EARTH, 3}, {NATURE, 1}});
        order(c, k.code, trolls, k.gems);
        // Runs after the spell is learned and the order given, so a case can undo any of that:
        // empty the spellbook, weaken or kill the mage, or take the gems.
        k.set(c);
        host_c();
        std::string log = logtext();
        if (k.logged) EXPECT_NE(log.find(k.logged), std::string::npos) << log;
        EXPECT_EQ(alive(troll, 2, N), k.trolls);
        EXPECT_EQ(com[c].hostord, k.after);
        EXPECT_EQ(kingdom[N].treasury[EARTH], k.earth);
        // When nothing was summoned the spell must not have been started either; a cast that made
        // no trolls would still log this line.
        if (!k.trolls) EXPECT_EQ(log.find("Labspell:"), std::string::npos) << log;
    }
}

TEST_F(Rituals, ItemRitualsAreCastForFree)
{
    const int animals = sp("Summon Animals"), teleport = sp("Teleport");
    // Nobody learns the spell here; the right to cast comes from the item carried. Such casts are
    // free, even every month. An order refused for its price or the mage's level keeps its code
    // 60, while an order for a spell neither known nor held is cleared.
    struct Case {
        const char *what;
        int item, code, gems, spell;
        const char *spellname;  // the item's spell, when changed
        bool cast;
        int after;
    } cases[] = {
        {"Horn of the Wild, every month, no gems", HORN, 60, 0, animals, nullptr, true, 60},
        {"Horn of the Wild, once", HORN, 9, 0, animals, nullptr, true, 0},
        {"the Gate Stone", GATESTONE, 9, 0, teleport, nullptr, true, 0},
        {"an item ritual of four gems or more", GATESTONE, 60, 0, sp("10 Trolls"), "10 Trolls", false, 60},
        {"an item ritual paid by a mage too weak for it", GATESTONE, 60, 3, sp("10 Trolls"), "10 Trolls", false, 60},
        {"an item's spell not held", 0, 60, 0, animals, nullptr, false, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        // Gives the stone the case's spell, or its own again, so a change made by one case does
        // not reach the next.
        item[GATESTONE].spell1 = k.spellname ? k.spellname : "Teleport";
        int c = mage(N, 2);  // no paths: the level test is skipped for no gems
        if (k.item) com[c].items[0] = int16_t(k.item);
        order(c, k.code, k.spell, k.gems, 5);
        host_c();
        std::string log = logtext();
        EXPECT_EQ(log.find("Labspell:") != std::string::npos, k.cast) << log;
        EXPECT_EQ(com[c].hostord, k.after);
        for (int p = 0; p < 8; p++) EXPECT_EQ(kingdom[N].treasury[p], 100) << "nothing is paid";
        // Both refused item cases name a spell that costs 12. With no gems the level test is
        // skipped and the price refuses it; with 3 gems the level test runs first and stops the
        // pathless mage.
        if (k.item && !k.cast)
            EXPECT_NE(log.find(k.gems ? "  Mage0 is too low level\n" : "  Mage0 is casting too cheaply\n"),
                      std::string::npos);
    }
    // The item table is shared by the whole process, so the stone gets its spell back for the
    // tests that follow.
    item[GATESTONE].spell1 = "Teleport";
}

// After a monthly site search is cast, the order is aimed anew for next month. With province 7 as
// the nation's own, the target moves from 4 to 7 and two gems are paid, 100 - 2 = 98. With no
// province to search, the order is cleared, the target becomes -1 and nothing is paid.
TEST_F(Rituals, AMonthlySiteSearchFindsItsNextTarget)
{
    const int probe = sp("Arcane Probing");
    for (bool own : {true, false}) {
        SCOPED_TRACE(own ? "a province of its own to search" : "nothing to search");
        world();
        learn(N, probe);
        int c = mage(N, 2, {{ASTRAL, 1}});
        if (own) holds(7, N);
        order(c, 60, probe, 2, 4);
        host_c();
        EXPECT_NE(logtext().find("ritualtarget spl340 (Arcane Probing)\n"), std::string::npos);
        EXPECT_EQ(com[c].hostord, own ? 60 : 0);
        EXPECT_EQ(com[c].hosta3, own ? 7 : -1);
        EXPECT_EQ(kingdom[N].treasury[ASTRAL], own ? 98 : 100);
        EXPECT_EQ(logtext().find("  no good target found\n") != std::string::npos, !own);
    }
}

TEST_F(Rituals, TheWalkDirectionIsThePhasesFirstDraw)
{
    // Two casters alike but for their gems: the walk decides who pays first,
    // and so who still finds gems for next month.
    const int trolls = sp("10 Trolls");
    for (bool down : {true, false}) {
        SCOPED_TRACE(down ? "from the highest down" : "from 0 up");
        world();
        learn(N, trolls);
        // Enough for exactly one renewal at 12 gems, so whichever mage is visited first keeps his
        // order and the other loses it.
        kingdom[N].treasury[EARTH] = 12;
        int a = mage(N, 2, {{EARTH, 3}, {NATURE, 1}});
        int b = mage(N, 3, {{EARTH, 3}, {NATURE, 1}});
        order(a, 60, trolls, 12);
        order(b, 60, trolls, 12);
        // Puts the generator in a state whose first draw out of 100 is below 50, or at least 50.
        // This comes last before the phase, because a draw made in between would use up the one
        // sought.
        ASSERT_TRUE(draws::seek({down ? draws::lt(100, 50) : draws::ge(100, 50)}));
        host_c();
        // a was made first and has the lower number. Walking down reaches b first, so b pays and a
        // is cleared; walking up does the opposite.
        EXPECT_EQ(com[a].hostord, down ? 0 : 60);
        EXPECT_EQ(com[b].hostord, down ? 60 : 0);
        EXPECT_EQ(kingdom[N].treasury[EARTH], 0);
    }
}

// A teleporter arriving in an empty foreign province queues a spell battle there. The log shows -1
// on the pass that takes the province and 0 on the pass that finds nothing left to settle, which
// ends that entry.
TEST_F(Rituals, RitualsCauseSpellBattlesInQueueOrder)
{
    const int teleport = sp("Teleport");
    holds(1, N);
    learn(N, teleport);
    int a = mage(N, 1, {{ASTRAL, 3}});
    order(a, 9, teleport, 3, 5);
    host_c();
    std::string log = logtext();
    EXPECT_EQ(unit[body(a)].lnr, 5);
    EXPECT_EQ(land[5].owner, N);
    EXPECT_EQ(count(log, "Resolve spell battle"), 2) << log;
    // Searching for the 0 line from the -1 line onward proves their order as well as their
    // presence.
    size_t first = log.find("Resolve spell battle 5 -1\n");
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find("Resolve spell battle 5 0\n", first), std::string::npos) << log;
    EXPECT_NE(told(N).find("We have now taken control of the province Land5. Our forces met no resistance.\n\n"),
              std::string::npos)
        << told(N);
    EXPECT_EQ(spellbattlecaster, -1) << "each battle takes the caster's nation back";

    // Queued twice, the province is visited twice: the second finds it
    // quiet.
    world();
    // world() starts afresh, so the province taken in the first half is foreign again and both
    // mages have somewhere to go.
    holds(1, N);
    learn(N, teleport);
    a = mage(N, 1, {{ASTRAL, 3}});
    int b = mage(N, 1, {{ASTRAL, 3}});
    order(a, 9, teleport, 3, 5);
    order(b, 9, teleport, 3, 5);
    host_c();
    log = logtext();
    EXPECT_EQ(count(log, "Resolve spell battle 5 -1\n"), 1) << log;
    // The first entry takes the province and then finds it quiet; the second finds it quiet at
    // once. That makes one -1 and two 0 lines.
    EXPECT_EQ(count(log, "Resolve spell battle 5 0\n"), 2) << log;
    EXPECT_EQ(unit[body(b)].lnr, 5);
}

TEST_F(Rituals, AFullQueueDropsFurtherBattles)
{
    const int teleport = sp("Teleport");
    learn(N, teleport);
    // One caster more than the queue can hold, all aimed at the same province. They cast once, so
    // the treasury does not limit how many succeed.
    for (int i = 0; i < 101; i++) order(mage(N, 1, {{ASTRAL, 3}}), 9, teleport, 3, 5);
    host_c();
    std::string log = logtext();
    EXPECT_EQ(count(log, "***** Warning: no room for the spell battle in province 5\n"), 1);
    EXPECT_EQ(count(log, "Resolve spell battle 5 0\n"), 100) << "each of the hundred entries visited";
    // Only the battle entry is dropped: the mage whose entry found no room has still arrived, so
    // all 101 stand in province 5.
    EXPECT_EQ(alive(-1, 5, N), 101) << "the cast itself is not lost";
}

// An entry is resolved again and again until its province is quiet. Three militia of another
// nation wait at the target, so the taking of the province and at least one battle come before the
// quiet pass.
TEST_F(Rituals, ATeleporterIntoAnArmyFightsUntilTheProvinceIsQuiet)
{
    const int teleport = sp("Teleport");
    learn(N, teleport);
    int a = mage(N, 1, {{ASTRAL, 3}});
    order(a, 9, teleport, 3, 5);
    force(FOE, 5, MILITIA, 3);
    host_c();
    std::string log = logtext();
    int fought = count(log, "Resolve spell battle 5 ");
    EXPECT_GE(fought, 2) << log;
    // The last pass logged must be a quiet one, and the next check makes it the only one: the loop
    // stops at the first 0 and does not stop before it.
    EXPECT_EQ(log.rfind("Resolve spell battle 5 "), log.rfind("Resolve spell battle 5 0\n")) << log;
    EXPECT_EQ(log.find("Resolve spell battle 5 0\n"), log.rfind("Resolve spell battle 5 0\n")) << log;
    // The empty fortress falls to him first; then the army standing there
    // attacks him.
    size_t taken = log.find("Resolve spell battle 5 -1\n");
    ASSERT_NE(taken, std::string::npos) << log;
    // Nation 2, the army already there, is the attacker, and the newly arrived mage of nation 1
    // defends. The search starts at the takeover because the battle has to follow it.
    EXPECT_NE(log.find("host_battle att 2 def 1\n", taken), std::string::npos) << log;
    EXPECT_GE(fought, 3) << log;
}

TEST_F(Rituals, TargetChecksRefuseEachWrongProvince)
{
    const int trolls = sp("10 Trolls");
    // set edits the spell's row or province 5 before stc is asked. The same spell row serves every
    // case, and only the restrictions put on it differ.
    struct Case {
        const char *what;
        std::function<void(spellrow &)> set;
        int lnr;
        const char *refusal;  // null: accepted; "" refused without a word
    } cases[] = {
        {"an ordinary province", [](spellrow &) {}, 5, nullptr},
        {"no province", [](spellrow &) {}, 0, ""},
        {"past the map", [](spellrow &) {}, 13, ""},
        {"under water", [](spellrow &) { geo[5].spec = GEO_SEA; }, 5, "You can not choose an underwater province"},
        {"under water for a spell that may", [](spellrow &s) {
             // The same sea province as in the case before, now accepted because of the extra bit
             // in the spell's spec.
             geo[5].spec = GEO_SEA;
             s.spec |= 0x10000000;
         }, 5, nullptr},
        {"above the surface", [](spellrow &s) { s.spec |= 0x2000000; }, 5,
         "You can not choose a province above the surface"},
        {"not a forest", [](spellrow &s) { s.fxid[0] = 401, s.fxval[0] = 0x80; }, 5, "That province is not a forest."},
        {"a forest", [](spellrow &s) {
             // Other terrain beside the one asked for does not matter.
             s.fxid[0] = 401, s.fxval[0] = 0x80;
             geo[5].spec = GEO_FOREST | GEO_MOUNTAIN;
         }, 5, nullptr},
        {"a terrain missing", [](spellrow &s) {
             // The mask asks for two terrain bits and the mountain supplies only part of it, so
             // the province is refused with the general message and not the one about forests.
             s.fxid[0] = 401, s.fxval[0] = 0x30;
             geo[5].spec = GEO_MOUNTAIN;
         }, 5, "Wrong terrain in target province."},
        {"an enemy province", [](spellrow &s) { s.fxid[0] = 403, s.fxval[0] = 1; }, 5,
         "You can not choose an enemy province"},
        {"an own province", [](spellrow &s) {
             s.fxid[0] = 403, s.fxval[0] = 1;
             holds(5, N);
         }, 5, nullptr},
        {"an inland province for a tidal wave", [](spellrow &s) { strcpyn(s.name, "Tidal Wave", NAMELEN); }, 5,
         "You must choose a coastal province"},
        {"outside the Sovrant", [](spellrow &s) { s.effect = 10078; }, 5, "That province is not under your sovrant."},
        {"inside the Sovrant", [](spellrow &s) {
             s.effect = 10078;
             land[5].sovnation = N;
         }, 5, nullptr},
        {"no friendly laboratory", [](spellrow &s) {
             // A laboratory alone is not enough; the next case also gives the castle to the
             // caster's nation, and then the province is accepted.
             s.effect = 10080;
             land[5].lab = 1;
         }, 5, "The destination must contain a friendly lab"},
        {"a friendly laboratory", [](spellrow &s) {
             s.effect = 10080;
             land[5].lab = 1;
             land[5].castle = N;
         }, 5, nullptr},
        {"a faery trod out of the woods", [](spellrow &s) { s.effect = 10079; }, 5, "That province is not a forest."},
        {"a lure into no forest", [](spellrow &s) { s.effect = 10094; }, 5, "That province is not a forest."},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        memcpy(spell, magic->spells, sizeof spell);
        // Clears overlord and laboratory in all twelve provinces, so a case about either starts
        // from none. Province 13 is thus the first number past the map.
        for (int l = 1; l <= 12; l++) land[l].sovnation = -1, land[l].lab = 0;
        int c = mage(N, 2);
        k.set(spell[trolls]);
        // With a last argument of 0 the check is silent; with 1 it prints the reason. The answer
        // must be the same both ways: the province itself if accepted, -1 if not.
        EXPECT_EQ(stc(c, trolls, k.lnr, 0), k.refusal ? -1 : k.lnr);
        testing::internal::CaptureStdout();
        int r = stc(c, trolls, k.lnr, 1);
        std::string shown = testing::internal::GetCapturedStdout();
        EXPECT_EQ(r, k.refusal ? -1 : k.lnr);
        // An empty refusal means the number is no province at all: it is rejected with nothing
        // printed, just as an accepted target prints nothing.
        if (k.refusal && k.refusal[0]) EXPECT_NE(shown.find(k.refusal), std::string::npos) << shown;
        else EXPECT_EQ(shown, "");
    }
    EXPECT_EXIT(stc(-1, trolls, 5, 0), testing::ExitedWithCode(1), "stc: bad cnr");
    com[7].unr = -1;
    EXPECT_EXIT(stc(7, trolls, 5, 0), testing::ExitedWithCode(1), "stc: bad u");
}

// ritualtarget picks the province a monthly site search should go to next. The checks build on one
// another: each changes the world a little more and takes away the previous answer or a rule it
// depended on.
TEST_F(Rituals, ASiteSearchAimsAtTheLeastSearchedOwnProvince)
{
    const int probe = sp("Arcane Probing");  // astral: damage 4
    int c = mage(N, 2, {{ASTRAL, 1}});
    EXPECT_EQ(ritualtarget(N, c, probe), -1) << "no province of its own";
    for (int l : {3, 6, 9}) holds(l, N);
    // Provinces 6 and 9 are still unsearched, so 3 is passed over and the lower of the two is
    // chosen.
    land[3].searched[N][ASTRAL] = 1;  // searched already
    EXPECT_EQ(ritualtarget(N, c, probe), 6);
    // A castle held by another nation rules out province 6, and two sites already found keep 9 out
    // of the first pass. That leaves 3, searched only to level 1.
    land[6].castle = FOE;             // besieged
    land[9].site[0] = LIBRARY;
    land[9].site[1] = LIBRARY;
    land[9].sitefound[0] = land[9].sitefound[1] = 1;  // two found
    EXPECT_EQ(ritualtarget(N, c, probe), 3) << "the second pass takes a province searched below 4";
    // At level 4 the probe has nothing more to find in province 3, so the choice falls to 9 in
    // spite of its two known sites.
    land[3].searched[N][ASTRAL] = 4;
    EXPECT_EQ(ritualtarget(N, c, probe), 9);
    geo[9].spec = GEO_SEA;  // the probe may aim under water
    EXPECT_EQ(ritualtarget(N, c, probe), 9);
    // Without its spec bits the spell may no longer aim under water, and 9, the last candidate, is
    // refused.
    spell[probe].spec = 0;
    EXPECT_EQ(ritualtarget(N, c, probe), -1) << "the target check counts";
    EXPECT_EQ(ritualtarget(N, c, sp("10 Trolls")), -1) << "only a site search aims";
    EXPECT_EQ(ritualtarget(N, c, 0), -1);
    // A bad nation or commander number gives -1 here, where ccls and stc end the program.
    EXPECT_EQ(ritualtarget(-1, c, probe), -1);
    EXPECT_EQ(ritualtarget(N, -1, probe), -1);
}

// bfxspell goes from a battlefield effect's number to the spell that causes it: the row whose
// effect is 81 and whose damage is that number, or 0 if there is none.
TEST_F(Rituals, BattlefieldEffectsNameTheirSpells)
{
    EXPECT_EQ(bfxspell(6), sp("Heat from Hell"));
    EXPECT_EQ(bfxspell(77), sp("Darkness"));
    EXPECT_EQ(bfxspell(31999), 0);
    int end = countspells();
    // Row 3 is made into such a spell for a number that the check above showed to be unused, so
    // the answer can only come from this row.
    spell[3].effect = 81;
    spell[3].damage = 31999;
    EXPECT_EQ(bfxspell(31999), 3);
    spell[3].effect = 10081;
    EXPECT_EQ(bfxspell(31999), 0) << "a global enchantment of that id is not a battle effect";
    // Makes sure the row written next, one past the end row, still lies inside the table.
    ASSERT_LT(end + 1, MAXSPELL);
    spell[end + 1].effect = 81;
    spell[end + 1].damage = 31999;
    EXPECT_EQ(bfxspell(31999), 0) << "the search ends at the end row";
}

}  // namespace

namespace {

// One seed, four provinces: a monthly summoner, a teleporter into a foe's
// domed province and a walker of the paths of death. Every draw of the
// phase decides something here, so any draw moved shows.
class RitualSeed : public RitualWorld {
public:
    // Commander numbers, -1 until build has made the mages. They are made in this order, and the
    // expected log relies on them being 0, 1 and 2.
    int summoner = -1, teleporter = -1, walker = -1;
    void build()
    {
        world();
        // Shrinks the map to four provinces joined in a ring: 1 borders 4 and 2, and 4 borders 3
        // and 1.
        nbrlands = 4;
        for (int l = 1; l <= 4; l++) {
            geo[l].nbor[0] = int16_t(l == 1 ? 4 : l - 1);
            geo[l].nbor[1] = int16_t(l == 4 ? 1 : l + 1);
        }
        holds(1, N);
        holds(2, N);
        holds(3, FOE);
        // Two protections over province 3, both belonging to the foe. The order of adding matters,
        // as the test expects to find them in slots 0 and 1 afterwards.
        for (int id : {62, 64}) ench[addench(id, 3, -1, 10)].nation = FOE;
        const int trolls = sp("10 Trolls"), teleport = sp("Teleport"), stygian = sp("Stygian Paths");
        for (int s : {trolls, teleport, stygian}) learn(N, s);
        summoner = mage(N, 1, {{EARTH, 3}, {NATURE, 1}});
        order(summoner, 60, trolls, 12);
        // Thirty hit points leave room to survive what he meets, so the damage can be read from
        // what remains.
        teleporter = mage(N, 2, {{ASTRAL, 3}}, 30);
        order(teleporter, 9, teleport, 3, 3);
        walker = mage(N, 1, {{5, 4}}, 30);
        // Four militia follow the walker, enough that some can be lost on the way while others
        // arrive.
        int s = givesquad(walker, 0);
        for (int i = 0; i < 4; i++) newtroop(MILITIA, N, 1, s, 10);
        order(walker, 9, stygian, 6, 4);
        force(FOE, 3, MILITIA, 2);
        seedrnd(2026);
    }
};

TEST_F(RitualSeed, OneSeedGivesTheseCastsAndBattles)
{
    build();
    // Replaces the seed set at the end of build. The starting state is then kept, so that the
    // draws made by the phase can be counted at the end.
    seedrnd(2049);
    rngstaterec from = rngstate;
    host_c();
    std::string log = logtext();

    // The walk went up: the summoner first, the walker last; the only
    // spell battle finds no one to fight the foe in his own province. (A
    // battle fought would seed the generator afresh.)
    size_t m = log.find("  com0(Mage0) is casting spell 400(10 Trolls) (a2=12, a3=0)\n");
    size_t t = log.find("  com1(Mage1) is casting spell 300(Teleport) (a2=3, a3=3)\n");
    size_t w = log.find("  com2(Mage2) is casting spell 305(Stygian Paths) (a2=6, a3=4)\n");
    ASSERT_NE(m, std::string::npos) << log;
    EXPECT_LT(m, t);
    EXPECT_LT(t, w);
    // The monthly line follows directly on the cast: the summoner pays for next month at once,
    // before the next caster's turn.
    EXPECT_NE(log.find("Labspell: Mage0 casts 10 Trolls\nmonthly 400\n"), std::string::npos);
    EXPECT_NE(log.find("Labspell: Mage2 casts Stygian Paths\nhost_battle att -1 def 2\nResolve spell battle 3 0\n"),
              std::string::npos)
        << log;
    EXPECT_EQ(count(log, "Resolve spell battle"), 1);

    // The trolls came and the summoner paid for next month; the frost
    // dome let the teleporter through with 10 hit points lost, the warding
    // stopped him; the walker lost two of his four and 11 hit points.
    EXPECT_EQ(alive(spell[sp("10 Trolls")].damage, 1, N), 10);
    EXPECT_EQ(com[summoner].hostord, 60);
    EXPECT_EQ(kingdom[N].treasury[EARTH], 88);
    // Still in province 2, where he began, with 30 - 10 = 20 hit points. His order is spent
    // although the spell was stopped.
    EXPECT_EQ(unit[body(teleporter)].lnr, 2);
    EXPECT_EQ(unit[body(teleporter)].hp, 20);
    EXPECT_EQ(com[teleporter].hostord, 0);
    EXPECT_EQ(unit[body(walker)].lnr, 4);
    EXPECT_EQ(unit[body(walker)].hp, 19);
    EXPECT_EQ(alive(MILITIA, 4, N), 2);
    EXPECT_EQ(com[walker].hostord, 0);
    // The two militia and one more unit that force brought along, all unharmed, and both
    // enchantments still stand.
    EXPECT_EQ(alive(-1, 3, FOE), 3);
    EXPECT_EQ(land[3].owner, FOE);
    EXPECT_EQ(findench(62, 3, -1), 0);
    EXPECT_EQ(findench(64, 3, -1), 1);

    // highestmsg is the last index used, so 4 means five messages, as many as the table below
    // holds.
    ASSERT_EQ(highestmsg, 4);
    // Messages in the order they were written. value is the commander's number for a message about
    // a commander and the province's number for a report from a province. The foe gets one report
    // for each dome the teleporter met.
    const struct {
        int to, kind, value;
        const char *text;
    } want[] = {
        {N, MSG_COM, summoner, "Mage0 has cast 10 Trolls.\n\n"},
        {N, MSG_COM, teleporter,
         "Mage1 has cast Teleport.\n\nMage1 was hit by a powerful frost blast shortly after casting the spell  but "
         "Mage1 survived.\n\nThe spell was destroyed by a dome that protects the province of Land3."},
        {FOE, MSG_LAND, 3,
         "A report from Land3\n\nA spell has been cast at the Frost Dome which in turn blasted the enemy spell "
         "caster with frost. However the enemy spell caster survived the attack."},
        {FOE, MSG_LAND, 3, "A report from Land3\n\nA hostile spell has been stopped by the astral dome."},
        {N, MSG_COM, walker,
         "Mage2 has cast Stygian Paths.\n\n2 units were lost during the journey through the realm of death."},
    };
    for (int i = 0; i < 5; i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(mess[i].recipient, want[i].to);
        EXPECT_EQ(mess[i].kind, want[i].kind);
        EXPECT_EQ(mess[i].value[0], want[i].value);
        EXPECT_EQ(std::string(mess[i].text), want[i].text);
    }

    EXPECT_EQ(rngstate.index, 125);
    EXPECT_EQ(rngstate.shift, 2);
    EXPECT_EQ(rngstate.xorw, 0u);
    // The phase made exactly 124 draws. One added, removed or moved changes this count, the
    // generator's position or one of the outcomes above.
    EXPECT_EQ(draws::since(from), 124);
}

}  // namespace
