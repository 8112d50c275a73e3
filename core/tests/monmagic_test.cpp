// The monster magic table: its queries and sums, the writers that mods use,
// and the text of the built-in table.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/content/content.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"

namespace {

// Copies of the two global tables that the fixture overwrites. SetUp fills them and TearDown
// writes them back, so later tests in the same process don't see the small table.
monmagicrow savedtab[MAXMONMAGIC];
monsterrow savedmonster[MAXMONSTER];

struct row {
    int mnr, path, level;
    // Rows compare field by field, which lets a whole table be checked in order with one vector
    // comparison.
    bool operator==(const row &o) const { return mnr == o.mnr && path == o.path && level == o.level; }
};

class MonMagic : public ::testing::Test {
protected:
    void SetUp() override
    {
        memcpy(savedtab, monmagictab, sizeof monmagictab);
        memcpy(savedmonster, monster, sizeof monster);
        // With every other name emptied, type 9 is the one entry the quoted name in the text can
        // match. The text spells it in lower case, so the lookup has to ignore case.
        memset(monster, 0, sizeof monster);
        strcpy(monster[9].name, "Cloud Mage");
        // Five lines that give nine rows. Type 5 appears twice, so the loader has to keep adding
        // rows to a type after others came between.
        loadmonmagicfrom("monmagic.txt",
                         "# type 5: fire 2, holy 3 and one random path\n"
                         "5 fire=2 holy=3\n"
                         "6 pick(fire+air)=100 pick(death)=250 water=1\n"
                         "  5 random=1   # the type again, further down\n"
                         "\"cloud mage\" air=2 elemental=1 sorcery=2\n");
    }
    void TearDown() override
    {
        memcpy(monmagictab, savedtab, sizeof monmagictab);
        memcpy(monster, savedmonster, sizeof monster);
    }
    static std::vector<row> rows()
    {
        std::vector<row> v;
        // A row with mnr -1 ends the table; the bound covers a table without that mark.
        for (int i = 0; i < MAXMONMAGIC && monmagictab[i].mnr != -1; i++)
            v.push_back({monmagictab[i].mnr, monmagictab[i].path, monmagictab[i].level});
        return v;
    }
};

using MonMagicDeath = MonMagic;

TEST_F(MonMagic, TextRowsAndQueries)
{
    // Rows stay in text order and are not grouped by type. The two paths of one pick share a
    // single mask row, while each pick gets a row of its own.
    EXPECT_EQ(rows(), (std::vector<row>{{5, 0, 2},
                                        {5, 8, 3},
                                        {6, mmmaskbit(0) | mmmaskbit(1), 100},
                                        {6, mmmaskbit(5), 250},
                                        {6, 2, 1},
                                        {5, MM_RANDOM, 1},
                                        {9, 1, 2},
                                        {9, MM_ELEMENTAL, 1},
                                        {9, MM_SORCERY, 2}}));
    EXPECT_EQ(countmonmagic(), 9);
    // The end mark stands right behind the ninth row, and the last slot holds one too.
    EXPECT_EQ(monmagictab[9].mnr, -1);
    EXPECT_EQ(monmagictab[MAXMONMAGIC - 1].mnr, -1);

    // Pick rows count as chances and stay out of the level sums: type 6 gives 100 + 250 = 350 for
    // MMQ_CHANCES, but MMQ_ALL sees just water 1. Type 9 adds up to 2 + 1 + 2 = 5. Type -1 must
    // give 0 although the end mark carries that number.
    static const struct {
        int mnr, query, value;
    } cases[] = {
        {5, 0, 2},
        {5, 8, 3},
        {5, 2, 0},
        {5, MM_RANDOM, 1},
        {5, MMQ_NONHOLY, 3},  // fire 2 and the random 1; holy left out
        {5, MMQ_ALL, 6},
        {5, MMQ_CHANCES, 0},
        {6, 0x180, 100},      // a mask row by its exact code
        {6, 0x100, 0},
        {6, MMQ_CHANCES, 350},
        {6, MMQ_NONHOLY, 1},
        {6, MMQ_ALL, 1},
        {9, MMQ_NONHOLY, 5},
        {7, MMQ_ALL, 0},
        {7, 0, 0},
        {-1, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.mnr * 1000 + c.query);
        EXPECT_EQ(monmagic(c.mnr, c.query), c.value);
    }
}

TEST_F(MonMagic, SetAndDeleteRows)
{
    // A query for the random path returns the first such row, 1, while the sum takes both: fire 2
    // + 1 + 2 = 5.
    settriple(5, MM_RANDOM, 2);  // a second random row, not a change
    EXPECT_EQ(countmonmagic(), 10);
    EXPECT_EQ(monmagic(5, MM_RANDOM), 1);
    EXPECT_EQ(monmagic(5, MMQ_NONHOLY), 5);
    settriple(6, 2, 4);  // the water row changes
    EXPECT_EQ(countmonmagic(), 10);
    EXPECT_EQ(monmagic(6, 2), 4);
    settriple(5, 2, 3);  // none yet: appended
    // Mask rows are appended even when the same code exists, so the chances become 100 + 250 + 40
    // = 390.
    settriple(6, 0x180, 40);
    EXPECT_EQ(countmonmagic(), 12);
    EXPECT_EQ(monmagic(6, MMQ_CHANCES), 390);
    EXPECT_EQ(monmagictab[12].mnr, -1);
    EXPECT_EQ(monmagictab[12].level, -1);

    // Each of these breaks one limit: type, path, level too low, level too high. The last two name
    // an existing row, which must keep its level 2.
    for (const row &bad : {row{-1, 0, 1}, row{5, -1, 1}, row{5, 0, 0}, row{5, 70000, 1}})
        settriple(bad.mnr, bad.path, bad.level);
    EXPECT_EQ(countmonmagic(), 12);
    EXPECT_EQ(monmagic(5, 0), 2);

    // Removes all five rows of type 5, scattered through the table, and closes the gaps. The seven
    // others keep their order.
    deltriples(5);
    EXPECT_EQ(rows(), (std::vector<row>{{6, 0x180, 100},
                                        {6, mmmaskbit(5), 250},
                                        {6, 2, 4},
                                        {9, 1, 2},
                                        {9, MM_ELEMENTAL, 1},
                                        {9, MM_SORCERY, 2},
                                        {6, 0x180, 40}}));
    EXPECT_EQ(monmagic(5, MMQ_ALL), 0);
    // The end mark has type -1 as well, so deleting that type must leave the table alone.
    deltriples(-1);
    deltriples(7);
    EXPECT_EQ(countmonmagic(), 7);
}

TEST_F(MonMagic, FullTable)
{
    // Every i gives a type without rows, so each call appends one. Filling stops one short of the
    // array size because the last slot is kept for the end mark.
    for (int i = countmonmagic(); i < MAXMONMAGIC - 1; i++) settriple(100 + i, 0, 1);
    EXPECT_EQ(countmonmagic(), MAXMONMAGIC - 1);
    settriple(5, 3, 1);  // no room for a new row
    EXPECT_EQ(countmonmagic(), MAXMONMAGIC - 1);
    EXPECT_EQ(monmagic(5, 3), 0);
    EXPECT_EQ(monmagictab[MAXMONMAGIC - 1].mnr, -1);
    settriple(5, 0, 4);  // an existing row still changes
    EXPECT_EQ(monmagic(5, 0), 4);
    // This is the type the loop added last, so exactly one row goes and one place becomes free.
    deltriples(100 + MAXMONMAGIC - 2);
    EXPECT_EQ(countmonmagic(), MAXMONMAGIC - 2);
    settriple(5, 3, 1);
    EXPECT_EQ(monmagic(5, 3), 1);
}

TEST_F(MonMagicDeath, TextFaultsNameFileAndLine)
{
    // The messages are regular expressions, hence the escaped parentheses. The first case has a
    // good line before the bad one, which shows that lines are counted and not just reported as 1.
    static const struct {
        const char *text, *message;
    } cases[] = {
        {"5 fire=1\n\"Nobody\" fire=1\n", "monmagic.txt:2: no unit type \"Nobody\""},
        {"5 wind=1\n", "monmagic.txt:1: unknown field \"wind\""},
        {"5 fire=0\n", "monmagic.txt:1: a level is 1..32767"},
        {"5 fire=40000\n", "monmagic.txt:1: a level is 1..32767"},
        {"5 fire=2x\n", "monmagic.txt:1: a level is a number"},
        {"5 fire\n", "monmagic.txt:1: a field is written field=level"},
        {"5 pick(holy)=10\n", "monmagic.txt:1: pick\\(\\) takes the paths"},
        {"5 pick(fire+air=10\n", "monmagic.txt:1: pick\\(\\) without its closing parenthesis"},
        {"x fire=1\n", "monmagic.txt:1: a line starts with a unit type"},
        {"3000 fire=1\n", "monmagic.txt:1: unit type number above 2999"},
        {"5 fire=1fire=2\n", "monmagic.txt:1: a level is a number"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        // The loader ends the process on a fault. EXPECT_EXIT runs it in a child, so the table
        // here stays as SetUp left it.
        EXPECT_EXIT(loadmonmagicfrom("monmagic.txt", c.text), ::testing::ExitedWithCode(1), c.message);
    }
    std::string big;
    // One row more than fits, so the fault falls on the last line. The expected message spells out
    // 2000 and 1999 and must follow any change of MAXMONMAGIC.
    for (int i = 0; i < MAXMONMAGIC; i++) big += "5 fire=1\n";
    EXPECT_EXIT(loadmonmagicfrom("monmagic.txt", big.c_str()), ::testing::ExitedWithCode(1),
                "monmagic.txt:2000: more than 1999 rows");
}

TEST(MonMagicBuiltIn, Loads)
{
    loadcontent();
    loadmonmagic();
    EXPECT_LT(countmonmagic(), MAXMONMAGIC);
}

// Held still, the table answers every query as its walk over all rows does;
// a change ends the hold.
TEST(MonMagicBuiltIn, HeldTableAnswersTheSame)
{
    loadcontent();
    loadmonmagic();
    const int queries[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, MM_RANDOM, MM_ELEMENTAL, MM_SORCERY, MMQ_NONHOLY, MMQ_ALL,
                           MMQ_CHANCES, MM_MASK | mmmaskbit(0) | mmmaskbit(5)};
    std::vector<int> plain, held;
    // Starts below the first type and runs past the last, so numbers outside the monster table are
    // compared too.
    for (int t = -1; t < MAXMONSTER + 2; t += 1)
        for (int q : queries) plain.push_back(monmagic(t, q));
    holdmonmagic(1);
    for (int t = -1; t < MAXMONSTER + 2; t += 1)
        for (int q : queries) held.push_back(monmagic(t, q));
    EXPECT_TRUE(plain == held);
    // Made while the table is held: an answer still taken from the held state would miss the new
    // level.
    settriple(5, 3, 4);
    EXPECT_EQ(monmagic(5, 3), 4) << "a change ends the hold";
    holdmonmagic(0);
    loadmonmagic();
}

}  // namespace
