// The unit types, weapons and armours that the rules name by number or by
// name, checked for what can be checked without playing: that they exist
// under the names the rules use, that they carry the flags and attributes
// their uses need, that every nation's roster and every independents kind's
// list resolves to recruitable types, and that every nation can choose a god.
#include <gtest/gtest.h>

#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "core/content/armor.h"
#include "core/content/content.h"
#include "core/content/fxids.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/content/weapon.h"

namespace {

// Fixture shared by the tests below. It holds no state of its own: the tests read the global
// content tables that its set-up loads and write nothing back, so they may run in any order or
// alone.
class UnitContent : public ::testing::Test {
protected:
    // GoogleTest calls this once before the first test of the suite, not before each one, so the
    // tables are loaded a single time. The tests index monster, weapon, nation and popkind
    // directly, and the roster test also asks monmagic about its commanders, so both loads must be
    // done before any test body runs.
    static void SetUpTestSuite()
    {
        loadcontent();
        loadmonmagic();
    }
};

// Treats a null name and an empty one alike as no name. The pointer is tested first because s[0]
// may not be read through null.
bool named(const char *s) { return s && s[0]; }
// Row 0 is refused although it bears the name "no one", so a zero in a recruitment list counts as
// a bad type. The range is tested before monster[m] is read, which lets callers pass any number,
// even a negative one; a type must also have at least one hit point.
bool monok(int m) { return m > 0 && m < MONSTEREND && named(monster[m].name) && monster[m].hp >= 1; }
// Same order as monok: range first, then the look into the table. Weapon 0 never passes.
bool wpnok(int w) { return w > 0 && w < WEAPONEND && named(weapon[w].name); }

// Looks up one effect of a unit type. The result is 0 both when the effect is absent and when it
// is stored with value 0, so callers can only ask for effects whose value matters when it is not
// zero.
int monfx(int m, int id)
{
    // The first zero id ends the list, so an effect placed after a gap is not seen. The bound is
    // tested before the slot is read because a full list has no zero to stop at. If an id occurs
    // twice, the first one counts.
    for (int i = 0; i < MONFX && monster[m].fxid[i]; i++)
        if (monster[m].fxid[i] == id) return monster[m].fxval[i];
    return 0;
}

// The nation's counterpart of monfx, with the same rules: a zero id ends the list, the first match
// counts, and 0 means absent or zero.
int natfx(int n, int id)
{
    // NATFX bounds a list that fills all its slots; a shorter one stops at its first zero id.
    for (int i = 0; i < NATFX && nation[n].fxid[i]; i++)
        if (nation[n].fxid[i] == id) return nation[n].fxval[i];
    return 0;
}

// With several flags joined in one mask this is true if any one of them is set, not only if all
// are. A false result therefore means that none of them is set. It looks at mflags alone; flags
// kept in mflags2 have to be tested directly.
bool has(int m, uint32_t flag) { return (monster[m].mflags & flag) != 0; }

// The unit and commander types of a recruitment list.
std::pair<std::vector<int>, std::vector<int>> reclists(const int32_t *rec)
{
    // Both lists keep the order of the record, and the roster test relies on that when it compares
    // the troops of nations.
    std::vector<int> units, coms;
    // Declared outside the loops because the second part starts where the first one stopped.
    int k = 0;
    // Units run up to whichever comes first: the commander marker, the end marker or the end of
    // the array. For a record of 30, 31, REC_COMS, 34, REC_END this collects 30 and 31 and leaves
    // k at 2, on the marker.
    for (; k < NATREC && rec[k] != REC_COMS && rec[k] != REC_END; k++) units.push_back(rec[k]);
    // A record without REC_COMS gives no commanders. Otherwise k++ steps over the marker so that
    // it is not taken for a type; in the example above k goes from 2 to 3, 34 is collected, and
    // REC_END at 4 stops the loop.
    if (k < NATREC && rec[k] == REC_COMS)
        for (k++; k < NATREC && rec[k] != REC_END; k++) coms.push_back(rec[k]);
    return {units, coms};
}

// One rule about which nations may take a god form. A type without an entry in the table is not
// limited by it, and validform still applies its own tests to a type that has one.
struct godform {
    // Row in the monster table, compared with the type that validform is asked about.
    int type;
    bool only;  // the nations listed are the only ones it serves; else the ones it refuses
    // Nation numbers in no required order, since they are searched from front to back. An empty
    // list would refuse every nation when only is true and bar none when it is false.
    std::vector<int> nations;
};

// Unit types the rules name by number, with the names the rules give them.
const std::pair<int, const char *> namedtypes[] = {
    {0, "no one"}, {1, "Legionnaire"}, {11, "Retarius"}, {12, "Gladiator"},
    {30, "Militia"}, {85, "Anathemant Salamander"}, {86, "Anathemant Dragon"}, {87, "Demonbred"},
    {88, "Fiend of Darkness"}, {89, "Warlock"}, {91, "Hydra"}, {109, "Dagon"},
    {112, "Coral Queen"}, {118, "War Master"}, {119, "Warlord"}, {120, "Moloch"},
    {121, "Demonbred"}, {138, "Gorgon"}, {157, "Mother of Monsters"}, {158, "Oracle"},
    {159, "Sphinx"}, {160, "High Priest of C'tis"}, {170, "Shaman"}, {177, "Lizard King"},
    {182, "Wraith Lord"}, {184, "Knight of the Unholy Sepulchre"}, {186, "Longdead Velite"}, {187, "Longdead Legionnaire"},
    {188, "Mound King"}, {189, "Longdead Horseman"}, {190, "Mound King"}, {191, "Longdead"},
    {192, "Longdead"}, {193, "Longdead"}, {194, "Longdead"}, {195, "Longdead"},
    {196, "Longdead"}, {197, "Soulless"}, {198, "Ghoul"}, {202, "Caelian Seraph"},
    {203, "High Seraph"}, {204, "Seraphine"}, {210, "Lobster"}, {215, "Virtue"},
    {217, "Flagellant"}, {245, "Arch Druid"}, {250, "Frost Father"}, {255, "Wailing Lady"},
    {259, "Lictor"}, {260, "Censor"}, {265, "Dragon"}, {266, "Dragon"},
    {274, "Jotun Jarl"}, {284, "Wolf"}, {294, "Nerid"}, {303, "Imp"},
    {304, "Devil"}, {305, "Arch Devils"}, {306, "Ice Devils"}, {307, "Lesser Horror"},
    {308, "Horror"}, {311, "Mystic"}, {313, "Manikin"}, {314, "Mandragora"},
    {315, "Soulless Giant"}, {316, "Longdead Giant"}, {317, "Soulless of Caelum"}, {318, "Soulless of Atlantis"},
    {319, "Soulless of C'tis"}, {320, "Saurolich"}, {321, "Shaman"}, {323, "Dwarven Smith"},
    {324, "Dwarf Elder"}, {326, "Blood slave"}, {327, "Anathemant"}, {328, "Lizard King"},
    {359, "Queen of the Sea"}, {361, "Vine Man"}, {362, "Vine Ogre"}, {368, "Gryphon"},
    {374, "Queen Mother"}, {382, "Mystic"}, {383, "Prince of Death"}, {384, "Son of the Sun"},
    {385, "Daughter of the Land"}, {386, "Son of the Sun"}, {387, "Mother of Lions"}, {388, "Lord of the Gates"},
    {394, "Lamia"}, {395, "Lich Queen"}, {399, "Werewolf"}, {400, "Skin Shifter"},
    {401, "Bitch Queen"}, {403, "Horned Serpent"}, {415, "High Seraph"}, {416, "Seraphine"},
    {436, "Jotun Jarl"}, {438, "Kraken"}, {440, "Paladin"}, {442, "Shade Beast"},
    {446, "Lord of the Plague Wind"}, {449, "Frost Fiend"}, {453, "Foul Spawn"}, {454, "Foul Spawn"},
    {455, "Foul Spawn"}, {456, "Foul Spawn"}, {457, "Foul Spawn"}, {458, "Foul Spawn"},
    {459, "Foul Spawn"}, {460, "Foul Spawn"}, {461, "Foul Spawn"}, {462, "Manticore"},
    {465, "Arch Angel"}, {466, "Cockatrice"}, {467, "Foul Beast"}, {469, "King of Mountains"},
    {470, "Father Illearth"}, {472, "Sacred Statue"}, {486, "Great Warlock"}, {487, "Chimera"},
    {488, "Ettin"}, {490, "Djinn"}, {492, "Heliophagi"}, {499, "Nataraja"},
    {500, "Skratti"}, {501, "Allfather"}, {509, "Arch Seraph"}, {511, "Winter Wolf"},
    {517, "Black Hawk"}, {518, "Troll"}, {520, "Wyvern"}, {521, "Abomination"},
    {522, "Cave Drake"}, {523, "Fire Drake"}, {524, "Scorpion Beast"}, {528, "Corpse Candle"},
    {530, "Foul Spawn"}, {532, "Mechanical Man"}, {533, "Wight"}, {534, "Corpse Construct"},
    {536, "Damned Buccaneer"}, {538, "Theurg Communicant"}, {543, "Angel of the Host"}, {546, "Void Lurker"},
    {547, "Dead One"}, {549, "Boar"}, {550, "Master Alchemist"}, {563, "Queen of Storms"},
    {564, "Sea Troll"}, {565, "Sea Serpent"}, {566, "Ghost"}, {578, "Bog Beast"},
    {579, "Ice Drake"}, {591, "Dragonfly"}, {600, "Titan"}, {601, "Lady of Fortune"},
    {603, "Father of Serpents"}, {604, "Lord of the Night"}, {605, "Son of Niefel"}, {606, "Great Mother"},
    {607, "Baphomet"}, {608, "Phoenix"}, {613, "Damned Admiral"}, {621, "Treelord"},
    {628, "Great Lion"}, {631, "King of Flames"}, {633, "Werewolf"}, {636, "Basilisk"},
    {637, "Draco Lion"}, {642, "Lobster"}, {643, "Bog Mummy"}, {644, "Dracolich"},
    {651, "Eater of Dreams"}, {652, "Void Lord"}, {653, "Serpent King"}, {655, "Scorpion King"},
    {656, "Fountain of Blood"}, {657, "Monolith"}, {659, "Grotesque"}, {661, "Shedu"},
    {672, "Spectral Velite"}, {673, "Spectral Legionnaire"}, {674, "Dispossessed Spirit"}, {675, "Shadow"},
    {676, "Shade"}, {677, "Apparition"}, {681, "Shadow Tribune"}, {682, "Spectral Standard"},
    {693, "Tomb Wyrm"}, {694, "Great Bear"}, {715, "Carrion Beast"}, {716, "Carrion Beast"},
    {719, "Hydra Hatchling"}, {742, "Giant Mummy"}, {750, "Thing from Beyond"}, {751, "Thing that Should not Be"},
    {752, "Elder Thing"}, {753, "Thing from the Void"}, {754, "Greater Otherness"}, {755, "Otherness"},
    {756, "Lesser Otherness"}, {757, "Vile Thing"}, {758, "Thing of many Eyes"}, {759, "Dweller in the Deep"},
    {762, "Vastness"}, {766, "Hydra"}, {767, "Hydra Hatchling"}, {779, "Divine Serpent"},
    {780, "Lord of the Hunt"}, {782, "Giant Spider"}, {810, "Lord of Hell"}, {812, "Lord of the Wild"},
    {815, "Small Shark"}, {816, "Shark"}, {818, "Heliophagi"}, {819, "Heliophagi"},
    {820, "Heliophagi"}, {821, "Ice Devils"}, {822, "Ice Devils"}, {823, "Ice Devils"},
    {824, "Ice Devils"}, {825, "Ice Devils"}, {826, "Arch Devils"}, {827, "Arch Devils"},
    {828, "Arch Devils"}, {829, "Arch Devils"}, {831, "Ice Elemental"}, {843, "Shade Lord"},
    {845, "Niefel Giant"}, {851, "Cu Sidhe"}, {857, "Smoking Mirror"}, {873, "Great Seer of the Deeps"},
    {874, "Divine Emperor"}, {884, "Great Spider"}, {900, "Lord of Corruption"}, {905, "Jade Emperor"},
    {906, "King of Deeper Earth"}, {907, "Queen of the Deeps"}, {908, "Queen of the Lake"}, {909, "King of Banefires"},
    {910, "King of Magma"}, {911, "Queen of Thunder"}, {912, "Queen of Clouds"}, {914, "Soulless Warrior"},
    {915, "Soulless Warrior"}, {956, "Mother of Tuathas"}, {957, "Lord of The Desert Sun"}, {958, "Colossal Head"},
    {961, "Son of the Sea"}, {962, "Madman"}, {963, "Mad Priest"}, {964, "Lord of Fertility"},
    {966, "Formless Spawn"}, {967, "Hybrid"}, {968, "Hybrid"}, {969, "Hybrid"},
    {973, "Ancient Kraken"}, {978, "Great Black Bull"}, {979, "Great White Bull"}, {980, "Treelord"},
    {981, "Dying Treelord"}, {982, "Clockwork Horror"}, {994, "Eater of the Dead (stage 1)"}, {995, "Eater of the Dead (stage 2)"},
    {996, "Eater of the Dead (stage 3)"}, {997, "Eater of the Dead (free)"}, {1007, "Mad Deep One"}, {1008, "Fanatic Deep One"},
    {1009, "Holy Deep One"}, {1025, "Divine Glyph"}, {1026, "Carrion Dragon"}, {1058, "Hippocampus"},
    {1062, "Sea Stag"}, {1063, "Sea Lion"}, {1064, "Sea Dog"}, {1084, "Moose"},
    {1087, "Giant Ant"}, {1093, "Sagittarian Carcass"}, {1096, "Destroyer of Worlds"}, {1097, "Lord of The Summer Plague"},
    {1098, "Asynja"}, {1140, "Tiger"}, {1148, "Eater of Gods"}, {1149, "Eater of Gods"},
    {1150, "Eater of Gods"}, {1151, "Slave to Unreason"}, {1179, "Serpent"}, {1199, "Winged Monkey"},
    {1200, "Unfrozen Mage"}, {1201, "Unfrozen Lord"}, {1202, "Unfrozen Warrior"}, {1203, "Unfrozen"},
    {1224, "Dire Wolf"}, {1229, "Son of Fenrer"}, {1230, "Forge Lord"}, {1231, "Drakaina"},
    {1232, "Old Man of the Sea"}, {1233, "Lord of the Waves"}, {1234, "Asp Turtle"}, {1296, "Erinyes"},
    {1297, "Erinyes"}, {1298, "Erinyes"}, {1339, "Lord of Plenty"}, {1340, "Lord of War"},
    {1341, "Deva"}, {1342, "Mother of Rivers"}, {1343, "Lady of Love"}, {1344, "Lady of Fortune"},
    {1345, "Celestial General"}, {1346, "Colossal Fetish"}, {1348, "Mother of Serpents"}, {1364, "Jade Lizard"},
    {1370, "Lady of Springs"}, {1371, "Lord of Rebirth"}, {1372, "Lord of the Sky"}, {1373, "Son of the Heavens"},
    {1374, "Daughter of the Dawn"}, {1375, "Spentas"}, {1376, "Spentas"}, {1377, "Spentas"},
    {1378, "Lord of the Forest"}, {1379, "Keeper of the Bridge"}, {1380, "Great Hawk"}, {1383, "Great Eagle"},
    {1384, "Solar Disc"}, {1402, "Polypal Queen"}, {1405, "Goat Sun"}, {1406, "Visitor"},
    {1407, "Hunter of Heroes"}, {1412, "Amphiptere"}, {1428, "Bakemono Kunshu"}, {1484, "Tlaloque"},
    {1485, "Tlaloque"}, {1486, "Tlaloque"}, {1487, "Tlaloque"}, {1492, "Spentas"},
    {1493, "Spentas"}, {1494, "Spentas"}, {1539, "Ghost Mage"}, {1540, "Ghost Mage"},
    {1541, "Ghost Champion"}, {1560, "Dog"}, {1561, "Father of Winters"}, {1564, "Mad Cultist"},
    {1565, "Peasant"}, {1566, "Mad One"}, {1568, "Mad Merman"}, {1570, "Human Dreamer"},
    {1571, "Deep One Dreamer"}, {1572, "Merman Dreamer"}, {1574, "Triton Dreamer"}, {1575, "Hybrid Cultist"},
    {1576, "Mad Hybrid"}, {1581, "Risen Oracle"}, {1590, "Ageless Olm"}, {1639, "Cultist"},
    {1640, "Cultist"}, {1657, "Longdead Triarius"}, {1658, "Longdead Principe"}, {1664, "Monster Fish"},
    {1715, "Pisacha"}, {1716, "Soulless Bandar"}, {1724, "Soulless Vanara"}, {1731, "Soulless Markata"},
};
// Unit types the rules name by number and leave the name to the content.
const int unnamedtypes[] = {
    2, 4, 13, 22, 23, 27, 31, 34, 107, 108, 110, 111, 127, 128,
    129, 130, 131, 132, 144, 145, 148, 150, 151, 153, 156, 161, 162, 163,
    164, 165, 166, 167, 168, 169, 171, 172, 173, 183, 205, 213, 216, 218,
    221, 227, 228, 229, 230, 231, 232, 233, 234, 235, 236, 237, 238, 239,
    244, 247, 252, 264, 269, 275, 276, 277, 278, 279, 295, 297, 298, 299,
    300, 302, 330, 331, 332, 333, 360, 366, 398, 407, 408, 409, 410, 411,
    412, 413, 419, 427, 430, 445, 452, 463, 464, 468, 514, 516, 519, 525,
    531, 540, 560, 561, 562, 567, 568, 569, 570, 571, 572, 592, 609, 610,
    611, 614, 615, 616, 617, 618, 619, 624, 627, 640, 646, 647, 648, 649,
    650, 660, 668, 686, 689, 695, 696, 697, 698, 699, 700, 701, 702, 703,
    704, 705, 706, 707, 708, 709, 712, 713, 717, 718, 743, 769, 770, 771,
    772, 773, 774, 775, 776, 777, 787, 832, 833, 834, 835, 836, 860, 901,
    902, 903, 904, 916, 917, 918, 919, 920, 921, 922, 924, 927, 1005, 1006,
    1021, 1078, 1079, 1080, 1081, 1089, 1135, 1136, 1147, 1290, 1358, 1365, 1366, 1534,
    1535, 1555, 1717, 1718, 1720, 1721, 1722, 1725, 1726, 1727, 1728, 1729, 1732,
};
// Unit types that garrisons, caster lists and mercenary bands look up by name.
const char *const bynametypes[] = {
    "Abysian Infantry", "Adept of Pyriphlegeton", "Amazon", "Amber Clan Guard", "Amber Clan Priest",
    "Amber Clan Triton", "Ancient Presence", "Archer", "Atavi Archer", "Atavi Chieftain",
    "Atavi Infantry", "Atlantian Militia", "Azure Initiate", "Azure Mage", "Bakemono Shaman",
    "Bakemono-Sho", "Bane", "Barbarian", "Barbarian Chief", "Barbarian Lord",
    "Bear Tribe Shaman", "Bear Tribe Warrior", "Behemoth", "Bloodhenge Druid", "Burgmeister",
    "Burgmeister Guard", "Captain", "Cataphract", "Caveman", "Caveman Champion",
    "Circle Master", "Cloud Mage", "Commander", "Conjurer", "Crossbowman",
    "Crusher", "Crystal Priestess", "Crystal Sorceress", "Cyclops", "Dark Vines",
    "Deer Tribe Archer", "Deer Tribe Shaman", "Deer Tribe Warrior", "Demilich", "Divine Mummy",
    "Draconian", "Druid", "Earth Gnome", "Elephant", "Eternal Knight",
    "Ether Warrior", "Fall Bear", "Fire Lord", "Gargoyle", "Garnet Priestess",
    "Garnet Sorceress", "Golem", "Gryphon Rider", "Hama Dryad", "Harab Seraph",
    "Harvester of Sorrows", "Heavy Cavalry", "Heavy Infantry", "High Priest", "Hoburg Champion",
    "Hoburg Crossbow", "Hoburg Hero", "Hoburg Militia", "Hoburg Priest", "Hog Knight",
    "Horse Tribe Cavalry", "Horse Tribe Chief", "Horticulturist", "Hydromancer", "Ice Druid",
    "Ichtyid", "Ichtyid Lord", "Ichtyid Warrior", "Illusionist", "Initiate of the Deep",
    "Inquisitor", "Jade Maiden", "Jade Priestess", "Jade Sorceress", "Jaguar Tribe Priest",
    "Jaguar Tribe Slinger", "Jaguar Tribe Warrior", "Jotun Axeman", "Jotun Herse", "Jotun Spearman",
    "Kappa", "Kappa Chief", "Kappa Mage", "Kithaironic Lion", "Knight",
    "Knight Commander", "Knight of the Chalice", "Ko-Oni", "Lamia Queen", "Lich",
    "Light Cavalry", "Light Infantry", "Lion Tribe Archer", "Lion Tribe Warrior", "Lion Tribe Witch Doctor",
    "Living Statue", "Lizard Warrior", "Longbowman", "Longdead", "Markata",
    "Merman", "Merman Captain", "Mind Lord", "Mound Fiend", "Mound King",
    "Mounted Commander", "Mummy", "Necromancer", "Nightmare", "Onyx Priestess",
    "Onyx Sorceress", "Pale One", "Pale One Commander", "Pegasus Rider", "Phantasmal Warrior",
    "Pikeneers", "Priest", "Pyromancer", "Raptor", "Salamander",
    "Sea Father", "Sea King", "Shadow Seer", "Shaman", "Shambler",
    "Shambler Chief", "Shark Knight", "Slave Troll", "Slave Warrior", "Slinger",
    "Sorceress", "Spectral Mage", "Starspawn", "Storm Demon", "Toad Tribe Shaman",
    "Toad Tribe Warrior", "Treelord", "Triton", "Triton Guard", "Triton Knight",
    "Triton Lord", "Triton Trooper", "Troglodyte", "Troglodyte Lord", "Troll King",
    "Troll Mage", "Vaetti", "Vampire Lord", "War Minotaur", "Warrior Mage",
    "Watcher", "Water Elemental", "Wight Mage", "Wind Master", "Wizard",
    "Wolf Tribe Archer", "Wolf Tribe Shaman", "Wolf Tribe Warrior", "Woodsman", "Woodsman Blowpipe",
    "Wyrm",
};
// The god forms and the nations their own lists allow (only) or bar (not).
const godform godforms[] = {
    {109, true, {21, 46, 54, 66}},
    {120, true, {0, 1, 4, 6, 7, 8, 12, 27, 33, 35, 36, 37, 49, 53, 54, 57, 58, 60}},
    {138, true, {4, 11, 40, 61, 65}},
    {157, true, {0, 4, 10, 11, 27, 39, 40, 43, 49, 60, 61, 64}},
    {158, false, {7, 8, 15, 16, 17, 19, 37, 41, 42, 50, 58, 62, 63, 66}},
    {159, true, {0, 1, 8, 10, 27, 28, 29, 35, 37, 39, 46, 49, 50, 58, 60}},
    {215, true, {0, 1, 9, 27, 28, 29, 31, 32, 38, 49, 52, 53, 59}},
    {245, true, {3, 13, 14, 30, 51}},
    {250, false, {8, 18, 35, 37, 43, 58, 68}},
    {265, false, {8, 18, 35, 37, 43, 58, 68}},
    {294, true, {26, 48}},
    {320, true, {10, 39, 60}},
    {383, false, {5, 13, 14, 15, 16, 17, 18, 19, 30, 34, 41, 42, 43, 44, 55, 56, 62, 63, 64}},
    {384, true, {0, 1, 10, 27, 29, 49, 60}},
    {385, true, {0, 3, 4, 10, 27, 29, 31, 35, 38, 39, 49, 52, 65}},
    {386, true, {6, 8, 10, 32, 35, 37, 58, 60}},
    {387, true, {30, 40}},
    {388, true, {1, 10, 28, 39, 50, 57, 60}},
    {395, true, {28, 50}},
    {401, true, {15, 16, 30, 41, 62}},
    {462, false, {12, 36, 57}},
    {472, true, {0, 1, 4, 5, 26, 27, 28, 29, 31, 32, 34, 36, 46, 48, 49, 50, 53, 55, 57}},
    {486, true, {8, 37, 58}},
    {499, true, {5, 9, 18, 27, 34, 38, 43, 49, 55, 59, 64, 68}},
    {500, true, {17, 42, 63}},
    {501, true, {15, 16, 41, 62}},
    {509, true, {9, 38, 59}},
    {546, true, {22, 47, 67}},
    {550, true, {31, 52, 57}},
    {600, true, {0, 1, 27, 29, 49}},
    {601, true, {27, 32, 34, 38}},
    {603, true, {4, 5, 6, 7, 10, 18, 29, 33, 35, 39, 43, 54, 55, 60, 64, 68}},
    {604, true, {7, 54}},
    {605, true, {17, 42, 63}},
    {606, true, {2, 3, 4, 6, 7, 11, 12, 13, 14, 15, 18, 30, 31, 33, 35, 36, 40, 41, 42, 43, 51, 52, 54, 57, 61, 62, 63, 64, 68}},
    {607, true, {32, 53}},
    {643, true, {17, 42, 63}},
    {644, true, {17, 42, 63}},
    {652, true, {47, 67}},
    {653, true, {4, 10, 39, 60, 64}},
    {655, true, {6, 8, 10, 35, 37, 58, 60}},
    {656, false, {0, 2, 5, 15, 16, 17, 27, 33, 34, 41, 42, 49, 55, 62, 63, 66}},
    {657, true, {2, 3, 4, 7, 10, 11, 12, 15, 16, 17, 18, 19, 21, 22, 31, 33, 35, 39, 40, 41, 42, 43, 44, 47, 52, 54, 60, 61, 62, 63, 64, 66, 67, 68}},
    {661, true, {10, 27, 39, 49, 60}},
    {779, true, {3, 13, 14, 30, 51}},
    {812, true, {11, 40, 61, 65}},
    {857, true, {7, 33, 54}},
    {873, true, {46}},
    {874, true, {1, 28, 29}},
    {905, true, {5, 34, 55}},
    {956, true, {13, 30, 51}},
    {957, true, {6, 8, 35, 37, 58}},
    {958, true, {7, 54}},
    {964, true, {0, 4, 6, 11, 27, 29, 35, 40, 49, 61}},
    {978, true, {4, 11, 40, 61, 65}},
    {979, true, {0, 1, 2, 3, 10, 11, 18, 27, 29, 40, 43, 49, 61, 64}},
    {1025, true, {6, 8, 35, 37, 58}},
    {1026, true, {11, 40, 61}},
    {1096, true, {9, 18, 19, 38, 43, 59, 64, 68}},
    {1097, true, {6, 8, 10, 27, 35, 37, 39, 49, 58, 60}},
    {1098, true, {15, 16, 41, 62}},
    {1229, true, {16, 17, 42, 63}},
    {1230, true, {0, 1, 2, 3, 12, 27, 28, 29, 31, 32, 36, 40, 49, 53, 57, 59, 61}},
    {1231, true, {12, 21, 36, 46, 47, 48, 66, 67}},
    {1232, true, {26, 47, 48}},
    {1233, true, {26, 46, 48}},
    {1339, true, {5, 19, 34, 44, 55, 56}},
    {1340, true, {2, 3, 30, 31, 51, 52, 57}},
    {1341, true, {5, 9, 18, 19, 34, 38, 43, 55, 59, 64, 68}},
    {1342, true, {0, 1, 5, 9, 10, 18, 27, 28, 29, 34, 38, 39, 43, 49, 53, 55, 59, 60, 64, 68}},
    {1343, true, {0, 1, 3, 11, 27, 29, 32, 40, 49, 53, 61}},
    {1344, true, {5, 9, 18, 19, 27, 34, 38, 43, 44, 49, 55, 56, 59, 64, 68}},
    {1345, true, {5, 9, 19, 34, 38, 44, 55, 56, 59}},
    {1346, true, {6, 35}},
    {1348, true, {0, 3, 4, 6, 7, 10, 18, 27, 29, 33, 35, 39, 43, 49, 54, 60, 64, 68}},
    {1370, true, {2, 3, 4, 11, 13, 14, 30, 31, 40, 51, 52, 61}},
    {1371, true, {0, 1, 4, 10, 27, 28, 29, 36, 49, 57, 60}},
    {1372, true, {9, 27, 38, 49, 59}},
    {1373, true, {9, 27, 38, 49, 59}},
    {1374, true, {9, 27, 38, 49, 59}},
    {1378, true, {3, 13, 30, 51}},
    {1379, true, {15, 16, 41, 62}},
    {1384, true, {6, 8, 9, 10, 27, 35, 37, 38, 49, 58, 59, 60}},
    {1402, true, {22}},
    {1428, true, {44}},
    {1561, true, {2, 3, 4, 9, 15, 16, 31, 38, 41, 52, 59, 62, 66}},
    {1581, true, {12, 36, 57}},
    {1590, true, {12, 36, 57}},
};


// Plain search that needs no sorting; an empty list contains nothing and gives false.
bool among(const std::vector<int> &v, int n)
{
    for (int x : v)
        if (x == n) return true;
    return false;
}

// Whether a playable nation may take type t as its god's form.
bool validform(int n, int t)
{
    // A type needs at least one of these three effects with a value other than zero to be a god
    // form at all. This turns away ordinary troops before any nation is considered.
    if (!monfx(t, UFX_STARTSOV) && !monfx(t, UFX_PATHCOST) && !monfx(t, UFX_RESTRICTEDGOD)) return false;
    // The effect stores the nation number plus 100, so 105 means nation 5 and 100 means nation 0,
    // which could not be told from an absent effect without the offset. The answer is final: the
    // water, undead, demon and table tests below are not applied to such a form.
    if (int r = monfx(t, UFX_RESTRICTEDGOD)) return r - 100 == n;
    // The same offset of 100 is used here for one nation that may not have the form. As monfx
    // returns the first match, only one such effect per type is taken into account.
    if (monfx(t, UFX_GODNOTFOR) == n + 100) return false;
    // Splits the nations into those under water and those on land for the tests that follow.
    bool uw = natfx(n, LFX_UWNATION) > 0;
    // Type 961 is settled here, before the flag tests: nation 66 and every underwater nation may
    // take it, all others may not. Moving this line below the next two would let the type's own
    // flags decide first.
    if (t == 961) return n == 66 || uw;
    // Any one of the three flags is enough to live under water, since has accepts a match on any
    // bit of the mask.
    if (uw && !has(t, MF_AMPHIBIAN | MF_AQUATIC | MF_POORAMPHIBIAN)) return false;
    // On land only MF_AQUATIC rules a form out; a form flagged as amphibian without it can serve
    // nations on either side.
    if (!uw && has(t, MF_AQUATIC)) return false;
    // Nations 32 and 53 both refuse the undead, while the next test bars demons for nation 32
    // alone.
    if (has(t, MF_UNDEAD) && (n == 32 || n == 53)) return false;
    if (has(t, MF_DEMON) && n == 32) return false;
    // One comparison covers both kinds of list, because a form is refused when being listed and
    // the only flag differ. Type 109 is an only list with 21 in it: nation 21 gives true and true
    // and passes, nation 0 gives false and true and is refused. Type 250 is a barring list with 8
    // in it: nation 8 gives true and false and is refused, nation 0 passes.
    for (const godform &g : godforms)
        if (g.type == t && among(g.nations, n) != g.only) return false;
    // Reached when no test objected, which includes every type that has no entry in the table.
    return true;
}

// Three strengths of check, one for each table: rows whose name must match exactly, rows that need
// only be usable, and names that must lead to some row whichever it is. Renumbering or renaming a
// type in the content breaks the first or the last of them.
TEST_F(UnitContent, TypesTheRulesNameExist)
{
    // Compares the text, not the pointers. It does not go through monok, because the table also
    // holds row 0, which monok refuses. A mismatch is reported with its row and the loop goes on.
    for (const auto &[row, name] : namedtypes) EXPECT_STREQ(monster[row].name, name) << row;
    for (int row : unnamedtypes) EXPECT_TRUE(monok(row)) << row;
    // A result above 0 is required, so a name that led to row 0 would fail as well.
    for (const char *name : bynametypes) EXPECT_GT(name2mon(name), 0) << name;
    // A look-up by name finds the first row of that name.
    const std::pair<const char *, int> firsts[] = {{"Shaman", 170},   {"Longdead", 191},    {"Mound King", 188},
                                                   {"Treelord", 621}, {"Lizard King", 177}, {"Militia", 30},
                                                   {"Imp", 303},      {"Troll", 518},       {"Werewolf", 399}};
    // Several of these names belong to more than one row: "Mound King" is on 188 and 190,
    // "Werewolf" on 399 and 633, "Treelord" on 621 and 980. A new type with one of these names on
    // a lower row would change what the look-up returns and fail here.
    for (const auto &[name, row] : firsts) EXPECT_EQ(name2mon(name), row) << name;
    // Shows that the look-up of "Shaman" above really had a choice: row 321 has the same name, yet
    // 170 must be returned.
    EXPECT_STREQ(monster[321].name, "Shaman");
}

// Most checks run over groups of rows that share one flag, so a type given a new use can be added
// to the matching group. A type may stand in several groups; 138, for example, is listed only as
// female here but is also a god form in the table above.
TEST_F(UnitContent, TypesCarryWhatTheirUsesNeed)
{
    // Unnamed type used just for this table. Each entry pairs a group of rows with the flag they
    // must all carry.
    const struct {
        std::initializer_list<int> rows;
        // Passed to has as a mask, so an entry that joined two flags would be satisfied by either
        // one. To demand both, use two entries.
        uint32_t flags;
        // Completes the failure message after "should be", so it has to read as the end of that
        // sentence.
        const char *why;
    } flagged[] = {
        {{159, 1346, 472, 656, 657, 958, 1025, 1384}, MF_IMMOBILE, "an immobile form"},
        {{150, 419, 1147, 1555, 452, 624, 463, 924, 490, 567, 568, 569, 570, 571, 572, 661, 927, 978, 979, 1078,
          1079, 1080, 1081, 1089, 1290, 1358, 1365, 1366, 1534, 1535, 531},
         MF_TRAMPLE, "a trampler the trample rules sample"},
        {{186, 187, 188, 189, 190, 191, 192, 193, 194, 195, 196, 197, 198, 315, 316, 317, 318, 319, 615, 616, 617,
          618, 619, 914, 915, 916, 917, 918, 919, 920, 921, 922, 1539, 1540, 1541, 1657, 1658, 1715, 1716, 1717,
          1718, 1720, 1721, 1722, 1724, 1725, 1726, 1727, 1728, 1729, 1731, 1732, 182, 184, 259, 260, 533, 566,
          672, 673, 674, 675, 676, 677, 681, 682, 843, 398, 742, 743, 536, 613},
         MF_UNDEAD, "one of the dead"},
        {{127, 128, 129, 130, 131, 132, 202, 203, 204, 205, 215, 252}, MF_FLYING, "one of the winged people"},
        {{160, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 172, 173, 177}, MF_COLDBLOOD,
         "one of the lizard people"},
        {{107, 108, 110, 111, 112, 374}, MF_AMPHIBIAN, "one of the people of the deep"},
        {{759, 438, 973, 565, 816, 815, 1664}, MF_AQUATIC, "a being of the deep sea"},
        {{297, 298, 695, 696}, MF_ILLUSION, "an illusion"},
        {{138, 204, 255, 385, 387, 394, 395, 401, 606, 1343, 1344, 1374}, MF_FEMALE, "female"},
        {{303, 304, 305, 306, 88, 446, 449, 810, 900, 1405}, MF_DEMON, "a demon"},
    };
    // Each row is checked on its own and a failure does not stop the loops, so one run reports
    // every type that lacks its flag.
    for (const auto &g : flagged)
        for (int m : g.rows) EXPECT_TRUE(has(m, g.flags)) << m << " " << monster[m].name << " should be " << g.why;
    // This property is an effect and not a flag, so it is read through monfx; a stored value of 0
    // would fail just as an absent effect does.
    for (int m : {750, 751, 752, 753, 754, 755, 756, 757, 758, 759, 762, 966})
        EXPECT_GT(monfx(m, UFX_VOIDBEING), 0) << m << " is a thing of the void";
    // A lower bound only: types larger than size 4 pass too.
    for (int m : {274, 275, 276, 277, 278, 279, 300, 315, 316, 916, 917}) EXPECT_GE(monster[m].size, 4) << m;
    // Water elementals turn into ice elementals of the same strength in cold lands.
    for (int m = 408; m <= 413; m++) EXPECT_EQ(monster[m].size, monster[m + 423].size) << m;
    // The units a nation without start keys begins with, and the commanders that lead.
    for (int m : {148, 34, 182, 188, 190, 843, 646, 647, 648, 649, 650, 465, 633, 1380, 613, 681})
        EXPECT_FALSE(monster[m].mflags2 & MF2_NOLEADER) << m << " leads others";
    // A cost of 0 would fail here, as it does for every recruit in the roster and independents
    // tests.
    for (int m : {218, 221, 30, 31}) EXPECT_GT(monster[m].gcost, 0) << m;
    EXPECT_TRUE(has(427, MF_STEALTHY));
    // Because has matches any bit, this one line demands that type 326 has neither of the two
    // flags.
    EXPECT_FALSE(has(326, MF_UNDEAD | MF_INANIMATE));
    EXPECT_FALSE(has(538, MF_HOLY));
    // Lycanthropy and the shape shifter lead to the werewolf.
    EXPECT_EQ(monfx(400, UFX_SHAPECHANGE), 399);
}

// Weapons and armours are mostly named by row here, so moving one in the content fails this test
// even if the item itself is unchanged.
TEST_F(UnitContent, WeaponsAndArmoursTheRulesName)
{
    // Asks only for a valid row with a name; the rows whose name or properties matter are checked
    // again below.
    for (int w : {1, 4, 20, 21, 23, 30, 38, 63, 68, 71, 85, 92, 144, 240, 271, 273, 291, 292, 346, 358, 359, 448})
        EXPECT_TRUE(wpnok(w)) << w;
    EXPECT_STREQ(weapon[92].name, "Fist");
    EXPECT_STREQ(weapon[346].name, "Useless Kick");
    // Looked up by name, so the row may move freely as long as the name stays.
    EXPECT_GT(name2wpn("Fire Sword"), 0);
    // The fortress battery shoots stones from afar.
    EXPECT_GT(weapon[23].range, 0);
    // Checked along with the range, because a missile weapon needs both a distance to reach and
    // shots to spend.
    EXPECT_GT(weapon[23].ammo, 0);
    // The flag is what is required of this row; its name is left open apart from having to exist.
    EXPECT_TRUE(weapon[292].wflags & WF_FIRE);
    // Every weapon an armour or a unit type names lies below the range kept for magic items.
    for (int m = 0; m < MONSTEREND; m++)
        for (int w : monster[m].weapons) EXPECT_FALSE(w >= 420 && w <= 483 && !named(weapon[w].name)) << m;
    EXPECT_STREQ(armor[2].name, "Shield");
    EXPECT_STREQ(armor[5].name, "Leather Cuirass");
}

// Goes through the playable nations one by one and splits each recruitment record with reclists.
// Every type in it must be usable and have a price, and the commanders together must supply both a
// priest and a mage. The roster is then compared with those of the nations already seen.
TEST_F(UnitContent, EveryNationRecruitsARosterOfItsOwn)
{
    // Holds the unit lists of the nations already visited. Vectors compare element by element, so
    // the same troops in another order count as a different roster.
    std::set<std::vector<int>> rosters;
    for (int n = 0; n < NATIONS; n++) {
        // Special nations are held to none of these rules, and their lists do not enter the
        // comparison either.
        if (specialnation(n)) continue;
        // A record that lacks the commander marker shows up as too few commanders in the second
        // count below.
        auto [units, coms] = reclists(nation[n].rec);
        EXPECT_GE(units.size(), 4u) << n << " " << nation[n].name;
        EXPECT_GE(coms.size(), 3u) << n << " " << nation[n].name;
        // Gathered over the whole commander list and judged after it, since it is enough for one
        // commander to qualify.
        bool priest = false;
        bool uw = natfx(n, LFX_UWNATION) > 0;
        for (const auto *list : {&units, &coms})
            for (int m : *list) {
                // An ASSERT and not an EXPECT, because the lines after it index the monster table
                // with m. A bad type ends the whole test at once, so the nations after it are not
                // checked in that run.
                ASSERT_TRUE(monok(m)) << n << " recruits type " << m;
                EXPECT_GT(monster[m].gcost, 0) << n << " recruits " << monster[m].name << " for nothing";
                if (uw) {
                    // The same three flags that validform asks of an underwater nation's god. Land
                    // nations are not tested for the opposite case here.
                    EXPECT_TRUE(has(m, MF_AMPHIBIAN | MF_AQUATIC | MF_POORAMPHIBIAN))
                        << n << " recruits " << monster[m].name << " who cannot live under the waves";
                }
            }
        bool mage = false;
        for (int m : coms) {
            // Both conditions must hold for the same commander: the holy flag on one and holy
            // magic on another do not add up to a priest.
            priest = priest || (has(m, MF_HOLY) && monmagic(m, PATH_HOLY) > 0);
            // Magic that is certain and magic given by chance both count, but holy magic alone
            // does not, so a mere priest cannot stand in for the mage. One commander with both
            // kinds satisfies both demands.
            mage = mage || monmagic(m, MMQ_NONHOLY) > 0 || monmagic(m, MMQ_CHANCES) > 0;
        }
        EXPECT_TRUE(priest) << n << " " << nation[n].name << " has no priest";
        EXPECT_TRUE(mage) << n << " " << nation[n].name << " has no mage";
        // insert reports false in second when an equal list is already in the set. Only the units
        // are compared, so two nations may share their commanders but not their whole troop list.
        EXPECT_TRUE(rosters.insert(units).second) << n << " recruits the troops of another nation";
    }
}

// Checks the table of god forms first and then uses validform to count what it leaves to each
// playable nation. Tightening a list in the table can therefore fail the count for a nation far
// from the entry that was changed.
TEST_F(UnitContent, EveryNationCanChooseAGod)
{
    for (const godform &g : godforms) {
        // Narrower than the first test in validform: UFX_RESTRICTEDGOD alone is not enough for a
        // type in this table. A form with that effect is decided before the table is read, so its
        // list would have no say.
        EXPECT_TRUE(monfx(g.type, UFX_STARTSOV) || monfx(g.type, UFX_PATHCOST)) << g.type << " is no god form";
        // For a god form gcost is read as design points, whereas the roster test reads the same
        // field as the price of a recruit.
        EXPECT_GT(monster[g.type].gcost, 0) << g.type << " costs no design points";
    }
    for (int n = 0; n < NATIONS; n++) {
        if (specialnation(n)) continue;
        int forms = 0;
        // Starts at 1 to leave out row 0, and skips rows without a name. Each true result adds 1,
        // so forms ends as the number of types the nation may take.
        for (int t = 1; t < MONSTEREND; t++) forms += named(monster[t].name) && validform(n, t);
        // The minimum is three for each nation, counting forms open to many nations as well as
        // those reserved for it.
        EXPECT_GE(forms, 3) << n << " " << nation[n].name;
    }
    // These two lines pin down the special case for type 961. Nation 66 is accepted by number;
    // nation 0 is refused, which also requires that it is not an underwater nation.
    EXPECT_TRUE(validform(66, 961));
    EXPECT_FALSE(validform(0, 961));
}

// Independents' records have the same layout as those of nations and go through the same reclists.
// The kinds are listed by number, so a new one is checked only after it has been added to the
// list.
TEST_F(UnitContent, IndependentsKindsOfferLocalTroops)
{
    // The kinds the garrisons give their provinces, and the kind of a land left without one.
    for (int k : {25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48,
                  49, 50, 51, 52, 53, 54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 68, 72, 73, 74, 75, 76, 77,
                  78, 79, 80, 81, 82, 84, 85, 86}) {
        auto [units, coms] = reclists(popkind[k].rec);
        // One unit and one commander are enough here, against four and three for a nation, and
        // neither a priest nor a mage is demanded.
        EXPECT_FALSE(units.empty()) << "kind " << k;
        EXPECT_FALSE(coms.empty()) << "kind " << k;
        for (const auto *list : {&units, &coms})
            for (int m : *list) {
                // Stops the test before m is used as an index on the next line, as in the roster
                // test.
                ASSERT_TRUE(monok(m)) << "kind " << k << " offers type " << m;
                EXPECT_GT(monster[m].gcost, 0) << "kind " << k << " offers " << monster[m].name << " for nothing";
            }
    }
    // Kinds 0 to 24 must offer nothing. An end marker in the first slot gives two empty lists; any
    // type placed in such a record would fail here.
    for (int k = 0; k < 25; k++) {
        auto [units, coms] = reclists(popkind[k].rec);
        EXPECT_TRUE(units.empty() && coms.empty()) << "kind " << k << " lies below the kinds a map may give";
    }
}

}  // namespace
