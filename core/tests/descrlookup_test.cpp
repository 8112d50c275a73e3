// Description look-ups on small hand-made tables: keys, runs of keys that
// share one text, the end of a table and the unit type and spell forms.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/monster.h"
#include "core/content/spell.h"

namespace {

const char *saveddescr[MAXDESCR];
const char *savedspelldescr[MAXSPELLDESCR];
monsterrow savedmonster[MAXMONSTER];
spellrow savedspell[MAXSPELL];

const char *const general[] = {
    "no description available",  // 0
    ":mon5",                     // 1
    "Five text",                 // 2
    ":Wolf",                     // 3
    ":Hound",                    // 4
    ":dog",                      // 5
    "Dog text",                  // 6
    ":fortadmin",                // 7
    "Admin text",                // 8
    ":era2 Testland",            // 9
    "Era text",                  // 10
    ":orphan",                   // 11: a key with no text before the end
    ":END",                      // 12
    ":late",                     // 13: behind the end
    "Late text",                 // 14
};

const char *const spells[] = {
    "none", ":Gust", "Gust text", ":Late Spell", "Late spell text", ":end",
};

class Descr : public ::testing::Test {
protected:
    void SetUp() override
    {
        memcpy(saveddescr, descr, sizeof descr);
        memcpy(savedspelldescr, spelldescr, sizeof spelldescr);
        memcpy(savedmonster, monster, sizeof monster);
        memcpy(savedspell, spell, sizeof spell);
        memset(descr, 0, sizeof descr);
        memset(spelldescr, 0, sizeof spelldescr);
        memcpy(descr, general, sizeof general);
        memcpy(spelldescr, spells, sizeof spells);
    }
    void TearDown() override
    {
        memcpy(descr, saveddescr, sizeof descr);
        memcpy(spelldescr, savedspelldescr, sizeof spelldescr);
        memcpy(monster, savedmonster, sizeof monster);
        memcpy(spell, savedspell, sizeof spell);
    }
};

using DescrDeath = Descr;

TEST_F(Descr, KeysAndRunsOfKeys)
{
    static const struct {
        const char *key;
        int entry;
    } cases[] = {
        {"mon5", 2},
        {"MON5", 2},
        // Three keys in a row share the text after the third.
        {"wolf", 6},
        {"Hound", 6},
        {"DOG", 6},
        {"fortadmin", 8},
        {"era2 testland", 10},
        {"Dog text", 0},  // a text is not a key
        {":mon5", 0},
        {"orphan", 0},
        {"end", 0},
        {"late", 0},  // nothing behind ":end" is read
        {"missing", 0},
        {"", 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(getdscr("%s", c.key), c.entry);
    }
    EXPECT_EQ(getdscr("mon%d", 5), 2);
    EXPECT_EQ(getdscr("era%d %s", 2, "Testland"), 10);
    std::string huge(4000, 'x');
    EXPECT_EQ(getdscr("%s", huge.c_str()), 0);
}

TEST_F(Descr, UnitTypesAndSpells)
{
    strcpy(monster[5].name, "Hound");
    strcpy(monster[7].name, "hound");
    strcpy(monster[8].name, "Nobody");
    EXPECT_EQ(getmondscr(5), 2);  // the number's key comes first
    EXPECT_EQ(getmondscr(7), 6);  // else the name's
    EXPECT_EQ(getmondscr(8), 0);
    EXPECT_EQ(getmondscr(-1), 0);
    EXPECT_EQ(getmondscr(MAXMONSTER), 0);

    strcpy(spell[3].name, "gust");
    strcpy(spell[4].name, "Fireball");
    // A row that only a mod creates, beyond the first thousand.
    strcpy(spell[MAXSPELL - 1].name, "Late Spell");
    EXPECT_EQ(getspldscr(3), 2);
    EXPECT_EQ(getspldscr(4), 0);
    EXPECT_EQ(getspldscr(MAXSPELL - 1), 4);
}

TEST_F(DescrDeath, SpellOutsideTheTable)
{
    EXPECT_EXIT(getspldscr(MAXSPELL), ::testing::ExitedWithCode(1), "getspldscr: bad splnr");
    EXPECT_EXIT(getspldscr(-1), ::testing::ExitedWithCode(1), "getspldscr: bad splnr");
}

}  // namespace
