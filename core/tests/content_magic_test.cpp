// The magic of the built-in content: the spells, items, sites, fortress
// types, name lists, innate magic, caster lists and texts that the rules
// look up by name or number, and the codes they must carry for the rituals,
// the battle and the random placement to find what they look for. A name
// that the game looks up with a fatal miss is checked here, so that the
// miss shows in a test and not in the middle of a turn.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "core/content/armor.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/descr.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/namelist.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/base/str.h"
#include "core/content/weapon.h"

namespace {

class MagicContent : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        loadcontent();
        loadmonmagic();
        loadcasterspells();
    }
};

bool named(const char *s) { return s && s[0]; }
bool monok(int m) { return m > 0 && m < MONSTEREND && named(monster[m].name) && monster[m].hp >= 1; }

// The first spell of that name from row 0, as the game's own look-up finds it; -1 if none.
int spellnr(const char *name)
{
    for (int i = 0; i < SPELLEND; i++)
        if (named(spell[i].name) && nocasecmp(spell[i].name, name) == 0) return i;
    return -1;
}

bool hasdescr(const char *const *table, int size, const std::string &key)
{
    std::string k = ":" + key;
    for (int i = 0; i < size && table[i] && nocasecmp(table[i], ":end") != 0; i++)
        if (nocasecmp(table[i], k.c_str()) == 0) return true;
    return false;
}

// The ritual effects the ritual dispatcher carries out; any other code would do nothing.
const std::set<int> ritualeffects = {10001, 10019, 10021, 10022, 10023, 10025, 10026, 10030, 10035, 10037,
                                     10038, 10039, 10040, 10041, 10042, 10044, 10048, 10049, 10050, 10052,
                                     10053, 10057, 10062, 10063, 10064, 10068, 10070, 10075, 10076, 10077,
                                     10078, 10079, 10080, 10081, 10082, 10083, 10084, 10085, 10086, 10087,
                                     10089, 10090, 10091, 10092, 10093, 10094, 10095, 10098, 10100, 10101,
                                     10102, 10110};
// The effects the battle knows how to apply to a unit or a square.
const std::set<int> battleeffects = {1,  2,  3,  4,  7,  8,  10, 11, 13, 15, 17, 20, 21, 23, 24, 27, 28, 29, 31,
                                     32, 33, 43, 46, 54, 56, 66, 67, 72, 73, 74, 81, 96, 97, 99, 103, 104, 105,
                                     106, 107, 108, 109};

bool battleeffect(int e)
{
    if (e >= 1000 && e < EFF_RITUAL) e %= 1000;
    return battleeffects.count(e) || (e >= 500 && e <= 699);
}

// Spells the rules name, with the effect code each is carried out by.
const std::pair<const char *, int> namedspells[] = {
    {"10 Trolls", 10001},          {"Teleport", 10019},           {"Fate of Oedipus", 10022},
    {"Inner Sun", 10023},          {"Dragon Master", 10023},      {"Twiceborn", 10023},
    {"Wish", 10025},               {"Ritual of Rebirth", 10026},  {"Dispel", 10030},
    {"Cross Breeding", 10035},     {"Improved Cross Breeding", 10035}, {"Arouse Hunger", 10037},
    {"Gift of Reason", 10039},     {"Seeking Arrow", 10040},      {"Murdering Winter", 10041},
    {"Flames from the Sky", 10041}, {"Hurricane", 10042},         {"Volcanic Eruption", 10042},
    {"Tidal Wave", 10042},         {"Wolven Winter", 10042},      {"Transformation", 10044},
    {"Arcane Probing", 10048},     {"Dark Knowledge", 10048},     {"Voice of Apsu", 10048},
    {"Voice of Tiamat", 10048},    {"Wind Ride", 10049},          {"Earth Attack", 10050},
    {"Infernal Disease", 10050},   {"Vengeance of the Dead", 10053}, {"Mind Hunt", 10057},
    {"Manifestation", 10062},      {"Wizard's Tower", 10063},     {"Living Castle", 10063},
    {"Three Red Seconds", 10063},  {"Leprosy", 10064},            {"Summon Animals", 10068},
    {"Animal Horde", 10068},       {"Crumble", 10070},            {"Raven Feast", 10075},
    {"Tartarian Gate", 10076},     {"Astral Travel", 10077},      {"Gateway", 10080},
    {"Faery Trod", 10079},         {"Dome of Flaming Death", 10082}, {"Frost Dome", 10082},
    {"Dome of Arcane Warding", 10082}, {"Dome of Corruption", 10082}, {"Iron Walls", 10082},
    {"Dome of Solid Air", 10084},  {"Forest Dome", 10084},        {"Scrying", 10085},
    {"Astral Window", 10085},      {"Astral Projection", 10085},  {"Divination", 10086},
    {"Melancholia", 10086},        {"Call Amesha Spenta", 10089}, {"Summon Tlaloque", 10089},
    {"King of Elemental Fire", 10089}, {"Queen of Elemental Air", 10089}, {"Stygian Paths", 10090},
    {"Fires from Afar", 10091},    {"Imprint Souls", 10092},      {"Beckoning", 10094},
    {"Cloud Trapeze", 10095},      {"Hidden in Snow", 10100},     {"Rejuvenate", 10101},
    {"Horror Seed", 10102},        {"Dreams of R'lyeh", 10110},   {"Storm", 81},
    {"Heat from Hell", 81},        {"Darkness", 81},              {"Hand of Dust", 2},
    {"Mind Burn", 2},              {"Soul Slay", 2},              {"Enslave Mind", 28},
    {"Horror Mark", 500},          {"Blink", 20},                 {"Body Ethereal", 10},
    {"Paralyze", 66},
};

// The global enchantments, each cast by the spell of its name.
const std::pair<const char *, int> globals[] = {
    {"Foul Air", 10},           {"The Wrath of God", 14},      {"The Eyes of God", 15},
    {"Perpetual Storm", 16},    {"Eternal Pyre", 17},          {"Wrath of the Sea", 18},
    {"Arcane Nexus", 19},       {"Forge of the Ancients", 20}, {"Enchanted Forest", 24},
    {"Purgatory", 26},          {"Gift of Nature's Bounty", 27}, {"Sea of Ice", 28},
    {"Burden of Time", 29},     {"Gift of Health", 30},        {"Dark Skies", 32},
    {"Well of Misery", 33},     {"Riches from Beneath", 35},   {"Second Sun", 41},
    {"The Looming Hell", 42},   {"Ghost Ship Armada", 43},     {"Quarnholt", 44},
    {"Mother Oak", 46},         {"Maelstrom", 47},             {"Earth Blood Deep Well", 48},
    {"Gale Gate", 49},          {"Lure of the Deep", 50},      {"Mechanical Militia", 51},
    {"Guardians of the Deep", 52}, {"Fata Morgana", 53},       {"Stellar Focus", 54},
    {"Haunted Forest", 55},     {"Utterdark", 56},             {"Astral Corruption", 57},
    {"Thetis' Blessing", 59},   {"Wild Hunt", 75},             {"Strands of Arcane Power", 79},
    {"The Kindly Ones", 80},    {"Soul Gate", 81},             {"Carrion Woods", 82},
};

// Province enchantments the rules test for, with the spells that lay them.
const std::pair<const char *, int> provinceenchs[] = {
    {"Dome of Flaming Death", 60}, {"Dome of Solid Air", 61}, {"Frost Dome", 62}, {"Dome of Arcane Warding", 64},
    {"Forest Dome", 66},           {"Dome of Corruption", 67}, {"Iron Walls", 69}, {"Scrying", 36},
    {"Astral Window", 36},         {"Astral Projection", 37}, {"Divination", 36}, {"Melancholia", 72},
    {"Light of the Northern Star", 40},
};

// Enchantments the battle acts on or names by the first battle spell that carries them.
const int battleenchs[] = {1, 2, 3, 4, 5, 6, 7, 9, 11, 12, 13, 21, 25, 34, 45, 58, 68, 70, 71, 77, 78, 83, 84, 85};

// Items that independent garrisons, events, bands, wishes and raids hand out by name.
const char *const nameditems[] = {
    "alchemist's stone", "Amulet of Antimagic", "Amulet of Luck", "Amulet of Missile Protection",
    "Amulet of Resilience", "Astral Serpent", "Bane Blade", "Barkskin Amulet", "Bear Claw Talisman",
    "Berserker Pelt", "Black Steel Full Plate", "Black Steel Helmet", "Black Steel Kite Shield",
    "Black Steel Tower Shield", "Bone Armor", "Boots of Long Strides", "Boots of Quickness", "Boots of Stone",
    "Boots of the Messenger", "Bracers of Protection", "Burning Pearl", "Carcator the Pocket Lich", "Cat Charm",
    "Champion's Skull", "Copper Plate", "Crown of Command", "Crown of Katafagus", "Crown of Ptah",
    "Crystal Heart", "Dancing Trident", "Elf Bane", "Enchanted Shield", "Enchanted Spear", "Enchanted Sword",
    "Endless Bag of Wine", "Enormous Cauldron of Broth", "Eye Shield", "Faithful", "Fenris' Pelt", "Fire Brand",
    "Fire Plate", "Flambeau", "Flesh Eater", "Girdle of Might", "Green Dragon Scale Mail", "Greenstone Armor",
    "Halberd of Might", "Hammer of the Cyclops", "Herald Lance", "Horned Helmet", "Horror Helmet",
    "Hydra Skin Armor", "Ice Pebble Staff", "Ice Sword", "Ivy Crown", "Jade Armor", "Knife of the Damned",
    "Lead Shield", "Light Weight Scale Mail", "Lightning Rod", "Longbow of Accuracy", "Marble Armor",
    "Pendant of Luck", "Precious", "Rat Tail", "Raw Hide Shield", "Red Dragon Scale Mail", "Ring of Fire",
    "Ring of Sorcery", "Robe of Invulnerability", "Robe of Shadows", "Robe of the Sea", "Robe of the Sorceress",
    "Rune Smasher", "Sceptre of Authority", "Scutata Volturnus", "Shield of the Accursed", "Shortsword",
    "Skull Staff", "Slave Collar", "Snake Ring", "Spell Focus", "Staff of Storms", "Star of Heroes",
    "Summer Sword", "Sun Armor", "Sun Helmet", "Sun Shield", "Sun Sword", "Sword of Sharpness",
    "The Admiral's Sword", "Thorn Staff", "Totem Shield", "Vial of Frozen Tears", "Vine Shield", "Vine Whip",
    "Wall Shaker", "Wave Breaker", "Weightless Scale Mail", "Weightless Tower Shield", "Wraith Sword",
};

// Sites the independent garrisons place by name.
const char *const namedsites[] = {
    "Bolivar's Tower of Reflections", "Catacombs", "Cave of Dark Rites", "Cave of Ghouls", "Halls of the Dead",
    "Jungle Temple", "Mine of the Cyclops", "Starke's Ice Cave", "Surakid's Tower", "The Desert of Ptah",
    "The Doom Cloud", "The Holy Crypt of Anre", "The Iron Caverns", "The Primal Forest", "The Queen's Galley",
    "Troll Pit",
};

TEST_F(MagicContent, SpellsTheRulesNameCarryTheirEffects)
{
    for (const auto &[name, effect] : namedspells) {
        int s = spellnr(name);
        ASSERT_GT(s, 0) << name;
        EXPECT_EQ(spell[s].effect, effect) << name;
    }
    std::set<int> ids;
    for (const auto &[name, id] : globals) {
        int s = spellnr(name);
        ASSERT_GT(s, 0) << name;
        EXPECT_EQ(spell[s].effect, 10081) << name;
        EXPECT_EQ(spell[s].damage, id) << name;
        EXPECT_TRUE(ids.insert(id).second) << "two global enchantments with id " << id;
    }
    // No other spell lays a global enchantment: the rules count 39.
    int n = 0;
    for (int s = 0; s < SPELLEND; s++) n += named(spell[s].name) && spell[s].effect == 10081;
    EXPECT_EQ(n, 39);
    for (const auto &[name, id] : provinceenchs) {
        int s = spellnr(name);
        ASSERT_GT(s, 0) << name;
        EXPECT_EQ(spell[s].damage, id) << name;
    }
    // The battle view names a battlefield effect by the first battle enchantment spell with its id;
    // two ids it finds by name.
    for (int id : battleenchs) {
        int found = 0;
        for (int s = 1; s < SPELLEND && !found; s++)
            if (spell[s].effect == 81 && spell[s].damage == id) found = s;
        EXPECT_GT(found, 0) << "no battle spell lays enchantment " << id;
    }
    EXPECT_EQ(spell[spellnr("Heat from Hell")].damage, 6);
    EXPECT_EQ(spell[spellnr("Darkness")].damage, 77);
    EXPECT_EQ(spell[spellnr("Storm")].damage, 1);
    // The mental attack kills outright with Soul Slay and needs one of the two to be known at all.
    EXPECT_EQ(spell[spellnr("Soul Slay")].damage, 999);
}

TEST_F(MagicContent, NamesLookedUpWithAFatalMissExist)
{
    // A battle item casting the nameless whisper draws one of these, and the others are asked for by name.
    for (const char *name : {"Enslave Mind", "Horror Mark", "Blink", "Body Ethereal", "Soul Slay", "Paralyze",
                             "Mind Burn", "Heat from Hell", "Darkness", "Storm", "area10 cold dmg3"})
        EXPECT_GT(spellnr(name), 0) << name;
    // Every spell an item grants or casts names a spell.
    for (int it = 1; it < ITEMEND; it++) {
        const itemrow &r = item[it];
        if (!named(r.name)) continue;
        if (named(r.spell1)) { EXPECT_GT(spellnr(r.spell1), 0) << r.name << ": " << r.spell1; }
        if (named(r.spell2)) { EXPECT_GT(spellnr(r.spell2), 0) << r.name << ": " << r.spell2; }
    }
    // Every spell of every caster list, for every unit type and for the default list.
    int n = 0;
    const char *const *list = casterspells(-1, &n);
    ASSERT_GT(n, 0) << "no default caster list";
    for (int i = 0; i < n; i++) EXPECT_GT(spellnr(list[i]), 0) << "default: " << list[i];
    for (int m = 1; m < MONSTEREND; m++) {
        if (!named(monster[m].name)) continue;
        list = casterspells(m, &n);
        for (int i = 0; i < n; i++) EXPECT_GT(spellnr(list[i]), 0) << monster[m].name << ": " << list[i];
    }
    const char *defaults[] = {"Flame Bolt", "Cold Bolt", "Water Strike", "Star Fires", "False Fetters",
                              "Lightning Bolt", "Earth Might", "Fists of Iron", "Vine Arrow", "Animate Skeleton",
                              "Raise Dead", "Summon Imp", "Mind Burn"};
    list = casterspells(-1, &n);
    ASSERT_EQ(n, 13);
    for (int i = 0; i < n; i++) EXPECT_STREQ(list[i], defaults[i]);
    for (const char *name : nameditems) EXPECT_GT(name2item(name), 0) << name;
    for (const char *name : namedsites) {
        bool found = false;
        for (int s = 1; s < SITEEND && !found; s++) found = nocasecmp(site[s].name, name) == 0;
        EXPECT_TRUE(found) << name;
    }
    // The wishes for a sword, a staff and a weapon find their items by these names.
    for (const char *name : {"Enchanted Sword", "Staff of Storms", "Sword of Sharpness"})
        EXPECT_GT(name2item(name), 0) << name;
}

TEST_F(MagicContent, EverySpellCanBeCastAsItsEffectSays)
{
    std::set<int> schoolless;
    for (int s = 1; s < SPELLEND; s++) {
        const spellrow &r = spell[s];
        if (!named(r.name)) continue;
        // Holy spells reach the priests only as holy school and holy path together.
        EXPECT_EQ(r.school == SCH_HOLY, r.path[0] == PATH_HOLY) << r.name;
        if (r.school == SCH_NONE) schoolless.insert(s);
        else { EXPECT_GE(r.path[0], 0) << r.name << " can never be learnt"; }
        if (r.path[1] >= 0) { EXPECT_GE(r.pathlevel[1], 1) << r.name; }
        if (r.effect >= EFF_RITUAL) {
            EXPECT_TRUE(ritualeffects.count(r.effect)) << r.name << ": ritual effect " << r.effect;
            // A ritual's fatigue cost is a whole number of gems.
            EXPECT_EQ(r.fatiguecost % 100, 0) << r.name;
            EXPECT_GE(r.fatiguecost, 100) << r.name;
        } else {
            EXPECT_TRUE(battleeffect(r.effect)) << r.name << ": battle effect " << r.effect;
        }
        // What a summoning calls must exist.
        int e = r.effect;
        bool summons = e == 1 || e == 21 || e == 31 || e == 43 || e == 54 || e == 10001 || e == 10021 ||
                       e == 10037 || e == 10038 || e == 10050 || e == 10062 || e == 10093;
        if (summons && r.damage > 0) { EXPECT_TRUE(monok(r.damage)) << r.name << " calls type " << r.damage; }
        if (e == 10089) {
            EXPECT_GE(r.damage, 1) << r.name;
            EXPECT_LE(r.damage, 13) << r.name;
        }
        if (e == 10063) {
            EXPECT_TRUE(r.damage >= 1 && r.damage < FORTS && named(fort[r.damage].name)) << r.name;
        }
        if (e == 10048) {
            const int d = r.damage;
            EXPECT_TRUE((d >= 0 && d <= 8) || d == 51 || d == 53 || d == 55) << r.name;
        }
        if (e == 10064) { EXPECT_NE(r.damage, 0) << r.name; }
        if (e == 10042) { EXPECT_GE(r.damage, 1) << r.name; }
        if (e == 10070) { EXPECT_LT(r.damage, 0) << r.name << " would mend the walls"; }
        if (e == 81) { EXPECT_GE(r.damage, 1) << r.name; }
    }
    // Only the spells other rules use by name stand outside every school.
    for (int s : schoolless) {
        const std::string name = spell[s].name;
        EXPECT_TRUE(name == "area10 cold dmg3" || name == "Nethgul") << name;
        EXPECT_EQ(spell[s].pathlevel[0], 0) << name << " would enter the default spellbook";
    }
    // Every path has a spell needing no research, and the holy spells need none either.
    for (int path = 0; path <= 8; path++) {
        bool found = false;
        for (int s = 1; s < SPELLEND && !found; s++)
            found = spell[s].path[0] == path && spell[s].researchlevel == 0 && spell[s].pathlevel[0] >= 1;
        EXPECT_TRUE(found) << "path " << path;
    }
    // The first spell of each magic path, which every default spellbook holds, is an ordinary battle spell
    // of research level 0; so a nation does not know a mental attack without research.
    for (int path = 0; path < 8; path++) {
        int first = -1;
        for (int s = 0; s < SPELLEND && first < 0; s++)
            if (spell[s].path[0] == path && spell[s].pathlevel[0] >= 1) first = s;
        ASSERT_GT(first, 0) << path;
        EXPECT_EQ(spell[first].researchlevel, 0) << spell[first].name;
        EXPECT_LT(spell[first].effect, EFF_RITUAL) << spell[first].name;
        EXPECT_NE(nocasecmp(spell[first].name, "Mind Burn"), 0);
        EXPECT_NE(nocasecmp(spell[first].name, "Soul Slay"), 0);
    }
}

TEST_F(MagicContent, ItemsFitTheirSlots)
{
    int perlevel[5] = {};
    std::set<int> classes[5];
    for (int it = 1; it < ITEMEND; it++) {
        const itemrow &r = item[it];
        if (!named(r.name)) continue;
        if (r.constlevel <= 4) {
            perlevel[r.constlevel]++;
            classes[r.constlevel].insert(r.type);
        }
        EXPECT_TRUE(hasdescr(descr, MAXDESCR, r.name)) << r.name;
        EXPECT_GE(r.type, ICLASS_ONEHAND) << r.name;
        EXPECT_LE(r.type, ICLASS_MISC) << r.name;
        EXPECT_TRUE(r.mainlevel >= 1) << r.name;
        if (r.secondarypath >= 0) { EXPECT_GE(r.secondarylevel, 1) << r.name; }
        // The armour an item is must fit the slot it takes.
        if (r.arm) {
            const int t = armor[r.arm].type;
            if (r.type == ICLASS_SHIELD) { EXPECT_EQ(t, ARMTYPE_SHIELD) << r.name; }
            else if (r.type == ICLASS_HELMET) { EXPECT_EQ(t, ARMTYPE_HELMET) << r.name; }
            else { EXPECT_EQ(t, ARMTYPE_BODY) << r.name; }
            EXPECT_TRUE(r.type == ICLASS_SHIELD || r.type == ICLASS_HELMET || r.type == ICLASS_ARMOR ||
                        r.type == ICLASS_MISC)
                << r.name;
        }
        if (r.type == ICLASS_SHIELD || r.type == ICLASS_HELMET || r.type == ICLASS_ARMOR) {
            EXPECT_EQ(r.wpn, 0) << r.name;
        }
        // A weapon is held, and a two-handed one in both hands.
        if (r.wpn) {
            EXPECT_TRUE(r.type == ICLASS_ONEHAND || r.type == ICLASS_TWOHAND || r.type == ICLASS_BOTHHANDS)
                << r.name;
            if (weapon[r.wpn].wflags & WF_TWOHANDED) { EXPECT_NE(r.type, ICLASS_ONEHAND) << r.name; }
        }
        // The lamp a Djinn takes back is known by its first attribute.
        for (int i = 1; i < ITEMFX && r.fxid[i]; i++) EXPECT_NE(r.fxid[i], UFX_LAMP) << r.name;
    }
    for (int level = 0; level <= 4; level++) EXPECT_GE(perlevel[level], level <= 2 ? 20 : 6) << level;
    for (int level = 0; level <= 2; level++)
        for (int c = ICLASS_ONEHAND; c <= ICLASS_MISC; c++)
            EXPECT_TRUE(classes[level].count(c)) << "no item of slot class " << c << " at level " << level;
    int lamps = 0;
    for (int it = 1; it < ITEMEND; it++) lamps += named(item[it].name) && item[it].fxid[0] == UFX_LAMP;
    EXPECT_EQ(lamps, 1);
    for (const char *name : {"Boots of Quickness", "Jade Armor"})
        EXPECT_TRUE(item[name2item(name)].ab[0] & 0x40000) << name;  // quickness, the second flag word
    EXPECT_GE(item[name2item("Endless Bag of Wine")].fxid[0], 1);
}

TEST_F(MagicContent, SitesServeEveryPlacement)
{
    int highest = 0;
    for (int s = 0; s < SITEEND; s++)
        if (named(site[s].name)) highest = s;
    EXPECT_GE(highest, 100);
    int random = 0;
    for (int path = 0; path <= 8; path++)
        for (int rarity = 0; rarity <= 2; rarity++) {
            bool land = false, sea = false;
            for (int s = 1; s < SITEEND; s++) {
                const siterow &r = site[s];
                if (!named(r.name) || r.path != path || r.rarity != rarity || r.level != 0) continue;
                land = land || (r.loc & 0xcf) == 0xcf;
                sea = sea || (r.loc & 0x120) == 0x120;
            }
            EXPECT_TRUE(land) << "no level-0 site for every land of path " << path << " rarity " << rarity;
            EXPECT_TRUE(sea) << "no level-0 site for every sea of path " << path << " rarity " << rarity;
        }
    std::set<std::pair<int, int>> pathlevels;
    for (int s = 1; s < SITEEND; s++) {
        const siterow &r = site[s];
        if (!named(r.name)) continue;
        EXPECT_TRUE(hasdescr(descr, MAXDESCR, r.name)) << r.name;
        if (r.rarity >= 0 && r.rarity <= 2) {
            random++;
            EXPECT_EQ(r.loc & ~(0x1ef | SITELOC_UNIQUE), 0) << r.name << ": unknown terrain bits";
            EXPECT_NE(r.loc & 0x1ef, 0) << r.name << " can be placed nowhere";
            pathlevels.insert({r.path, r.level});
        }
    }
    EXPECT_GE(random, 120);
    // Searching finds something at every level of every path.
    for (int path = 0; path <= 8; path++)
        for (int level = 0; level <= 3; level++) EXPECT_TRUE(pathlevels.count({path, level})) << path << " " << level;
}

TEST_F(MagicContent, NameListsLastALongGame)
{
    for (int l = 0; l < NAMELISTS; l++) {
        if (!builtinnamelist(l)) continue;
        std::set<std::string> seen;
        int n = 0;
        for (; n < NAMELISTLEN && namelist[l][n] && strcmp(namelist[l][n], "end") != 0; n++) {
            EXPECT_TRUE(named(namelist[l][n])) << "list " << l;
            EXPECT_TRUE(seen.insert(namelist[l][n]).second) << "list " << l << " has " << namelist[l][n] << " twice";
        }
        EXPECT_GE(n, 60) << "list " << l;
    }
}

TEST_F(MagicContent, InnateMagicAndCasters)
{
    // Rows name unit types that exist, and their path codes mean something.
    for (int i = 0; i < countmonmagic(); i++) {
        const monmagicrow &r = monmagictab[i];
        EXPECT_TRUE(monok(r.mnr)) << "row " << i << " names type " << r.mnr;
        EXPECT_TRUE(r.path <= 8 || r.path == MM_RANDOM || r.path == MM_ELEMENTAL || r.path == MM_SORCERY ||
                    (r.path >= MM_MASK && (r.path & 0x7f) == 0))
            << "row " << i;
        EXPECT_GE(r.level, 1) << "row " << i;
    }
    for (int m = 1; m < MONSTEREND; m++) {
        if (!named(monster[m].name)) continue;
        // Holy magic goes with the holy flag.
        if (monmagic(m, PATH_HOLY) > 0) { EXPECT_TRUE(monster[m].mflags & MF_HOLY) << monster[m].name; }
        // A type with its own caster list is a mage, or its list would never be read.
        int n = 0, dn = 0;
        const char *const *own = casterspells(m, &n);
        const char *const *def = casterspells(-1, &dn);
        if (own != def && n > 0) {
            EXPECT_GT(monmagic(m, MMQ_NONHOLY) + monmagic(m, MMQ_CHANCES), 0) << monster[m].name;
        }
    }
}

TEST_F(MagicContent, TextsTheScreensLookUp)
{
    for (const char *key : {"Sovrant Strength", "brief Order", "brief Productivity", "brief Heat", "brief Growth",
                            "brief Luck", "brief Magic", "short Fire", "short Air", "short Water", "short Earth",
                            "short Astral", "short Death", "short Nature", "short Blood", "short Holy", "Tax",
                            "Province Defence", "Unrest", "Income", "Resources", "start story 1", "start story 2",
                            "fortadmin", "fortsupply", "forttime", "fortcost", "fortdef"})
        EXPECT_TRUE(hasdescr(descr, MAXDESCR, key)) << key;
    for (int s = 1; s < SPELLEND; s++)
        if (named(spell[s].name)) { EXPECT_TRUE(hasdescr(spelldescr, MAXSPELLDESCR, spell[s].name)) << spell[s].name; }
    // The unit box of an independent mage shows its description, by number or by name.
    int dn = 0;
    const char *const *def = casterspells(-1, &dn);
    for (int m = 1; m < MONSTEREND; m++) {
        int n = 0;
        if (!monok(m) || casterspells(m, &n) == def) continue;
        EXPECT_TRUE(hasdescr(descr, MAXDESCR, "mon" + std::to_string(m)) || hasdescr(descr, MAXDESCR, monster[m].name))
            << m << " " << monster[m].name;
    }
}

}  // namespace

TEST_F(MagicContent, CasterRitualsGiveTheirBlessingBits)
{
    // Effect 10023 ORs the spell's damage into the caster's third flag word.
    const struct {
        const char *name;
        uint32_t bits;
    } rituals[] = {
        {"Inner Sun", 1u << 26},
        {"Dragon Master", 1u << 30},
        {"Twiceborn", 1u << 22},
    };
    for (const auto &r : rituals) {
        int s = findspellname(r.name);
        ASSERT_GE(s, 0) << r.name;
        EXPECT_EQ(uint32_t(spell[s].damage), r.bits) << r.name;
    }
    // The blade of the item is the item's own weapon, not the unit weapon of that name.
    EXPECT_EQ(item[name2item("Bane Blade")].wpn, 420);
}
