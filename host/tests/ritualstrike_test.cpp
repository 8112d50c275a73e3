// Rituals that strike a province's army or the province itself: each
// effect's forms and reports, the defender it falls on, and the province's
// walls, fortress, people, sites, corpses and called events.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/content/fort.h"
#include "core/content/site.h"
#include "core/rules/building.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "host/events/events.h"
#include "host/magic/labspell.h"
#include "host/tests/draws.h"
#include "host/tests/ritualworld.h"

namespace {

constexpr int S = 1100;  // the row the tests write their spell to
constexpr int TARGET = 5;

// The fixture adds to the ritual world one caster, one enemy province and one spell row rewritten
// by each test. SetUp runs once per test, so a test that loops over a table calls fresh() for
// every case. The usual order is fresh(), then the province and its army, then ritual(), then a
// sought draw if the case needs one, then cast(), and last the reports.
class Strike : public RitualWorld {
public:
    // Index into com, not unit; a test that moves the caster goes through body(caster). It is
    // replaced at each fresh().
    int caster = -1;
    // The first world is ready when a test begins, so a test that needs no second one starts
    // straight with ritual().
    void SetUp() override
    {
        RitualWorld::SetUp();
        fresh();
    }
    void fresh()
    {
        world();
        // This is the index of the last event in use, so -1 stands for an empty list and the first
        // event lands at 0.
        hghspellevent = -1;
        caster = mage(N, 2, {{0, 1}, {4, 2}});
        // Owner and castle holder are the same nation by default, so there is one clear defender;
        // FireballsFallOnTheDefender sets the two apart.
        land[TARGET].owner = land[TARGET].castle = FOE;
    }
    // The spell of the test: effect, amount, count and special bits.
    static void ritual(int effect, int damage, int count = 1, int spec = 0)
    {
        spellrow &s = spell[S];
        // The whole row is cleared first, so nothing set by an earlier ritual() in the same test
        // carries over into the next spell.
        s = spellrow{};
        snprintf(s.name, sizeof s.name, "%s", "Strike");
        s.researchlevel = 0;
        s.path[0] = 0;
        // The cleared row holds 0 here, which would name path 0, a real path; -1 leaves the spell
        // with one path only.
        s.path[1] = -1;
        s.effect = int16_t(effect);
        s.damage = damage;
        s.nreff = int16_t(count);
        s.spec = spec;
    }
    // The target travels in the commander's order field hosta3, as an order from a turn would
    // carry it. The number is not checked here, so a test can pass a province that does not exist.
    void cast(int target = TARGET)
    {
        com[caster].hosta3 = target;
        castlabspell(caster, S, 1);
    }
    // The caster's report after its first line.
    std::string said() const
    {
        // A report opens with a line such as "Mage0 has cast Strike." and a blank line. Cutting
        // after the first ".\n\n" leaves the result and the "|" that told() puts after a message,
        // so a cast with nothing more to say gives just "|". Text without that opening comes back
        // whole, which makes a failed comparison show it.
        std::string t = told(N);
        size_t at = t.find(".\n\n");
        return at == std::string::npos ? t : t.substr(at + 3);
    }
    // All n units share one new type, and the type is returned so that a test can find them again
    // among all units. They start at the full hp of the type, so any lower value afterwards is a
    // wound from the spell.
    int army(int owner, int n, int hp, int lnr = TARGET)
    {
        int t = newtype(hp);
        for (int i = 0; i < n; i++) newunit(t, owner, lnr, hp);
        return t;
    }
};

// The amount is added to the walls and the sum is kept between 0 and the fortress's own strength:
// 50 - 80 gives 0, a breach, 50 - 20 gives 30, and 50 + 500 stops at the top.
TEST_F(Strike, WallsCrumble)
{
    struct Case {
        const char *name;
        // A fort of 0 or below is no target and its walls must stay as they were. In left, -1 asks
        // for the full strength, worked out after the cast.
        int fort, walls, damage, left;
        const char *report;
    } cases[] = {
        {"no fortress", 0, 0, -10, 0, "The spell did not find a suitable target fortification and was ineffectual.|"},
        {"one being built", -2, 0, -10, 0,
         "The spell did not find a suitable target fortification and was ineffectual.|"},
        {"more than the walls hold", 1, 50, -80, 0,
         "The fortification in this province was temporarily breached by the spell.|"},
        {"the gate holds", 1, 50, -20, 30, "The fortification was heavily damaged but the gate still holds.|"},
        {"never above the fortress's own", 1, 50, 500, -1,
         "The fortification was heavily damaged but the gate still holds.|"},
    };
    for (const Case &c : cases) {
        fresh();
        land[TARGET].fort = int8_t(c.fort);
        land[TARGET].walls = int16_t(c.walls);
        ritual(10070, c.damage);
        cast();
        // The 1 is the fortress type used by each case that has a standing fortress; a case with
        // another type would need its own number here.
        int left = c.left >= 0 ? c.left : fortdef(1, TARGET);
        EXPECT_EQ(land[TARGET].walls, c.fort > 0 ? left : c.walls) << c.name;
        EXPECT_EQ(said(), c.report) << c.name;
        if (c.fort > 0)
            EXPECT_EQ(told(FOE), "Suddenly the fortress in Land5 started to shatter and sharp shards of stone flew all "
                                 "over the place. Both the castle and its inhabitants have been damaged. 0 of our units "
                                 "were killed and 0 were wounded.|")
                << c.name;
    }
}

// The spell's amount is the fortress type to raise, here 20. Only a province whose fort is exactly
// 0 takes it: a standing fortress (12) and one under construction (-1) both refuse and keep their
// value.
TEST_F(Strike, AFortressIsRaised)
{
    struct Case {
        const char *name;
        int fort;
        bool sea, seaonly;
        const char *report;
        int after;
    } cases[] = {
        {"raised at once", 0, false, false, "A Fortress was created in Land5.|", 20},
        {"one there already", 12, false, false, "The spell failed for some unknown reason.|", 12},
        {"one being built", -1, false, false, "The spell failed for some unknown reason.|", -1},
        {"a sea fortress on land", 0, false, true, "|", 0},
        {"a sea fortress at sea", 0, true, true, "A Fortress was created in Land5.|", 20},
    };
    for (const Case &c : cases) {
        fresh();
        land[TARGET].fort = int8_t(c.fort);
        if (c.sea) geo[TARGET].spec = GEO_SEA;
        // The special bit limits the spell to the sea. On land such a cast changes nothing and
        // adds no line of its own, hence the bare "|" in the table.
        ritual(10063, 20, 1, c.seaonly ? 0x2000000 : 0);
        cast();
        EXPECT_EQ(land[TARGET].fort, c.after) << c.name;
        std::string want = c.report;
        // The name in the table is only a placeholder for the two successes: the expected text is
        // built from the fortress content, so renaming type 20 does not break the test. A raised
        // fortress also starts with full walls.
        if (c.after == 20 && c.fort == 0) {
            want = std::string("A ") + fort[20].name + " was created in Land5.|";
            EXPECT_EQ(land[TARGET].walls, fortdef(20, TARGET)) << c.name;
        }
        EXPECT_EQ(said(), want) << c.name;
    }
}

// Both corpse counters feed the ravens, together or alone, and both are emptied. The yield does
// not grow in step with the dead: one corpse gives 1 gem, while 100, 101 and 122 each give 4.
TEST_F(Strike, TheRavensHarvest)
{
    struct Case {
        int corpses0, corpses1, gems;
        const char *report;
    } cases[] = {
        {0, 0, 0, "The ravens did not find any corpses to feed on and none of them returned.|"},
        {60, 40, 4, "The ravens found plenty of corpses to feed on and returned in order to be harvested for 4 death "
                    "gems.|"},
        {1, 0, 1, "The ravens found plenty of corpses to feed on and returned in order to be harvested for 1 death "
                  "gems.|"},
        {101, 0, 4, "The ravens found plenty of corpses to feed on and returned in order to be harvested for 4 death "
                    "gems.|"},
        {0, 122, 4, "The ravens found plenty of corpses to feed on and returned in order to be harvested for 4 death "
                    "gems.|"},
    };
    for (const Case &c : cases) {
        fresh();
        land[TARGET].corpses[0] = int16_t(c.corpses0);
        land[TARGET].corpses[1] = int16_t(c.corpses1);
        // The gain is measured as a difference, so the test does not depend on what the treasury
        // holds in a new world.
        int before = kingdom[N].treasury[5];
        ritual(10075, 0);
        cast();
        EXPECT_EQ(kingdom[N].treasury[5] - before, c.gems) << c.corpses0 << "+" << c.corpses1;
        EXPECT_EQ(land[TARGET].corpses[0], 0);
        EXPECT_EQ(land[TARGET].corpses[1], 0);
        EXPECT_EQ(said(), c.report);
    }
}

TEST_F(Strike, SitesAreSearched)
{
    // Two unfound fire sites and an earth one; a found fire site.
    std::vector<int> fire, earth;
    // Site numbers are looked up in the content rather than written down. The scan stops once it
    // has three fire sites and one earth site, or at the end of the table.
    for (int s = 1; s < MAXSITE && site[s].path != ENDPATH && (fire.size() < 3 || earth.empty()); s++) {
        if (site[s].path == 0 && site[s].level <= 9) fire.push_back(s);
        if (site[s].path == 3 && site[s].level <= 9 && earth.empty()) earth.push_back(s);
    }
    // These must stop the test, since the cases below index fire[2] and earth[0].
    ASSERT_GE(fire.size(), 3u);
    ASSERT_EQ(earth.size(), 1u);
    // The spell's amount selects the path to search, and 51 takes every path placed here: two fire
    // sites and one earth site make 3. Path 1 has no site in the province, so it finds none.
    struct Case {
        int path;
        const char *report;
    } cases[] = {
        {0, "2 new magic sites were found in Land5.|"},
        {3, "1 new magic sites was found in Land5.|"},
        {51, "3 new magic sites were found in Land5.|"},
        {1, "No new magic sites were found in Land5.|"},
    };
    for (const Case &c : cases) {
        fresh();
        landrec &l = land[TARGET];
        const int sites[4] = {fire[0], fire[1], earth[0], fire[2]};
        for (int i = 0; i < 4; i++) l.site[i] = int16_t(sites[i]), l.sitefound[i] = 0;
        // The third fire site is already known, so a fire search reports 2 and not 3.
        l.sitefound[3] = 1;
        ritual(10048, c.path);
        cast();
        EXPECT_EQ(said(), c.report) << c.path;
    }
}

TEST_F(Strike, EventsCalledForth)
{
    // For this effect the amount is the number of the event, stored with the target province for
    // later handling.
    ritual(10042, 3);
    cast();
    ASSERT_EQ(hghspellevent, 0);
    EXPECT_EQ(spellevents[0].lnr, TARGET);
    EXPECT_EQ(spellevents[0].event, 3);
    // Index 99 is the last of 100 places. Setting it directly makes the list count as full without
    // a hundred casts.
    hghspellevent = 99;
    cast();
    EXPECT_EQ(hghspellevent, 99) << "at most 100";
    // Provinces run from 1 to nbrlands, so these two targets lie just outside either end.
    cast(0);
    cast(nbrlands + 1);
    EXPECT_EQ(hghspellevent, 99) << "no province";
}

// One point of population is ten people and yields up to five units. With 100 points and an amount
// of 300, n is 300, 60 points are taken and 300 * 2 / 35 = 17 are converted. That leaves 283
// madmen, and 600 - 300 - 17 = 283 dead. With 20 points, n is held to 100: 5 converted, 95 mad, 95
// dead and no population left.
TEST_F(Strike, ThePeopleAreImprinted)
{
    struct Case {
        const char *name;
        int pop, damage;
        bool sea;
    } cases[] = {
        {"on land", 100, 300, false},
        {"at sea", 100, 300, true},
        {"fewer people than the spell takes", 20, 300, false},
    };
    for (const Case &c : cases) {
        fresh();
        land[TARGET].pop = int16_t(c.pop);
        if (c.sea) geo[TARGET].spec = GEO_SEA;
        ritual(10092, c.damage);
        // The divisor 30 + 5; no second priest.
        ASSERT_TRUE(draws::seek({draws::eq(6, 5), draws::ge(10, 9)}));
        cast();
        int n = std::min(c.damage, c.pop * 5), level = 2;
        int converted = n * level / 35;
        // Land and sea give the same numbers and differ only in the unit types that appear. The
        // single unit of the third type comes on top of n and is not in the report's counts.
        EXPECT_EQ(land[TARGET].pop, c.pop - n / 5) << c.name;
        EXPECT_EQ(alive(c.sea ? 1007 : 962, TARGET, N), n - converted) << c.name;
        EXPECT_EQ(alive(c.sea ? 1008 : 217, TARGET, N), converted) << c.name;
        EXPECT_EQ(alive(c.sea ? 1009 : 963, TARGET, N), 1) << c.name;
        EXPECT_EQ(said(), std::to_string(converted) + " people were successfully converted, " +
                              std::to_string(10 * (n / 5) - n - converted) + " died and " +
                              std::to_string(n - converted) + " were left as raving madmen.|")
            << c.name;
    }
    // An empty province ends the spell before any conversion, with a report of its own.
    fresh();
    land[TARGET].pop = 0;
    ritual(10092, 300);
    cast();
    EXPECT_EQ(said(), "There were no people left in Land5 to assimilate.|");
}

TEST_F(Strike, FireballsFallOnTheDefender)
{
    struct Case {
        const char *name;
        // Where the caster's nation owns the land, the blow passes to the castle holder. Otherwise
        // the owner's army takes it, even when another nation holds the castle.
        int owner, castle, hurt;  // hurt: whose army is struck
    } cases[] = {
        {"the owner's", FOE, FOE, FOE},
        {"the castle holder's where the caster owns", N, 3, 3},
        {"the owner's while he besieges", FOE, 3, FOE},
    };
    for (const Case &c : cases) {
        fresh();
        land[TARGET].owner = int8_t(c.owner);
        land[TARGET].castle = int8_t(c.castle);
        int t = army(c.hurt, 40, 100);
        // A second army of another nation stands in the same province and must come through
        // untouched. In the siege case it belongs to the castle holder, which shows that only one
        // side is struck.
        int other = army(c.hurt == FOE ? 3 : FOE, 10, 100);
        ritual(10041, 10);
        cast();
        int hit = 0;
        for (int u = 0; u <= highestunit; u++) {
            if (unit[u].type == t && unit[u].hp < 100) hit++;
            if (unit[u].type == other) EXPECT_EQ(unit[u].hp, 100) << c.name;
        }
        // A hit may do no harm: the report counts at least the wounded.
        std::string foe = told(c.hurt);
        const std::string head = "A report from Land5\n\nSuddenly a storm of fireballs appeared out of nowhere and "
                                 "struck the army located here. ";
        // The head has to match before the count is read, because the next step reads from a
        // pointer moved past it.
        ASSERT_EQ(foe.substr(0, head.size()), head) << c.name;
        int hits = -1;
        ASSERT_EQ(sscanf(foe.c_str() + head.size(), "%d units were hit and of these 0 units were killed.|", &hits), 1);
        // The draws are not fixed here, so the count is held to a band. Each of the 40 units is
        // hit on an even chance, about 20 in all, and the limits of 5 and 35 are wide enough for
        // ordinary luck.
        EXPECT_GE(hits, hit) << c.name;
        EXPECT_LE(hits, hit + 3) << c.name;
        EXPECT_GT(hits, 5) << c.name;
        EXPECT_LT(hits, 35) << c.name;
        EXPECT_EQ(said(), "The Strike hit an army in Land5. 0 units were killed.|") << c.name;
    }
    // Nobody there.
    fresh();
    ritual(10041, 10);
    cast();
    EXPECT_EQ(said(), "The was no suitable target for the Strike. The spell struck an empty location.|");
}

TEST_F(Strike, BlizzardsAndStorms)
{
    // Cold: two more for each step of cold in the province, from the same
    // draws.
    int lost[2] = {0, 0};
    for (int cold : {0, 1}) {
        fresh();
        int t = army(FOE, 1, 100);
        land[TARGET].scale[2] = int8_t(cold ? 3 : 0);
        // The special bit turns the fireballs into a blizzard, which changes both the report and
        // the part that the province's cold plays.
        ritual(10041, 10, 1, 0x200);
        // A roll below 50 makes the single unit a sure victim. Both runs need the same rolls after
        // it, or the two losses could not be compared.
        ASSERT_TRUE(draws::seek({draws::lt(100, 50)}));
        cast();
        int u = 0;
        while (unit[u].type != t) u++;
        lost[cold] = 100 - unit[u].hp;
        EXPECT_EQ(told(FOE), "A report from Land5\n\nSuddenly an enormous blizzard appeared out of nowhere and struck "
                             "the army located here. 1 units were hit and of these 0 units were killed.|");
    }
    // The mild blow must already get through; otherwise part of the extra harm could be swallowed
    // before it showed. Then three steps of cold at two each must add exactly 6.
    EXPECT_GT(lost[0], 0);
    EXPECT_EQ(lost[1] - lost[0], 6);
    // Perpetual Storm: one in four blown off target, else cast as ever.
    for (bool off : {true, false}) {
        fresh();
        army(FOE, 1, 100);
        addench(16, -1, -1, 1000);
        ritual(10041, 10);
        // The storm's roll comes before the rolls for the units. Below 25 the spell is lost and
        // the army is never rolled for; from 25 up, a second roll below 50 is needed for the unit
        // to be hit.
        if (off) ASSERT_TRUE(draws::seek({draws::lt(100, 25)}));
        else ASSERT_TRUE(draws::seek({draws::ge(100, 25), draws::lt(100, 50)}));
        cast();
        EXPECT_EQ(said(), off ? "Mighty storms blew the Strike off target. The spell struck an empty location.|"
                              : "The Strike hit an army in Land5. 0 units were killed.|");
    }
}

TEST_F(Strike, FlameBoltsAndWhatTheCasterSees)
{
    // Four units of the defender and one bolt: 4 x 25 / 1, a sure hit.
    struct Case {
        const char *name;
        // Sight changes only what the caster learns. The defender's report tells the losses in
        // either case.
        bool seen;
        int hp;
        const char *report, *foe;
    } cases[] = {
        {"unseen", false, 100,
         "The spell struck the intended target properly, but there is currently no way of knowing what damage it "
         "caused.|",
         "1 units were hit but no one was killed.|"},
        {"seen, wounded", true, 100, "The Strike hit an army in Land5. 1 units were hit but no one was killed.|",
         "1 units were hit but no one was killed.|"},
        {"seen, killed", true, 1, "The Strike hit an army in Land5. 1 units were hit and of these 1 were killed.|",
         "1 units were hit and of these 1 units were killed.|"},
    };
    for (const Case &c : cases) {
        fresh();
        unit[body(caster)].lnr = 11;  // too far to see Land5 from
        army(FOE, 4, c.hp);
        if (c.seen) mage(N, TARGET);  // a commander of the caster's nation there sees
        // An amount of 10 wounds a unit of 100 hp and kills one of 1 hp, so hp alone decides
        // between the last two cases.
        ritual(10091, 10, 1);
        cast();
        EXPECT_EQ(said(), c.report) << c.name;
        std::string foe = told(FOE);
        EXPECT_EQ(foe.substr(0, 24), "A report from Land5\n\nSud") << c.name;
        EXPECT_NE(foe.find("Suddenly a small number of flame bolts appeared out of nowhere and struck the army located "
                           "here. " +
                           std::string(c.foe)),
                  std::string::npos)
            << c.name << foe;
    }
    // One unit, one bolt: a chance of 25, and 25 misses; nobody is told.
    fresh();
    army(FOE, 1, 100);
    mage(N, TARGET);
    ritual(10091, 10, 1);
    // The first draw picks the victim, one of one, and the second is the hit roll from 0 to 99. A
    // chance of 25 hits on 0 to 24, so 25 is the lowest miss.
    ASSERT_TRUE(draws::seek({draws::any(1), draws::eq(100, 25)}));
    cast();
    EXPECT_EQ(said(), "No one was hit by the spell.|");
    EXPECT_EQ(told(FOE), "");
}

TEST_F(Strike, TheForestLures)
{
    // The province is still plain land here, so the terrain check ends the spell before it looks
    // for an army.
    ritual(10094, 10, 3);
    cast();
    EXPECT_EQ(said(), "The spell wasn't targeted at a forest and had no effect.|");
    struct Case {
        const char *name;
        int hp;
        bool forester;
        const char *foe, *report;
    } cases[] = {
        {"lured and lost", 5, false,
         "A report from Land5\n\nParts of our army were lured in the wild forest and never seen again. 3 units went "
         "into the forest and no one has returned.|",
         "The Strike hit an army in Land5. 3 units were lured into the forest and they will never be seen again.|"},
        {"lured and back", 100, false,
         "A report from Land5\n\nParts of our army were lured into the wild forest. 3 units went into the forest but "
         "they were returned safely.|",
         "The Strike hit an army in Land5. 3 units were lured into the forest and they will never be seen again.|"},
        {"at home in the woods", 5, true, "", "No one was hit by the spell.|"},
    };
    for (const Case &c : cases) {
        fresh();
        geo[TARGET].spec = GEO_FOREST;
        // Three units against a count of 3, so the whole army is called. At 5 hp the amount of 10
        // kills them; at 100 hp they come back.
        int t = army(FOE, 3, c.hp);
        monster[t].mor = 0;
        // Units at home in forests are passed over, so nobody is lured and the defender gets no
        // report at all.
        if (c.forester) monster[t].mflags |= MF_FORESTSURVIVAL;
        ritual(10094, 10, 3);
        cast();  // morale 0 against 16: the dice must give 17 to resist
        EXPECT_EQ(told(FOE), c.foe) << c.name;
        EXPECT_EQ(said(), c.report) << c.name;
    }
}

TEST_F(Strike, DiseaseOnLandAndAtSea)
{
    for (bool sea : {false, true}) {
        fresh();
        if (sea) geo[TARGET].spec = GEO_SEA;
        army(FOE, 1, 100);
        ritual(10064, 0x1);
        ASSERT_TRUE(draws::seek({draws::lt(100, 50)}));
        cast();
        std::string cloud = sea ? "whirlpool" : "cloud";
        // Only the opening of each report is compared, since the losses that follow are not fixed
        // by the one sought roll. At sea the cloud becomes a whirlpool.
        EXPECT_NE(told(FOE).find("Suddenly a great wasting " + cloud + " of disease appeared"), std::string::npos);
        EXPECT_NE(said().find("The Strike hit an army in Land5. "), std::string::npos);
    }
    fresh();
    ritual(10064, 0x1);
    cast();
    // The wording differs from that of the fireballs on an empty province: "hit" here, "struck"
    // there.
    EXPECT_EQ(said(), "The was no suitable target for the Strike. The spell hit an empty location.|");
}

TEST_F(Strike, TheHorrorSeed)
{
    // No army has been placed yet, so the spell finds no victim and makes no resistance roll.
    ritual(10102, 0);
    cast();
    EXPECT_EQ(said(), "No suitable enemy unit was found in the targeted province.|");
    // Magic resistance 10 and two dice against 15, the penetration 0 and
    // two dice: 10 + 2 < 15 + 2 plants, 10 + 7 = 15 + 2 is a tie and fails.
    for (bool planted : {true, false}) {
        fresh();
        int t = army(FOE, 1, 10);
        monster[t].mr = 10;
        int u = 0;
        while (unit[u].type != t) u++;
        ritual(10102, 0);
        // The first draw picks the victim, one of one. Then come the two resistance dice and the
        // two penetration dice, in that order. Draws count from 0, so 0 is a die showing 1, and 4
        // and 1 show 5 and 2, the 7 of the tie.
        std::vector<draws::want> w = {draws::any(1)};
        if (planted) w.insert(w.end(), {draws::eq(6, 0), draws::eq(6, 0), draws::eq(6, 0), draws::eq(6, 0)});
        else w.insert(w.end(), {draws::eq(6, 4), draws::eq(6, 1), draws::eq(6, 0), draws::eq(6, 0)});
        ASSERT_TRUE(draws::seek(w));
        cast();
        // The seed is kept as effect 289 on the unit with the value 2; a unit that resists has no
        // such effect and reads 0.
        EXPECT_EQ(unitfx(u, 289), planted ? 2 : 0);
        EXPECT_EQ(said(), planted ? "The horror seed was planted in an unsuspecting enemy unit.|"
                                  : "The enemy unit resisted the spell.|");
    }
}

}  // namespace
