// The nation commands of mod files and the list edits under them.
#include <gtest/gtest.h>

#include <climits>
#include <cstring>
#include <string>
#include <vector>

#include "core/content/descr.h"
#include "core/content/descrlookup.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/nation.h"
#include "core/mods/nationattr.h"
#include "core/tests/modcontent.h"
#include "core/mods/sprites.h"

using modcontent::literal;

namespace {

// Tells a missing key from a stored 0 or a negative value such as the -3 of #idealcold.
constexpr int ABSENT = INT_MIN;

// The value of the first entry with the key, ABSENT when there is none.
int attr(int n, int key)
{
    // A key of 0 ends the list, and entries behind it are not seen. The bound is needed because a
    // full list has no closing zero.
    for (int i = 0; i < NATFX && nation[n].fxid[i]; i++)
        if (nation[n].fxid[i] == key) return nation[n].fxval[i];
    return ABSENT;
}

int count(int n, int key)
{
    int c = 0;
    for (int i = 0; i < NATFX && nation[n].fxid[i]; i++) c += nation[n].fxid[i] == key;
    return c;
}

std::vector<int> keys(int n)
{
    std::vector<int> v;
    for (int i = 0; i < NATFX && nation[n].fxid[i]; i++) v.push_back(nation[n].fxid[i]);
    return v;
}

std::vector<int> rec(int n)
{
    std::vector<int> v;
    for (int i = 0; i < NATREC; i++) {
        v.push_back(nation[n].rec[i]);
        // The end marker is included in the result, so a comparison also shows that it is still
        // there and in the right place.
        if (nation[n].rec[i] == REC_END) break;
    }
    return v;
}

void setrec(int n, std::vector<int> v)
{
    // The rest of the row is zeroed, so nothing of an earlier case remains. Zero is no end marker
    // here, since unit 0 can be recruited.
    for (int i = 0; i < NATREC; i++) nation[n].rec[i] = i < int(v.size()) ? v[i] : 0;
}

// ---------------------------------------------------------------- list edits

struct NationLists : ::testing::Test {
    // Row 77 is borrowed for the edits and put back whole afterwards. Zeroing it gives an empty
    // attribute list, because key 0 ends the list.
    nationrow saved;
    void SetUp() override
    {
        saved = nation[77];
        memset(&nation[77], 0, sizeof nation[77]);
    }
    void TearDown() override { nation[77] = saved; }
};

TEST_F(NationLists, SetReplacesOrAppends)
{
    const int n = 77;
    // The result is the slot written, or -1 on refusal. The last argument chooses between
    // replacing the key's first entry and always appending.
    EXPECT_EQ(setnationattr(n, 90, 5, true), 0);
    EXPECT_EQ(setnationattr(n, 52, 6, false), 1);
    EXPECT_EQ(setnationattr(n, 52, 7, false), 2);  // start sites repeat
    EXPECT_EQ(setnationattr(n, 90, 8, true), 0);   // the key's own slot
    EXPECT_EQ(setnationattr(n, 52, 9, true), 1);   // the first of the repeated key
    EXPECT_EQ(keys(n), (std::vector<int>{90, 52, 52}));
    EXPECT_EQ(nation[n].fxval[0], 8);
    EXPECT_EQ(nation[n].fxval[1], 9);
    // Slot 2 keeps its 7: replacing a repeated key changes the first of its entries only.
    EXPECT_EQ(nation[n].fxval[2], 7);

    // The slot behind a new entry is cleared, so stale entries behind a
    // shortened list never come back.
    nation[n].fxid[4] = 33;
    EXPECT_EQ(setnationattr(n, 91, 1, true), 3);
    EXPECT_EQ(nation[n].fxid[4], 0);

    // The nation must lie within the table and the key must be positive, since 0 would end the
    // list.
    EXPECT_EQ(setnationattr(-1, 90, 1, true), -1);
    EXPECT_EQ(setnationattr(MAXNATION, 90, 1, true), -1);
    EXPECT_EQ(setnationattr(n, 0, 1, true), -1);
    EXPECT_EQ(setnationattr(n, -5, 1, true), -1);

    // Slots 0 to 3 are taken, so these appends fill the rest, and each returns its own index.
    for (int i = 4; i < NATFX; i++) EXPECT_EQ(setnationattr(n, 52, i, false), i);
    // A new key is refused on a full list even when replacing is allowed, because there is no
    // entry of its own to overwrite.
    EXPECT_EQ(setnationattr(n, 100, 1, true), -1);
    EXPECT_EQ(setnationattr(n, 52, 1, false), -1);
    EXPECT_EQ(setnationattr(n, 90, 3, true), 0);  // a full list still takes a replacement
    EXPECT_EQ(int(keys(n).size()), NATFX);
}

TEST_F(NationLists, DeleteRemovesRunsWhole)
{
    const int n = 77;
    // Three equal keys in a row test the closing of gaps: after one entry is removed the next
    // moves into its slot, and stepping on at once would skip it. Each value is its key plus one,
    // so 91 and 92 below show that the values moved along with keys 90 and 91.
    for (int k : {52, 52, 52, 90, 52, 91}) setnationattr(n, k, k + 1, false);
    delnationattr(n, 52);
    EXPECT_EQ(keys(n), (std::vector<int>{90, 91}));
    EXPECT_EQ(nation[n].fxval[0], 91);
    EXPECT_EQ(nation[n].fxval[1], 92);
    delnationattr(n, 17);
    EXPECT_EQ(keys(n), (std::vector<int>{90, 91}));
    // Key -1 empties the whole list.
    delnationattr(n, -1);
    EXPECT_TRUE(keys(n).empty());

    // A full list whose last entry is removed.
    for (int i = 0; i < NATFX; i++) setnationattr(n, i == NATFX - 1 ? 60 : 61, i, false);
    // The last slot has no entry behind it to move up, so the removal must still shorten the list
    // at the table's edge.
    delnationattr(n, 60);
    EXPECT_EQ(int(keys(n).size()), NATFX - 1);
    delnationattr(n, 61);
    EXPECT_TRUE(keys(n).empty());
}

TEST_F(NationLists, RecruitsGoBeforeTheirMarker)
{
    // A unit goes in front of REC_COMS and a commander in front of REC_END, so each joins the end
    // of its own part.
    static const struct {
        std::vector<int> before;
        int mnr;
        bool com;
        std::vector<int> after;
    } cases[] = {
        {{10, 11, REC_COMS, 12, REC_END}, 99, false, {10, 11, 99, REC_COMS, 12, REC_END}},
        {{10, 11, REC_COMS, 12, REC_END}, 99, true, {10, 11, REC_COMS, 12, 99, REC_END}},
        {{REC_COMS, REC_END}, 5, false, {5, REC_COMS, REC_END}},
        {{REC_COMS, REC_END}, 5, true, {REC_COMS, 5, REC_END}},
        // Without its marker the list takes nothing.
        {{10, REC_END}, 5, false, {10, REC_END}},
    };
    for (auto &c : cases) {
        setrec(77, c.before);
        addrecruit(77, c.mnr, c.com);
        EXPECT_EQ(rec(77), c.after) << c.mnr << " " << c.com;
    }
}

TEST_F(NationLists, AFullRecruitmentListKeepsItsMarkers)
{
    // 30 units and 10 commanders fill all 42 slots.
    std::vector<int> full;
    for (int i = 0; i < 30; i++) full.push_back(100 + i);
    full.push_back(REC_COMS);
    for (int i = 0; i < 10; i++) full.push_back(200 + i);
    full.push_back(REC_END);
    // 30 units, the separator, 10 commanders and the end marker make 42.
    ASSERT_EQ(int(full.size()), NATREC);

    // A unit costs the last commander.
    setrec(77, full);
    addrecruit(77, 7, false);
    std::vector<int> want(full.begin(), full.begin() + 30);
    want.push_back(7);
    want.push_back(REC_COMS);
    // Commander 209 falls off: 31 units, the separator, the commanders 200 to 208 and the end
    // marker again make 42.
    for (int i = 0; i < 9; i++) want.push_back(200 + i);
    want.push_back(REC_END);
    EXPECT_EQ(rec(77), want);

    // A commander would cost the end itself: refused.
    setrec(77, full);
    addrecruit(77, 7, true);
    EXPECT_EQ(rec(77), full);

    // With no commander to lose, a unit would cost the separator: refused.
    std::vector<int> units(NATREC - 2, 1);
    // The 40 units and two markers fill all 42 slots.
    units.push_back(REC_COMS);
    units.push_back(REC_END);
    setrec(77, units);
    addrecruit(77, 7, false);
    EXPECT_EQ(rec(77), units);
}

// ---------------------------------------------------------------- commands

struct natcase {
    // Placed inside a block for nation 0, so a case may hold several commands or close the block
    // early with its own #end.
    const char *cmds;
    // The value the key must have afterwards. It may be the content's own value when the command
    // is expected to change nothing, or ABSENT when the key must be missing.
    int key, want;
};

// Nation 0 of the content: start commander 3 (Captain), start units 1 x
// 10, start sites 6, 7, 6, heroes 4 and 1, defmult1 5, temple picture 3.
const natcase natcases[] = {
    {"#idealcold 2", LFX_IDEALCOLD, 2},
    {"#idealcold -3", LFX_IDEALCOLD, -3},
    {"#idealcold 4", LFX_IDEALCOLD, ABSENT},
    {"#defcom1 \"Captain\"", LFX_DEFCOM1, 3},
    {"#defcom1 0", LFX_DEFCOM1, 0},
    {"#defcom2 2999", LFX_DEFCOM2, 2999},
    {"#defunit1b 2", LFX_DEFUNIT1B, 2},
    {"#defunit1b 2", LFX_DEFUNIT1, ABSENT},
    {"#defunit1 \"scout\"", LFX_DEFUNIT1, 2},
    {"#defunit2b 1", LFX_DEFUNIT2B, 1},
    {"#defunit2 1", LFX_DEFUNIT2, 1},
    {"#defmult1 20", LFX_DEFMULT1, 5},
    {"#defmult1 150", LFX_DEFMULT1, 100},
    {"#defmult1 99", LFX_DEFMULT1, 99},
    {"#defmult1 0", LFX_DEFMULT1, 0},
    {"#defmult1 -1", LFX_DEFMULT1, 5},
    {"#defmult1b 7", LFX_DEFMULT1B, 7},
    {"#defmult1b 7", LFX_DEFMULT1, 5},
    {"#defmult1b 20", LFX_DEFMULT1B, ABSENT},
    {"#defmult2 21", LFX_DEFMULT2, 21},
    {"#defmult2b 100", LFX_DEFMULT2B, 100},
    {"#hero2 -1", LFX_HERO2, ABSENT},
    {"#hero2 -1", LFX_HERO1, 4},
    {"#hero1 2", LFX_HERO1, 2},
    {"#hero1 -2", LFX_HERO1, 4},
    {"#hero1 3000", LFX_HERO1, 4},
    // A misspelt name is logged and leaves the hero alone.
    {"#hero1 \"Nobody\"", LFX_HERO1, 4},
    {"#hero3 \"Hero of Tests\"", LFX_HERO3, 4},
    {"#hero4 1", LFX_HERO4, 1},
    {"#hero5 2", LFX_HERO5, 2},
    {"#multihero1 2", LFX_MULTIHERO1, 2},
    {"#multihero2 1", LFX_MULTIHERO2, 1},
    {"#multihero2 -1", LFX_MULTIHERO2, ABSENT},
    {"#startcom 2", LFX_STARTCOM, 2},
    {"#startcom 2", LFX_STARTUNITTYPE1, ABSENT},
    {"#startcom 2", LFX_STARTUNITNBRS1, ABSENT},
    // So the start units must come after the commander.
    {"#startunittype2 1\n#startunitnbrs2 4\n#startcom 2", LFX_STARTUNITTYPE2, ABSENT},
    {"#startcom 2\n#startunittype2 1", LFX_STARTUNITTYPE2, 1},
    {"#startscout \"Scout\"", LFX_STARTSCOUT, 2},
    {"#startunittype1 2", LFX_STARTUNITTYPE1, 2},
    {"#startunitnbrs1 0", LFX_STARTUNITNBRS1, 10},
    {"#startunitnbrs1 1", LFX_STARTUNITNBRS1, 1},
    {"#startunitnbrs1 499", LFX_STARTUNITNBRS1, 499},
    {"#startunitnbrs1 600", LFX_STARTUNITNBRS1, 500},
    {"#startunitnbrs2 3", LFX_STARTUNITNBRS2, 3},
    {"#castleprod -1", LFX_CASTLEPROD, ABSENT},
    {"#castleprod 0", LFX_CASTLEPROD, 0},
    {"#castleprod 900", LFX_CASTLEPROD, 500},
    {"#sacrificesov", LFX_SACRIFICESOV, 1},
    {"#dyingsov", LFX_DYINGSOV, 1},
    {"#nopreach", LFX_NOPREACH, 1},
    {"#nodeathsupply", LFX_NODEATHSUPPLY, 1},
    {"#bloodnation", LFX_BLOODNATION, 1},
    {"#uwnation", LFX_UWNATION, 1},
    {"#templepic 0", LFX_TEMPLEPIC, 3},
    {"#templepic 300", LFX_TEMPLEPIC, 3},
    {"#templepic 299", LFX_TEMPLEPIC, 299},
    {"#startfort 0", LFX_STARTFORT, ABSENT},
    {"#startfort 50", LFX_STARTFORT, ABSENT},
    {"#startfort 43", LFX_STARTFORT, 43},
    {"#startfort 44", LFX_STARTFORT, ABSENT},  // past the fortress table
    {"#startfort 49", LFX_STARTFORT, ABSENT},
    {"#farmfort 8", LFX_FARMFORT, ABSENT},     // a row without a fortress
    {"#defaultfort 1", LFX_DEFAULTFORT, 1},
    {"#farmfort 2", LFX_FARMFORT, 2},
    {"#mountainfort 3", LFX_MOUNTAINFORT, 3},
    {"#forestfort 4", LFX_FORESTFORT, 4},
    {"#swampfort 5", LFX_SWAMPFORT, 5},
    {"#uwfort 6", LFX_UWFORT, 6},
    {"#deepfort 7", LFX_DEEPFORT, 7},
    {"#clearnation", LFX_STARTCOM, ABSENT},
    {"#clearnation\n#templepic 9", LFX_TEMPLEPIC, 9},
    {"#end\n#templepic 9", LFX_TEMPLEPIC, 3},
};

struct ModNations : ModContent {};

TEST_F(ModNations, AttributeKeywords)
{
    // Fortress keys take only types that exist: rows 1..7 and 43 here.
    const char *fortname[FORTS];
    // The fortress names are swapped in place, and the old pointers are kept for putting back
    // after the loop.
    for (int i = 0; i < FORTS; i++) {
        fortname[i] = fort[i].name;
        // An empty name marks a row without a fortress. That is why #farmfort 8 stores nothing
        // while #startfort 43 is accepted.
        fort[i].name = (i >= 1 && i <= 7) || i == 43 ? "Test Keep" : "";
    }
    // Values out of range are treated in two ways. Some are cut to the limit, as #defmult1 150
    // becomes 100 and #startunitnbrs1 600 becomes 500; others are dropped and leave the content's
    // value, as #defmult1 -1 leaves 5 and #templepic 300 leaves 3.
    for (const natcase &c : natcases) {
        // Each case starts from the restored content, so no command sees the result of the one
        // before it.
        apply(std::string("#selectnation 0\n") + c.cmds + "\n#end\n");
        // This check does not leave the test when it fails, so the fortress names are put back in
        // any case.
        EXPECT_EQ(attr(0, c.key), c.want) << c.cmds;
    }
    for (int i = 0; i < FORTS; i++) fort[i].name = fortname[i];
    // The unknown hero name contains format characters and must reach the log unchanged. The
    // commands behind it still run, as their own log lines show.
    apply("#selectnation 0\n#hero1 \"%s%n\"\n#defcom1 3\n#startcom 1\n#startunittype2 2\n#end\n");
    std::string l = log();
    EXPECT_NE(l.find("Nonexisting unit type: %s%n\n"), std::string::npos) << l;
    EXPECT_NE(l.find("Defcom1 3\n"), std::string::npos) << l;
    EXPECT_NE(l.find("startcom 1\n"), std::string::npos) << l;
    EXPECT_NE(l.find("startunittype2 2\n"), std::string::npos) << l;
}

TEST_F(ModNations, StartSites)
{
    // The content gives sites 6, 7 and 6, and the repeated one counts twice.
    ASSERT_EQ(count(0, LFX_STARTSITE), 3);
    apply("#selectnation 0\n#clearsites\n#end\n");
    EXPECT_EQ(count(0, LFX_STARTSITE), 0);
    // Clearing the sites must leave the other attributes in the shared list alone, both before and
    // after the removed entries.
    EXPECT_EQ(attr(0, LFX_STARTCOM), 3);
    EXPECT_EQ(attr(0, LFX_HERO2), 1);
    // The site is found although the case of its name differs.
    apply("#selectnation 0\n#clearsites\n#startsite \"stone circle\"\n#end\n");
    EXPECT_EQ(count(0, LFX_STARTSITE), 1);
    EXPECT_EQ(attr(0, LFX_STARTSITE), 7);
    apply("#selectnation 0\n#startsite \"Stone Circle\"\n#end\n");
    // Without #clearsites the new site is added to the three of the content, even though site 7 is
    // already among them.
    EXPECT_EQ(count(0, LFX_STARTSITE), 4);
    EXPECT_NE(log().find("startsite 7\n"), std::string::npos);
}

TEST_F(ModNations, RecruitmentLists)
{
    // Nation 0 recruits Warrior and Scout, and the Captain.
    apply("#selectnation 0\n#addrecunit \"Hero of Tests\"\n#end\n");
    // Hero of Tests is unit 4 and joins the units in front of the separator. The next apply starts
    // from the content again, so this 4 is gone there.
    EXPECT_EQ(rec(0), (std::vector<int>{1, 2, 4, REC_COMS, 3, REC_END}));
    apply("#selectnation 0\n#addreccom 4\n#end\n");
    EXPECT_EQ(rec(0), (std::vector<int>{1, 2, REC_COMS, 3, 4, REC_END}));
    apply("#selectnation 0\n#clearrec\n#addreccom 2\n#addrecunit 0\n#end\n");
    // Clearing keeps both markers, without which the two additions would find no place. They may
    // come in either order, and 0 is a valid unit.
    EXPECT_EQ(rec(0), (std::vector<int>{0, REC_COMS, 2, REC_END}));
}

TEST_F(ModNations, NamesColoursErasAndTexts)
{
    apply("#selectnation 0\n#name \"Mended Land\"\n#epithet \"Age of Glue\"\n#color 1.5 -0.2 0.25\n#era 3\n"
          "#descr \"Long text.\"\n#summary \"Summary text.\"\n#brief \"Brief text.\n\n\"\n#end\n");
    const nationrow &n = nation[0];
    EXPECT_STREQ(n.name, "Mended Land");
    EXPECT_STREQ(n.epithet, "Age of Glue");
    // Colour parts are limited to the range 0 to 1, so 1.5 becomes 1 and -0.2 becomes 0.
    EXPECT_FLOAT_EQ(n.color[0], 1.0f);
    EXPECT_FLOAT_EQ(n.color[1], 0.0f);
    EXPECT_FLOAT_EQ(n.color[2], 0.25f);
    EXPECT_EQ(n.era, 3);
    // Nation texts are stored under a key made of the era and the name. Both were changed earlier
    // in the block, so the lookup needs the new ones.
    EXPECT_STREQ(descr[getdscr("era%d %s", 3, "Mended Land")], "Long text.");
    EXPECT_STREQ(descr[getdscr("summary%d %s", 3, "Mended Land")], "Summary text.");
    EXPECT_STREQ(descr[getdscr("brief%d %s", 3, "Mended Land")], "Brief text.\n\n");  // kept as written
    std::string l = log();
    EXPECT_NE(l.find("  #name for nation 0\n"), std::string::npos);
    EXPECT_NE(l.find("  #epithet for nation 0\n"), std::string::npos);

    // The keys take the era and the name as they are at that point.
    apply("#selectnation 1\n#descr \"Before.\"\n#era 1\n#name \"Renamed\"\n#descr \"After.\"\n#end\n");
    // Otherland begins in era 2. The first text is filed under that era and the old name, and the
    // second under era 1 and the new name.
    EXPECT_STREQ(descr[getdscr("era%d %s", 2, "Otherland")], "Before.");
    EXPECT_STREQ(descr[getdscr("era%d %s", 1, "Renamed")], "After.");

    // Colours need all three numbers; eras 1..3.
    apply("#selectnation 1\n#color 0.1 0.2\n#era 0\n#era 4\n#end\n");
    // Two numbers change no part of the colour, not even the first, and the eras 0 and 4 leave the
    // 2 of the content.
    EXPECT_FLOAT_EQ(nation[1].color[0], 0.5f);
    EXPECT_EQ(nation[1].era, 2);

    // Mod text is never a format.
    apply("#selectnation 1\n#name \"%n%s%d\"\n#descr \"%s%n\"\n#end\n");
    EXPECT_STREQ(nation[1].name, "%n%s%d");
    // The key is given here as finished text, with the percent signs of the name in it as written.
    EXPECT_STREQ(descr[finddescr(descr, MAXDESCR, "era2 %n%s%d")], "%s%n");
}

TEST_F(ModNations, NamingAnEmptyRowMakesANewNation)
{
    std::vector<int> before = modcontent::playable();
    EXPECT_EQ(before, (std::vector<int>{0, 1}));
    apply("#selectnation 70\n#end\n#selectnation 71\n#name \"Newland\"\n#end\n"
          "#selectnation 72\n#era 1\n#name \"Oldland\"\n#end\n#selectnation 73\n#name \"Lateland\"\n#era 3\n#end\n");
    // Selecting an empty row does not bring it into use; only a name does.
    EXPECT_EQ(nation[70].inuse, NATIONUNUSED);
    EXPECT_EQ(nation[71].inuse, 0);
    // A nation named without an era gets 2. An era set before the name survives the naming, as row
    // 72 shows, and one set after it replaces the 2, as in row 73.
    EXPECT_EQ(nation[71].era, 2);
    EXPECT_EQ(nation[72].era, 1);
    EXPECT_EQ(nation[73].era, 3);
    EXPECT_EQ(modcontent::playable(), (std::vector<int>{0, 1, 71, 72, 73}));
    EXPECT_STREQ(nation[71].filestem, "nation_71");
    // A mod without commands still restores the tables first, which removes the new nations again.
    apply("");
    EXPECT_EQ(modcontent::playable(), before);
}

TEST_F(ModNations, Flags)
{
    // The images themselves are the sprite service's; the commands log and
    // check their file names.
    apply("#indepflag \"indep.tga\"\n#selectnation 0\n#flag \"own.tga\"\n#end\n");
    std::string l = log();
    EXPECT_NE(l.find("  #indepflag indep.tga\n"), std::string::npos) << l;
    EXPECT_NE(l.find("  #flag own.tga\n"), std::string::npos) << l;
    // The second argument is the nation number plus one: 1 for nation 0 here, and 3 for nation 2
    // below.
    const char *own = replacementsprite(8, 1);
    ASSERT_NE(own, nullptr);
    EXPECT_NE(std::string(own).find("/own.tga"), std::string::npos);

    // An image outside the mod directory is refused and nothing is installed.
    apply("#selectnation 2\n#flag \"../../etc/x.tga\"\n#end\n");
    EXPECT_EQ(replacementsprite(8, 3), nullptr);
    EXPECT_NE(log().find("the image must be a file in the mod directory"), std::string::npos);
}

// The body is applied as a whole mod and must end the program with this message.
struct fatalcase {
    const char *body, *message;
};

TEST_F(ModNations, FaultsEndTheProgram)
{
    // Most bodies break one command by a missing, unknown or out-of-range argument. The case with
    // #descr alone before a #name shows that a missing text is not taken from the following line.
    // A start site must be given by name, so the number 6 fails although site 6 exists.
    static const fatalcase cases[] = {
        {"#selectnation 23\n", "Bad #selectnation command"},
        {"#selectnation 24\n", "Bad #selectnation command"},
        {"#selectnation 25\n", "Bad #selectnation command"},
        {"#selectnation 80\n", "Bad #selectnation command"},
        {"#selectnation -1\n", "Bad #selectnation command"},
        {"#selectnation\n", "Bad #selectnation command"},
        {"#indepflag\n", "#indepflag, no filename"},
        {"#selectnation 0\n#nametype 110\n", "#nametype cannot be used for nations"},
        {"#selectnation 0\n#name \"\"\n", "#name, empty name"},
        {"#selectnation 0\n#flag\n", "#flag, no filename"},
        {"#selectnation 0\n#descr \"\"\n", "bad #descr for nation"},
        {"#selectnation 0\n#descr\n#name \"Mended Land\"\n", "bad #descr for nation"},
        {"#selectnation 0\n#summary\n", "bad #summary for nation"},
        {"#selectnation 0\n#brief \"\"\n", "bad #brief for nation"},
        {"#selectnation 0\n#addrecunit 3000\n", "Bad #addrecunit command"},
        {"#selectnation 0\n#addrecunit\n", "Bad #addrecunit command"},
        {"#selectnation 0\n#addreccom \"Nobody\"\n", "Bad #addreccom command"},
        {"#selectnation 0\n#defcom1 -1\n", "Bad #defcom1 command"},
        {"#selectnation 0\n#defcom2 \"Nobody\"\n", "Bad #defcom2 command"},
        {"#selectnation 0\n#defunit1b 3000\n", "Bad #defunit1b command"},
        {"#selectnation 0\n#defunit1 -1\n", "Bad #defunit1 command"},
        {"#selectnation 0\n#defunit2b\n", "Bad #defunit2b command"},
        {"#selectnation 0\n#defunit2 3000\n", "Bad #defunit2 command"},
        {"#selectnation 0\n#startcom 3000\n", "Bad #startcom command"},
        {"#selectnation 0\n#startscout -1\n", "Bad #startscout command"},
        {"#selectnation 0\n#startunittype1 \"Nobody\"\n", "Bad #startunittype1 command"},
        {"#selectnation 0\n#startunittype2 3000\n", "Bad #startunittype command"},
        {"#selectnation 0\n#startsite 6\n", "bad #startsite"},
        {"#selectnation 0\n#startsite \"Nowhere\"\n", "Bad #startsite command"},
        // Inside a block a new selectnation is no command; after an end it is.
        {"#selectnation 0\n#end\n#selectnation 24\n", "Bad #selectnation command"},
    };
    // Each mod is applied in a child process, so the tables here stay as they were. The message is
    // escaped because the expected output is a regular expression.
    for (const fatalcase &c : cases)
        EXPECT_EXIT(apply(c.body), testing::ExitedWithCode(1), literal(c.message)) << c.body;
    // Inside a block the openers are not recognised.
    apply("#selectnation 0\n#selectnation 24\n#indepflag\n#end\n");
    // Both inner lines would be fatal outside a block. That the test gets this far shows they were
    // passed over, and the block still belongs to nation 0.
    EXPECT_STREQ(nation[0].name, "Testland");
}

}  // namespace
