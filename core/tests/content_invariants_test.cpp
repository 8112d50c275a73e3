// Invariants of the built-in content as a whole: the end rows and markers,
// the rows the game's rules name by number, and that every row the content
// refers to exists, has a name and can take part in the game.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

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
#include "core/base/str.h"
#include "core/content/weapon.h"

namespace {

class BuiltinContent : public ::testing::Test {
protected:
    static void SetUpTestSuite() { loadcontent(); }
};

bool named(const char *s) { return s && s[0]; }

bool monok(int m) { return m > 0 && m < MONSTEREND && named(monster[m].name) && monster[m].hp >= 1; }
bool wpnok(int w) { return w > 0 && w < WEAPONEND && named(weapon[w].name); }
bool armok(int a) { return a > 0 && a < ARMOREND && named(armor[a].name); }
bool siteok(int s) { return s > 0 && s < SITEEND && named(site[s].name); }
bool spellok(int s) { return s > 0 && s < SPELLEND && named(spell[s].name); }

int spellbyname(const char *name)
{
    for (int i = 0; i < SPELLEND; i++)
        if (named(spell[i].name) && nocasecmp(spell[i].name, name) == 0) return i;
    return -1;
}

bool hasdescr(const char *const *table, int size, const char *key)
{
    std::string k = std::string(":") + key;
    for (int i = 0; i < size && table[i] && nocasecmp(table[i], ":end") != 0; i++)
        if (nocasecmp(table[i], k.c_str()) == 0) return true;
    return false;
}

// What is wrong with an attribute whose value names a row, or "".
std::string valueproblem(fxvocab v, int id, int value)
{
    const fxname *w = findfxid(v, id);
    if (!w) return "unknown id " + std::to_string(id);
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
    for (int i = 0; i < SPELLEND; i++) EXPECT_NE(spell[i].effect, EFF_END) << i;
    EXPECT_STREQ(fort[FORTS].name, "");
    EXPECT_EQ(fort[FORTS].pic, -1);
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
    EXPECT_STREQ(monster[0].name, "no one");
    EXPECT_STREQ(weapon[0].name, "Nothing");
    EXPECT_STREQ(armor[0].name, "Nothing");
    EXPECT_STREQ(item[0].name, "No Item");
    EXPECT_STREQ(fort[0].name, "None");
}

TEST_F(BuiltinContent, TellingRows)
{
    const monsterrow &l = monster[1];
    EXPECT_STREQ(l.name, "Legionnaire");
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
    EXPECT_GT(fs.wpn, 0);

    const siterow &tw = site[6];
    EXPECT_STREQ(tw.name, "Tower of Avalon");
    EXPECT_EQ(tw.path, PATH_NATURE);
    EXPECT_EQ(tw.level, 0);
    EXPECT_EQ(tw.rarity, 5);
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
    for (k++; arc.rec[k] != REC_END; k++) coms++;
    EXPECT_EQ(units, 7);
    EXPECT_EQ(coms, 7);
    std::set<int> keys;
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
    EXPECT_EQ(name2mon("Shaman"), 170);
    EXPECT_EQ(name2mon("Militia"), 30);
    EXPECT_EQ(name2mon("Treelord"), 621);
    EXPECT_STREQ(monster[321].name, "Shaman");

    // The types a site and the rules recruit, summon or raise.
    EXPECT_TRUE(monster[204].mflags & MF_FEMALE);
    EXPECT_TRUE(monster[138].mflags & MF_FEMALE);
    for (int m = 408; m <= 413; m++) EXPECT_TRUE(monok(m + 423)) << m;

    // Natural weapons the rules take away from some types, and what replaces them.
    const struct {
        int type, weapon;
    } losses[] = {{91, 30},  {766, 30},  {719, 30},  {767, 30},  {138, 38},  {438, 85},  {973, 85},
                  {462, 144}, {521, 63}, {608, 20},  {621, 240}, {980, 240}, {981, 240}, {652, 271}, {655, 273}};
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
    EXPECT_EQ(stone.fxid[0], UFX_ALCHEMY);
    EXPECT_GT(stone.fxval[0], 50);
    EXPECT_TRUE(named(item[1].name));

    const char *spells[] = {"Animate Skeleton", "Burning Hands", "Charge Body", "Cold Bolt", "Dust to Dust",
                            "Earth Might", "False Fetters", "Fire Darts", "Fire Resistance", "Fists of Iron",
                            "Flame Bolt", "Lightning Bolt", "Mind Burn", "Mistform", "Raise Dead",
                            "Resist Lightning", "Shocking Grasp", "Star Fires", "Summon Imp", "Vine Arrow",
                            "Water Strike", "Hand of Dust"};
    for (const char *s : spells) EXPECT_GT(spellbyname(s), 0) << s;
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
        if (!named(r.name)) continue;
        EXPECT_GE(r.hp, 1) << m;
        EXPECT_GE(r.size, 1) << m;
        EXPECT_LE(r.size, 6) << m;
        EXPECT_NE(r.sprite, -1) << m;
        bool ended = false;
        for (int w : r.weapons) {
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
        int nt = 0;
        for (int i = 0; i < MONFX && r.fxid[i]; i++)
            if (r.fxid[i] == UFX_NAMETYPE) nt = r.fxval[i];
        if (nt) {
            EXPECT_GE(nt, 100) << m;
            EXPECT_TRUE(builtinnamelist(nt - 100)) << m << " draws names from an empty list";
        }
        // The magic-being group bit goes with the undead and the demons.
        if (r.mflags & (MF_UNDEAD | MF_DEMON)) { EXPECT_TRUE(r.mflags2 & MF2_UNHOLY) << m; }
    }
    for (int w = 0; w < WEAPONEND; w++) {
        const weaponrow &r = weapon[w];
        if (!named(r.name)) continue;
        EXPECT_NE(r.dmg, ENDDMG) << w;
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
    for (int it = 1; it < ITEMEND; it++) {
        const itemrow &r = item[it];
        if (!named(r.name)) {
            // An unused row can never be forged or drawn.
            EXPECT_EQ(r.constlevel, ITEMUNUSED) << it;
            continue;
        }
        EXPECT_LE(strlen(r.name), size_t(NAMELEN - 1)) << it;
        EXPECT_LE(r.constlevel, 9) << it;
        if (r.wpn) { EXPECT_TRUE(wpnok(r.wpn)) << it; }
        if (r.arm) { EXPECT_TRUE(armok(r.arm)) << it; }
        // The spell names of an item must name spells: the battle looks them up and stops on a miss.
        if (named(r.spell1)) { EXPECT_GT(spellbyname(r.spell1), 0) << it; }
        if (named(r.spell2)) { EXPECT_GT(spellbyname(r.spell2), 0) << it; }
        for (int i = 0; i < ITEMFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_UNIT, r.fxid[i], r.fxval[i]), "") << it;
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
        if (r.effect == 1 && r.damage > 0) { EXPECT_TRUE(monok(r.damage)) << s << " summons a missing type"; }
        for (int i = 0; i < SPELLFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_SPELL, r.fxid[i], r.fxval[i]), "") << s;
        EXPECT_EQ(spellbyname(r.name), s) << "two spells called " << r.name;
        EXPECT_TRUE(hasdescr(spelldescr, MAXSPELLDESCR, r.name)) << r.name;
    }
}

TEST_F(BuiltinContent, Nations)
{
    std::set<std::pair<std::string, int>> nameera;
    std::set<std::string> stems;
    for (int n = 0; n < NATIONS; n++) {
        const nationrow &r = nation[n];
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
        for (; k < NATREC && r.rec[k] != REC_COMS; k++, units++) EXPECT_TRUE(monok(r.rec[k])) << n << " unit " << k;
        ASSERT_LT(k, NATREC) << n;
        for (k++; k < NATREC && r.rec[k] != REC_END; k++, coms++) EXPECT_TRUE(monok(r.rec[k])) << n << " com " << k;
        ASSERT_LT(k, NATREC) << n;
        for (int i = 0; i < NATFX && r.fxid[i]; i++) EXPECT_EQ(valueproblem(FXVOCAB_LAND, r.fxid[i], r.fxval[i]), "") << n;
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
            if (key < LFX_DEFAULTFORT || key > LFX_STARTFORT) continue;
            int f = r.fxval[i];
            ASSERT_TRUE(f >= 1 && f < FORTS && named(fort[f].name)) << n << " fort key " << key;
            if (special) { EXPECT_TRUE(fort[f].flags & FORT_SPECIAL) << n << " fort " << f; }
            if (key == LFX_STARTFORT || key == LFX_DEFAULTFORT) {
                if (uw) { EXPECT_FALSE(fort[f].flags & FORT_NOTUW) << n << " fort " << f; }
                else { EXPECT_FALSE(fort[f].flags & FORT_UWONLY) << n << " fort " << f; }
            }
        }
        for (const char *fmt : {"brief%d nation%d", "era%d nation%d", "summary%d nation%d"}) {
            char key[60];
            snprintf(key, sizeof key, fmt, r.era, n);
            EXPECT_TRUE(hasdescr(descr, MAXDESCR, key)) << key;
        }
    }
    // The era versions of one people, as the rules group them.
    const int groups[][4] = {{1, 28, 50, -1}, {9, 38, 59, -1}, {10, 39, 60, -1}, {17, 42, 63, -1},
                             {18, 43, 64, 68}, {21, 46, 66, -1}, {22, 47, 67, -1}};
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
        while (n < NAMELISTLEN && namelist[l][n] && strcmp(namelist[l][n], "end") != 0) {
            EXPECT_LE(strlen(namelist[l][n]), size_t(NAMELEN - 1)) << l;
            n++;
        }
        ASSERT_LT(n, NAMELISTLEN) << "list " << l << " has no end";
        if (builtinnamelist(l)) { EXPECT_GE(n, 20) << "list " << l; }
        else { EXPECT_EQ(n, 0) << "list " << l; }
    }
    for (int f = 0; f < FORTS; f++) {
        ASSERT_TRUE(named(fort[f].name)) << f;
        EXPECT_LE(strlen(fort[f].name), size_t(NAMELEN - 1)) << f;
        const char *map = fort[f].mapfile;
        ASSERT_TRUE(named(map)) << f;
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
        for (int i = 1; i < ITEMEND; i++) n += item[i].constlevel == level && named(item[i].name);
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
        int first = -1;
        for (int s = 0; s < SPELLEND && first < 0; s++)
            if (spell[s].path[0] == path && spell[s].pathlevel[0] >= 1) first = s;
        EXPECT_TRUE(spellok(first)) << "path " << path;
    }
    int holy = 0;
    for (int s = 0; s < SPELLEND; s++) holy += spell[s].path[0] == PATH_HOLY && spell[s].school == SCH_HOLY;
    EXPECT_GE(holy, 1);
}

}  // namespace
