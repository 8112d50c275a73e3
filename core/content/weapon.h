// The weapon table `weapon`: natural and worn weapons, and the effects that
// other weapons pass on as their secondary effect.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXWEAPON = 1000;
constexpr int WEAPONEND = 484;       // the end row of the built-in content
constexpr int FIRSTNEWWEAPON = 600;  // mods create rows 600..999
constexpr int WPNFX = 3;
constexpr int ENDDMG = -999;         // `dmg` of the end row

struct weaponrow {
    char name[NAMELEN];
    int32_t dmg;  // ENDDMG marks the end row
    int16_t att, def;
    int16_t dt;     // damage type (DT_)
    int16_t len;    // length 0..7
    int16_t range;  // 0 melee; -1 the wielder's strength, -2 half of it
    int16_t nratt;  // attacks a turn; -n one attack every n turns
    int16_t ammo;
    int16_t spare1;  // kept by the mod defaults
    uint32_t wflags;  // WF_ bits
    int16_t secondaryeffect;  // weapon n; -n: always applies
    int16_t flyspr, flyframes;    // missile sprite (-1 none)
    int16_t explspr, explframes;  // impact sprite (-1 none)
    int16_t spare2;
    int16_t sound;
    int16_t rcost;
    int32_t fxid[WPNFX];  // unit attributes; the list ends at the first id 0
    int32_t fxval[WPNFX];
};

extern weaponrow weapon[MAXWEAPON];

// Damage types named by the rules; other values occur in the content.
constexpr int DT_NORMAL = 2;
constexpr int DT_STUN = 3;
constexpr int DT_POISON = 7;
constexpr int DT_HOLY = 24;          // x3 against undead and demons
constexpr int DT_VSLARGER = 32;      // x3 against larger beings
constexpr int DT_VSSMALLER = 33;     // x2 against smaller beings
constexpr int DT_PARALYSE = 66;
constexpr int DT_VSMAGIC = 73;       // x2 against magic beings
constexpr int DT_DEMON = 107;
constexpr int DT_CAPPED = 109;       // at most 1 hit point

// `wflags`
constexpr uint32_t WF_STR = 1u << 0;        // the wielder's strength adds to damage
constexpr uint32_t WF_TWOHANDED = 1u << 1;
constexpr uint32_t WF_FLAIL = 1u << 2;
constexpr uint32_t WF_FIRE = 1u << 5;
constexpr uint32_t WF_ARMORPIERCING = 1u << 6;
constexpr uint32_t WF_ARMORNEGATING = 1u << 7;
constexpr uint32_t WF_COLD = 1u << 9;
constexpr uint32_t WF_SHOCK = 1u << 11;
constexpr uint32_t WF_POISON = 1u << 13;
constexpr uint32_t WF_MUNDANE = 1u << 21;   // cleared for magic weapons
constexpr uint32_t WF_BONUS = 1u << 27;
constexpr uint32_t WF_DEFAULT = WF_STR | WF_MUNDANE;

// Resets a row to the weapon defaults; `rcost` and `spare1` keep their values.
void clearweapon(int nr);
// The first mod block on weapons resets every row from the built-in end row
// on and makes row 999 the end row.
void retermweapons();
int weaponend();
// Weapon by name, without regard to case: a row of that name with the
// strength bit first, then any row of that name; -1 if none.
int name2wpn(const char *name);
