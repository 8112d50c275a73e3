// The armour table `armor`: shields, body armour and helmets.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXARMOR = 400;
constexpr int ARMOREND = 157;       // the end row of the built-in content
constexpr int FIRSTNEWARMOR = 200;  // mods create rows 200..399
constexpr int ARMPROT = 6;
constexpr int ARMFX = 3;
constexpr int ENDDEF = -999;        // `def` of the end row

// Hit locations of the protection list.
constexpr int LOC_HEAD = 1;
constexpr int LOC_BODY = 2;
constexpr int LOC_ARMS = 3;
constexpr int LOC_LEGS = 4;
constexpr int LOC_SHIELD = 5;
constexpr int LOC_ALL = 6;  // every location but the shield

// Armour kinds (`type`).
constexpr int ARMTYPE_SHIELD = 4;
constexpr int ARMTYPE_BODY = 5;
constexpr int ARMTYPE_HELMET = 6;

struct armorprot {
    int16_t loc;  // 0 ends the list
    int16_t val;
};

struct armorrow {
    char name[NAMELEN];
    armorprot prot[ARMPROT];
    int16_t def;  // ENDDEF marks the end row
    int16_t enc;
    int16_t type;
    int16_t rcost;
    int16_t spare;  // kept by the mod defaults
    int32_t fxid[ARMFX];  // unit attributes; the list ends at the first id 0
    int32_t fxval[ARMFX];
};

extern armorrow armor[MAXARMOR];

// Resets a row to the armour defaults; `rcost` and `spare` keep their values.
void cleararmor(int nr);
// The first mod block on armours resets every row from the built-in end row
// on and makes row 399 the end row.
void retermarmors();
int armorend();
// Armour by name, without regard to case; -1 if none.
int name2armor(const char *name);
