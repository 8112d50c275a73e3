// A computer player's mages and priests at work: rituals scored and cast,
// the research focus, research, training, blood hunts, the prophet and the
// arena.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/magicwork.h"
#include "ai/rituals.h"
#include "ai/specimen.h"
#include "ai/strength.h"
#include "ai/tests/aiworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/rules/research.h"
#include "core/state/enchlist.h"
#include "host/tests/draws.h"

namespace {

// Each test builds a small world, runs one of the computer player's magic choosers on it, and
// reads the order and arguments left in the commander's record and the score left in aibest.
// Chance is kept in hand in two ways: a seed makes a run repeatable, and draws::seek puts the
// generator where the coming rolls meet the stated bounds. Either must come last before the call
// under test, since a draw in between would shift the sequence. Several tests also count draws, so
// a chooser that rolls more or less often fails even if its choice is the same.
constexpr int N = 3;
// The first of ten rows, 1190 to 1199, that ritual() overwrites in turn.
constexpr int ROW = 1190;  // the test's spell rows
// Values expected in hostord. Casting (9), searching (7) and reanimating (21 and 22) are written
// as plain numbers in their tests.
constexpr int ORD_RESEARCH = 4, ORD_TRAIN = 5, ORD_BLOODHUNT = 8, ORD_PROPHET = 10, ORD_ARENA = 49;

// The common ground of these tests: a line of three provinces, cleared scores, and a spell table
// that may be overwritten freely because it is put back afterwards.
class Magic : public AiWorld {
public:
    // The spell table is global, so rows written by ritual() would outlive the test without this
    // copy. It sits on the heap because it holds the whole table.
    std::unique_ptr<spellrow[]> keptspells{new spellrow[MAXSPELL]};
    void SetUp() override
    {
        AiWorld::SetUp();
        memcpy(keptspells.get(), spell, sizeof spell);
        // A score left by an earlier test could keep a chooser from giving its order, as an order
        // must beat the commander's best so far.
        for (int32_t &b : aibest) b = 0;
        line(3);
    }
    void TearDown() override
    {
        memcpy(spell, keptspells.get(), sizeof spell);
        AiWorld::TearDown();
    }
    // Every call makes a new type, so a test can change the flags or attack of one commander's
    // type without touching the others.
    int plain()
    {
        int t = newtype(10);
        monster[t].att = monster[t].def = monster[t].prot = 10;
        monster[t].ap = 12;
        monster[t].mapmove = 2;
        return t;
    }
    // A ritual row of the effect, first path and gem cost.
    static int ritual(int effect, int path, int damage, int gems = 5)
    {
        // The counter runs on through the whole program, not per test, and wraps after ten. The
        // eleventh call takes the first row again, so a test can keep at most ten rituals apart.
        static int next = 0;
        int s = ROW + (next++ % 10);
        clearspell(s);
        snprintf(spell[s].name, sizeof spell[s].name, "Ritual%d", s);
        spell[s].effect = int16_t(effect);
        spell[s].path[0] = int8_t(path);
        spell[s].pathlevel[0] = 1;
        spell[s].damage = damage;
        // The cost is stored as fatigue, 100 a gem: 5 gems become 500. The field has 16 bits, so
        // more than 327 gems would not fit.
        spell[s].fatiguecost = int16_t(gems * 100);
        spell[s].nreff = 1;
        return s;
    }
    // A mage of the nation in province 1, with a laboratory there.
    int mage(int nation = N, int fire = 1)
    {
        // This sets up province 1 anew on each call, so a test that wants other people or unrest
        // there sets them after calling mage().
        prov(1, nation, 100);
        land[1].lab = 1;
        int c = newcom(plain(), nation, 1);
        com[c].paths[PATH_FIRE] = int8_t(fire);
        return c;
    }
    // Scores a spell where only the value matters. The outputs start at -1, so the check that x is
    // 0 proves that evallabspell wrote it, even when it refuses the spell.
    static int eval(int c, int s)
    {
        int g = -1, t = -1, x = -1;
        int v = evallabspell(c, s, &g, &t, &x);
        EXPECT_EQ(x, 0);
        return v;
    }
};

// ---------------------------------------------------------------------------
// Rituals.

TEST_F(Magic, WhatIsNoRitualScoresNothing)
{
    int c = mage();
    // One below the first ritual effect, so this holds the lower bound exactly.
    EXPECT_EQ(eval(c, ritual(9999, PATH_FIRE, 10)), 0) << "below 10,000";
    EXPECT_EQ(eval(c, ritual(10081, -1, 7)), 0) << "no first path";
    EXPECT_EQ(eval(c, ritual(10081, 9, 7)), 0) << "a first path the treasury has not";
    EXPECT_EQ(eval(c, ritual(10999, PATH_FIRE, 7)), 0) << "a kind it does not know";
    // This comes after the other refusals because it would make each of them score 0 for the wrong
    // reason.
    unit[body(c)].lnr = 0;
    EXPECT_EQ(eval(c, ritual(10081, PATH_FIRE, 7)), 0) << "province 0";
    // The bad numbers end the process. EXPECT_EXIT runs the call in a child process, so the test
    // itself goes on, and matches the message on its error output.
    EXPECT_EXIT(eval(-1, ROW), testing::ExitedWithCode(1), "evallabspell: bad cnr");
    EXPECT_EXIT(eval(c, -1), testing::ExitedWithCode(1), "evallabspell: bad spellnr");
}

// A global enchantment scores above 1000 unless the nation already has it;
// a rich treasury of the path multiplies the score (400 gems: four times).
TEST_F(Magic, GlobalEnchantments)
{
    int c = mage();
    // For this effect the damage field carries the number of the enchantment, here 7, the same
    // number that is put in force at the end of the test.
    int s = ritual(10081, PATH_FIRE, 7);
    kingdom[N].treasury[PATH_FIRE] = 40;
    for (int seed = 0; seed < 20; seed++) {
        seedrnd(seed);
        EXPECT_GT(eval(c, s), 1000) << seed;
        seedrnd(seed);
        int plain = eval(c, s);
        kingdom[N].treasury[PATH_FIRE] = 400;
        seedrnd(seed);
        int g = 0, t = 0, x = 0;
        // Called directly because the gems are wanted too, which eval() throws away.
        int rich = evallabspell(c, s, &g, &t, &x);
        // The gems: its cost, and a d50 more when the treasury exceeds it by 50.
        EXPECT_GT(g, 5);
        EXPECT_LE(g, 55);
        // Back to 40 before the next seed, or its first score would already be a multiplied one.
        kingdom[N].treasury[PATH_FIRE] = 40;
        // A plain score is at least 1001, and 400 gems give the factor 400 / 100 = 4, so the floor
        // is 4004 whatever was rolled.
        EXPECT_GE(rich, 4 * 1001) << seed;
        (void)plain;
    }
    global(7, N);
    EXPECT_EQ(eval(c, s), 0) << "held already";
}

// One enchantment number tried for one nation. The nationrow function gives the nation the effect
// that decides the case; null leaves it with none.
struct GlobalCase {
    const char *name;
    int id, nation;
    std::function<void(int n)> nationrow;
    bool allowed;
};

// Most rows come in pairs that differ in one thing, so a failure points at one rule. The two about
// the ideal cold stand on the edge: 41 is allowed at -2 but not at -1, 44 at 1 but not at 0.
const GlobalCase globalcases[] = {
    {"Sixteen for 46", 16, 46, nullptr, true},
    {"Sixteen not for 3", 16, 3, nullptr, false},
    {"Eighteen for 28", 18, 28, nullptr, true},
    {"Eighteen not for 45", 18, 45, nullptr, false},
    {"TwentyEightNever", 28, 28, nullptr, false},
    {"FiftyNineNotUnderWater", 59, 3, [](int n) { EconWorld::natfx(n, LFX_UWNATION, 1); }, false},
    {"FiftyNineOnLand", 59, 3, nullptr, true},
    {"TwentySixNotForBlood", 26, 3, [](int n) { EconWorld::natfx(n, LFX_BLOODNATION, 7); }, false},
    {"TwentyNineNeedsDeaths", 29, 3, nullptr, false},
    {"TwentyNineWithDeaths", 29, 3, [](int n) { EconWorld::natfx(n, LFX_DEATHS, 1); }, true},
    {"TenNeedsFavour", 10, 3, nullptr, false},
    {"TenWithFavour", 10, 3, [](int n) { EconWorld::natfx(n, LFX_FAVOURDEATH, 1); }, true},
    {"FortyOneForTheCold", 41, 3, [](int n) { EconWorld::natfx(n, LFX_IDEALCOLD, -2); }, true},
    {"FortyOneNotAtMinusOne", 41, 3, [](int n) { EconWorld::natfx(n, LFX_IDEALCOLD, -1); }, false},
    {"FortyFourForTheWarm", 44, 3, [](int n) { EconWorld::natfx(n, LFX_IDEALCOLD, 1); }, true},
    {"FortyFourNotAtZero", 44, 3, nullptr, false},
};

class Globals : public Magic, public testing::WithParamInterface<GlobalCase> {};

TEST_P(Globals, ByNation)
{
    const GlobalCase &k = GetParam();
    // The nation's own effects are wiped first, so that only the row's effect can decide. This has
    // to come before nationrow, which would otherwise be undone.
    for (int i = 0; i < 10; i++) nation[k.nation].fxid[i] = 0;
    if (k.nationrow) k.nationrow(k.nation);
    int c = mage(k.nation);
    int s = ritual(10081, PATH_FIRE, k.id);
    // No seed is needed, as an allowed enchantment scores above 1000 on any roll.
    if (k.allowed) EXPECT_GT(eval(c, s), 1000);
    else EXPECT_EQ(eval(c, s), 0);
}

// The test framework takes only letters, digits and underscores in these names, so the spaces go:
// "Sixteen for 46" becomes Sixteenfor46. Names must still differ without their spaces.
INSTANTIATE_TEST_SUITE_P(Cases, Globals, testing::ValuesIn(globalcases), [](const testing::TestParamInfo<GlobalCase> &i) {
    std::string n = i.param.name;
    std::string out;
    for (char ch : n)
        if (ch != ' ') out += ch;
    return out;
});

// One bit of a personal enchantment, passed as the ritual's damage, and a change to the commander
// or his type that may rule it out. Null setup leaves him as made.
struct PersonalCase {
    const char *name;
    int bit;
    std::function<void(int c, int type)> setup;
    bool refused;
};

// Each bit has at least one accepted row to set against its refusals. A type with 20 hit points is
// accepted for 0x400000 by itself and refused only when the unit also has 0x400 in ben2.
const PersonalCase personalcases[] = {
    {"HeldAlready", 0x800000, [](int c, int) { unit[com[c].unr].ben2 |= 0x800000; }, true},
    {"BodyNotForTheImmobile", 0x800000, [](int, int t) { monster[t].mflags |= MF_IMMOBILE; }, true},
    {"BodyNotForTheImmortal", 0x800000, [](int, int t) { monster[t].mflags |= MF_IMMORTAL; }, true},
    {"BodyForAMortal", 0x800000, nullptr, false},
    {"ShapeNotForTheUndead", 0x400000, [](int, int t) { monster[t].mflags |= MF_UNDEAD; }, true},
    {"ShapeNotForTheInanimate", 0x400000, [](int, int t) { monster[t].mflags |= MF_INANIMATE; }, true},
    {"ShapeNotForALargeOneGrown", 0x400000, [](int c, int t) { monster[t].hp = 20, unit[com[c].unr].ben2 |= 0x400; },
     true},
    {"ShapeForALargeOneNotGrown", 0x400000, [](int, int t) { monster[t].hp = 20; }, false},
    {"BloodNotForNation28", 0x4000000, nullptr, true},
    {"BloodNotForABloodNation", 0x4000000, [](int, int) { EconWorld::natfx(N, LFX_BLOODNATION, 7); }, true},
    {"BloodNotForTheStrong", 0x4000000, [](int, int t) { monster[t].att = 60; }, true},
    {"BloodForTheWeak", 0x4000000, nullptr, false},
};

class Personal : public Magic, public testing::WithParamInterface<PersonalCase> {};

TEST_P(Personal, Refusals)
{
    const PersonalCase &k = GetParam();
    // The nation hangs on the name of the row: renaming that row would quietly run it for nation
    // 3.
    int nat = std::string(k.name) == "BloodNotForNation28" ? 28 : N;
    for (int i = 0; i < 10; i++) nation[N].fxid[i] = 0;
    int c = mage(nat, 3);
    int t = unit[body(c)].type;
    if (k.setup) k.setup(c, t);
    int g = 0, tg = 0, x = 0;
    seedrnd(4);
    int v = evallabspell(c, ritual(10023, PATH_FIRE, k.bit), &g, &tg, &x);
    if (k.refused) {
        EXPECT_EQ(v, 0);
        // A refusal must not ask for gems either.
        EXPECT_EQ(g, 0);
    } else {
        EXPECT_EQ(g, 5);
        // With path level 3 the score is 75 less the type's hit points: the type given 20 scores
        // 55. The third bit is only held to a positive score.
        if (k.bit != 0x4000000) EXPECT_EQ(v, 25 * 3 - monster[t].hp);
        else EXPECT_GT(v, 0);
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, Personal, testing::ValuesIn(personalcases),
                         [](const testing::TestParamInfo<PersonalCase> &i) { return std::string(i.param.name); });

// A summoning scores the strength it brings: (d100 + (typestr x count - 5 x
// gems) x 50) / 100, quartered beside more than 200 free units of the type.
TEST_F(Magic, SummonsScoreTheirStrength)
{
    int c = mage();
    int t = plain();
    int s = ritual(10001, PATH_FIRE, t, 2);
    spell[s].nreff = 1004;  // four, and the caster's level (1) more
    int str = typestr(t);
    seedrnd(9);
    // The generator is kept, the d100 read ahead and the generator put back, so the scoring below
    // meets the very roll that the expected value uses.
    rngstaterec at = rngstate;
    int r = roll(100);
    rngstate = at;
    // The type's strength counts five times, and two gems take off 10. With a strength of 10 and a
    // roll of 37 this is (37 + 40 x 50) / 100 = 20 in whole numbers, and a quarter of it is 5.
    EXPECT_EQ(eval(c, s), (r + (str * 5 - 10) * 50) / 100);
    EXPECT_EQ(draws::since(at), 1) << "the d100 alone; the specimen draws nothing";
    // 201 is the first count above 200; at 200 the score would not be quartered.
    for (int i = 0; i < 201; i++) newunit(t, N, 1);
    rngstate = at;
    EXPECT_EQ(eval(c, s), (r + (str * 5 - 10) * 50) / 100 / 4);
}

// The temporary commander of a commander summoning leaves no trace.
TEST_F(Magic, ACommanderSummoningLeavesTheWorldAsItWas)
{
    int c = mage();
    int t = plain();
    int s = ritual(10021, PATH_FIRE, t, 1);
    kingdom[N].treasury[PATH_FIRE] = 30000;
    // Both tables are copied whole and compared byte by byte, so any field that the temporary
    // commander changed and did not put back shows up.
    auto units = std::make_unique<unitrec[]>(MAXUNITS);
    auto coms = std::make_unique<comrec[]>(MAXCOMS);
    memcpy(units.get(), unit, sizeof unit);
    memcpy(coms.get(), com, sizeof com);
    int hu = highestunit, hc = highestcom;
    seedrnd(5);
    rngstaterec at = rngstate;
    int v = eval(c, s);
    EXPECT_GE(v, 1);
    // Building the temporary commander must not roll either, or scoring a ritual would shift the
    // later draws.
    EXPECT_EQ(draws::since(at), 1);
    EXPECT_EQ(memcmp(units.get(), unit, sizeof unit), 0);
    EXPECT_EQ(memcmp(coms.get(), com, sizeof com), 0);
    // The upper bounds must come back as well as the records, or each scoring would leave the
    // tables longer.
    EXPECT_EQ(highestunit, hu);
    EXPECT_EQ(highestcom, hc);
    {
        // Inside the block the commander and his unit point at each other; leaving it destroys the
        // specimen, and the comparison after the block shows that the commander table is restored.
        specimen one(t, true);
        ASSERT_GE(one.cnr, 0);
        EXPECT_EQ(com[one.cnr].unr, one.unr);
        EXPECT_EQ(unit[one.unr].cnr, one.cnr);
    }
    EXPECT_EQ(memcmp(coms.get(), com, sizeof com), 0);
}

// A mage casts the best ritual he samples and pays its gems; the order's
// cancelling gives them back.
TEST_F(Magic, TheBestSampledRitualIsCast)
{
    // The line about the cast is looked for in the log at the end, and it is expected at this
    // debug level.
    dbglevel = 1;
    int c = mage(N, 2);
    int s = ritual(10081, PATH_FIRE, 7);
    spellstuff[N].spellbook[0] = int16_t(s);
    // -1 ends the book, so this ritual is the only one he can sample.
    spellstuff[N].spellbook[1] = -1;
    kingdom[N].treasury[PATH_FIRE] = 40;
    int cast = 0;
    // Sampling may miss the ritual, so seeds are tried until he casts. Stopping at the first cast
    // matters: a second one would pay again and upset the treasury check.
    for (int seed = 0; seed < 40 && !cast; seed++) {
        seedrnd(seed);
        ai_castrit(N);
        cast = com[c].hostord == 9;
    }
    ASSERT_TRUE(cast);
    EXPECT_EQ(com[c].hosta1, s);
    // Just the cost: 40 gems do not exceed 5 by 50, so no extra gems are added.
    EXPECT_EQ(com[c].hosta2, 5);
    EXPECT_EQ(com[c].hosta4, 0);
    EXPECT_GT(aibest[c], 1000);
    // One payment of 5 out of 40, which also shows that the seeds without a cast took nothing.
    EXPECT_EQ(kingdom[N].treasury[PATH_FIRE], 35);
    EXPECT_EQ(occurrences(logtext(), std::string(com[c].name) + " cast spl Ritual"), 1);
}

// Rituals against enemy provinces: nation 5 holds provinces 2 and 3 and is
// at war with the caster's nation.
class Attacks : public Magic {
public:
    static constexpr int E = 5;
    int caster = -1;
    void SetUp() override
    {
        // The base comes first, as it makes the line of provinces that the enemy is then given a
        // part of.
        Magic::SetUp();
        caster = mage();
        kingdom[E].controller = 1;
        prov(2, E, 100);
        prov(3, E, 100);
        // Above 0 is war and 0 is none. Both directions are set to keep the two nations' views
        // alike.
        relations[N][E] = relations[E][N] = 1;
        // The book is emptied so that it holds only what book() adds. The spells then stand in the
        // order of the calls: the first in entry 0, the second in entry 1.
        for (int i = 0; i < 1000; i++) spellstuff[N].spellbook[i] = -1;
    }
    void book(const char *name) { addspellname(name, N); }
};

TEST_F(Attacks, MindBurnsNeedTheSpellAndATargetWithoutAstralMagic)
{
    int s = ritual(10057, PATH_ASTRAL, 0);
    int victim = newcom(plain(), E, 2);
    newcom(plain(), E, 3);
    // highestcom is the commander just made, in province 3.
    com[highestcom].paths[PATH_ASTRAL] = 1;  // the one in 3 resists
    seedrnd(1);
    EXPECT_EQ(eval(caster, s), 0) << "no Mind Burn in the book";
    book("Mind Burn");
    book("Soul Slay");
    for (int seed = 0; seed < 10; seed++) {
        seedrnd(seed);
        int g = 0, t = 0, x = 0;
        EXPECT_GT(evallabspell(caster, s, &g, &t, &x), 0) << seed;
        // The target is a province number. Province 3 is held by the enemy too but must never be
        // picked, as the only commander there has astral magic.
        EXPECT_EQ(t, 2) << seed;
        EXPECT_EQ(g, 5);
    }
    (void)victim;
    // Now the commander in province 2 resists as well, so the same ritual and book find nobody.
    com[victim].paths[PATH_ASTRAL] = 2;
    seedrnd(1);
    EXPECT_EQ(eval(caster, s), 0) << "every target resists";
}

// Without Soul Slay three tries in four fail: more draws, but a target in
// the end.
TEST_F(Attacks, WithoutSoulSlayMostTriesFail)
{
    int s = ritual(10057, PATH_ASTRAL, 0);
    newcom(plain(), E, 2);
    book("Mind Burn");
    book("Soul Slay");
    seedrnd(2);
    int with = draws::count([&] { eval(caster, s); });
    // Entry 1 is Soul Slay, because it was booked second; Mind Burn stays in entry 0.
    spellstuff[N].spellbook[1] = -1;
    int without = 0, found = 0;
    for (int seed = 0; seed < 20; seed++) {
        seedrnd(seed);
        int g = 0, t = 0, x = 0;
        without += draws::count([&] { found += evallabspell(caster, s, &g, &t, &x) > 0; });
    }
    EXPECT_EQ(found, 20);
    // One run with Soul Slay is set against the sum of twenty runs without it, so it is multiplied
    // by 20. Single seeds may be lucky; the sum evens that out.
    EXPECT_GT(without, 20 * with);
}

// With no enemy province the nation may declare war; the ritual scores 0.
TEST_F(Attacks, NoEnemyProvinceMayStartAWar)
{
    // Peace in both directions leaves the caster without an enemy province, although nation 5
    // still holds 2 and 3.
    relations[N][E] = relations[E][N] = 0;
    kingdom[N].aggression = 3;  // always ready
    int s = ritual(10040, PATH_FIRE, 0);
    seedrnd(3);
    EXPECT_EQ(eval(caster, s), 0);
    EXPECT_GT(relations[N][E], 0) << "war on the one other playing nation";
}

// Strikes take a populous target first: below 750 people only from the
// tenth try, below 500 from the twenty-fifth.
TEST_F(Attacks, StrikesPassOverSmallProvincesAtFirst)
{
    int s = ritual(10092, PATH_FIRE, 0);
    // Province 3 goes to a nation that is not at war with the caster, so each try can only land on
    // province 2 and the number of tries depends on its people alone.
    land[3].owner = land[3].castle = 7;  // one enemy province only
    kingdom[7].controller = 0;
    // 800 people are taken at once, 600 on the tenth try and 400 on the twenty-fifth. For 600 that
    // means 11 to 13 draws in all.
    for (auto [pop, tries] : {std::pair{800, 1}, {600, 10}, {400, 25}}) {
        land[2].pop = int16_t(pop);
        seedrnd(4);
        int g = 0, t = 0, x = 0;
        int drawn = draws::count([&] { evallabspell(caster, s, &g, &t, &x); });
        EXPECT_EQ(t, 2);
        EXPECT_EQ(g, 5);
        EXPECT_GE(drawn, tries + 1) << pop;  // one draw a try, then the score's
        EXPECT_LE(drawn, tries + 3) << pop;
    }
    // Two targets: the populous one is taken almost always.
    prov(3, E, 100);
    land[2].pop = 600;
    land[3].pop = 800;
    int big = 0;
    for (int seed = 0; seed < 50; seed++) {
        seedrnd(seed);
        int g = 0, t = 0, x = 0;
        evallabspell(caster, s, &g, &t, &x);
        big += t == 3;
    }
    // If the two are drawn evenly, the small province wins only when it comes up ten times
    // running, 1 in 1024, so one miss in fifty is ample room.
    EXPECT_GE(big, 49);
}

// ---------------------------------------------------------------------------
// Searching and reanimating.

// The first unfound site whose level the searcher meets is searched for,
// unless someone there searches already.
TEST_F(Magic, SearchingTakesTheFirstSiteItCanFind)
{
    int c = mage(N, 2);
    addsite(1, 0, 0, 1);                    // found already
    int deep = addsite(1, 0, 0, 0);         // too deep for him
    site[deep].path = PATH_FIRE, site[deep].level = 3;
    // The level equals his own, which is enough. The deeper site comes before it in the list, so
    // he must pass over that one rather than give up.
    int near = addsite(1, 0, 0, 0);
    site[near].path = PATH_FIRE, site[near].level = 2;
    ASSERT_TRUE(draws::seek({draws::ge(300, 50)}));
    ai_search(N);
    EXPECT_EQ(com[c].hostord, 7);
    EXPECT_EQ(aibest[c], 150);
    int other = newcom(plain(), N, 1);
    com[other].paths[PATH_FIRE] = 2;
    // Good rolls are lined up for both mages, so the second stays idle because the first is
    // already searching, not because of the dice.
    ASSERT_TRUE(draws::seek({draws::ge(300, 50), draws::ge(300, 50)}));
    ai_search(N);
    EXPECT_EQ(com[other].hostord, 0) << "one searcher a province";
}

// An undead priest's holy level, the corpses and the terrain of his province, with the order and
// score that should follow.
struct ReanimCase {
    const char *name;
    int holy, corpses;
    bool sea;
    int wantorder, wantscore;
};

// The last row is the first one moved to sea: the order turns from 22 to 21 and the score falls
// from 50 to 25, although the corpses are still there.
const ReanimCase reanimcases[] = {
    {"ManyCorpses", 2, 60, false, 22, 50},
    {"FewCorpses", 2, 10, false, 22, 25},
    {"NoCorpsesButPeople", 1, 0, false, 21, 20},
    {"AtSeaNoCorpsesAreRaised", 2, 60, true, 21, 25},
};

class Reanim : public Magic, public testing::WithParamInterface<ReanimCase> {};

TEST_P(Reanim, ByHolyLevelAndCorpses)
{
    const ReanimCase &k = GetParam();
    prov(1, N, 100);
    if (k.sea) sea(1);
    land[1].corpses[0] = int16_t(k.corpses);
    int t = plain();
    monster[t].mflags |= MF_UNDEAD;
    int c = newcom(t, N, 1);
    com[c].paths[PATH_HOLY] = int8_t(k.holy);  // an undead priest may reanimate
    for (int i = 0; i < 10; i++) nation[N].fxid[i] = 0;
    seedrnd(1);
    ai_reanimate(N);
    EXPECT_EQ(com[c].hostord, k.wantorder);
    EXPECT_EQ(aibest[c], k.wantscore);
}

INSTANTIATE_TEST_SUITE_P(Cases, Reanim, testing::ValuesIn(reanimcases),
                         [](const testing::TestParamInfo<ReanimCase> &i) { return std::string(i.param.name); });

// ---------------------------------------------------------------------------
// The research focus.

// The thresholds over the tries: 7, 6, 5, 4, 3, then 5, 4, 4, 3, 3, 2, 2, 1,
// 1, 0, 0: a school at level 0 without points is first accepted at try 15.
TEST_F(Magic, SchoolsByThreshold)
{
    researchrec &r = spellstuff[N].research;
    for (int16_t &l : r.level) l = 0;
    for (int16_t &p : r.points) p = 0;
    for (int i = 0; i < 10; i++) nation[N].fxid[i] = 0;
    for (int seed = 0; seed < 30; seed++) {
        seedrnd(seed);
        rngstaterec at = rngstate;
        ai_schools(N);
        // One draw a try. At level 0 the thresholds above 0 turn every school down, so all seeds
        // need exactly the same number.
        EXPECT_EQ(draws::since(at), 15) << seed;
        int chosen = -1;
        for (int s = 0; s < 8; s++)
            if (r.pct[s] == 100) chosen = s;
        ASSERT_GE(chosen, 0);
        // Schools 6 and 7 are the two that must not come up.
        EXPECT_LT(chosen, 6) << "no Blood before try 27, never Divine";
    }
    // Level 7 meets even the first threshold, so this school is accepted whenever it is drawn. The
    // focus is all or nothing: the chosen school gets 100, and one chosen earlier must fall back
    // to 0.
    r.level[2] = 7;
    for (int seed = 0; seed < 30; seed++) {
        seedrnd(seed);
        ai_schools(N);
        EXPECT_TRUE(r.pct[2] == 100 || r.pct[2] == 0);
    }
    // Every school finished: no school is chosen, the focus is kept.
    for (int16_t &l : r.level) l = 9;
    // 7 is neither 0 nor 100, so finding it unchanged shows that nothing was written.
    for (int16_t &p : r.pct) p = 7;
    ai_schools(N);
    EXPECT_EQ(r.pct[0], 7);
}

// A nation of no blood draws Blood Magic only from the 27th try on.
TEST_F(Magic, BloodComesInForOthersOnlyFromTry27)
{
    researchrec &r = spellstuff[N].research;
    for (int16_t &l : r.level) l = 9;
    r.level[6] = 0;
    for (int i = 0; i < 10; i++) nation[N].fxid[i] = 0;
    for (int seed = 0; seed < 10; seed++) {
        seedrnd(seed);
        // Cleared for each seed, or the 100 from the seed before would pass for a new choice.
        for (int16_t &p : r.pct) p = 0;
        int drawn = draws::count([] { ai_schools(N); });
        EXPECT_EQ(r.pct[6], 100) << seed;
        // A try costs at least one draw, so a choice on try 27 or later cannot take fewer than 27.
        EXPECT_GE(drawn, 27) << seed;
    }
}

TEST_F(Magic, ABloodNationDrawsBloodHalfTheTime)
{
    researchrec &r = spellstuff[N].research;
    for (int16_t &l : r.level) l = 9;  // only Blood can be chosen
    r.level[6] = 0;
    for (int i = 0; i < 10; i++) nation[N].fxid[i] = 0;
    // After the wiping above, which would take this effect away again.
    EconWorld::natfx(N, LFX_BLOODNATION, 7);
    seedrnd(3);
    ai_schools(N);
    EXPECT_EQ(r.pct[6], 100);
}

// ---------------------------------------------------------------------------
// Research and training.

TEST_F(Magic, ResearchScoresTwiceThePointsLessASchoolsLevel)
{
    int c = mage(N, 3);
    researchrec &r = spellstuff[N].research;
    for (int16_t &l : r.level) l = 2;
    airesearchbonus = 4;
    ASSERT_TRUE(draws::seek({draws::lt(100, 92)}));
    ai_research(N);
    // With 5 research points, for instance, this gives (10 - 2) x 3 = 24. A result below 6 is
    // lifted to 6.
    int want = (2 * getresearch(c, 0) - 2) * 3;
    EXPECT_EQ(com[c].hostord, ORD_RESEARCH);
    EXPECT_EQ(com[c].hosta1, 0);
    EXPECT_EQ(com[c].hosta2, 4);
    EXPECT_EQ(aibest[c], want < 6 ? 6 : want);
    // At least 6.
    com[c].hostord = 0;
    // Order and score are both cleared, so that the second run starts afresh.
    aibest[c] = 0;
    // A school level of 8 and a weaker mage push the raw score down, which is where the lower
    // limit counts: 2 points would give (4 - 8) x 3 = -12.
    for (int16_t &l : r.level) l = 8;
    com[c].paths[PATH_FIRE] = 1;
    ASSERT_TRUE(draws::seek({draws::lt(100, 92)}));
    ai_research(N);
    EXPECT_GE(aibest[c], 6);
}

TEST_F(Magic, TrainingPrefersALowLevelMage)
{
    int high = mage(N, 8);
    int low = newcom(plain(), N, 1);
    com[low].paths[PATH_FIRE] = 3;
    EXPECT_EQ(bestlabmage(N, PATH_FIRE, -1), high);
    // The third argument leaves one commander out, which is how the second best is found; -1
    // leaves out nobody.
    EXPECT_EQ(bestlabmage(N, PATH_FIRE, high), low);
    // One gem short of the limit. The same world with one gem more trains the mage, so nothing
    // else can be the cause.
    kingdom[N].treasury[PATH_FIRE] = 149;
    ai_train(N);
    EXPECT_EQ(com[low].hostord, 0) << "149 gems are not enough";
    kingdom[N].treasury[PATH_FIRE] = 150;
    ai_train(N);
    EXPECT_EQ(com[high].hostord, 0);
    EXPECT_EQ(com[low].hostord, ORD_TRAIN);
    EXPECT_EQ(com[low].hosta1, PATH_FIRE);
    EXPECT_EQ(aibest[low], 300);
    // 60 gems go and 90 stay. The factor 4 is one more than his fire level of 3.
    EXPECT_EQ(kingdom[N].treasury[PATH_FIRE], 150 - 4 * 15);
}

// ---------------------------------------------------------------------------
// Blood hunts, the prophet and the arena.

struct HuntCase {
    const char *name;
    int pop, unrest, hunting;
    bool hunts;
};

// The first row hunts, and each refusal changes one thing in it. 500 people are already too few,
// and a province takes a second hunter but no third.
const HuntCase huntcases[] = {
    {"AFullQuietProvince", 600, 10, 0, true},
    {"FiveHundredIsTooFew", 500, 10, 0, false},
    {"UnrestOf35IsTooMuch", 600, 35, 0, false},
    {"OneHunterAlready", 600, 10, 1, true},
    {"TwoHuntersAlready", 600, 10, 2, false},
};

class Hunts : public Magic, public testing::WithParamInterface<HuntCase> {};

TEST_P(Hunts, Blood)
{
    const HuntCase &k = GetParam();
    for (int i = 0; i < 10; i++) nation[N].fxid[i] = 0;
    // Effects are wiped before this one is given, so the nation counts as a blood nation and
    // nothing else.
    EconWorld::natfx(N, LFX_BLOODNATION, 7);
    spellstuff[N].research.level[6] = 1;
    // These hunters already have their order when the chooser runs, so they fill places in the
    // province before the mage is looked at.
    for (int i = 0; i < k.hunting; i++) newcom(plain(), N, 1), com[highestcom].hostord = ORD_BLOODHUNT;
    int c = mage();
    com[c].paths[PATH_BLOOD] = 2;
    // Set after mage(), which sets up the province with its own figures.
    land[1].pop = int16_t(k.pop);
    land[1].unrest = int16_t(k.unrest);
    ai_bloodhunt(N);
    EXPECT_EQ(com[c].hostord, k.hunts ? ORD_BLOODHUNT : 0);
    if (k.hunts) EXPECT_GE(aibest[c], 11);
}

INSTANTIATE_TEST_SUITE_P(Cases, Hunts, testing::ValuesIn(huntcases),
                         [](const testing::TestParamInfo<HuntCase> &i) { return std::string(i.param.name); });

TEST_F(Magic, AProphetIsChosenAbove35)
{
    kingdom[N].prophet = -1;
    int god = nationat(N, 2, 1);
    (void)god;
    sovrant[N].awake = 0;
    int weak = newcom(plain(), N, 1);
    int strong = newcom(plain(), N, 1);
    com[strong].paths[PATH_HOLY] = 4;
    // A good roll for each of the two commanders, so only their scores decide between them.
    ASSERT_TRUE(draws::seek({draws::lt(100, 75), draws::lt(100, 75)}));
    ai_prophet(N);
    EXPECT_EQ(com[weak].hostord, 0);
    EXPECT_EQ(com[strong].hostord, ORD_PROPHET);
    EXPECT_EQ(aibest[strong], 350);
    // A nation with a prophet chooses none.
    com[strong].hostord = 0;
    // With the score cleared, he would be chosen again if the nation did not already have a
    // prophet.
    aibest[strong] = 0;
    kingdom[N].prophet = int16_t(weak);
    ai_prophet(N);
    EXPECT_EQ(com[strong].hostord, 0);
}

TEST_F(Magic, TheArenaNeedsItsEnchantmentAndTakesOne)
{
    prov(1, N, 100);
    int a = newcom(plain(), N, 1);
    int b = newcom(plain(), N, 1);
    // The two have types of their own, so only b becomes stronger.
    monster[unit[body(b)].type].att = 30;
    ASSERT_TRUE(draws::seek({draws::lt(100, 25), draws::lt(100, 25)}));
    ai_arena(N);
    EXPECT_EQ(com[b].hostord, 0) << "no arena";
    enchant(38, 0, -1);
    // The call before may have used up the rolls, so they are lined up again; only the enchantment
    // differs between the two runs.
    ASSERT_TRUE(draws::seek({draws::lt(100, 25), draws::lt(100, 25)}));
    ai_arena(N);
    EXPECT_EQ(com[a].hostord, 0);
    EXPECT_EQ(com[b].hostord, ORD_ARENA);
    EXPECT_EQ(aibest[b], 300);
    // One goes: with one sent, no other is.
    aibest[a] = 0;
    ASSERT_TRUE(draws::seek({draws::lt(100, 25), draws::lt(100, 25)}));
    ai_arena(N);
    EXPECT_EQ(com[a].hostord, 0);
}

}  // namespace
