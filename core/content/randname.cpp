/*
 * Picks a commander's name from the unit type number and its row in the monster table. randomname
 * takes the list from the row's name type attribute when that is above 99, else from listbyrow,
 * which starts at list 0 and lets later rules overwrite earlier ones. It then draws one entry of
 * the list, and a being with a fixed name may have the drawn one replaced. Because the row is read
 * at each call, changed hit points, size or flags can change the list.
 */
#include "core/content/randname.h"

#include <cstdint>
#include <cstring>

#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/namelist.h"
#include "core/base/rng.h"
#include "core/base/str.h"

namespace {

// A run of unit type numbers and the name list it selects. Related types lie
// in runs of numbers, so most of the choice is made by number.
struct typerun {
    // Both ends belong to the run, so a single type is written with the same number twice, as in
    // {88, 88, 1}.
    int16_t first, last;
    int8_t list;
};

// Runs by type number, applied in order; a later run overrides an earlier one
// (1162..1165 lies inside 1152..1165).
constexpr typerun rangelists[] = {
    {720, 735, 23},    {1189, 1194, 23}, {788, 808, 21},   {1551, 1555, 7},  {876, 899, 26},
    {1116, 1147, 29},  {1318, 1337, 29}, {1152, 1165, 31}, {1162, 1165, 32}, {1238, 1277, 34},
    {1311, 1317, 34},  {1390, 1399, 34}, {1427, 1436, 34}, {1167, 1169, 36}, {1176, 1185, 36},
    {1204, 1223, 37},  {1279, 1289, 11}, {1502, 1513, 15}, {1100, 1115, 6},
};

// Types with a list of their own, whatever their row says.
constexpr typerun fixedlists[] = {
    {88, 88, 1},       {304, 306, 1},    {372, 372, 1},    {446, 446, 1},    {449, 449, 1},
    {489, 489, 1},     {492, 492, 1},    {526, 526, 1},    {632, 632, 1},    {638, 638, 1},
    {983, 992, 1},     {1025, 1025, 1},

    {54, 54, 2},       {56, 56, 2},      {58, 58, 2},      {60, 60, 2},      {64, 66, 2},
    {212, 212, 2},     {658, 658, 2},    {848, 850, 2},    {856, 856, 2},    {1378, 1378, 2},

    {151, 154, 3},     {956, 956, 3},

    {70, 70, 4},       {113, 117, 4},    {240, 240, 4},    {325, 325, 4},    {377, 378, 4},
    {738, 740, 4},     {748, 749, 4},    {1012, 1019, 4},

    {0, 0, 6},         {5, 6, 6},        {37, 37, 6},      {41, 43, 6},      {52, 52, 6},
    {296, 296, 6},     {505, 506, 6},    {662, 671, 6},    {683, 689, 6},    {736, 737, 6},
    {761, 761, 6},     {763, 763, 6},    {765, 765, 6},    {830, 830, 6},    {1385, 1386, 6},

    {13, 13, 7},       {15, 15, 7},      {46, 46, 7},      {301, 301, 7},    {311, 311, 7},
    {371, 371, 7},     {746, 747, 7},    {775, 775, 7},    {1371, 1371, 7},

    {242, 242, 8},     {435, 435, 8},    {472, 472, 8},    {600, 601, 8},    {774, 774, 8},
    {1342, 1343, 8},

    {231, 232, 9},     {236, 236, 9},    {238, 238, 9},    {469, 470, 9},    {516, 516, 9},
    {561, 561, 9},     {661, 661, 9},    {709, 709, 9},    {812, 812, 9},    {961, 961, 9},
    {964, 964, 9},     {1230, 1230, 9},  {1232, 1233, 9},

    {237, 237, 10},    {359, 360, 10},   {430, 430, 10},   {562, 563, 10},   {627, 627, 10},
    {705, 705, 10},    {711, 711, 10},   {901, 901, 10},   {1226, 1228, 10}, {1231, 1231, 10},
    {1348, 1348, 10},

    {202, 203, 11},    {252, 252, 11},   {418, 418, 11},   {509, 509, 11},   {556, 556, 11},
    {951, 951, 11},    {1372, 1373, 11},

    {204, 204, 12},    {557, 557, 12},

    {320, 320, 13},    {392, 392, 13},   {464, 465, 13},   {543, 543, 13},   {603, 603, 13},
    {626, 626, 13},    {690, 693, 13},   {1364, 1366, 13}, {1384, 1384, 13}, {1387, 1387, 13},

    {148, 149, 14},    {222, 225, 14},   {440, 440, 14},   {607, 607, 14},   {744, 745, 14},
    {1029, 1033, 14},

    {263, 264, 15},    {284, 284, 15},   {323, 324, 15},   {422, 422, 15},   {500, 501, 15},
    {518, 519, 15},    {541, 541, 15},   {544, 544, 15},   {605, 605, 15},   {633, 633, 15},
    {784, 784, 15},    {786, 786, 15},   {837, 842, 15},   {844, 847, 15},   {853, 853, 15},
    {948, 948, 15},    {1083, 1085, 15}, {1224, 1224, 15}, {1229, 1229, 15},

    {280, 281, 16},    {401, 402, 16},   {785, 785, 16},   {855, 855, 16},   {913, 913, 16},
    {950, 950, 16},    {955, 955, 16},   {1379, 1379, 16},

    {138, 138, 19},    {249, 249, 19},   {255, 255, 19},   {261, 261, 19},   {343, 344, 19},
    {346, 357, 19},    {363, 364, 19},   {385, 385, 19},   {387, 387, 19},   {473, 473, 19},
    {485, 485, 19},    {507, 507, 19},   {588, 588, 19},   {592, 592, 19},   {606, 606, 19},
    {610, 610, 19},

    {334, 334, 20},    {394, 394, 20},   {510, 510, 20},   {609, 609, 20},   {1374, 1374, 20},

    {902, 905, 21},    {926, 927, 21},   {940, 941, 21},   {1338, 1338, 21}, {1345, 1345, 21},

    {813, 813, 22},    {958, 958, 23},   {1422, 1422, 24}, {891, 891, 25},   {946, 946, 25},
    {957, 957, 26},    {1346, 1346, 26}, {1350, 1351, 29},

    {1322, 1322, 30},  {1325, 1325, 30}, {1330, 1330, 30}, {1332, 1332, 30}, {1341, 1341, 30},
    {1344, 1344, 30},

    {1339, 1339, 34},  {367, 367, 35},   {369, 370, 35},   {1185, 1186, 35}, {1188, 1188, 36},
    {1225, 1225, 37},
};

// Lists that have a female counterpart; a female type on any other list
// draws from the general female list.
struct listpair {
    int8_t male, female;
};
// Read from male to female only: a female type on list 13 moves to 20, while one on list 9 has no
// pair and gets FEMALELIST.
constexpr listpair femalelists[] = {{11, 12}, {13, 20}, {15, 16}, {26, 25}, {34, 33}, {31, 32}};
constexpr int FEMALELIST = 19;
constexpr int FEMALEPRIESTLIST = 35;

// The unique beings of the world answer to one name only.
struct fixedname {
    int16_t mnr;
    const char *name;
};
constexpr fixedname fixednames[] = {
    {183, "Etimmu"},
    {305, "Buriol"},
    {306, "Nycafor"},
    {359, "Thalassa"},
    {446, "Pazuzu"},
    {469, "Grathmor"},
    {470, "Ullumbor"},
    {490, "Al Khazim"},
    {492, "Sunmaw"},
    {563, "Aerundis"},
    {621, "Eldhollow"},
    {631, "Pyrrhonax"},
    {651, "Ulmorrigath"},
    {810, "Belphegor"},
    {818, "Oravesh"},
    {819, "Kalthurin"},
    {820, "Ymbraxis"},
    {821, "Hjaldrun"},
    {822, "Skirvath"},
    {823, "Oskelmar"},
    {824, "Frethnir"},
    {825, "Velkaros"},
    {826, "Zarhoniel"},
    {827, "Quessamor"},
    {828, "Vrokhadun"},
    {829, "Ilmaresh"},
    {900, "Vessakh"},
    {906, "Durnakhal"},
    {907, "Morwaithe"},
    {908, "Liaveth"},
    {909, "Skorvald"},
    {910, "Ignarok"},
    {911, "Brontessa"},
    {912, "Nephelir"},
    {980, "Thornwald"},
    {1021, "Ulrich Patrifagus"},
    {1375, "Daevaspar"},
    {1376, "Ormaziel"},
    {1377, "Atarvash"},
    {1405, "Kharrubaal"},
    {1484, "Atlacoatl"},
    {1485, "Xiuhmetl"},
    {1486, "Tepeyoll"},
    {1487, "Chalmecatl"},
    {1492, "Sarveni"},
    {1493, "Ushanta"},
    {1494, "Mithraspen"},
};

bool inrun(const typerun &r, int mnr) { return mnr >= r.first && mnr <= r.last; }

// The value of attribute id in the type's own list (0 when absent).
int rowfx(const monsterrow &m, int id)
{
    // The first pair with the id wins, and an id 0 hides whatever stands behind it. A stored value
    // of 0 looks the same as an absent attribute.
    for (int i = 0; i < MONFX && m.fxid[i] != 0; i++)
        if (m.fxid[i] == id) return m.fxval[i];
    return 0;
}

// The list a type's own row and number point to, before its name type.
int listbyrow(int mnr)
{
    const monsterrow &m = monster[mnr];
    const uint32_t f = m.mflags;
    int list = 0;

    // From here each test that holds replaces the choice before it, so the order is the priority
    // and must be kept. A row numbered 2000 with clearmonster's defaults (hp 10, size 2, no flags)
    // passes no test and stays on list 0.
    if (m.hp == 13) list = 15;
    if (f & MF_COLDIMMUNE) list = 11;
    if (m.size == 4) list = 15;
    if (f & MF_HEAL) list = 9;
    if (f & (MF_AMPHIBIAN | MF_AQUATIC)) list = 17;
    if (f & MF_HEAT) list = 1;
    if (f & MF_ILLUSION) list = 15;
    if (f & MF_COLDBLOOD) list = 13;
    // Repeats the size rule for cold-immune types so that it beats the flags tested since: size 4
    // with MF_COLDIMMUNE and MF_HEAT goes through 11, 15 and 1 and ends at 15.
    if (m.size == 4 && (f & MF_COLDIMMUNE)) list = 15;
    if (rowfx(m, UFX_VOIDBEING) > 0) list = 17;

    // The loop does not stop at a match, so the last matching run counts: 1163 gets 31 and then
    // 32.
    for (const typerun &r : rangelists)
        if (inrun(r, mnr)) list = r.list;

    // Demon and undead override the number runs, and a type that is both counts as a demon.
    if (f & MF_DEMON)
        list = 40;
    else if (f & MF_UNDEAD)
        list = 5;
    // These numbers take list 7 even when demon or undead; 1083 is then caught by fixedlists below
    // and ends at 15.
    if (mnr >= 1070 && mnr <= 1083) list = 7;

    if (f & MF_FEMALE) {
        int female = FEMALELIST;
        // Compares with the list chosen so far, so this step has to follow the flag and number
        // rules: a female demon comes in on 40, which has no pair, and gets 19.
        for (const listpair &p : femalelists)
            if (p.male == list) female = p.female;
        list = female;
        if ((mnr >= 1170 && mnr <= 1175) || (mnr >= 346 && mnr <= 357)) list = FEMALEPRIESTLIST;
    }

    // Here the first match returns at once and overrides even the female lists. Type 1322 is given
    // 29 by rangelists, yet ends at 30.
    for (const typerun &r : fixedlists)
        if (inrun(r, mnr)) return r.list;
    return list;
}

const char *fixednameof(int mnr)
{
    for (const fixedname &n : fixednames)
        if (n.mnr == mnr) return n.name;
    return nullptr;
}

}  // namespace

void randomname(int mnr, char *dst)
{
    // Leaves dst an empty string if one of the checks below returns early.
    dst[0] = 0;
    if (mnr < 0 || mnr >= MAXMONSTER) {
        fatal("randomname: bad mtype");
        return;
    }
    const int nametype = rowfx(monster[mnr], UFX_NAMETYPE);
    // Name type 100 selects list 0 and 126 list 26; 150 gives 50, which the range check rejects.
    // At 99 or less, absent included, the row and number decide. A list chosen by name type also
    // switches the fixed name off at the end.
    const bool ownlist = nametype > 99;
    const int list = ownlist ? nametype - 100 : listbyrow(mnr);
    if (list < 0 || list >= NAMELISTS) {
        fatal("bad nametype");
        return;
    }

    const char *const *names = namelist[list];
    // Counts the names that can be drawn: up to the "end" entry, a null entry or 900, whichever
    // comes first. A list that nothing has filled gives 0 and is refused before the draw.
    int count = 0;
    while (count < NAMEDRAWMAX && names[count] && strcmp(names[count], "end") != 0) count++;
    if (count == 0) {
        fatal("randomname: no name");
        return;
    }
    strcpyn(dst, names[rnd(count)], PERSONALNAMELEN);

    // The draw above is made in any case, so that a unique being takes the
    // same share of the generator as any other commander.
    if (!ownlist)
        if (const char *fixed = fixednameof(mnr)) strcpyn(dst, fixed, PERSONALNAMELEN);
}
