// The unit type table `monster`: one row per kind of being, addressed by its
// number `mnr` everywhere in the game and in saved games.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXMONSTER = 3000;     // capacity
constexpr int MONSTEREND = 1768;     // the end row of the built-in content
constexpr int FIRSTNEWMONSTER = 2000;  // mods create rows 2000..2999
constexpr int MONFX = 14;            // attribute pairs of a row
constexpr int MONWPN = 8;
constexpr int MONARM = 3;

struct monsterrow {
    char name[NAMELEN];
    int16_t sprite;  // first of its two battle sprites; -1 marks the end row
    int16_t ap, mapmove, size, hp, prot, str, enc, prec, att, def, mr, mor;
    int16_t fxid[MONFX];  // unit attributes; the list ends at the first id 0
    int32_t fxval[MONFX];
    int16_t weapons[MONWPN];  // the list ends at the first 0
    int16_t armors[MONARM];   // 0 = empty
    int16_t gcost, rcost;
    uint32_t mflags;   // ability bits (MF_)
    uint32_t mflags2;  // magic-being and leadership bits (MF2_)
};

extern monsterrow monster[MAXMONSTER];

// `mflags`
constexpr uint32_t MF_HEAL = 1u << 0;
constexpr uint32_t MF_MOUNTED = 1u << 1;
constexpr uint32_t MF_ANIMAL = 1u << 2;
constexpr uint32_t MF_AMPHIBIAN = 1u << 3;
constexpr uint32_t MF_WASTESURVIVAL = 1u << 4;
constexpr uint32_t MF_UNDEAD = 1u << 5;
constexpr uint32_t MF_COLDIMMUNE = 1u << 6;
constexpr uint32_t MF_HEAT = 1u << 7;
constexpr uint32_t MF_NEEDNOTEAT = 1u << 8;
constexpr uint32_t MF_FIREIMMUNE = 1u << 9;
constexpr uint32_t MF_POISONIMMUNE = 1u << 10;
constexpr uint32_t MF_AQUATIC = 1u << 11;
constexpr uint32_t MF_FLYING = 1u << 12;
constexpr uint32_t MF_TRAMPLE = 1u << 13;
constexpr uint32_t MF_IMMOBILE = 1u << 14;
constexpr uint32_t MF_IMMORTAL = 1u << 15;
constexpr uint32_t MF_COLD = 1u << 16;
constexpr uint32_t MF_FORESTSURVIVAL = 1u << 17;
constexpr uint32_t MF_SHOCKIMMUNE = 1u << 18;
constexpr uint32_t MF_SWAMPSURVIVAL = 1u << 19;
constexpr uint32_t MF_DEMON = 1u << 20;
constexpr uint32_t MF_HOLY = 1u << 21;
constexpr uint32_t MF_MOUNTAINSURVIVAL = 1u << 22;
constexpr uint32_t MF_ILLUSION = 1u << 23;
constexpr uint32_t MF_NOHEAL = 1u << 24;
constexpr uint32_t MF_ETHEREAL = 1u << 25;
constexpr uint32_t MF_POORAMPHIBIAN = 1u << 26;
constexpr uint32_t MF_STEALTHY = 1u << 27;
constexpr uint32_t MF_NOITEM = 1u << 28;
constexpr uint32_t MF_COLDBLOOD = 1u << 29;
constexpr uint32_t MF_INANIMATE = 1u << 30;
constexpr uint32_t MF_FEMALE = 1u << 31;

// `mflags2`. Within each leadership group at most one bit is set; no bit
// means ordinary ("ok") leadership, and no magic or undead leadership.
constexpr uint32_t MF2_MAGICBEING = 1u << 0;
constexpr uint32_t MF2_UNHOLY = 1u << 2;  // set with MF_UNDEAD and with MF_DEMON
constexpr uint32_t MF2_POORMAGICLEADER = 1u << 3;
constexpr uint32_t MF2_OKMAGICLEADER = 1u << 4;
constexpr uint32_t MF2_GOODMAGICLEADER = 1u << 5;
constexpr uint32_t MF2_EXPERTMAGICLEADER = 1u << 6;
constexpr uint32_t MF2_SUPERIORMAGICLEADER = 1u << 7;
constexpr uint32_t MF2_POORUNDEADLEADER = 1u << 8;
constexpr uint32_t MF2_OKUNDEADLEADER = 1u << 9;
constexpr uint32_t MF2_GOODUNDEADLEADER = 1u << 10;
constexpr uint32_t MF2_EXPERTUNDEADLEADER = 1u << 11;
constexpr uint32_t MF2_SUPERIORUNDEADLEADER = 1u << 12;
// The class of leadership a unit of the type counts in: undead (which takes
// demons too) for the unholy, magic for magic beings, else ordinary. A type
// outside the table counts as ordinary.
enum { LC_NORMAL, LC_UNDEAD, LC_MAGIC };
inline int leadclass(int type)
{
    uint32_t f2 = type >= 0 && type < MAXMONSTER ? monster[type].mflags2 : 0;
    if (f2 & MF2_UNHOLY) return LC_UNDEAD;
    if (f2 & MF2_MAGICBEING) return LC_MAGIC;
    return LC_NORMAL;
}
// How a type behaves in battle when it takes no orders.
constexpr uint32_t MF2_UNCONTROLLED = 1u << 20;  // attacks any enemy, now and then stops
constexpr uint32_t MF2_MARKHUNTER = 1u << 21;    // hunts the horror-marked, strikes friend or foe
constexpr uint32_t MF2_WANDERER = 1u << 22;      // wanders, strikes friend or foe
constexpr uint32_t MF2_FRENZIED = 1u << 23;      // always fights as a berserker
constexpr uint32_t MF2_NOLEADER = 1u << 24;
constexpr uint32_t MF2_POORLEADER = 1u << 25;
constexpr uint32_t MF2_GOODLEADER = 1u << 26;
constexpr uint32_t MF2_EXPERTLEADER = 1u << 27;
constexpr uint32_t MF2_SUPERIORLEADER = 1u << 28;
constexpr uint32_t MF2_MAGICLEADERS = 0x1fu << 3;
constexpr uint32_t MF2_UNDEADLEADERS = 0x1fu << 8;
constexpr uint32_t MF2_LEADERS = 0x1fu << 24;

// The three groups of a unit type row that its defaults reset on their own;
// `mflags` and the attribute list are reset with any group.
constexpr int MONDEF_NAME = 1;   // name empty
constexpr int MONDEF_STATS = 2;  // ap 12, mapmove 2, size 2, hp 10, prot 0, the rest 10; costs 10 and 1; mflags2 0
constexpr int MONDEF_EQUIP = 4;  // no weapons, no armours
constexpr int MONDEF_ALL = 7;

// Resets the chosen groups of row mnr (rows outside the table are ignored).
void clearmonster(int mnr, int groups);
// The first mod block on unit types resets every row from the built-in end
// row on (sprite 0 included) and makes row 2999 the end row.
void retermmonsters();
// The row that ends lookups: the first row with the end marker, or
// MAXMONSTER when a mod row has taken the last one's place.
int monsterend();
// Unit type by name, without regard to case; -1 if none.
int name2mon(const char *name);
