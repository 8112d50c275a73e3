// What the explanation boxes and the site, fort and item boxes show, read
// without a window: every modifier line of the statistic box against the
// getter it explains, the ability help's special rows, the weapon, armour
// and random magic boxes, the site, fort and item boxes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <set>
#include <string>
#include <vector>

#include "core/content/abilityhelp.h"
#include "core/content/armor.h"
#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/monmagic.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/content/weapon.h"
#include "core/rules/building.h"
#include "core/rules/combat.h"
#include "core/rules/gemcosts.h"
#include "core/rules/getters.h"
#include "core/rules/leadership.h"
#include "core/rules/wpnarm.h"
#include "core/state/terrain.h"
#include "core/tests/armyworld.h"
#include "ui/info/explainrows.h"
#include "ui/info/unitrows.h"

namespace {

// The unit's ben, ben2 and aff fields are sets of bits, and this gives the mask for one of them:
// B(3) is 8. The unsigned 1 matters for B(31), the bit of the lost head, which a signed int could
// not hold.
constexpr uint32_t B(int n) { return 1u << n; }
// The other numbers are counted from these: NATION + 1 and NATION + 2 are other nations, LAND + 1
// is a home elsewhere and LAND + 3 the twin's province.
constexpr int NATION = 1, LAND = 2;

// Builds a small world by hand and compares the rows of the explanation boxes with the getters and
// records they explain. dsmods gives the modifier lines of one statistic, while dsbox, abilitybox
// and the content boxes give whole boxes as an exbox whose texts, titles and cells are read
// directly, so no window is needed. SetUp makes the type t that the units of most tests belong to,
// and a test then changes units, types, land or terrain before it asks for the rows.
class ExplainRows : public ArmyWorld {
public:
    // Runs once for each suite that uses this fixture, the derived ExplainContent among them. The
    // check of descr[0] keeps the second suite from loading the content again.
    static void SetUpTestSuite()
    {
        if (!descr[0]) loadcontent();
        loadmonmagic();
    }
    int t = 0;
    void SetUp() override
    {
        ArmyWorld::SetUp();
        t = newtype(20);
        // Round base values leave room for both bonuses and penalties, and keep morale well below
        // 30, where its modifier lines stop.
        monster[t].str = 10, monster[t].att = 10, monster[t].def = 10, monster[t].prec = 10;
        monster[t].ap = 12, monster[t].enc = 2, monster[t].mr = 10, monster[t].mor = 10;
    }
    // Adds an attribute to a unit behind those it already has. The list ends at the first id 0, so
    // the slot after the new one must still be 0 and there must be a free slot to find.
    static void fx(int unr, int id, int value)
    {
        int i = 0;
        while (unit[unr].fxid[i] != 0) i++;
        unit[unr].fxid[i] = int16_t(id);
        unit[unr].fxval[i] = int16_t(value);
    }
};

// The number at the end of a line ("Hell Power: +4" -> 4, "Limp: -1" -> -1).
int amount(const std::string &s)
{
    // The last sign in the line counts, so a hyphen earlier in a label does no harm. stoi reads
    // "+4" as 4 and "-1" as -1. A line without a sign is 0.
    size_t at = s.find_last_of("+-");
    return at == std::string::npos ? 0 : std::stoi(s.substr(at));
}

std::vector<std::string> starting(const std::vector<std::string> &v, const std::string &label)
{
    std::vector<std::string> r;
    // rfind with position 0 can match only at the start, which makes it a test for a prefix:
    // "Cold" finds a line that begins with it, not one that has it further on.
    for (const std::string &s : v)
        if (s.rfind(label, 0) == 0) r.push_back(s);
    return r;
}

using Getter = std::function<int(int)>;
// These give every getter the same shape, a unit number in and a value out, so that the table can
// name one per case. Where a getter takes a second argument it is fixed here, and DEF uses the
// same 2 as the check of the statistic box's current defence further down.
const Getter HP = [](int u) { return getmaxhp(u); };
const Getter STR = [](int u) { return getstr(u); };
const Getter ATT = [](int u) { return getatt(u); };
const Getter DEF = [](int u) { return getdef(u, 2); };
const Getter PREC = [](int u) { return getprec(u); };
const Getter MR = [](int u) { return getmr(u); };
const Getter ENC = [](int u) { return getenc(u, 1); };
const Getter MOR = [](int u) { return getmaxmorale(u); };
const Getter NATPROT = [](int u) { return getnatprot(u); };
const Getter AP = [](int u) { return getmaxap(u, 1); };

// Each line with a number, for a unit with only its condition: the line's
// amount is what the getter gives the unit beyond its plain twin.
TEST_F(ExplainRows, EveryModifierLineIsItsGettersDifference)
{
    struct Case {
        const char *what;
        int stat;
        Getter get;
        const char *label;
        // Brings about the condition on the finished unit, or on its land, terrain, type or
        // commander. It gets the unit's number, since the unit doesn't exist when the table is
        // written.
        std::function<void(ExplainRows &, int unr)> setup;
        // Must be true for each setup that writes to com[unit[u].cnr], the heroic and magic path
        // cases, because a plain unit has no commander's record to write to.
        bool commander = false;
    };
    // A new modifier line needs one row here: the statistic, the getter that applies it, the start
    // of the line and a setup that causes nothing else. A setup that caused two effects on one
    // statistic would make the difference larger than the one line's amount, so the cold power
    // row, say, sets a single attribute and a single scale.
    const Case cases[] = {
        {"experience 15, attack", ST_ATT, ATT, "Experience bonus", [](ExplainRows &, int u) { unit[u].xp = 15; }},
        {"experience 50, defence", ST_DEF, DEF, "Experience bonus", [](ExplainRows &, int u) { unit[u].xp = 50; }},
        {"experience 200, precision", ST_PREC, PREC, "Experience bonus", [](ExplainRows &, int u) { unit[u].xp = 200; }},
        {"experience 400, strength", ST_STR, STR, "Experience bonus", [](ExplainRows &, int u) { unit[u].xp = 400; }},
        {"experience 100, strength", ST_STR, STR, "Experience bonus", [](ExplainRows &, int u) { unit[u].xp = 100; }},
        {"experience 15, morale", ST_MORALE, MOR, "Experience bonus", [](ExplainRows &, int u) { unit[u].xp = 15; }},
        {"hell power, strength", ST_STR, STR, "Hell Power", [](ExplainRows &, int u) { unit[u].ben2 |= B(17); }},
        {"hell power, attack", ST_ATT, ATT, "Hell Power", [](ExplainRows &, int u) { unit[u].ben2 |= B(17); }},
        {"hell power, precision", ST_PREC, PREC, "Hell Power", [](ExplainRows &, int u) { unit[u].ben2 |= B(17); }},
        {"hell power, morale", ST_MORALE, MOR, "Hell Power", [](ExplainRows &, int u) { unit[u].ben2 |= B(17); }},
        {"hell power, protection", ST_PROT, NATPROT, "Hell Power", [](ExplainRows &, int u) { unit[u].ben2 |= B(17); }},
        {"hell power, magic resistance", ST_MR, MR, "Hell Power", [](ExplainRows &, int u) { unit[u].ben2 |= B(17); }},
        {"berserk, strength", ST_STR, STR, "Berserk",
         [](ExplainRows &, int u) { unit[u].ben |= B(8), fx(u, UFX_BERSERK, 3); }},
        {"berserk, attack", ST_ATT, ATT, "Berserk", [](ExplainRows &, int u) { unit[u].ben |= B(8), fx(u, UFX_BERSERK, 3); }},
        {"berserk, defence", ST_DEF, DEF, "Berserk", [](ExplainRows &, int u) { unit[u].ben |= B(8), fx(u, UFX_BERSERK, 3); }},
        {"berserk, protection", ST_PROT, NATPROT, "Berserk",
         [](ExplainRows &, int u) { unit[u].ben |= B(8), fx(u, UFX_BERSERK, 3); }},
        {"old age, strength", ST_STR, STR, "Old Age", [](ExplainRows &, int u) { unit[u].age = int16_t(getmaxage(u) * 2); }},
        {"old age, attack", ST_ATT, ATT, "Old Age", [](ExplainRows &, int u) { unit[u].age = int16_t(getmaxage(u) * 2); }},
        {"old age, precision", ST_PREC, PREC, "Old Age", [](ExplainRows &, int u) { unit[u].age = int16_t(getmaxage(u) * 2); }},
        {"old age, encumbrance", ST_ENC, ENC, "Old Age", [](ExplainRows &, int u) { unit[u].age = int16_t(getmaxage(u) * 2); }},
        {"cold power, attack", ST_ATT, ATT, "Cold",
         [](ExplainRows &, int u) { fx(u, UFX_COLDPOWER, 2), land[LAND].scale[2] = 2; }},
        {"heat power, strength", ST_STR, STR, "Heat",
         [](ExplainRows &, int u) { fx(u, UFX_HEATPOWER, 1), land[LAND].scale[2] = -3; }},
        {"quickness, attack", ST_ATT, ATT, "Quickness", [](ExplainRows &, int u) { unit[u].ben |= B(18); }},
        {"quickness, defence", ST_DEF, DEF, "Quickness", [](ExplainRows &, int u) { unit[u].ben |= B(18); }},
        {"frozen, attack", ST_ATT, ATT, "Frozen", [](ExplainRows &, int u) { unit[u].aff |= B(28); }},
        {"limp, defence", ST_DEF, DEF, "Limp", [](ExplainRows &, int u) { unit[u].aff |= B(18); }},
        {"crippled, attack", ST_ATT, ATT, "Crippled", [](ExplainRows &, int u) { unit[u].aff |= B(24); }},
        {"eye lost, attack", ST_ATT, ATT, "Eye Loss", [](ExplainRows &, int u) { unit[u].aff |= B(19); }},
        {"eye lost, precision", ST_PREC, PREC, "Eye Loss", [](ExplainRows &, int u) { unit[u].aff |= B(19); }},
        {"under water, attack", ST_ATT, ATT, "Underwater penalty", [](ExplainRows &, int) { geo[LAND].spec |= GEO_SEA; }},
        {"swamp, defence", ST_DEF, DEF, "Swamp penalty", [](ExplainRows &, int) { geo[LAND].spec |= GEO_SWAMP; }},
        {"swamp, encumbrance", ST_ENC, ENC, "Swamp penalty", [](ExplainRows &, int) { geo[LAND].spec |= GEO_SWAMP; }},
        {"weakened", ST_STR, STR, "Weakened", [](ExplainRows &, int u) { unit[u].aff |= B(20); }},
        {"a lost arm", ST_STR, STR, "Lost one arm", [](ExplainRows &, int u) { unit[u].aff |= B(30); }},
        {"strength bonus", ST_STR, STR, "Magic bonus", [](ExplainRows &, int u) { fx(u, UFX_STRBONUS, 3); }},
        {"magic resistance bonus", ST_MR, MR, "Magic Bonus", [](ExplainRows &, int u) { fx(u, UFX_MRBONUS, 4); }},
        {"precision bonus", ST_PREC, PREC, "Magic Bonus", [](ExplainRows &, int u) { fx(u, UFX_PRECBONUS, 2); }},
        {"feeble minded", ST_MR, MR, "Feeble Minded", [](ExplainRows &, int u) { unit[u].aff |= B(25); }},
        {"drain scale", ST_MR, MR, "Drain Scale", [](ExplainRows &, int) { land[LAND].scale[5] = 3; }},
        {"magic scale", ST_MR, MR, "Magic Scale", [](ExplainRows &, int) { land[LAND].scale[5] = -2; }},
        {"mounted", ST_DEF, DEF, "Mounted", [](ExplainRows &, int u) { monster[unit[u].type].mflags |= MF_MOUNTED; }},
        {"routing", ST_DEF, DEF, "Routing", [](ExplainRows &, int u) { unit[u].order = 5; }},
        {"never healing wound", ST_HP, HP, "Never Healing Wound", [](ExplainRows &, int u) { unit[u].aff |= B(26); }},
        {"home province", ST_MORALE, MOR, "Home Province", [](ExplainRows &, int) {}},
        {"battle fright", ST_MORALE, MOR, "Battle Fright", [](ExplainRows &, int u) { unit[u].aff |= B(21); }},
        {"starving", ST_MORALE, MOR, "Starving", [](ExplainRows &, int u) { unit[u].aff |= B(2); }},
        {"friendly Sovrant", ST_MORALE, MOR, "Friendly Sovrant",
         [](ExplainRows &, int) { land[LAND].sovstr = 2, land[LAND].sovnation = NATION; }},
        {"hostile Sovrant", ST_MORALE, MOR, "Hostile Sovrant",
         [](ExplainRows &, int) { land[LAND].sovstr = 2, land[LAND].sovnation = NATION + 1; }},
        {"a god's Sovrant, strength", ST_STR, STR, "Sovrant Bonus",
         [](ExplainRows &, int u) { unit[u].ben2 |= B(10), land[LAND].sovstr = 3, land[LAND].sovnation = NATION; }},
        {"a god's Sovrant, hit points", ST_HP, HP, "Sovrant Bonus",
         [](ExplainRows &, int u) { unit[u].ben2 |= B(10), land[LAND].sovstr = 3, land[LAND].sovnation = NATION; }},
        {"a god under another's Sovrant, hit points", ST_HP, HP, "Sovrant Penalty",
         [](ExplainRows &, int u) { unit[u].ben2 |= B(10), land[LAND].sovstr = 6, land[LAND].sovnation = NATION + 1; }},
        {"a god's Sovrant, magic resistance", ST_MR, MR, "Sovrant Bonus",
         [](ExplainRows &, int u) { unit[u].ben2 |= B(10), land[LAND].sovstr = 5, land[LAND].sovnation = NATION; }},
        {"heroic strength", ST_STR, STR, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 1, com[unit[u].cnr].hlvl = 100; }, true},
        {"heroic prowess", ST_ATT, ATT, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 2, com[unit[u].cnr].hlvl = 150; }, true},
        {"lightning reflexes", ST_DEF, DEF, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 3, com[unit[u].cnr].hlvl = 100; }, true},
        {"iron will", ST_MR, MR, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 4, com[unit[u].cnr].hlvl = 100; }, true},
        {"valor", ST_MORALE, MOR, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 5, com[unit[u].cnr].hlvl = 75; }, true},
        {"tough skin", ST_PROT, NATPROT, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 6, com[unit[u].cnr].hlvl = 66; }, true},
        {"heroic toughness", ST_HP, HP, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 7, com[unit[u].cnr].hlvl = 100; }, true},
        {"heroic precision", ST_PREC, PREC, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 9, com[unit[u].cnr].hlvl = 100; }, true},
        {"obesity, encumbrance", ST_ENC, ENC, "Heroic Ability",
         [](ExplainRows &, int u) { com[unit[u].cnr].heroab = 11, com[unit[u].cnr].hlvl = 100; }, true},
        {"fire magic, attack", ST_ATT, ATT, "Fire Magic Bonus", [](ExplainRows &, int u) { com[unit[u].cnr].paths[0] = 2; }, true},
        {"air magic, precision", ST_PREC, PREC, "Air Magic Bonus", [](ExplainRows &, int u) { com[unit[u].cnr].paths[1] = 3; }, true},
        {"earth magic, protection", ST_PROT, NATPROT, "Earth Magic", [](ExplainRows &, int u) { com[unit[u].cnr].paths[3] = 2; }, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The setups write to units, types, commanders, land scales and terrain, and anything left
        // over would change the next case's numbers. So the world is emptied and SetUp is called
        // by hand, which also makes a fresh t. Ten provinces are enough for the highest one used,
        // LAND + 3.
        ArmyWorld::reset();
        nbrlands = 10;
        ntypes = 0;
        SetUp();
        // The twin: a type of its own, in a province of its own, away from
        // home, so that only the case's unit meets the condition.
        int tw = newtype();
        // Copied before the setup runs, so a case that changes the type, like the mounted one,
        // reaches only the unit's type and not the twin's.
        monster[tw] = monster[t];
        // newcom gives a commander's number and body turns it into that of his unit, so either
        // branch gives a unit number that the getters and dsmods accept.
        auto make = [&](int type, int lnr) { return c.commander ? body(newcom(type, NATION, lnr)) : newunit(type, NATION, lnr); };
        // Three provinces apart, so a scale, a Sovrant or a swamp set on LAND doesn't touch the
        // twin.
        int twin = make(tw, LAND + 3), u = make(t, LAND);
        unit[twin].home = LAND + 1;
        // The home is LAND + 1 for the twin and the unit alike, where neither stands, so neither
        // gets the home bonus. The one exception is found by the text of its row: renaming "home
        // province" in the table would make that case fail.
        unit[u].home = int16_t(std::string(c.what) == "home province" ? LAND : LAND + 1);
        c.setup(*this, u);
        std::vector<std::string> lines = starting(dsmods(u, c.stat), c.label);
        // Exactly one line: none would mean that the box leaves the modifier out, two that it
        // lists it twice or that the label is too short to tell two lines apart.
        ASSERT_EQ(lines.size(), 1u) << ::testing::PrintToString(dsmods(u, c.stat));
        // Attack at 15 experience is an example: the line reads "Experience bonus: +1", so getatt
        // must give the unit one more than the twin. The line and the getter are worked out
        // separately, and this is what holds them together when either changes.
        EXPECT_EQ(amount(lines[0]), c.get(u) - c.get(twin)) << lines[0];
        EXPECT_TRUE(starting(dsmods(twin, c.stat), c.label).empty()) << "the plain twin shows no such line";
    }
}

TEST_F(ExplainRows, ExperienceThresholdsMoraleCapAndLeadership)
{
    int u = newunit(t, NATION, LAND);
    // The edge of the first step: 14 gives no line for attack and 15 gives +1. Strength then reads
    // +2 at 400.
    unit[u].xp = 14;
    EXPECT_TRUE(starting(dsmods(u, ST_ATT), "Experience").empty());
    unit[u].xp = 15;
    EXPECT_EQ(starting(dsmods(u, ST_ATT), "Experience"), std::vector<std::string>{"Experience bonus: +1"});
    unit[u].xp = 400;
    EXPECT_EQ(starting(dsmods(u, ST_STR), "Experience"), std::vector<std::string>{"Experience bonus: +2"});

    // Morale 30 is beyond fear: no modifier line whatever applies.
    monster[t].mor = 30;
    unit[u].ben2 |= B(17);
    unit[u].aff |= B(21);
    EXPECT_TRUE(dsmods(u, ST_MORALE).empty()) << ::testing::PrintToString(dsmods(u, ST_MORALE));
    exbox b = dsbox(u, ST_MORALE);
    EXPECT_EQ(b.texts(), std::vector<std::string>{"Basic Morale: 30"});

    int c = newcom(t, NATION, LAND);
    monster[t].mflags2 = MF2_GOODLEADER | MF2_OKUNDEADLEADER | MF2_POORMAGICLEADER;
    // The declarations run from left to right, so both counts are 0 before maxcomunits gets their
    // addresses. It returns the normal limit and fills in the other two.
    int undead = 0, magic = 0, normal = maxcomunits(c, &undead, &magic);
    EXPECT_EQ(dsmods(body(c), ST_LEADER),
              (std::vector<std::string>{"Leadership Limits", "Normal Units: " + std::to_string(normal),
                                        "Undead Units: " + std::to_string(undead), "Magic Units: " + std::to_string(magic)}));
    // This unit is of type t as well and so has the same leader flags. What it lacks is a
    // commander's record, and that alone decides.
    EXPECT_TRUE(dsmods(u, ST_LEADER).empty()) << "no limits for a unit that is no commander";
}

TEST_F(ExplainRows, StatisticBoxTitlesBaseLinesCurrentValuesAndDescriptions)
{
    int c = newcom(t, NATION, LAND);
    int u = body(c);
    unit[u].fatigue = 17;
    unit[u].age = 33;
    // The position in this list is the statistic's number, so the order must follow the ST_
    // constants and a new statistic needs its title in the same place.
    const char *titles[NSTATS] = {"Hit Points", "Action Points", "Strength", "Attack Skill", "Magic Resistance",
                                  "Protection", "Encumbrance", "Fatigue", "Precision", "Defence Skill", "Morale",
                                  "Leadership"};
    for (int s = 0; s < NSTATS; s++) {
        SCOPED_TRACE(titles[s]);
        exbox b = dsbox(u, s);
        EXPECT_EQ(b.title, titles[s]);
        EXPECT_EQ(b.exitid, 9);
        EXPECT_FALSE(b.desc.empty()) << "every statistic has its description";
        // Text 0 of the descriptions would mean that the statistic's number led to no text of its
        // own.
        EXPECT_NE(b.desc, descr[0]);
    }
    // find gives the number of the matching row, or -1 if there is none, so 0 or more means that
    // the line is there.
    EXPECT_GE(dsbox(u, ST_FATIGUE).find("Current Fatigue: 17"), 0);
    EXPECT_GE(dsbox(u, ST_FATIGUE).find("Age: 33 (" + std::to_string(getmaxage(u)) + ")"), 0);
    EXPECT_GE(dsbox(u, ST_ATT).find("Current Attack Skill: " + std::to_string(getatt(u))), 0);
    // The box counts attacks from 1 and gwa from 0, so "Attack nr 1" is the weapon in slot 0.
    EXPECT_GE(dsbox(u, ST_ATT).find("Attack nr 1: " + std::to_string(gwa(u, 0))), 0);
    EXPECT_GE(dsbox(u, ST_DEF).find("Current Defence and Parry Skill: " + std::to_string(getdef(u, 2))), 0);
    EXPECT_GE(dsbox(u, ST_AP).find("Army Map Movement Speed"), 0) << "a commander's army speed";
    EXPECT_EQ(dsbox(newunit(t, NATION, LAND), ST_AP).find("Army Map Movement Speed"), -1);
    EXPECT_EQ(dsbox(u, ST_LEADER).rows[0].text(), "Leadership Limits") << "no base line for leadership";
}

// ---- Ability help.

TEST_F(ExplainRows, BattleWoundsByEyesArmsAndHeads)
{
    struct Case {
        const char *what;
        uint32_t aff;
        // Read with the rows below, the value is the difference from two eyes: -2 has none to
        // lose, -1 has one, 0 is the usual pair and 2 has more than two.
        int eyes;        // attribute 178, 0 none
        int slots;       // attribute 182, 0 none
        std::vector<std::string> lines;
    };
    // Bit 19 is the first eye loss and bit 12 blindness. Together they mean the other eye as well,
    // while bit 12 alone is plain "Blind". For arms and heads the type's slots choose the words:
    // bit 1 without bit 2 is a single arm, and the row with bit 8 loses "a head" where the one
    // without slots loses "the head".
    const Case cases[] = {
        {"an unimportant part", B(19), -2, 0, {"Lost some unimportant body part (No effect)"}},
        {"the only eye", B(19), -1, 0, {"Lost his only eye (Att 0, Def 0, Prec 0)"}},
        {"one eye of two", B(19), 0, 0, {"Lost one eye (Att -2, Def -2, Prec -3)"}},
        {"both eyes", B(19) | B(12), 0, 0,
         {"Lost one eye (Att -2, Def -2, Prec -3)", "Lost the other eye as well (Att 0, Def 0, Prec 0)"}},
        {"one of many eyes", B(19), 2, 0, {"Lost a couple of eyes (Att -2, Def -2, Prec -3)"}},
        {"all of many eyes", B(19) | B(12), 2, 0, {"Lost all those eyes (Att 0, Def 0, Prec 0)"}},
        {"blind", B(12), 0, 0, {"Blind (Att 0, Def 0, Prec 0)"}},
        {"an arm of two", B(30), 0, 0, {"Lost an arm (Str -1, cannot use as many items as before)"}},
        {"the only arm", B(30), 0, (1 << 1) | (1 << 7), {"Lost the arm (Str -1, unable to wield weapons)"}},
        {"a head of two", B(31), 0, (1 << 1) | (1 << 2) | (1 << 8), {"Lost a head (pity, you cannot use as many helmets)"}},
        {"the only head", B(31), 0, 0, {"Lost the head (pity, you cannot use helmets any longer)"}},
        {"disease and weakness", B(0) | B(20),
         0, 0, {"Diseased (never heals, loses one HP each month and gets additional afflictions)", "Weakened (Str -4)"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        int tt = newtype();
        // Attributes are added only when they aren't 0, as 0 in the table stands for a type that
        // doesn't have the attribute at all.
        if (c.eyes) typefx(tt, UFX_EYES, c.eyes);
        if (c.slots) typefx(tt, UFX_ITEMSLOTS, c.slots);
        int u = newunit(tt, NATION, LAND);
        unit[u].aff = c.aff;
        // Icon 0 gathers all the wounds of the unit in one box, one row each, in the fixed order
        // that the disease and weakness case checks.
        exbox b = abilitybox(u, 0);
        EXPECT_EQ(b.title, "Battle Wounds");
        EXPECT_EQ(b.texts(), c.lines);
    }
}

TEST_F(ExplainRows, HeroAbilitiesOldAgeGlobalsAndValuedTitles)
{
    struct Hero {
        int kind;
        const char *title;
    };
    // One kind from the low numbers and two from above 100. For 101 the explanation is written out
    // here, so a changed or swapped text is noticed. The other two are only compared with
    // herotext.
    for (Hero h : {Hero{1, "Heroic Strength"}, Hero{101, "Battle Bellow"}, Hero{106, "Legendary Cruelty"}}) {
        SCOPED_TRACE(h.title);
        int c = newcom(t, NATION, LAND);
        com[c].heroab = int16_t(h.kind);
        com[c].hlvl = 50;
        exbox b = abilitybox(body(c), 22);
        EXPECT_EQ(b.title, h.title);
        ASSERT_EQ(b.rows.size(), 1u);
        EXPECT_EQ(b.rows[0].text(), h.kind == 101 ? std::string("Enemies fighting with this hero will soon flee when "
                                                                "they hear his fearsome shout.")
                                                  : std::string(herotext(h.kind)));
    }
    // Old age at category 4: 1.6 times the limit.
    int u = newunit(t, NATION, LAND);
    int limit = getmaxage(u);
    // One year beyond 1.6 times the limit, in whole numbers: a limit of 50 gives 50 * 16 / 10 =
    // 80, and then 81. The category is asserted next, because the penalties checked below are
    // those of category 4 only.
    unit[u].age = int16_t(limit * 16 / 10 + 1);
    ASSERT_EQ(oldage(u), 4);
    exbox old = abilitybox(u, 99);
    // The penalties are the last row whatever comes before them. The text is compared letter by
    // letter, including the two spaces after "Att".
    EXPECT_EQ(old.texts()[old.texts().size() - 1],
              "Penalties: Str -4, Att  -4, Def -4, Prec -2, Enc +4, HP -20%, AP -20%");
    EXPECT_GE(old.find("Current Age: " + std::to_string(unit[u].age)), 0);
    EXPECT_GE(old.find("Start of old age: " + std::to_string(limit)), 0);

    // Asking for an icon doesn't require the unit to have earned it: this one has no enchantments,
    // and the box says 0.
    exbox g = abilitybox(u, 67);
    EXPECT_EQ(g.texts(), std::vector<std::string>{
                             "This unit has created 0 global enchantments. The enchantments will fall if this unit dies."});

    int f = newtype();
    typefx(f, UFX_FEAR, 8);
    typefx(f, UFX_REGENERATION, 10);
    typefx(f, UFX_FIRERES, 15);
    int v = newunit(f, NATION, LAND);
    // Fear 8 is shown as +3, so the title counts from 5 and not from 0.
    EXPECT_EQ(abilitybox(v, 6).title, "Causes Fear (+3)");
    // Ten percent of the hit points, rounded up by adding 99 before dividing by 100: 20 hit points
    // give 299 / 100 = 2, and 21 give 309 / 100 = 3.
    EXPECT_EQ(abilitybox(v, 8).title, "Regenerates (" + std::to_string((10 * getmaxhp(v) + 99) / 100) + " hp per turn)");
    EXPECT_EQ(abilitybox(v, 1).title, "Fire Resistant (15)") << "the strip's tooltip with the unit's value";
    EXPECT_EQ(abilitybox(v, 8).texts()[0], icontext(8));

    // Bit 0 of ben is the blessing. The unit is of nation NATION, and the text must name the
    // morale that its blessing gives, +2.
    unit[v].ben |= B(0);
    exbox bl = abilitybox(v, 12);
    EXPECT_EQ(bl.title, "Blessed");
    EXPECT_EQ(bl.texts()[0].rfind("Blessed troops get increased morale", 0), 0u);
    EXPECT_NE(bl.texts()[0].find(", +2 morale"), std::string::npos);
}

// Every icon the strip can show, and every hero ability, has a title and an
// explanation of its own.
TEST_F(ExplainRows, EveryStripIconAndHeroAbilityIsExplained)
{
    std::set<std::string> texts;
    for (const striprow &r : striptable())
        for (int icon : {r.icon, r.icon2}) {
            // A row with only one icon has -1 as its other.
            if (icon < 0) continue;
            SCOPED_TRACE(icon);
            EXPECT_STRNE(icontitle(icon), "");
            EXPECT_STRNE(icontext(icon), "");
            texts.insert(std::string(icontext(icon)));
        }
    // Gathered apart from the texts so that an icon used by several rows counts once in each set.
    // If two icons had the same words, the set of texts would be the smaller one.
    std::set<int> icons;
    for (const striprow &r : striptable()) icons.insert(r.icon), icons.insert(r.icon2);
    icons.erase(-1);
    EXPECT_EQ(texts.size(), icons.size()) << "no two icons share an explanation";
    // The numbers of the hero abilities have a gap, 1 to 12 and then 100 to 106, so they are
    // listed and not counted through.
    for (int k : {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 100, 101, 102, 103, 104, 105, 106}) {
        SCOPED_TRACE(k);
        EXPECT_STRNE(herotitle(k), "");
        EXPECT_STRNE(herotext(k), "");
    }
}

TEST_F(ExplainRows, TheHelpTableRefusesBadEntries)
{
    // A good entry is an icon line with number and title, followed by an indented text. The last
    // three break this in other ways: a text before any icon line, a "%d" inside the text, and a
    // line that starts with a word other than icon.
    const char *bad[] = {
        "icon 8 Regenerates\n",                           // no explanation
        "icon 200 Too Far\n    Text.\n",                  // beyond the icons
        "icon 8 A\n    Text.\nicon 8 B\n    More.\n",     // twice
        "    Text before.\n",
        "icon 8 A\n    Fifty %d percent.\n",
        "spell 3 A\n    Text.\n",
    };
    for (const char *text : bad) {
        SCOPED_TRACE(text);
        // The call runs in a child process, which is expected to end with code 1 and to name the
        // file it was reading. The table in this process stays as it was, so each bad text starts
        // from the same state.
        EXPECT_EXIT(loadabilityhelpfrom("test.txt", text), testing::ExitedWithCode(1), "test.txt");
    }
}

// ---- Weapons, armour, random magic.

class ExplainContent : public ExplainRows {
public:
    static constexpr int W = 990, W2 = 991, A = 390, S = 990, F = FORTS;
    weaponrow kw[2];
    armorrow ka;
    siterow ks;
    void SetUp() override
    {
        ExplainRows::SetUp();
        // The copies must be taken before the rows are cleared on the next line, otherwise
        // TearDown would put back empty rows.
        kw[0] = weapon[W], kw[1] = weapon[W2], ka = armor[A], ks = site[S];
        clearweapon(W), clearweapon(W2), cleararmor(A), clearsite(S);
        strcpy(weapon[W].name, "Test Blade");
        strcpy(weapon[W2].name, "Test Venom");
        strcpy(armor[A].name, "Test Mail");
        strcpy(site[S].name, "Test Site");
    }
    void TearDown() override
    {
        weapon[W] = kw[0], weapon[W2] = kw[1], armor[A] = ka, site[S] = ks;
        ExplainRows::TearDown();
    }
};

TEST_F(ExplainContent, WeaponLines)
{
    struct Case {
        const char *what;
        std::function<void(weaponrow &)> set;
        // has lists lines that must be found and hasnot those that must not, so a case says what
        // replaces what: "Damage: death" instead of "Damage: 999".
        std::vector<std::string> has, hasnot;
    };
    // Negative numbers have a meaning of their own: nratt -3 is one attack every 3 rounds, range
    // -1 is strength and -3 a third of it. A weapon with a range shows att as its precision and
    // has no length, and one without a range shows attack, defence and length. Where two flags
    // exclude each other the stronger wins, so armour negating hides armour piercing.
    const Case cases[] = {
        {"death", [](weaponrow &w) { w.dmg = 999; }, {"Damage: death"}, {"Damage: 999"}},
        {"special", [](weaponrow &w) { w.dt = 4, w.dmg = 5; }, {"Damage: special"}, {"Damage: 5"}},
        {"ten attacks", [](weaponrow &w) { w.nratt = 10; }, {"Nbr of attacks: 10"}, {}},
        {"one attack", [](weaponrow &w) { w.nratt = 1; }, {}, {"Nbr of attacks"}},
        {"every third round", [](weaponrow &w) { w.nratt = -3; }, {"Nbr of attacks: 1 every 3 rounds"}, {}},
        {"thrown", [](weaponrow &w) { w.range = -1, w.ammo = 2, w.att = -2; },
         {"Range: strength", "Precision: -2", "Ammunition: 2"}, {"Attack:", "Length:"}},
        {"thrown short", [](weaponrow &w) { w.range = -3; }, {"Range: strength / 3"}, {}},
        {"shot", [](weaponrow &w) { w.range = 25, w.ammo = 12; }, {"Range: 25", "Ammunition: 12"}, {}},
        {"melee once", [](weaponrow &w) { w.ammo = 1, w.att = 1, w.def = -1, w.len = 3; },
         {"Attack: 1", "Defence: -1", "Length: 3", "This weapon can only be used once in each battle"}, {"Range"}},
        {"armour piercing", [](weaponrow &w) { w.dmg = 6, w.wflags |= WF_ARMORPIERCING; }, {"Damage: 6 (armor piercing)"}, {}},
        {"armour negating first", [](weaponrow &w) { w.dmg = 6, w.wflags |= WF_ARMORPIERCING | WF_ARMORNEGATING; },
         {"Damage: 6 (armor negating)"}, {"piercing"}},
        {"holy, no strength, charge",
         [](weaponrow &w) { w.dmg = 4, w.dt = 24, w.wflags = (w.wflags & ~WF_STR) | (1u << 31); },
         {"Damage: 4 (x3 vs undead/demons) (strength of wielder not added) (charge bonus for first strike)"}, {}},
        {"stun", [](weaponrow &w) { w.dmg = 4, w.dt = 3; }, {"Damage: 4 (stun damage)"}, {}},
        {"drain", [](weaponrow &w) { w.dmg = 4, w.dt = 103; }, {"Damage: 4 (life drain)"}, {}},
        {"mr negates", [](weaponrow &w) { w.wflags |= 1u << 12; }, {"(magic resistance negates)"}, {"easily"}},
        {"mr negates easily", [](weaponrow &w) { w.wflags |= (1u << 12) | (1u << 24); }, {"(magic resistance negates easily)"}, {}},
        {"area", [](weaponrow &w) { w.spare2 = 3; }, {"Area of effect: 3"}, {}},
        {"magic", [](weaponrow &w) { w.wflags &= ~WF_MUNDANE; }, {"This weapon is considered magic"}, {}},
        {"mundane", [](weaponrow &) {}, {}, {"This weapon is considered magic"}},
        {"secondary on the wounded", [](weaponrow &w) { w.secondaryeffect = W2; },
         {"Test Venom", "Anyone wounded by the weapon will also be struck by this."}, {"unleashed"}},
        {"secondary where it strikes", [](weaponrow &w) { w.secondaryeffect = -W2; },
         {"Test Venom", "This effect will be unleashed where the weapon strikes."}, {"wounded"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The cases add flags with |= and set only the fields they need, so each starts from a
        // cleared row. Clearing comes before the name is written again, for the title is checked
        // as well.
        clearweapon(W);
        strcpy(weapon[W].name, "Test Blade");
        c.set(weapon[W]);
        exbox b = weaponlines(W);
        EXPECT_EQ(b.title, "Test Blade");
        for (const std::string &s : c.has) EXPECT_GE(b.find(s), 0) << s << "\n" << ::testing::PrintToString(b.texts());
        for (const std::string &s : c.hasnot) EXPECT_EQ(b.find(s), -1) << s;
    }
    // The last case left -W2 here. The sign only chooses between the two sentences about when the
    // effect strikes. The id under the name is made from the positive number, so that a click
    // opens the box of W2.
    weapon[W].secondaryeffect = W2;
    exbox b = weaponlines(W);
    EXPECT_EQ(b.rows[size_t(b.find("Test Venom"))].cells[0].id, UB_WEAPON + W2) << "the secondary opens its own box";
}

TEST_F(ExplainContent, ArmourLinesAndShields)
{
    armorrow &a = armor[A];
    // A location of 0 ends the list. Body, arms and legs are folded into the one line "Protection,
    // Body: 9" and don't get a line each.
    a.prot[0] = {LOC_BODY, 10}, a.prot[1] = {LOC_ARMS, 8}, a.prot[2] = {LOC_LEGS, 8}, a.prot[3] = {0, 0};
    a.def = -1, a.enc = 2, a.type = ARMTYPE_BODY;
    EXPECT_EQ(armorlines(A).texts(), (std::vector<std::string>{"Protection, Body: 9", "Defence: -1", "Encumbrance: 2"}));
    a.prot[0] = {LOC_SHIELD, 14}, a.prot[1] = {0, 0};
    // A shield's numbers are split in two: defence is the encumbrance taken off, -1, and parry is
    // def plus that encumbrance, 3 + 1 = 4. Added together they give back the 3 of the record.
    // Body armour shows its def unchanged.
    a.def = 3, a.enc = 1, a.type = ARMTYPE_SHIELD;
    EXPECT_EQ(armorlines(A).texts(),
              (std::vector<std::string>{"Protection, Shield: 14", "Defence: -1", "Parry: 4", "Encumbrance: 1"}));
    // LOC_ALL has no location in its line and is kept apart from the head's protection, not added
    // to it. Defence and encumbrance are shown even when they are 0.
    a.prot[0] = {LOC_HEAD, 5}, a.prot[1] = {LOC_ALL, 2}, a.prot[2] = {0, 0};
    a.def = 0, a.enc = 0, a.type = ARMTYPE_HELMET;
    EXPECT_EQ(armorlines(A).texts(),
              (std::vector<std::string>{"Protection, Head: 5", "Protection: 2", "Defence: 0", "Encumbrance: 0"}));
}

TEST_F(ExplainContent, NumbersOutsideTheTablesShowNothing)
{
    // 0, a negative number and the first number past the end all give an empty box. Weapons and
    // armour with a bad number don't end the program, unlike the sites, forts and items below.
    for (int w : {0, -5, MAXWEAPON}) {
        exbox b = weaponlines(w);
        EXPECT_TRUE(b.title.empty() && b.rows.empty()) << w;
    }
    for (int a : {0, MAXARMOR, 999}) {
        exbox b = armorlines(a);
        EXPECT_TRUE(b.title.empty() && b.rows.empty()) << a;
    }
    EXPECT_NE(slurp("log.txt").find("***** Warning: no armor 999 to show"), std::string::npos);
}

TEST_F(ExplainContent, RandomMagicRows)
{
    // Type t may have a number that already owns rows in the random magic table, so they are
    // removed first. They are removed again at the end because the table is global and the fixture
    // doesn't restore it.
    deltriples(t);
    settriple(t, MM_RANDOM, 1);
    // A mask names its paths by bits, here 0 and 5, and only those two get a sprite. The 250 shows
    // as "+3 100 percent", where the plain 1 and 2 of the other rows show as +1 and +2.
    settriple(t, MM_MASK | mmmaskbit(0) | mmmaskbit(5), 250);
    settriple(t, MM_SORCERY, 2);
    settriple(t, 3, 2);  // a fixed path is no random magic
    exbox b = randmagicrows(t);
    // The heading and three kinds of random magic. The fixed path set last adds no row.
    ASSERT_EQ(b.rows.size(), 4u);
    EXPECT_EQ(b.rows[0].text(), "Possible paths Level Chance");
    // Picks out the cells that have a picture, since a text cell has a negative file, and turns
    // each sprite number back into its path by taking off MISC_PATH.
    auto sprites = [](const exrow &r) {
        std::vector<int> v;
        for (const excell &c : r.cells)
            if (c.file >= 0) v.push_back(c.nr - MISC_PATH);
        return v;
    };
    EXPECT_EQ(sprites(b.rows[1]), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(b.rows[1].text(), "+1 100 percent");
    EXPECT_EQ(sprites(b.rows[2]), (std::vector<int>{0, 5}));
    EXPECT_EQ(b.rows[2].text(), "+3 100 percent");
    EXPECT_EQ(sprites(b.rows[3]), (std::vector<int>{4, 5, 6, 7}));
    EXPECT_EQ(b.rows[3].text(), "+2 100 percent");
    EXPECT_TRUE(b.rows[1].band && !b.rows[2].band && b.rows[3].band) << "every second row on a band";
    deltriples(t);
}

// ---- Sites, forts, items.

TEST_F(ExplainContent, SiteLines)
{
    const int mon = t;
    // The name is chosen for its irregular plural: a single summons must say "a Wolf" and two
    // "Wolves", while the recruitment line names the type without an article.
    strcpy(monster[mon].name, "Wolf");
    struct Case {
        const char *what;
        // Pairs of effect number and value, in the order in which the site holds them and in which
        // the lines must appear.
        std::vector<std::pair<int, int>> fx;
        int path;
        std::vector<std::string> lines;
    };
    // Two equal summons become one line in the plural, but other effects are repeated as often as
    // they occur. The path picks the visitor and his article, 6 a nature mage and 4 an astral one.
    // Unrest turns its sign round, so -3 increases it. For effects 31 and 32 the value is the
    // scale and not an amount: 2 is Heat, 5 Drain and 0 Order. The unknown number 999 gives no
    // line and doesn't stop the ones after it.
    const Case cases[] = {
        {"two identical summons", {{18, mon}, {18, mon}}, 6, {"A nature mage may enter to summon Wolves"}},
        {"one summon", {{18, mon}}, 4, {"An astral mage may enter to summon a Wolf"}},
        {"unrest up", {{19, -3}}, 0, {"Increases unrest by 3"}},
        {"unrest down", {{19, 5}}, 0, {"Decreases unrest by 5"}},
        {"scrying", {{72, 1}}, 1, {"An air mage may enter to scry"}},
        {"long scrying", {{72, 3}}, 8, {"A priest may enter to scry (duration 3 months)"}},
        {"gems", {{3, 2}}, 2, {"Produces 2 per turn"}},
        {"gold, resources, supply", {{13, 50}, {14, 20}, {20, 30}}, 0,
         {"Brings 50 gold per turn", "Produces 20 resources", "Provides 30 supply points"}},
        {"bonuses", {{60, 1}, {61, 2}, {62, 3}, {63, 4}, {64, 5}}, 0,
         {"Conjuration Bonus: 1", "Alteration Bonus: 2", "Evocation Bonus: 3", "Construction Bonus: 4",
          "Enchantment Bonus: 5"}},
        {"more bonuses", {{65, 6}, {66, 7}}, 0, {"Thaumaturgy Bonus: 6", "Blood Magic Bonus: 7"}},
        {"scales", {{31, 2}, {32, 5}, {31, 0}}, 0, {"Increases Heat", "Increases Drain", "Increases Order"}},
        {"a repeat of another kind stays", {{13, 5}, {14, 5}, {13, 5}}, 0,
         {"Brings 5 gold per turn", "Produces 5 resources", "Brings 5 gold per turn"}},
        {"recruitment and unknown kinds", {{11, mon}, {999, 1}, {21, 0}}, 0,
         {"Enables recruitment of Wolf", "Spreads deadly diseases"}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        clearsite(S);
        strcpy(site[S].name, "Test Site");
        site[S].path = int16_t(c.path);
        // Each path has three icons in a row, so level 3 must fall back to the last of them: for
        // path 4 that is MISC_SITE + 12 + 2. Without the limit it would show the first icon of the
        // next path.
        site[S].level = 3;
        // The cleared row has zeros behind the last effect written, which ends the list.
        for (size_t i = 0; i < c.fx.size(); i++) site[S].fxid[i] = int16_t(c.fx[i].first), site[S].fxval[i] = c.fx[i].second;
        exbox b = sitelines(S);
        EXPECT_EQ(b.title, "Test Site");
        EXPECT_EQ(b.texts(), c.lines);
        EXPECT_EQ(b.picnr, MISC_SITE + 3 * c.path + 2) << "the icon of a level above 2 is the level-2 one";
    }
    site[S].fxid[0] = 3, site[S].fxval[0] = 2, site[S].fxid[1] = 0;
    exbox g = sitelines(S);
    // Cell 0 is the word "Produces" and cell 1 the gem. The effect number is 3 here, so the
    // picture is that of path 2.
    EXPECT_EQ(g.rows[0].cells[1].nr, MISC_GEM + 2) << "the gem of path kind - 1";
    EXPECT_DEATH(sitelines(MAXSITE), "featbox: bad fnr") << "a number beyond the table";
    EXPECT_DEATH(sitelines(9999), "featbox: bad fnr");
    EXPECT_DEATH(sitelines(-1), "featbox: bad fnr");
}

TEST_F(ExplainContent, FortLinesAndTheSiege)
{
    const int type = 3;
    // Worked out with the same rules the box uses, so the test follows changes in the fort table
    // and checks only the wording, the order and which number stands on which line.
    std::vector<std::string> base = {
        "Administration " + std::to_string(fort[type].admin), "Supply storage " + std::to_string(fort[type].supply),
        "Time to build " + std::to_string(fort[type].buildtime), "Cost " + std::to_string(fortcost(NATION, type)),
        "Defence value " + std::to_string(fortdef(type, LAND))};
    land[LAND].walls = 123;
    struct Case {
        const char *what;
        // The province's owner, the holder of its castle and the province asked about. A siege is
        // on when the first two differ.
        int owner, castle, lnr;
        std::vector<std::string> more;
    };
    // All are seen by NATION. It is told of the siege if it is on either side, but only the holder
    // of the castle sees the walls, 123. With three nations involved and NATION neither of the
    // two, nothing is added. Province 0 stands for a fort type looked at without a place, so no
    // siege is possible. The empty text is the blank row that sets the siege apart.
    const Case cases[] = {
        {"no province", NATION, NATION, 0, {}},
        {"own and held", NATION, NATION, LAND, {}},
        {"inside a besieged castle", NATION + 1, NATION, LAND, {"", "Fort is under siege", "Defence left 123"}},
        {"besieging the own castle", NATION, NATION + 1, LAND, {"", "Fort is under siege"}},
        {"someone else's", NATION + 1, NATION + 2, LAND, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Written for the case without a province too, where the box must ignore it because it is
        // asked about province 0.
        land[LAND].owner = int8_t(c.owner);
        land[LAND].castle = int8_t(c.castle);
        exbox b = fortlines(NATION, c.lnr, type);
        std::vector<std::string> want = base;
        want.insert(want.end(), c.more.begin(), c.more.end());
        EXPECT_EQ(b.texts(), want);
        EXPECT_EQ(b.title, fort[type].name);
        EXPECT_EQ(b.picnr, MISC2_FORT + fort[type].pic);
    }
    exbox b = fortlines(NATION, 0, type);
    EXPECT_FALSE(b.rows[0].cells[0].tip.empty()) << "each line has its description as tooltip";
    // -1 and the first number past the end both stop the program, since castlebox treats a bad
    // type as an error of its caller.
    EXPECT_DEATH(fortlines(NATION, 0, -1), "castlebox: bad type");
    EXPECT_DEATH(fortlines(NATION, 0, MAXFORT), "castlebox: bad type");
}

TEST_F(ExplainContent, ItemLines)
{
    int it = newitem(ICLASS_ONEHAND);
    item[it].name = "Test Sword";
    // The item holds only the number of the weapon, so the changes made to weapon[W] below show in
    // the item box without touching the item.
    item[it].wpn = W;
    weapon[W].dmg = 7, weapon[W].att = 1, weapon[W].def = 2, weapon[W].len = 3, weapon[W].nratt = 1;
    weapon[W].dt = 1024;
    exbox b = itemlines(it);
    EXPECT_EQ(b.title, "Test Sword");
    EXPECT_EQ(b.rows[0].text(), "single handed weapon");
    // The item box has its own wording, in small letters and with "undead/demon" and "strength/2",
    // where the weapon box writes "undead/demons" and "strength / 3". A text from one doesn't find
    // its line in the other.
    EXPECT_GE(b.find("damage: 7 (x3 vs undead/demon)"), 0) << "kind 1024 is kind 24";
    EXPECT_GE(b.find("attack: 1"), 0);
    EXPECT_EQ(b.find("nbr of attacks"), -1);
    // The same weapon becomes a thrown one: att 1, shown as "attack: 1" before, must now read
    // "precision: 1", and -2 attacks are one in 2 turns.
    weapon[W].range = -2, weapon[W].ammo = 3, weapon[W].nratt = -2;
    b = itemlines(it);
    EXPECT_GE(b.find("range: strength/2"), 0);
    EXPECT_GE(b.find("nbr of attacks: 1 per 2 turns"), 0);
    EXPECT_GE(b.find("precision: 1"), 0);

    int sh = newitem(ICLASS_SHIELD);
    item[sh].arm = A;
    armor[A].prot[0] = {LOC_SHIELD, 12}, armor[A].prot[1] = {0, 0};
    // Split the same way as in the armour box: defence is -1 for the encumbrance and parry 2 + 1 =
    // 3.
    armor[A].def = 2, armor[A].enc = 1;
    b = itemlines(sh);
    EXPECT_GE(b.find("protection, shield: 12"), 0);
    EXPECT_GE(b.find("defence: -1"), 0);
    EXPECT_GE(b.find("parry: 3"), 0);

    // One attribute with the value 1 has to produce two lines, fire and astral, each with 2.
    // UFX_PATHBOOST works differently: its 6 is the number of the path, Nature, and the bonus is
    // always 1.
    int m = newitem(ICLASS_MISC, UFX_FIREASTRALBOOST, 1);
    addfx(m, UFX_RESEARCHBONUS, 4);
    addfx(m, UFX_PATHBOOST, 6);
    // The price comes from path and level, not from the effects: level 2 in path 0 and level 1 in
    // path 4 give two amounts, each with the gem of its path.
    item[m].mainpath = 0, item[m].mainlevel = 2;
    item[m].secondarypath = 4, item[m].secondarylevel = 1;
    b = itemlines(m);
    EXPECT_GE(b.find("fire magic bonus: 2"), 0);
    EXPECT_GE(b.find("astral magic bonus: 2"), 0);
    EXPECT_GE(b.find("research bonus: 4"), 0);
    EXPECT_GE(b.find("Nature magic bonus: 1"), 0);
    const exrow &price = b.rows.back();
    EXPECT_EQ(price.text(), "Requires " + std::to_string(pathgemcost(2)) + " and " + std::to_string(pathgemcost(1)) +
                                " to produce");
    // Text and gem pictures alternate in the price row, so the pictures are cells 1 and 3. The row
    // is the last one of the box.
    EXPECT_EQ(price.cells[1].nr, MISC_GEM + 0);
    EXPECT_EQ(price.cells[3].nr, MISC_GEM + 4);
    // A secondary level of 0 means that there is no second path: the "and" part goes, and the cost
    // for it is 0 although secondarypath still holds 4.
    item[m].secondarylevel = 0;
    EXPECT_EQ(itemlines(m).rows.back().text(), "Requires " + std::to_string(pathgemcost(2)) + " to produce");
    EXPECT_EQ(itemgemcost(m, 1), 0);

    // The battle spell: a line that opens the spell's card.
    int sp = -1;
    // The first spell with a name will do. Number 0 is left out, as an id above 1000 stands for a
    // spell.
    for (int s = 1; s < countspells() && sp < 0; s++)
        if (spell[s].name[0]) sp = s;
    ASSERT_GT(sp, 0);
    item[m].spell1 = spell[sp].name;
    b = itemlines(m);
    int row = b.find(std::string("spell: ") + spell[sp].name);
    ASSERT_GE(row, 0);
    // The item knows its spell by name only, so the expected number comes from findspellname and
    // not from sp, which could differ if two spells had the same name.
    EXPECT_EQ(b.rows[size_t(row)].cells[0].id, 1000 + findspellname(spell[sp].name));
    EXPECT_DEATH(itemlines(MAXITEM), "mibox: bad mi");
    EXPECT_DEATH(itemlines(-1), "mibox: bad mi");
}

}  // namespace
