// The independent garrisons: the choosers and templates of the built-in
// content against the rules, the reader of the table, what a template
// places, and how a province's terrain and era pick its chooser.
#include <gtest/gtest.h>

#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "core/content/garrisons.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/rules/population.h"
#include "core/state/armies.h"
#include "world/seed/garrison.h"
#include "world/tests/seedworld.h"

namespace {

// The choosers as the rules give them: terrain, era, the two thresholds and
// the outcomes of the three tiers.
struct chooserrule {
    // The era counts from 1, while gchoosers is indexed from 0.
    int terrain, era, tier1, tier2;
    // Each outcome is written template/kind, separated by commas. "nothing" stands for an outcome
    // without a template, and the note on the population marks a template that quarters it.
    const char *tiers[3];
};
// Order and repeats both count, as outcomes are compared place by place and drawn with equal
// chance. In the deep sea of era 2, template 44 stands twice among four outcomes and so comes up
// half the time.
const chooserrule rules[] = {
    {GT_SEA, 1, 70, 98, {"33/31, 34/63, 35/64, 36/65", "37/45, 38/46, 41/63, 45/72, 46/73", "57/31, 86/45, 88/31"}},
    {GT_SEA, 2, 80, 98, {"33/31, 34/63, 35/64, 36/65", "37/45, 38/46, 39/63, 40/57, 41/63, 42/57, 44/57, 45/72, 46/73", "57/31, 86/45, 88/31"}},
    {GT_SEA, 3, 90, 98, {"33/31, 34/63, 35/64, 36/65", "37/45, 38/46, 39/63, 40/57, 41/63, 42/57, 44/57, 45/72, 46/73", "57/31, 86/45, 88/31"}},
    {GT_DEEPSEA, 1, 70, 98, {"33/31, 34/63, 35/64, 37/45, 38/46", "40/57, 42/57, 44/57, 46/73", "58/31, 59/31"}},
    {GT_DEEPSEA, 2, 80, 98, {"40/57, 44/57, 44/57, 42/57", "33/31, 34/63, 35/64, 37/45, 38/46, 46/73", "58/31, 59/31"}},
    {GT_DEEPSEA, 3, 90, 98, {"40/57, 42/57, 44/57", "33/31, 34/63, 35/64, 37/45, 38/46, 46/73", "58/31"}},
    {GT_COAST, 1, 70, 99, {"36/65", "44/57, 43/85", "87/45"}},
    {GT_COAST, 2, 80, 99, {"36/65", "44/57", "87/45"}},
    {GT_COAST, 3, 90, 99, {"36/65", "44/57", "87/45"}},
    {GT_MOUNTAIN, 1, 70, 98, {"1/25, 11/48, 13/27, 14/59, 5/78, 6/79", "24/50, 25/29, 19/49, 20/28, 21/60, 48/35 (population ÷ 4), nothing, 74/43, 64/39, 65/39, 2/25, 10/84", "75/39, 78/35, 89/51, 90/48, 84/61, 85/61"}},
    {GT_MOUNTAIN, 2, 80, 98, {"1/25, 24/50, 19/49, 20/28, 21/60, 5/78, 6/79", "11/48, 13/27, 26/32, 14/59, 25/29, 27/33, 52/34, 48/35 (population ÷ 4), 74/43, 64/39, 65/39", "75/39, 78/35, 89/51, 90/48, 84/61, 85/61"}},
    {GT_MOUNTAIN, 3, 90, 98, {"28/58, 27/33, 26/32, 24/50, 25/29", "1/25, 19/49, 21/60, 48/35 (population ÷ 4), 74/43, 64/39, 65/39, 5/78, 6/79", "75/39, 78/35, 89/51, 90/48, 84/61, 85/61"}},
    {GT_FOREST, 1, 70, 98, {"1/25, 47/37, 14/59, 21/60, 13/27, 5/78, 6/79, 4/62, 7/80, 8/82", "20/28, 48/35 (population ÷ 4), 73/42, 53/36, 54/77", "91/38, 79/36, 95/37"}},
    {GT_FOREST, 2, 80, 98, {"1/25, 47/37, 14/59, 21/60, 20/28, 5/78, 6/79, 4/62, 7/80, 8/82", "24/50, 25/29, 27/33, 13/27, 26/32, 48/35 (population ÷ 4), 73/42, 53/36, 54/77", "91/38, 79/36, 95/37"}},
    {GT_FOREST, 3, 90, 98, {"1/25, 47/37, 14/59, 21/60, 13/27, 20/28, 26/32, 25/29, 27/33", "24/50, 28/58, 48/35 (population ÷ 4), 73/42, 53/36, 5/78, 6/79, 4/62, 7/80, 8/82", "91/38, 79/36, 95/37"}},
    {GT_SWAMP, 1, 70, 98, {"53/36, 47/37, 14/59, 8/82", "21/60, 48/35 (population ÷ 4), 73/42, 66/39", "56/36, 79/36, 81/35, 55/36"}},
    {GT_SWAMP, 2, 80, 98, {"53/36, 47/37, 14/59, 8/82", "21/60, 48/35 (population ÷ 4), 73/42, 66/39", "56/36, 79/36, 81/35, 55/36"}},
    {GT_SWAMP, 3, 90, 98, {"53/36, 47/37, 14/59, 8/82", "21/60, 48/35 (population ÷ 4), 73/42, 66/39, 26/32", "56/36, 79/36, 81/35, 55/36"}},
    {GT_CAVE, 1, 70, 98, {"10/84, 51/81, 50/86", "32/44, 48/84 (population ÷ 4), 49/84, 69/84", "83/84, 82/36, 81/35"}},
    {GT_CAVE, 2, 80, 98, {"10/84, 51/81, 50/86", "32/44, 48/84 (population ÷ 4), 49/84, 69/84", "83/84, 82/84, 81/84"}},
    {GT_CAVE, 3, 90, 98, {"10/84, 51/81, 50/86", "32/44, 48/84 (population ÷ 4), 49/84, 69/84", "83/84, 82/84, 81/84"}},
    {GT_WASTE, 1, 70, 98, {"1/25, 3/26, 5/78, 14/59, 21/60", "48/35 (population ÷ 4), 72/41, 2/25, 65/39, 67/39, 69/39, 10/84", "68/39, 80/35, 81/35, 76/35, 92/35, 93/35"}},
    {GT_WASTE, 2, 80, 98, {"1/25, 3/26, 5/78, 14/59, 21/60", "48/35 (population ÷ 4), 72/41, 2/25, 65/39, 67/39, 69/39", "68/39, 80/35, 81/35, 76/35, 92/35, 93/35"}},
    {GT_WASTE, 3, 90, 98, {"1/25, 3/26, 5/78, 14/59, 15/51", "48/35 (population ÷ 4), 72/41, 2/25, 65/39, 67/39, 69/39, 21/60", "68/39, 80/35, 81/35, 76/35, 92/35, 93/35"}},
    {GT_FARM, 1, 80, 98, {"16/74, 12/68, 11/48, 13/27, 14/59, 15/51, 17/54, 21/60", "61/76, 66/39, 70/39, 20/28, 19/49", "63/38, 77/30"}},
    {GT_FARM, 2, 85, 98, {"18/30, 24/50, 19/49, 23/55, 30/53, 22/52, 20/28, 25/29", "60/38, 61/76, 25/29, 31/56, 16/74, 66/39, 70/39, 26/32, 27/33, 21/60, 12/68", "63/75, 77/30"}},
    {GT_FARM, 3, 90, 98, {"27/33, 24/50, 28/58, 25/29, 29/47, 30/53, 31/56", "60/38, 60/38, 62/75, 66/39, 70/39, 18/30, 26/32", "63/75, 77/30"}},
    {GT_LAND, 1, 80, 98, {"1/25, 3/26, 4/62, 11/48, 13/27, 13/59, 20/60, 15/51, 22/52, 17/54, 5/78, 7/80", "19/49, 20/28, 48/35 (population ÷ 4), 64/39, 71/40, 2/25, 12/68", "89/51, 68/39, 94/25"}},
    {GT_LAND, 2, 85, 98, {"1/25, 3/26, 4/62, 19/49, 24/50, 20/28, 13/59, 20/60, 22/52, 23/55, 5/78, 7/80", "11/48, 26/32, 27/33, 13/27, 17/54, 25/29, 30/53, 31/56, 48/35 (population ÷ 4), 64/39, 71/40, 12/68, 16/74", "89/51, 68/39, 94/25, 96/39"}},
    {GT_LAND, 3, 90, 98, {"24/50, 28/58, 25/29, 29/47, 30/53, 31/56, 26/32, 27/33", "1/25, 3/26, 4/62, 19/49, 20/60, 22/52, 23/55, 48/35 (population ÷ 4), 64/39, 71/40, 5/78, 7/80", "89/51, 68/39, 94/25, 96/39"}},
};

// Cuts the list at its commas and drops the spaces before each item. An item must hold something
// other than spaces, or substr would throw.
std::vector<std::string> split(const std::string &s)
{
    std::vector<std::string> v;
    std::stringstream in(s);
    std::string item;
    while (std::getline(in, item, ',')) {
        size_t a = item.find_first_not_of(' ');
        v.push_back(item.substr(a));
    }
    return v;
}

// Runs templates and choosers on a small world and reads the results straight from the global
// unit, commander and province arrays. The tests may replace or overwrite the garrison tables,
// because TearDown loads the built-in ones again.
class Garrisons : public SeedWorld {
public:
    // The commanders placed, in the order made.
    static std::vector<int> commanders()
    {
        std::vector<int> v;
        // highestcom is the last slot used, not a count, so the bound is inclusive. Free slots in
        // between are skipped.
        for (int c = 0; c <= highestcom; c++)
            if (!comfree(c)) v.push_back(c);
        return v;
    }
    // The units of squad link k of the commander.
    static int squadsize(int c, int k)
    {
        // A squad is known only by the number its units carry, so its size is found by counting
        // them. A negative link is no squad and counts as 0.
        int sqd = com[c].sqd[k];
        if (sqd < 0) return 0;
        int n = 0;
        for (int u = 0; u <= highestunit; u++)
            if (!unitfree(u) && unit[u].snr == sqd) n++;
        return n;
    }
    // The first unit found with the squad's number speaks for the whole squad; -1 means that no
    // unit carries it.
    static int squadtype(int c, int k)
    {
        for (int u = 0; u <= highestunit; u++)
            if (!unitfree(u) && unit[u].snr == com[c].sqd[k]) return unit[u].type;
        return -1;
    }
    static int type(int c) { return unit[com[c].unr].type; }
    // Item numbers of 0 or less are empty slots. The name is compared without regard to case.
    static bool hasitem(int c, const char *name)
    {
        for (int16_t it : com[c].items)
            if (it > 0 && nocasecmp(item[it].name, name) == 0) return true;
        return false;
    }
    void reload(const std::string &text) { loadgarrisonsfrom("test garrisons", (chooserstext() + text).c_str()); }
    // The thirty choosers every table needs, each placing template 1.
    static std::string chooserstext()
    {
        // The kinds 25, 26 and 27 differ by tier. Each text passed to reload must define template
        // 1, unless it is meant to fail, since these choosers name it.
        std::string s;
        for (const char *t : {"deepsea", "sea", "cave", "coast", "farm", "forest", "mountain", "swamp", "waste", "land"})
            for (const char *e : {"early", "middle", "late"})
                s += std::string("chooser ") + t + " " + e + " 80 98\n    tier1 1/25\n    tier2 1/26\n    tier3 1/27\n";
        return s;
    }
    // The tables are global and would otherwise carry a test's own garrisons into the next one.
    void TearDown() override
    {
        loadgarrisons();
        SeedWorld::TearDown();
    }
};

TEST_F(Garrisons, ChoosersAsTheRulesGiveThem)
{
    // Gathers the templates met in the choosers, to show afterwards which ones no chooser can
    // reach.
    std::set<int> drawn;
    for (const chooserrule &r : rules) {
        const gchooser &c = gchoosers[r.terrain][r.era - 1];
        std::string what = std::to_string(r.terrain) + " era " + std::to_string(r.era);
        EXPECT_EQ(c.tier1, r.tier1) << what;
        EXPECT_EQ(c.tier2, r.tier2) << what;
        for (int tier = 0; tier < 3; tier++) {
            std::vector<std::string> want = split(r.tiers[tier]);
            // This must stop the test on a mismatch, because the loop below indexes the wanted
            // list by the table's count.
            ASSERT_EQ(c.n[tier], int(want.size())) << what << " tier " << tier + 1;
            for (int i = 0; i < c.n[tier]; i++) {
                // The outcomes of one tier lie side by side in goutcomes, starting at first[tier].
                const goutcome &o = goutcomes[c.first[tier] + i];
                const std::string &w = want[i];
                // Such an outcome has template 0. It has to be handled before stoi, which would
                // throw on a word.
                if (w == "nothing") {
                    EXPECT_EQ(o.tmpl, 0) << what;
                    continue;
                }
                // stoi stops at the first character that is not a digit, so "48/35 (population ÷
                // 4)" gives template 48 and kind 35.
                int t = std::stoi(w), kind = std::stoi(w.substr(w.find('/') + 1));
                EXPECT_EQ(o.tmpl, t) << what << " tier " << tier + 1 << " outcome " << i;
                EXPECT_EQ(o.kind, kind) << what << " tier " << tier + 1 << " outcome " << i;
                // The quartering belongs to the template and not to the outcome, so the note must
                // stand wherever that template is listed and nowhere else.
                EXPECT_EQ(gtemplates[t].quarterpop != 0, w.find("population") != std::string::npos) << what << " " << w;
                drawn.insert(t);
            }
        }
    }
    EXPECT_EQ(drawn.count(9), 0u) << "no chooser places template 9";
    // Templates 1 to 96 must have steps and the slots above must be empty. Slot 0 is left out
    // because 0 means no template.
    for (int t = 1; t < MAXGTEMPLATES; t++) {
        EXPECT_EQ(gtemplates[t].n > 0, t <= 96) << "template " << t;
        if (t <= 96 && t != 9) EXPECT_TRUE(drawn.count(t)) << "template " << t << " is placed by no chooser";
    }
}

// Every name a template gives names a row of the built-in tables, so that
// no step silently places nothing.
TEST_F(Garrisons, EveryNameNamesARow)
{
    // A template's steps are a run of n entries in gsteps from first on. Which of a step's two
    // names is looked up depends on its op: a gang uses both, its leader in name and its men in
    // troop.
    for (int t = 1; t <= 96; t++)
        for (int i = gtemplates[t].first; i < gtemplates[t].first + gtemplates[t].n; i++) {
            const gstep &g = gsteps[i];
            std::string what = "template " + std::to_string(t) + ": ";
            if (g.op == GS_GANG || g.op == GS_COM) EXPECT_GE(name2mon(g.name), 0) << what << g.name;
            if (g.op == GS_GANG || g.op == GS_GUARDS || g.op == GS_SQUAD || g.op == GS_MORE)
                EXPECT_GE(name2mon(g.troop), 0) << what << g.troop;
            // For items 0 is not a valid find, unlike for unit types and sites, where numbering
            // from 0 is accepted.
            if (g.op == GS_ITEM) EXPECT_GT(name2item(g.name), 0) << what << g.name;
            if (g.op == GS_SITE) EXPECT_GE(sitename2nr(g.name), 0) << what << g.name;
        }
}

TEST_F(Garrisons, BadTablesNameFileAndLine)
{
    struct Case {
        const char *text, *message;
    };
    const Case cases[] = {
        {"template 1\n    gang \"Commander\" Sd6 \"Militai\"\n", "test garrisons:122: gang: no unit type called \"Militai\""},
        {"template 1\n    com \"Priest\"\n    item \"Sword of Nothing\"\n", ":123: item: no magic item called"},
        {"template 1\n    com \"Priest\"\n    site \"Nowhere\"\n", ":123: site: no site called \"Nowhere\""},
        {"template 1\n    eq 1\n", ":122: a step for a commander before any commander"},
        {"template 1\n    com \"Priest\"\n    guards S/2 \"Militia\"\n", ":123: a count is written as in"},
        {"template 1\n    gang \"Commander\" (S-1 \"Militia\"\n", ":122: a term without its closing parenthesis"},
        {"template 1\n    chance 25\n    com \"Priest\"\n", ":123: template 1: a chance or pick without its end"},
        {"template 1\n    pick 3\n    variant 2\n    com \"Priest\"\n    variant 2\n    com \"Priest\"\n    end\n",
         ":127: the variants' weights add up to 4, not the pick's 3"},
        {"template 1\n    pick 2\n    com \"Priest\"\n", ":123: a pick is followed by its variants"},
        {"template 1\n    com \"Priest\"\n    end\n", ":123: 'end' without its chance or pick"},
        {"template 1\n    com \"Priest\"\n    magic wind=2\n", ":123: magic:"},
        {"template 1\n    com \"Priest\"\n    kind 100\n", ":123: kind: 100 is outside 0..99"},
        {"template 1\n    com \"Priest\"\ntemplate 1\n    com \"Priest\"\n", ":123: template 1 given twice"},
        {"template 1\n    com \"Priest\"\n    dance 2\n", ":123: no template step called 'dance'"},
        {"template 2\n    com \"Priest\"\n", "the chooser for deepsea early names template 1, which is not given"},
        {"chooser land early 80 98\n", ":121: a second chooser for land early"},
    };
    // Each load runs in a child process, so the exit does not end the test and the tables here
    // stay as they were. The last check calls the loader directly, as reload would supply the very
    // choosers that have to be absent.
    for (const Case &k : cases)
        EXPECT_EXIT(reload(k.text), testing::ExitedWithCode(1), k.message) << k.text;
    // Every chooser must be given.
    EXPECT_EXIT(loadgarrisonsfrom("t", "template 1\n    com \"Priest\"\n"), testing::ExitedWithCode(1),
                "t:2: no chooser for deepsea early");
}

// Each step of a template does what it says, with exact counts.
TEST_F(Garrisons, StepsOfATemplate)
{
    // The steps from gang to order act on the Commander, the latest commander made. From com on
    // the Priest is the current one, while site and kind change the province.
    reload("template 1\n"
           "    gang \"Commander\" 3 \"Militia\"\n"
           "    more 2 \"Militia\"\n"
           "    guards S \"Heavy Infantry\"\n"
           "    squad 2S \"Archer\"\n"
           "    eq 1\n"
           "    item \"Pendant of Luck\"\n"
           "    named \"Arvid\"\n"
           "    magic fire=2 holy=1\n"
           "    order 5\n"
           "    com \"Priest\"\n"
           "    site \"Catacombs\" found\n"
           "    kind 44\n");
    const int lnr = 3;
    grid(3, 3);
    // The last argument is the strength S. With 4, the guards number S = 4 and the archers 2S = 8.
    runtemplate(1, lnr, 4);
    std::vector<int> cs = commanders();
    ASSERT_EQ(cs.size(), 2u);
    int c = cs[0];
    EXPECT_EQ(type(c), name2mon("Commander"));
    EXPECT_EQ(unit[com[c].unr].owner, INDEPENDENTS);
    EXPECT_EQ(unit[com[c].unr].lnr, lnr);
    // more adds to the squad just made instead of opening a new one: 3 + 2 = 5 in link 0. The
    // guards and the archers then take links 1 and 2 in the order of their steps.
    EXPECT_EQ(squadsize(c, 0), 5) << "3 and 2 more";
    EXPECT_EQ(squadtype(c, 0), name2mon("Militia"));
    EXPECT_EQ(squadsize(c, 1), 4) << "S guards";
    EXPECT_EQ(com[c].sqdord[1], 4) << "they guard";
    EXPECT_EQ(squadsize(c, 2), 8);
    EXPECT_EQ(squadtype(c, 2), name2mon("Archer"));
    EXPECT_TRUE(hasitem(c, "Pendant of Luck"));
    EXPECT_STREQ(com[c].name, "Arvid");
    // The paths go by index: fire is 0 and holy is 8.
    EXPECT_EQ(com[c].paths[0], 2);
    EXPECT_EQ(com[c].paths[8], 1);
    EXPECT_EQ(com[c].cord, 5);
    EXPECT_EQ(type(cs[1]), name2mon("Priest"));
    int s = sitename2nr("Catacombs");
    EXPECT_EQ(land[lnr].site[0], s);
    EXPECT_EQ(land[lnr].sitefound[0], 1);
    EXPECT_EQ(land[lnr].poptype, 44);
    // The two commanders count as units too: 2 + 17 troops = 19. A step that placed something
    // extra would show here.
    EXPECT_EQ(unitsin(lnr), 2 + 5 + 4 + 8);
}

TEST_F(Garrisons, ChancesAndPicksRunOneBranch)
{
    // The Slinger stands after both blocks, to show that the run goes on past each end whichever
    // branch was taken.
    reload("template 1\n"
           "    chance 50\n"
           "        com \"Priest\"\n"
           "    else\n"
           "        com \"Commander\"\n"
           "    end\n"
           "    pick 3\n"
           "    variant 2\n"
           "        com \"Archer\"\n"
           "    variant 1\n"
           "        com \"Militia\"\n"
           "    end\n"
           "    com \"Slinger\"\n");
    grid(2, 2);
    std::set<int> firsts, seconds;
    for (int seed = 0; seed < 40; seed++) {
        fresh();
        seedrnd(seed);
        // peekrnd tells the next draw without using it up, so the template's chance gets the same
        // number. The die runs from 1 to 100 and must be below the chance: for 50, a die of 49
        // gives the Priest and 50 the Commander.
        int die = peekrnd(100) + 1;
        runtemplate(1, 1, 3);
        std::vector<int> cs = commanders();
        // One commander comes from the chance, one from the pick and one from the last step. If
        // both branches or neither ran, the count would differ.
        ASSERT_EQ(cs.size(), 3u) << seed;
        EXPECT_EQ(type(cs[0]), name2mon(die < 50 ? "Priest" : "Commander")) << seed;
        seconds.insert(type(cs[1]));
        EXPECT_EQ(type(cs[2]), name2mon("Slinger")) << seed;
        firsts.insert(type(cs[0]));
    }
    // Over the 40 seeds both sides of each block must have come up, or the checks above would have
    // tried only one.
    EXPECT_EQ(firsts.size(), 2u);
    EXPECT_EQ(seconds, (std::set<int>{name2mon("Archer"), name2mon("Militia")}));
}

// Two built-in templates with a known seed: the commanders, squads, items,
// names and site their rows give.
TEST_F(Garrisons, BuiltInTemplatesPlaceWhatTheirRowsSay)
{
    // Only province 5, the middle of the 3 x 3 grid, is sea.
    grid(3, 3, [](int l) { return l == 5 ? GEO_SEA : 0u; });
    seedrnd(17);
    runtemplate(57, 5, 4);
    std::vector<int> cs = commanders();
    ASSERT_EQ(cs.size(), 1u);
    int lady = cs[0];
    EXPECT_EQ(type(lady), name2mon("Wailing Lady"));
    EXPECT_STREQ(com[lady].name, "Queen Andromea");
    EXPECT_EQ(squadsize(lady, 0), 1);
    EXPECT_EQ(squadtype(lady, 0), name2mon("Ghost"));
    EXPECT_EQ(com[lady].sqdord[0], 4);
    EXPECT_GE(squadsize(lady, 1), 2) << "2d4 ghosts";
    EXPECT_EQ(land[5].site[0], sitename2nr("The Queen's Galley"));
    // The Starspawn's template sets its own kind.
    runtemplate(87, 4, 3);
    // The choosers list template 87 with kind 45, but here the template runs without a chooser, so
    // the 65 can only come from its own kind step.
    EXPECT_EQ(land[4].poptype, 65);
    // The items are drawn, so no single one can be expected. If she carries something, at least
    // one of these three must be among it.
    for (int16_t it : com[lady].items)
        if (it > 0) EXPECT_TRUE(hasitem(lady, "Cat Charm") || hasitem(lady, "Champion's Skull") ||
                                hasitem(lady, "Astral Serpent"));

    fresh();
    int s = 6;
    for (int seed = 0; seed < 8; seed++) {
        fresh();
        seedrnd(seed);
        // The template's first draw decides on the Priest, so it is read ahead. A die of 24 brings
        // him and 25 does not.
        int die = peekrnd(100) + 1;
        runtemplate(11, 2, s);
        cs = commanders();
        bool priest = die < 25;
        ASSERT_EQ(cs.size(), priest ? 4u : 3u) << seed;
        // When the Priest is there he was made first, and the three Commanders follow from index
        // 1.
        int k = 0;
        if (priest) {
            EXPECT_EQ(type(cs[0]), name2mon("Priest"));
            EXPECT_EQ(squadtype(cs[0], 0), name2mon("Heavy Infantry"));
            k = 1;
        }
        const char *troops[] = {"Militia", "Light Infantry", "Heavy Infantry"};
        // Only lower bounds, because the sizes vary with the draws. For S = 6 they are 5 militia,
        // 3 light and 3 heavy infantry.
        const int least[] = {s - 1, s / 2, s / 2};
        for (int i = 0; i < 3; i++) {
            EXPECT_EQ(type(cs[k + i]), name2mon("Commander")) << seed;
            EXPECT_EQ(squadtype(cs[k + i], 0), name2mon(troops[i])) << seed;
            EXPECT_GE(squadsize(cs[k + i], 0), least[i]) << seed << " " << troops[i];
        }
    }
}

// The draws of a chooser in their order: r, then in tier 1 the mod
// garrison's rnd(1000), else a second rnd(100), then the outcome.
TEST_F(Garrisons, TheChoosersDrawsInOrder)
{
    // There is no sea on this grid, so no coastal draw comes before the chooser's own.
    grid(3, 3, [](int l) { return l == 5 ? GEO_FOREST : 0u; });
    for (int era = 1; era <= 3; era++)
        for (int seed = 0; seed < 200; seed++) {
            gameinfo.era = int16_t(era);
            const gchooser &c = gchoosers[GT_FOREST][era - 1];
            seedrnd(seed);
            // The draws are made here by hand first, then popl has to repeat them from the same
            // seed. In era 1 the first threshold is 70: r = 69 stays in tier 1, while 70 leads to
            // the second draw, where 97 gives tier 2 and 98 tier 3.
            int r = rnd(100), tier = 0;
            if (r < c.tier1) {
                // The result is not needed, but the draw is: without it the outcome would be
                // picked with the wrong number.
                rnd(1000);
            } else {
                int second = rnd(100);
                tier = second < c.tier2 ? 1 : 2;
            }
            const goutcome &o = goutcomes[c.first[tier] + rnd(c.n[tier])];
            // Keeps where the generator stands after exactly these draws. popl must stop at the
            // same place, so a draw too many or too few fails even when the kind happens to agree.
            rngstaterec want = rngstate;
            land[5].poptype = -1;
            seedrnd(seed);
            // With strength 0 no garrison is placed, so no draws of a template follow those of the
            // chooser.
            popl(5, 0);
            EXPECT_EQ(land[5].poptype, o.kind) << era << " " << seed;
            EXPECT_EQ(rngstate.index, want.index) << era << " " << seed;
        }
}

TEST_F(Garrisons, NoStrengthPlacesNoneButSetsTheKind)
{
    grid(4, 4);
    for (int seed = 0; seed < 30; seed++) {
        fresh();
        land[6].pop = 1000;
        seedrnd(seed);
        popl(6, 0);
        // highestunit is the last slot used, so -1 means that there is no unit at all. The kind is
        // still set, which shows that an outcome was drawn.
        EXPECT_EQ(highestunit, -1) << seed;
        EXPECT_GE(land[6].poptype, 0) << seed;
    }
    // Outcome 48 quarters the population even so: every outcome of this
    // table is template 48.
    reload("template 48 quarterpop\n    com \"Ghoul\"\ntemplate 1\n    com \"Priest\"\n");
    // Overwriting the outcomes in place makes the result independent of the draws, whatever tier
    // comes up. row is a reference to a whole row, so that the inner loop can run over its eras.
    for (gchooser(&row)[GERAS] : gchoosers)
        for (gchooser &c : row)
            for (int tier = 0; tier < 3; tier++)
                for (int i = 0; i < c.n[tier]; i++) goutcomes[c.first[tier] + i] = {48, 35};
    // The division drops the remainder: 1001 / 4 = 250. The second call starts from there and
    // gives 250 / 4 = 62.
    land[6].pop = 1001;
    popl(6, 0);
    EXPECT_EQ(land[6].pop, 250);
    EXPECT_EQ(land[6].poptype, 35);
    EXPECT_EQ(highestunit, -1);
    // With a strength above 0 the same outcome also runs its template, whose single step makes one
    // commander.
    popl(6, 2);
    EXPECT_EQ(land[6].pop, 62);
    EXPECT_EQ(commanders().size(), 1u);
}

TEST_F(Garrisons, NothingLeavesTheKind)
{
    reload("template 1\n    com \"Priest\"\n");
    // Each outcome becomes template 0 with kind -1, the form in which "nothing" is stored, so each
    // draw ends there.
    for (gchooser(&row)[GERAS] : gchoosers)
        for (gchooser &c : row)
            for (int tier = 0; tier < 3; tier++)
                for (int i = 0; i < c.n[tier]; i++) goutcomes[c.first[tier] + i] = {0, -1};
    grid(2, 2);
    land[1].poptype = 12;
    // The strength is above 0, so the empty province is due to the outcome and not to a lack of
    // strength. The kind of 12 set beforehand must survive.
    popl(1, 5);
    EXPECT_EQ(land[1].poptype, 12);
    EXPECT_EQ(highestunit, -1);
}

TEST_F(Garrisons, TerrainClasses)
{
    // 1 deep sea, 2 sea, 3 cave, 4 farm, 5 forest, 6 mountain, 7 swamp, 8
    // waste, 9 plain; a cave that is also sea is sea.
    const uint32_t specs[] = {0,        GEO_SEA | GEO_DEEPSEA, GEO_SEA,    GEO_CAVE | GEO_MOUNTAIN, GEO_FARM | GEO_FOREST,
                              GEO_FOREST | GEO_MOUNTAIN, GEO_MOUNTAIN | GEO_SWAMP, GEO_SWAMP | GEO_WASTE, GEO_WASTE, 0};
    // The entries at index 0 are fillers, as provinces count from 1. Most of the specs carry two
    // flags to fix which one wins: farm before forest, forest before mountain, mountain before
    // swamp and swamp before waste.
    const int want[] = {-1, GT_DEEPSEA, GT_SEA, GT_CAVE, GT_FARM, GT_FOREST, GT_MOUNTAIN, GT_SWAMP, GT_WASTE, GT_LAND};
    nbrlands = 9;
    // An empty record also clears the neighbours, so none of these provinces touches the sea.
    for (int l = 1; l <= 9; l++) geo[l] = georec{}, geo[l].spec = specs[l];
    for (int era = 1; era <= 4; era++)
        for (int l = 1; l <= 9; l++) {
            // The terrain must be found without a draw here. One that was not needed would shift
            // the later draws and change the garrisons that a seed gives.
            rngstaterec before = rngstate;
            EXPECT_EQ(garrisonterrain(l, era), want[l]) << l;
            EXPECT_EQ(rngstate.index, before.index) << "no coastal draw inland, province " << l;
        }
}

TEST_F(Garrisons, TheCoastalChooserOnlyWithinItsChance)
{
    // Province 1, a plain, lies by the sea (2); province 3 is a deep sea
    // beside it.
    nbrlands = 3;
    for (int l = 1; l <= 3; l++) geo[l] = georec{};
    geo[2].spec = GEO_SEA;
    geo[3].spec = GEO_SEA | GEO_DEEPSEA;
    // The links form the chain 1 - 2 - 3 and are set in both directions.
    geo[1].nbor[0] = 2, geo[2].nbor[0] = 1, geo[2].nbor[1] = 3, geo[3].nbor[0] = 2;
    for (int era = 1; era <= 4; era++) {
        // The chance in per cent: 5 in era 1, 3 in era 3 and 4 in eras 2 and 4. In era 1, draws 0
        // to 4 give the coast and 5 gives plain land.
        int chance = era == 1 ? 5 : era == 3 ? 3 : 4;
        int coast = 0;
        for (int seed = 0; seed < 500; seed++) {
            seedrnd(seed);
            int r = peekrnd(100);
            int t = garrisonterrain(1, era);
            EXPECT_EQ(t, r < chance ? GT_COAST : GT_LAND) << era << " " << seed;
            coast += t == GT_COAST;
            // The same seed again, so a draw that made province 1 a coast would do so for province
            // 3 if seas were allowed the chance. A sea keeps its own chooser even beside another
            // sea.
            seedrnd(seed);
            EXPECT_EQ(garrisonterrain(3, era), GT_DEEPSEA);
            EXPECT_EQ(garrisonterrain(2, era), GT_SEA);
        }
        // Without at least one coast among the 500 seeds, the comparison above would have tested
        // only the plain case.
        EXPECT_GT(coast, 0) << era;
    }
}

TEST_F(Garrisons, BadEra)
{
    grid(2, 2);
    // The values just outside 1 to 4, and a negative one, must end the program before they can
    // serve as an index.
    for (int era : {0, 5, -1}) {
        gameinfo.era = int16_t(era);
        EXPECT_EXIT(popl(1, 3), testing::ExitedWithCode(1), "popl: Bad Era") << era;
    }
}

// The same seeds place the same garrisons.
TEST_F(Garrisons, TheSameSeedPlacesTheSameGarrison)
{
    // Forest is tested first, so province 35, a multiple of both 7 and 5, is forest.
    grid(6, 6, [](int l) { return l % 7 == 0 ? GEO_FOREST : l % 5 == 0 ? GEO_MOUNTAIN : 0u; });
    // Fills the provinces in order from a cleared world and flattens the result into one list:
    // type and province in one number, then the squad, then the letters of the commanders' names.
    auto place = [](int seed) {
        fresh();
        seedrnd(seed);
        for (int l = 1; l <= nbrlands; l++) popl(l, 7);
        std::vector<int> v;
        for (int u = 0; u <= highestunit; u++) v.push_back(unit[u].type * 10000 + unit[u].lnr), v.push_back(unit[u].snr);
        for (int c = 0; c <= highestcom; c++)
            for (char ch : std::string(com[c].name)) v.push_back(ch);
        return v;
    };
    EXPECT_EQ(place(3), place(3));
    // Another seed has to give another list, or the equality above would also hold for garrisons
    // that ignore the seed.
    EXPECT_NE(place(3), place(4));
}

}  // namespace
