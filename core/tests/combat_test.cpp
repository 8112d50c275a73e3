// The statistics the attribute rules rest on: path levels, bless levels,
// maximum hit points, ages and land attributes.
#include <gtest/gtest.h>

#include <functional>

#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/content/fxids.h"
#include "core/rules/getters.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/tests/armyworld.h"

namespace {

// The shift is on an unsigned 1, so n may run from 0 to 31 without signed overflow.
constexpr uint32_t B(int n) { return 1u << n; }

// Fixture with one commander c of a fresh type t, owned by nation 1 in province 2; u is the unit
// that is its body. Path levels and items are set on com[c], bits, age and afflictions on unit[u],
// so a case has to pick the right index.
class Stats : public ArmyWorld {
public:
    int t = 0, c = 0, u = 0;
    // Builds the world anew, which lets one test run a whole table of cases without one row's
    // items, enchantments or bits reaching the next. Turn 0 counts as spring, and the 10 given to
    // newtype is the hit point base that the maximum hit point cases start from.
    void fresh(uint32_t mflags = 0)
    {
        reset();
        nbrlands = 10;
        ntypes = nitems = 0;
        curturn = 0;
        t = newtype(10, mflags);
        c = newcom(t, 1, 2);
        u = body(c);
    }
    // curturn is a global that the season cases move, up to 15, so it goes back to 0 before
    // another fixture can see it.
    void TearDown() override
    {
        curturn = 0;
        ArmyWorld::TearDown();
    }
    // highestench is the index of the last row in use, hence the increment before writing. A
    // province of -1 makes the enchantment a global one.
    void enchant(int id, int lnr, int nation)
    {
        int e = ++highestench;
        ench[e].id = (int16_t)id;
        ench[e].lnr = (int16_t)lnr;
        ench[e].nation = (int16_t)nation;
    }
    // Each call makes a new item, even for the same attribute and value. A case that needs the
    // same item in two slots therefore copies the item number from one slot to the other.
    void wear(int slot, int id, int v) { com[c].items[slot] = (int16_t)newitem(ICLASS_MISC, id, v); }
};

// The cases fix the path numbers: 0 fire, 1 air, 2 water, 3 earth, 4 astral, 5 death, 6 nature, 7
// blood, 8 holy. Boosts work on a path the commander already has, so a stored 0 stays 0 under
// three bits and an earth item. Halving rounds up, 3 becoming 2. With each path at 1, the three
// sums show how many paths they take in: 9, 8 and 7.
TEST_F(Stats, PathLevels)
{
    using S = Stats;
    // The meaning of an item's value depends on its attribute. A death boost of 2 lifts level 1 to
    // 3, a fire-and-astral item of value 7 still adds just 2, and for UFX_PATHBOOST the value is
    // the path number, so 6 adds one level to path 6 and nothing elsewhere.
    struct Case {
        const char *what;
        std::function<void(S &)> setup;
        int path, want;
    } cases[] = {
        {"stored level", [](S &s) { com[s.c].paths[3] = 2; }, 3, 2},
        {"nothing raises a path it lacks", [](S &s) { unit[s.u].ben2 |= B(12) | B(17) | B(7); s.wear(0, UFX_EARTHBOOST, 2); }, 3, 0},
        {"earth bit", [](S &s) { com[s.c].paths[3] = 1; unit[s.u].ben2 |= B(12); }, 3, 2},
        {"earth bit on another path", [](S &s) { com[s.c].paths[2] = 1; unit[s.u].ben2 |= B(12); }, 2, 1},
        {"bits 17 and 7 raise any path", [](S &s) { com[s.c].paths[4] = 1; unit[s.u].ben2 |= B(17) | B(7); }, 4, 4},
        {"fire bit", [](S &s) { com[s.c].paths[0] = 1; unit[s.u].ben2 |= B(18); }, 0, 2},
        {"water bit", [](S &s) { com[s.c].paths[2] = 1; unit[s.u].ben2 |= B(19); }, 2, 2},
        {"nature bit", [](S &s) { com[s.c].paths[6] = 1; unit[s.u].ben2 |= B(20); }, 6, 2},
        {"air bit without a storm", [](S &s) { com[s.c].paths[1] = 1; unit[s.u].ben2 |= B(13); }, 1, 1},
        {"air bit in a storm", [](S &s) { com[s.c].paths[1] = 1; unit[s.u].ben2 |= B(13); s.enchant(1, 2, 4); }, 1, 2},
        {"air bit, storm elsewhere", [](S &s) { com[s.c].paths[1] = 1; unit[s.u].ben2 |= B(13); s.enchant(1, 3, 4); }, 1, 1},
        {"air bit under the perpetual storm", [](S &s) { com[s.c].paths[1] = 1; unit[s.u].ben2 |= B(13); s.enchant(16, -1, 4); }, 1, 2},
        {"astral under the northern star", [](S &s) { com[s.c].paths[4] = 1; s.enchant(40, 2, 4); }, 4, 2},
        {"item of the path", [](S &s) { com[s.c].paths[5] = 1; s.wear(0, UFX_DEATHBOOST, 2); s.wear(1, UFX_FIREBOOST, 5); }, 5, 3},
        {"holy item", [](S &s) { com[s.c].paths[8] = 1; s.wear(0, UFX_HOLYBOOST, 1); }, 8, 2},
        {"magic item, not holy", [](S &s) { com[s.c].paths[8] = 1; com[s.c].paths[7] = 1; s.wear(0, UFX_MAGICBOOST, 1); }, 8, 1},
        {"magic item on blood", [](S &s) { com[s.c].paths[7] = 1; s.wear(0, UFX_MAGICBOOST, 1); }, 7, 2},
        {"elemental item on earth", [](S &s) { com[s.c].paths[3] = 1; s.wear(0, UFX_ELEMENTALBOOST, 1); }, 3, 2},
        {"elemental item on astral", [](S &s) { com[s.c].paths[4] = 1; s.wear(0, UFX_ELEMENTALBOOST, 1); }, 4, 1},
        {"sorcery item on blood", [](S &s) { com[s.c].paths[7] = 1; s.wear(0, UFX_SORCERYBOOST, 1); }, 7, 2},
        {"fire-and-astral item gives 2", [](S &s) { com[s.c].paths[4] = 1; s.wear(0, UFX_FIREASTRALBOOST, 7); }, 4, 3},
        {"path item names its path", [](S &s) { com[s.c].paths[6] = 1; s.wear(0, UFX_PATHBOOST, 6); s.wear(1, UFX_PATHBOOST, 2); }, 6, 2},
        {"the same item side by side counts once", [](S &s) { com[s.c].paths[0] = 1; s.wear(0, UFX_FIREBOOST, 1); com[s.c].items[1] = com[s.c].items[0]; }, 0, 2},
        {"apart it counts twice", [](S &s) { com[s.c].paths[0] = 1; s.wear(0, UFX_FIREBOOST, 1); com[s.c].items[2] = com[s.c].items[0]; }, 0, 3},
        {"type's magic and fire boost", [](S &s) { com[s.c].paths[0] = 1; S::typefx(s.t, UFX_MAGICBOOST, 1); S::typefx(s.t, UFX_FIREBOOST, 1); }, 0, 3},
        {"type's astral boost is not read", [](S &s) { com[s.c].paths[4] = 1; S::typefx(s.t, UFX_ASTRALBOOST, 2); }, 4, 1},
        {"hero 105 halves", [](S &s) { com[s.c].paths[0] = 3; com[s.c].heroab = 105; }, 0, 2},
        {"affliction 22 halves", [](S &s) { com[s.c].paths[0] = 3; unit[s.u].aff |= B(22); }, 0, 2},
        {"scaling items", [](S &s) { com[s.c].paths[0] = 4; s.wear(0, UFX_PATHSCALE, 50); }, 0, 2},
        {"affliction 25 takes all magic", [](S &s) { com[s.c].paths[0] = 4; unit[s.u].aff |= B(25); }, 0, 0},
        {"no magic attribute", [](S &s) { com[s.c].paths[0] = 4; s.wear(0, UFX_NOMAGIC, 1); }, 0, 0},
        {"sum of all paths", [](S &s) { for (int p = 0; p < 9; p++) com[s.c].paths[p] = 1; }, PATHS_ALL, 9},
        {"sum of the magic paths", [](S &s) { for (int p = 0; p < 9; p++) com[s.c].paths[p] = 1; }, PATHS_MAGIC, 8},
        {"sum without blood", [](S &s) { for (int p = 0; p < 9; p++) com[s.c].paths[p] = 1; }, PATHS_NOBLOOD, 7},
        {"other numbers", [](S &s) { for (int p = 0; p < 9; p++) com[s.c].paths[p] = 1; }, 9, 0},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh();
        // The setup has to follow fresh, because it reaches its commander, unit and type through
        // the numbers that fresh has just stored.
        k.setup(*this);
        EXPECT_EQ(getpathlvl(c, k.path), k.want);
    }
    // A commander number below zero or one past the last commander made gives level 0 and does not
    // end the program.
    EXPECT_EQ(getpathlvl(-1, 0), 0);
    EXPECT_EQ(getpathlvl(c + 1, 0), 0);
}

TEST_F(Stats, BlessLevelsAndTheBlessed)
{
    fresh();
    // Nations 1 and 24 get the same god level, so the 0 expected for nation 24 comes from its
    // number and not from an empty row.
    kingdom[1].godpaths[6] = 7;
    kingdom[24].godpaths[6] = 7;
    EXPECT_EQ(getbless(1, 6), 7);
    EXPECT_EQ(getbless(24, 6), 0);
    EXPECT_EQ(getbless(80, 6), 0);
    EXPECT_EQ(getbless(1, 9), 0);
    EXPECT_EQ(isblessed(u), 0);
    unit[u].ben |= B(0);
    EXPECT_EQ(isblessed(u), 1);
    // Bit 0 of ben is still set here. Bit 10 of ben2, which marks a god in the hit point cases,
    // overrides it.
    unit[u].ben2 |= B(10);
    EXPECT_EQ(isblessed(u), 0);
    EXPECT_EQ(isblessed(u + 1), 0);
}

// Seasons last three turns and come round after twelve: turn 15 is 15 - 12 = 3, summer, where a
// winter power of 50 turns 10 into 5. The opposite season takes away what the own season adds, and
// the seasons between leave the 10 alone. Corpses count as value times number eaten, 10 + 2 x 3 =
// 16.
TEST_F(Stats, MaximumHitPoints)
{
    using S = Stats;
    struct Case {
        const char *what;
        // The flags go in through fresh because the type is made there, before the setup runs.
        uint32_t mflags;
        // May be null for a row that needs no change; the loop tests for that before calling.
        std::function<void(S &)> setup;
        int want;
    } cases[] = {
        {"the type's", 0, nullptr, 10},
        {"hero 7", 0, [](S &s) { com[s.c].heroab = 7; com[s.c].hlvl = 100; }, 15},
        {"hero 11", 0, [](S &s) { com[s.c].heroab = 11; com[s.c].hlvl = 100; }, 14},
        {"god in its own Sovrant", 0, [](S &s) { unit[s.u].ben2 |= B(10); land[2].sovnation = 1; land[2].sovstr = 3; }, 16},
        {"god in a foreign Sovrant", 0, [](S &s) { unit[s.u].ben2 |= B(10); land[2].sovnation = 4; land[2].sovstr = 6; }, 2},
        {"prophet", 0, [](S &s) { unit[s.u].ben |= B(25); }, 10},
        {"affliction 26", 0, [](S &s) { unit[s.u].aff |= B(26); }, 8},
        {"veteran", 0, [](S &s) { unit[s.u].xp = 200; }, 12},
        {"old", 0, [](S &s) { unit[s.u].age = 60; }, 9},
        {"giant strength", 0, [](S &s) { S::typefx(s.t, UFX_GIANTSTRENGTH, 2); }, 20},
        {"spring in spring", 0, [](S &s) { S::typefx(s.t, UFX_SPRINGPOWER, 50); }, 15},
        {"spring in autumn", 0, [](S &s) { S::typefx(s.t, UFX_SPRINGPOWER, 50); curturn = 6; }, 5},
        {"spring in summer", 0, [](S &s) { S::typefx(s.t, UFX_SPRINGPOWER, 50); curturn = 3; }, 10},
        {"winter in summer", 0, [](S &s) { S::typefx(s.t, UFX_WINTERPOWER, 50); curturn = 15; }, 5},
        {"corpses eaten", 0, [](S &s) { S::typefx(s.t, UFX_CORPSEHP, 2); S::typefx(s.t, UFX_CORPSESEATEN, 3); }, 16},
        {"gift of health in own Sovrant", 0, [](S &s) { s.enchant(30, -1, 1); land[2].sovnation = 1; land[2].sovstr = 5; }, 15},
        {"gift of health of another nation", 0, [](S &s) { s.enchant(30, -1, 3); land[2].sovnation = 1; land[2].sovstr = 5; }, 10},
        {"lifeless guardian of the land", MF_INANIMATE, [](S &s) {
             monster[s.t].mor = 50; land[2].sovnation = 1; land[2].sovstr = 2;
             // A value of 25 with a Sovrant strength of 2 gives 15 from 10, which fits 25 percent
             // a point: 10 + 10 x 50 / 100.
             nation[1].fxid[0] = LFX_MAXHP; nation[1].fxval[0] = 25;
         }, 15},
        {"never below 1", 0, [](S &s) { monster[s.t].hp = 0; }, 1},
    };
    // Nation rows are shared content, and the guardian case writes into this one. It is kept here,
    // blanked before each case so that the nation's own attributes can't shift the hit points, and
    // put back after the loop. The EXPECT checks don't leave the function on failure, so the
    // restore is still reached.
    nationrow keep = nation[1];
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        fresh(k.mflags);
        nation[1] = nationrow{};
        if (k.setup) k.setup(*this);
        EXPECT_EQ(getmaxhp(u), k.want);
    }
    nation[1] = keep;
    // EXPECT_EXIT runs the call in a child process, so the exit with code 1 does not end the test
    // run. The text is matched against what the child wrote to stderr.
    EXPECT_EXIT(getmaxhp(highestunit + 1), testing::ExitedWithCode(1), "getmaxhp: bad unr");
    EXPECT_EXIT(getmaxhp(-1), testing::ExitedWithCode(1), "getmaxhp: bad unr");
}

// Lifeless types live 400 years per point of size, so size 3 gives 1200. Animals change between
// magic resistance 5 and 6, from 21 to 45 years. An explicit maximum age replaces the figure
// derived from the flags: a cold-blooded type given 40 gets 40, not 75 or 60. UFX_PATHCOST lifts
// the limit to 500, or to 1000 from size 5, but leaves a higher 2000 as it is.
TEST_F(Stats, AgeLimitsOfTypes)
{
    struct Case {
        uint32_t mflags;
        int size, mr, maxagefx, godfx;
        int want;
    } cases[] = {
        {0, 2, 10, 0, 0, 50},
        {MF_DEMON | MF_UNDEAD, 2, 10, 0, 0, 1000},
        {MF_UNDEAD, 2, 10, 0, 0, 500},
        {MF_UNDEAD | MF_ETHEREAL, 2, 10, 0, 0, 1000},
        {MF_INANIMATE, 3, 10, 0, 0, 1200},
        {MF_ETHEREAL, 2, 10, 0, 0, 150},
        {MF_HEAL, 2, 10, 0, 0, 90},
        {MF_ANIMAL, 3, 5, 0, 0, 21},
        {MF_ANIMAL, 3, 6, 0, 0, 45},
        {MF_COLDBLOOD, 2, 10, 0, 0, 75},
        {MF_COLDBLOOD, 2, 10, 40, 0, 40},
        {0, 2, 10, 70, 0, 70},
        {0, 4, 10, 0, 1, 500},
        {0, 5, 10, 0, 1, 1000},
        {0, 4, 10, 2000, 1, 2000},
    };
    for (const Case &k : cases) {
        fresh(k.mflags);
        monster[t].size = (int16_t)k.size;
        monster[t].mr = (int16_t)k.mr;
        // A 0 in the table means that the attribute is absent, not present with value 0.
        if (k.maxagefx) typefx(t, UFX_MAXAGE, k.maxagefx);
        if (k.godfx) typefx(t, UFX_PATHCOST, k.godfx);
        EXPECT_EQ(maxage(t), k.want) << "flags " << k.mflags << " size " << k.size;
    }
}

TEST_F(Stats, MagicChangesACommandersAgeLimit)
{
    fresh();
    // Two levels of fire take four years off the plain limit of 50.
    com[c].paths[0] = 2;
    EXPECT_EQ(getmaxage(u), 46);
    typefx(t, UFX_MAXAGE, 30);
    com[c].paths[0] = 1;
    EXPECT_EQ(getmaxage(u), 29);
    com[c].paths[0] = 0;
    // The maximum age of 30 set above still holds, so regeneration doubles 30 to 60 before the
    // nature levels add another 60.
    com[c].paths[6] = 2;
    typefx(t, UFX_REGENERATION, 5);  // doubled, then + 60 x 2 / 2
    EXPECT_EQ(getmaxage(u), 120);
    // The troop is of the same type, regeneration included, and still keeps the bare 30.
    int troop = newunit(t, 1, 2);
    EXPECT_EQ(getmaxage(troop), 30);  // no commander, no magic

    fresh(MF_UNDEAD);
    // Death magic lengthens the life of the undead: two levels take the 500 years of the type to
    // 1000.
    com[c].paths[5] = 2;
    EXPECT_EQ(getmaxage(u), 1000);
    fresh(MF_INANIMATE);
    // This type has size 2, hence 2 x 400 = 800 years, and one earth level adds half of that
    // again.
    com[c].paths[3] = 1;
    EXPECT_EQ(getmaxage(u), 800 + 400);
}

TEST_F(Stats, OldAgeCategories)
{
    fresh();  // a limit of 50 years
    // Pairs of age and category, set on both sides of the steps: 49 is still 0 while 50 is 1, and
    // 99 is still 4 while 100 is 5.
    int limits[][2] = {{0, 0}, {49, 0}, {50, 1}, {59, 1}, {60, 2}, {70, 3}, {80, 4}, {99, 4}, {100, 5}, {149, 5}, {150, 6}};
    for (auto &l : limits) {
        unit[u].age = (int16_t)l[0];
        EXPECT_EQ(oldage(u), l[1]) << "age " << l[0];
    }
}

TEST_F(Stats, LandAttributesOfSitesAndSovrant)
{
    // Sites and nations are shared content, so the rows used here are copied first and put back at
    // the end. Blanking them keeps attributes they already hold out of the sums.
    siterow keptsite[3] = {site[997], site[998], site[999]};
    nationrow keptnation = nation[70];
    for (int s = 997; s <= 999; s++) site[s] = siterow{};
    nation[70] = nationrow{};
    site[997].fxid[0] = LFX_GOLD, site[997].fxval[0] = 20;
    site[998].fxid[0] = LFX_RES, site[998].fxval[0] = 5;
    site[998].fxid[1] = LFX_GOLD, site[998].fxval[1] = 50;
    site[999].fxid[0] = LFX_GOLD, site[999].fxval[0] = 7;
    nation[70].fxid[0] = LFX_GOLD, nation[70].fxval[0] = 30;
    land[4].site[0] = 997, land[4].sitefound[0] = 1;
    // The middle site stays unfound. The third argument of landfx asks for found sites and the
    // fourth for unfound ones: found gold is 20 + 7 = 27, and with the unfound 50 it is 77.
    land[4].site[1] = 998, land[4].sitefound[1] = 0;
    land[4].site[2] = 999, land[4].sitefound[2] = 1;
    // The nation is named but the Sovrant has no strength yet, so its 30 gold must stay out of the
    // first sums.
    land[4].sovnation = 70;

    EXPECT_EQ(landfx(4, LFX_GOLD, 1, 0), 27);
    EXPECT_EQ(landfx(4, LFX_GOLD, 1, 1), 77);
    EXPECT_EQ(landfx(4, LFX_GOLD, 0, 1), 50);
    EXPECT_EQ(landfx(4, LFX_RES, 1, 0), 0);
    // Strength merely switches the nation's value on and does not multiply it: 27 + 30 = 57 at
    // strength 2. It counts even when both kinds of site are left out.
    land[4].sovstr = 2;  // the Sovrant's nation adds its own
    EXPECT_EQ(landfx(4, LFX_GOLD, 1, 0), 57);
    EXPECT_EQ(landfx(4, LFX_GOLD, 0, 0), 30);
    // Site 999 still sits in slot 2 but is no longer reached, so its 7 is lost along with the 50:
    // 20 + 30 = 50.
    land[4].site[1] = 0;  // the list ends at an empty slot
    EXPECT_EQ(landfx(4, LFX_GOLD, 1, 1), 50);
    EXPECT_EQ(landfx(-1, LFX_GOLD, 1, 1), 0);
    EXPECT_EQ(landfx(MAXLANDS, LFX_GOLD, 1, 1), 0);
    // nationfx reads the nation's own row and needs no province or Sovrant.
    EXPECT_EQ(nationfx(70, LFX_GOLD), 30);
    EXPECT_EQ(nationfx(80, LFX_GOLD), 0);

    for (int s = 997; s <= 999; s++) site[s] = keptsite[s - 997];
    nation[70] = keptnation;
}

}  // namespace
