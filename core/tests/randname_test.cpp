// Personal names: which list a unit type draws from, the draw itself, the
// fixed names of unique beings and the faults that end the program.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/namelist.h"
#include "core/content/randname.h"
#include "core/base/rng.h"

namespace {

// Every list holds the single name "listN", so the drawn name tells the list.
// The touched rows and the lists are put back afterwards.
class RandomName : public testing::Test {
protected:
    void SetUp() override
    {
        // The whole table is kept, since the tests clear rows all over it.
        savedmon.assign(monster, monster + MAXMONSTER);
        memcpy(savedlists, namelist, sizeof namelist);
        for (int l = 0; l < NAMELISTS; l++) {
            labels[l] = "list" + std::to_string(l);
            // The table holds bare pointers, so the strings in labels must stay unchanged while a
            // test runs.
            namelist[l][0] = labels[l].c_str();
            // The word "end" closes a list, which leaves exactly one name to draw.
            namelist[l][1] = "end";
        }
    }
    void TearDown() override
    {
        std::copy(savedmon.begin(), savedmon.end(), monster);
        // Runs before the fixture's members are destroyed, so no pointer into labels is left in
        // the table.
        memcpy(namelist, savedlists, sizeof namelist);
    }

    // A plain row: hp 10, size 2, no flags, no attributes.
    static monsterrow &row(int mnr)
    {
        // Clears the attributes as well, so this must come before addfx; calling it again is also
        // the way to drop an attribute set earlier.
        clearmonster(mnr, MONDEF_ALL);
        return monster[mnr];
    }
    // Appends in the first slot whose id is 0, which is where the list ends. The row must still
    // have a free slot, as nothing else stops the search.
    static void addfx(int mnr, int id, int value)
    {
        monsterrow &m = monster[mnr];
        int i = 0;
        while (m.fxid[i] != 0) i++;
        m.fxid[i] = int16_t(id);
        m.fxval[i] = value;
    }
    static std::string draw(int mnr)
    {
        char name[PERSONALNAMELEN];
        // The filler makes a missing terminator visible: the name would run on into the x's
        // instead of ending at a stray zero byte.
        memset(name, 'x', sizeof name);
        randomname(mnr, name);
        return name;
    }

    std::vector<monsterrow> savedmon;
    const char *savedlists[NAMELISTS][NAMELISTLEN];
    // Owns the text that the name lists point to during a test.
    std::string labels[NAMELISTS];
};

// Short forms that keep the case table readable; they are bits and can be joined with |.
constexpr uint32_t HEAL = MF_HEAL, COLD = MF_COLDIMMUNE, AMPH = MF_AMPHIBIAN, AQUA = MF_AQUATIC, HEAT = MF_HEAT,
                   ILLU = MF_ILLUSION, CBLOOD = MF_COLDBLOOD, DEMON = MF_DEMON, UNDEAD = MF_UNDEAD,
                   FEM = MF_FEMALE;

// The rules run in stages, a later one overriding an earlier: flags, size and attributes, runs of
// type numbers, demon or undead, the run from 1070, the female lists, lists of single types, and
// last the name type. Type 1240, for example, lies in the run 1238 to 1277 with list 34; as a
// female it gets list 33, and with name type 100 it gets list 0.
TEST_F(RandomName, ListChoiceFollowsTheRulesInOrder)
{
    const int plain = 1;     // no rule names type 1 by number
    const int modtype = 2500;
    struct Case {
        const char *what;
        // Hit points count only when exactly 13, and size only when exactly 4, as the neighbouring
        // values in the rows show.
        int mnr, hp, size;
        uint32_t flags;
        int nametype, voidbeing;  // attributes 251 and 277; 0 = absent
        // The female stage maps the list found so far: 11 to 12, 13 to 20, 15 to 16, 26 to 25, 31
        // to 32 and 34 to 33, the other lists tried here to 19. Types 1170 to 1175 go to 35
        // instead. Size 4 with cold immunity outranks cold-blooded only as a pair: at size 2 the
        // same flags give 13 and not 15.
        int list;
    } cases[] = {
        {"nothing applies", plain, 10, 2, 0, 0, 0, 0},
        {"mod type, nothing applies", modtype, 10, 2, 0, 0, 0, 0},
        // flags, size and attributes: each later test overrides the earlier
        {"hp exactly 13", plain, 13, 2, 0, 0, 0, 15},
        {"hp 12", plain, 12, 2, 0, 0, 0, 0},
        {"hp 14", plain, 14, 2, 0, 0, 0, 0},
        {"cold immunity", plain, 10, 2, COLD, 0, 0, 11},
        {"cold immunity over hp 13", plain, 13, 2, COLD, 0, 0, 11},
        {"size 4", plain, 10, 4, 0, 0, 0, 15},
        {"size 5", plain, 10, 5, 0, 0, 0, 0},
        {"recuperation", plain, 10, 2, HEAL, 0, 0, 9},
        {"recuperation over size 4", plain, 10, 4, HEAL, 0, 0, 9},
        {"amphibian", plain, 10, 2, AMPH, 0, 0, 17},
        {"aquatic", plain, 10, 2, AQUA, 0, 0, 17},
        {"aquatic over recuperation", plain, 10, 2, AQUA | HEAL, 0, 0, 17},
        {"heat", plain, 10, 2, HEAT, 0, 0, 1},
        {"heat over aquatic", plain, 10, 2, HEAT | AQUA, 0, 0, 1},
        {"illusion", plain, 10, 2, ILLU, 0, 0, 15},
        {"illusion over heat", plain, 10, 2, ILLU | HEAT, 0, 0, 15},
        {"cold-blooded", plain, 10, 2, CBLOOD, 0, 0, 13},
        {"cold-blooded over illusion", plain, 10, 2, CBLOOD | ILLU, 0, 0, 13},
        {"size 4 and cold immunity over cold-blooded", plain, 10, 4, COLD | CBLOOD, 0, 0, 15},
        {"cold immunity and cold-blooded, size 2", plain, 10, 2, COLD | CBLOOD, 0, 0, 13},
        {"attribute 277", plain, 10, 2, 0, 0, 1, 17},
        {"attribute 277 over every flag", plain, 10, 4, COLD | CBLOOD | HEAT, 0, 3, 17},
        {"attribute 277 not above 0", plain, 10, 2, 0, 0, -1, 0},
        // runs of type numbers, each end of each run
        {"720", 720, 10, 2, 0, 0, 0, 23},
        {"735", 735, 10, 2, 0, 0, 0, 23},
        {"719 is in no run", 719, 10, 2, 0, 0, 0, 0},
        {"1189", 1189, 10, 2, 0, 0, 0, 23},
        {"1194", 1194, 10, 2, 0, 0, 0, 23},
        {"788", 788, 10, 2, 0, 0, 0, 21},
        {"808", 808, 10, 2, 0, 0, 0, 21},
        {"1551", 1551, 10, 2, 0, 0, 0, 7},
        {"1555", 1555, 10, 2, 0, 0, 0, 7},
        {"876", 876, 10, 2, 0, 0, 0, 26},
        {"899", 899, 10, 2, 0, 0, 0, 26},
        {"1116", 1116, 10, 2, 0, 0, 0, 29},
        {"1147", 1147, 10, 2, 0, 0, 0, 29},
        {"1318", 1318, 10, 2, 0, 0, 0, 29},
        {"1337", 1337, 10, 2, 0, 0, 0, 29},
        {"1152", 1152, 10, 2, 0, 0, 0, 31},
        {"1161", 1161, 10, 2, 0, 0, 0, 31},
        {"1162: the inner run wins", 1162, 10, 2, 0, 0, 0, 32},
        {"1165", 1165, 10, 2, 0, 0, 0, 32},
        {"1238", 1238, 10, 2, 0, 0, 0, 34},
        {"1277", 1277, 10, 2, 0, 0, 0, 34},
        {"1311", 1311, 10, 2, 0, 0, 0, 34},
        {"1317", 1317, 10, 2, 0, 0, 0, 34},
        {"1390", 1390, 10, 2, 0, 0, 0, 34},
        {"1399", 1399, 10, 2, 0, 0, 0, 34},
        {"1427", 1427, 10, 2, 0, 0, 0, 34},
        {"1436", 1436, 10, 2, 0, 0, 0, 34},
        {"1167", 1167, 10, 2, 0, 0, 0, 36},
        {"1169", 1169, 10, 2, 0, 0, 0, 36},
        {"1170 is in no run", 1170, 10, 2, 0, 0, 0, 0},
        {"1176", 1176, 10, 2, 0, 0, 0, 36},
        {"1184", 1184, 10, 2, 0, 0, 0, 36},
        {"1204", 1204, 10, 2, 0, 0, 0, 37},
        {"1223", 1223, 10, 2, 0, 0, 0, 37},
        {"1279", 1279, 10, 2, 0, 0, 0, 11},
        {"1289", 1289, 10, 2, 0, 0, 0, 11},
        {"1502", 1502, 10, 2, 0, 0, 0, 15},
        {"1513", 1513, 10, 2, 0, 0, 0, 15},
        {"1100", 1100, 10, 2, 0, 0, 0, 6},
        {"1115", 1115, 10, 2, 0, 0, 0, 6},
        {"a run overrides the flags", 720, 13, 4, HEAT | AQUA | CBLOOD, 0, 1, 23},
        // demons, the undead, and 1070..1083 after them
        {"demon", plain, 10, 2, DEMON, 0, 0, 40},
        {"demon before undead", plain, 10, 2, DEMON | UNDEAD, 0, 0, 40},
        {"undead", plain, 10, 2, UNDEAD, 0, 0, 5},
        {"undead over heat", plain, 10, 2, UNDEAD | HEAT, 0, 0, 5},
        {"undead over a run", 788, 10, 2, UNDEAD, 0, 0, 5},
        {"demon over a run", 1240, 10, 2, DEMON, 0, 0, 40},
        {"1070", 1070, 10, 2, 0, 0, 0, 7},
        {"1082", 1082, 10, 2, 0, 0, 0, 7},
        {"1069", 1069, 10, 2, 0, 0, 0, 0},
        {"1070 over demon", 1070, 10, 2, DEMON, 0, 0, 7},
        // female types
        {"female of list 0", plain, 10, 2, FEM, 0, 0, 19},
        {"female of list 11", plain, 10, 2, FEM | COLD, 0, 0, 12},
        {"female of list 13", plain, 10, 2, FEM | CBLOOD, 0, 0, 20},
        {"female of list 15", plain, 10, 4, FEM, 0, 0, 16},
        {"female of list 26", 876, 10, 2, FEM, 0, 0, 25},
        {"female of list 34", 1240, 10, 2, FEM, 0, 0, 33},
        {"female of list 31", 1152, 10, 2, FEM, 0, 0, 32},
        {"female of list 32 (not a male list)", 1162, 10, 2, FEM, 0, 0, 19},
        {"female of list 9", plain, 10, 2, FEM | HEAL, 0, 0, 19},
        {"female of list 17", plain, 10, 2, FEM | AQUA, 0, 0, 19},
        {"female of list 1", plain, 10, 2, FEM | HEAT, 0, 0, 19},
        {"female demon", plain, 10, 2, FEM | DEMON, 0, 0, 19},
        {"female undead", plain, 10, 2, FEM | UNDEAD, 0, 0, 19},
        {"female of list 7", 1070, 10, 2, FEM, 0, 0, 19},
        {"female 1170", 1170, 10, 2, FEM, 0, 0, 35},
        {"female 1175", 1175, 10, 2, FEM | COLD, 0, 0, 35},
        {"female 1176 is no priestess", 1176, 10, 2, FEM, 0, 0, 19},
        {"male 1175", 1175, 10, 2, 0, 0, 0, 0},
        {"female 346: its own list comes last", 346, 10, 2, FEM, 0, 0, 19},
        {"female 357: its own list comes last", 357, 10, 2, FEM, 0, 0, 19},
        // lists of single types ignore every rule above
        {"own list 1", 88, 10, 2, FEM | DEMON, 0, 0, 1},
        {"own list 2", 1378, 13, 4, CBLOOD, 0, 0, 2},
        {"own list 3", 151, 10, 2, UNDEAD, 0, 0, 3},
        {"own list 4", 1019, 10, 2, FEM, 0, 0, 4},
        {"own list 6", 0, 10, 2, HEAT, 0, 0, 6},
        {"own list 7", 1371, 10, 2, AQUA, 0, 7, 7},
        {"own list 8", 601, 10, 2, FEM, 0, 0, 8},
        {"own list 9", 1233, 10, 2, DEMON, 0, 0, 9},
        {"own list 10", 1348, 10, 2, 0, 0, 0, 10},
        {"own list 11", 1373, 10, 2, FEM, 0, 0, 11},
        {"own list 12", 557, 10, 2, 0, 0, 0, 12},
        {"own list 13", 1387, 10, 2, HEAT, 0, 0, 13},
        {"own list 14", 1033, 10, 2, 0, 0, 0, 14},
        {"own list 15 inside 1070..1083", 1083, 10, 2, 0, 0, 0, 15},
        {"own list 16", 1379, 10, 2, 0, 0, 0, 16},
        {"own list 19", 610, 10, 2, 0, 0, 0, 19},
        {"own list 20", 1374, 10, 2, 0, 0, 0, 20},
        {"own list 21", 1345, 10, 2, 0, 0, 0, 21},
        {"own list 22", 813, 10, 2, 0, 0, 0, 22},
        {"own list 23", 958, 10, 2, 0, 0, 0, 23},
        {"own list 24", 1422, 10, 2, 0, 0, 0, 24},
        {"own list 25", 946, 10, 2, 0, 0, 0, 25},
        {"own list 26", 1346, 10, 2, FEM, 0, 0, 26},
        {"own list 29", 1351, 10, 2, 0, 0, 0, 29},
        {"own list 30", 1344, 10, 2, 0, 0, 0, 30},
        {"own list 34", 1339, 10, 2, FEM, 0, 0, 34},
        {"own list 35 inside a run", 1185, 10, 2, 0, 0, 0, 35},
        {"own list 35", 370, 10, 2, 0, 0, 0, 35},
        {"own list 36", 1188, 10, 2, 0, 0, 0, 36},
        {"own list 37", 1225, 10, 2, 0, 0, 0, 37},
        // the name type attribute overrides everything
        {"name type 105", modtype, 13, 4, FEM | DEMON | COLD, 105, 1, 5},
        {"name type 105 over an own list", 88, 10, 2, 0, 105, 0, 5},
        {"name type 100", 1240, 10, 2, FEM, 100, 0, 0},
        {"name type 149", plain, 10, 2, 0, 149, 0, 49},
        {"name type 99 is no name type", plain, 10, 2, HEAT, 99, 0, 1},
        {"name type 5 is no name type", plain, 10, 2, 0, 5, 0, 0},
    };
    for (const Case &c : cases) {
        // Type 1 serves many cases, so its row has to start from scratch each time.
        monsterrow &m = row(c.mnr);
        m.hp = int16_t(c.hp);
        m.size = int16_t(c.size);
        m.mflags = c.flags;
        // Zero adds nothing, but a negative value is added: the case with -1 needs the attribute
        // present to show that only values above 0 count.
        if (c.nametype) addfx(c.mnr, UFX_NAMETYPE, c.nametype);
        if (c.voidbeing) addfx(c.mnr, UFX_VOIDBEING, c.voidbeing);
        // With one name per list the random draw has no influence, so the text alone tells which
        // list was chosen.
        EXPECT_EQ(draw(c.mnr), "list" + std::to_string(c.list)) << c.what << " (type " << c.mnr << ")";
    }
}

// An attribute is found anywhere in the type's list, and not after its end.
TEST_F(RandomName, AttributesAreReadFromTheWholeListUpToItsEnd)
{
    const int t = 2001;
    row(t);
    addfx(t, UFX_FEAR, 5);
    addfx(t, UFX_STEALTH, 20);
    // Lands in the third slot, behind two unrelated attributes; the list number is the value less
    // 100, so 112 means list 12.
    addfx(t, UFX_NAMETYPE, 112);
    EXPECT_EQ(draw(t), "list12");

    row(t);
    addfx(t, UFX_FEAR, 5);
    // Slot 0 is used and slot 1 holds the 0 that ends the list, so slot 2 must be ignored. It is
    // written directly because addfx would have filled slot 1.
    monster[t].fxid[2] = UFX_NAMETYPE;  // behind the end of the list
    monster[t].fxval[2] = 112;
    EXPECT_EQ(draw(t), "list0");

    row(t);
    // Leaves a single free slot. Once that is taken no 0 ends the list, and reading has to stop at
    // the table's width, yet not before the last slot.
    for (int i = 0; i < MONFX - 1; i++) addfx(t, UFX_FEAR, 1);
    addfx(t, UFX_VOIDBEING, 1);  // in the last slot
    EXPECT_EQ(draw(t), "list17");
}

// A list longer than 900 names takes part only with its first 900. The position drawn must be
// exactly what the generator gives for that count, so a change in how the draw is made shows up
// here even if the names still look random.
TEST_F(RandomName, DrawsAtTheGeneratorsIndexAmongTheFirst900)
{
    struct Case {
        int names, drawn;  // names in the list, names that take part
    } cases[] = {{1, 1}, {5, 5}, {899, 899}, {900, 900}, {901, 900}, {1421, 900}, {1499, 900}};
    // Filled completely before any pointer is taken, since growing the vector later would move the
    // strings.
    std::vector<std::string> store(NAMELISTLEN);
    for (int i = 0; i < NAMELISTLEN; i++) store[i] = "n" + std::to_string(i);
    const int t = 2002;
    row(t);
    addfx(t, UFX_NAMETYPE, 103);
    for (const Case &c : cases) {
        for (int i = 0; i < c.names; i++) namelist[3][i] = store[i].c_str();
        // The end mark needs a place of its own, so the number of names must stay below the length
        // of a list. Entries left behind it by another case are not reached.
        namelist[3][c.names] = "end";
        seedrnd(77);
        for (int k = 0; k < 300; k++) {
            // Looks at the coming number without using it up, so the draw on the next line
            // receives the same one.
            int expect = peekrnd(c.drawn);
            ASSERT_EQ(draw(t), store[expect]) << c.names << " names, draw " << k;
        }
    }
    // Draw for draw, a 1421-name list never yields a name past the 900th.
    int highest = 0;
    // List 3 still holds the 1499 names of the last case here, and a fixed seed gives the same
    // outcome in each run.
    seedrnd(3);
    // Dropping the leading "n" leaves the index. With 20000 draws among 900 names each is expected
    // about 22 times, so the last one allowed, 899, should turn up and prove that the limit is not
    // set too low either.
    for (int k = 0; k < 20000; k++) highest = std::max(highest, std::stoi(draw(t).substr(1)));
    EXPECT_EQ(highest, 899);
}

TEST_F(RandomName, LongNamesAreCutTo35Characters)
{
    // The lists keep only the pointer, so this string has to live through the draw; TearDown later
    // overwrites the pointer without reading it.
    const std::string longname(50, 'q');
    namelist[0][0] = longname.c_str();
    // A plain row falls through to list 0, where the long name was put.
    row(2003);
    EXPECT_EQ(draw(2003), std::string(35, 'q'));
}

TEST_F(RandomName, UniqueBeingsKeepTheirFixedNamesAndStillDraw)
{
    struct Case {
        int mnr;
        const char *name;
    } cases[] = {{490, "Al Khazim"}, {183, "Etimmu"}, {306, "Nycafor"},   {305, "Buriol"},
                 {359, "Thalassa"},  {446, "Pazuzu"}, {810, "Belphegor"}, {1021, "Ulrich Patrifagus"}};
    for (const Case &c : cases) {
        // By the general rules these flags would lead to list 19, so the fixed name must win over
        // them.
        row(c.mnr).mflags = FEM | DEMON;
        seedrnd(11);
        EXPECT_EQ(draw(c.mnr), c.name) << c.mnr;
        // Shows where the generator stands after the draw. The second pass replaces the draw by a
        // single rnd(1), matching the one name in the list, and must reach the same number. A
        // fixed name that skipped its draw would shift all random results after it.
        const int after = rnd(1 << 20);
        seedrnd(11);
        rnd(1);
        EXPECT_EQ(rnd(1 << 20), after) << c.mnr << ": the draw consumes one number";

        // A name type of its own gives the being a drawn name instead.
        addfx(c.mnr, UFX_NAMETYPE, 104);
        // Name type 104 means list 4, and it outranks the fixed name.
        EXPECT_EQ(draw(c.mnr), "list4") << c.mnr;
        // A name type of 99 or less is none.
        row(c.mnr);
        // The range of name types begins at 100, so this is the highest value that must have no
        // effect.
        addfx(c.mnr, UFX_NAMETYPE, 99);
        EXPECT_EQ(draw(c.mnr), c.name) << c.mnr;
    }
}

// An empty list is fatal even for a being with a fixed name: the draw comes first.
TEST_F(RandomName, FaultsEndTheProgram)
{
    struct Case {
        const char *what;
        // Name type 149 still selects list 49 in the table further up, so 150 is the first value
        // beyond the range.
        int mnr, nametype;
        int emptylist;  // -1 none
        const char *message;
    } cases[] = {
        {"type below the table", -1, 0, -1, "randomname: bad mtype"},
        {"type past the table", MAXMONSTER, 0, -1, "randomname: bad mtype"},
        {"name type 150", 2004, 150, -1, "bad nametype"},
        {"name type 1000", 2004, 1000, -1, "bad nametype"},
        {"empty list 27", 2004, 127, 27, "randomname: no name"},
        {"empty list of a demon", 2004, 0, 40, "randomname: no name"},
        {"empty list of a unique being", 490, 0, 0, "randomname: no name"},
    };
    for (const Case &c : cases) {
        // A number outside the table has no row to prepare, and clearing one would write beyond
        // the array.
        if (c.mnr >= 0 && c.mnr < MAXMONSTER) {
            row(c.mnr);
            if (c.nametype) addfx(c.mnr, UFX_NAMETYPE, c.nametype);
            // A demon without other marks draws from list 40, so that is the list its case
            // empties. Type 490 needs no flag, as it falls to list 0.
            if (c.emptylist == 40) monster[c.mnr].mflags = DEMON;
        }
        if (c.emptylist >= 0) namelist[c.emptylist][0] = "end";
        // The draw runs in a child process, so its exit ends only that child, and the message is
        // matched against the child's error output. The newlines in the pattern require the
        // message to stand on a line of its own.
        EXPECT_EXIT(draw(c.mnr), testing::ExitedWithCode(1), std::string("\n") + c.message + "\n") << c.what;
        // The list was emptied in the parent process, so it has to be refilled here or the
        // following cases would meet it empty.
        if (c.emptylist >= 0) namelist[c.emptylist][0] = labels[c.emptylist].c_str();
    }
}

// A list that was never filled (no "end" at all) has no names.
TEST_F(RandomName, UnfilledListHasNoNames)
{
    // Only the first entry is null and the "end" behind it remains, so the count must stop at the
    // null pointer and not compare it as text or step over it.
    namelist[45][0] = nullptr;
    row(2005);
    addfx(2005, UFX_NAMETYPE, 145);
    EXPECT_EXIT(draw(2005), testing::ExitedWithCode(1), "randomname: no name");
}

}  // namespace
