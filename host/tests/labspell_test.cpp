// What rituals do: the dispatcher's report and chain, the beings summoned,
// the journeys of the caster and his army, the rituals on himself, and the
// domes that ward a province against them.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "core/content/summons.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/state/enchlist.h"
#include "core/state/scales.h"
#include "core/rules/afflict.h"
#include "host/magic/labspell.h"
#include "host/magic/rituals.h"
#include "host/tests/draws.h"
#include "host/tests/ritualworld.h"

namespace {

// Each test builds a small world, gives a mage his paths, casts through castlabspell or calls
// telearmy, sumbonus or passdome directly, and then reads the results from the global tables for
// units, commanders, messages and enchantments. Those tables are shared state: world() starts a
// scene afresh, but edits to the spell table outlast it, and some tests rely on that. Where chance
// decides, the generator is put in a chosen state after the setup and right before the call, so
// that setup cannot use up the wanted draws. The constants below are the path numbers that mage()
// takes with their levels.
constexpr int FIRE = 0, AIR = 1, WATER = 2, EARTH = 3, ASTRAL = 4, DEATH = 5, NATURE = 6;

class Labspell : public RitualWorld {
public:
    // The caster's report: the first report to nation 1 of the commander.
    static int reportof(int c, int nation = N)
    {
        // highestmsg is the last used index and is -1 when there are no messages, so an empty list
        // falls straight through to the -1 below. Tests that index mess with the result need a
        // match to exist.
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind != MSG_FREE && mess[m].recipient == nation && mess[m].value[0] == c &&
                (mess[m].kind == MSG_COM || mess[m].kind == MSG_LAND))
                return m;
        return -1;
    }
};

// Each case runs in a fresh world and checks the number and type of beings, their state, the
// report and the log line. The caster has nature 2, so vine men come to 3 + 2 = 5, and the crown's
// bonus of 2 makes 7.
TEST_F(Labspell, SummonsMakeTheirBeingsWithTheReport)
{
    struct Case {
        const char *what;
        const char *spell;
        int nation;
        // Runs after the mage is made and before the cast, so it can change his items or the spell
        // record.
        std::function<void(int c)> set;
        // A type of 0 means that the being is taken from the spell's own damage field. The number
        // made leaves out the caster.
        int type, made;
    } cases[] = {
        {"ten trolls", "10 Trolls", N, [](int) {}, 0, 10},
        {"no effects, no bonus", "10 Trolls", N, [](int) { spell[name2spell("10 Trolls")].nreff = 0; }, 0, 0},
        {"vine men: 3 and the level", "Summon Vine Men", N, [](int) {}, 361, 5},
        {"vine men with the Ivy Crown", "Summon Vine Men", N, [](int c) { com[c].items[0] = IVYCROWN; }, 361, 7},
        {"dire wolves keep their type", "Summon Dire Wolves", N, [](int) {}, 1224, 5},
        {"the hungry dead are ghouls", "Call the Hungry Dead", N, [](int) {}, 198, 6},
        {"the hungry dead of nation 18", "Call the Hungry Dead", 18, [](int) {}, 1715, 6},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        // world() leaves the spell table as it is, so it is copied back here. Otherwise the nreff
        // of 0 set by one case would carry over into the cases after it.
        memcpy(spell, magic->spells, sizeof spell);
        int s = sp(k.spell);
        int c = mage(k.nation, 4, {{EARTH, 3}, {NATURE, 2}, {DEATH, 2}});
        k.set(c);
        // Read after the case's setup has run, so that it is the same spell record the cast will
        // use.
        int type = k.type ? k.type : spell[s].damage;
        castlabspell(c, s, 0);
        EXPECT_EQ(alive(type, 4, k.nation), k.made);
        // A type of -1 counts every type. The one extra is the caster himself, so any stray being
        // would break the sum.
        EXPECT_EQ(alive(-1, 4, k.nation), k.made + 1) << "nothing else";
        for (int u = 0; u <= highestunit; u++)
            if (u != body(c) && unit[u].hp > 0) {
                // Summoned beings arrive in no squad and at full health. Maximum health is asked
                // for each unit, not read from the monster type.
                EXPECT_EQ(unit[u].snr, -1);
                EXPECT_EQ(unit[u].hp, getmaxhp(u));
            }
        int m = reportof(c, k.nation);
        ASSERT_GE(m, 0);
        EXPECT_EQ(mess[m].kind, MSG_COM);
        // The text ends in an empty line because the rituals that have an outcome to tell append
        // their sentence after it.
        EXPECT_EQ(std::string(mess[m].text), std::string("Mage0 has cast ") + k.spell + ".\n\n");
        EXPECT_NE(logtext().find(std::string("Labspell: Mage0 casts ") + k.spell + "\n"), std::string::npos);
    }
}

// Follows a chain of three summons: once to its end, once closed into a ring, and once without a
// report.
TEST_F(Labspell, AChainCastsEachSpellAtItsOwnCostIntoOneReport)
{
    const int trolls = sp("10 Trolls"), wolves = sp("Summon Dire Wolves"), vines = sp("Summon Vine Men");
    // The links are written into the shared spell table and survive the later calls to world(), so
    // the second and third scenes use the same chain.
    spell[trolls].nextspell = int16_t(wolves);
    spell[wolves].nextspell = int16_t(vines);
    int c = mage(N, 4, {{EARTH, 3}, {NATURE, 3}});
    castlabspell(c, trolls, 0);
    EXPECT_EQ(alive(spell[trolls].damage, 4, N), 10);
    // Wolves and vine men both come to 3 and the nature level, here 3 + 3 = 6, while the trolls
    // stay at 10 whatever the level. Each link of the chain works out its own number.
    EXPECT_EQ(alive(1224, 4, N), 6);
    EXPECT_EQ(alive(361, 4, N), 6);
    // Index 0 is the first message, so a highest index of 0 means exactly one, and its text names
    // the first spell of the chain alone.
    EXPECT_EQ(highestmsg, 0) << "one report";
    EXPECT_EQ(std::string(mess[0].text), "Mage0 has cast 10 Trolls.\n\n");

    // A chain that comes back to a spell stops there.
    world();
    // Closes the ring: trolls, wolves, vine men and back to trolls.
    spell[vines].nextspell = int16_t(trolls);
    c = mage(N, 4, {{EARTH, 3}, {NATURE, 3}});
    castlabspell(c, trolls, 0);
    EXPECT_EQ(alive(spell[trolls].damage, 4, N), 10) << "cast once";
    // One log line for each of the three spells. The return to the trolls gives a warning in place
    // of a fourth cast.
    EXPECT_EQ(count(logtext(), "Labspell: "), 3);
    EXPECT_NE(logtext().find("***** Warning: spell 481 chains to 400"), std::string::npos);

    // Without a report (an item's cast) nothing is written.
    world();
    // Opens the ring again, so the chain ends at the vine men.
    spell[vines].nextspell = 0;
    c = mage(N, 4, {{EARTH, 3}, {NATURE, 3}});
    // The third argument decides on the report: 0 in the casts above wrote one, -1 leaves the
    // message list empty. The beings come all the same.
    castlabspell(c, trolls, -1);
    EXPECT_EQ(highestmsg, -1);
    EXPECT_EQ(alive(361, 4, N), 6);

    // The exit happens in a child process, so the test goes on afterwards and its own tables are
    // untouched.
    EXPECT_EXIT(castlabspell(c, MAXSPELL, 0), testing::ExitedWithCode(1), "castlabspell: bad spellnr");
    EXPECT_EXIT(castlabspell(MAXCOMS, trolls, 0), testing::ExitedWithCode(1), "castlabspell: bad cnr");
    // A commander number can be in range and still have no unit behind it. That is a separate
    // check from the range check above.
    com[9].unr = -1;
    EXPECT_EXIT(castlabspell(9, trolls, 0), testing::ExitedWithCode(1), "castlabspell: bad unr");
}

TEST_F(Labspell, TheCastersLevelScalesCountsNotTypes)
{
    // Inner Sun's bit stays the bit, Dire Wolves stay their type: neither
    // damage is an amount. The count is (Vine Men: 1003 at nature 4).
    int c = mage(N, 4, {{FIRE, 3}, {NATURE, 4}});
    castlabspell(c, sp("Inner Sun"), 0);
    // The whole field is compared, so a bit changed by the mage's level, or a second bit set
    // beside it, would show.
    EXPECT_EQ(unit[body(c)].ben2, 0x4000000u);
    castlabspell(c, sp("Summon Vine Men"), 0);
    EXPECT_EQ(alive(361, 4, N), 7);
    // With a plain type number as damage the count is still 3 + 4 = 7. The damage picks the being
    // and the level adds to the number, so 1224 must not become 1228.
    spell[sp("Summon Vine Men")].damage = 1224;
    castlabspell(c, sp("Summon Vine Men"), 0);
    EXPECT_EQ(alive(1224, 4, N), 7);
}

TEST_F(Labspell, SummonsOfTheLandTheGateAndTheSnow)
{
    using types = std::vector<int>;
    // Checks that each of the nation's beings in the province that is no commander has an allowed
    // type, and returns how many there are. The caster drops out because his cnr is not negative.
    // EXPECT is needed here, since ASSERT cannot be used in a function that returns a value.
    auto only = [](const types &allowed, int lnr) {
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (unit[u].hp > 0 && unit[u].owner == N && unit[u].lnr == lnr && unit[u].cnr < 0) {
                EXPECT_NE(std::find(allowed.begin(), allowed.end(), unit[u].type), allowed.end()) << unit[u].type;
                n++;
            }
        return n;
    };
    // The animals of each terrain, 3 and the caster's nature level.
    struct Land {
        uint32_t terrain;
        // Written to the heat scale of province 4. With waste it leads to a different set of
        // animals than the waste row with a scale of 0.
        int cold;
        // The types that may appear. The draws choose among them, so the test does not ask that
        // each one turns up.
        types animals;
    } lands[] = {
        {GEO_SWAMP | GEO_FOREST, 0, {782, 403}},
        {GEO_SEA, 0, {1062, 1058, 1063, 1064, 816, 815, 438}},
        {GEO_WASTE | GEO_MOUNTAIN, 0, {517, 782, 628}},
        {GEO_WASTE, 1, {782, 284}},
        {GEO_MOUNTAIN | GEO_FOREST, 0, {284, 517, 694}},
        {GEO_FOREST, 0, {549, 782, 694, 284, 1084}},
        {GEO_FARM, 0, {628, 782, 517, 284}},
    };
    for (const Land &k : lands) {
        SCOPED_TRACE(k.terrain);
        world();
        geo[4].spec = k.terrain;
        land[4].scale[SC_HEAT] = int8_t(k.cold);
        int c = mage(N, 4, {{NATURE, 2}});
        castlabspell(c, sp("Summon Animals"), 0);
        // Nature 2 gives 3 + 2 = 5 animals, whatever the terrain.
        EXPECT_EQ(only(k.animals, 4), 5);
    }

    // Cross-breeding makes foul spawn mostly, now and then a rarer beast.
    world();
    // The 7 is a path number beyond the named constants, given here at level 2.
    int c = mage(N, 4, {{NATURE, 3}, {7, 2}});
    castlabspell(c, sp("Improved Cross Breeding"), 0);
    // The mix is random, so only membership in the list and the total of 9 are fixed.
    EXPECT_EQ(only({453, 454, 455, 456, 457, 458, 459, 460, 461, 468, 467, 466, 487, 488, 530, 636, 637, 659}, 4), 9);

    // The gate lets one being of the deep through.
    world();
    c = mage(N, 4, {{DEATH, 5}});
    castlabspell(c, sp("Tartarian Gate"), 0);
    int deep = 0;
    // Counts by type range and province and leaves out the caster's body. The owner is not looked
    // at.
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && u != body(c) && unit[u].type >= 771 && unit[u].type <= 777 && unit[u].lnr == 4) deep++;
    EXPECT_EQ(deep, 1);

    // Hidden in Snow: a lord, his warriors, the unfrozen, up to two mages.
    world();
    c = mage(N, 4, {{WATER, 3}, {DEATH, 2}});
    castlabspell(c, sp("Hidden in Snow"), 0);
    EXPECT_EQ(alive(1201, 4, N), 1);
    // These numbers are drawn, so the checks are ranges. The mages below have no lower bound,
    // because none at all is a valid result.
    int warriors = alive(1202, 4, N), frozen = alive(1203, 4, N);
    EXPECT_GE(warriors, 1);
    EXPECT_LE(warriors, 8);
    EXPECT_GE(frozen, 1);
    EXPECT_LE(frozen, 26);
    EXPECT_LE(alive(1200, 4, N), 2);
    // Set before world() on purpose: the spell table keeps the change, and the fresh world shows
    // that nobody but the caster stands in the province.
    spell[sp("Hidden in Snow")].damage = 2;
    world();
    c = mage(N, 4, {{WATER, 3}, {DEATH, 2}});
    castlabspell(c, sp("Hidden in Snow"), 0);
    EXPECT_EQ(alive(-1, 4, N), 1) << "only a damage of 1 raises the army";

    // A unique monster once; the second time no one answers.
    world();
    c = mage(N, 4, {{DEATH, 5}});
    castlabspell(c, sp("Call the Eater of the Dead"), 0);
    EXPECT_EQ(alive(994, 4, N), 1);
    castlabspell(c, sp("Call the Eater of the Dead"), 0);
    // A province of -1 counts the whole map, so a second monster placed elsewhere would be found
    // too.
    EXPECT_EQ(alive(994, -1, N), 1);
    EXPECT_NE(told(N).find("No one answered the spell."), std::string::npos);
}

// Casts the same summons with and without the lamp. Both bring the djinn as a commander, at home
// in the caster's province, and the lamp is used up.
TEST_F(Labspell, SummonedCommandersAndTheLamp)
{
    const int djinn = sp("Bind Djinn");
    for (bool lamp : {true, false}) {
        SCOPED_TRACE(lamp ? "the lamp in slot 2" : "no lamp");
        world();
        int c = mage(N, 4, {{FIRE, 4}, {AIR, 2}});
        if (lamp) com[c].items[2] = LAMP;
        castlabspell(c, djinn, 0);
        // The caster is commander 0, so the djinn must be number 1. The test has to stop if he is
        // missing, because the next lines read his body.
        ASSERT_EQ(highestcom, 1);
        EXPECT_EQ(unit[body(1)].type, 490);
        EXPECT_EQ(unit[body(1)].lnr, 4);
        EXPECT_EQ(unit[body(1)].home, 4);
        EXPECT_EQ(unit[body(1)].owner, N);
        // Holds in both rounds: the lamp has been taken from its slot, or the slot was empty from
        // the start.
        EXPECT_EQ(com[c].items[2], 0);
        // The log gives the slot the lamp was found in, or -1 when he carries none.
        EXPECT_NE(logtext().find(lamp ? "Jinn made, remove lamp (2)\n" : "Jinn made, remove lamp (-1)\n"),
                  std::string::npos)
            << logtext();
    }
}

TEST_F(Labspell, AUniqueBeingIsNeverCalledTwice)
{
    const int tlaloque = sp("Summon Tlaloque");
    // With -1 all four beings exist already; with 1486 that one alone is still free.
    for (int missing : {-1, 1486}) {
        SCOPED_TRACE(missing);
        world();
        int c = mage(N, 4, {{AIR, 4}, {WATER, 2}});
        // They belong to the enemy and stand in province 9, far from the caster. A being counts as
        // taken wherever it is and whoever owns it.
        for (int t = 1484; t <= 1487; t++)
            if (t != missing) newunit(t, FOE, 9, 5);
        castlabspell(c, tlaloque, 0);
        std::string report = mess[reportof(c)].text;
        if (missing < 0) {
            // With no free type the search gives up after 1000 tries and returns -1, so the cast
            // ends with a sentence in the report and no new commander.
            EXPECT_NE(logtext().find("uniquecom -1 tries 1000\n"), std::string::npos);
            EXPECT_EQ(report, "Mage0 has cast Summon Tlaloque.\n\nNo one answered the spell.");
            EXPECT_EQ(highestcom, c);
        } else {
            ASSERT_EQ(highestcom, c + 1);
            EXPECT_EQ(unit[body(c + 1)].type, missing);
            EXPECT_EQ(unit[body(c + 1)].lnr, 4);
            EXPECT_EQ(report, std::string("Mage0 has cast Summon Tlaloque.\n\n") + com[c + 1].name +
                                  " answered the spell.");
            // The number of tries depends on the draws, so the match stops before it.
            EXPECT_NE(logtext().find("uniquecom 1486 tries "), std::string::npos);
        }
    }
}

TEST_F(Labspell, RebirthRaisesOneHeroOfTheFirstTen)
{
    const int rebirth = sp("Ritual of Rebirth");
    int c = mage(N, 4, {{DEATH, 4}, {ASTRAL, 2}});
    // Makes a dead commander of a new type and enters him in the score table at the given place.
    // Fatigue and the blessing bit are set so that the test can see the ritual clear them.
    auto hero = [&](int at, int owner, uint32_t flags = 0, int size = 2) {
        int t = newtype(10, flags);
        monster[t].size = int16_t(size);
        int h = newcom(t, owner, -7);  // a fallen hero waits off the map
        unit[body(h)].hp = 0;
        unit[body(h)].fatigue = 50;
        unit[body(h)].ben = 0x2000000;
        com[h].heroab = 3;
        score[at] = int16_t(h);
        return h;
    };
    // Place 10 is the eleventh entry, just past the ten that are searched. The foreign hero and
    // the statue stand before the first fit one, so the search must pass over both, take the hero
    // at place 4 and leave the one at place 5 dead.
    int eleventh = hero(10, N);
    int foreign = hero(1, FOE);
    int statue = hero(2, N, MF_INANIMATE);
    int first = hero(4, N);
    int second = hero(5, N);
    castlabspell(c, rebirth, 0);
    const unitrec &u = unit[body(first)];
    EXPECT_EQ(u.type, 1479);
    EXPECT_EQ(u.hp, monster[1479].hp);
    EXPECT_EQ(u.lnr, 4);
    EXPECT_EQ(u.fatigue, 0);
    EXPECT_EQ(u.ben, 0u) << "he is no prophet now";
    for (int h : {eleventh, foreign, statue, second}) EXPECT_EQ(unit[body(h)].hp, 0) << h;

    // A large hero comes back as a giant mummy, a flying one as the
    // winged, and a prophet stays one.
    struct Case {
        uint32_t flags;
        // A type of 2900 is a marker for a hero who is not raised. The check then expects the type
        // he had before the cast.
        int size, type;
        bool prophet;
    } cases[] = {{0, 4, 742, false}, {MF_FLYING, 2, 743, false}, {MF_INANIMATE | MF_FLYING, 2, 2900, false},
                 {0, 2, 1479, true}};
    for (const Case &k : cases) {
        world();
        c = mage(N, 4, {{DEATH, 4}, {ASTRAL, 2}});
        int h = hero(0, N, k.flags, k.size);
        // The blessing bit is on every hero made here. What lets him keep it is that his nation's
        // record names him as its prophet.
        if (k.prophet) kingdom[N].prophet = int16_t(h);
        int before = unit[body(h)].type;
        castlabspell(c, rebirth, 0);
        EXPECT_EQ(unit[body(h)].type, k.type == 2900 ? before : k.type);
        if (k.prophet) EXPECT_EQ(unit[body(h)].ben, 0x2000000u);
        // Cleared by hand so that the record names nobody once the case is over.
        kingdom[N].prophet = -1;
    }
}

TEST_F(Labspell, RejuvenationAndItsLimits)
{
    const int young = sp("Rejuvenate"), trolls = sp("10 Trolls");
    // The trolls are a probe: they appear if the chain goes on after Rejuvenate and are missing if
    // the ritual ended it.
    spell[young].nextspell = int16_t(trolls);
    struct Case {
        const char *what;
        uint32_t flags;
        // The age after the cast is ten less but not below 0: 30 becomes 20, and 5 becomes 0, not
        // -5. With 0 trolls expected the chain must have stopped.
        int age, after, trolls;
    } cases[] = {
        {"ten years younger", 0, 30, 20, 10},
        {"not below 0", 0, 5, 0, 10},
        {"the undead are not touched, and the chain ends", MF_UNDEAD, 30, 30, 0},
        {"nor the inanimate", MF_INANIMATE, 30, 30, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        int c = mage(N, 4, {{NATURE, 3}, {ASTRAL, 1}, {EARTH, 3}});
        // The flags belong to the monster type, not to the unit, so they are set on the type of
        // the caster's body. This replaces all flags it had.
        monster[unit[body(c)].type].mflags = k.flags;
        unit[body(c)].age = int16_t(k.age);
        castlabspell(c, young, 0);
        EXPECT_EQ(unit[body(c)].age, k.after);
        EXPECT_EQ(alive(spell[trolls].damage, 4, N), k.trolls);
    }
    // Twiceborn does nothing for the undead, Inner Sun does.
    for (int s : {sp("Twiceborn"), sp("Inner Sun")}) {
        world();
        int c = mage(N, 4, {{FIRE, 3}, {DEATH, 3}});
        monster[unit[body(c)].type].mflags = MF_UNDEAD;
        castlabspell(c, s, 0);
        EXPECT_EQ(unit[body(c)].ben2, s == sp("Twiceborn") ? 0u : 0x4000000u);
    }
}

// The first draw of 100 gives a beast when it is below 80. Otherwise a second draw decides: below
// 80 he turns into foul spawn and loses his mind, from 80 up he dies.
TEST_F(Labspell, TransformationHasThreeOutcomes)
{
    static const std::vector<int> beasts = {210,  284,  368,  487,  517,  520,  522,  523,  524,  438,
                                            549,  565,  578,  579,  628,  642,  694,  719,  816,  884,
                                            1058, 1063, 1084, 1140, 1179, 1199, 1224, 1364, 1380, 1383,
                                            1412, 782,  815,  1062, 1064, 1087, 1560};
    static const std::vector<int> spawn = {453, 454, 455, 456, 457, 458, 459, 460, 461, 530, 591};
    const int change = sp("Transformation");
    auto in = [](const std::vector<int> &v, int t) { return std::find(v.begin(), v.end(), t) != v.end(); };
    struct Case {
        const char *what;
        // The draws the cast must meet, in order. The second is listed just where the first one
        // fails.
        std::vector<draws::want> rolls;
        bool sea;
        int outcome;  // 0 a beast, 1 spawn gone wrong, 2 dead
    } cases[] = {
        {"a beast", {draws::lt(100, 80)}, false, 0},
        {"a beast of the sea", {draws::lt(100, 80)}, true, 0},
        {"gone wrong", {draws::ge(100, 80), draws::lt(100, 80)}, false, 1},
        {"gone very wrong", {draws::ge(100, 80), draws::ge(100, 80)}, false, 2},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        if (k.sea) geo[4].spec = GEO_SEA;
        int c = mage(N, 4, {{NATURE, 3}, {ASTRAL, 1}});
        // Far from a normal starting age, so that the new body's age shows as reset.
        unit[body(c)].age = 300;
        ASSERT_TRUE(draws::seek(k.rolls));
        castlabspell(c, change, 0);
        const unitrec &u = unit[body(c)];
        std::string report = mess[reportof(c)].text;
        if (k.outcome == 0) {
            EXPECT_TRUE(in(beasts, u.type)) << u.type;
            uint32_t f = monster[u.type].mflags;
            // Under water a beast needs one of the two flags. On land an aquatic one is barred,
            // while an amphibian may still come.
            if (k.sea) EXPECT_TRUE(f & (MF_AQUATIC | MF_AMPHIBIAN)) << u.type;
            else EXPECT_FALSE(f & MF_AQUATIC) << u.type;
            EXPECT_EQ(u.hp, monster[u.type].hp);
            EXPECT_EQ(u.age, startage(u.type));
            EXPECT_EQ(report, "Mage0 has cast Transformation.\n\n");
        } else if (k.outcome == 1) {
            EXPECT_TRUE(in(spawn, u.type)) << u.type;
            EXPECT_TRUE(u.aff & AFF_FEEBLEMIND);
            EXPECT_EQ(report, "Mage0 has cast Transformation.\n\nMage0's transformation went wrong and Mage0's "
                              "mind and body was seriously damaged.");
        } else {
            EXPECT_LE(u.hp, 0);
            EXPECT_EQ(report, "Mage0 has cast Transformation.\n\nMage0's transformation went very wrong and "
                              "Mage0 died during the ritual.");
        }
    }
    // These two kinds keep their type, and the report names the reason.
    for (uint32_t flag : {MF_UNDEAD, MF_INANIMATE}) {
        world();
        int c = mage(N, 4, {{NATURE, 3}, {ASTRAL, 1}});
        int t = unit[body(c)].type;
        monster[t].mflags = flag;
        castlabspell(c, change, 0);
        EXPECT_EQ(unit[body(c)].type, t);
        EXPECT_EQ(std::string(mess[reportof(c)].text),
                  std::string("Mage0 has cast Transformation.\n\nThe transformation did not affect Mage0's ") +
                      (flag == MF_UNDEAD ? "undead" : "inanimate") + " body.");
    }
}

TEST_F(Labspell, ATransformationWithNoBeastForTheSeaLeavesHimAsHeWas)
{
    // Were no beast of the list at home under water, the draws stop after a
    // hundred and he keeps his body.
    const int16_t listed[] = {210, 284, 368, 487, 517, 520, 522, 523, 524, 438, 549, 565, 578, 579, 628, 642, 694, 719,
                              816, 884, 1058, 1063, 1084, 1140, 1179, 1199, 1224, 1364, 1380, 1383, 1412, 782, 815,
                              1062, 1064, 1087, 1560};
    // Kept so that the loop at the end can put the monster types back as they were.
    uint32_t flags[std::size(listed)];
    for (size_t i = 0; i < std::size(listed); i++) {
        flags[i] = monster[listed[i]].mflags;
        // With both flags off, no beast of the list can live in the sea province set below.
        monster[listed[i]].mflags &= ~(MF_AQUATIC | MF_AMPHIBIAN);
    }
    geo[4].spec = GEO_SEA;
    int c = mage(N, 4, {{NATURE, 3}, {ASTRAL, 1}});
    int t = unit[body(c)].type;
    // The first draw must choose the beast branch. EXPECT lets the test run on if this fails;
    // ASSERT would return before the flags are restored.
    EXPECT_TRUE(draws::seek({draws::lt(100, 80)}));
    rngstaterec from = rngstate;
    castlabspell(c, sp("Transformation"), 0);
    EXPECT_EQ(unit[body(c)].type, t);
    EXPECT_NE(logtext().find("***** Warning: no beast of the transformation fits the province\n"), std::string::npos);
    // One draw for the outcome and 101 for beasts that do not fit, 102 in all. The state was saved
    // after the seek, so the seek itself does not count.
    EXPECT_EQ(draws::since(from), 1 + 101);
    for (size_t i = 0; i < std::size(listed); i++) monster[listed[i]].mflags = flags[i];
}

TEST_F(Labspell, AGiftOfReasonMakesOwnUnitsCommanders)
{
    const int gift = sp("Gift of Reason");
    int c = mage(N, 4, {{ASTRAL, 3}, {NATURE, 1}});
    int t = newtype();
    int own = newunit(t, N, 4), foreign = newunit(t, FOE, 4), dead = newunit(t, N, 4, 0);
    // An enemy unit, a dead one, a number just past the last unit and -1: each must be turned down
    // without a new commander. The same field holds a province in the journeys below.
    for (int target : {foreign, dead, highestunit + 1, -1}) {
        com[c].hosta3 = target;
        castlabspell(c, gift, 0);
    }
    EXPECT_EQ(highestcom, c) << "no one else";
    com[c].hosta3 = own;
    castlabspell(c, gift, 0);
    // The link must hold both ways: the unit knows its commander record, and that record points
    // back to the unit.
    EXPECT_GE(unit[own].cnr, 0);
    EXPECT_EQ(com[unit[own].cnr].unr, own);
}

// The caster starts in province 4 with three militia in one squad. The table gives where he ends
// and how many of them are there with him; a refused journey leaves all of them in place.
TEST_F(Labspell, JourneysOfTheCasterAndHisArmy)
{
    struct Case {
        const char *what;
        const char *spell;
        int target;
        std::function<void()> set;
        int at;      // where the caster stands after
        int troops;  // his troops there
    } cases[] = {
        {"teleport: alone", "Teleport", 7, [] {}, 7, 0},
        {"astral travel: with his army", "Astral Travel", 7, [] {}, 7, 3},
        {"no such province", "Astral Travel", 13, [] {}, 4, 3},
        {"into his own province", "Astral Travel", 4, [] {}, 4, 3},
        {"faery trod into the woods", "Faery Trod", 7, [] { geo[7].spec = GEO_FOREST; }, 7, 3},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        world();
        int c = mage(N, 4, {{ASTRAL, 4}, {NATURE, 3}, {AIR, 1}});
        int s = givesquad(c, 0);
        for (int i = 0; i < 3; i++) newtroop(MILITIA, N, 4, s, 10);
        // Any order other than 0 will do, since the check below is that an arrival clears it.
        com[c].hostord = 9;
        com[c].hosta3 = k.target;
        k.set();
        castlabspell(c, sp(k.spell), 0);
        EXPECT_EQ(unit[body(c)].lnr, k.at);
        EXPECT_EQ(alive(MILITIA, k.at, N), k.troops);
        if (k.at != 4) EXPECT_EQ(com[c].hostord, 0);
        if (std::string(k.spell) == "Teleport") {
            // Teleport moves him alone, so his squad is dissolved and the men left behind belong
            // to none.
            EXPECT_EQ(com[c].sqd[0], -1);
            for (int u = 0; u <= highestunit; u++)
                if (unit[u].type == MILITIA) EXPECT_EQ(unit[u].snr, -1) << "left behind";
        }
    }

    // The faery trod may end in a forest beside the target: the half-chance
    // is drawn before the neighbour.
    struct Trod {
        // The first draw is the half-chance to stray, the second picks one of two neighbours. A
        // value of 1 means the second one, which for province 7 is 8.
        std::vector<draws::want> rolls;
        uint32_t beside;
        int at;
    } trods[] = {{{draws::lt(100, 50), draws::eq(2, 1)}, GEO_FOREST, 8},
                 {{draws::lt(100, 50), draws::eq(2, 1)}, 0, 7},
                 {{draws::ge(100, 50)}, GEO_FOREST, 7}};
    for (const Trod &k : trods) {
        world();
        // Lays the twelve provinces in a ring, each beside the one before and the one after, with
        // a 0 after the last neighbour. Province 7 then has exactly 6 and 8, so the steered draw
        // has a known target.
        for (int l = 1; l <= 12; l++) {
            geo[l].nbor[0] = int16_t(l == 1 ? 12 : l - 1);
            geo[l].nbor[1] = int16_t(l == 12 ? 1 : l + 1);
            geo[l].nbor[2] = 0;
        }
        // Straying needs a forest in the neighbour as well. If 8 has none, he ends in 7 even
        // though the chance came up.
        geo[8].spec = k.beside;
        int c = mage(N, 4, {{NATURE, 3}, {AIR, 1}});
        com[c].hosta3 = 7;
        ASSERT_TRUE(draws::seek(k.rolls));
        castlabspell(c, sp("Faery Trod"), 0);
        EXPECT_EQ(unit[body(c)].lnr, k.at);
    }
}

// Checks the report against the dead actually found, because the losses depend on the draws.
TEST_F(Labspell, TheStygianPathsCostLives)
{
    const int stygian = sp("Stygian Paths");
    // Walkers that die of a point, walkers that the deadly blow finds or
    // misses; the stealthy draw whether it seeks them.
    int c = mage(N, 4, {{DEATH, 4}}, 50);
    monster[unit[body(c)].type].mr = 99;
    int s = givesquad(c, 0);
    // With one hit point this walker cannot survive the journey, so at least one loss is certain
    // and the report takes its wording for losses.
    int frail = newtroop(newtype(1), N, 4, s, 1);
    int sneak = newtype(10, MF_STEALTHY);
    // Stands in province 9, not with the caster, and is brought along all the same. telearmy,
    // tested below, leaves such men where they are.
    int far = newtroop(sneak, N, 9, s, 10);
    com[c].hosta3 = 7;
    rngstaterec from = rngstate;
    castlabspell(c, stygian, 0);
    EXPECT_EQ(unit[frail].hp, 0) << "a point too many";
    EXPECT_EQ(unit[far].lnr, 7) << "squad members come from wherever they stand";
    EXPECT_EQ(unit[body(c)].lnr, 7);
    EXPECT_EQ(com[c].hostord, 0);
    std::string report = mess[reportof(c)].text;
    // The stealthy walker may live or die, so the expected number is counted from the units after
    // the cast and not written down beforehand.
    int lost = (unit[frail].hp <= 0) + (unit[far].hp <= 0) + (unit[body(c)].hp <= 0);
    EXPECT_EQ(report, "Mage0 has cast Stygian Paths.\n\n" + std::to_string(lost) +
                          " units were lost during the journey through the realm of death.");
    EXPECT_GT(draws::since(from), 0);

    // Nobody lost: a caster and troops whom death cannot take.
    world();
    c = mage(N, 4, {{DEATH, 4}}, 50);
    s = givesquad(c, 0);
    int hardy = newtype(40);
    monster[hardy].mr = 99;
    monster[unit[body(c)].type].mr = 99;
    newtroop(hardy, N, 4, s, 40);
    com[c].hosta3 = 7;
    castlabspell(c, stygian, 0);
    EXPECT_EQ(std::string(mess[reportof(c)].text),
              "Mage0 has cast Stygian Paths.\n\nThe journey through the realm of death wwnt unexpectedly well. No "
              "one was lost.");
}

// telearmy returns how many units it moved, the commander included. The same squad is moved three
// times, and each call starts from where the last one left it.
TEST_F(Labspell, TelearmyMovesWhoStoodWithHim)
{
    int c = mage(N, 4);
    int s = givesquad(c, 0);
    int t = newtype();
    int with = newtroop(t, N, 4, s), away = newtroop(t, N, 5, s), dead = newtroop(t, N, 4, s, 0);
    int stuck = newtroop(newtype(10, MF_IMMOBILE), N, 4, s);
    com[c].hostord = 9;
    // The commander and one man go. The others stay because one is elsewhere, one is dead and one
    // is immobile.
    EXPECT_EQ(telearmy(c, 8, 0), 2);
    EXPECT_EQ(unit[with].lnr, 8);
    EXPECT_EQ(unit[away].lnr, 5);
    EXPECT_EQ(unit[dead].lnr, 4);
    EXPECT_EQ(unit[stuck].lnr, 4);
    EXPECT_EQ(unit[stuck].snr, -1) << "left without a commander beside it";
    EXPECT_EQ(com[c].hostord, 0);
    // The first move threw him out of the squad, so he is put back and set beside the commander
    // before the forced move. That then takes three: the commander, the first man and him.
    unit[stuck].snr = s;
    unit[stuck].lnr = 8;
    EXPECT_EQ(telearmy(c, 9, 1), 3) << "forced, the immobile go too";
    // The flag is added to the commander's type. In the next call he and the immobile man stay in
    // 9, and the one who goes on to 10 is the whole count.
    monster[unit[body(c)].type].mflags |= MF_IMMOBILE;
    EXPECT_EQ(telearmy(c, 10, 0), 1) << "an immobile commander stays; who can, goes";
    EXPECT_EQ(unit[body(c)].lnr, 9);
    EXPECT_EQ(unit[with].lnr, 10);
    com[11].unr = -1;
    // A commander without a unit moves nobody and gives 0, while a negative number ends the
    // program.
    EXPECT_EQ(telearmy(11, 3, 0), 0);
    EXPECT_EXIT(telearmy(-1, 3, 0), testing::ExitedWithCode(1), "telearmy: bad cnr");
}

// The Ivy Crown adds 2 for types 361 and 362 and nothing for the others asked, so the dire wolves,
// type 1224, gain nothing from it.
TEST_F(Labspell, ItemsAddToTheirSummons)
{
    int c = mage(N, 4);
    com[c].items[0] = IVYCROWN;
    EXPECT_EQ(sumbonus(c, 361), 2);
    EXPECT_EQ(sumbonus(c, 362), 2);
    EXPECT_EQ(sumbonus(c, 1224), 0);
    EXPECT_EQ(sumbonus(c, 259), 0);
}

// The domes. Draws are steered; the blasts hurt a caster of 1 hit point to
// death and one of 500 not.
class Domes : public Labspell {
public:
    // Both are set by prepare, which must run before a test uses them.
    int caster = -1, report = -1;
    static constexpr int WARDED = 7;
    // Starts a new world, so whatever a test wants to change in the caster or the domes must come
    // after it. All the domes given go on the one warded province.
    void prepare(std::initializer_list<int> domes, int hp = 500, uint32_t flags = 0)
    {
        world();
        caster = mage(N, 4, {{FIRE, 4}}, hp);
        monster[unit[body(caster)].type].mflags = flags;
        // Without protection a blast reaches him in full, and the high magic resistance keeps his
        // mind whole. So the hit points alone decide whether he lives.
        monster[unit[body(caster)].type].prot = 0;
        monster[unit[body(caster)].type].mr = 99;
        for (int id : domes) {
            int e = addench(id, WARDED, -1, 10);
            // The domes belong to the enemy, so that nation gets the owner's reports and the
            // caster's nation does not.
            ench[e].nation = FOE;
        }
        report = newmsg(-1, N, MSG_COM, caster);
    }
    // passdome is called directly here, so this text has no opening sentence about the cast. It
    // stays empty when the dome has nothing to tell him.
    std::string casterside() const { return mess[report].text; }
};

// One dome at a time, with the draws set, so that the result, both reports and the fate of the
// dome can each be named.
TEST_F(Domes, EachDomeAlone)
{
    const int fire = sp("Teleport");  // astral: no fire spell
    struct Case {
        const char *what;
        int dome;
        // Empty for the fire dome, which blasts and lets the spell pass without a draw to stop it.
        std::vector<draws::want> rolls;
        int hp;
        uint32_t flags;
        // 1 when the spell goes on, 0 when it is stopped. This says nothing of the caster: the
        // fire dome that kills him still gives 1.
        int passes;
        // A null leaves the owner's side unchecked in that case. An empty string for the caster is
        // compared, and means that he is told nothing.
        const char *owner;   // the owner's report after "A report from Land7\n\n"
        const char *caster;  // the caster's side
        bool gone;           // the dome is gone
    } cases[] = {
        {"solid air holds", 61, {draws::lt(100, 80)}, 500, 0, 0, "A hostile spell has been stopped by the dome of solid air.",
         "The spell was destroyed by a dome that protects the province of Land7.", false},
        {"solid air shatters", 61, {draws::ge(100, 80)}, 500, 0, 1,
         "A spell has passed through the Dome of Solid Air which in turn shattered into pieces.", "", true},
        {"arcane warding stops", 64, {draws::lt(100, 50)}, 500, 0, 0, "A hostile spell has been stopped by the astral dome.",
         "The spell was destroyed by a dome that protects the province of Land7.", false},
        {"arcane warding lets pass", 64, {draws::ge(100, 50)}, 500, 0, 1, nullptr, "", false},
        {"the forest lets pass", 66, {draws::ge(100, 30)}, 500, 0, 1, nullptr, "", false},
        {"the forest absorbs", 66, {draws::lt(100, 30)}, 500, 0, 0,
         "A spell has been absorbed by the Forest Dome. The dome was not damaged in the process.",
         "The spell was destroyed by a dome that protects the province of Land7.", false},
        {"flaming death, survived", 60, {}, 500, 0, 1,
         "A spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell caster with fire. "
         "However the enemy spell caster survived the fire blast.",
         "Mage0 was hit by a powerful fire blast shortly after casting the spell  but Mage0 survived.\n\n", false},
        {"flaming death, not felt", 60, {}, 500, MF_FIREIMMUNE, 1, nullptr,
         "Mage0 was hit by a powerful fire blast shortly after casting the spell  but Mage0 was not injured at all.\n\n",
         false},
        {"flaming death, killed", 60, {}, 1, 0, 1,
         "A spell has passed through the Dome of Flaming Death which in turn blasted the enemy spell caster with fire "
         "and killed him.",
         "Mage0 was hit by a powerful fire blast shortly after casting the spell  and Mage0 was killed.\n\n", false},
        {"frost stops and kills", 62, {draws::lt(100, 30)}, 1, 0, 0,
         "A spell has been cast at the Frost Dome which in turn blasted the enemy spell caster with frost and killed "
         "him.",
         "Mage0 was hit by a powerful frost blast shortly after casting the spell  and Mage0 was killed.\n\nThe spell "
         "was destroyed by a dome that protects the province of Land7.",
         false},
        {"frost lets pass", 62, {draws::ge(100, 30)}, 500, MF_COLDIMMUNE, 1, nullptr,
         "Mage0 was hit by a powerful frost blast shortly after casting the spell  but Mage0 was not injured at all.\n\n",
         false},
        {"corruption stops, mind unharmed", 67, {draws::lt(100, 75)}, 500, 0, 0,
         "A spell has been stopped by the Dome of Corruption. However the enemy spell caster was unharmed.",
         "When casting this spell Mage0 was struck by horrifying patterns that was very disturbing to his mind and "
         "sanity. Mage0 was unharmed by the event.\n\nThe spell was destroyed by a dome that protects the province "
         "of Land7.",
         false},
        {"corruption lets pass", 67, {draws::ge(100, 75)}, 500, 0, 1,
         "A spell has passed through the Dome of Corruption and the enemy spell caster was unharmed.",
         "When casting this spell Mage0 was struck by horrifying patterns that was very disturbing to his mind and "
         "sanity. Mage0 was unharmed by the event.\n\n",
         false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        prepare({k.dome}, k.hp, k.flags);
        if (!k.rolls.empty()) ASSERT_TRUE(draws::seek(k.rolls));
        EXPECT_EQ(passdome(caster, WARDED, report, fire), k.passes);
        std::string foe = told(FOE);
        // told() puts a bar after each report, so an equal string also proves that there was just
        // one.
        if (k.owner) EXPECT_EQ(foe, std::string("A report from Land7\n\n") + k.owner + "|");
        if (k.caster) EXPECT_EQ(casterside(), k.caster);
        EXPECT_EQ(findench(k.dome, WARDED, -1) < 0, k.gone);
        // A killed commander may have lost his link to a unit. The index falls back to 0 to stay
        // in range, and the test on unr then gives the answer.
        bool dead = unit[body(caster) >= 0 ? body(caster) : 0].hp <= 0 || com[caster].unr < 0;
        // When he dies, his report turns from a commander's into a province's, and its first value
        // then holds the warded province in place of his number.
        EXPECT_EQ(mess[report].kind, dead ? MSG_LAND : MSG_COM);
        if (dead) EXPECT_EQ(mess[report].value[0], WARDED);
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].recipient == FOE) {
                EXPECT_EQ(mess[m].kind, MSG_LAND);
                EXPECT_EQ(mess[m].value[0], WARDED);
            }
    }
}

TEST_F(Domes, TheForestBurnsOnlyForFire)
{
    for (bool firespell : {true, false}) {
        prepare({66});
        int s = firespell ? sp("Bind Djinn") : sp("Teleport");
        // The first draw makes the forest absorb the spell, the second would set it alight. Both
        // are wanted for either spell, so the spell is the one thing that differs.
        ASSERT_TRUE(draws::seek({draws::lt(100, 30), draws::lt(100, 50)}));
        rngstaterec from = rngstate;
        EXPECT_EQ(passdome(caster, WARDED, report, s), 0);
        // For a spell that is not of fire the second draw is never made, and the dome stands.
        EXPECT_EQ(draws::since(from), firespell ? 2 : 1);
        EXPECT_EQ(findench(66, WARDED, -1) < 0, firespell);
        EXPECT_NE(told(FOE).find(firespell ? "A fire spell has been absorbed by the Forest Dome which in turn caught "
                                             "fire and was destroyed."
                                           : "The dome was not damaged in the process."),
                  std::string::npos);
    }
}

TEST_F(Domes, InsanityFromTheDomeOfCorruption)
{
    // The mind blast must overcome magic resistance: a generator that
    // sends her mad.
    bool mad = false;
    // Looks for a seed by trying up to 200 and stops at the first that drives her mad. Each try
    // needs a fresh caster, or the affliction of one try could be taken for that of another.
    for (int seed = 0; seed < 200 && !mad; seed++) {
        prepare({67}, 500, MF_FEMALE);
        // prepare sets a resistance of 99, which would keep her whole, so it is lowered
        // afterwards. The seed comes last, so the setup has no part in the draws.
        monster[unit[body(caster)].type].mr = 0;
        seedrnd(seed);
        passdome(caster, WARDED, report, sp("Teleport"));
        mad = unit[body(caster)].aff & AFF_FEEBLEMIND;
    }
    ASSERT_TRUE(mad);
    // Found at place 0, so the text begins with this. More may follow, because the dome may also
    // stop the spell, and that is not fixed here.
    EXPECT_EQ(casterside().find("When casting this spell Mage0 was struck by horrifying patterns that was very "
                                "disturbing to her mind and sanity. Mage0 was struck insane by the event.\n\n"),
              0u)
        << casterside();
    EXPECT_NE(told(FOE).find("A spell has been cast at the Dome of Corruption which in turnstruck the enemy spell "
                             "caster with insanity."),
              std::string::npos);
    // Her report becomes a province's report as well, though it is her mind and not her life that
    // was lost.
    EXPECT_EQ(mess[report].kind, MSG_LAND);
}

TEST_F(Domes, AllSixInTheirOrder)
{
    // Fire blasts first and never stops; frost and corruption draw to stop
    // before their blasts; warding, air and forest draw only while the
    // spell still passes.
    prepare({66, 61, 64, 67, 62, 60}, 500, MF_INANIMATE);
    seedrnd(7);
    int r = passdome(caster, WARDED, report, sp("Teleport"));
    std::string foe = told(FOE);
    size_t fire = foe.find("Flaming Death"), frost = foe.find("Frost Dome"), corr = foe.find("Corruption");
    ASSERT_NE(fire, std::string::npos);
    ASSERT_NE(frost, std::string::npos);
    ASSERT_NE(corr, std::string::npos);
    EXPECT_LT(fire, frost);
    EXPECT_LT(frost, corr);
    // Whether the spell gets through is left open. What must hold is that a result of 0 and the
    // sentence about its destruction come together.
    EXPECT_EQ(r == 0, casterside().find("The spell was destroyed by a dome") != std::string::npos);

    // His own province needs no passing, whatever wards it.
    prepare({60, 61, 62, 64, 66, 67});
    // Moves every dome onto the province where the caster stands. passdome must then return 1
    // before any draw, blast or report.
    for (int e = 0; e <= highestench; e++) ench[e].lnr = 4;
    rngstaterec from = rngstate;
    EXPECT_EQ(passdome(caster, 4, report, sp("Teleport")), 1);
    EXPECT_EQ(draws::since(from), 0);
    EXPECT_EQ(told(FOE), "");

    EXPECT_EXIT(passdome(-1, 7, -1, 1), testing::ExitedWithCode(1), "passdome: bad cnr");
    com[20].unr = -1;
    EXPECT_EXIT(passdome(20, 7, -1, 1), testing::ExitedWithCode(1), "passdome: bad unr");
}

// The fire dome lets the spell pass even when it kills, so the result of passdome does not tell
// castlabspell to stop. The caster's own state must be checked before the journey goes on.
TEST_F(Domes, ACasterKilledByADomeGoesNoFurther)
{
    // The teleporter burnt by the fire dome arrives nowhere, and his record
    // is not read again.
    prepare({60}, 1);
    com[caster].hosta3 = WARDED;
    castlabspell(caster, sp("Teleport"), 0);
    // Here too the body may be gone from his record. Unit 0 is then read in its place, and its
    // province is checked next.
    EXPECT_LE(unit[body(caster) >= 0 ? body(caster) : 0].hp, 0);
    EXPECT_NE(unit[0].lnr, WARDED);
    EXPECT_NE(told(N).find("Mage0 has cast Teleport.\n\n"), std::string::npos);
}

}  // namespace
