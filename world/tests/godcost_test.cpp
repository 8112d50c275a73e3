// The price of a god's design and the legality test of new-game creation:
// form, strength, scales, magic, awakening, and what a designer can never
// make.
#include <gtest/gtest.h>

#include <functional>

#include "core/base/str.h"
#include "core/rules/unitfx.h"
#include "core/state/scales.h"
#include "world/gods/cost.h"
#include "world/gods/forms.h"
#include "world/gods/random.h"
#include "world/tests/godworld.h"

namespace {

// Checks the rules for pretender gods against small types built in the shared tables. A test makes
// a type, may add effects to it, turns it into nation N's god with makegod, edits the commander,
// sovrant or nation records, and then asks gdp for the price or fg for the verdict. Further tests
// call fsds, validgod, cgu and randgodtype directly on the same tables. The order matters: a god
// takes its starting values from its type, so effects that shape those values must be set before
// it is made. Calls that end the program run inside EXPECT_EXIT, whose child process keeps their
// damage away from the running test.
class GodCost : public GodWorld {};

// Raising a path costs 8 times the number of steps above the form's own level, so innate 2 to 4 is
// 8 + 16. A new path pays the form's price for its first step instead, so 0 to 3 is 10 + 16 + 24.
// Strength works the same way with 7: three steps are 7 + 14 + 21 = 42.
TEST_F(GodCost, EachPartOfTheDesignHasItsPrice)
{
    struct Case {
        const char *what;
        std::function<void(int t)> form;  // on the type, before the god is made
        std::function<void(int c)> design;
        int delta;  // against the plain design: strength at base, scales 0, dormant
    };
    // Scales are stored with the good side negative: Order 3 is -3 and costs 40 a step. Heat is
    // the exception, as both of its directions give points back.
    const Case cases[] = {
        {"the plain design costs the form", nullptr, nullptr, 0},
        {"innate fire 2 raised to 4", [](int t) { magic({{int16_t(t), PATH_FIRE, 2}}); },
         [](int) { setpath(N, PATH_FIRE, 4); }, 8 + 16},
        {"a new path to 3 at the default price", nullptr, [](int) { setpath(N, PATH_ASTRAL, 3); }, 10 + 16 + 24},
        {"a new path to 1 costs only the price", nullptr, [](int) { setpath(N, PATH_BLOOD, 1); }, 10},
        {"a new path at the form's own price", [](int t) { typefx(t, UFX_PATHCOST, 40); },
         [](int) { setpath(N, PATH_DEATH, 2); }, 40 + 16},
        {"a price below 10 is 10", [](int t) { typefx(t, UFX_PATHCOST, 4); },
         [](int) { setpath(N, PATH_DEATH, 1); }, 10},
        {"holy is free", nullptr, [](int) { setpath(N, PATH_HOLY, 3); }, 0},
        {"only the nation's copy is priced", nullptr, [](int c) { com[c].paths[PATH_WATER] = 5; }, 0},
        {"strength 3 above the base", nullptr, [](int c) { com[c].sovstr += 3; }, 42},
        {"strength 1 below the base", [](int t) { monster[t].fxval[0] = 3; }, [](int c) { com[c].sovstr = 2; }, -7},
        {"Order 3", nullptr, [](int) { sovrant[N].scale[SC_ORDER] = -3; }, 120},
        {"Turmoil 3", nullptr, [](int) { sovrant[N].scale[SC_ORDER] = 3; }, -120},
        {"Heat 3", nullptr, [](int) { sovrant[N].scale[SC_HEAT] = -3; }, -120},
        {"Cold 3", nullptr, [](int) { sovrant[N].scale[SC_HEAT] = 3; }, -120},
        {"Magic 2 and Misfortune 1", nullptr,
         [](int) { sovrant[N].scale[SC_MAGIC] = -2, sovrant[N].scale[SC_LUCK] = 1; }, 80 - 40},
        {"awake", nullptr, [](int) { sovrant[N].awake = 0; }, 150},
        {"imprisoned", nullptr, [](int) { sovrant[N].awake = 2; }, -100},
    };
    for (const Case &k : cases) {
        // A fresh type for each case keeps an effect added by one form function from reaching the
        // next case.
        int t = godtype(120);
        if (k.form) k.form(t);
        int c = makegod(t);
        // The price is read before the edit, so delta measures the edit alone. Checking it against
        // 120 also catches anything left over from the previous case.
        int plain = gdp(N);
        if (k.design) k.design(c);
        EXPECT_EQ(plain, 120) << k.what;
        EXPECT_EQ(gdp(N) - plain, k.delta) << k.what;
        magic({});
    }
}

TEST_F(GodCost, BrokenRecordsEndTheProgram)
{
    EXPECT_EXIT(gdp(-1), testing::ExitedWithCode(1), "gdp: bad p");
    kingdom[N].king_cnr = -1;
    EXPECT_EXIT(gdp(N), testing::ExitedWithCode(1), "gdp: bad c");
    EXPECT_EXIT(fg(N, -1), testing::ExitedWithCode(1), "fg: bad c");
    // A new god gives the king a valid commander again, so that gdp gets past that check and fails
    // on the unit.
    int c = makegod(godtype());
    com[c].unr = -1;
    EXPECT_EXIT(gdp(N), testing::ExitedWithCode(1), "gdp: bad u");
    EXPECT_EXIT(fg(N, -1), testing::ExitedWithCode(1), "fg: bad u");
    // The last god's unit number is now -1 and can't index the unit table, so another god is
    // needed to break the type.
    c = makegod(godtype());
    unit[com[c].unr].type = 0;
    EXPECT_EXIT(gdp(N), testing::ExitedWithCode(1), "gdp: bad m");
}

TEST_F(GodCost, LegalityByFormAndPoints)
{
    int t = godtype(0);
    makegod(t);
    sovrant[N].awake = 0;
    // fg returns 0 for a legal god and 1 for an illegal one; a second argument of -1 asks for the
    // new-game test.
    EXPECT_EQ(fg(N, -1), 0);
    // The 150 is the whole price: a form of 0 plus 150 for being awake.
    EXPECT_NE(logtext().find("FG 70 150\n"), std::string::npos);

    // 500 points is the budget; one more is illegal.
    monster[t].gcost = 350;
    // 350 for the form and 150 for being awake make exactly 500.
    EXPECT_EQ(gdp(N), 500);
    EXPECT_EQ(fg(N, -1), 0);
    monster[t].gcost = 351;
    EXPECT_EQ(fg(N, -1), 1);
    // Any turn of the game is legal untested.
    EXPECT_EQ(fg(N, 0), 0);
    EXPECT_EQ(fg(N, 7), 0);

    // A type that is no god form.
    int plain = newtype();
    makegod(plain);
    EXPECT_EQ(fg(N, -1), 1);
    EXPECT_NE(logtext().find("FG bad m\n"), std::string::npos);
    EXPECT_EQ(fg(N, 0), 0);
}

TEST_F(GodCost, AFormValidOnlyThroughItsShape)
{
    int god = godtype(50);
    int shape = newtype();  // no god form of its own
    int c = makegod(shape);
    EXPECT_EQ(fg(N, -1), 1);
    // The effect is added after the god was made, and the next fg sees it, so the form is judged
    // from the type's present effects.
    typefx(shape, UFX_SHAPECHANGE, god);
    EXPECT_EQ(getunitfx(com[c].unr, UFX_SHAPECHANGE, 0), god);
    EXPECT_EQ(fg(N, -1), 0);
}

// A god brought in a file or over the network may hold what the designer
// never makes; each such part makes it illegal however few its points.
TEST_F(GodCost, WhatTheDesignerCannotMakeIsIllegal)
{
    struct Case {
        const char *what;
        std::function<void(int c)> edit;
        const char *logged;
    };
    // The floor is compared with the stored scale directly, so floor 1 refuses Luck 0. The ceiling
    // is negated first, so ceiling 1 allows at most -1 and refuses Magic 0.
    const Case cases[] = {
        {"Cold 5", [](int) { sovrant[N].scale[SC_HEAT] = 5; }, "FG bad scale 2: 5\n"},
        {"Order 4", [](int) { sovrant[N].scale[SC_ORDER] = -4; }, "FG bad scale 0: -4\n"},
        {"below the nation's floor", [](int) { nationkey(N, LFX_FLOORLUCK, 1), sovrant[N].scale[SC_LUCK] = 0; },
         "FG bad scale 4: 0\n"},
        {"above the nation's ceiling", [](int) { nationkey(N, LFX_CEILMAGIC, 1), sovrant[N].scale[SC_MAGIC] = 0; },
         "FG bad scale 5: 0\n"},
        {"strength below the base", [](int c) { com[c].sovstr = 1; }, "FG bad strength 1, base 2\n"},
        {"strength 11", [](int c) { com[c].sovstr = 11; }, "FG bad strength 11, base 2\n"},
        {"path 11", [](int) { setpath(N, PATH_FIRE, 11); }, "FG bad path 0: 11\n"},
        {"a path below the form's own", [](int) { setpath(N, PATH_EARTH, 1); }, "FG bad path 3: 1\n"},
        {"a commander's path below the form's own", [](int c) { com[c].paths[PATH_EARTH] = 0; },
         "FG bad path 3: 0\n"},
        {"holy bought", [](int) { setpath(N, PATH_HOLY, 3); }, "FG bad holy: 3\n"},
        {"awakening 3", [](int) { sovrant[N].awake = 3; }, "FG bad awakening 3\n"},
        {"an item", [](int c) { com[c].items[2] = 5; }, "FG item 5 on the god\n"},
        {"gems", [](int c) { com[c].gems[PATH_ASTRAL] = 4; }, "FG gems on the god\n"},
        {"experience", [](int c) { unit[com[c].unr].xp = 30; }, "FG experience 30 on the god\n"},
    };
    for (const Case &k : cases) {
        // A free, dormant form leaves the whole budget open. Even strength 11, nine steps above
        // base 2, costs only 7 * 45 = 315.
        int t = godtype(0, 2);
        // Innate fire 10 makes level 11 a single step of 8 points, and innate earth 2 lets level 1
        // fall below the form's own.
        magic({{int16_t(t), PATH_FIRE, 10}, {int16_t(t), PATH_EARTH, 2}});
        // Clears the floor or ceiling set by an earlier case.
        nation[N] = nationrow{};
        int c = makegod(t);
        // The god must be legal before the edit, or the later refusal would prove nothing about
        // it.
        ASSERT_EQ(fg(N, -1), 0) << k.what;
        // Starts the log afresh, so that a line found below was written after the edit.
        remove("log.txt");
        k.edit(c);
        EXPECT_LE(gdp(N), GODPOINTS) << k.what;
        EXPECT_EQ(fg(N, -1), 1) << k.what;
        EXPECT_NE(logtext().find(k.logged), std::string::npos) << k.what << ": " << logtext();
        EXPECT_EQ(fg(N, 0), 0) << k.what;
    }
}

TEST_F(GodCost, ScalesForcedIntoTheNationsLimits)
{
    makegod(godtype());
    nationkey(N, LFX_FLOORORDER, 1);   // Turmoil at least 1
    nationkey(N, LFX_CEILHEAT, 2);     // Heat at least 2
    nationkey(N, LFX_CEILGROWTH, -1);  // Growth/Death at most 1
    int8_t *s = sovrant[N].scale;
    // Order -3 rises to its floor of 1, Heat 3 drops to -2, Growth 3 drops to 1, and Luck, which
    // has no limit here, stays.
    s[SC_ORDER] = -3, s[SC_HEAT] = 3, s[SC_GROWTH] = 3, s[SC_LUCK] = -2;
    EXPECT_EQ(fsds(N), 1);
    EXPECT_EQ(s[SC_ORDER], 1);
    EXPECT_EQ(s[SC_HEAT], -2);
    EXPECT_EQ(s[SC_GROWTH], 1);
    EXPECT_EQ(s[SC_LUCK], -2);
    // These values already lie within the limits, so they must come through unchanged.
    s[SC_ORDER] = 2, s[SC_HEAT] = -3, s[SC_GROWTH] = -3;
    fsds(N);
    EXPECT_EQ(s[SC_ORDER], 2);
    EXPECT_EQ(s[SC_HEAT], -3);
    EXPECT_EQ(s[SC_GROWTH], -3);
    EXPECT_EXIT(fsds(80), testing::ExitedWithCode(1), "fsds");
    EXPECT_EXIT(fsds(-1), testing::ExitedWithCode(1), "fsds");
}

TEST_F(GodCost, FormRulesOfHandMadeTypes)
{
    const int other = N + 1;
    int restricted = newtype(20, MF_AQUATIC);
    // The effect holds the nation number plus 100, as UFX_GODNOTFOR does below. The restriction
    // admits the named nation even where the aquatic rule would refuse it.
    typefx(restricted, UFX_RESTRICTEDGOD, N + 100);
    EXPECT_EQ(validgod(N, restricted), 1) << "an aquatic form of a land nation, restricted to it";
    EXPECT_EQ(validgod(other, restricted), 0);

    int aquatic = godtype(100, 1, MF_AQUATIC);
    EXPECT_EQ(validgod(N, aquatic), 0);
    int notfor = godtype();
    typefx(notfor, UFX_GODNOTFOR, other + 100);
    EXPECT_EQ(validgod(N, notfor), 1);
    EXPECT_EQ(validgod(other, notfor), 0);

    int base = godtype();
    int second = godtype();
    typefx(second, UFX_FIRSTSHAPE, base);
    EXPECT_EQ(validgod(N, base), 1);
    EXPECT_EQ(validgod(N, second), 0) << "the second shape of a lower type is chosen through that type";
    int lower = godtype();
    // Here the link points to a higher type number, so this type stays the one to choose.
    typefx(lower, UFX_SHAPECHANGE, lower + 1);
    EXPECT_EQ(validgod(N, lower), 1) << "a shape of a higher type does not count";
    // A path price alone is enough to make a plain type a form.
    int pathonly = newtype();
    typefx(pathonly, UFX_PATHCOST, 30);
    EXPECT_EQ(validgod(N, pathonly), 1);
    EXPECT_EQ(validgod(N, newtype()), 0);
    // Numbers outside the table get a plain 0 here, whereas cgu ends the program on them.
    EXPECT_EQ(validgod(N, 0), 0);
    EXPECT_EQ(validgod(N, MAXMONSTER), 0);

    // Blank rows leave the nation numbers themselves to decide: both refuse undead, but only 32
    // refuses demons.
    nation[32] = nationrow{}, nation[53] = nationrow{};
    int undead = godtype(100, 1, MF_UNDEAD), demon = godtype(100, 1, MF_DEMON);
    for (int n : {32, 53}) EXPECT_EQ(validgod(n, undead), 0) << n;
    EXPECT_EQ(validgod(32, demon), 0);
    EXPECT_EQ(validgod(53, demon), 1);
    EXPECT_EQ(validgod(N, undead), 1);
}

TEST_F(GodCost, AnUnderwaterNationNeedsAFormThatSwims)
{
    nationkey(N, LFX_UWNATION, 1);
    EXPECT_EQ(validgod(N, godtype()), 0);
    // Any one of the three flags is enough by itself.
    for (uint32_t f : {MF_AMPHIBIAN, MF_AQUATIC, MF_POORAMPHIBIAN}) EXPECT_EQ(validgod(N, godtype(100, 1, f)), 1) << f;
}

}  // namespace

namespace {

// Adds nothing to the fixture; it gives the tests of making a god their own suite name.
class GodMaking : public GodWorld {};

TEST_F(GodMaking, TheGodsCommander)
{
    int big = godtype(100, 3);
    typefx(big, UFX_PATHCOST, 40);
    int small = newtype(10);
    typefx(big, UFX_SHAPECHANGE, small);
    int p = 0;
    int c = cgu(big, &p);
    ASSERT_GE(c, 0);
    EXPECT_EQ(unit[com[c].unr].type, small) << "the smaller shape is the god's body";
    EXPECT_EQ(unit[com[c].unr].owner, 0);
    // The small shape has no path price of its own, so the default 10 applies and the 40 on the
    // big type is ignored.
    EXPECT_EQ(p, 10) << "the price is the body's";
    // Strength also follows the body: the big type's 3 is not carried over.
    EXPECT_EQ(com[c].sovstr, 1);
    EXPECT_EQ(com[c].extra, 0);

    int lone = godtype(100, 4);
    typefx(lone, UFX_PATHCOST, 60);
    // The linked shape is larger this time, so the god keeps its own type, price and strength.
    int larger = newtype(50);
    typefx(lone, UFX_SHAPECHANGE, larger);
    c = cgu(lone, &p);
    EXPECT_EQ(unit[com[c].unr].type, lone);
    EXPECT_EQ(p, 60);
    EXPECT_EQ(com[c].sovstr, 4);

    EXPECT_EXIT(cgu(0, &p), testing::ExitedWithCode(1), "cgu: bad type");
    EXPECT_EXIT(cgu(MAXMONSTER, &p), testing::ExitedWithCode(1), "cgu: bad type");
    // Marks all commander slots as taken, up to the last index, so that cgu finds no room and must
    // stop.
    EXPECT_EXIT(
        {
            for (int i = 0; i < MAXCOMS; i++) com[i].unr = 0;
            highestcom = MAXCOMS - 1;
            cgu(lone, &p);
        },
        testing::ExitedWithCode(1), "bad godunit");
}

// Forms are drawn from the whole table; a nation with a single form still
// gets it, and one with none ends the program naming it.
TEST_F(GodMaking, RandomFormsOfANationWithFewOrNone)
{
    // Wipes the monster table, closes it with an end row and returns the last form made, or -1 for
    // none. It is called only inside the child processes below, so the wiped table does not
    // outlive them.
    auto onlyform = [this](int forms) {
        for (int t = 1; t < MAXMONSTER; t++) monster[t] = monsterrow{};
        monster[MAXMONSTER - 1].sprite = -1;
        int last = -1;
        for (int i = 0; i < forms; i++) last = godtype();
        strcpyn(nation[N].name, "Testland", sizeof nation[N].name);
        return last;
    };
    // Exit code 3 tells a wrong draw apart from the program's own error exit of 1.
    EXPECT_EXIT(
        {
            int t = onlyform(1);
            exit(randgodtype(N) == t && randgodtype(N) == t ? 0 : 3);
        },
        testing::ExitedWithCode(0), "");
    EXPECT_EXIT(
        {
            onlyform(0);
            randgodtype(N);
        },
        testing::ExitedWithCode(1), "No pretender god form for Testland");
}

}  // namespace
