// The spell table `spell`, addressed by the spell number `splnr`.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXSPELL = 1200;
constexpr int SPELLEND = 795;  // the end row of the built-in content
constexpr int SPELLFX = 5;

// Research schools (`school`).
constexpr int SCH_NATIONAL = -2;  // a nation-only spell; `researchlevel` holds the nation
constexpr int SCH_NONE = -1;
constexpr int SCH_CONJURATION = 0;
constexpr int SCH_ALTERATION = 1;
constexpr int SCH_EVOCATION = 2;
constexpr int SCH_CONSTRUCTION = 3;
constexpr int SCH_ENCHANTMENT = 4;
constexpr int SCH_THAUMATURGY = 5;
constexpr int SCH_BLOOD = 6;
constexpr int SCH_HOLY = 7;

// Magic paths.
constexpr int PATH_FIRE = 0;
constexpr int PATH_AIR = 1;
constexpr int PATH_WATER = 2;
constexpr int PATH_EARTH = 3;
constexpr int PATH_ASTRAL = 4;
constexpr int PATH_DEATH = 5;
constexpr int PATH_NATURE = 6;
constexpr int PATH_BLOOD = 7;
constexpr int PATH_HOLY = 8;

constexpr int EFF_END = -1;        // `effect` of the end row
constexpr int EFF_RITUAL = 10000;  // effects from here on are cast outside battle

struct spellrow {
    char name[NAMELEN];
    int8_t school;
    int8_t researchlevel;  // -1 (255) in the end row
    int8_t path[2];        // -1 none
    int8_t pathlevel[2];
    int16_t fatiguecost, aoe, effect, range, precision;
    int32_t damage;  // an enchantment spell's enchantment id
    int16_t nreff;
    int16_t flightspr, flightframes;
    int16_t explspr, explframes;
    int16_t spare;  // kept by the mod defaults
    int32_t spec;
    int16_t nextspell;  // cast together with this one; 0 none
    int16_t sound;
    int32_t fxid[SPELLFX];  // spell attributes; the list ends at the first id 0
    int32_t fxval[SPELLFX];
};

extern spellrow spell[MAXSPELL];

// Resets a row to the spell defaults; the name, `researchlevel` and the two
// frame counts keep their values. A row outside the table is fatal.
void clearspell(int splnr);
// Makes row splnr the end row.
void endspells(int splnr);
