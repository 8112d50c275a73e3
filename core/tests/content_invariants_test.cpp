// Invariants of the built-in content as a whole: the end rows and markers,
// the rows the game's rules name by number, and that every row the content
// refers to exists, has a name and can take part in the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/content/armor.h"
#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/namelist.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/base/str.h"
#include "core/content/weapon.h"
#include "core/state/gamelists.h"

namespace {

class BuiltinContent : public ::testing::Test {
protected:
    // gtest runs this once before the first test of the suite, so the tests share one loaded set
    // of global tables. A test that changes a row has to put it back, as BrokenAttributesAreNamed
    // does through keeptables.
    static void SetUpTestSuite() { loadcontent(); }
};

// A null pointer and an empty string both count as no name, which is how the checks below
// recognise a row that is not in use.
bool named(const char *s) { return s && s[0]; }

// Row 0 is the "no one" placeholder and MONSTEREND the end row, so neither is accepted. The range
// is tested before the row is read, so a check can pass in whatever number a content row holds,
// negative ones included. The four functions below work the same way without the hit points.
bool monok(int m) { return m > 0 && m < MONSTEREND && named(monster[m].name) && monster[m].hp >= 1; }
bool wpnok(int w) { return w > 0 && w < WEAPONEND && named(weapon[w].name); }
bool armok(int a) { return a > 0 && a < ARMOREND && named(armor[a].name); }
bool siteok(int s) { return s > 0 && s < SITEEND && named(site[s].name); }
bool spellok(int s) { return s > 0 && s < SPELLEND && named(spell[s].name); }

int spellbyname(const char *name)
{
    // The first match from the bottom of the table wins, without regard to case.
    // EveryReferenceHolds uses this to find duplicates: for the second of two equal names the
    // result is the lower row and not its own.
    for (int i = 0; i < SPELLEND; i++)
        if (named(spell[i].name) && nocasecmp(spell[i].name, name) == 0) return i;
    return -1;
}

bool hasdescr(const char *const *table, int size, const char *key)
{
    // Keys stand in the table with a colon in front, so the key "fortcost" is looked for as
    // ":fortcost". The search ends at size, at a null entry or at ":end", whichever comes first.
    std::string k = std::string(":") + key;
    for (int i = 0; i < size && table[i] && nocasecmp(table[i], ":end") != 0; i++)
        if (nocasecmp(table[i], k.c_str()) == 0) return true;
    return false;
}

// What is wrong with an attribute whose value names a row, or "".
std::string valueproblem(fxvocab v, int id, int value)
{
    // An id has a meaning only within its vocabulary: 139 is summon1 for a unit type and hero1 for
    // a nation, so the same pair can be right in one table and wrong in another.
    const fxname *w = findfxid(v, id);
    if (!w) return "unknown id " + std::to_string(id);
    // monattr and natkey return 0 for an attribute that is absent, so a stored 0 could not be told
    // from a missing one.
    if (value == 0) return std::string(w->name) + " with value 0";
    switch (w->kind) {
    case FXV_MON:
        if (!monok(value)) return std::string(w->name) + " names no unit type: " + std::to_string(value);
        break;
    case FXV_WPN:
        if (!wpnok(value)) return std::string(w->name) + " names no weapon: " + std::to_string(value);
        break;
    case FXV_SITE:
        if (!siteok(value)) return std::string(w->name) + " names no site: " + std::to_string(value);
        break;
    case FXV_SPELL:
        if (!spellok(value)) return std::string(w->name) + " names no spell: " + std::to_string(value);
        break;
    case FXV_NATION:
        // Nations are stored with 100 added, so 100 stands for nation 0 and 125 for nation 25. The
        // range test comes first and keeps the index value - 100 inside the table.
        if (value < 100 || value >= 100 + NATIONS || !named(nation[value - 100].name))
            return std::string(w->name) + " names no nation: " + std::to_string(value);
        break;
    case FXV_NUM: break;
    }
    return "";
}

TEST_F(BuiltinContent, EndRowsAndMarkers)
{
    EXPECT_STREQ(monster[MONSTEREND].name, "end");
    EXPECT_EQ(monster[MONSTEREND].sprite, -1);
    // monsterend() and its counterparts have to agree with the constants, since the loops in these
    // tests use the constants as their bounds.
    EXPECT_EQ(monsterend(), MONSTEREND);
    EXPECT_EQ(weapon[WEAPONEND].dmg, ENDDMG);
    EXPECT_EQ(weaponend(), WEAPONEND);
    EXPECT_EQ(armor[ARMOREND].def, ENDDEF);
    EXPECT_EQ(armorend(), ARMOREND);
    EXPECT_EQ(item[0].constlevel, ITEMNONE);
    EXPECT_EQ(item[ITEMEND].constlevel, ITEMENDLEVEL);
    EXPECT_EQ(itemend(), ITEMEND);
    EXPECT_EQ(site[SITEEND].path, ENDPATH);
    EXPECT_EQ(siteend(), SITEEND);
    EXPECT_STREQ(spell[SPELLEND].name, "end");
    EXPECT_EQ(spell[SPELLEND].school, SCH_NONE);
    EXPECT_EQ(spell[SPELLEND].researchlevel, -1);
    EXPECT_EQ(spell[SPELLEND].effect, EFF_END);
    // EFF_END marks the end row, so a spell in front of it with the same effect could be taken for
    // the end.
    for (int i = 0; i < SPELLEND; i++) EXPECT_NE(spell[i].effect, EFF_END) << i;
    EXPECT_STREQ(fort[FORTS].name, "");
    EXPECT_EQ(fort[FORTS].pic, -1);
    // The slots from NATIONS up to MAXNATION hold no nation, yet they are well formed: the
    // separator followed at once by the end makes both recruitment lists empty, and the file stem
    // is built from the slot's number.
    for (int n = NATIONS; n < MAXNATION; n++) {
        EXPECT_EQ(nation[n].inuse, NATIONUNUSED) << n;
        EXPECT_EQ(std::string(nation[n].filestem), "nation_" + std::to_string(n));
        EXPECT_EQ(nation[n].rec[0], REC_COMS);
        EXPECT_EQ(nation[n].rec[1], REC_END);
    }
    EXPECT_STREQ(descr[0], "no description available");
    EXPECT_STREQ(spelldescr[0], "no description available");
}

TEST_F(BuiltinContent, PlaceholderRows)
{
    // Row 0 stands for none, so a reference of 0 names nothing real. Checks such as monok reject
    // it for that reason.
    EXPECT_STREQ(monster[0].name, "no one");
    EXPECT_STREQ(weapon[0].name, "Nothing");
    EXPECT_STREQ(armor[0].name, "Nothing");
    EXPECT_STREQ(item[0].name, "No Item");
    EXPECT_STREQ(fort[0].name, "None");
}

// Compares sample rows field by field. The reference checks further down could accept a row whose
// columns are shifted, as long as the numbers in it still name something.
TEST_F(BuiltinContent, TellingRows)
{
    const monsterrow &l = monster[1];
    EXPECT_STREQ(l.name, "Legionnaire");
    // The two arrays are matched by position, so the index printed on a failure tells the field: 4
    // is hp and 13 is gcost.
    const int stats[] = {l.sprite, l.ap, l.mapmove, l.size, l.hp, l.prot, l.str, l.enc, l.prec, l.att, l.def, l.mr,
                         l.mor, l.gcost, l.rcost};
    const int want[] = {78, 12, 2, 2, 10, 0, 10, 3, 10, 10, 10, 10, 10, 10, 1};
    for (int i = 0; i < 15; i++) EXPECT_EQ(stats[i], want[i]) << i;
    EXPECT_EQ(l.weapons[0], name2wpn("Spear"));
    EXPECT_EQ(l.weapons[1], name2wpn("Javelin"));
    EXPECT_EQ(l.weapons[2], 0);
    EXPECT_EQ(l.armors[0], name2armor("Ring Mail Hauberk"));
    EXPECT_EQ(l.armors[1], name2armor("Iron Cap"));
    EXPECT_EQ(l.armors[2], name2armor("Tower Shield"));
    EXPECT_EQ(l.fxid[0], 0);
    EXPECT_EQ(l.mflags, 0u);
    EXPECT_EQ(l.mflags2, 0u);

    const weaponrow &sp = weapon[1];
    EXPECT_STREQ(sp.name, "Spear");
    EXPECT_EQ(sp.dmg, 3);
    EXPECT_EQ(sp.att, 0);
    EXPECT_EQ(sp.def, 0);
    EXPECT_EQ(sp.dt, 2);
    EXPECT_EQ(sp.len, 4);
    EXPECT_EQ(sp.range, 0);
    EXPECT_EQ(sp.nratt, 1);
    EXPECT_EQ(sp.ammo, 0);
    EXPECT_EQ(sp.wflags, (1u << 0) | (1u << 21));
    EXPECT_EQ(sp.sound, 12);
    EXPECT_EQ(sp.rcost, 1);
    EXPECT_EQ(sp.fxid[0], 266);
    EXPECT_EQ(sp.fxval[0], 1);
    const weaponrow &jv = weapon[21];
    EXPECT_STREQ(jv.name, "Javelin");
    EXPECT_EQ(jv.att, -2);
    EXPECT_EQ(jv.len, 0);
    EXPECT_EQ(jv.range, -1);
    EXPECT_EQ(jv.ammo, 2);
    EXPECT_EQ(jv.flyspr, 110);
    EXPECT_EQ(jv.flyframes, 1);

    const armorrow &sh = armor[2];
    EXPECT_STREQ(sh.name, "Shield");
    EXPECT_EQ(sh.prot[0].loc, 5);
    EXPECT_EQ(sh.prot[0].val, 15);
    EXPECT_EQ(sh.prot[1].loc, 0);
    EXPECT_EQ(sh.def, 3);
    EXPECT_EQ(sh.enc, 1);
    EXPECT_EQ(sh.type, 4);
    EXPECT_EQ(sh.rcost, 2);
    EXPECT_EQ(sh.fxid[0], 269);
    EXPECT_EQ(sh.fxval[0], 1);
    const armorrow &lc = armor[5];
    EXPECT_STREQ(lc.name, "Leather Cuirass");
    // Protection is a list of location and value pairs that ends at location 0. The Shield above
    // has a single pair, 5 and 15, before its end.
    const int prot[][2] = {{2, 8}, {3, 4}, {4, 4}, {0, 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(lc.prot[i].loc, prot[i][0]) << i;
        EXPECT_EQ(lc.prot[i].val, prot[i][1]) << i;
    }
    EXPECT_EQ(lc.type, 5);

    const itemrow &fs = item[2];
    EXPECT_STREQ(fs.name, "Fire Sword");
    EXPECT_EQ(fs.constlevel, 0);
    EXPECT_EQ(fs.mainpath, PATH_FIRE);
    EXPECT_EQ(fs.mainlevel, 1);
    EXPECT_EQ(fs.secondarypath, -1);
    EXPECT_EQ(fs.type, 1);
    EXPECT_EQ(fs.wpn, name2wpn("Fire Sword"));
    // Without this the comparison above could pass with 0 on both sides.
    EXPECT_GT(fs.wpn, 0);

    const siterow &tw = site[6];
    EXPECT_STREQ(tw.name, "Tower of Avalon");
    EXPECT_EQ(tw.path, PATH_NATURE);
    EXPECT_EQ(tw.level, 0);
    EXPECT_EQ(tw.rarity, 5);
    // An id may stand more than once in a list: 30 occurs here with 151 and with 153. The pair 0,
    // 0 is the end.
    const int kinds[][2] = {{30, 151}, {30, 153}, {2, 2}, {0, 0}};
    for (int i = 0; i < 4; i++) {
        EXPECT_EQ(tw.fxid[i], kinds[i][0]) << i;
        EXPECT_EQ(tw.fxval[i], kinds[i][1]) << i;
    }

    const spellrow &hd = spell[100];
    EXPECT_STREQ(hd.name, "Hand of Dust");
    EXPECT_EQ(hd.school, 1);
    EXPECT_EQ(hd.researchlevel, 0);
    EXPECT_EQ(hd.path[0], PATH_DEATH);
    EXPECT_EQ(hd.pathlevel[0], 1);
    // -1 means that there is no second path. 0 could not serve for this, as the path numbers start
    // at 0.
    EXPECT_EQ(hd.path[1], -1);
    EXPECT_EQ(hd.fatiguecost, 10);
    EXPECT_EQ(hd.effect, 2);
    EXPECT_EQ(hd.range, 1);
    EXPECT_EQ(hd.damage, 1005);
    EXPECT_EQ(hd.nreff, 1);
    EXPECT_EQ(hd.flightspr, -1);
    EXPECT_EQ(hd.explspr, 165);
    EXPECT_EQ(hd.explframes, 3);

    const nationrow &arc = nation[0];
    EXPECT_STREQ(arc.name, "Arcoscephale");
    EXPECT_STREQ(arc.epithet, "Golden Era");
    EXPECT_STREQ(arc.shortname, "Arc");
    EXPECT_EQ(arc.era, ERA_EARLY);
    int units = 0, coms = 0, k = 0;
    while (arc.rec[k] != REC_COMS) units++, k++;
    // The count of units stops on REC_COMS. The first k++ steps over that separator, and the
    // commanders are then counted up to REC_END.
    for (k++; arc.rec[k] != REC_END; k++) coms++;
    EXPECT_EQ(units, 7);
    EXPECT_EQ(coms, 7);
    std::set<int> keys;
    // Only the presence of the keys is tested here; what their values name is checked in Nations
    // and in valueproblems.
    for (int i = 0; i < NATFX && arc.fxid[i]; i++) keys.insert(arc.fxid[i]);
    for (int key : {LFX_STARTCOM, LFX_STARTUNITTYPE1, LFX_STARTSCOUT, LFX_DEFCOM1, LFX_DEFUNIT1, LFX_STARTFORT,
                    LFX_STARTSITE})
        EXPECT_TRUE(keys.count(key)) << key;
}

// Rows the game's rules name by number, with the names the rules give them.
const std::pair<int, const char *> pinnedmonsters[] = {
    {0, "no one"},           {1, "Legionnaire"},         {91, "Hydra"},
    {138, "Gorgon"},         {186, "Longdead Velite"},   {187, "Longdead Legionnaire"},
    {191, "Longdead"},       {192, "Longdead"},          {193, "Longdead"},
    {194, "Longdead"},       {195, "Longdead"},          {196, "Longdead"},
    {197, "Soulless"},       {198, "Ghoul"},             {202, "Caelian Seraph"},
    {203, "High Seraph"},    {204, "Seraphine"},         {305, "Arch Devils"},
    {306, "Ice Devils"},     {315, "Soulless Giant"},    {316, "Longdead Giant"},
    {317, "Soulless of Caelum"}, {318, "Soulless of Atlantis"}, {319, "Soulless of C'tis"},
    {320, "Saurolich"},      {359, "Queen of the Sea"},  {438, "Kraken"},
    {446, "Lord of the Plague Wind"}, {462, "Manticore"}, {469, "King of Mountains"},
    {470, "Father Illearth"}, {490, "Djinn"},            {492, "Heliophagi"},
    {521, "Abomination"},    {563, "Queen of Storms"},   {606, "Great Mother"},
    {608, "Phoenix"},        {621, "Treelord"},          {631, "King of Flames"},
    {652, "Void Lord"},      {655, "Scorpion King"},     {719, "Hydra Hatchling"},
    {766, "Hydra"},          {767, "Hydra Hatchling"},   {780, "Lord of the Hunt"},
    {810, "Lord of Hell"},   {818, "Heliophagi"},        {819, "Heliophagi"},
    {820, "Heliophagi"},     {821, "Ice Devils"},        {825, "Ice Devils"},
    {826, "Arch Devils"},    {829, "Arch Devils"},       {831, "Ice Elemental"},
    {900, "Lord of Corruption"}, {906, "King of Deeper Earth"}, {907, "Queen of the Deeps"},
    {908, "Queen of the Lake"}, {909, "King of Banefires"}, {910, "King of Magma"},
    {911, "Queen of Thunder"}, {912, "Queen of Clouds"}, {914, "Soulless Warrior"},
    {915, "Soulless Warrior"}, {964, "Lord of Fertility"}, {973, "Ancient Kraken"},
    {980, "Treelord"},       {981, "Dying Treelord"},    {1375, "Spentas"},
    {1376, "Spentas"},       {1377, "Spentas"},          {1405, "Goat Sun"},
    {1484, "Tlaloque"},      {1487, "Tlaloque"},         {1492, "Spentas"},
    {1494, "Spentas"},       {1539, "Ghost Mage"},       {1540, "Ghost Mage"},
    {1541, "Ghost Champion"}, {1657, "Longdead Triarius"}, {1658, "Longdead Principe"},
    {1715, "Pisacha"},       {1716, "Soulless Bandar"},  {1724, "Soulless Vanara"},
    {1731, "Soulless Markata"},
};

// Rows named by number whose names the rules leave to the content.
const int pinnedunnamed[] = {13,   22,   23,   151,  153,  183,  408,  409,  410,  411,  412,  413,  615,  616,
                             617,  618,  619,  832,  833,  834,  835,  836,  916,  917,  918,  919,  920,  921,
                             922,  1021, 1485, 1486, 1493, 1717, 1718, 1720, 1721, 1722, 1725, 1726, 1727, 1728,
                             1729, 1732, 30,   31,   34};

// Unit types the rules look up by name.
const char *const namedmonsters[] = {
    "Adept of Pyriphlegeton", "Ancient Presence", "Azure Initiate", "Azure Mage", "Bloodhenge Druid",
    "Circle Master", "Cloud Mage", "Conjurer", "Crystal Priestess", "Crystal Sorceress", "Cyclops", "Demilich",
    "Divine Mummy", "Druid", "Fire Lord", "Garnet Priestess", "Garnet Sorceress", "Harab Seraph",
    "Harvester of Sorrows", "Hydromancer", "Ice Druid", "Illusionist", "Jade Priestess", "Jade Sorceress",
    "Kappa Mage", "Lamia Queen", "Lich", "Mound Fiend", "Necromancer", "Onyx Priestess", "Onyx Sorceress",
    "Pyromancer", "Sea King", "Shadow Seer", "Shaman", "Sorceress", "Spectral Mage", "Starspawn", "Treelord",
    "Troll King", "Troll Mage", "Vampire Lord", "Warrior Mage", "Wight Mage", "Wind Master", "Wizard",
    "Militia", "Great Mother", "Lord of Fertility", "Lord of the Hunt", "Queen of the Sea"};

TEST_F(BuiltinContent, RowsTheRulesRelyOn)
{
    for (const auto &[row, name] : pinnedmonsters) EXPECT_STREQ(monster[row].name, name) << row;
    for (int row : pinnedunnamed) EXPECT_TRUE(monok(row)) << row;
    for (const char *name : namedmonsters) EXPECT_GT(name2mon(name), 0) << name;
    // Two rows are called Shaman, 170 and 321, and the lookup has to give 170. Unit names may
    // repeat, unlike the names of items, sites and spells, so a new row that reuses one of these
    // names could change what the rules get.
    EXPECT_EQ(name2mon("Shaman"), 170);
    EXPECT_EQ(name2mon("Militia"), 30);
    EXPECT_EQ(name2mon("Treelord"), 621);
    EXPECT_STREQ(monster[321].name, "Shaman");

    // The types a site and the rules recruit, summon or raise.
    EXPECT_TRUE(monster[204].mflags & MF_FEMALE);
    EXPECT_TRUE(monster[138].mflags & MF_FEMALE);
    // Rows 408 to 413 pair with the rows 423 higher, 831 to 836, so both runs have to stay whole
    // and in step.
    for (int m = 408; m <= 413; m++) EXPECT_TRUE(monok(m + 423)) << m;

    // Natural weapons the rules take away from some types, and what replaces them.
    const struct {
        int type, weapon;
    } losses[] = {{91, 30},  {766, 30},  {719, 30},  {767, 30},  {138, 38},  {438, 85},  {973, 85},
                  {462, 144}, {521, 63}, {608, 20},  {621, 240}, {980, 240}, {981, 240}, {652, 271}, {655, 273}};
    // Taking a weapon away has an effect only if the type carries it, so the number has to be in
    // one of its slots. Row 91, the Hydra, must hold weapon 30.
    for (const auto &l : losses) {
        bool has = false;
        for (int w : monster[l.type].weapons) has = has || w == l.weapon;
        EXPECT_TRUE(has) << l.type << " lacks weapon " << l.weapon;
    }
    const std::pair<int, const char *> weapons[] = {{0, "Nothing"}, {1, "Spear"}, {21, "Javelin"}, {92, "Fist"},
                                                    {346, "Useless Kick"}};
    for (const auto &[row, name] : weapons) EXPECT_STREQ(weapon[row].name, name) << row;
    for (int w : {20, 23, 30, 38, 63, 68, 71, 85, 144, 240, 271, 273, 358, 359}) EXPECT_TRUE(wpnok(w)) << w;
    for (const char *a : {"Iron Cap", "Ring Mail Hauberk", "Tower Shield"}) EXPECT_GT(name2armor(a), 0) << a;
    const itemrow &stone = item[name2item("alchemist's stone")];
    // The attribute is expected in the first slot, so putting another one in front of it fails
    // here even though the list still holds it.
    EXPECT_EQ(stone.fxid[0], UFX_ALCHEMY);
    EXPECT_GT(stone.fxval[0], 50);
    EXPECT_TRUE(named(item[1].name));

    const char *spells[] = {"Animate Skeleton", "Burning Hands", "Charge Body", "Cold Bolt", "Dust to Dust",
                            "Earth Might", "False Fetters", "Fire Darts", "Fire Resistance", "Fists of Iron",
                            "Flame Bolt", "Lightning Bolt", "Mind Burn", "Mistform", "Raise Dead",
                            "Resist Lightning", "Shocking Grasp", "Star Fires", "Summon Imp", "Vine Arrow",
                            "Water Strike", "Hand of Dust"};
    for (const char *s : spells) EXPECT_GT(spellbyname(s), 0) << s;
    // The ritual case in BrokenAttributesAreNamed also relies on row 100 being this battle spell.
    EXPECT_EQ(spellbyname("Hand of Dust"), 100);

    EXPECT_STREQ(nation[23].name, "Special Monsters");
    EXPECT_STREQ(nation[24].name, "Special Monsters");
    EXPECT_STREQ(nation[25].name, "Independents");
    EXPECT_TRUE(named(fort[1].name));
    EXPECT_NE(fort[1].buildable, FORT_NOBUILD);
}

TEST_F(BuiltinContent, EveryReferenceHolds)
{
    for (int m = 0; m < MONSTEREND; m++) {
        const monsterrow &r = monster[m];
        // Rows without a name are unused and are passed over. Unnamed items, sites and spells
        // further down still have to carry the value that keeps them out of random picks.
        if (!named(r.name)) continue;
        EXPECT_GE(r.hp, 1) << m;
        EXPECT_GE(r.size, 1) << m;
        EXPECT_LE(r.size, 6) << m;
        EXPECT_NE(r.sprite, -1) << m;
        bool ended = false;
        for (int w : r.weapons) {
            // A 0 ends the weapon list, so 1, 21, 0 is right and 1, 0, 21 is a fault. The armour
            // slots below may be empty in any position.
            if (w == 0) ended = true;
            else {
                EXPECT_FALSE(ended) << m << ": a weapon after the list's end";
                EXPECT_TRUE(wpnok(w)) << m << " " << r.name << ": weapon " << w;
            }
        }
        for (int a : r.armors)
            if (a) { EXPECT_TRUE(armok(a)) << m << " " << r.name << ": armour " << a; }
        for (int i = 0; i < MONFX && r.fxid[i]; i++)
            EXPECT_EQ(valueproblem(FXVOCAB_UNIT, r.fxid[i], r.fxval[i]), "") << m << " " << r.name;
        // If the attribute were present twice, the last value would be the one kept.
        int nt = 0;
        for (int i = 0; i < MONFX && r.fxid[i]; i++)
            if (r.fxid[i] == UFX_NAMETYPE) nt = r.fxval[i];
        if (nt) {
            // Name types are stored with 100 added, so 100 means name list 0. builtinnamelist has
            // to confirm that the list is filled, and NamesAndTexts checks that such a list holds
            // at least 20 names.
            EXPECT_GE(nt, 100) << m;
            EXPECT_TRUE(builtinnamelist(nt - 100)) << m << " draws names from an empty list";
        }
        // The magic-being group bit goes with the undead and the demons.
        if (r.mflags & (MF_UNDEAD | MF_DEMON)) { EXPECT_TRUE(r.mflags2 & MF2_UNHOLY) << m; }
    }
    for (int w = 0; w < WEAPONEND; w++) {
        const weaponrow &r = weapon[w];
        if (!named(r.name)) continue;
        // ENDDMG marks the end row, so a named weapon may not have it as its damage. ENDDEF plays
        // the same part for armour.
        EXPECT_NE(r.dmg, ENDDMG) << w;
        // A negative number refers to a weapon as well, so the sign is dropped before the row is
        // tested: -30 and 30 both mean weapon 30.
        if (r.secondaryeffect) {
            EXPECT_TRUE(wpnok(r.secondaryeffect < 0 ? -r.secondaryeffect : r.secondaryeffect)) << w;
        }
        for (int i = 0; i < WPNFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_UNIT, r.fxid[i], r.fxval[i]), "") << w;
    }
    for (int a = 0; a < ARMOREND; a++) {
        const armorrow &r = armor[a];
        if (!named(r.name)) continue;
        EXPECT_NE(r.def, ENDDEF) << a;
        for (int i = 0; i < ARMFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_UNIT, r.fxid[i], r.fxval[i]), "") << a;
    }
    // Row 0 is left out, since it has the name "No Item" but carries the level ITEMNONE instead of
    // a real one.
    for (int it = 1; it < ITEMEND; it++) {
        const itemrow &r = item[it];
        if (!named(r.name)) {
            // An unused row can never be forged or drawn.
            EXPECT_EQ(r.constlevel, ITEMUNUSED) << it;
            continue;
        }
        // One byte of NAMELEN is kept for the terminating zero.
        EXPECT_LE(strlen(r.name), size_t(NAMELEN - 1)) << it;
        EXPECT_LE(r.constlevel, 9) << it;
        if (r.wpn) { EXPECT_TRUE(wpnok(r.wpn)) << it; }
        if (r.arm) { EXPECT_TRUE(armok(r.arm)) << it; }
        // The spell names of an item must name spells: the battle looks them up and stops on a miss.
        if (named(r.spell1)) { EXPECT_GT(spellbyname(r.spell1), 0) << it; }
        if (named(r.spell2)) { EXPECT_GT(spellbyname(r.spell2), 0) << it; }
        for (int i = 0; i < ITEMFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_UNIT, r.fxid[i], r.fxval[i]), "") << it;
        // The lookup returns a single row, so of two items with the same name at least one fails
        // here. Sites and spells are checked in the same way.
        EXPECT_EQ(name2item(r.name), it) << "two items called " << r.name;
    }
    for (int s = 0; s < SITEEND; s++) {
        const siterow &r = site[s];
        if (!named(r.name)) {
            EXPECT_EQ(r.rarity, -1) << s << ": an unnamed site that random placement could draw";
            continue;
        }
        EXPECT_LE(r.path, 8) << s;
        for (int i = 0; i < SITEFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_LAND, r.fxid[i], r.fxval[i]), "") << s;
        EXPECT_EQ(sitename2nr(r.name), s) << "two sites called " << r.name;
    }
    for (int s = 0; s < SPELLEND; s++) {
        const spellrow &r = spell[s];
        if (!named(r.name)) {
            EXPECT_EQ(r.path[0], -1) << s << ": an unnamed spell that a spellbook could take";
            continue;
        }
        if (r.nextspell) { EXPECT_TRUE(spellok(r.nextspell)) << s; }
        // For effect 1 a positive damage is the number of the unit type to summon. Zero and
        // negative values are not tested as row numbers.
        if (r.effect == 1 && r.damage > 0) { EXPECT_TRUE(monok(r.damage)) << s << " summons a missing type"; }
        for (int i = 0; i < SPELLFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_SPELL, r.fxid[i], r.fxval[i]), "") << s;
        EXPECT_EQ(spellbyname(r.name), s) << "two spells called " << r.name;
        // Descriptions are found by the spell's name, so renaming a spell means renaming its key
        // in spelldescr.
        EXPECT_TRUE(hasdescr(spelldescr, MAXSPELLDESCR, r.name)) << r.name;
    }
}

TEST_F(BuiltinContent, Nations)
{
    // A people may come back under the same name in another era, so the pair of name and era has
    // to be unique. The file stem has to be unique by itself.
    std::set<std::pair<std::string, int>> nameera;
    std::set<std::string> stems;
    for (int n = 0; n < NATIONS; n++) {
        const nationrow &r = nation[n];
        // Fatal, because the name is made into a std::string further down, which must not be built
        // from a null pointer.
        ASSERT_TRUE(named(r.name)) << n;
        EXPECT_NE(r.inuse, NATIONUNUSED) << n;
        EXPECT_TRUE(named(r.filestem)) << n;
        EXPECT_TRUE(stems.insert(r.filestem).second) << "stem " << r.filestem << " twice";
        for (float c : r.color) {
            EXPECT_GE(c, 0.0f) << n;
            EXPECT_LE(c, 1.0f) << n;
        }
        // The list: unit types, the separator, commander types, the end, within the row.
        int k = 0, units = 0, coms = 0;
        // k runs through the list while units and coms count its two halves. The bound NATREC is
        // tested before the entry is read, so a list without its marker stops at the row's edge,
        // and the assertion after the loop reports it.
        for (; k < NATREC && r.rec[k] != REC_COMS; k++, units++) EXPECT_TRUE(monok(r.rec[k])) << n << " unit " << k;
        ASSERT_LT(k, NATREC) << n;
        for (k++; k < NATREC && r.rec[k] != REC_END; k++, coms++) EXPECT_TRUE(monok(r.rec[k])) << n << " com " << k;
        ASSERT_LT(k, NATREC) << n;
        for (int i = 0; i < NATFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_LAND, r.fxid[i], r.fxval[i]), "") << n;
        // A special nation has no era, no recruits and no attributes, so the checks after this
        // block do not apply to it.
        if (specialnation(n)) {
            EXPECT_EQ(r.era, 0) << n;
            EXPECT_EQ(units + coms, 0) << n;
            EXPECT_EQ(r.fxid[0], 0) << n;
            continue;
        }
        EXPECT_GE(r.era, ERA_EARLY) << n;
        EXPECT_LE(r.era, ERA_LATE) << n;
        EXPECT_TRUE(nameera.insert({r.name, r.era}).second) << r.name << " twice in one era";
        EXPECT_GE(units, 2) << n;
        EXPECT_GE(coms, 2) << n;

        // The flags are gathered in a pass of their own, because a fort key may stand in the list
        // before the keys that decide how it is judged.
        bool uw = false, special = false;
        int startcom = 0;
        for (int i = 0; i < NATFX && r.fxid[i]; i++) {
            uw = uw || (r.fxid[i] == LFX_UWNATION && r.fxval[i] > 0);
            special = special || (r.fxid[i] == LFX_SPECIALFORTS && r.fxval[i] > 0);
            if (r.fxid[i] == LFX_STARTCOM) startcom = r.fxval[i];
        }
        EXPECT_TRUE(monok(startcom)) << n << " has no start commander";
        for (int i = 0; i < NATFX && r.fxid[i]; i++) {
            int key = r.fxid[i];
            // The fort keys form one run of ids from LFX_DEFAULTFORT to LFX_STARTFORT, and what
            // lies outside it is passed over. An id placed inside this run is treated as a
            // fortress type.
            if (key < LFX_DEFAULTFORT || key > LFX_STARTFORT) continue;
            int f = r.fxval[i];
            ASSERT_TRUE(f >= 1 && f < FORTS && named(fort[f].name)) << n << " fort key " << key;
            if (special) { EXPECT_TRUE(fort[f].flags & FORT_SPECIAL) << n << " fort " << f; }
            // Water matters for the starting and the default fortress: an underwater nation may
            // not get one marked FORT_NOTUW, and another nation may not get one marked
            // FORT_UWONLY.
            if (key == LFX_STARTFORT || key == LFX_DEFAULTFORT) {
                if (uw) { EXPECT_FALSE(fort[f].flags & FORT_NOTUW) << n << " fort " << f; }
                else { EXPECT_FALSE(fort[f].flags & FORT_UWONLY) << n << " fort " << f; }
            }
        }
        // The texts are keyed by the era and the nation's row together, so changing either number
        // requires new keys in descr.
        for (const char *fmt : {"brief%d nation%d", "era%d nation%d", "summary%d nation%d"}) {
            char key[60];
            snprintf(key, sizeof key, fmt, r.era, n);
            EXPECT_TRUE(hasdescr(descr, MAXDESCR, key)) << key;
        }
    }
    // The era versions of one people, as the rules group them.
    const int groups[][4] = {{1, 28, 50, -1}, {9, 38, 59, -1}, {10, 39, 60, -1}, {17, 42, 63, -1},
                             {18, 43, 64, 68}, {21, 46, 66, -1}, {22, 47, 67, -1}};
    // The first three columns are the early, middle and late version. The fourth is a second late
    // version or -1 for none: 64 and 68 both follow 18 and 43.
    for (const auto &g : groups) {
        EXPECT_EQ(nation[g[0]].era, ERA_EARLY) << g[0];
        EXPECT_EQ(nation[g[1]].era, ERA_MIDDLE) << g[1];
        EXPECT_EQ(nation[g[2]].era, ERA_LATE) << g[2];
        if (g[3] >= 0) { EXPECT_EQ(nation[g[3]].era, ERA_LATE) << g[3]; }
    }
}

TEST_F(BuiltinContent, NamesAndTexts)
{
    for (int l = 0; l < NAMELISTS; l++) {
        int n = 0;
        // Counts the names in front of the "end" entry. The bound comes first, so that a list
        // without that entry is not read past its last slot.
        while (n < NAMELISTLEN && namelist[l][n] && strcmp(namelist[l][n], "end") != 0) {
            EXPECT_LE(strlen(namelist[l][n]), size_t(NAMELEN - 1)) << l;
            n++;
        }
        ASSERT_LT(n, NAMELISTLEN) << "list " << l << " has no end";
        // A list is either filled, with at least 20 names, or empty from the first slot on, and
        // builtinnamelist has to say which.
        if (builtinnamelist(l)) { EXPECT_GE(n, 20) << "list " << l; }
        else { EXPECT_EQ(n, 0) << "list " << l; }
    }
    for (int f = 0; f < FORTS; f++) {
        ASSERT_TRUE(named(fort[f].name)) << f;
        EXPECT_LE(strlen(fort[f].name), size_t(NAMELEN - 1)) << f;
        const char *map = fort[f].mapfile;
        ASSERT_TRUE(named(map)) << f;
        // Compares the last four characters, the extension.
        EXPECT_STREQ(map + strlen(map) - 4, ".d3m") << f;
    }
    for (const char *key : {"fortadmin", "fortsupply", "forttime", "fortcost", "fortdef", "start story 1",
                            "start story 2"})
        EXPECT_TRUE(hasdescr(descr, MAXDESCR, key)) << key;
    for (int n = 0; n < NATIONS; n++) EXPECT_LE(strlen(nation[n].epithet), size_t(NAMELEN - 1));
}

TEST_F(BuiltinContent, RandomChoicesFindRows)
{
    // Random gear draws items of construction levels 0..4.
    for (int level = 0; level <= 4; level++) {
        int n = 0;
        // The two tests together give 1 or 0, so n counts the named items of this level.
        for (int i = 1; i < ITEMEND; i++) n += item[i].constlevel == level && named(item[i].name);
        // Levels 0 to 2 need at least five items to choose from, levels 3 and 4 at least one.
        EXPECT_GE(n, level <= 2 ? 5 : 1) << "level " << level;
    }
    // Every path has a sight-level site of each random rarity.
    for (int path = 0; path <= 8; path++)
        for (int rarity = 0; rarity <= 2; rarity++) {
            bool found = false;
            for (int s = 1; s < SITEEND; s++)
                found = found || (site[s].path == path && site[s].rarity == rarity && site[s].level == 0);
            EXPECT_TRUE(found) << "path " << path << " rarity " << rarity;
        }
    // Every path has a first spell for the default spellbook, and there are holy spells.
    for (int path = 0; path < 8; path++) {
        // The loop stops at the first spell whose main path fits with a level of at least 1. If
        // there is none, first stays -1 and spellok rejects it.
        int first = -1;
        for (int s = 0; s < SPELLEND && first < 0; s++)
            if (spell[s].path[0] == path && spell[s].pathlevel[0] >= 1) first = s;
        EXPECT_TRUE(spellok(first)) << "path " << path;
    }
    int holy = 0;
    for (int s = 0; s < SPELLEND; s++) holy += spell[s].path[0] == PATH_HOLY && spell[s].school == SCH_HOLY;
    EXPECT_GE(holy, 1);
}

// ---- The effect attributes and nation keys the rules read ----

// The tables an attribute list belongs to.
enum : unsigned { T_MON = 1, T_ITEM = 2, T_WPN = 4, T_ARM = 8, T_SITE = 16, T_NAT = 32, T_SPELL = 64 };

// Expects exactly one table bit. The default branch serves T_SPELL, so a new table needs a case of
// its own.
const char *tablename(unsigned t)
{
    switch (t) {
    case T_MON: return "unit type";
    case T_ITEM: return "item";
    case T_WPN: return "weapon";
    case T_ARM: return "armour";
    case T_SITE: return "site";
    case T_NAT: return "nation";
    default: return "spell";
    }
}

// Sites and nations share the land vocabulary, spells have their own, and unit types, items,
// weapons and armour share the unit vocabulary.
fxvocab vocabof(unsigned t) { return t == T_SITE || t == T_NAT ? FXVOCAB_LAND : t == T_SPELL ? FXVOCAB_SPELL : FXVOCAB_UNIT; }

// An attribute named by its id and word, as the messages show it.
std::string fxlabel(fxvocab v, int id)
{
    // The result looks like "139 hero1". BrokenAttributesAreNamed searches the messages for this
    // form, so a change here has to be made there too.
    const fxname *w = findfxid(v, id);
    return std::to_string(id) + (w ? std::string(" ") + w->name : std::string(" (no word)"));
}

using fxlist = std::vector<std::pair<int, int>>;

// The pairs of one attribute list up to its end, and whether an id follows the end.
template <class I, class V, size_t N>
fxlist fxpairs(const I (&ids)[N], const V (&vals)[N], bool *pastend = nullptr)
{
    // The arrays are taken by reference so that N follows the row type. A list that fills its
    // array to the last slot is thus read whole although no 0 ends it.
    fxlist out;
    size_t i = 0;
    for (; i < N && ids[i]; i++) out.push_back({int(ids[i]), int(vals[i])});
    if (pastend) {
        *pastend = false;
        // i rests on the first 0 here. For the ids 5, 0, 7 the result holds one pair and pastend
        // becomes true, as 7 lies behind the end.
        for (; i < N; i++) *pastend = *pastend || ids[i] != 0;
    }
    return out;
}

// Calls f(table, row, pairs, past the end) for every named row of one table.
template <class Row, class F>
void eachrowlist(unsigned t, const Row *rows, int first, int end, F &f)
{
    for (int r = first; r < end; r++)
        if (named(rows[r].name)) {
            bool past = false;
            fxlist l = fxpairs(rows[r].fxid, rows[r].fxval, &past);
            f(t, r, l, past);
        }
}

// The same for every table.
template <class F>
void eachlist(F f)
{
    // Counting starts at 1 where row 0 is a placeholder. Nation 0 is a real nation, so its table
    // starts at 0.
    eachrowlist(T_MON, monster, 1, MONSTEREND, f);
    eachrowlist(T_ITEM, item, 1, ITEMEND, f);
    eachrowlist(T_WPN, weapon, 1, WEAPONEND, f);
    eachrowlist(T_ARM, armor, 1, ARMOREND, f);
    eachrowlist(T_SITE, site, 1, SITEEND, f);
    eachrowlist(T_NAT, nation, 0, NATIONS, f);
    eachrowlist(T_SPELL, spell, 1, SPELLEND, f);
}

// The value of a unit type's attribute (its first pair), 0 when it has none.
int monattr(int m, int id)
{
    // A number outside the table gives 0 as well, so the result of one call can be passed to the
    // next without a test in between. The bound is the size of the table, MAXMONSTER, and not its
    // end row.
    if (m <= 0 || m >= MAXMONSTER) return 0;
    for (const auto &[i, v] : fxpairs(monster[m].fxid, monster[m].fxval))
        if (i == id) return v;
    return 0;
}

// Every value of a nation key (nation keys may repeat).
std::vector<int> natkeys(int n, int id)
{
    std::vector<int> out;
    for (const auto &[i, v] : fxpairs(nation[n].fxid, nation[n].fxval))
        if (i == id) out.push_back(v);
    return out;
}

// Gives the first value, or 0 if the nation lacks the key. Where a key may repeat and the other
// values count, natkeys has to be used.
int natkey(int n, int id)
{
    std::vector<int> v = natkeys(n, id);
    return v.empty() ? 0 : v[0];
}

// Accepts a number that names no type, so that a message can show the wrong number itself.
std::string monlabel(int m) { return std::to_string(m) + " " + (monok(m) ? monster[m].name : "(no type)"); }
std::string natlabel(int n) { return std::to_string(n) + " " + nation[n].name; }

// monswims accepts three kinds of swimmer, while aquatic singles out the kind that cannot leave
// the sea. nationproblems needs the difference: an aquatic type must have a land shape to defend
// on land, the other swimmers need none.
bool monswims(int m) { return monok(m) && (monster[m].mflags & (MF_AMPHIBIAN | MF_AQUATIC | MF_POORAMPHIBIAN)); }
bool aquatic(int m) { return monok(m) && (monster[m].mflags & MF_AQUATIC); }
// A type that may stand at sea: it swims, or it breathes water and the sea is not closed to it.
bool livesatsea(int m) { return monswims(m) || (monattr(m, UFX_SWIMMING) >= 1 && monattr(m, UFX_NOSEA) < 100); }
// Any one of the three attributes is enough to make a type a god form.
bool godform(int m) { return monattr(m, UFX_STARTSOV) || monattr(m, UFX_PATHCOST) || monattr(m, UFX_RESTRICTEDGOD); }

// The attributes the rules read, and the tables that must each carry it at least once.
struct carried {
    int id;
    // A set of table bits. With T_MON | T_ITEM both tables have to carry the attribute; one of
    // them is not enough.
    unsigned tables;
};
// Taking an attribute listed here out of the last row that has it makes carriedproblems report it.
// The ids belong to the unit vocabulary, so the table bits must be ones that vocabof maps to it.
const carried unitcarried[] = {
    // made or done each turn by a commander's items and type
    {UFX_FIREGEMS, T_ITEM}, {UFX_AIRGEMS, T_ITEM}, {UFX_WATERGEMS, T_ITEM}, {UFX_EARTHGEMS, T_ITEM},
    {UFX_ASTRALGEMS, T_ITEM}, {UFX_DEATHGEMS, T_ITEM}, {UFX_NATUREGEMS, T_ITEM}, {UFX_CASTRITUAL, T_ITEM},
    {UFX_XPGAIN, T_ITEM}, {UFX_FIREASTRALBOOST, T_ITEM}, {UFX_LYCANTHROPY, T_ITEM}, {UFX_PLAGUECARRIER, T_ITEM},
    {UFX_HEALARMY, T_ITEM}, {UFX_SENDHORROR, T_ITEM}, {UFX_PATHBOOST, T_ITEM}, {UFX_LOWERSOV, T_MON},
    {UFX_POLYMORPH, T_ITEM}, {UFX_HORRORCHANCE, T_ITEM}, {UFX_FEEBLEMIND, T_ITEM}, {UFX_VANISHES, T_MON},
    {UFX_FADES, T_MON}, {UFX_KILLPOP, T_MON}, {UFX_FEVERGEMS, T_ITEM}, {UFX_TIMELOSS, T_ITEM},
    {UFX_MADNESS, T_ITEM}, {UFX_FOREIGNMADNESS, T_MON},
    // commander abilities
    {UFX_SOVSUMMON, T_MON}, {UFX_SUMMON1, T_MON}, {UFX_SUMMON5, T_MON}, {UFX_COLDSUMMON, T_MON},
    {UFX_ALLIES1, T_MON}, {UFX_ALLIES2, T_MON}, {UFX_ALLIES3, T_MON}, {UFX_ALLIES4, T_MON}, {UFX_ALLIES5, T_MON},
    {UFX_ORDERSUMMON, T_MON}, {UFX_CAPTURESLAVES, T_MON}, {UFX_CHANCESUMMON, T_MON}, {UFX_RAISESCALE, T_MON},
    {UFX_LOWERSCALE, T_MON}, {UFX_SOVSUMMONHALF, T_MON},
    // more creatures from a summoning ritual
    {UFX_LICTORSUMMON, T_ITEM}, {UFX_CONSTRUCTSUMMON, T_ITEM}, {UFX_LAMIASUMMON, T_ITEM},
    {UFX_CLOCKWORKSUMMON, T_ITEM}, {UFX_DRAGONMASTER, T_ITEM},
    // movement and shapes
    {UFX_SNEAKCAP, T_MON}, {UFX_SWIMMING, T_MON | T_ITEM}, {UFX_LEAVESEA, T_MON | T_ITEM}, {UFX_LANDCARRY, T_MON},
    {UFX_LANDSHAPE, T_MON}, {UFX_SEASHAPE, T_MON}, {UFX_NOSEA, T_MON},
    // healing, ageing and the lost
    {UFX_FIRSTSHAPE, T_MON}, {UFX_HOMEREGEN, T_MON}, {UFX_FASTAGEING, T_MON}, {UFX_INFERNORETURN, T_ITEM},
    {UFX_COCYTOSRETURN, T_ITEM},
    // agents
    {UFX_SUMMONINGSKILL, T_MON}, {UFX_SEDUCECAPITAL, T_MON}, {UFX_CORRUPTION, T_MON}, {UFX_LURE, T_MON},
    {UFX_SEDUCTION, T_MON},
    // economy, unit effects, sieges, events
    {UFX_PILLAGEBONUS, T_MON}, {UFX_SOVCANDLES, T_MON}, {UFX_CASTLEDEF, T_MON}, {UFX_SACRIFICE, T_MON},
    {UFX_UNREST, T_MON}, {UFX_CORPSEHP, T_MON}, {UFX_EVENTAURA, T_MON}, {UFX_DOUSE, T_ITEM},
    // battle
    {UFX_POISONCLOUD, T_MON}, {UFX_EYELOSS, T_MON}, {UFX_HORRORMARK, T_MON}, {UFX_DEATHGEMONKILL, T_ITEM},
    {UFX_ITEMBLAST, T_ITEM}, {UFX_POISONARMOR, T_MON}, {UFX_SECONDSHAPE, T_MON}, {UFX_SECONDTMPSHAPE, T_MON},
    {UFX_BLOODVENGEANCE, T_MON | T_ITEM}, {UFX_STRIKEBACK, T_MON}, {UFX_DEATHBLAST, T_MON},
    {UFX_AUTOSPELL, T_MON}, {UFX_ENCFATIGUE, T_ITEM}, {UFX_TRULYETHEREAL, T_MON}, {UFX_AFFLICTONHIT, T_MON},
    {UFX_NOSOUL, T_MON}, {UFX_HORRORSEED, T_MON}, {UFX_PHANTASM, T_MON}, {UFX_DISBELIEF, T_MON},
    {UFX_DEATHBURST, T_MON}, {UFX_LANDREINVIG, T_MON}, {UFX_STUNAURA, T_MON},
    // read by the computer's item choice
    {ufxboost(PATH_WATER), T_ITEM}, {ufxboost(PATH_EARTH), T_ITEM}, {ufxboost(PATH_ASTRAL), T_ITEM},
    {ufxboost(PATH_NATURE), T_ITEM}, {ufxboost(PATH_BLOOD), T_ITEM}, {UFX_HOLYBOOST, T_ITEM},
    {UFX_MAGICBOOST, T_ITEM}, {UFX_FORBIDFLAGS, T_ITEM},
};
// The keys of the land vocabulary. Sites and nations share it, but an entry here asks for the key
// in one of the two tables only.
const carried landcarried[] = {
    // province defence on land and at sea
    {LFX_DEFCOM2, T_NAT}, {LFX_DEFUNIT1B, T_NAT}, {LFX_DEFUNIT2B, T_NAT}, {LFX_DEFMULT1B, T_NAT},
    {LFX_DEFMULT2B, T_NAT}, {LFX_DEFUNIT3, T_NAT}, {LFX_DEFMULT3, T_NAT}, {LFX_DEFUNIT4, T_NAT},
    {LFX_DEFMULT4, T_NAT}, {LFX_SEADEFCOM1, T_NAT}, {LFX_SEADEFCOM2, T_NAT}, {LFX_SEADEFUNIT1, T_NAT},
    {LFX_SEADEFUNIT1B, T_NAT}, {LFX_SEADEFUNIT2, T_NAT}, {LFX_SEADEFUNIT2B, T_NAT}, {LFX_SEADEFMULT1, T_NAT},
    {LFX_SEADEFMULT1B, T_NAT}, {LFX_SEADEFMULT2, T_NAT}, {LFX_SEADEFMULT2B, T_NAT}, {LFX_SEADEFUNIT3, T_NAT},
    {LFX_SEADEFMULT3, T_NAT}, {LFX_SEADEFUNIT4, T_NAT}, {LFX_SEADEFMULT4, T_NAT},
    {LFX_BATTERY1, T_NAT}, {LFX_BATTERYSHOTS1, T_NAT}, {LFX_BATTERY2, T_NAT}, {LFX_BATTERYSHOTS2, T_NAT},
    // heroes and conscription
    {LFX_HERO1, T_NAT}, {LFX_HERO2, T_NAT}, {LFX_HERO3, T_NAT}, {LFX_HERO4, T_NAT}, {LFX_HERO5, T_NAT},
    {LFX_MULTIHERO1, T_NAT}, {LFX_MULTIHERO2, T_NAT}, {LFX_CONSCRIPTION, T_NAT},
    // the god's scales and paths, the start
    {LFX_FLOORORDER, T_NAT}, {LFX_FLOORPROD, T_NAT}, {LFX_FLOORHEAT, T_NAT}, {LFX_FLOORGROWTH, T_NAT},
    {LFX_FLOORLUCK, T_NAT}, {LFX_FLOORMAGIC, T_NAT}, {LFX_CEILORDER, T_NAT}, {LFX_CEILPROD, T_NAT},
    {LFX_CEILHEAT, T_NAT}, {LFX_CEILGROWTH, T_NAT}, {LFX_CEILLUCK, T_NAT}, {LFX_CEILMAGIC, T_NAT},
    {LFX_FAVOURFIRE, T_NAT}, {LFX_FAVOURAIR, T_NAT}, {LFX_FAVOURWATER, T_NAT}, {LFX_FAVOUREARTH, T_NAT},
    {LFX_FAVOURASTRAL, T_NAT}, {LFX_FAVOURDEATH, T_NAT}, {LFX_FAVOURNATURE, T_NAT}, {LFX_STARTSITEBONUS, T_NAT},
    {LFX_COASTSTART, T_NAT},
    // the Sovrant of a nation in its provinces
    {LFX_INQUISITION, T_NAT}, {LFX_SUPPRESSFOREIGN, T_NAT}, {LFX_HEATPULL, T_NAT}, {LFX_COLDPULL, T_NAT},
    {LFX_ORDERPULL, T_NAT}, {LFX_PRODPULL, T_NAT}, {LFX_GROWTHPULL, T_NAT}, {LFX_DYINGSOV, T_NAT},
    {LFX_SACRIFICESOV, T_NAT}, {LFX_HYBRIDS, T_NAT}, {LFX_HERESY, T_NAT}, {LFX_CARRION, T_NAT},
    // priests
    {LFX_PRIESTSCRY, T_NAT}, {LFX_REANIMATION, T_NAT}, {LFX_TOMBWYRMS, T_NAT}, {LFX_REANIMHORSES, T_NAT},
    {LFX_REANIMLICTORS, T_NAT}, {LFX_NOPREACH, T_NAT}, {LFX_UNDEADGENERAL, T_NAT},
    // sites
    {LFX_LAB, T_SITE}, {LFX_TEMPLE, T_SITE}, {LFX_FORT, T_SITE}, {LFX_ENTERSUMMON, T_SITE}, {LFX_VOIDGATE, T_SITE},
    {LFX_HORRORMARK, T_SITE}, {LFX_GOODSCALE, T_SITE}, {LFX_BADSCALE, T_SITE}, {LFX_INCOME, T_SITE},
    {LFX_CURSING, T_SITE}, {LFX_INSANITY, T_SITE}, {lfxschoolbonus(SCH_ENCHANTMENT), T_SITE},
};
// The computer gives and takes back items by their first attribute only.
const int firstattrs[] = {ufxboost(PATH_WATER), ufxboost(PATH_EARTH), ufxboost(PATH_ASTRAL), ufxboost(PATH_NATURE),
                          ufxboost(PATH_BLOOD), UFX_HOLYBOOST, UFX_MAGICBOOST, UFX_FORBIDFLAGS, UFX_SWIMMING,
                          UFX_LEAVESEA};
// The rules put these on units in play; a content row carrying one would start every unit with it.
const int setinplay[] = {UFX_PARALYZED, UFX_CORPSESEATEN, UFX_CURSEDLUCK, UFX_HORRORMARKED, UFX_GIANTSTRENGTH,
                         UFX_ENTANGLED, UFX_DEATHPOWER, UFX_INSANE, UFX_ACTEDINSANE};

// What is missing or misplaced in the rows as a whole, one line per fault.
std::vector<std::string> carriedproblems()
{
    // One pass over the tables collects what is carried, and the wanted lists are compared with it
    // afterwards, so the order of the rows does not matter.
    std::vector<std::string> out;
    std::map<std::pair<int, unsigned>, int> rows;  // (vocabulary id, table) -> rows carrying it
    std::set<int> firsts;
    eachlist([&](unsigned t, int row, const fxlist &l, bool) {
        // The vocabulary times 1000 is added to the id, which keeps equal ids from different
        // vocabularies apart. listproblems limits ids to 1..500, so the sums cannot overlap.
        for (const auto &[id, v] : l) rows[{int(vocabof(t)) * 1000 + id, t}]++;
        // Remembers the id in the first slot of each item, for the comparison with firstattrs
        // below. An id further down an item's list does not count there.
        if (t == T_ITEM && !l.empty()) firsts.insert(l[0].first);
        for (const auto &[id, v] : l) {
            // Both checks below are about ids of the unit vocabulary. The same numbers may mean
            // something else for sites, nations and spells, so those tables are left out.
            if (vocabof(t) != FXVOCAB_UNIT) continue;
            for (int s : setinplay)
                if (id == s)
                    out.push_back(std::string(tablename(t)) + " " + std::to_string(row) + " carries " +
                                  fxlabel(FXVOCAB_UNIT, id) + ", which only the rules set in play");
            // The mark may stand on item 1 and nowhere else. That some item has it at all is
            // checked after the pass.
            if (id == UFX_HASPRIZE && !(t == T_ITEM && row == 1))
                out.push_back(std::string(tablename(t)) + " " + std::to_string(row) + " carries " +
                              fxlabel(FXVOCAB_UNIT, id) + ", the mark of the arena's prize item");
        }
    });
    auto need = [&](fxvocab v, const carried &c) {
        // Doubling t visits the table bits 1, 2, 4 and so on up to 64. An entry with two bits can
        // therefore give two messages, one for each table that lacks the attribute.
        for (unsigned t = T_MON; t <= T_SPELL; t <<= 1)
            if ((c.tables & t) && !rows.count({int(v) * 1000 + c.id, t}))
                out.push_back(std::string(v == FXVOCAB_UNIT ? "unit" : "land") + " attribute " + fxlabel(v, c.id) +
                              ": no " + tablename(t) + " carries it");
    };
    for (const carried &c : unitcarried) need(FXVOCAB_UNIT, c);
    for (const carried &c : landcarried) need(FXVOCAB_LAND, c);
    for (int id : firstattrs)
        if (!firsts.count(id)) out.push_back("no item has " + fxlabel(FXVOCAB_UNIT, id) + " as its first attribute");
    if (!rows.count({UFX_HASPRIZE, T_ITEM})) out.push_back("the arena's prize item 1 lacks " + fxlabel(FXVOCAB_UNIT, UFX_HASPRIZE));
    // Eating corpses does nothing without the hit points a corpse gives.
    for (int m = 1; m < MONSTEREND; m++)
        if (monok(m) && monattr(m, UFX_CORPSEEATER) > 0 && monattr(m, UFX_CORPSEHP) <= 0)
            out.push_back(monlabel(m) + " eats corpses but gains nothing from them: " +
                          fxlabel(FXVOCAB_UNIT, UFX_CORPSEHP) + " missing");
    return out;
}

// Every list: ids the game knows, no value 0, nothing after the end of the list.
std::vector<std::string> listproblems()
{
    std::vector<std::string> out;
    eachlist([&](unsigned t, int row, const fxlist &l, bool past) {
        std::string at = std::string(tablename(t)) + " " + std::to_string(row) + ": ";
        if (past) out.push_back(at + "an attribute after the end of its list");
        for (const auto &[id, v] : l) {
            // The range is tested first, so an id outside it is reported once and not a second
            // time as unknown.
            if (id < 1 || id > 500) out.push_back(at + "id " + std::to_string(id) + " outside 1..500");
            else if (!findfxid(vocabof(t), id)) out.push_back(at + "id " + std::to_string(id) + " has no meaning here");
            if (v == 0) out.push_back(at + fxlabel(vocabof(t), id) + " with value 0");
        }
    });
    return out;
}

// Effects that act on the caster or where he stands, with no target to choose.
const int untargetedrituals[] = {10001, 10021, 10023, 10068, 10089, 10093, 10100, 10101};

// Values that name rows name rows of the kind the rule expects.
std::vector<std::string> valueproblems()
{
    // valueproblem confirms that a value names an existing row of the right kind. The checks here
    // ask in addition whether that row suits the rule that reads the attribute.
    std::vector<std::string> out;
    auto creature = [&](const std::string &at, fxvocab v, int id, int m, const char *what) {
        // The first fault found is the one reported: a missing row, then a unique type, then a god
        // form.
        if (!monok(m)) out.push_back(at + fxlabel(v, id) + " names no unit type");
        else if (monattr(m, UFX_UNIQUE) > 0) out.push_back(at + fxlabel(v, id) + ": " + what + " " + monlabel(m) + " is unique");
        else if (godform(m)) out.push_back(at + fxlabel(v, id) + ": " + what + " " + monlabel(m) + " is a god form");
    };
    // Attributes whose value is a unit type that must be neither unique nor a god form. The shape
    // attributes name types as well, but they are left to shapeproblems.
    const std::set<int> unitcreatures = {UFX_SOVSUMMON, UFX_SUMMON1, UFX_SUMMON5, UFX_COLDSUMMON, UFX_ALLIES1,
                                         UFX_ALLIES2, UFX_ALLIES3, UFX_ALLIES4, UFX_ALLIES5, UFX_ORDERSUMMON,
                                         UFX_CAPTURESLAVES, UFX_CHANCESUMMON, UFX_SOVSUMMONHALF, UFX_SENDHORROR,
                                         UFX_POLYMORPH};
    const std::set<int> heroes = {LFX_HERO1, LFX_HERO2, LFX_HERO3, LFX_HERO4, LFX_HERO5, LFX_MULTIHERO1, LFX_MULTIHERO2};
    // Holds the keys for commanders and units but not the multipliers, whose values are numbers
    // and not rows.
    const std::set<int> defenders = {LFX_DEFCOM1, LFX_DEFCOM2, LFX_DEFUNIT1, LFX_DEFUNIT1B, LFX_DEFUNIT2, LFX_DEFUNIT2B,
                                     LFX_DEFUNIT3, LFX_DEFUNIT4, LFX_SEADEFCOM1, LFX_SEADEFCOM2, LFX_SEADEFUNIT1,
                                     LFX_SEADEFUNIT1B, LFX_SEADEFUNIT2, LFX_SEADEFUNIT2B, LFX_SEADEFUNIT3, LFX_SEADEFUNIT4};
    eachlist([&](unsigned t, int row, const fxlist &l, bool) {
        std::string at = std::string(tablename(t)) + " " + std::to_string(row) + ": ";
        fxvocab voc = vocabof(t);
        for (const auto &[id, v] : l) {
            if (voc == FXVOCAB_UNIT) {
                if (unitcreatures.count(id)) creature(at, voc, id, v, "creature");
                // spellok comes first, since spell[v] may be read only for a valid row. Effects
                // from EFF_RITUAL upwards count as rituals and not as battle spells.
                if (id == UFX_AUTOSPELL && (!spellok(v) || spell[v].effect >= EFF_RITUAL))
                    out.push_back(at + fxlabel(voc, id) + " names no battle spell: " + std::to_string(v));
                if (id == UFX_CASTRITUAL) {
                    // local becomes true if the spell's effect is among the rituals without a
                    // target. The loop over the spell's attributes takes it back on
                    // SFX_NEEDSTARGET, and its condition on local ends the scan there. Spell 100
                    // has effect 2, which is not in the list, so it is reported.
                    bool local = false;
                    for (int e : untargetedrituals) local = local || (spellok(v) && spell[v].effect == e);
                    for (int i = 0; local && i < SPELLFX && spell[v].fxid[i]; i++)
                        local = spell[v].fxid[i] != SFX_NEEDSTARGET;
                    if (!local)
                        out.push_back(at + fxlabel(voc, id) + " names no ritual cast without a target: " + std::to_string(v));
                }
                if ((id == UFX_RAISESCALE || id == UFX_LOWERSCALE) && (v < 1 || v > 5))
                    out.push_back(at + fxlabel(voc, id) + " names no scale: " + std::to_string(v));
                if (id == UFX_PATHBOOST && (v < 1 || v > 7))
                    out.push_back(at + fxlabel(voc, id) + " names no path of gems: " + std::to_string(v));
            }
            if (t == T_SITE) {
                if (id == LFX_ENTERSUMMON) creature(at, voc, id, v, "summoned");
                if (id == LFX_FORT && !(v >= 1 && v < FORTS && named(fort[v].name)))
                    out.push_back(at + fxlabel(voc, id) + " names no fortress type: " + std::to_string(v));
                if ((id == LFX_GOODSCALE || id == LFX_BADSCALE) && (v < 1 || v > 5))
                    out.push_back(at + fxlabel(voc, id) + " names no scale: " + std::to_string(v));
            }
            if (t == T_NAT) {
                if (heroes.count(id)) creature(at, voc, id, v, "hero");
                if (defenders.count(id)) creature(at, voc, id, v, "defender");
                // The bonus stands for three sites in a row, v, v + 1 and v + 2, so each of them
                // has to exist: a value of 40 needs sites 40, 41 and 42.
                if (id == LFX_STARTSITEBONUS)
                    for (int k = 0; k <= 2; k++)
                        if (!siteok(v + k))
                            out.push_back(at + fxlabel(voc, id) + " " + std::to_string(v) + ": site " +
                                          std::to_string(v + k) + " (+" + std::to_string(k) + ") is missing");
                // The number of shots has the id right after its battery, 194 for battery 193, so
                // each key finds its partner by adding or taking away 1. Both directions are
                // tested, as either key alone is a fault.
                if (id == LFX_BATTERY1 || id == LFX_BATTERY2) {
                    // wpnok guards the two reads after it. The Spear with range 0 and the Javelin
                    // with range -1 are both refused, since a battery needs a positive range.
                    if (!wpnok(v) || weapon[v].range <= 0 || weapon[v].dmg <= 0)
                        out.push_back(at + fxlabel(voc, id) + " names no weapon that shoots: " + std::to_string(v));
                    if (natkey(row, id + 1) <= 0) out.push_back(at + fxlabel(voc, id) + " without its shots");
                }
                if ((id == LFX_BATTERYSHOTS1 || id == LFX_BATTERYSHOTS2) && natkey(row, id - 1) <= 0)
                    out.push_back(at + fxlabel(voc, id) + " without its battery");
            }
        }
    });
    return out;
}

// Shapes point at each other, and dying never leads back to a shape already taken.
std::vector<std::string> shapeproblems()
{
    std::vector<std::string> out;
    auto pair = [&](int m, int there, int back, const char *what) {
        // An absent attribute gives 0 and passes. If o names no row, monattr returns 0 for it as
        // well, which differs from m and is reported.
        int o = monattr(m, there);
        if (o && monattr(o, back) != m)
            out.push_back(monlabel(m) + ": its " + what + " " + monlabel(o) + " does not point back with " +
                          fxlabel(FXVOCAB_UNIT, back));
    };
    for (int m = 1; m < MONSTEREND; m++) {
        if (!monok(m)) continue;
        pair(m, UFX_SECONDSHAPE, UFX_FIRSTSHAPE, "second shape");
        pair(m, UFX_FIRSTSHAPE, UFX_SECONDSHAPE, "first shape");
        pair(m, UFX_LANDSHAPE, UFX_SEASHAPE, "land shape");
        pair(m, UFX_SEASHAPE, UFX_LANDSHAPE, "sea shape");
        // aquatic(0) is false, so a type without a land shape passes. The sea shape below needs
        // its own test of s, because livesatsea(0) is false too and would there count as a fault.
        if (int l = monattr(m, UFX_LANDSHAPE); aquatic(l)) out.push_back(monlabel(m) + ": its land shape cannot leave the sea");
        if (int s = monattr(m, UFX_SEASHAPE); s && !livesatsea(s)) out.push_back(monlabel(m) + ": its sea shape drowns");
        // Each death takes the second shape, or the temporary one; the chain has to end.
        std::set<int> seen{m};
        // Types still to be followed. seen lets each one in once, so the walk ends even if the
        // chain runs in a circle that does not touch m. Such a circle is reported when one of its
        // own members is m.
        std::vector<int> todo{m};
        while (!todo.empty()) {
            int c = todo.back();
            todo.pop_back();
            for (int id : {UFX_SECONDSHAPE, UFX_SECONDTMPSHAPE}) {
                int n = monattr(c, id);
                if (!n) continue;
                // If a has b as its second shape and b has a as its temporary one, the walk from a
                // takes b, meets a again and reports it.
                if (n == m) out.push_back(monlabel(m) + ": its chain of death shapes comes back to it");
                else if (seen.insert(n).second) todo.push_back(n);
            }
        }
    }
    return out;
}

// The nations: heroes for every people, defenders that live where they defend, scales that can hold.
std::vector<std::string> nationproblems()
{
    std::vector<std::string> out;
    std::set<int> recorded{1406};  // the Visitor of the void summonings is recorded too
    for (int n = 0; n < NATIONS; n++) {
        if (!named(nation[n].name) || specialnation(n)) continue;
        std::string at = natlabel(n) + ": ";
        int heroes = 0;
        // The types under the two multihero keys are joined into one list, so that a hero who is
        // also found there can be left out of recorded.
        std::vector<int> again = natkeys(n, LFX_MULTIHERO1), again2 = natkeys(n, LFX_MULTIHERO2);
        again.insert(again.end(), again2.begin(), again2.end());
        // Relies on the ids from LFX_HERO1 to LFX_MULTIHERO2 being consecutive, with the five
        // single heroes in front of the two multihero keys.
        for (int k = LFX_HERO1; k <= LFX_MULTIHERO2; k++)
            for (int h : natkeys(n, k)) {
                heroes++;
                // recorded is a set shared by the nations, so a hero that two nations have counts
                // once.
                if (k <= LFX_HERO5 && std::find(again.begin(), again.end(), h) == again.end()) recorded.insert(h);
            }
        if (!heroes) out.push_back(at + "no hero");
        const bool uw = natkey(n, LFX_UWNATION) > 0;
        // At sea the defence needs types that may stand there; 171 also allows it.
        bool sea = false;
        // The sea defence keys form one run of ids from the first commander to the last
        // multiplier. One key with a value is enough to say that the nation defends at sea, and
        // the first commander is then required.
        for (int k = LFX_SEADEFCOM1; k <= LFX_SEADEFMULT4; k++) sea = sea || natkey(n, k);
        if (sea && natkey(n, LFX_SEADEFCOM1) <= 0) out.push_back(at + "sea defence without " + fxlabel(FXVOCAB_LAND, LFX_SEADEFCOM1));
        if (uw && !sea) out.push_back(at + "an underwater nation without sea defence");
        for (int k : {LFX_SEADEFCOM1, LFX_SEADEFCOM2, LFX_SEADEFUNIT1, LFX_SEADEFUNIT1B, LFX_SEADEFUNIT2,
                      LFX_SEADEFUNIT2B, LFX_SEADEFUNIT3, LFX_SEADEFUNIT4})
            for (int m : natkeys(n, k))
                if (!livesatsea(m)) out.push_back(at + fxlabel(FXVOCAB_LAND, k) + ": " + monlabel(m) + " drowns at sea");
        // On land a type takes its land shape; one that cannot leave the sea must have one.
        for (int k : {LFX_DEFCOM1, LFX_DEFCOM2, LFX_DEFUNIT1, LFX_DEFUNIT1B, LFX_DEFUNIT2, LFX_DEFUNIT2B,
                      LFX_DEFUNIT3, LFX_DEFUNIT4})
            for (int m : natkeys(n, k)) {
                // The type is judged by the form it takes on land. Without a land shape l is 0 and
                // ashore stays false, and then the type itself has to be able to leave the sea.
                int l = monattr(m, UFX_LANDSHAPE);
                bool ashore = l > 0 && monok(l) && !aquatic(l);
                if (aquatic(m) && !ashore) out.push_back(at + fxlabel(FXVOCAB_LAND, k) + ": " + monlabel(m) + " cannot leave the sea");
                // An underwater nation needs defenders that swim or have a land shape to take, so
                // plain land folk are reported.
                if (uw && !monswims(m) && !ashore)
                    out.push_back(at + fxlabel(FXVOCAB_LAND, k) + ": " + monlabel(m) + " defends an underwater nation on land alone");
            }
        // Scale k is raised to at least key 110 + k and lowered to at most minus key 116 + k.
        const char *scales[] = {"order", "productivity", "heat", "growth", "luck", "magic"};
        // The names above follow the order of the keys, so k serves for both: 2 is heat, with its
        // floor in key 112 and its ceiling in key 118.
        for (int k = 0; k < 6; k++) {
            // The widest limits, which stay if the nation has no key for this scale. Where a key
            // repeats, the tightest value counts: the highest floor and the lowest ceiling.
            int lo = -3, hi = 3;
            for (int v : natkeys(n, LFX_FLOORORDER + k)) {
                if (v < -3 || v > 3) out.push_back(at + "the " + scales[k] + " floor " + std::to_string(v) + " lies outside -3..3");
                lo = std::max(lo, v);
            }
            for (int v : natkeys(n, LFX_CEILORDER + k)) {
                // Ceilings are stored with the sign turned round, so a stored -1 is a ceiling of 1
                // and a stored 2 is a ceiling of -2.
                if (-v < -3 || -v > 3) out.push_back(at + "the " + scales[k] + " ceiling " + std::to_string(-v) + " lies outside -3..3");
                hi = std::min(hi, -v);
            }
            // Equal limits pass; they pin the scale to one value.
            if (lo > hi) out.push_back(at + "the " + scales[k] + " floor " + std::to_string(lo) + " lies above its ceiling " + std::to_string(hi));
            int ideal = natkey(n, LFX_IDEALCOLD);
            // The ideal temperature concerns heat, which is k = 2. A nation without the key gives
            // 0 and is not tested.
            if (k == 2 && ideal && (ideal < lo || ideal > hi))
                out.push_back(at + "the heat limits " + std::to_string(lo) + ".." + std::to_string(hi) +
                              " shut out its ideal temperature " + std::to_string(ideal));
        }
    }
    // Checked after the loop, since the limit holds for the heroes of the nations taken together.
    if (recorded.size() > size_t(MAXUSEDHEROES))
        out.push_back(std::to_string(recorded.size()) + " heroes are recorded when they come, more than usedheroes holds");
    return out;
}

// Joins the faults so that a test can compare with "" and a failure prints the whole list at once
// instead of the first entry.
std::string lines(const std::vector<std::string> &v)
{
    std::string s;
    for (const std::string &l : v) s += l + "\n";
    return s;
}

TEST_F(BuiltinContent, TheRulesFindTheAttributesTheyRead)
{
    EXPECT_EQ(lines(carriedproblems()), "");
    EXPECT_EQ(lines(listproblems()), "");
}

TEST_F(BuiltinContent, AttributeValuesNameRowsThatFit)
{
    EXPECT_EQ(lines(valueproblems()), "");
    EXPECT_EQ(lines(shapeproblems()), "");
}

TEST_F(BuiltinContent, NationsHoldTheirHeroesDefencesAndScales)
{
    EXPECT_EQ(lines(nationproblems()), "");
}

// Keeps the content tables as they are and puts them back on leaving.
class keeptables {
    // The whole arrays are copied, slots behind the end row included. Weapons, armour, spells and
    // fortresses are not kept, so a case in BrokenAttributesAreNamed may change unit types,
    // nations, sites and items and nothing else.
    std::vector<monsterrow> m{monster, monster + MAXMONSTER};
    std::vector<nationrow> n{nation, nation + MAXNATION};
    std::vector<siterow> s{site, site + MAXSITE};
    std::vector<itemrow> i{item, item + MAXITEM};

public:
    // A destructor does the restoring, so that it also happens when a failed ASSERT returns from
    // the test early.
    ~keeptables()
    {
        std::copy(m.begin(), m.end(), monster);
        std::copy(n.begin(), n.end(), nation);
        std::copy(s.begin(), s.end(), site);
        std::copy(i.begin(), i.end(), item);
    }
};

// Sets the first pair with the id to the value, or appends it; value 0 removes it.
template <class I, class V, size_t N>
void setpair(I (&ids)[N], V (&vals)[N], int id, int value)
{
    size_t k = 0;
    while (k < N && ids[k] && ids[k] != id) k++;
    // k is the slot that holds the id or, failing that, the first free one. If the array is full
    // and lacks the id, k reaches N, and the assertion returns before anything is written.
    ASSERT_LT(k, N) << "no room for " << id;
    if (value) {
        ids[k] = I(id);
        vals[k] = V(value);
        return;
    }
    // The pairs behind the removed one move up by a slot, since a 0 left in the middle would end
    // the list early: 5, 237, 9, 0 becomes 5, 9, 0, 0. If the id occurs again further on, that
    // pair stays.
    for (; k + 1 < N; k++) ids[k] = ids[k + 1], vals[k] = vals[k + 1];
    ids[N - 1] = 0;
    vals[N - 1] = 0;
}
void setmon(int m, int id, int v) { setpair(monster[m].fxid, monster[m].fxval, id, v); }
void setnat(int n, int id, int v) { setpair(nation[n].fxid, nation[n].fxval, id, v); }

// 0 means that no type has the attribute, as row 0 is the placeholder.
int firstwith(int id)
{
    for (int m = 1; m < MONSTEREND; m++)
        if (monok(m) && monattr(m, id)) return m;
    return 0;
}
// -1 means that no nation has the key; 0 could not serve, as nation 0 is a real one.
int natwith(int id)
{
    for (int n = 0; n < NATIONS; n++)
        if (natkey(n, id)) return n;
    return -1;
}

TEST_F(BuiltinContent, BrokenAttributesAreNamed)
{
    // Each case breaks the tables in one way and names the check that must notice it. This shows
    // that the checks report faults and do not pass merely because they look at nothing.
    const struct {
        const char *what;
        std::vector<std::string> (*check)();
        // Plain function pointers, so the lambdas below may not capture anything and reach the
        // tables as globals.
        void (*breakit)();
        // Text that has to occur in the messages, in most cases the attribute's id and word as
        // fxlabel prints them.
        const char *named;
    } cases[] = {
        {"corpse eaters that gain nothing", carriedproblems,
         [] {
             for (int m = 1; m < MONSTEREND; m++)
                 if (monattr(m, UFX_CORPSEEATER)) setmon(m, UFX_CORPSEHP, 0);
         },
         "237 corpsehp"},
        {"an attribute the rules set in play", carriedproblems, [] { setmon(1, UFX_INSANE, 5); }, "309 insane"},
        {"the prize mark on another item", carriedproblems,
         [] { setpair(item[2].fxid, item[2].fxval, UFX_HASPRIZE, 1); }, "239 hasprize"},
        {"a second shape that does not come back", shapeproblems,
         [] { setmon(monattr(firstwith(UFX_SECONDSHAPE), UFX_SECONDSHAPE), UFX_FIRSTSHAPE, 0); }, "195 firstshape"},
        {"a land shape that does not come back", shapeproblems,
         [] { setmon(monattr(firstwith(UFX_LANDSHAPE), UFX_LANDSHAPE), UFX_SEASHAPE, 0); }, "246 seashape"},
        {"a death that comes back to its first shape", shapeproblems,
         [] {
             // Gives the second shape of a the temporary shape a, so that the chain of deaths
             // closes after two steps.
             int a = firstwith(UFX_SECONDSHAPE);
             setmon(monattr(a, UFX_SECONDSHAPE), UFX_SECONDTMPSHAPE, a);
         },
         "comes back"},
        {"a unique hero", valueproblems, [] { setmon(natkey(0, LFX_HERO1), UFX_UNIQUE, 1); }, "139 hero1"},
        {"a god form summoned each turn", valueproblems,
         [] { setmon(firstwith(UFX_SUMMON1), UFX_SUMMON1, 606); }, "139 summon1"},
        {"an autospell that is a ritual", valueproblems,
         [] { setmon(firstwith(UFX_AUTOSPELL), UFX_AUTOSPELL, name2spell("Call Lich")); }, "209 autospell"},
        {"a ritual cast each turn that is a battle spell", valueproblems,
         [] {
             // 100 is the row of Hand of Dust, whose effect is not among the rituals cast without
             // a target. The loops change each matching slot of the named items.
             for (int i = 1; i < ITEMEND; i++)
                 if (named(item[i].name))
                     for (int k = 0; k < ITEMFX; k++)
                         if (item[i].fxid[k] == UFX_CASTRITUAL) item[i].fxval[k] = 100;
         },
         "100 castritual"},
        {"a start-site bonus without its richer sites", valueproblems,
         [] { setnat(natwith(LFX_STARTSITEBONUS), LFX_STARTSITEBONUS, SITEEND - 3); }, "100 startsitebonus"},
        {"a battery that does not shoot", valueproblems,
         [] { setnat(natwith(LFX_BATTERY1), LFX_BATTERY1, 1); }, "193 battery1"},
        {"a sea defender that drowns", nationproblems,
         [] { setnat(natwith(LFX_SEADEFUNIT1), LFX_SEADEFUNIT1, 17); }, "173 seadefunit1"},
        {"an underwater nation defended on land by land folk", nationproblems,
         [] { setnat(natwith(LFX_UWNATION), LFX_DEFUNIT1, 17); }, "underwater nation on land"},
        {"a scale floor above its ceiling", nationproblems,
         [] { setnat(natwith(LFX_CEILHEAT), LFX_FLOORHEAT, 2); }, "heat floor 2 lies above"},
        {"heat limits against the ideal temperature", nationproblems,
         [] { setnat(natwith(LFX_CEILHEAT), LFX_IDEALCOLD, 2); }, "ideal temperature 2"},
        {"more recorded heroes than usedheroes holds", nationproblems,
         [] {
             // t hands out a different unit type for each key, four to a nation that is not
             // special, so that the set of recorded heroes outgrows MAXUSEDHEROES. The inner loop
             // steps over rows that are no usable types.
             int t = 1;
             for (int n = 0; n < NATIONS; n++)
                 for (int k = LFX_HERO2; k <= LFX_HERO5 && !specialnation(n); k++) {
                     while (!monok(t)) t++;
                     setnat(n, k, t++);
                 }
         },
         "more than usedheroes holds"},
    };
    for (const auto &c : cases) {
        // The rows must pass the check before they are broken. Otherwise the text searched for
        // might come from a fault that was there already.
        ASSERT_EQ(lines(c.check()), "") << c.what << ": the built-in rows already fail";
        // Constructed before the tables are touched and destroyed at the end of each round, so the
        // next case starts from the built-in rows. The second check has to run while the rows are
        // still broken, within this scope.
        keeptables keep;
        c.breakit();
        std::string found = lines(c.check());
        EXPECT_NE(found.find(c.named), std::string::npos) << c.what << ":\n" << found;
    }
    // Runs after the last keeptables is gone, so a change that was not undone can show here as a
    // remaining fault.
    EXPECT_EQ(lines(carriedproblems()) + lines(valueproblems()) + lines(shapeproblems()) + lines(nationproblems()), "")
        << "the tables were not put back";
}

}  // namespace
