// Random gods of the computer nations with the built-in content: within
// budget for every nation and seed, the same god from the same seed, and
// the scales, awakening and magic a nation's keys ask for.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/content.h"
#include "core/content/epithets.h"
#include "core/content/fxids.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/rules/economy.h"
#include "core/rules/unitfx.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "core/state/scales.h"
#include "core/state/units.h"
#include "core/tests/scratchdir.h"
#include "world/gods/cost.h"
#include "world/gods/forms.h"
#include "world/gods/random.h"
#include "world/tests/godworld.h"

namespace {


// Fixture for gods made by randgod(). The content is loaded once for all tests, while several of
// them change nation rows through nationkey(), so the whole nation table is saved before each test
// and put back after it.
class RandomGods : public testing::Test {
public:
    ScratchDir dir;
    // Also used inside tests: copying one row back from here removes the keys set for the first
    // half before the second begins.
    std::unique_ptr<nationrow[]> kept = std::make_unique<nationrow[]>(MAXNATION);

    // Runs once, before the first test. Whatever a test changes in the loaded tables stays changed
    // for the next unless TearDown restores it.
    static void SetUpTestSuite()
    {
        loadcontent();
        loadmonmagic();
        loadepithets();
    }
    void SetUp() override
    {
        // nation is an array, so sizeof covers all its rows, and kept has to hold just as many.
        // The copy must come before a test sets its first key.
        memcpy(kept.get(), nation, sizeof nation);
        cleargame(1);
        // Logging has to be on for TheDesignIsLogged, and EveryNationGetsAGodWithinItsBudget turns
        // it off.
        dbglevel = 0;
    }
    void TearDown() override
    {
        memcpy(nation, kept.get(), sizeof nation);
        dbglevel = 0;
    }
    static bool playable(int n) { return n < NATIONS && !specialnation(n) && nation[n].inuse != NATIONUNUSED; }
    // Frees the slots the gods made so far took.
    static void freegods()
    {
        for (int u = 0; u <= highestunit; u++) clearunit(u);
        for (int c = 0; c <= highestcom; c++) clearcom(c);
        highestunit = highestcom = -1;
    }
    // Points into the live table, so the values change with the nation's next god. A scale is
    // negative on the side it is named for: Order 2 is -2, Turmoil 3 is 3, Heat 1 is -1.
    static const int8_t *scales(int n) { return sovrant[n].scale; }
};

TEST_F(RandomGods, BudgetsByComputerLevel)
{
    // Levels 1 and 2 share the lowest budget, then each level adds 50.
    const int want[][2] = {{1, 500}, {2, 500}, {3, 550}, {4, 600}, {5, 650}};
    for (auto [level, budget] : want) EXPECT_EQ(randgodbudget(level), budget) << level;
}

TEST_F(RandomGods, EveryNationGetsAGodWithinItsBudget)
{
    dbglevel = -1;  // some 5,000 gods: no log
    for (int n = 0; n < MAXNATION; n++) {
        if (!playable(n)) continue;
        bool blood = nationfx(n, LFX_BLOODNATION) > 0;
        for (int budget : {500, 550, 600, 650})
            for (int seed = 0; seed < 20; seed++) {
                // Freeing and seeding before each god makes it depend only on nation, budget and
                // seed, the three things the failure message gives.
                freegods();
                seedrnd(seed);
                int c = randgod(n, budget);
                std::string what = std::string(nation[n].name) + " (" + std::to_string(n) + ") budget " +
                                   std::to_string(budget) + " seed " + std::to_string(seed);
                // An ASSERT, because everything below reads com[c] as this nation's god.
                ASSERT_EQ(kingdom[n].king_cnr, c) << what;
                const comrec &g = com[c];
                const unitrec &u = unit[g.unr];
                EXPECT_EQ(u.owner, n) << what;
                EXPECT_LE(gdp(n), budget) << what;
                // Legality is asked only at the plain budget; the larger ones are extra points for
                // computer levels 3 to 5. fg() gives 0 for a legal god.
                if (budget == GODPOINTS) {
                    EXPECT_EQ(fg(n, -1), 0) << what << ": a 500-point random god is legal";
                }
                EXPECT_FALSE(blood && u.type == 656) << what;
                if (!blood) {
                    // Equal to what the form brings by itself, so no points went into blood for a
                    // nation that is not a blood nation.
                    EXPECT_EQ(g.paths[PATH_BLOOD], monmagic(u.type, PATH_BLOOD)) << what;
                }
                EXPECT_GE(g.sovstr, basesovstr(c)) << what;
                EXPECT_LE(g.sovstr, GODMAXSOVSTR) << what;
                for (int k = 0; k < 9; k++) {
                    // The paths are held twice, on the commander and in the kingdom, and the two
                    // must agree.
                    EXPECT_EQ(g.paths[k], kingdom[n].godpaths[k]) << what;
                    EXPECT_LE(g.paths[k], GODMAXPATH) << what;
                }
                for (int k = 0; k < NSCALES; k++) {
                    EXPECT_GE(scales(n)[k], -3) << what;
                    EXPECT_LE(scales(n)[k], 3) << what;
                }
                EXPECT_GE(sovrant[n].awake, 0) << what;
                EXPECT_LE(sovrant[n].awake, 2) << what;
                EXPECT_GT(strlen(sovrant[n].title), 0u) << what;
                EXPECT_STRNE(sovrant[n].title, "Ruler of nothing") << what;
            }
    }
}

TEST_F(RandomGods, TheSameSeedGivesTheSameGod)
{
    for (int n : {1, 33, 46}) {
        ASSERT_TRUE(playable(n));
        freegods();
        seedrnd(77);
        int c = randgod(n, 650);
        // Copies, not references: freegods() clears these slots and the second god is built in the
        // same ones.
        comrec g = com[c];
        unitrec u = unit[g.unr];
        sovrantrec s = sovrant[n];
        rngstaterec after = rngstate;
        freegods();
        // Emptied so that the comparison below cannot succeed on values left by the first god.
        sovrant[n] = sovrantrec{};
        seedrnd(77);
        int d = randgod(n, 650);
        EXPECT_EQ(d, c);
        EXPECT_EQ(unit[com[d].unr].type, u.type) << n;
        EXPECT_STREQ(com[d].name, g.name) << n;
        EXPECT_EQ(memcmp(com[d].paths, g.paths, sizeof g.paths), 0) << n;
        EXPECT_EQ(com[d].sovstr, g.sovstr) << n;
        EXPECT_EQ(memcmp(&sovrant[n], &s, sizeof s), 0) << n;
        // The generator must also end in the same place, which shows that the second god made the
        // same draws and not just the same choices.
        EXPECT_EQ(rngstate.index, after.index) << n;
        EXPECT_EQ(rngstate.shift, after.shift) << n;
    }
}

TEST_F(RandomGods, TheDesignIsLogged)
{
    seedrnd(5);
    int c = randgod(1, 650);
    std::string log = slurp("log.txt");
    // Worked out from the finished god, so the logged total has to match the final design and not
    // an earlier step of it.
    std::string points = "randgod design points: " + std::to_string(gdp(1)) + "\n";
    // The lines ending in a space are only beginnings, since what follows depends on the draw.
    // Their order in the log is not checked.
    for (std::string line : {std::string("randgod 1 650\n"), std::string("  Start "), std::string("  Buy magic "),
                             std::string("  Fine tune "), std::string("Epitet: ") + sovrant[1].title + "\n", points})
        EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
    EXPECT_EQ(kingdom[1].king_cnr, c);
}

// A nation of dark gods (key 35) takes Turmoil 3, Death 3 and an extreme
// temperature; above 1 its god is always awake.
TEST_F(RandomGods, DarkNationsTakeTheDarkScales)
{
    const int n = 1;
    // The nation must have no leaning of its own, or its ideal temperature would pull the heat
    // scale along with the key.
    ASSERT_EQ(getidealcold(n), 0);
    nationkey(n, LFX_DEATHS, 2);
    for (int seed = 0; seed < 20; seed++) {
        freegods();
        seedrnd(seed);
        randgod(n, 500);
        EXPECT_EQ(scales(n)[SC_ORDER], 3) << seed;
        EXPECT_EQ(scales(n)[SC_GROWTH], 3) << seed;
        // Either end will do, heat at -3 or cold at 3.
        EXPECT_EQ(abs(scales(n)[SC_HEAT]), 3) << seed;
        EXPECT_EQ(sovrant[n].awake, 0) << seed;
    }
    // Back to the built-in row first, so the key of strength 2 is gone before the same key is
    // given with 1.
    nation[n] = kept[n];
    nationkey(n, LFX_DEATHS, 1);
    for (int seed = 0; seed < 20; seed++) {
        freegods();
        seedrnd(seed);
        randgod(n, 500);
        // At strength 1 the demand is weaker: merely no Order, and a temperature of at least 2
        // either way. Only Death stays at 3.
        EXPECT_GE(scales(n)[SC_ORDER], 0) << seed;
        EXPECT_EQ(scales(n)[SC_GROWTH], 3) << seed;
        EXPECT_GE(abs(scales(n)[SC_HEAT]), 2) << seed;
    }
}

TEST_F(RandomGods, TheHeatOfThePeople)
{
    // lo and hi bound the heat scale. A people that likes cold has a positive ideal and wants a
    // positive scale.
    struct Case {
        int nation, lo, hi;
    };
    // Ideal cold 3, -3 and 2 of the built-in nations.
    const Case cases[] = {{17, 3, 3}, {37, -3, -3}, {9, 2, 3}, {4, -3, -2}};
    for (const Case &k : cases) {
        ASSERT_TRUE(playable(k.nation));
        for (int seed = 0; seed < 20; seed++) {
            freegods();
            seedrnd(seed);
            randgod(k.nation, 500);
            EXPECT_GE(scales(k.nation)[SC_HEAT], k.lo) << k.nation << " seed " << seed;
            EXPECT_LE(scales(k.nation)[SC_HEAT], k.hi) << k.nation << " seed " << seed;
        }
    }
}

TEST_F(RandomGods, TheFavouredPathComesFirst)
{
    const int n = 1;
    // The favour keys follow one another in path order, so the fire key plus a path's number is
    // the key of that path.
    nationkey(n, LFX_FAVOURFIRE + PATH_DEATH, 1);
    int three = 0;
    for (int seed = 0; seed < 20; seed++) {
        freegods();
        seedrnd(seed);
        int c = randgod(n, 650);
        EXPECT_GE(com[c].paths[PATH_DEATH], 1) << seed;
        // The comparison adds 1 or 0, so this counts the seeds that reached 3. Every god must have
        // at least 1, but only half of the twenty need 3, since the form and the draw decide what
        // is affordable.
        three += com[c].paths[PATH_DEATH] >= 3;
    }
    EXPECT_GE(three, 10) << "a 650-point god mostly affords death 3";
    // Blood rises only for a blood nation, whose favoured path it is.
    nation[n] = kept[n];
    nationkey(n, LFX_BLOODNATION, 1);
    for (int seed = 0; seed < 20; seed++) {
        freegods();
        seedrnd(seed);
        int c = randgod(n, 500);
        EXPECT_GE(com[c].paths[PATH_BLOOD], 1) << seed;
        EXPECT_NE(unit[com[c].unr].type, 656) << seed;
    }
}

}  // namespace

namespace {

// The designer keeps every god within its nation's scale limits; a random
// god stays within them too, or the legality test would call it cheating.
TEST_F(RandomGods, ScaleLimitsOfTheNationHold)
{
    const int n = 1;
    // The two kinds of key are written differently. A CEIL value is the strength wanted on the
    // named side, so 2 means a scale of -2 or lower; a FLOOR value is the lowest scale itself, so
    // -1 means -1 or higher.
    nationkey(n, LFX_CEILORDER, 2);   // Order 2 or more
    nationkey(n, LFX_FLOORMAGIC, 0);  // no Magic side
    nationkey(n, LFX_FLOORLUCK, -1);  // at most Luck 1
    nationkey(n, LFX_CEILHEAT, 1);    // some Heat
    for (int seed = 0; seed < 20; seed++)
        for (int budget : {500, 650}) {
            freegods();
            seedrnd(seed);
            randgod(n, budget);
            const int8_t *s = scales(n);
            EXPECT_LE(s[SC_ORDER], -2) << seed;
            EXPECT_GE(s[SC_MAGIC], 0) << seed;
            EXPECT_GE(s[SC_LUCK], -1) << seed;
            EXPECT_LE(s[SC_HEAT], -1) << seed;
            // Being forced onto some scales must not make the god overspend.
            EXPECT_LE(gdp(n), budget) << seed;
            // As above, legality is asked only at 500 points; the limits themselves are checked at
            // both budgets.
            if (budget == 500) {
                EXPECT_EQ(fg(n, -1), 0) << seed;
            }
        }
}

}  // namespace
