// The magic item table `item`. Items cannot be made by mods, only changed,
// so their names are pointers to text rather than row-owned arrays.
#pragma once

#include <cstdint>

constexpr int MAXITEM = 400;
constexpr int ITEMEND = 315;  // the end row of the built-in content
constexpr int ITEMFX = 8;
constexpr int ITEMNONE = 98;  // `constlevel` of row 0
constexpr int ITEMENDLEVEL = 99;  // `constlevel` of the end row
// `constlevel` of a built-in row the content leaves unused: above every
// construction level research reaches, and below the end marker.
constexpr int ITEMUNUSED = 90;

// Slot classes (`type`): the body slot an item needs.
constexpr int ICLASS_ONEHAND = 1;
constexpr int ICLASS_TWOHAND = 2;
constexpr int ICLASS_BOTHHANDS = 3;
constexpr int ICLASS_SHIELD = 4;
constexpr int ICLASS_ARMOR = 5;
constexpr int ICLASS_HELMET = 6;
constexpr int ICLASS_BOOTS = 7;
constexpr int ICLASS_MISC = 8;

struct itemrow {
    const char *name;
    int8_t constlevel;  // construction research level needed, halved
    int8_t mainpath, secondarypath;  // secondary -1: none
    int8_t mainlevel, secondarylevel;
    int8_t type;   // slot class (ICLASS_)
    int16_t pic;   // icon number; the equipping rules test some of them
    int16_t wpn;   // the weapon the item is, 0 none
    int16_t arm;   // the armour the item is, 0 none
    const char *spell1;  // the spell its wearer can cast through it; "" none
    const char *spell2;  // cast for the wearer as a battle starts; "" none
    int16_t fxid[ITEMFX];  // unit attributes; the list ends at the first id 0
    int32_t fxval[ITEMFX];
    uint32_t ab[3];  // ORed into the wearer's ben, ben2 and aff words
};

extern itemrow item[MAXITEM];

int itemend();
// Item by name (rows from 1), without regard to case; 0 if none.
int name2item(const char *name);
