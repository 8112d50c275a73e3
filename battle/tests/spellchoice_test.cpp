// The computer's choice of battle spells: which spells it weighs and skips,
// the bonuses and penalties of the score, the value of a spell on one unit,
// the caches whose collisions and nesting change what is counted and drawn,
// and the coverage answers kept for a round.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "battle/damage/btlfx.h"
#include "battle/spells/coverage.h"
#include "battle/spells/spellchoice.h"
#include "battle/spells/spellscore.h"
#include "core/rules/squads.h"
#include "battle/tests/spellworld.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/spells.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "gfx/battlemsg/battlemsg.h"
#include "core/state/kingdoms.h"

namespace {

class Choice : public SpellWorld {
public:
    void TearDown() override
    {
        for (int o : {ATT, DEF}) spellstuff[o].spellbook[0] = -1;
        sqdsizetab.routed = -1;
        SpellWorld::TearDown();
    }
    void again() { BattleWorld::again(DEF, ATT); }
    // The nation's book holds exactly these spells.
    static void book(int owner, const std::vector<int> &spells)
    {
        int16_t *b = spellstuff[owner].spellbook;
        size_t i = 0;
        for (; i < spells.size(); i++) b[i] = (int16_t)spells[i];
        b[i] = -1;
    }
    // A seed after which the next draws of rnd(10) stay below 9: no
    // open-ended die of 10 or more rolls again.
    static int calmseed(int draws = 24)
    {
        return seedwhere([draws] {
            for (int i = 0; i < draws; i++)
                if (rnd(10) >= 9) return false;
            return true;
        });
    }
    // The draws that f makes from a calm seed.
    static int drawsof(const std::function<void()> &f)
    {
        seedrnd(calmseed());
        rngstaterec from = rngstate;
        f();
        return drawsfrom(from);
    }
    void fresh(int m)
    {
        unit[body(m)].ap = 10;
        unit[body(m)].fatigue = 0;
        resetaicache();
        remove("log.txt");
    }
};

// With gems forbidden a spell that costs gems is never weighed, and what is
// chosen is cast with none; with gems allowed it is weighed and paid for.
TEST_F(Choice, GemsForbiddenAndAllowed)
{
    for (int allowed : {0, 1}) {
        int spark = newspell("Spark"), blaze = newspell("Blaze");
        spell[blaze].fatiguecost = 100;
        spell[blaze].damage = 30;
        int m = mage(ATT, 5, 10, PATH_FIRE, 2);
        com[m].gems[PATH_FIRE] = 3;
        soldier(DEF, 12, 10);
        soldier(DEF, 13, 11);
        book(ATT, {spark, blaze});
        dbglevel = 2;
        fresh(m);
        int r = comp_castspell(m, 0, 0, 2, allowed);
        std::string log = logtext();
        char cast[80];
        if (!allowed) {
            EXPECT_EQ(r, spark);
            EXPECT_EQ(count(log, "No eval Blaze due to gems"), 1);
            EXPECT_EQ(count(log, "comp_castspell: eval Blaze "), 0);
            snprintf(cast, sizeof cast, "spl%d (Spark) vis0 ", spark);
            EXPECT_EQ(count(log, cast), 1) << log;
            EXPECT_EQ(com[m].gems[PATH_FIRE], 3);
        } else {
            EXPECT_EQ(r, blaze);
            EXPECT_EQ(count(log, "due to gems"), 0);
            EXPECT_EQ(count(log, "comp_castspell: eval Blaze  result"), 1);
            EXPECT_LT(com[m].gems[PATH_FIRE], 3);
        }
        EXPECT_EQ(count(log, "casts "), 0) << "the battle line is a message, not a log line";
        ASSERT_GE(btlmsgs.count, 0);
        char line[80];
        snprintf(line, sizeof line, "%s casts %s", com[m].name, spell[r].name);
        EXPECT_STREQ(btlmsgs.line[btlmsgs.count], line);
        again();
    }
}

// A favourite spell with any worth beats a far better one; without the
// favourite the better one is cast.
TEST_F(Choice, TheFavourite)
{
    struct Case {
        bool favourweak;
        bool weakwins;
    } cases[] = {{false, false}, {true, true}};
    for (const Case &c : cases) {
        int weak = newspell("Weak"), strong = newspell("Strong");
        spell[weak].damage = 2;
        spell[strong].damage = 25;
        int m = mage(ATT, 5, 10);
        soldier(DEF, 12, 10);
        book(ATT, {strong, weak});
        fresh(m);
        EXPECT_EQ(comp_castspell(m, c.favourweak ? weak : 0, 0, 2, 1), c.weakwins ? weak : strong);
        again();
    }
    // Nothing worth casting: -9, and a mage without a book or items casts
    // nothing either.
    int heal = newspell("Mend");
    spell[heal].effect = 13;
    spell[heal].range = 0;
    spell[heal].aoe = 0;
    int m = mage(ATT, 5, 10);
    book(ATT, {heal});
    fresh(m);
    EXPECT_EQ(comp_castspell(m, heal, 0, 2, 1), -9);
    book(ATT, {});
    EXPECT_EQ(comp_castspell(m, 0, 0, 2, 1), -9);
}

// A cast that would tire the caster to 100 or more scores a third (drain
// life excepted); the same draws are made either way.
TEST_F(Choice, ExcessiveFatigue)
{
    struct Case {
        const char *what;
        int effect, fatigue;
        bool punished;
    } cases[] = {
        {"rested", 2, 0, false},       {"89 + 10 stays below 100", 2, 89, false},
        {"90 + 10 reaches it", 2, 90, true}, {"drain life is never punished", 103, 95, false},
    };
    for (const Case &c : cases) {
        int s = newspell("Bolt");
        spell[s].effect = (int16_t)c.effect;
        int m = mage(ATT, 5, 10);
        soldier(DEF, 12, 10);
        int x, y;
        fresh(m);
        int seed = calmseed();
        seedrnd(seed);
        int rested = evalspell(m, s, 0, 2, 1, &x, &y);
        ASSERT_GT(rested, 3) << c.what;
        unit[body(m)].fatigue = (int16_t)c.fatigue;
        dbglevel = 2;
        remove("log.txt");
        seedrnd(seed);
        int tired = evalspell(m, s, 0, 2, 1, &x, &y);
        EXPECT_EQ(count(logtext(), "Spell punished for excessive fatigue"), c.punished ? 1 : 0) << c.what;
        if (c.effect == 2) EXPECT_EQ(tired, c.punished ? std::max(1, rested / 3) : rested) << c.what;
        again();
    }
}

// With more than 50 castable spells each but the favourite is skipped
// with a chance of (castable - 50) %, by a draw made before it is weighed.
TEST_F(Choice, LargeBooksAreSkimmed)
{
    int first = newspell("First"), other = newspell("Other"), fav = newspell("Favoured");
    std::vector<int> spells = {first};
    for (int i = 1; i < 60; i++) spells.push_back(i == 30 ? fav : other);
    int m = mage(ATT, 5, 10);
    soldier(DEF, 12, 10, 200);
    book(ATT, spells);
    ASSERT_EQ(esc(m), 60);
    dbglevel = 2;
    for (bool skipfirst : {true, false}) {
        fresh(m);
        seedrnd(seedwhere([skipfirst] { return (rnd(100) < 10) == skipfirst; }));
        comp_castspell(m, fav, 0, 2, 1);
        std::string log = logtext();
        EXPECT_EQ(count(log, "No eval First, choices 60"), skipfirst ? 1 : 0);
        EXPECT_EQ(count(log, "comp_castspell: eval First "), skipfirst ? 0 : 1);
    }
    int skipped = 0, calls = 40;
    for (int i = 0; i < calls; i++) {
        fresh(m);
        seedrnd(i * 97);
        comp_castspell(m, fav, 0, 2, 1);
        std::string log = logtext();
        skipped += count(log, ", choices 60");
        EXPECT_EQ(count(log, "No eval Favoured"), 0);
        EXPECT_EQ(count(log, "comp_castspell: eval Favoured "), 1);
    }
    // 59 chances of 10 % a call: about 236 of 2,360.
    EXPECT_GT(skipped, 170);
    EXPECT_LT(skipped, 310);

    // Fifty castable: no skip draw at all.
    spells.resize(50);
    book(ATT, spells);
    fresh(m);
    comp_castspell(m, fav, 0, 2, 1);
    EXPECT_EQ(count(logtext(), "No eval"), 0);
}

// The value of a spell on one unit, by effect family and filter, with the
// early weights of a buff on the caster and the rule of a routed battle.
TEST_F(Choice, TheWorthOnOneUnit)
{
    // A spell of effect 2, damage 5, on one square: against a plain enemy
    // of strength 10 without armour, 5 + 1 - 0 - 10 + 10 = 6 damage,
    // worth 10 a point.
    struct Case {
        const char *what;
        int effect, damage;
        uint32_t spec;
        int aoe;
        bool friendly;
        int turn;
        std::function<void(int u, int t)> setup;
        int want;  // 9999: the caster's own worth is asked
    } cases[] = {
        {"damage to an enemy", 2, 5, 0, 1, false, 2, nullptr, 60},
        {"and to a friend", 2, 5, 0, 1, true, 2, nullptr, -60},
        {"one target that may miss: two thirds", 2, 5, 0, 0, false, 2, nullptr, 40},
        {"one that never misses", 2, 5, 0x4000, 0, false, 2, nullptr, 60},
        {"armour 4", 2, 5, 0, 1, false, 2, [](int, int t) { monster[t].prot = 4; }, 20},
        {"armour halved", 2, 5, 0x40, 1, false, 2, [](int, int t) { monster[t].prot = 4; }, 40},
        {"armour negated", 2, 5, 0x80, 1, false, 2, [](int, int t) { monster[t].prot = 4; }, 60},
        {"at most the hit points and 5", 2, 100, 0, 1, false, 2, nullptr, 250},
        {"holy damage against the undead", 24, 5, 0, 1, false, 2, [](int, int t) { monster[t].mflags |= MF_UNDEAD; },
         160},
        {"holy damage against the living", 24, 5, 0, 1, false, 2, nullptr, 60},
        {"only the lifeless: a living unit", 96, 5, 0, 1, false, 2, nullptr, 0},
        {"only the lifeless: a lifeless one", 96, 5, 0, 1, false, 2,
         [](int, int t) { monster[t].mflags |= MF_INANIMATE; }, 60},
        {"fire on a unit resisting 75", 2, 5, 0x20, 1, false, 2, [](int, int t) { typefx(t, UFX_FIRERES, 75); }, 0},
        {"fire on a unit resisting 70", 2, 5, 0x20, 1, false, 2, [](int, int t) { typefx(t, UFX_FIRERES, 70); }, 60},
        {"magic resistance 15: a third", 2, 5, 0x1000, 1, false, 2, [](int, int t) { monster[t].mr = 15; }, 20},
        {"magic resistance 12: a half", 2, 5, 0x1000, 1, false, 2, [](int, int t) { monster[t].mr = 12; }, 30},
        {"magic resistance 10: two thirds", 2, 5, 0x1000, 1, false, 2, nullptr, 40},
        {"magic resistance 5: all", 2, 5, 0x1000, 1, false, 2, [](int, int t) { monster[t].mr = 5; }, 60},
        {"and the second check: a third", 2, 5, 0x1001000, 1, false, 2, [](int, int t) { monster[t].mr = 5; }, 20},
        {"sparing enemies", 2, 5, 0x400000, 1, false, 2, nullptr, 0},
        {"sparing friends", 2, 5, 0x40000, 1, true, 2, nullptr, 0},
        {"mind against base morale 50", 2, 5, 0x20000, 1, false, 2, [](int, int t) { monster[t].mor = 50; }, 0},
        {"poison", 7, 5, 0, 1, false, 2, nullptr, 48},
        {"fear", 4, 5, 0, 1, false, 2, nullptr, 30},
        {"fear on the fearless", 4, 5, 0, 1, false, 2, [](int, int t) { monster[t].mor = 20; }, 0},
        {"blessing 0x2 on a friend, turn 2", 10, 0x2, 0, 1, true, 2, nullptr, 80},
        {"on a friend, turn 0: W 4", 10, 0x2, 0, 1, true, 0, nullptr, 320},
        {"on the caster, turn 0: W 4, S 2", 10, 0x2, 0, 1, true, 0, nullptr, 9999},
        {"already blessed so", 10, 0x2, 0, 1, true, 0, [](int u, int) { unit[u].ben |= 0x2; }, 0},
        {"affliction 0x8", 11, 0x8, 0, 1, false, 2, nullptr, 200},
        {"already afflicted so", 11, 0x8, 0, 1, false, 2, [](int u, int) { unit[u].aff |= 0x8; }, 0},
        {"second blessing 0x1", 23, 0x1, 0, 1, true, 2, nullptr, 15},
        {"healing a wound of 8", 13, 5, 0, 1, true, 2, [](int u, int) { unit[u].hp = 12; }, 80},
        {"a mark (attribute below the effect)", 501, UFX_HORRORMARKED, 0, 1, false, 2, nullptr, 1},
        {"already marked", 501, UFX_HORRORMARKED, 0, 1, false, 2,
         [](int u, int) { addunitfx(u, UFX_HORRORMARKED, 2, 1); }, 0},
        {"added horror marks", 602, UFX_HORRORMARKED, 0, 1, false, 2, nullptr, 20},
        {"a broken enemy is worth a quarter", 2, 5, 0, 1, false, 2, [](int u, int) { unit[u].order = 5; }, 15},
        {"a fleeing one too", 2, 5, 0, 1, false, 2, [](int u, int) { unit[u].order = 3; }, 15},
    };
    for (const Case &c : cases) {
        int s = newspell("Test");
        spell[s].effect = (int16_t)c.effect;
        spell[s].damage = c.damage;
        spell[s].spec = c.spec;
        spell[s].aoe = (int16_t)c.aoe;
        int m = mage(ATT, 5, 10);
        int u = soldier(c.friendly ? ATT : DEF, 12, 10);
        if (c.setup) c.setup(u, unit[u].type);
        ASSERT_EQ(getprot(u), monster[unit[u].type].prot) << c.what;
        resetaicache();
        if (c.want == 9999) {
            // 4 x 30 hit points x S 2 x W 4, eight times turn 2's worth.
            EXPECT_EQ(spellunitscore(m, s, body(m), 0), 960) << c.what;
            EXPECT_EQ(spellunitscore(m, s, body(m), 1), 480) << c.what;
            EXPECT_EQ(spellunitscore(m, s, body(m), 2), 120) << c.what;
        } else {
            EXPECT_EQ(spellunitscore(m, s, u, c.turn), c.want) << c.what;
        }
        again();
    }

    // Once a side has routed a good cast on an enemy counts three times,
    // and no longer a quarter on those who flee; a harm to a friend stays.
    int s = newspell("Test");
    int m = mage(ATT, 5, 10);
    int foe = soldier(DEF, 12, 10), friend_ = soldier(ATT, 6, 12);
    sqdsizetab.routed = DEF;
    EXPECT_EQ(spellunitscore(m, s, foe, 2), 180);
    EXPECT_EQ(spellunitscore(m, s, friend_, 2), -60);
    unit[foe].order = 5;
    EXPECT_EQ(spellunitscore(m, s, foe, 2), 180);
    EXPECT_EXIT(spellunitscore(m, s, MAXUNITS, 2), testing::ExitedWithCode(1), "spellunitscore: bad unr");
}

// A caster weighing his spells works each unit's protection out once for
// all of them, and anew at his next choice: he aims a bolt at the weaker
// hide of two soldiers and casts; their hides change places, and his next
// bolt goes to the other. What he aims at, what it does and the draws are
// those of the plain form, which works every protection out at every
// scoring.
TEST_F(Choice, ProtectionsAreKeptWhileTheSpellsAreWeighedAndNoLonger)
{
    struct Outcome {
        std::string first, second;
        int draws = 0;
        std::vector<int> hp;
    };
    auto choose = [&](bool memo) {
        spellmemo = memo;
        int bolt = newspell("Bolt"), spark = newspell("Spark");
        spell[bolt].damage = 14;
        spell[bolt].precision = 100;  // the square aimed at alone
        spell[spark].damage = 3;
        int m = mage(ATT, 5, 10, PATH_FIRE, 2);
        int soft = soldier(DEF, 12, 7, 40), hard = soldier(DEF, 12, 13, 40);
        monster[unit[soft].type].prot = 0;
        monster[unit[hard].type].prot = 18;
        book(ATT, {bolt, spark});
        fresh(m);
        seedrnd(calmseed());
        rngstaterec from = rngstate;
        Outcome o;
        int r = comp_castspell(m, 0, 0, 2, 1);
        o.first = r > 0 ? spell[r].name : "none";
        o.hp = {unit[soft].hp, unit[hard].hp};
        std::swap(monster[unit[soft].type].prot, monster[unit[hard].type].prot);
        fresh(m);
        r = comp_castspell(m, 0, 0, 2, 1);
        o.second = r > 0 ? spell[r].name : "none";
        o.draws = drawsfrom(from);
        o.hp.push_back(unit[soft].hp);
        o.hp.push_back(unit[hard].hp);
        spellmemo = true;
        again();
        return o;
    };
    Outcome plain = choose(false), kept = choose(true);
    EXPECT_EQ(kept.first, plain.first);
    EXPECT_EQ(kept.second, plain.second);
    EXPECT_EQ(kept.hp, plain.hp);
    EXPECT_EQ(kept.draws, plain.draws);
    ASSERT_EQ(plain.hp.size(), 4u);
    EXPECT_LT(plain.hp[0], 40) << "the first bolt hits the soft hide";
    EXPECT_LT(plain.hp[3], 40) << "the second the one that became soft";
}

// The square sums of one scoring are kept in 64 slots by (x + 4y) & 63: a
// square read after another of its slot was stored is counted again. Four
// enemies, one moved so that its square and the empty ones about it fall
// on the slots of the others: seven unit values instead of four, and the
// draws stay one roll(10) a square plus the two boosts.
TEST_F(Choice, TheSquareCacheCollides)
{
    struct Case {
        const char *what;
        int cx, cy;  // the enemy that moves
        long values;
    } cases[] = {{"apart", 16, 14, 4}, {"on the slots of the others", 7, 11, 7}};
    for (const Case &c : cases) {
        int s = newspell("Spray");
        spell[s].precision = 10;  // the squares about the target count
        int m = mage(ATT, 5, 10);
        ASSERT_GE(bgsize.w, 26);
        ASSERT_GE(bgsize.h, 22);
        for (auto [x, y] : {std::pair{10, 10}, std::pair{11, 10}, std::pair{c.cx, c.cy}, std::pair{11, 11}})
            soldier(DEF, x, y);
        // The plain form counts each value the slots ask for; the kept
        // sums answer the second asking of a square, with the same score
        // and draws.
        int scores[2];
        for (bool memo : {false, true}) {
            spellmemo = memo;
            resetaicache();
            long before = spellunitscores, asked = spellslotvalues;
            int x, y, score = 0;
            int draws = drawsof([&] { score = spellscore(m, s, 2, &x, &y); });
            scores[memo] = score;
            EXPECT_GT(score, 0) << c.what;
            EXPECT_EQ(spellslotvalues - asked, c.values) << c.what;
            EXPECT_EQ(spellunitscores - before, memo ? 4 : c.values) << c.what;
            EXPECT_EQ(draws, 4 + 2) << c.what;
        }
        spellmemo = true;
        EXPECT_EQ(scores[0], scores[1]) << c.what;
        again();
    }
}

// A spell at one unit shares a square's worth among the units in it: a
// bolt scores the same at three soldiers in a square as at one alone. A
// spell with an area strikes them all, and three count more than one.
TEST_F(Choice, ASquaresWorthIsSharedOnlyByASingleTarget)
{
    struct Case {
        const char *what;
        int aoe;
        bool crowdmore;
    } cases[] = {{"a bolt at one unit", 0, false}, {"a spell with an area", 1, true}};
    for (const Case &c : cases) {
        int scores[2], draws[2];
        for (int n : {1, 3}) {
            int s = newspell("Bolt");
            spell[s].damage = 14;
            spell[s].precision = 100;
            spell[s].aoe = (int16_t)c.aoe;
            int m = mage(ATT, 5, 10);
            for (int i = 0; i < n; i++) soldier(DEF, 12, 10);
            ASSERT_EQ(squarecount(12, 10), n) << c.what;
            resetaicache();
            int x, y, score = 0;
            draws[n / 2] = drawsof([&] { score = spellscore(m, s, 2, &x, &y); });
            scores[n / 2] = score;
            EXPECT_EQ(x, 12) << c.what;
            EXPECT_EQ(y, 10) << c.what;
            again();
        }
        EXPECT_GT(scores[0], 0) << c.what;
        EXPECT_EQ(draws[0], draws[1]) << c.what;
        if (c.crowdmore) EXPECT_GT(scores[1], scores[0]) << c.what;
        else EXPECT_EQ(scores[1], scores[0]) << c.what;
    }
}

// A ward against cold is worth what a winter blast about the unit would
// be, found by a scoring of its own: its draws add to the caller's, more
// of them when an enemy stands where the blast would reach. The inner
// scoring leaves the ward's bit as it found it, and nests once even when
// the blast itself is made a ward.
TEST_F(Choice, TheNestedScoring)
{
    int blast = name2spell("area10 cold dmg3");
    spellrow kept = spell[blast];
    struct Case {
        const char *what;
        bool enemynear, blastisward;
        int draws;
    } cases[] = {
        {"nobody to freeze: the inner boost alone", false, false, 1 + 2},
        {"an enemy beside: its roll and both boosts", true, false, 3 + 2},
        {"the blast made a ward nests no further", true, true, 1 + 2},
    };
    for (const Case &c : cases) {
        int s = newspell("Ward");
        spell[s].effect = 10;
        spell[s].damage = 0x2000;
        spell[s].range = 0;
        spell[s].aoe = 0;
        if (c.blastisward) {
            spell[blast].effect = 10;
            spell[blast].damage = 0x2000;
        }
        int m = mage(ATT, 5, 10);
        if (c.enemynear) soldier(DEF, 6, 10);
        soldier(DEF, 30, 20);
        dbglevel = 2;
        remove("log.txt");
        resetaicache();
        int x, y;
        int draws = drawsof([&] { spellscore(m, s, 2, &x, &y); });
        EXPECT_EQ(draws, c.draws) << c.what;
        std::string log = logtext();
        EXPECT_EQ(count(log, "BOW before"), 1) << c.what;
        EXPECT_EQ(count(log, "BOW after"), 1) << c.what;
        EXPECT_EQ(unit[body(m)].ben & 0x2000, 0u) << c.what;
        spell[blast] = kept;
        again();
    }
}

// What the field is known to hold is asked once a round: the first
// asker's answer stands for every nation until the round's reset; the
// own coverage is kept by its masks alone.
TEST_F(Choice, CoverageKeptForTheRound)
{
    int bow = 75;  // a longbowman of the content
    int archer = newunit(bow, DEF, FIELD, monster[bow].hp);
    btlunitadd(archer);
    ASSERT_EQ(deploy(archer, 20, 10), 1);
    int warded = soldier(ATT, 5, 10);
    unit[warded].ben |= 0x1000;
    soldier(DEF, 21, 12);
    resetaicache();
    EXPECT_EQ(enemymissiles(ATT, FIELD), 1);
    EXPECT_EQ(enemymissiles(DEF, FIELD), 1) << "the first answer stands";
    EXPECT_EQ(owncoverage(ATT, FIELD, 0x40, 0x1000), 2);
    EXPECT_EQ(owncoverage(DEF, FIELD, 0x40, 0x1000), 2) << "kept by the masks alone";
    EXPECT_EQ(owncoverage(DEF, FIELD, 0x40, 0x2000), 0) << "other masks are counted";
    EXPECT_EQ(enemycoverage(DEF, FIELD, 0x40, 0x1000), 2) << "never kept";
    EXPECT_EQ(enemycoverage(ATT, FIELD, 0x40, 0x1000), 0);
    resetaicache();
    EXPECT_EQ(enemymissiles(DEF, FIELD), 0);
    EXPECT_EQ(enemymissiles(ATT, FIELD), 0) << "and now that one stands";
    EXPECT_EQ(owncoverage(DEF, FIELD, 0x40, 0x1000), 0);
}

// The spells a commander's items grant, in slot order; an item whose spell
// names no spell is an error of the content.
TEST_F(Choice, ItemSpells)
{
    int m = mage(ATT, 5, 10);
    int bolt = newitem(1), none = newitem(1), ball = newitem(1), empty = newitem(1);
    item[bolt].spell1 = "Flame Bolt";
    item[none].spell1 = nullptr;
    item[ball].spell1 = "Fireball";
    item[empty].spell1 = "";
    int slots[8] = {0, empty, bolt, none, ball, 0, 0, 0};
    for (int i = 0; i < 8; i++) com[m].items[i] = (int16_t)slots[i];
    EXPECT_EQ(gispl(m, 0), name2spell("Flame Bolt"));
    EXPECT_EQ(gispl(m, 1), name2spell("Fireball"));
    EXPECT_EQ(gispl(m, 2), 0);
    EXPECT_EXIT(gispl(-1, 0), testing::ExitedWithCode(1), "gispl: bad cnr");
    EXPECT_EXIT(gispl(MAXCOMS, 0), testing::ExitedWithCode(1), "gispl: bad cnr");
    item[none].spell1 = "No Such Spell";
    EXPECT_EXIT(gispl(m, 1), testing::ExitedWithCode(1), "name2spell");
}

}  // namespace
