// The wording helpers: plurals of unit type names, articles, pronouns by the
// unit's sex and "was"/"were".
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/state/units.h"

namespace {

// The buffer is filled with x first, so the result cannot lean on zeros that happened to be there.
// pluralname returns its destination, and the std::string copies the text before dst goes out of
// scope.
std::string plural(int count, const char *name)
{
    char dst[PLURALLEN];
    memset(dst, 'x', sizeof dst);
    return pluralname(count, name, dst);
}

// The rows pin down which rule wins as well as what each rule does. A title at the start beats the
// ending, so "Knight of the Chalice" changes its first word, while "knight of the Chalice" misses
// the title and just gains an s at the end. "Man at Arms" needs its own exception, because a name
// ending in s otherwise stays as it is, like "Cyclops".
TEST(PluralName, TitlesEndingsAndExceptions)
{
    struct Case {
        const char *name, *many;
    } cases[] = {
        // titles: the first word takes the plural, the rest follows unchanged
        {"Knight of the Chalice", "Knights of the Chalice"},
        {"Arch Bishop of the Flame", "Arch Bishops of the Flame"},
        {"Commander of the Guard", "Commanders of the Guard"},
        {"Daughter of the Sea", "Daughters of the Sea"},
        {"Soulless of C'tis", "Soulless of C'tis"},
        {"Initiate of the Order", "Initiates of the Order"},
        {"Acolyte of the Well", "Acolytes of the Well"},
        {"Warden of the Pass", "Wardens of the Pass"},
        {"Bishop of Ash", "Bishops of Ash"},
        {"Mother of Serpents", "Mothers of Serpents"},
        {"Master of Hounds", "Masters of Hounds"},
        {"Wizard of the Tower", "Wizards of the Tower"},
        {"Fiend of Darkness", "Fiends of Darkness"},
        {"Crone of the Marsh", "Crones of the Marsh"},
        {"Slave of the Deep", "Slaves of the Deep"},
        {"Queen of Storms", "Queens of Storms"},
        {"Angel of the Host", "Angels of the Host"},
        {"King of Elemental Fire", "Kings of Elemental Fire"},
        {"Lord of the Wolf", "Lords of the Wolf"},
        {"Adept of the Circle", "Adepts of the Circle"},
        {"Knight ofx", "Knights ofx"},  // only the letters count
        {"Knight of", "Knight ofs"},    // a title alone is no title
        {"knight of the Chalice", "knight of the Chalices"},  // case-sensitive
        {"Black Knight of Ash", "Black Knight of Ashs"},      // only at the start
        // the one fixed name
        {"Man at Arms", "Men at Arms"},
        {"Man at Armsman", "Man at Armsmen"},
        // endings
        {"Soulless", "Soulless"},
        {"Lifeless", "Lifeless"},
        {"less", "lesses"},  // four letters: not longer than four
        {"Crystal Priestess", "Crystal Priestesses"},
        {"Abbess", "Abbesses"},
        {"Iess", "Iesses"},
        {"ess", "ess"},  // too short for "es": ends in s
        {"Atlantian Spearman", "Atlantian Spearmen"},
        {"Woman", "Women"},
        {"Iron Man", "Iron Men"},
        {"Xman", "Xmen"},
        {"man", "mans"},  // three letters
        {"Man", "Mans"},
        {"Dire Wolf", "Dire Wolves"},
        {"Svartalf", "Svartalves"},
        {"Elf", "Elves"},
        {"lf", "lfs"},  // two letters
        {"Abysian Infantry", "Abysian Infantries"},
        {"Fly", "Flies"},
        {"y", "ys"},
        {"Cyclops", "Cyclops"},
        {"Hydras", "Hydras"},
        {"s", "ss"},
        {"Imp", "Imps"},
        {"Legionnaire", "Legionnaires"},
        {"", "s"},
    };
    // Each name is also tried with a count of 1, which must give it back untouched, even where the
    // plural is irregular or the name is empty.
    for (const Case &c : cases) {
        EXPECT_EQ(plural(2, c.name), c.many) << c.name;
        EXPECT_EQ(plural(1, c.name), c.name) << c.name;
    }
}

// Zero and negative counts take the plural too, so the test for the singular has to be "equals 1"
// and not "at most 1".
TEST(PluralName, EveryCountButOneIsPlural)
{
    for (int count : {0, 2, 3, 100, -1}) EXPECT_EQ(plural(count, "Dire Wolf"), "Dire Wolves") << count;
    EXPECT_EQ(plural(1, "Dire Wolf"), "Dire Wolf");
    // This name reads the same in both numbers, so 1 and 5 must agree.
    for (int count : {1, 5}) EXPECT_EQ(plural(count, "Soulless of C'tis"), "Soulless of C'tis");
}

// The result never runs past the 80 characters of the destination, and the
// name may be given in the destination itself.
TEST(PluralName, StaysInsideItsDestination)
{
    // 79 characters fit beside the terminator, and the rows sit on that edge. 75 letters plus
    // "ess" make 78, leaving room for only the e of "es". With 78 letters and a y the name is
    // already full, so the y turns into i and "es" is dropped. "Knight of " with 69 letters is
    // full as well, so the s put into the title pushes the last letter out.
    struct Case {
        std::string name, many;
    } cases[] = {
        {std::string(78, 'a'), std::string(78, 'a') + "s"},
        {std::string(79, 'a'), std::string(79, 'a')},
        {std::string(76, 'a') + "ess", std::string(76, 'a') + "ess"},
        {std::string(75, 'a') + "ess", std::string(75, 'a') + "esse"},
        {std::string(77, 'a') + "ess", std::string(77, 'a') + "es"},  // the name itself is cut first
        {std::string(78, 'a') + "y", std::string(78, 'a') + "i"},
        {std::string(77, 'a') + "lf", std::string(77, 'a') + "lv"},
        {"Knight of " + std::string(69, 'a'), "Knights of " + std::string(68, 'a')},
        {std::string(120, 'a'), std::string(79, 'a')},
    };
    for (const Case &c : cases) {
        // Both members are char arrays, so guard starts right behind dst and a write past the end
        // lands in it. The struct is refilled for each case, so one overrun cannot be blamed on
        // the next row.
        struct {
            char dst[PLURALLEN];
            char guard[8];
        } buf;
        memset(&buf, '#', sizeof buf);
        pluralname(2, c.name.c_str(), buf.dst);
        // The name's length is printed instead of the name, since the rows differ mainly in
        // length.
        EXPECT_EQ(std::string(buf.dst), c.many) << c.name.size();
        EXPECT_EQ(std::string(buf.guard, sizeof buf.guard), std::string(8, '#'));
    }

    // Source and destination are the same buffer here. Turning "Fiend" into "Fiends" moves the
    // rest of the text one place right, which a plain forward copy would overwrite before reading
    // it. The EXPECT_EQ compares addresses, checking that the destination is what comes back.
    char same[PLURALLEN] = "Fiend of Darkness";
    EXPECT_EQ(pluralname(3, same, same), same);
    EXPECT_STREQ(same, "Fiends of Darkness");
    strcpy(same, "Dire Wolf");
    pluralname(3, same, same);
    EXPECT_STREQ(same, "Dire Wolves");
}

// The choice goes by spelling, not sound: "Unicorn" takes "An", and H and Y count as consonants. A
// digit, a leading space, an empty word and a null pointer all give "A".
TEST(Article, LooksAtTheFirstLetterOnly)
{
    struct Case {
        const char *word, *cap, *low;
    } cases[] = {
        {"Imp", "An", "an"},     {"Unicorn", "An", "an"}, {"Hydra", "A", "a"},  {"elf", "An", "an"},
        {"Ogre", "An", "an"},    {"Eagle", "An", "an"},   {"Yeti", "A", "a"},   {"ancient", "An", "an"},
        {"unicorn", "An", "an"}, {"9 Imps", "A", "a"},    {" Imp", "A", "a"},   {"", "A", "a"},
        {nullptr, "A", "a"},
    };
    for (const Case &c : cases) {
        // Gives the null row a readable label in failure messages; the calls below still receive
        // the null pointer itself.
        const char *w = c.word ? c.word : "(none)";
        EXPECT_STREQ(aan_cap(c.word), c.cap) << w;
        EXPECT_STREQ(aan(c.word), c.low) << w;
    }
}

TEST(WasWere, OnlyOneWas)
{
    struct Case {
        int count;
        const char *word;
    } cases[] = {{1, "was"}, {0, "were"}, {2, "were"}, {-1, "were"}, {1000, "were"}};
    for (const Case &c : cases) EXPECT_STREQ(waswere(c.count), c.word) << c.count;
}

// A unit is female by its type's flag; no unit is male.
class Pronouns : public testing::Test {
protected:
    // Two unit slots and two type rows borrowed from the global tables. SetUp saves them before
    // changing anything and TearDown puts them back, so other tests in the same process find the
    // tables as they were.
    static constexpr int MAN = 7, WOMAN = 8, MANTYPE = 2010, WOMANTYPE = 2011;
    void SetUp() override
    {
        savedunits[0] = unit[MAN];
        savedunits[1] = unit[WOMAN];
        savedtypes[0] = monster[MANTYPE];
        savedtypes[1] = monster[WOMANTYPE];
        clearmonster(MANTYPE, MONDEF_ALL);
        clearmonster(WOMANTYPE, MONDEF_ALL);
        monster[MANTYPE].mflags = ~MF_FEMALE;  // no other flag makes a unit female
        monster[WOMANTYPE].mflags = MF_FEMALE;
        unit[MAN].type = MANTYPE;
        unit[WOMAN].type = WOMANTYPE;
    }
    // Runs after a failed expectation too, and also undoes the bad type number that the test
    // writes into the WOMAN unit.
    void TearDown() override
    {
        unit[MAN] = savedunits[0];
        unit[WOMAN] = savedunits[1];
        monster[MANTYPE] = savedtypes[0];
        monster[WOMANTYPE] = savedtypes[1];
    }
    unitrec savedunits[2];
    monsterrow savedtypes[2];
};

// One table drives all six functions through a pointer, and what doubles as the name expected in
// the error text. Negative unit numbers read as male, whereas a number past the end of the table
// ends the program.
TEST_F(Pronouns, FollowTheUnitsType)
{
    struct Case {
        const char *what;
        const char *(*fn)(int);
        const char *he, *she;
    } cases[] = {
        {"heshe_cap", heshe_cap, "He", "She"},    {"heshe", heshe, "he", "she"},
        {"hisher", hisher, "his", "her"},         {"hisher_cap", hisher_cap, "His", "Her"},
        {"himher", himher, "him", "her"},         {"himherself", himherself, "himself", "herself"},
    };
    for (const Case &c : cases) {
        EXPECT_STREQ(c.fn(MAN), c.he) << c.what;
        EXPECT_STREQ(c.fn(WOMAN), c.she) << c.what;
        EXPECT_STREQ(c.fn(-1), c.he) << c.what << " of no unit";
        EXPECT_STREQ(c.fn(-100), c.he) << c.what << " of no unit";
        // MAXUNITS is the first index past the table. EXPECT_EXIT runs the call in a child
        // process, so the exit does not stop the test run, and it matches the message the child
        // writes to stderr.
        EXPECT_EXIT(c.fn(MAXUNITS), testing::ExitedWithCode(1), std::string("\n") + c.what + ": bad unr\n")
            << c.what;
    }
    // A unit whose type number is out of the table reads as male, not past it.
    unit[WOMAN].type = -5;
    // The same unit gave "she" in the loop above, so only the type number can have changed the
    // answer.
    EXPECT_STREQ(heshe(WOMAN), "he");
}

}  // namespace
