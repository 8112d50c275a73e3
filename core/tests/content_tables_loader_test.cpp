// The loaders of the random events, mercenary bands, epithets, province
// names, tips and prophecies on small texts: what a row puts into its table,
// and that every fault ends the program naming the file and line. Also the
// filling of a prophecy's placeholders.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/content/content.h"
#include "core/content/epithets.h"
#include "core/content/extratables.h"
#include "core/content/event.h"
#include "core/content/landnamelists.h"
#include "core/content/mercband.h"
#include "core/content/monster.h"
#include "core/content/prophecy.h"
#include "core/content/site.h"
#include "core/content/tips.h"
#include "core/content/landnames.h"

namespace {

// A regular expression that matches the text literally.
std::string literal(const std::string &s)
{
    // Built one character at a time, so the result has one extra character for each sign escaped:
    // "{king}" becomes "\{king\}".
    std::string r;
    for (char c : s) {
        // The expected messages are full of these signs, such as the braces of a placeholder or
        // the dots in "1..99". Unescaped, they would be read as pattern syntax, and a dot would
        // accept any character.
        if (strchr("\\^$.|?*+()[]{}", c)) r += '\\';
        r += c;
    }
    return r;
}

// One faulty text and the report it must cause. The message starts at the line number, since
// expectfaults puts the file name and a colon before it. Both pointers are borrowed, so a text
// built as a std::string must outlive the table; the tests keep such strings static.
struct badtext {
    const char *text, *message;
};

// Each text must end the program with its message, after the file name.
template <class F>
void expectfaults(const char *file, const badtext *cases, int n, F load)
{
    // Every load runs in a death test's child process, so whatever it stores before failing never
    // reaches the tables of this process and the cases cannot affect each other.
    for (int i = 0; i < n; i++) {
        // The trace adds the faulty text to a failure report; without it all cases of a table
        // would fail at the same source line and look alike.
        SCOPED_TRACE(cases[i].text);
        // The exit code must be 1, so a load that returns normally fails the case as well. The
        // pattern is searched for within the error output, which lets a message be only the start
        // of the real one, as in "2: gems1d6: 'gold' is none of".
        EXPECT_EXIT(load(file, cases[i].text), ::testing::ExitedWithCode(1),
                    literal(std::string(file) + ":" + cases[i].message));
    }
}
// A macro because sizeof needs the array itself; inside expectfaults only a pointer is left and
// the count would be lost.
#define EXPECTFAULTS(file, cases, load) expectfaults(file, cases, int(sizeof cases / sizeof cases[0]), load)

// The tests load into global tables that are shared by the whole process, and none of them puts
// the old content back. Each row test therefore loads its own text first and must not count on
// what another test left behind.
class TablesLoader : public ::testing::Test {
protected:
    // Runs once, before the first test. The small texts refer to units, sites, nations and items
    // by name, and the tests look some of them up with name2mon and sitename2nr, so the content
    // has to be there first.
    static void SetUpTestSuite() { loadcontent(); }
    static void TearDownTestSuite()
    {
        // The last small texts are still in the global tables here, so the tables are loaded again
        // before another suite in the same process can run.
        loadextratables();
    }
};

// ---------------------------------------------------------------- events

TEST_F(TablesLoader, EventRowsInOrder)
{
    // The row covers a '#' comment after a quoted text, a text split over two lines and joined
    // with one space, and several "when" and "then" lines that add to the same row.
    loadeventsfrom("ev.txt",
                   "# a comment\n"
                   "0 rarebad \"First part,\"   # the text goes on below\n"
                   "    \"second part.\"\n"
                   "    when scale=death,3 land=0\n"
                   "    when season=winter nation=\"Atlantis\"\n"
                   "    then side=owner units4d6=\"Militia\" shift2=growth gemloss=all ritual=7\n"
                   "    then sovrantto=21\n"
                   "1 good \"b\"\n"
                   "    when scale=luck,2 notera=late\n"
                   "    then side=other gems3d6=astral shift1=drain site=\"Standing Stone\" fort=\"Palisade\"\n");
    ASSERT_EQ(eventcount(), 2);
    const eventrow &a = event[0];
    EXPECT_STREQ(a.text, "First part, second part.");
    EXPECT_EQ(a.kind, EVK_RAREBAD);
    // Requirements keep the order of the text: scale=death is 43 with strength 3, land is 7,
    // season is 27 and nation is 18. Names become numbers: winter, the last of the four seasons
    // counted from 0, is 3, and "Atlantis" is 21. The closing 0 stands for an unused slot.
    const int8_t req0[] = {43, 7, 27, 18, 0};
    const int16_t reqv0[] = {3, 0, 3, 21, 0};
    // The dice and the step size are part of the effect's code, not of its value: units4d6 is 27
    // and shift2 is 58, while the value tells which unit or scale is meant. The sixth effect comes
    // from the second "then" line and fills the last slot.
    const int8_t eff0[] = {1, 27, 58, 53, 40, 48};
    const int16_t effv0[] = {-2, int16_t(name2mon("Militia")), 3, 53, 7, 21};
    // The loop runs to EVENTREQS, so the expected arrays must hold at least that many values; if
    // the constant grows, they have to grow too.
    for (int i = 0; i < EVENTREQS; i++) {
        EXPECT_EQ(a.req[i], req0[i]) << i;
        EXPECT_EQ(a.reqval[i], reqv0[i]) << i;
    }
    for (int i = 0; i < EVENTEFFS; i++) {
        EXPECT_EQ(a.eff[i], eff0[i]) << i;
        EXPECT_EQ(a.effval[i], effv0[i]) << i;
    }
    const eventrow &b = event[1];
    EXPECT_EQ(b.kind, EVK_GOOD);
    EXPECT_EQ(b.req[0], 54);  // the Luck side of scale 4
    EXPECT_EQ(b.reqval[0], 2);
    EXPECT_EQ(b.req[1], 32);
    EXPECT_EQ(b.reqval[1], 3);
    // Compared with the first row, side=other gives -1 where side=owner gave -2, and shift1 has
    // code 54 where shift2 had 58. Five effects are given, so the sixth slot must read 0.
    const int8_t eff1[] = {1, 18, 54, 65, 47, 0};
    const int16_t effv1[] = {-1, 4, 5, int16_t(sitename2nr("Standing Stone")), 1, 0};
    for (int i = 0; i < EVENTEFFS; i++) {
        EXPECT_EQ(b.eff[i], eff1[i]) << i;
        EXPECT_EQ(b.effval[i], effv1[i]) << i;
    }
    // The loader closes the table with an end row just after the last event, which eventcount
    // leaves out: two events, end row at index 2.
    EXPECT_EQ(event[2].kind, EVK_END);
    EXPECT_STREQ(event[2].text, "end");
}

TEST_F(TablesLoader, EventFaults)
{
    // The two pieces and the joining space make 600 + 1 + 400 = 1001 characters, one over the
    // limit, though each piece alone would fit. The fault is reported at the line that takes the
    // text past it. Static, because the static table below keeps its c_str().
    static std::string longtext = "0 good \"" + std::string(600, 'a') + "\"\n    \"" + std::string(400, 'b') + "\"\n";
    static const badtext cases[] = {
        {"0 good\n", "1: the event's quoted text after its kind"},
        {"1 good \"x\"\n", "1: row 1 where row 0 comes next"},
        {"0 good \"x\"\n2 bad \"y\"\n", "2: row 2 where row 1 comes next"},
        {"0 fine \"x\"\n", "1: kind: 'fine' is none of: good raregood bad rarebad"},
        {"0 \"x\"\n", "1: the kind of the event"},
        {"0 good \"x\" gold=3\n", "1: the row line holds the number, the kind and the text only"},
        {"0 good \"x\n", "1: a text without its closing quote"},
        {"0 good \"100% sure\"\n", "1: text: a text holds a '%'"},
        {"    when land=1\n", "1: an indented line before the first row"},
        {"0 good \"x\"\n    gold=1\n", "2: an event line is a quoted text"},
        {"0 good \"x\"\n    when population=800 land=1 coast=1 temple=1 lab=0\n", "2: more than 4 requirements"},
        {"0 good \"x\"\n    then gold=1 gold=1 gold=1\n    then gold=1 gold=1 gold=1 gold=1\n", "3: more than 6 effects"},
        {"0 good \"x\"\n    when farm=1\n", "2: when: no requirement called 'farm'"},
        {"0 good \"x\"\n    then units17d6=\"Militia\"\n", "2: then: no effect called 'units17d6'"},
        {"0 good \"x\"\n    then commander=\"Nobody at All\"\n", "2: commander: no unit type called \"Nobody at All\""},
        {"0 good \"x\"\n    when scale=magic,1\n", "2: scale: no requirement reads the Magic/Drain scale"},
        {"0 good \"x\"\n    when scale=death\n", "2: scale takes a side and a value"},
        {"0 good \"x\"\n    when season=monsoon\n", "2: season: 'monsoon' is none of: spring summer autumn winter"},
        {"0 good \"x\"\n    when nation=\"Nowhere\"\n", "2: nation: no nation called \"Nowhere\""},
        {"0 good \"x\"\n    when population=lots\n", "2: population: 'lots' is not a number"},
        {"0 good \"x\"\n    then popkill=101\n", "2: popkill: 101 is outside 1..100"},
        {"0 good \"x\"\n    then site=\"Nowhere Special\"\n", "2: site: no site called \"Nowhere Special\""},
        {"0 good \"x\"\n    then fort=\"Moat\"\n", "2: fort: no fortress type called \"Moat\""},
        {"0 good \"x\"\n    then gems1d6=gold\n", "2: gems1d6: 'gold' is none of"},
        {"0 good \"x\"\n    then side=owner,other\n", "2: side takes one value"},
        {"0 good \"x\"\n    then\n", "2: an event line is a quoted text"},
        {longtext.c_str(), "2: an event text longer than 1000 characters"},
    };
    EXPECTFAULTS("ev.txt", cases, loadeventsfrom);
}

// ---------------------------------------------------------------- bands

TEST_F(TablesLoader, BandRows)
{
    // A band's fields may spread over indented lines. The second band leaves out leader, nation,
    // factor, equip and items, so that the defaults can be checked below.
    loadmercbandsfrom("bands.txt",
                      "0 \"The Testers\" level=1 eras=early,late leader=\"Captain Test\"\n"
                      "    commander=\"Captain\" troops=\"Militia\" count=12 sizelimit=6 price=90 xp=5\n"
                      "    nation=\"Atlantis\" factor=50 equip=2 items=\"Pendant of Luck\",\"Fire Brand\"\n"
                      "1 \"The Lone Mages\" level=0 eras=all commander=\"Hydromancer\" count=0 sizelimit=0 price=80\n"
                      "    xp=20\n");
    const mercbandrow &a = mercband[0];
    EXPECT_STREQ(a.name, "The Testers");
    EXPECT_STREQ(a.leader, "Captain Test");
    EXPECT_EQ(a.level, 1);
    // Eras are bits joined by or: early and late are set here and middle stays clear.
    EXPECT_EQ(a.eramask, MERC_EARLY | MERC_LATE);
    EXPECT_EQ(a.comtype, name2mon("Captain"));
    EXPECT_EQ(a.trooptype, name2mon("Militia"));
    EXPECT_EQ(a.count, 12);
    EXPECT_EQ(a.sizelimit, 6);
    EXPECT_EQ(a.minprice, 90);
    EXPECT_EQ(a.xp, 5);
    EXPECT_EQ(a.specnation, 21);
    EXPECT_EQ(a.bidfactor, 50);
    EXPECT_EQ(a.equip, 2);
    EXPECT_STREQ(a.items[0], "Pendant of Luck");
    EXPECT_STREQ(a.items[1], "Fire Brand");
    // Only two of the possible four items are given; an unused slot holds an empty text.
    EXPECT_STREQ(a.items[2], "");
    const mercbandrow &b = mercband[1];
    EXPECT_EQ(b.eramask, MERC_ALLERAS);
    EXPECT_STREQ(b.leader, "");  // keeps the type's name
    // Without a nation the field is -1 and not 0, and without a factor the bid factor is 100.
    EXPECT_EQ(b.specnation, -1);
    EXPECT_EQ(b.bidfactor, 100);
    EXPECT_EQ(b.equip, 0);
    // The table has no count to ask for; its end is a row whose level is MERCENDLEVEL.
    EXPECT_EQ(mercband[2].level, MERCENDLEVEL);
}

TEST_F(TablesLoader, BandFaults)
{
    // Static for the c_str() kept below. Its case checks only the start of the message, so the 61
    // letters need not be repeated there.
    static const std::string longname = "0 \"" + std::string(61, 'S') + "\"\n";
    static const badtext cases[] = {
        {"0 \"A\" level=0 eras=all commander=\"Captain\" count=0 sizelimit=0 xp=0\n", "1: band \"A\" has no price"},
        {"0 \"A\" level=0 eras=all\n    commander=\"Captain\" count=5 sizelimit=0 price=9 xp=0\n1 \"B\"\n",
         "1: band \"A\" has troops but no troops="},
        {"0 \"A\" level=0 eras=all commander=\"Captain\" troops=\"Militia\" count=0 sizelimit=0 price=9 xp=0\n",
         "1: band \"A\" names troops but counts none"},
        {"0 \"A\" factor=50\n", "1: band \"A\" has no level"},
        {"0 \"A\" items=\"Nothing Much\"\n", "1: items: no magic item called \"Nothing Much\""},
        {"0 \"A\" items=\"Fire Brand\",\"Fire Brand\",\"Fire Brand\",\"Fire Brand\",\"Fire Brand\"\n",
         "1: items: at most 4"},
        {"0 \"A\" eras=winter\n", "1: eras: 'winter' is none of: early middle late all"},
        {"0 \"A\" level=3\n", "1: level: 3 is outside 0..2"},
        {longname.c_str(), "1: band name: \""},
        {"1 \"A\"\n", "1: row 1 where row 0 comes next"},
        {"0 \"A\" count=1 count=2\n", "1: count given twice"},
        {"0 \"A\" wage=3\n", "1: no band field called 'wage'"},
        {"0 \"A\"\n    commander=\"Nobody at All\"\n", "2: commander: no unit type called \"Nobody at All\""},
        {"0 \"A\" leader=Bob\n", "1: leader takes a quoted text"},
        {"0 A\n", "1: the band's quoted name after its number"},
        {"    level=0\n", "1: an indented line before the first band"},
    };
    EXPECTFAULTS("bands.txt", cases, loadmercbandsfrom);
}

// ---------------------------------------------------------------- epithets

TEST_F(TablesLoader, EpithetRows)
{
    // Epithet rows carry no number; their order in the text gives their index. Conditions may go
    // on over an indented line.
    loadepithetsfrom("epi.txt",
                     "\"the Loyal Master\" fire=4 scale=order,2 gender=male\n"
                     "\"! Who Waits\" scale=drain,3\n"
                     "    sorcery=2 nation=\"Atlantis\" undead=0 group=19\n"
                     "\"# of All\"\n");
    ASSERT_EQ(epithetcount(), 3);
    // Pairs of condition kind and value, in the order of the text. A scale's side is part of the
    // kind, with the strength as value: order,2 becomes {2100, 2} and drain,3 becomes {2005, 3}.
    // The third epithet has no condition at all.
    const std::vector<std::pair<int, int>> want[] = {
        {{1000, 4}, {2100, 2}, {2, 1}},
        {{2005, 3}, {1052, 2}, {3, 21}, {11, 0}, {4, 19}},
        {},
    };
    for (int r = 0; r < 3; r++) {
        std::vector<std::pair<int, int>> got;
        // A slot is in use when its kind is not 0. The value cannot decide this, since undead=0 is
        // a real condition, stored as {11, 0}.
        for (int i = 0; i < EPICONDS; i++)
            if (epithet[r].kind[i]) got.push_back({epithet[r].kind[i], epithet[r].val[i]});
        EXPECT_EQ(got, want[r]) << r;
    }
    EXPECT_STREQ(epithet[1].text, "! Who Waits");
    // The closing row is known by its text "end", which is why the loader refuses an epithet of
    // that name.
    EXPECT_STREQ(epithet[3].text, "end");
}

TEST_F(TablesLoader, EpithetFaults)
{
    static const badtext cases[] = {
        {"\"a # b\"\n", "1: \"a # b\": a '#' stands first or last"},
        {"\"a !\"\n", "1: \"a !\": a '!' stands first"},
        {"\"# b #\"\n", "1: \"# b #\": one title word per epithet"},
        {"\"x\" colour=1\n", "1: no epithet condition called 'colour'"},
        {"\"x\" fire=1 air=1 water=1\n    earth=1 astral=1 death=1\n", "2: more than 5 conditions"},
        {"\"x\" gender=neuter\n", "1: gender: 'neuter' is none of: male female"},
        {"\"x\" group=20\n", "1: group: 20 is outside 0..19"},
        {"\"x\" scale=order\n", "1: scale takes a side and a value"},
        {"\"x\" scale=order,4\n", "1: scale: 4 is outside 1..3"},
        {"\"x\" nation=99\n", "1: nation: 99 is outside 0..79"},
        {"x fire=1\n", "1: an epithet row starts with its quoted text"},
        {"\"end\"\n", "1: \"end\" cannot be an epithet"},
        {"\"the Longest Epithet That Ever Was Seen\"\n", "1: epithet: \"the Longest Epithet That Ever Was Seen\" is longer than 35"},
        {"\"x\" sovrant=11\n", "1: sovrant: 11 is outside 1..10"},
        {"    fire=1\n", "1: an indented line before the first epithet"},
    };
    EXPECTFAULTS("epi.txt", cases, loadepithetsfrom);
}

// ---------------------------------------------------------------- province names

const char *const sevenlists = "list farm\nF\nlist swamp\nS\nlist forest\nW\nlist mountain\nM\n"
                               "list sea\nE\nlist deepsea\nD\n";

// Plains gets names with stray blanks, a blank before a comma and a comma at the end of a line.
// Blanks around a name go, those inside it stay, and the trailing comma makes no empty name.
TEST_F(TablesLoader, ProvinceNamesFillTheWorldsLists)
{
    // A text must hold every list, so the shared tail supplies the six others with one name
    // apiece.
    std::string text = std::string("# plains\nlist plains\nAndoria, Old Ferra ,\n  Epernia\n") + sevenlists;
    loadlandnamesfrom("ln.txt", text.c_str());
    countlandnames();
    // This is the highest index, not the count: three names give 2, and the lists with a single
    // name give 0. The "end" entry after the names is not included.
    EXPECT_EQ(hghlandname[LNPLAINS], 2);
    EXPECT_STREQ(landnames[LNPLAINS][1], "Old Ferra");
    EXPECT_STREQ(landnames[LNPLAINS][2], "Epernia");
    EXPECT_STREQ(landnames[LNPLAINS][3], "end");
    for (int k = LNFARM; k < NLANDNAMELISTS; k++) EXPECT_EQ(hghlandname[k], 0) << k;
    EXPECT_STREQ(landnames[LNDEEPSEA][0], "D");
}

TEST_F(TablesLoader, ProvinceNameFaults)
{
    static const std::string withseven[] = {
        std::string("list plains\nA\n") + sevenlists + "list plains\nB\n",
        std::string("list plains\nA#B\n") + sevenlists,
        std::string("list plains\nA \"B\"\n") + sevenlists,
        std::string("list plains\nA, , B\n") + sevenlists,
        std::string("list plains\nend\n") + sevenlists,
        std::string("list plains\n") + std::string(36, 'x') + "\n" + sevenlists,
        std::string("list plains\n") + sevenlists,
    };
    static const badtext cases[] = {
        {"list plains\nA\n", "2: no list farm"},
        {"list lake\nA\n", "1: list: 'lake' is none of: plains farm swamp forest mountain sea deepsea"},
        {"A, B\n", "1: names before the first \"list\" line"},
        {withseven[0].c_str(), "15: list plains given twice"},
        {withseven[1].c_str(), "2: name \"A#B\" holds a '#'"},
        {withseven[2].c_str(), "2: name \"A \"B\"\" holds a '\"'"},
        {withseven[3].c_str(), "2: an empty name"},
        {withseven[4].c_str(), "2: \"end\" cannot be a name"},
        {withseven[5].c_str(), "2: name \"xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx\" is longer than 35 characters"},
        {withseven[6].c_str(), "13: list plains holds no name"},
    };
    EXPECTFAULTS("ln.txt", cases, loadlandnamesfrom);
}

// ---------------------------------------------------------------- tips

TEST_F(TablesLoader, TipsJoinTheirLines)
{
    // An indented line goes on with the tip above it, joined with one space and with its trailing
    // blanks dropped; a line at the margin starts a new tip. The lists may come in either order.
    loadtipsfrom("tips.txt",
                 "list game\n"
                 "Large squads are less likely\n"
                 "    to rout.   \n"
                 "Second tip.\n"
                 "list interface\n"
                 "Press 'Esc' to close windows.\n");
    ASSERT_EQ(tipcount(TIPS_GAME), 2);
    ASSERT_EQ(tipcount(TIPS_INTERFACE), 1);
    EXPECT_STREQ(tips[TIPS_GAME][0], "Large squads are less likely to rout.");
    EXPECT_STREQ(tips[TIPS_GAME][1], "Second tip.");
    // Each list ends with an "end" entry that tipcount does not count, so a tip with that text is
    // refused.
    EXPECT_STREQ(tips[TIPS_GAME][2], "end");
    EXPECT_STREQ(tips[TIPS_INTERFACE][1], "end");
}

TEST_F(TablesLoader, TipFaults)
{
    static const std::string longtip =
        "list interface\nA\nlist game\n" + std::string(200, 'a') + "\n    " + std::string(50, 'b') + "\n";
    static const badtext cases[] = {
        {"list interface\nA\n", "2: no game tips"},
        {"list interface\nA\nlist game\n100% sure.\n", "4: tip: a text holds a '%'"},
        {"list hints\nA\n", "1: list: 'hints' is none of: interface game"},
        {"A tip.\n", "1: a tip before the first \"list\" line"},
        {"list game\n    goes on\n", "2: an indented line before the list's first tip"},
        {"list game\nend\n", "2: \"end\" cannot be a tip"},
        {"list game\nA\nlist game\nB\n", "3: list game given twice"},
        {longtip.c_str(), "5: a tip longer than 250 characters"},
    };
    EXPECTFAULTS("tips.txt", cases, loadtipsfrom);
}

// ---------------------------------------------------------------- prophecies

TEST_F(TablesLoader, ProphecyParagraphs)
{
    // The lines of a paragraph are joined with a space, and a run of blank lines, here two, counts
    // as one break, stored as "\n\n". Placeholders are checked while loading but stored unfilled;
    // expandtext fills them later.
    loadpropheciesfrom("pr.txt",
                       "# a comment\n"
                       ":29\n"
                       "{God}, {title} has\n"
                       "done it.\n"
                       "\n"
                       "\n"
                       "Undo it.\n"
                       ":54\n"
                       "A.\n"
                       "\n"
                       "B {his} {Throne}.\n");
    EXPECT_STREQ(prophecy(29), "{God}, {title} has done it.\n\nUndo it.");
    EXPECT_STREQ(prophecy(54), "A.\n\nB {his} {Throne}.");
    // An id without a text gives null rather than an empty string, and so do 0 and MAXPROPHECYID
    // at the edges, so a caller has to test the pointer.
    EXPECT_EQ(prophecy(80), nullptr);
    EXPECT_EQ(prophecy(0), nullptr);
    EXPECT_EQ(prophecy(MAXPROPHECYID), nullptr);
}

TEST_F(TablesLoader, ProphecyFaults)
{
    static const badtext cases[] = {
        {":5\nThe {king} rules.\n\nB.\n", "2: unknown placeholder {king}"},
        {":5\nThe {god rules.\n\nB.\n", "2: a '{' without its '}'"},
        {":5\nA } B.\n\nB.\n", "2: a '}' that closes no placeholder"},
        {":5\nOnly one.\n:6\nA.\n\nB.\n", "1: prophecy 5 has 1 paragraphs; a prophecy has two"},
        {":5\nA.\n\nB.\n\nC.\n", "6: prophecy 5 has more than two paragraphs"},
        {":0\nA.\n\nB.\n", "1: enchantment id: 0 is outside 1..99"},
        {":5\nA.\n\nB.\n:5\nA.\n\nB.\n", "5: prophecy 5 given twice"},
        {"A.\n", "1: text before the first key"},
        {":5\n100% sure.\n\nB.\n", "2: prophecy: a text holds a '%'"},
        {":5 Burden\nA.\n\nB.\n", "1: a key line holds ':' and an enchantment id"},
    };
    EXPECTFAULTS("pr.txt", cases, loadpropheciesfrom);
}

// Placeholders that are unknown, in the wrong case or not closed are copied as they stand, though
// the loader refuses them in a prophecy.
TEST(ExpandText, FillsEveryPlaceholder)
{
    const textfill he = {"Ymir", "the Frost Giant", "Hrimthul", "ice throne", false};
    // The name is in lower case on purpose: only so does "{God}" giving "Ada" prove that the first
    // letter is raised. The last field picks the female pronouns, where {his} and {him} both
    // become "her".
    const textfill she = {"ada", "the Bold", "Ostraven", "seal", true};
    const struct {
        const char *text;
        const textfill *fill;
        const char *want;
    } cases[] = {
        {"{god}, {title} of {nation}", &he, "Ymir, the Frost Giant of Hrimthul"},
        {"{He} sits on {his} {throne}; bow to {him}.", &he, "He sits on his ice throne; bow to him."},
        {"{He} sits on {his} {throne}; bow to {him}.", &she, "She sits on her seal; bow to her."},
        {"{God} and {Throne}. {His} {Him}", &she, "Ada and Seal. Her Her"},
        {"{god}'s {throne}", &he, "Ymir's ice throne"},
        {"{unknown} {GOD} {god", &he, "{unknown} {GOD} {god"},
        {"no placeholder", &he, "no placeholder"},
        {"", &he, ""},
    };
    for (const auto &c : cases) {
        // Larger than any result here, so nothing is cut and the return value must equal the
        // length of the text, without its closing zero.
        char buf[200];
        int n = expandtext(buf, sizeof buf, c.text, *c.fill);
        EXPECT_STREQ(buf, c.want) << c.text;
        EXPECT_EQ(n, int(strlen(c.want))) << c.text;
    }
}

// As with snprintf, the size includes the closing zero and the return value is the length of the
// full text, so a caller can detect a cut by comparing the two.
TEST(ExpandText, CutsAtTheBufferAndTellsTheLengthNeeded)
{
    const textfill f = {"Ymir", "the Frost Giant", "Hrimthul", "ice throne", false};
    const struct {
        int size;
        // The full text has 4 + 2 + 15 = 21 characters. Size 21 therefore still loses the final
        // "t", and 22 is the first size that holds it all; size 1 leaves room for the closing zero
        // only.
        const char *want;
    } cases[] = {{6, "Ymir,"}, {1, ""}, {21, "Ymir, the Frost Gian"}, {22, "Ymir, the Frost Giant"}};
    for (const auto &c : cases) {
        char buf[40];
        // Filling the buffer with a known letter lets the check on buf[c.size], the first byte
        // beyond the size passed in, show a write past the end. Every size has to stay below 40
        // for that byte to exist.
        memset(buf, 'z', sizeof buf);
        int n = expandtext(buf, c.size, "{god}, {title}", f);
        EXPECT_EQ(n, 21) << c.size;
        EXPECT_STREQ(buf, c.want) << c.size;
        EXPECT_EQ(buf[c.size], 'z') << "written past the buffer of " << c.size;
    }
    // With size 0 not even the closing zero may be written, while the length needed, 4 for "Ymir",
    // is still returned.
    char untouched = 'q';
    EXPECT_EQ(expandtext(&untouched, 0, "{god}", f), 4);
    EXPECT_EQ(untouched, 'q');
}

}  // namespace
