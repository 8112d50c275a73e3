// The god forms of the built-in content: the form table against the unit
// types, the nations each form serves, and a form for every nation.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>

#include "core/content/content.h"
#include "core/content/fxids.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/building.h"
#include "core/rules/unitfx.h"
#include "world/gods/forms.h"

namespace {

// The tests share content tables that are loaded once and that the test bodies never write to.
// They cross-check three sources: the program's own form table, the rule rows below, and the
// answers of validgod. The first test settles which types are god forms, the second which nations
// each form serves, and the third that no playable nation is left without one.
class GodForms : public testing::Test {
public:
    // Runs once before the first test of the suite, not before each one, so a test that changed
    // the tables would change them for the tests after it.
    static void SetUpTestSuite()
    {
        loadcontent();
        loadmonmagic();
    }
    // The bound comes first so that a number past NATIONS never indexes the nation table; the
    // loops below run to MAXNATION instead. Negative numbers are not caught, so callers start at
    // 0.
    static bool playable(int n) { return n < NATIONS && !specialnation(n) && nation[n].inuse != NATIONUNUSED; }
};

// The nations of each named form, as the rules give them.
struct formrule {
    // The key of the row and the index into the monster table. Names cannot serve as the key
    // because some repeat: 384 and 386 are both "Son of the Sun".
    int type;
    const char *name;
    // Either "only for " or "not for " followed by nation numbers split by commas. Any other
    // wording gives an empty list and restricts nothing by itself; type 961 is the one such row
    // and has its own case in the test.
    const char *rule;
};
// A new form needs a row here as well as in the program's table, since the two counts are
// compared. Order does not matter to the tests.
const formrule rules[] = {
    {109, "Dagon", "only for 21, 46, 54, 66"},
    {120, "Moloch", "only for 0, 1, 4, 6, 7, 8, 12, 27, 33, 35, 36, 37, 49, 53, 54, 57, 58, 60"},
    {138, "Gorgon", "only for 4, 11, 40, 61, 65"},
    {157, "Mother of Monsters", "only for 0, 4, 10, 11, 27, 39, 40, 43, 49, 60, 61, 64"},
    {158, "Oracle", "not for 7, 8, 15, 16, 17, 19, 37, 41, 42, 50, 58, 62, 63, 66"},
    {159, "Sphinx", "only for 0, 1, 8, 10, 27, 28, 29, 35, 37, 39, 46, 49, 50, 58, 60"},
    {215, "Virtue", "only for 0, 1, 9, 27, 28, 29, 31, 32, 38, 49, 52, 53, 59"},
    {245, "Arch Druid", "only for 3, 13, 14, 30, 51"},
    {250, "Frost Father", "not for 8, 18, 35, 37, 43, 58, 68"},
    {265, "Dragon", "not for 8, 18, 35, 37, 43, 58, 68"},
    {294, "Nerid", "only for 26, 48"},
    {320, "Saurolich", "only for 10, 39, 60"},
    {383, "Prince of Death", "not for 5, 13, 14, 15, 16, 17, 18, 19, 30, 34, 41, 42, 43, 44, 55, 56, 62, 63, 64"},
    {384, "Son of the Sun", "only for 0, 1, 10, 27, 29, 49, 60"},
    {385, "Daughter of the Land", "only for 0, 3, 4, 10, 27, 29, 31, 35, 38, 39, 49, 52, 65"},
    {386, "Son of the Sun", "only for 6, 8, 10, 32, 35, 37, 58, 60"},
    {387, "Mother of Lions", "only for 30, 40"},
    {388, "Lord of the Gates", "only for 1, 10, 28, 39, 50, 57, 60"},
    {395, "Lich Queen", "only for 28, 50"},
    {401, "Bitch Queen", "only for 15, 16, 30, 41, 62"},
    {462, "Manticore", "not for 12, 36, 57"},
    {472, "Sacred Statue", "only for 0, 1, 4, 5, 26, 27, 28, 29, 31, 32, 34, 36, 46, 48, 49, 50, 53, 55, 57"},
    {486, "Great Warlock", "only for 8, 37, 58"},
    {499, "Nataraja", "only for 5, 9, 18, 27, 34, 38, 43, 49, 55, 59, 64, 68"},
    {500, "Skratti", "only for 17, 42, 63"},
    {501, "Allfather", "only for 15, 16, 41, 62"},
    {509, "Arch Seraph", "only for 9, 38, 59"},
    {546, "Void Lurker", "only for 22, 47, 67"},
    {550, "Master Alchemist", "only for 31, 52, 57"},
    {600, "Titan", "only for 0, 1, 27, 29, 49"},
    {601, "Lady of Fortune", "only for 27, 32, 34, 38"},
    {603, "Father of Serpents", "only for 4, 5, 6, 7, 10, 18, 29, 33, 35, 39, 43, 54, 55, 60, 64, 68"},
    {604, "Lord of the Night", "only for 7, 54"},
    {605, "Son of Niefel", "only for 17, 42, 63"},
    {606, "Great Mother", "only for 2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 30, 31, 33, 35, 36, 40, 41, 42, 43, 51, 52, 54, 57, 61, 62, 63, 64, 68"},
    {607, "Baphomet", "only for 32, 53"},
    {643, "Bog Mummy", "only for 17, 42, 63"},
    {644, "Dracolich", "only for 17, 42, 63"},
    {652, "Void Lord", "only for 47, 67"},
    {653, "Serpent King", "only for 4, 10, 39, 60, 64"},
    {655, "Scorpion King", "only for 6, 8, 10, 35, 37, 58, 60"},
    {656, "Fountain of Blood", "not for 0, 2, 5, 15, 16, 17, 27, 33, 34, 41, 42, 49, 55, 62, 63, 66"},
    {657, "Monolith", "only for 2, 3, 4, 7, 10, 11, 12, 15, 16, 17, 18, 19, 21, 22, 31, 33, 35, 39, 40, 41, 42, 43, 44, 47, 52, 54, 60, 61, 62, 63, 64, 66, 67, 68"},
    {661, "Shedu", "only for 10, 27, 39, 49, 60"},
    {779, "Divine Serpent", "only for 3, 13, 14, 30, 51"},
    {812, "Lord of the Wild", "only for 11, 40, 61, 65"},
    {857, "Smoking Mirror", "only for 7, 33, 54"},
    {873, "Great Seer of the Deeps", "only for 46"},
    {874, "Divine Emperor", "only for 1, 28, 29"},
    {905, "Jade Emperor", "only for 5, 34, 55"},
    {956, "Mother of Tuathas", "only for 13, 30, 51"},
    {957, "Lord of The Desert Sun", "only for 6, 8, 35, 37, 58"},
    {958, "Colossal Head", "only for 7, 54"},
    {961, "Son of the Sea", "underwater nations only"},
    {964, "Lord of Fertility", "only for 0, 4, 6, 11, 27, 29, 35, 40, 49, 61"},
    {978, "Great Black Bull", "only for 4, 11, 40, 61, 65"},
    {979, "Great White Bull", "only for 0, 1, 2, 3, 10, 11, 18, 27, 29, 40, 43, 49, 61, 64"},
    {1025, "Divine Glyph", "only for 6, 8, 35, 37, 58"},
    {1026, "Carrion Dragon", "only for 11, 40, 61"},
    {1096, "Destroyer of Worlds", "only for 9, 18, 19, 38, 43, 59, 64, 68"},
    {1097, "Lord of The Summer Plague", "only for 6, 8, 10, 27, 35, 37, 39, 49, 58, 60"},
    {1098, "Asynja", "only for 15, 16, 41, 62"},
    {1229, "Son of Fenrer", "only for 16, 17, 42, 63"},
    {1230, "Forge Lord", "only for 0, 1, 2, 3, 12, 27, 28, 29, 31, 32, 36, 40, 49, 53, 57, 59, 61"},
    {1231, "Drakaina", "only for 12, 21, 36, 46, 47, 48, 66, 67"},
    {1232, "Old Man of the Sea", "only for 26, 47, 48"},
    {1233, "Lord of the Waves", "only for 26, 46, 48"},
    {1339, "Lord of Plenty", "only for 5, 19, 34, 44, 55, 56"},
    {1340, "Lord of War", "only for 2, 3, 30, 31, 51, 52, 57"},
    {1341, "Deva", "only for 5, 9, 18, 19, 34, 38, 43, 55, 59, 64, 68"},
    {1342, "Mother of Rivers", "only for 0, 1, 5, 9, 10, 18, 27, 28, 29, 34, 38, 39, 43, 49, 53, 55, 59, 60, 64, 68"},
    {1343, "Lady of Love", "only for 0, 1, 3, 11, 27, 29, 32, 40, 49, 53, 61"},
    {1344, "Lady of Fortune", "only for 5, 9, 18, 19, 27, 34, 38, 43, 44, 49, 55, 56, 59, 64, 68"},
    {1345, "Celestial General", "only for 5, 9, 19, 34, 38, 44, 55, 56, 59"},
    {1346, "Colossal Fetish", "only for 6, 35"},
    {1348, "Mother of Serpents", "only for 0, 3, 4, 6, 7, 10, 18, 27, 29, 33, 35, 39, 43, 49, 54, 60, 64, 68"},
    {1370, "Lady of Springs", "only for 2, 3, 4, 11, 13, 14, 30, 31, 40, 51, 52, 61"},
    {1371, "Lord of Rebirth", "only for 0, 1, 4, 10, 27, 28, 29, 36, 49, 57, 60"},
    {1372, "Lord of the Sky", "only for 9, 27, 38, 49, 59"},
    {1373, "Son of the Heavens", "only for 9, 27, 38, 49, 59"},
    {1374, "Daughter of the Dawn", "only for 9, 27, 38, 49, 59"},
    {1378, "Lord of the Forest", "only for 3, 13, 30, 51"},
    {1379, "Keeper of the Bridge", "only for 15, 16, 41, 62"},
    {1384, "Solar Disc", "only for 6, 8, 9, 10, 27, 35, 37, 38, 49, 58, 59, 60"},
    {1402, "Polypal Queen", "only for 22"},
    {1428, "Bakemono Kunshu", "only for 44"},
    {1561, "Father of Winters", "only for 2, 3, 4, 9, 15, 16, 31, 38, 41, 52, 59, 62, 66"},
    {1581, "Risen Oracle", "only for 12, 36, 57"},
    {1590, "Ageless Olm", "only for 12, 36, 57"},
};

// Takes the list without its opening words. In "11, 40, 61" the pieces after the first keep a
// leading space, which stoi skips, giving 11, 40 and 61. A piece that is not a number throws and
// fails the test.
std::set<int> nationsof(const std::string &list)
{
    std::set<int> s;
    std::stringstream in(list);
    std::string item;
    while (std::getline(in, item, ',')) s.insert(std::stoi(item));
    return s;
}

TEST_F(GodForms, TheFormTableNamesTheGodFormsOfTheContent)
{
    // A set drops repeats, so its size falls below the row count when a type is listed twice.
    std::set<int> listed;
    for (int i = 0; i < ngodforms; i++) {
        const godformrow &r = godforms[i];
        listed.insert(r.type);
        // Asserted, because the lines after it index the monster table with this type.
        ASSERT_TRUE(r.type >= 1 && r.type < MAXMONSTER) << r.name;
        EXPECT_STREQ(monster[r.type].name, r.name) << r.type;
        // A value above 0 for either effect marks a god form. The last loop applies the same
        // condition to find forms the table lacks.
        EXPECT_TRUE(monfx(r.type, UFX_STARTSOV, -1) > 0 || monfx(r.type, UFX_PATHCOST, -1) > 0)
            << r.type << " " << r.name << " is no god form";
    }
    EXPECT_EQ(listed.size(), size_t(ngodforms)) << "a type listed twice";
    EXPECT_EQ(ngodforms, int(sizeof rules / sizeof rules[0]));
    // The opposite direction: every type from 1 up to monsterend() that carries a god form effect
    // must have been listed.
    for (int t = 1; t < monsterend(); t++)
        if (monfx(t, UFX_STARTSOV, -1) > 0 || monfx(t, UFX_PATHCOST, -1) > 0)
            EXPECT_TRUE(listed.count(t)) << t << " " << monster[t].name << " is a god form without nation rules";
}

TEST_F(GodForms, EachFormServesTheNationsOfItsRule)
{
    for (const formrule &f : rules) {
        const monsterrow &m = monster[f.type];
        // Stops the test on a wrong name, since nation results for a different unit would only
        // mislead.
        ASSERT_STREQ(m.name, f.name);
        std::string rule = f.rule;
        // Searching backwards from position 0 can match only at the start, so this asks whether
        // the rule begins with the words.
        bool only = rule.rfind("only for ", 0) == 0, notfor = rule.rfind("not for ", 0) == 0;
        // 9 and 8 are the lengths of the two openings, including the trailing space.
        std::set<int> list = only ? nationsof(rule.substr(9)) : notfor ? nationsof(rule.substr(8)) : std::set<int>{};
        for (int n = 0; n < MAXNATION; n++) {
            bool uw = isuwnation(n);
            bool swims = m.mflags & (MF_AMPHIBIAN | MF_AQUATIC | MF_POORAMPHIBIAN);
            // An underwater nation needs a form with one of the three water flags; a land nation
            // refuses only the purely aquatic. This is the starting answer, and the flag and list
            // steps after it can only turn it to false.
            bool want = uw ? swims : !(m.mflags & MF_AQUATIC);
            // Undead are refused by nations 32 and 53 and demons by 32 alone, even where the
            // form's list names them.
            if ((m.mflags & MF_UNDEAD) && (n == 32 || n == 53)) want = false;
            if ((m.mflags & MF_DEMON) && n == 32) want = false;
            // Being listed is not enough: nation 26 gets type 294 only if the water and flag
            // conditions also held.
            if (only && !list.count(n)) want = false;
            if (notfor && list.count(n)) want = false;
            // Nation 66 gets this form whatever the earlier steps said. Other nations must be
            // underwater, so a form able to live on land is still refused there.
            if (f.type == 961) want = n == 66 || (uw && want);
            // Exactly 1 or 0 is required, not merely nonzero; the last test adds these results up.
            EXPECT_EQ(validgod(n, f.type), want ? 1 : 0) << f.type << " " << f.name << " for nation " << n;
        }
    }
    // States the special case again without the computed expectation, so a mistake in that
    // computation cannot hide it.
    EXPECT_EQ(validgod(66, 961), 1);
    for (int n = 0; n < MAXNATION; n++)
        if (playable(n) && !isuwnation(n)) EXPECT_EQ(validgod(n, 961), 0) << n;
}

TEST_F(GodForms, EveryPlayableNationHasAForm)
{
    for (int n = 0; n < MAXNATION; n++) {
        // Nations that cannot be played may have no form at all.
        if (!playable(n)) continue;
        int forms = 0;
        // Goes through all types rather than the rule rows, and the sum counts forms because each
        // answer is 0 or 1.
        for (int t = 1; t < monsterend(); t++) forms += validgod(n, t);
        EXPECT_GT(forms, 0) << nation[n].name << " (" << n << ")";
    }
}

}  // namespace
