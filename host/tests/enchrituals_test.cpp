// Enchantment rituals: global enchantments and their contests, the
// prophecies every other nation reads, the dispel, the blinding of the Eyes
// of God, province enchantments and the thrones.
#include <gtest/gtest.h>

#include <functional>

#include "core/content/prophecy.h"
#include "core/state/enchlist.h"
#include "core/rules/afflict.h"
#include "host/magic/enchrituals.h"
#include "host/magic/labspell.h"
#include "host/tests/draws.h"
#include "host/tests/ritualworld.h"
#include "host/magic/wishes.h"

namespace {

// Path numbers, each paired with a level in the lists given to mage(). The caster's level 5 in a
// path is the base of the might and contest sums worked out in the tests below.
constexpr int AIR = 1, ASTRAL = 4, DEATH = 5;

// A caster of nation 1, a god for nation 1, and a prophecy of our own for
// Perpetual Storm (16) and Stellar Focus (54).
class Enchant : public RitualWorld {
public:
    // Holds -1 until prepare() sets it, and a new number after each later prepare(). report() uses
    // it to pick out the caster's own message.
    int caster = -1;
    // The base fixture comes first, then the two prophecies, then the world.
    void SetUp() override
    {
        RitualWorld::SetUp();
        loadpropheciesfrom("t.txt", ":16\n{God} of {nation} storms from {his} {throne}.\n\nStop {him}.\n"
                                    ":54\n{god}, {title} shines.\n\nPut {him} out.\n");
        prepare();
    }
    // Calls loadprophecies() before the base teardown so that the two texts put in by SetUp()
    // don't stay behind for later tests in the same process.
    void TearDown() override
    {
        loadprophecies();
        RitualWorld::TearDown();
    }
    // Builds the whole scene afresh. Tests with several cases call it before each one, because a
    // cast leaves rows, messages and log lines behind. The order of creation matters: the god
    // comes before the caster, which is why the reports name the caster Mage1 and a mage added
    // afterwards Mage2.
    void prepare()
    {
        world();
        int god = mage(N, 1);
        snprintf(com[god].name, sizeof com[god].name, "Zeus");
        // The flag is set on the monster type, not on the one unit. It is what turns {his} and
        // {him} into "her" in the expected prophecies.
        monster[unit[body(god)].type].mflags |= MF_FEMALE;
        // GEM() finds the god through this link and ends the program with "bad godunr" when it is
        // -1.
        kingdom[N].king_cnr = int16_t(god);
        snprintf(sovrant[N].title, sizeof sovrant[N].title, "the Thunderer");
        caster = mage(N, 2, {{AIR, 5}, {ASTRAL, 5}, {DEATH, 5}, {7, 2}});
    }
    // A global enchantment of another nation, with might.
    static int global(int id, int might, int nation = FOE)
    {
        int e = addench(id, -1, -1, 1000);
        ench[e].nation = int16_t(nation);
        ench[e].might = int16_t(might);
        return e;
    }
    // The first -1 stands for any id. The contest cases that use this count put nothing but global
    // rows in the list.
    static int globals() { return nbrofench(-1, -1, -1); }
    // The contest's two rolls (the caster's first) come out as asked.
    static bool rolls(int mine, int theirs)
    {
        return draws::seek({draws::eq(20, mine - 1), draws::eq(20, theirs - 1)});
    }
    // Returns the text of the first commander message about the caster, or an empty string if
    // there is none.
    std::string report() const
    {
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind == MSG_COM && mess[m].value[0] == caster) return mess[m].text;
        return "";
    }
};

TEST_F(Enchant, AGlobalEnchantmentWithNoOpponentIsForetold)
{
    const int storm = sp("Perpetual Storm");
    castlabspell(caster, storm, 53);  // three gems beyond the price
    int e = findench(16, -1, -1);
    ASSERT_EQ(e, 0);
    EXPECT_EQ(ench[e].nation, N);
    EXPECT_EQ(ench[e].unr, body(caster));
    EXPECT_EQ(ench[e].xid, storm);
    // Level 5 in air plus the three extra gems. With 0 gems, as in the later casts, the might is
    // simply the level and nothing is taken off.
    EXPECT_EQ(ench[e].might, 5 + 3);
    EXPECT_EQ(ench[e].value, 1000);
    EXPECT_NE(logtext().find("  created global ench 0 Perpetual Storm (might 8)\n"), std::string::npos);
    EXPECT_EQ(report(), "Mage1 has cast Perpetual Storm.\n\nThe global enchantment was cast successfully");
    // Each message not meant for nation 1 must be the prophecy, with the names and pronouns filled
    // in. The count then shows that no nation was left out.
    int foretold = 0;
    for (int m = 0; m <= highestmsg; m++) {
        if (mess[m].recipient == N) continue;
        EXPECT_EQ(mess[m].kind, MSG_PLAIN);
        char want[200];
        snprintf(want, sizeof want, "A dire portent.\n\nZeus of %s storms from her throne.\n\nStop her.",
                 nation[N].name);
        EXPECT_EQ(std::string(mess[m].text), want);
        foretold++;
    }
    EXPECT_EQ(foretold, 79) << "every nation but the caster's, whatever plays it";

    // Without a prophecy of its own: a plain word.
    prepare();
    castlabspell(caster, sp("Foul Air"), 0);
    // Reading the last message works because the portents are written after the caster's own
    // report.
    EXPECT_EQ(std::string(mess[highestmsg].text), "A dire portent.\n\nZeus, the Thunderer has cast a global enchantment.");

    // The Kindly Ones wake.
    prepare();
    castlabspell(caster, sp("The Kindly Ones"), 0);
    e = findench(80, -1, -1);
    ASSERT_GE(e, 0);
    for (int k = 0; k < 5; k++) EXPECT_EQ(ench[e].data[k], k < 3 ? 1 : 0);
    EXPECT_NE(logtext().find("Awaken the kindly ones\n"), std::string::npos);
}

TEST_F(Enchant, GlobalEnchantmentsContest)
{
    const int storm = sp("Perpetual Storm");  // level 5, no extra gems below
    // The caster needs 5 + mine to be greater than the old might + theirs; a tie keeps the old
    // one. In the first case 5 + 16 = 21 beats 10 + 10 = 20, in the second 20 meets 20 and fails.
    // With five in the world, 15 beats 0 + 10 but loses to 20 + 10.
    struct Case {
        const char *what;
        std::function<void()> set;
        int mine, theirs;  // the two rolls
        bool won;
        int globals;       // global enchantments after
    } cases[] = {
        {"the same one of another nation, overpowered", [] { global(16, 10); }, 16, 10, true, 1},
        {"the same one, a tie", [] { global(16, 10); }, 15, 10, false, 1},
        {"the same one, stronger", [] { global(16, 10); }, 3, 10, false, 1},
        {"the caster's own again", [] { global(16, 0, N); }, 10, 10, true, 1},
        {"five in the world: one of the first five falls", [] {
             for (int id : {10, 15, 17, 19, 20}) global(id, 0);
         }, 10, 10, true, 5},
        {"five in the world: they hold", [] {
             for (int id : {10, 15, 17, 19, 20}) global(id, 20);
         }, 10, 10, false, 5},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        prepare();
        k.set();
        bool five = globals() == 5;
        // With five global enchantments there is one more draw, before the two rolls, that picks
        // the one to be challenged. Draws start at 0, so 2 means the third row, id 17. The list
        // must follow the order in which the cast draws.
        if (five) ASSERT_TRUE(draws::seek({draws::eq(5, 2), draws::eq(20, k.mine - 1), draws::eq(20, k.theirs - 1)}));
        else ASSERT_TRUE(rolls(k.mine, k.theirs));
        int before = highestmsg;
        castlabspell(caster, storm, 0);
        EXPECT_EQ(globals(), k.globals);
        int mine = findench(16, -1, N);
        // Finding a row of nation 1 is not enough: in the case of the caster's own enchantment one
        // was there before the cast. The xid shows that it is the new one.
        EXPECT_EQ(mine >= 0 && ench[mine].xid == storm, k.won);
        if (five) EXPECT_EQ(findench(17, -1, -1) < 0, k.won) << "the third of the five";
        if (!k.won) {
            EXPECT_EQ(report(), "Mage1 has cast Perpetual Storm.\n\nYour global enchantment was overpowered by the "
                                "existing global enchantment and failed to take effect.");
            EXPECT_EQ(highestmsg, before + 1) << "only the report";
        }
    }
    // The dispelled nation is told.
    prepare();
    global(16, 0);
    ASSERT_TRUE(rolls(10, 1));
    castlabspell(caster, storm, 0);
    EXPECT_NE(told(FOE).find("Your global enchantment was dispelled when another global enchantment was created.|"),
              std::string::npos);

    // A full list: nothing happens, and no one hears of it.
    prepare();
    // Takes up every row with province enchantments, so the new one has nowhere to go and there is
    // no global one to contest.
    for (int e = 0; e < MAXENCH; e++) addench(69, 3, -1, 5);
    castlabspell(caster, storm, 0);
    EXPECT_EQ(findench(16, -1, -1), -1);
    EXPECT_EQ(highestmsg, 0) << "the opened report only";
}

TEST_F(Enchant, TheDispel)
{
    const int dispel = sp("Dispel");  // astral 5 against might + roll
    // The foe's might is 0, so 5 + 10 beats 10, while 5 + 1 and 5 + 5 do not. A null text marks a
    // target that must be turned down before any roll is made.
    struct Case {
        const char *what;
        int target;  // -1: the global entry
        int mine, theirs;
        bool gone;
        const char *said;
    } cases[] = {
        {"won", -1, 10, 10, true, "The dispel was successful."},
        {"lost", -1, 1, 10, false,
         "The dispel was overpowered by the global enchantment. A more powerful dispel will be necessary to remove the "
         "global enchantment."},
        {"a tie", -1, 5, 10, false, "The dispel was overpowered"},
        {"a free entry", 3, 10, 1, false, nullptr},
        {"a province enchantment", 1, 10, 1, false, nullptr},
        {"past the list", 100, 10, 1, false, nullptr},
        {"before the list", -5, 10, 1, false, nullptr},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.what);
        prepare();
        // The row numbers in the table rest on this order: the global one gets row 0, the province
        // one row 1, and rows 2 and 3 are left free.
        int g = global(16, 0);
        addench(69, 3, -1, 5);
        ench[2].id = 0;  // a free entry
        ench[3].id = 0;
        // In the table -1 already means the global row, so -5 stands in for a real target of -1.
        com[caster].hosta3 = k.target == -1 ? g : k.target == -5 ? -1 : k.target;
        ASSERT_TRUE(rolls(k.mine, k.theirs));
        // Taken after the rolls are sought, so that only draws made by the cast itself are
        // counted.
        rngstaterec from = rngstate;
        castlabspell(caster, dispel, 0);
        EXPECT_EQ(ench[g].id == 0, k.gone);
        if (k.gone) EXPECT_EQ(ench[g].might, 0);
        EXPECT_EQ(findench(69, 3, -1), 1) << "province enchantments are not dispelled";
        if (k.said) EXPECT_NE(report().find(k.said), std::string::npos) << report();
        else EXPECT_EQ(draws::since(from), 0) << "no contest";
        EXPECT_EQ(told(FOE), k.gone ? "Your global enchantment has been dispelled.|" : "");
    }
}

TEST_F(Enchant, TheEyesOfGodAreBlinded)
{
    const int oedipus = sp("Fate of Oedipus");
    for (bool commander : {true, false}) {
        SCOPED_TRACE(commander ? "its caster a commander" : "its caster no commander");
        prepare();
        int seer = mage(FOE, 5);
        int u = body(seer);
        if (!commander) {
            // The link between commander and unit is cut on both sides. The unit lives on and
            // still counts as the enchantment's caster.
            com[seer].unr = -1;
            unit[u].cnr = -1;
        }
        int e = global(15, 3);
        ench[e].unr = u;
        castlabspell(caster, oedipus, 0);
        EXPECT_EQ(ench[e].id, 0);
        EXPECT_EQ(ench[e].nation, -1);
        // The enchantment goes either way, but only a commander is blinded and named in the
        // messages. Otherwise the foe hears nothing and the report ends after its heading.
        EXPECT_EQ((unit[u].aff & AFF_BLIND) != 0, commander);
        EXPECT_EQ(told(FOE), commander ? "Suddenly blood burst from the eyes of Mage2. The allseeing eyes are now lost.|"
                                       : "");
        EXPECT_EQ(report(), commander ? "Mage1 has cast Fate of Oedipus.\n\nBlood burst from the eyes of Mage2. The "
                                        "allseeing eyes are now gone."
                                      : "Mage1 has cast Fate of Oedipus.\n\n");
    }
}

TEST_F(Enchant, ProvinceEnchantmentsLastByKind)
{
    // A turns value of 0 marks a province that is refused, where just the log line is expected.
    // Might is the level plus the gems beyond the price: Iron Walls with 25 gems shows 15, which
    // is 5 + 10.
    struct Case {
        const char *spell;
        int effect;  // set on the row; 0 keeps it
        int gems, target, turns;
        const char *logged;
    } cases[] = {
        {"Iron Walls", 0, 25, 4, 12, "  created land ench 0 Iron Walls (might 15) (turnsleft 12)\n"},
        {"Iron Walls", 10083, 25, 4, 1, "  created qlandench 0 Iron Walls (might 15) (turnsleft 1)\n"},
        {"Melancholia", 0, 10, 4, 1, "  created qlandench 0 Melancholia (might 5) (turnsleft 1)\n"},
        {"Dome of Solid Air", 0, 25, 4, 900, "  created plandench 0 Dome of Solid Air (might 5) (turnsleft 900)\n"},
        {"Scrying", 0, 5, 4, 2, "  created land ench 0 Scrying (might 0) (turnsleft 2)\n"},
        {"Iron Walls", 0, 15, 0, 0, "  trying to cast landench in bad lnr (0)\n"},
        {"Iron Walls", 10083, 15, 0, 0, "  trying to cast qlandench in bad lnr (0)\n"},
        {"Dome of Solid Air", 0, 25, 13, 0, "  trying to cast plandench in bad lnr (13)\n"},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.logged);
        prepare();
        // Restores the spell table for each case, since the effect written below would otherwise
        // carry over. The sixth case needs Iron Walls with its own effect again after the second
        // has changed it.
        memcpy(spell, magic->spells, sizeof spell);
        com[caster].paths[3] = 5;  // earth
        com[caster].paths[2] = 0;  // no water: Scrying at level 0
        int s = sp(k.spell);
        if (k.effect) spell[s].effect = int16_t(k.effect);
        com[caster].hosta3 = k.target;
        rngstaterec from = rngstate;
        castlabspell(caster, s, k.gems);
        EXPECT_EQ(draws::since(from), 0) << "no contest, no domes";
        EXPECT_NE(logtext().find(k.logged), std::string::npos) << logtext();
        // The spell's damage field holds the id of the enchantment it makes.
        int e = findench(spell[s].damage, k.target, -1);
        if (!k.turns) {
            EXPECT_EQ(e, -1);
            continue;
        }
        ASSERT_EQ(e, 0);
        EXPECT_EQ(ench[e].value, k.turns);
        EXPECT_EQ(ench[e].nation, N);
        EXPECT_EQ(ench[e].xid, s);
        EXPECT_EQ(highestmsg, 0) << "no one is told";
    }
}

TEST_F(Enchant, ThronesAndTheirGods)
{
    EXPECT_STREQ(thronename(8), "burning throne");
    EXPECT_STREQ(thronename(64), "gem throne");
    EXPECT_STREQ(thronename(12), "seal");
    EXPECT_STREQ(thronename(0), "throne");
    EXPECT_STREQ(thronename(-1), "throne");
    // GEM() fills in a message that already exists. Its arguments are the message, the nation
    // reading it, the casting nation and the enchantment id. The caster's own nation gets a plain
    // line instead of the prophecy.
    int m = newmsg(-1, N, MSG_PLAIN, 0);
    GEM(m, N, N, 16);
    EXPECT_STREQ(mess[m].text, "A global enchantment for Zeus.\n\n");
    m = newmsg(-1, FOE, MSG_PLAIN, 0);
    GEM(m, FOE, N, 54);
    EXPECT_STREQ(mess[m].text, "A dire portent.\n\nZeus, the Thunderer shines.\n\nPut her out.");
    // EXPECT_EXIT runs the call in a child process, so the exit doesn't end the test run. The
    // king's link is broken last because the texts above need it.
    EXPECT_EXIT(GEM(m, FOE, 85, 16), testing::ExitedWithCode(1), "GEM: bad ep");
    EXPECT_EXIT(GEM(m, FOE, -1, 16), testing::ExitedWithCode(1), "GEM: bad ep");
    kingdom[N].king_cnr = -1;
    EXPECT_EXIT(GEM(m, FOE, N, 16), testing::ExitedWithCode(1), "GEM: bad godunr");
}

}  // namespace

namespace {

// One seed: three casters of Perpetual Storm in a row, at level 5 and no
// extra gems, against the foe's storm of might 0. The contest rolls from
// seed 77 are 14 against 5 (won: 19 > 5), 10 against 10 (a tie against the
// winner's might 5: 15 = 15) and 6 against 11 (lost: 11 < 16); then a wish
// for "something".
TEST_F(Enchant, OneSeedWinsTiesLosesAndWishes)
{
    const int storm = sp("Perpetual Storm");
    int foe = global(16, 0);
    // All the mages are made before the seed is set, so making them cannot shift the rolls.
    int b = mage(N, 3, {{AIR, 5}}), c = mage(N, 4, {{AIR, 5}});
    int wisher = mage(N, 5, {{ASTRAL, 9}});
    seedrnd(77);
    rngstaterec from = rngstate;
    castlabspell(caster, storm, 0);
    int won = findench(16, -1, -1);
    EXPECT_EQ(nbrofench(16, -1, FOE), 0);
    (void)foe;
    ASSERT_GE(won, 0);
    EXPECT_EQ(ench[won].nation, N);
    EXPECT_EQ(ench[won].unr, body(caster));
    EXPECT_EQ(ench[won].might, 5);
    EXPECT_EQ(draws::since(from), 2);
    castlabspell(b, storm, 0);
    castlabspell(c, storm, 0);
    EXPECT_EQ(draws::since(from), 6);
    EXPECT_EQ(nbrofench(16, -1, -1), 1);
    EXPECT_EQ(ench[won].unr, body(caster)) << "the tie and the loss leave the winner";
    EXPECT_EQ(told(FOE).find("Your global enchantment was dispelled when another global enchantment was created.|"), 0u);
    // report() looks only for the fixture's caster, so the other two reports are searched for
    // here.
    for (int k : {b, c}) {
        std::string r;
        for (int m = 0; m <= highestmsg; m++)
            if (mess[m].kind == MSG_COM && mess[m].value[0] == k) r = mess[m].text;
        EXPECT_EQ(r, std::string(com[k].name) + " has cast Perpetual Storm.\n\nYour global enchantment was overpowered by the existing global "
                         "enchantment and failed to take effect.");
    }
    // The wish: rnd(100) 33 or more, then below 50: 3500 gold.
    ASSERT_EQ(parsewish(wisher, "something"), 1);
    EXPECT_EQ(com[wisher].hosta3, WISH_GOLD);
    EXPECT_EQ(com[wisher].hosta4, 3500);
    // Read after parsewish(), which has only stored the choice in hosta3 and hosta4. The gold is
    // paid by the cast.
    int gold = kingdom[N].gold;
    castlabspell(wisher, sp("Wish"), 0);
    EXPECT_EQ(kingdom[N].gold, gold + 3500);
    // Three contests of two draws make six, and the wish adds two. The index of 85 below is the
    // seed 77 plus these eight.
    EXPECT_EQ(draws::since(from), 8);
    EXPECT_EQ(rngstate.index, 85);
    EXPECT_EQ(rngstate.shift, 0);
    EXPECT_EQ(rngstate.xorw, 0u);
}

}  // namespace
