// What the spell card and the spell lists show, worked out without a
// window: the card's lines by the spell's values, the national restriction,
// a school's list by level and path, the caster's list by what he can cast,
// and the path filters.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/base/dbg.h"
#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/item.h"
#include "core/content/spells.h"
#include "core/rules/combat.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "ui/magic/spellrows.h"
#include "ui/tests/magicrows.h"

namespace {

// Compares whole lines, so the blank that ends "Range: 25 " counts and a missing one fails the
// case.
bool has(const std::vector<std::string> &v, const std::string &line)
{
    return std::find(v.begin(), v.end(), line) != v.end();
}

// True if a line begins with the prefix, or equals it when it ends in '$'. The mark is needed
// where one line begins another: "Magic resistance negates" would otherwise also match "Magic
// resistance negates easily".
bool startswith(const std::vector<std::string> &v, const std::string &prefix)
{
    if (!prefix.empty() && prefix.back() == '$') return has(v, prefix.substr(0, prefix.size() - 1));
    for (const std::string &l : v)
        if (l.rfind(prefix, 0) == 0) return true;
    return false;
}

// The quotes make blanks at the end of a line visible in a failure message.
std::string joined(const std::vector<std::string> &v)
{
    std::string t;
    for (const std::string &l : v) t += "\"" + l + "\"\n";
    return t;
}

constexpr int ROW = 1100;  // a row past the content's end

// One spell and what its card must and must not say. The function changes just the values the case
// is about; the rest of the row is as MagicGame::make sets it up.
struct cardcase {
    const char *what;
    std::function<void(spellrow &)> spell;
    std::vector<std::string> lines;    // each among the card's lines
    std::vector<std::string> absent;   // no line begins with one of these ('$': is)
};

using Card = MagicGame;

// A value of 1000 + a grows with the level of the first path: range 1003 at level 2 is 3 + 2,
// shown as "5+". An area may carry 10,000 on top, which is dropped first: 11001 becomes 1001, and
// at level 4 that is 1 + 4, again "5+".
TEST_F(Card, LinesFollowTheSpellsValues)
{
    // Gems are the fatigue cost in whole hundreds, so 250 needs 2 and 99 none. The thousands of an
    // effect below 10,000 are its rounds and the rest is the effect itself: 1003 is effect 3, the
    // stun, for 1 round. From 10,000 on it is a ritual, which shows gems but neither range,
    // precision nor fatigue.
    const cardcase cases[] = {
        {"range scaled by the required level", [](spellrow &s) { s.range = 1003, s.pathlevel[0] = 2; },
         {"Range: 5+"}, {}},
        {"a plain range keeps a blank", [](spellrow &s) { s.range = 25, s.aoe = 3; },
         {"Range: 25 ", "Area of Effect: 3 ", "Precision: 0"}, {}},
        {"a summons has no area", [](spellrow &s) { s.effect = 1, s.range = 5, s.aoe = 5; }, {"Range: 5 "},
         {"Area of Effect"}},
        {"a temporary commander has no area", [](spellrow &s) { s.effect = 21, s.aoe = 5; }, {}, {"Area of Effect"}},
        {"a ritual", [](spellrow &s) { s.effect = 10020, s.fatiguecost = 300, s.path[0] = PATH_ASTRAL; },
         {"Ritual", "Astral Pearls Required: 3"}, {"Precision", "Fatigue Cost", "Range", "Area"}},
        {"a battle enchantment", [](spellrow &s) { s.effect = 81, s.range = 0; },
         {"Battle Enchantment (Affects the entire battlefield for the duration of the battle)", "Fatigue Cost: 20-"},
         {"Range", "Area"}},
        {"the whole field from 660, yet aimed", [](spellrow &s) { s.aoe = 660; },
         {"Area of Effect: The entire battlefield", "Precision: 0"}, {}},
        {"from 666 not aimed", [](spellrow &s) { s.aoe = 666; },
         {"Area of Effect: The entire battlefield"}, {"Precision"}},
        {"an area of 10,000 + a is a", [](spellrow &s) { s.aoe = 10005; }, {"Area of Effect: 5 "}, {}},
        {"a scaled area", [](spellrow &s) { s.aoe = 1002, s.pathlevel[0] = 3; }, {"Area of Effect: 5+"}, {}},
        {"a scaled area of 10,000 + a", [](spellrow &s) { s.aoe = 11001, s.pathlevel[0] = 4; },
         {"Area of Effect: 5+"}, {}},
        {"range 0 and area 0: the caster", [](spellrow &s) { s.range = 0, s.aoe = 0; },
         {"Area of Effect: Caster"}, {"Range", "Precision"}},
        {"area 0: one person", [](spellrow &s) { s.range = 5, s.aoe = 0; }, {"Area of Effect: One person"}, {}},
        {"a touch is not aimed", [](spellrow &s) { s.range = 1; }, {"Range: 1 "}, {"Precision"}},
        {"precision scaled without a mark", [](spellrow &s) { s.range = 20, s.precision = 1003, s.pathlevel[0] = 2; },
         {"Precision: 5"}, {}},
        {"one effect says nothing", [](spellrow &s) { s.nreff = 1; }, {}, {"Number of Effects"}},
        {"several effects", [](spellrow &s) { s.nreff = 3; }, {"Number of Effects: 3 "}, {}},
        {"a scaled single effect is shown", [](spellrow &s) { s.nreff = 1000, s.pathlevel[0] = 1; },
         {"Number of Effects: 1+"}, {}},
        {"gems below a hundred fatigue are none", [](spellrow &s) { s.fatiguecost = 99; }, {"Fatigue Cost: 99-"},
         {"Fire Gems"}},
        {"the gems of the first path", [](spellrow &s) { s.fatiguecost = 250, s.path[0] = PATH_BLOOD; },
         {"Fatigue Cost: 250-", "Blood Slaves Required: 2"}, {}},
        {"no path, no gems", [](spellrow &s) { s.fatiguecost = 300, s.path[0] = -1; }, {}, {"Fire Gems"}},
        {"a lasting effect", [](spellrow &s) { s.effect = 1003, s.damage = 4; },
         {"Effect remains for 1 battle rounds", "Damage: 4  (stun)"}, {}},
        {"five rounds of poison", [](spellrow &s) { s.effect = 5007; }, {"Effect remains for 5 battle rounds"},
         {"Damage"}},
        {"a plain effect does not last", [](spellrow &s) { s.effect = 2; }, {}, {"Effect remains"}},
        {"negates easily wins", [](spellrow &s) { s.spec |= 0x1000000 | 0x1000; },
         {"Magic resistance negates easily"}, {"Magic resistance negates$"}},
        {"negates", [](spellrow &s) { s.spec |= 0x1000; }, {"Magic resistance negates"},
         {"Magic resistance negates easily"}},
        {"no magic resistance", [](spellrow &) {}, {}, {"Magic resistance"}},
        {"dry land only", [](spellrow &s) { s.spec = 0; }, {"Cannot be cast under water"}, {}},
        {"under water too", [](spellrow &s) { s.spec = 0x800000; }, {}, {"Cannot be cast"}},
    };
    for (const cardcase &c : cases) {
        // All cases share one row, so the card has to be worked out before the next case
        // overwrites it.
        MagicGame::make(ROW, "Test", c.spell);
        std::vector<std::string> v = cardlines(ROW);
        // Wanted lines must match exactly, unwanted ones by their beginning, so that "Range" rules
        // out a range line with whatever number.
        for (const std::string &l : c.lines) EXPECT_TRUE(has(v, l)) << c.what << ": no \"" << l << "\" in\n" << joined(v);
        for (const std::string &a : c.absent) EXPECT_FALSE(startswith(v, a)) << c.what << ": \"" << a << "\" in\n" << joined(v);
    }
}

// Bit 0x80 negates armour and 0x40 pierces it. With both set negating wins, except for effect 24,
// where piercing does. The note on the effect can depend on the bits as well: 24 loses its
// "undead/demon x3" with 0x80 alone, 66 has "paralyzation" with 0x80 but not with 0x40 or no bit,
// and 107 loses "demon x2" with 0x40.
TEST_F(Card, DamageLineByEffectAndArmourBits)
{
    // A damage of 999 reads "Death" and drops the armour note even with 0x80 set. 1005 at level 3
    // is 5 + 3, "8+". Effect 13 uses the same rules under the word "Heal".
    struct dcase {
        int effect, spec, damage, level;
        const char *line;  // null: no damage line
    } cases[] = {
        {2, 0, 10, 1, "Damage: 10 "},
        {2, 0, 1005, 3, "Damage: 8+"},
        {2, 0, 999, 1, "Damage: Death"},
        {74, 0x80, 999, 1, "Damage: Death"},
        {2, 0x80, 10, 1, "Damage: 10  (armor negating)"},
        {2, 0xc0, 10, 1, "Damage: 10  (armor negating)"},
        {2, 0x40, 10, 1, "Damage: 10  (armor piercing)"},
        {3, 0x80, 10, 1, "Damage: 10  (stun, armor negating)"},
        {3, 0xc0, 10, 1, "Damage: 10  (stun, armor negating)"},
        {3, 0x40, 10, 1, "Damage: 10  (stun, armor piercing)"},
        {3, 0, 10, 1, "Damage: 10  (stun)"},
        {66, 0x80, 10, 1, "Damage: 10  (paralyzation, armor negating)"},
        {66, 0x40, 10, 1, "Damage: 10  (armor piercing)"},
        {66, 0, 10, 1, "Damage: 10 "},
        {24, 0x40, 10, 1, "Damage: 10  (armor piercing, undead/demon x3)"},
        {24, 0xc0, 10, 1, "Damage: 10  (armor piercing, undead/demon x3)"},
        {24, 0x80, 10, 1, "Damage: 10  (armor negating)"},
        {24, 0, 10, 1, "Damage: 10  (undead/demon x3)"},
        {107, 0, 10, 1, "Damage: 10  (demon x2)"},
        {107, 0x40, 10, 1, "Damage: 10  (armor piercing)"},
        {73, 0, 10, 1, "Damage: 10  (magic beings x2)"},
        {105, 0, 10, 1, "Damage: 10  (vs illusions only)"},
        {109, 0, 10, 1, "Damage: 10  (max 1 HP damage)"},
        {96, 0, 10, 1, "Damage: 10 "},
        {99, 0, 10, 1, "Damage: 10 "},
        {103, 0, 10, 1, "Damage: 10 "},
        {106, 0, 10, 1, "Damage: 10 "},
        {13, 0x80, 10, 1, "Heal: 10  (armor negating)"},
        {13, 0x40, 10, 1, "Heal: 10  (armor piercing)"},
        {13, 0, 1004, 2, "Heal: 6+"},
        {10, 0, 10, 1, nullptr},
        {7, 0, 10, 1, nullptr},
    };
    for (const dcase &c : cases) {
        MagicGame::make(ROW, "Test", [&](spellrow &s) {
            // The added bit keeps the line about casting under water off the card and leaves the
            // armour bits as the case gives them.
            s.effect = int16_t(c.effect), s.spec = c.spec | 0x800000, s.damage = c.damage;
            s.pathlevel[0] = int8_t(c.level);
        });
        std::vector<std::string> v = cardlines(ROW);
        // Both labels are counted together, so a card with a "Damage" and a "Heal" line fails just
        // as one with two of a kind.
        int n = int(std::count_if(v.begin(), v.end(), [](const std::string &l) {
            return l.rfind("Damage:", 0) == 0 || l.rfind("Heal:", 0) == 0;
        }));
        std::string what = "effect " + std::to_string(c.effect) + " spec " + std::to_string(c.spec);
        // Effects 7 and 10 have no such line at all, whatever their damage value.
        if (!c.line) {
            EXPECT_EQ(n, 0) << what << "\n" << joined(v);
            continue;
        }
        EXPECT_EQ(n, 1) << what << "\n" << joined(v);
        EXPECT_TRUE(has(v, c.line)) << what << ": no \"" << c.line << "\" in\n" << joined(v);
    }
}

TEST_F(Card, SpellOutsideTheTableIsSkippedWithAWarning)
{
    dbglevel = 0;
    // The first number past the table, one far beyond it and a negative one: each gives an empty
    // card instead of a read outside the table.
    for (int s : {MAXSPELL, MAXSPELL + 500, -3}) {
        EXPECT_TRUE(cardlines(s).empty()) << s;
    }
    std::string log = slurp("log.txt");
    // The 1200 is MAXSPELL written out, so this text has to follow when the table's size changes.
    EXPECT_NE(log.find("***** Warning: spellcard: spell 1200 outside the spell table"), std::string::npos) << log;
    EXPECT_NE(log.find("***** Warning: spellcard: spell -3 outside the spell table"), std::string::npos) << log;
}

// Every spell of the content has its card: lines, a description of its
// own, and the marks of its paths in the icon archive.
TEST_F(Card, EverySpellOfTheContentHasItsCard)
{
    int end = countspells();
    // Guards the loop below, which would pass without checking anything if the content had not
    // been loaded.
    ASSERT_GT(end, 700);
    for (int s = 1; s < end; s++) {
        const spellrow &sp = spell[s];
        // Rows without a name are gaps in the table and need no card.
        if (!sp.name[0]) continue;
        EXPECT_FALSE(cardlines(s).empty()) << sp.name;
        int d = getspldscr(s);
        EXPECT_GT(d, 0) << "no description of " << sp.name;
        // The number indexes spelldescr, so it is used only after it has proved positive.
        if (d > 0) {
            EXPECT_TRUE(spelldescr[d] && spelldescr[d][0]) << sp.name;
        }
        for (int k = 0; k < 2; k++) {
            // A negative path means the spell has none in this place; any other must have a mark
            // in the archive.
            if (sp.path[k] < 0) continue;
            EXPECT_LT(sp.path[k], NPATHMARKS) << sp.name << " path " << k;
            EXPECT_GE(sp.pathlevel[k], 0) << sp.name;
        }
    }
}

// ---- The national restriction.

TEST_F(Card, NationalRestriction)
{
    // Id 278 restricts a spell to nation value - 100, so 105 is nation 5, and several such entries
    // allow several nations. Nation -1 stands for none in particular and counts as restricted as
    // soon as one entry is found. Id 313 is no restriction, and the search goes on past it.
    struct rcase {
        std::vector<std::pair<int, int>> fx;  // id, value
        int nation, expect;
    } cases[] = {
        {{}, 5, 0},
        {{}, -1, 0},
        {{{278, 105}}, 5, 0},
        {{{278, 105}}, 4, 1},
        {{{278, 105}}, -1, 1},
        {{{278, 105}, {278, 107}}, 7, 0},
        {{{278, 105}, {278, 107}}, 6, 1},
        {{{313, 2}, {278, 100}}, 0, 0},
        {{{313, 2}, {278, 100}}, 1, 1},
        // The list ends at the first id 0: what lies behind it counts not.
        {{{313, 2}, {0, 0}, {278, 104}}, 1, 0},
        {{{313, 2}, {0, 0}, {278, 104}}, -1, 0},
    };
    for (const rcase &c : cases) {
        // The pairs fill the slots from 0 on, so a pair {0, 0} puts an end mark in the middle of
        // the list.
        MagicGame::make(ROW, "Test", [&](spellrow &s) {
            for (size_t i = 0; i < c.fx.size(); i++) s.fxid[i] = c.fx[i].first, s.fxval[i] = c.fx[i].second;
        });
        std::string what = "nation " + std::to_string(c.nation) + " with " + std::to_string(c.fx.size()) + " slots";
        EXPECT_EQ(natrestricted(ROW, c.nation), c.expect) << what;
    }
    // A number outside the table has no row to look at and counts as unrestricted.
    EXPECT_EQ(natrestricted(MAXSPELL, 3), 0);
    EXPECT_EQ(natrestricted(-1, 3), 0);
}

// ---- The path filters.

TEST(PathFilter, KeysShowOnePathOrAll)
{
    // A path's key shows that path alone; pressed again while it is alone, it brings all back, and
    // a third press leaves it alone once more. Keys outside the eight paths, such as ID_PATHONLY +
    // 9 or - 1, answer 0 and leave the flags as they were.
    struct fcase {
        std::vector<int> keys;
        const char *expect;  // the flags Fire .. Blood after them
        int last;            // what filterkey said of the last key
    } cases[] = {
        {{ID_PATHONLY + 0}, "10000000", 1},
        {{ID_PATHONLY + 0, ID_PATHONLY + 0}, "11111111", 1},
        {{ID_PATHONLY + 0, ID_PATHONLY + 3}, "00010000", 1},
        {{ID_PATHONLY + 7, ID_PATHONLY + 7, ID_PATHONLY + 7}, "00000001", 1},
        {{ID_PATHONLY + 2, ID_ALLPATHS}, "11111111", 1},
        {{ID_ALLPATHS}, "11111111", 1},
        {{ID_PATHONLY + 5, ID_KEYHELP}, "00000100", 0},
        {{ID_PATHONLY + 5, ID_PATHONLY + 9}, "00000100", 0},
        {{ID_PATHONLY - 1}, "11111111", 0},
    };
    for (const fcase &c : cases) {
        int f[NFILTERS] = {1, 1, 1, 1, 1, 1, 1, 1};
        int said = -1;
        // filterkey changes the flags in place, so the keys of a case build on each other; said
        // keeps the answer to the last.
        for (int k : c.keys) said = filterkey(f, k);
        std::string flags;
        for (int p : f) flags += char('0' + p);
        EXPECT_EQ(flags, c.expect) << c.keys.size() << " keys, last " << c.keys.back();
        EXPECT_EQ(said, c.last);
    }
    // A path alone with another flag off besides is not "shown alone" when
    // the flags say more: Fire and Air on, 'f' leaves Fire alone.
    int f[NFILTERS] = {1, 1, 0, 0, 0, 0, 0, 0};
    filterkey(f, ID_PATHONLY + 0);
    EXPECT_EQ(f[0] + f[1], 1);
}

// ---- A school's list.

class SchoolList : public MagicGame {
public:
    // One flag for each path from Fire to Blood. Holy and path 9 have none and so cannot be
    // filtered out.
    int all[NFILTERS] = {1, 1, 1, 1, 1, 1, 1, 1};
};

// The marks in brackets come from shown: "band" is every second spell under a header, starting
// anew with each header, "half" a level above the research reached, "blue" a spell of certain
// nations.
TEST_F(SchoolList, LevelsInTurnPathsInTurnRestrictedHidden)
{
    // The small table keeps the content's own spells out, so that the whole list can be compared.
    smalltable(12);
    // Rows are made out of path order on purpose: Water stands before Fire here and after it in
    // the list.
    auto at = [](int r, const char *n, int level, int path, int school = SCH_CONJURATION) {
        make(r, n, [&](spellrow &s) { s.school = int8_t(school), s.researchlevel = int8_t(level), s.path[0] = int8_t(path); });
    };
    at(1, "Water One", 0, PATH_WATER);
    at(2, "Fire One", 0, PATH_FIRE);
    at(3, "Holy One", 0, PATH_HOLY);
    at(4, "Fire Two", 0, PATH_FIRE);
    at(5, "Ninth Path", 0, 9);
    at(6, "Earth Three", 3, PATH_EARTH);
    at(7, "Elsewhere", 0, PATH_FIRE, SCH_EVOCATION);
    at(8, "Only Five", 1, PATH_DEATH);
    // 105 means nation 5 alone, so nation 0 must not see this spell, while the next one, with 100,
    // is its own.
    spell[8].fxid[0] = 278, spell[8].fxval[0] = 105;
    at(9, "Only Zero", 1, PATH_DEATH);
    spell[9].fxid[0] = 278, spell[9].fxval[0] = 100;
    // A spell of path -1 is missing from the lists below, even from the general one.
    at(10, "No Path", 1, -1);
    at(11, "Level Nine", 9, PATH_BLOOD);

    // Research stands at 2, so the spells of levels 3 and 9 are listed but dimmed. Levels without
    // a spell keep their header.
    std::vector<std::string> nation0 = shown(schoolrows(0, SCH_CONJURATION, 2, all));
    std::vector<std::string> expect = {
        "== Level 0", "Fire One", "Fire Two (band)", "Water One", "Holy One (band)", "Ninth Path",
        "== Level 1", "Only Zero (blue)",
        "== Level 2", "== Level 3", "Earth Three (half)", "== Level 4", "== Level 5", "== Level 6", "== Level 7",
        "== Level 8", "== Level 9", "Level Nine (half)"};
    EXPECT_EQ(nation0, expect);

    // Every spell for the general list, the nation-only ones in blue.
    std::vector<std::string> general = shown(schoolrows(-1, SCH_CONJURATION, 100, all));
    // Level 0 takes the first six rows, its header and five spells, so level 1 begins at index 6.
    std::vector<std::string> level1(general.begin() + 6, general.begin() + 9);
    EXPECT_EQ(level1, (std::vector<std::string>{"== Level 1", "Only Five (blue)", "Only Zero (blue) (band)"}));
    // Another nation sees neither.
    std::vector<std::string> nation3 = shown(schoolrows(3, SCH_CONJURATION, 100, all));
    // Two headers in a row show that nothing is listed between them.
    EXPECT_EQ(nation3[6], "== Level 1");
    EXPECT_EQ(nation3[7], "== Level 2");
}

// Even with all eight flags off, the spells of Holy and path 9 stay in the list.
TEST_F(SchoolList, FilterLeavesTheTwoPathsWithoutAFlag)
{
    smalltable(6);
    make(1, "Fire", [](spellrow &s) { s.school = SCH_ALTERATION, s.path[0] = PATH_FIRE; });
    make(2, "Air", [](spellrow &s) { s.school = SCH_ALTERATION, s.path[0] = PATH_AIR; });
    make(3, "Blood", [](spellrow &s) { s.school = SCH_ALTERATION, s.path[0] = PATH_BLOOD; });
    make(4, "Holy", [](spellrow &s) { s.school = SCH_ALTERATION, s.path[0] = PATH_HOLY; });
    make(5, "Ninth", [](spellrow &s) { s.school = SCH_ALTERATION, s.path[0] = 9; });
    int none[NFILTERS] = {0, 0, 0, 0, 0, 0, 0, 0};
    int air[NFILTERS] = {0, 1, 0, 0, 0, 0, 0, 0};
    std::vector<std::string> v = shown(schoolrows(-1, SCH_ALTERATION, 100, none));
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 3), (std::vector<std::string>{"== Level 0", "Holy", "Ninth (band)"}));
    v = shown(schoolrows(-1, SCH_ALTERATION, 100, air));
    // The bands follow the spells shown, not the table: with Air in front, Holy moves to second
    // place and gets the band that Ninth had before.
    EXPECT_EQ(std::vector<std::string>(v.begin(), v.begin() + 4),
              (std::vector<std::string>{"== Level 0", "Air", "Holy (band)", "Ninth"}));
}

// No spell is made here, so the list is just headers and the school's own lines. These stand under
// levels 0, 2, 4, 6 and 8, and with research at 5 the last two are dimmed.
TEST_F(SchoolList, ConstructionHasItsFiveLinesOthersNone)
{
    smalltable(2);
    std::vector<std::string> v = shown(schoolrows(-1, SCH_CONSTRUCTION, 5, all));
    std::vector<std::string> expect = {"== Level 0", "-- Construction of magic trinkets", "== Level 1", "== Level 2",
                                       "-- Construction of lesser magic items", "== Level 3", "== Level 4",
                                       "-- Construction of greater magic items", "== Level 5",
                                       "== Level 6", "-- Construction of very powerful magic items (half)",
                                       "== Level 7", "== Level 8", "-- Construction of unique magic artifacts (half)",
                                       "== Level 9"};
    EXPECT_EQ(v, expect);
    // The two dashes mark such a line, and no row of another school may begin with them.
    for (int school : {SCH_CONJURATION, SCH_ENCHANTMENT, SCH_BLOOD})
        for (const std::string &l : shown(schoolrows(-1, school, 5, all))) EXPECT_NE(l.rfind("-- ", 0), 0u) << l;
}

TEST_F(SchoolList, TheContentsConstructionList)
{
    // The real table: every construction spell listed once, under its level.
    std::vector<listrow> rows = schoolrows(-1, SCH_CONSTRUCTION, 100, all);
    // The level is counted from the headers, starting at -1 so that the first one makes it 0. This
    // works because empty levels have headers too.
    int listed = 0, level = -1;
    for (const listrow &r : rows) {
        if (r.kind == LR_HEADER) level++;
        if (r.kind != LR_SPELL) continue;
        listed++;
        EXPECT_EQ(spell[r.spell].researchlevel, level) << r.text;
        EXPECT_EQ(r.id, ROW_SPELL + r.spell);
    }
    // The expected number is counted straight from the table, independently of schoolrows: the
    // spells of the school whose first path lies in 0 to 9. The general list hides no nation's
    // spells, so the two must agree.
    int expect = 0;
    for (int s = 0; s < countspells(); s++)
        expect += spell[s].school == SCH_CONSTRUCTION && spell[s].path[0] >= 0 && spell[s].path[0] <= 9;
    EXPECT_EQ(listed, expect);
    EXPECT_GT(listed, 10);
}

// ---- The caster's list.

class CasterList : public MagicGame {
public:
    int all[NFILTERS] = {1, 1, 1, 1, 1, 1, 1, 1};
    // Goes through the caster's unit each time, since a commander's province is held there.
    int lnr() const { return unit[com[caster].unr].lnr; }
};

// A spell is left out when the caster lacks one of its paths altogether, and listed in grey when
// he has the path but at too low a level. Mode 0 lists battle spells, mode 1 rituals.
TEST_F(CasterList, BattleAndRitualModesListWhatTheCasterKnows)
{
    levels({{PATH_FIRE, 2}, {PATH_AIR, 1}, {PATH_HOLY, 1}});
    // The cases below rest on these three facts: fire at 2, no water at all, and a caster standing
    // on dry land.
    ASSERT_EQ(getpathlvl(caster, PATH_FIRE), 2);
    ASSERT_EQ(getpathlvl(caster, PATH_WATER), 0);
    ASSERT_FALSE(geo[lnr()].spec & GEO_SEA);
    const int B = 1100;
    make(B + 0, "Spark", [](spellrow &s) { s.path[0] = PATH_FIRE, s.pathlevel[0] = 1, s.fatiguecost = 10; });
    // Needs fire 3 against his 2, so it is listed in grey.
    make(B + 1, "Blaze", [](spellrow &s) { s.path[0] = PATH_FIRE, s.pathlevel[0] = 3, s.fatiguecost = 100; });
    // Air is enough, but the second path asks for fire 3, which greys it. The gems are of the
    // first path: 250 fatigue makes 2 air gems.
    make(B + 2, "Storm Fire", [](spellrow &s) {
        s.school = SCH_CONJURATION, s.path[0] = PATH_AIR, s.pathlevel[0] = 1, s.path[1] = PATH_FIRE,
        s.pathlevel[1] = 3, s.fatiguecost = 250;
    });
    make(B + 3, "Tide", [](spellrow &s) { s.path[0] = PATH_WATER, s.pathlevel[0] = 1; });
    // He has the air but no water, so the second path alone keeps this spell off the list.
    make(B + 4, "Air and Water", [](spellrow &s) {
        s.path[0] = PATH_AIR, s.path[1] = PATH_WATER, s.pathlevel[1] = 1;
    });
    // A range of -1 keeps the spell out although he could cast it.
    make(B + 5, "Unlisted", [](spellrow &s) { s.path[0] = PATH_FIRE, s.range = -1; });
    make(B + 6, "Fire Ritual", [](spellrow &s) {
        s.school = SCH_THAUMATURGY, s.effect = 10020, s.path[0] = PATH_FIRE, s.pathlevel[0] = 4, s.fatiguecost = 400;
    });
    make(B + 7, "Small Ritual", [](spellrow &s) {
        s.school = SCH_THAUMATURGY, s.effect = 10021, s.path[0] = PATH_AIR, s.fatiguecost = 100;
    });
    make(B + 8, "Blessing", [](spellrow &s) { s.school = SCH_HOLY, s.path[0] = PATH_HOLY, s.fatiguecost = 0; });
    make(B + 9, "Nation Bolt", [](spellrow &s) { s.school = SCH_NATIONAL, s.path[0] = PATH_FIRE, s.fatiguecost = 300; });
    make(B + 10, "Schoolless", [](spellrow &s) { s.school = SCH_NONE, s.path[0] = -1; });
    // 3005 is an effect with rounds and still below the rituals, so it belongs in the battle list.
    make(B + 11, "Lasting", [](spellrow &s) { s.effect = 3005, s.path[0] = PATH_FIRE; });
    // This bit asks for water, and on land it greys a spell whose path he masters.
    make(B + 12, "Dry Only", [](spellrow &s) { s.spec = 0x2000000, s.path[0] = PATH_FIRE; });
    // The book begins with the national spell, yet that one appears near the end: the schools set
    // the order of the groups, not the book.
    book({B + 9, B + 0, B + 1, B + 6, B + 3, B + 2, B + 4, B + 5, B + 10, B + 8, B + 7, B + 11, B + 12});

    std::vector<std::string> battle = shown(choicerows(caster, 0, all));
    // Groups without a spell have no header here, unlike the levels of a school's list. National
    // and schoolless spells share "Other", and a spell without a path has no gems in brackets.
    std::vector<std::string> expect = {
        "== Conjuration",
        "Storm Fire (grey) [Storm Fire, 2 air gems]",
        "== Evocation",
        "Spark [Spark, 0 fire gems]",
        "Blaze (grey) (band) [Blaze, 1 fire gem]",
        "Lasting [Lasting, 0 fire gems]",
        "Dry Only (grey) (band) [Dry Only, 0 fire gems]",
        "== Divine",
        "Blessing [Blessing, 0 holy gems]",
        "== Other",
        "Nation Bolt [Nation Bolt, 3 fire gems]",
        "Schoolless (band)",
    };
    EXPECT_EQ(battle, expect);

    std::vector<std::string> rituals = shown(choicerows(caster, 1, all));
    // Fire Ritual needs level 4 and is grey; its 400 fatigue makes 4 gems.
    expect = {"== Thaumaturgy", "Fire Ritual (grey) [Fire Ritual, 4 fire gems]",
              "Small Ritual (band) [Small Ritual, 1 air gem]"};
    EXPECT_EQ(rituals, expect);

    // The ids are the lines' spells.
    for (const listrow &r : choicerows(caster, 0, all))
        if (r.kind == LR_SPELL) {
            EXPECT_EQ(r.id, ROW_SPELL + r.spell) << r.text;
        }

    // Fire alone: the air spell goes, holy and pathless stay.
    int fire[NFILTERS] = {1, 0, 0, 0, 0, 0, 0, 0};
    std::vector<std::string> f = shown(choicerows(caster, 0, fire));
    // Storm Fire has fire as its second path and goes all the same: the filter looks at the first
    // path. Its header goes with it.
    EXPECT_EQ(std::count(f.begin(), f.end(), "== Conjuration"), 0);
    EXPECT_EQ(f.front(), "== Evocation");
    EXPECT_NE(std::find(f.begin(), f.end(), "Blessing [Blessing, 0 holy gems]"), f.end());
    EXPECT_NE(std::find(f.begin(), f.end(), "Schoolless (band)"), f.end());
}

// The same book is read twice, on land and at sea, with spells that differ only in their two water
// bits. Wet can be cast in both places, Dry on land, Deep in the sea.
TEST_F(CasterList, TheSeaGreysWhatWaterStops)
{
    levels({{PATH_WATER, 1}});
    const int B = 1100;
    make(B + 0, "Wet", [](spellrow &s) { s.path[0] = PATH_WATER, s.spec = 0x800000; });
    make(B + 1, "Dry", [](spellrow &s) { s.path[0] = PATH_WATER, s.spec = 0; });
    make(B + 2, "Deep", [](spellrow &s) { s.path[0] = PATH_WATER, s.spec = 0x2000000 | 0x800000; });
    book({B, B + 1, B + 2});
    // One digit for each listed spell in the order of the book, 1 for grey. The list is worked out
    // anew at each call, so the second one sees the caster's new province.
    auto greys = [&] {
        std::string g;
        for (const listrow &r : choicerows(caster, 0, all))
            if (r.kind == LR_SPELL) g += r.grey ? '1' : '0';
        return g;
    };
    EXPECT_EQ(greys(), "001");
    int sea = -1;
    // Takes the first sea province of the map; province numbers start at 1.
    for (int l = 1; l <= nbrlands && sea < 0; l++)
        if (geo[l].spec & GEO_SEA) sea = l;
    ASSERT_GT(sea, 0);
    // Moving the unit is enough, for choicerows takes the terrain from its province.
    unit[com[caster].unr].lnr = int16_t(sea);
    EXPECT_EQ(greys(), "010");
}

TEST_F(CasterList, ItemSpellsComeFirstAndBadBookEntriesAreSkipped)
{
    levels({{PATH_FIRE, 1}});
    // Looks for a real item whose spell is in the table and is a battle spell. The name may be
    // null or empty, and both must be ruled out before it is looked up.
    int wand = -1;
    for (int it = 1; it < MAXITEM && wand < 0; it++) {
        if (!item[it].spell1 || !item[it].spell1[0] || findspellname(item[it].spell1) < 1) continue;
        if (spell[findspellname(item[it].spell1)].effect < EFF_RITUAL) wand = it;
    }
    ASSERT_GT(wand, 0);
    const int B = 1100;
    make(B, "Spark", [](spellrow &s) { s.path[0] = PATH_FIRE; });
    // Two numbers outside the table stand between two entries of the same good spell. Both good
    // ones must survive, so an entry listed twice is shown twice.
    book({B, 5000, -7, B});
    com[caster].items[2] = int16_t(wand);
    dbglevel = 0;
    std::vector<std::string> v = shown(choicerows(caster, 0, all));
    std::string granted = spell[findspellname(item[wand].spell1)].name;
    ASSERT_GE(v.size(), 3u);
    EXPECT_EQ(v[0], "== Item spells");
    EXPECT_EQ(v[1], granted);
    // Row 0 is the header, so row 1 is the granted spell. Its id counts from ROW_ITEMSPELL, which
    // sets it apart from a spell of the book.
    std::vector<listrow> rows = choicerows(caster, 0, all);
    EXPECT_EQ(rows[1].id, ROW_ITEMSPELL + rows[1].spell);
    // The book's bad entries are skipped, the good ones around them kept.
    EXPECT_EQ(std::count(v.begin(), v.end(), "Spark [Spark, 0 fire gems]") +
                  std::count(v.begin(), v.end(), "Spark (band) [Spark, 0 fire gems]"),
              2);
    std::string log = slurp("log.txt");
    EXPECT_NE(log.find("***** Warning: choosespell: spell 5000 outside the spell table"), std::string::npos) << log;
    EXPECT_NE(log.find("***** Warning: choosespell: spell -7 outside the spell table"), std::string::npos) << log;

    // Ritual mode lists the rituals of the items, whatever the caster's
    // levels; the wand's battle spell is none of them.
    EXPECT_TRUE(shown(choicerows(caster, 1, all)).empty());
    int rit = -1;
    // Takes a ritual that needs more than level 1 in its first path, beyond this caster whatever
    // that path is.
    for (int s = 1; s < countspells() && rit < 0; s++)
        if (spell[s].effect >= EFF_RITUAL && spell[s].pathlevel[0] > 1) rit = s;
    ASSERT_GT(rit, 0);
    // The item table is global, so the wand's own spell is put back before the result is checked.
    const char *keep = item[wand].spell1;
    item[wand].spell1 = spell[rit].name;
    std::vector<std::string> r = shown(choicerows(caster, 1, all));
    item[wand].spell1 = keep;
    // Neither grey nor gems: an item's ritual is listed by its name alone, without regard to the
    // caster's levels.
    EXPECT_EQ(r, (std::vector<std::string>{"== Item spells", spell[rit].name}));
}

TEST_F(CasterList, FatalsOnABadCaster)
{
    // In this style gtest starts the test program again for each death check and runs this test up
    // to it, so the child also sees the broken unit number set further down.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEATH(choicerows(-1, 0, all), "choosespell: bad cnr");
    // MAXCOMS is the first number past the commander table, as -1 is the first before it.
    EXPECT_DEATH(choicerows(MAXCOMS, 0, all), "choosespell: bad cnr");
    // The commander's own number is good this time, so the check that stops the call is the one on
    // his unit.
    com[caster].unr = -5;
    EXPECT_DEATH(choicerows(caster, 0, all), "choosespell: bad unr");
}

}  // namespace
