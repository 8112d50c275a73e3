// Spell look-ups, the spellbooks built from a small hand-made spell table,
// and the fixed spell lists of independent casters.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/base/dbg.h"
#include "core/content/fxids.h"
#include "core/state/kingdoms.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/tests/scratchdir.h"
#include "core/state/units.h"

namespace {

// The fixture overwrites four global tables. These hold whole copies of them for the length of one
// test, so later tests in the same process find the tables as they were.
spellrow savedspell[MAXSPELL];
nationrow savednation[MAXNATION];
spellstuffrec savedstuff[MAXKINGDOMS];
monsterrow savedmonster[MAXMONSTER];

// One row of the hand-made table. SetUp copies it into the first path slot of a spellrow; a path
// of -1 means the spell has none.
struct spelldef {
    const char *name;
    int school, researchlevel, path, pathlevel;
    int fx[2][2];  // up to two (id, value) attributes
};

// Spell numbers of the fixture table.
enum {
    // The order must match spelldefs, because each value is both the index there and the spell
    // number in the global table. NSPELLS is also the row where the end is marked.
    NOTHING, FLAMEBOLT, FLARE, GUST, STONESKIN, BLESS, SMITE, WATERSTRIKE, TRIBALWARD,
    DEEPSECRET, GIFT, FORBIDDEN, BLOODRITE, NSPELLS
};

// Attribute values 105 and 106 stand for nations 5 and 6: Smite carries 105, so player 5 gets it
// and player 6 does not. Tribal Ward carries no attribute; only its research level of 5 ties it to
// player 5, and no amount of research gives it to 6 or 7.
const spelldef spelldefs[NSPELLS] = {
    {"Nothing", SCH_NONE, 0, -1, 0, {}},
    {"Flame Bolt", SCH_EVOCATION, 0, PATH_FIRE, 1, {}},
    {"Flare", SCH_EVOCATION, 3, PATH_FIRE, 1, {}},
    {"Gust", SCH_ALTERATION, 0, PATH_AIR, 1, {}},
    {"Stone Skin", SCH_ALTERATION, 1, PATH_EARTH, 1, {}},
    {"Bless", SCH_HOLY, 0, PATH_HOLY, 1, {}},
    {"Smite", SCH_HOLY, 0, PATH_HOLY, 2, {{SFX_RESTRICTED, 105}}},
    {"Water Strike", SCH_EVOCATION, 0, PATH_WATER, 1, {}},
    {"Tribal Ward", SCH_NATIONAL, 5, PATH_WATER, 2, {}},
    {"Deep Secret", SCH_ENCHANTMENT, 2, PATH_WATER, 2, {{SFX_RESTRICTED, 105}}},
    {"Gift", SCH_THAUMATURGY, 9, PATH_WATER, 1, {{SFX_GRANTED, 105}}},
    {"Forbidden", SCH_CONSTRUCTION, 0, PATH_EARTH, 1, {{SFX_RESTRICTED, 106}, {SFX_RESTRICTED, 105}}},
    {"Blood Rite", SCH_BLOOD, 1, PATH_BLOOD, 1, {}},
};

// Replaces the spell table by the thirteen rows above and empties every spellbook, so that a test
// can state a whole book as an exact list. Since the tables are globals, a test may change rows
// freely; TearDown undoes it.
class SpellTable : public ::testing::Test {
protected:
    void SetUp() override
    {
        memcpy(savedspell, spell, sizeof spell);
        memcpy(savednation, nation, sizeof nation);
        memcpy(savedstuff, spellstuff, sizeof spellstuff);
        memcpy(savedmonster, monster, sizeof monster);
        // Clears the rows behind the fixture too, along with the attribute slots that the loop
        // below leaves unset.
        memset(spell, 0, sizeof spell);
        for (int i = 0; i < NSPELLS; i++) {
            const spelldef &d = spelldefs[i];
            spellrow &s = spell[i];
            strcpy(s.name, d.name);
            s.school = int8_t(d.school);
            s.researchlevel = int8_t(d.researchlevel);
            s.path[0] = int8_t(d.path);
            s.path[1] = -1;
            s.pathlevel[0] = int8_t(d.pathlevel);
            s.effect = 2;
            for (int k = 0; k < 2; k++) {
                // Pairs left out of spelldefs arrive as id 0, which ends an attribute list. Smite
                // thus has one entry and Bless none.
                s.fxid[k] = d.fx[k][0];
                s.fxval[k] = d.fx[k][1];
            }
        }
        // Must follow the filling of the rows: it marks the end behind the last one, where name
        // look-ups and countspells stop.
        endspells(NSPELLS);
        // A nation attribute such as LFX_NOHOLYBOOK changes the default book, so only those a test
        // sets itself may be present.
        for (auto &n : nation) memset(n.fxid, 0, sizeof n.fxid);
        for (auto &k : spellstuff) {
            // -1 marks a free slot and ends the book. A zero would not do, since 0 is a valid
            // spell number.
            for (auto &b : k.spellbook) b = -1;
            memset(&k.research, 0, sizeof k.research);
        }
    }
    void TearDown() override
    {
        memcpy(spell, savedspell, sizeof spell);
        memcpy(nation, savednation, sizeof nation);
        memcpy(spellstuff, savedstuff, sizeof spellstuff);
        memcpy(monster, savedmonster, sizeof monster);
    }

    // Returns the spells up to the first -1 in stored order, so comparing with a vector checks
    // positions as well as membership.
    static std::vector<int> book(int player)
    {
        std::vector<int> v;
        for (int i = 0; i < BOOKSIZE && spellstuff[player].spellbook[i] != -1; i++)
            v.push_back(spellstuff[player].spellbook[i]);
        return v;
    }
    static void research(int player, int level)
    {
        for (auto &l : spellstuff[player].research.level) l = int16_t(level);
    }
};

using SpellTableDeath = SpellTable;

TEST_F(SpellTable, NamesCountAndAttributes)
{
    EXPECT_EQ(name2spell("flame bolt"), FLAMEBOLT);
    EXPECT_EQ(name2spell("STONE SKIN"), STONESKIN);
    EXPECT_EQ(findspellname("Blood rite"), BLOODRITE);
    EXPECT_EQ(findspellname("Fireball"), -1);
    EXPECT_EQ(findspellname("end"), -1);
    // A row behind the end row is not a spell.
    strcpy(spell[NSPELLS + 3].name, "Lost Row");
    EXPECT_EQ(findspellname("Lost Row"), -1);

    EXPECT_EQ(countspells(), NSPELLS);
    spell[0].researchlevel = -1;  // row 0 never counts as the end
    EXPECT_EQ(countspells(), NSPELLS);

    EXPECT_EQ(spellfx(FORBIDDEN, SFX_RESTRICTED), 106);  // the first entry
    EXPECT_EQ(spellfx(GIFT, SFX_GRANTED), 105);
    EXPECT_EQ(spellfx(GIFT, SFX_RESTRICTED), 0);
    EXPECT_EQ(spellfx(-1, SFX_RESTRICTED), 0);
    // A number outside the table gives 0, the same answer as a missing attribute, instead of
    // ending the program.
    EXPECT_EQ(spellfx(MAXSPELL, SFX_RESTRICTED), 0);
    // Moves Gift's only attribute to the second slot before clearing the first. The entry is still
    // in the row, but the look-up must stop ahead of it.
    spell[GIFT].fxid[1] = spell[GIFT].fxid[0];
    spell[GIFT].fxval[1] = 7;
    spell[GIFT].fxid[0] = 0;  // the list ends at the first id 0
    EXPECT_EQ(spellfx(GIFT, SFX_GRANTED), 0);
}

TEST_F(SpellTableDeath, MissingNamesEndTheProgram)
{
    ScratchDir d;
    // The statement runs in a child process, so dbglevel stays unchanged here, while the log.txt
    // the child writes can be read afterwards.
    EXPECT_EXIT(
        {
            dbglevel = 1;
            name2spell("Fireball");
        },
        ::testing::ExitedWithCode(1), "name2spell: no such spell!!");
    EXPECT_NE(slurp("log.txt").find("name2spell Fireball\n"), std::string::npos);
    EXPECT_EXIT(addspellname("Fireball", 3), ::testing::ExitedWithCode(1), "no such spell");
    // Without an end row the scan stops at the table's capacity.
    for (int i = 0; i < MAXSPELL; i++) strcpy(spell[i].name, "x");
    EXPECT_EXIT(name2spell("Fireball"), ::testing::ExitedWithCode(1), "name2spell");
}

TEST_F(SpellTable, AddingFindingAndNames)
{
    // The return value is the position in the book, so the first three additions give 0, 1 and 2.
    EXPECT_EQ(addtospellbook(GUST, 3), 0);
    EXPECT_EQ(addtospellbook(FLARE, 3), 1);
    EXPECT_EQ(addspellname("smite", 3), 2);
    // Already there: the old position, the book unchanged.
    EXPECT_EQ(addtospellbook(GUST, 3), 0);
    EXPECT_EQ(book(3), (std::vector<int>{GUST, FLARE, SMITE}));
    EXPECT_EQ(inspellbook(3, FLARE), 1);
    EXPECT_EQ(inspellbook(3, GIFT), -1);
    EXPECT_EQ(inspellbook(4, GUST), -1);
    EXPECT_EQ(hasspell(3, "GUST"), 1);
    EXPECT_EQ(hasspell(3, "Gift"), 0);
    // Player 84 is a valid slot with an empty book, so the answer is 0 and not the bad player
    // exit.
    EXPECT_EQ(hasspell(84, "Gust"), 0);
}

TEST_F(SpellTableDeath, BookLimitsAndBadPlayers)
{
    // 999 spells fit; the 1000th is an overflow.
    for (int s = 0; s < BOOKSIZE - 1; s++) ASSERT_EQ(addtospellbook(s, 7), s);
    // The last slot keeps its -1 even in a full book, so a scan for the end mark still finds one.
    EXPECT_EQ(spellstuff[7].spellbook[BOOKSIZE - 1], -1);
    // The search for a duplicate comes before the overflow check: spell 500 is already at position
    // 500, so a full book still answers.
    EXPECT_EQ(addtospellbook(500, 7), 500);
    // The book holds spells 0 to 998, so 999 is new and needs a slot that is not there.
    EXPECT_EXIT(addtospellbook(BOOKSIZE - 1, 7), ::testing::ExitedWithCode(1), "magic overflow");

    // Both sides of the range are tried: -1, and MAXKINGDOMS as the first index past the table.
    EXPECT_EXIT(addtospellbook(GUST, -1), ::testing::ExitedWithCode(1), "addtospellbook: bad player");
    EXPECT_EXIT(addtospellbook(GUST, MAXKINGDOMS), ::testing::ExitedWithCode(1), "addtospellbook: bad player");
    EXPECT_EXIT(addtospellbook(-1, 3), ::testing::ExitedWithCode(1), "addtospellbook: bad spell");
    EXPECT_EXIT(cispellbook(MAXKINGDOMS, 1), ::testing::ExitedWithCode(1), "cispellbook: bad player");
    EXPECT_EXIT(inspellbook(-1, GUST), ::testing::ExitedWithCode(1), "bad player");
    EXPECT_EXIT(hasspell(MAXKINGDOMS, "Gust"), ::testing::ExitedWithCode(1), "bad player");
    EXPECT_EXIT(defspellbook(-1), ::testing::ExitedWithCode(1), "bad player");
    EXPECT_EXIT(cspellbook(MAXKINGDOMS), ::testing::ExitedWithCode(1), "bad player");
}

TEST_F(SpellTable, DefaultBook)
{
    // Paths 0..7 in turn (none for astral, death and nature), then the holy
    // spells, then the nation's own.
    const std::vector<int> base = {FLAMEBOLT, GUST, WATERSTRIKE, STONESKIN, BLOODRITE};
    // A path gives at most one spell here. Fire has Flame Bolt and Flare at path level 1, but only
    // Flame Bolt is expected; water gives Water Strike and not Gift, which is also at path level
    // 1.
    struct {
        int player;
        bool noholy;
        std::vector<int> extra;
    } cases[] = {
        {5, false, {BLESS, SMITE, TRIBALWARD}},
        {6, false, {BLESS}},
        // Nation key 156 leaves the holy spells out, but not one restricted to the nation.
        {5, true, {SMITE, TRIBALWARD}},
        {6, true, {}},
        {82, false, {BLESS}},  // a slot without a nation row
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.player);
        if (c.noholy) {
            nation[c.player].fxid[0] = LFX_NOHOLYBOOK;
            nation[c.player].fxval[0] = 1;
        }
        // Gift is in none of the expected default books, so it would show up if the old contents
        // survived.
        spellstuff[c.player].spellbook[0] = GIFT;  // emptied first
        defspellbook(c.player);
        std::vector<int> want = base;
        want.insert(want.end(), c.extra.begin(), c.extra.end());
        EXPECT_EQ(book(c.player), want);
        // Players 5 and 6 appear more than once in the cases, so the attribute must not outlast
        // its own case.
        nation[c.player].fxid[0] = 0;
    }
    // A table without any spell of a path adds nothing for it.
    spell[FLAMEBOLT].pathlevel[0] = 0;
    spell[FLARE].pathlevel[0] = 0;
    defspellbook(6);
    EXPECT_EQ(book(6), (std::vector<int>{GUST, WATERSTRIKE, STONESKIN, BLOODRITE, BLESS}));
    // A restriction that names no nation keeps the holy spell from everyone.
    spell[BLESS].fxid[0] = SFX_RESTRICTED;
    spell[BLESS].fxval[0] = 7;
    defspellbook(6);
    EXPECT_EQ(book(6), (std::vector<int>{GUST, WATERSTRIKE, STONESKIN, BLOODRITE}));
    spell[BLESS].fxid[0] = 0;
    spell[BLESS].fxval[0] = 0;
}

// The full book is the default book followed by what research or a grant adds, in order of spell
// number. Player 5 at level 9 gets Flare (2), Deep Secret (9), Gift (10) and Forbidden (11). Blood
// Rite and Stone Skin are within reach as well, but they are in the default part already and are
// not repeated.
TEST_F(SpellTable, FullBookByResearchWithRestrictionsAndGrants)
{
    const std::vector<int> def5 = {FLAMEBOLT, GUST, WATERSTRIKE, STONESKIN, BLOODRITE, BLESS, SMITE, TRIBALWARD};
    const std::vector<int> def6 = {FLAMEBOLT, GUST, WATERSTRIKE, STONESKIN, BLOODRITE, BLESS};
    struct {
        int player, level;  // research level in every school
        std::vector<int> added;
    } cases[] = {
        // Granted at research 0; restricted but reached; the restriction names 5.
        {5, 0, {GIFT, FORBIDDEN}},
        {5, 9, {FLARE, DEEPSECRET, GIFT, FORBIDDEN}},
        // Restricted and granted to 5 only, however far 6's research is.
        {6, 0, {FORBIDDEN}},
        {6, 9, {FLARE, FORBIDDEN}},
        // Restricted to 5 and 6: never 7.
        {7, 9, {FLARE}},
        {7, 2, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.player * 100 + c.level);
        research(c.player, c.level);
        cspellbook(c.player);
        // Player 7 shares the list of player 6, as neither is given Smite or Tribal Ward.
        std::vector<int> want = c.player == 5 ? def5 : def6;
        want.insert(want.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(book(c.player), want);
    }
    // Each school is tested by its own level.
    research(8, 0);
    // Flare needs evocation 3. With every other school at 0 it is the only addition, so it lands
    // right behind the six default spells, at position 6.
    spellstuff[8].research.level[SCH_EVOCATION] = 3;
    cspellbook(8);
    EXPECT_EQ(inspellbook(8, FLARE), int(def6.size()));
    spellstuff[8].research.level[SCH_EVOCATION] = 2;
    // Enchantment at 3 must not make up for evocation at 2. Flare was in the book after the
    // previous call, so its absence also shows that the book is built afresh.
    spellstuff[8].research.level[SCH_ENCHANTMENT] = 3;
    cspellbook(8);
    EXPECT_EQ(inspellbook(8, FLARE), -1);
}

// Mages of the independents in one land bring their types' lists.
TEST_F(SpellTable, IndependentCastersBringTheirLists)
{
    ScratchDir d;
    memset(monster, 0, sizeof monster);
    strcpy(monster[50].name, "Cloud Mage");
    strcpy(monster[51].name, "Shaman");
    strcpy(monster[52].name, "Shaman");
    strcpy(monster[54].name, "Witch");
    // Name keys ignore case, so "shaman" covers type 51. Type 52 has the same name, but its number
    // key wins. Type 54 has no list and falls back to the default one. The list entry appends the
    // spells of Cloud Mage to those of type 52.
    loadcasterspellsfrom("casters.txt",
                         "\"Cloud Mage\": \"Flare\"\n"
                         "\"shaman\": \"Forbidden\"\n"
                         "# the second type of the name has a list of its own\n"
                         "52: \"Missing Spell\", \"Deep Secret\",\n"
                         "    list \"Cloud Mage\"\n"
                         "default: \"Gift\"\n");

    // The fixture does not save units and commanders, so this test clears them both before and
    // after its own use.
    clearallunits();
    clearallcoms();
    // Only types 50, 52 and 54 add anything. Each row of type 51 misses one condition, and its
    // list is Forbidden, so that spell would appear in the book if any of them were let through.
    struct {
        int type, lnr, owner, hp;
        bool commander;
        int path, level;
    } units[] = {
        {50, 10, INDEPS, 10, true, PATH_AIR, 1},     // Flare
        {52, 10, INDEPS, 10, true, PATH_DEATH, 1},   // a missing spell, Deep Secret, Flare
        {51, 10, INDEPS, 10, true, PATH_FIRE, 0},    // no magic
        {54, 10, INDEPS, 10, true, PATH_HOLY, 1},    // the default list: Gift
        {51, 11, INDEPS, 10, true, PATH_NATURE, 2},  // elsewhere
        {51, 10, 24, 10, true, PATH_NATURE, 2},      // another side
        {51, 10, INDEPS, 10, false, PATH_NATURE, 2}, // not a commander
        {51, 10, INDEPS, 0, true, PATH_NATURE, 2},   // dead
    };
    int n = 0;
    for (const auto &u : units) {
        unitrec &r = unit[n];
        r.type = int16_t(u.type);
        r.lnr = int16_t(u.lnr);
        r.owner = int8_t(u.owner);
        r.hp = int16_t(u.hp);
        if (u.commander) {
            // A commander and his body point at each other: the unit holds the commander number
            // and the commander holds the unit number.
            r.cnr = n;
            com[n].unr = n;
            com[n].paths[u.path] = int8_t(u.level);
        } else {
            com[n].unr = n + 1;  // a commander whose body is another unit
            com[n].paths[u.path] = int8_t(u.level);
            r.cnr = n;
        }
        n++;
    }
    // These are the last used indices, not counts, and loops over the units run up to and
    // including them.
    highestunit = n - 1;
    highestcom = n - 1;

    dbglevel = 1;
    cispellbook(INDEPS, 10);
    dbglevel = 0;
    // After the six default spells come Flare from type 50, Deep Secret from type 52 and Gift from
    // type 54. The second Flare is not repeated and the missing spell is skipped with a warning.
    // The attributes naming nation 5 do not keep Deep Secret or Gift out.
    EXPECT_EQ(book(INDEPS), (std::vector<int>{FLAMEBOLT, GUST, WATERSTRIKE, STONESKIN, BLOODRITE, BLESS, FLARE,
                                              DEEPSECRET, GIFT}));
    std::string log = slurp("log.txt");
    EXPECT_NE(log.find("***** Warning:"), std::string::npos);
    EXPECT_NE(log.find("Missing Spell"), std::string::npos);

    clearallunits();
    clearallcoms();
    highestunit = highestcom = -1;
}

TEST(CasterLists, BuiltInListsLoad)
{
    loadcontent();
    loadcasterspells();
    // Copies the strings, so that a result can be compared with those of later calls.
    auto names = [](int mnr) {
        int n = 0;
        const char *const *l = casterspells(mnr, &n);
        return std::vector<std::string>(l, l + n);
    };
    // The list is chosen by the name the row has at the time of the call, so renaming one spare
    // row is enough to ask for different lists.
    const int spare = MAXMONSTER - 1;
    strcpy(monster[spare].name, "cloud mage");
    EXPECT_EQ(names(spare),
              (std::vector<std::string>{"Shocking Grasp", "Resist Lightning", "Mistform", "Charge Body"}));
    // The second Shaman type: its own three spells, then the Spectral Mage list.
    std::vector<std::string> shaman2 = names(321);
    // Has to stop the test, because begin() + 3 below is only valid with at least three entries.
    ASSERT_GE(shaman2.size(), 3u);
    std::vector<std::string> tail(shaman2.begin() + 3, shaman2.end());
    strcpy(monster[spare].name, "Spectral Mage");
    EXPECT_EQ(tail, names(spare));
    // Any other type: the default list.
    monster[spare].name[0] = 0;
    EXPECT_EQ(names(spare).size(), 13u);
    EXPECT_EQ(names(spare)[0], "Flame Bolt");
    loadcontent();
}

TEST(CasterListsDeath, FaultsNameFileAndLine)
{
    static const struct {
        const char *text, *message;
    } cases[] = {
        {"\"A\": \"x\"\n\"B\" \"y\"\n", "casters.txt:2: a colon after the list key"},
        {"  \"x\"\n", "casters.txt:1: spells before the first list key"},
        {"wizard: \"x\"\n", "casters.txt:1: a list key is"},
        {"\"A\": \"x\"\n\"a\": \"y\"\n", "casters.txt:2: a list given twice"},
        {"\"A\": \"x\" \"y\"\n", "casters.txt:1: a comma between two spells"},
        {"\"A\": \"x\n", "casters.txt:1: a name without its closing quote"},
        {"\"A\": list \"B\"\n\"B\": \"x\"\n", "casters.txt:1: \"list\" names no list given above"},
        {"\"A\": \"x\", list \"A\"\n", "casters.txt:1: \"list\" names no list given above"},
        {"3000: \"x\"\n", "casters.txt:1: unit type number above 2999"},
        {"\"A\": fireball\n", "casters.txt:1: a spell is a quoted name"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EXIT(loadcasterspellsfrom("casters.txt", c.text), ::testing::ExitedWithCode(1), c.message);
    }
}

}  // namespace
