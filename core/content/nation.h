// The nation table `nation`: the playable nations of the three eras, the
// special-monster and independent rows, and empty rows for mods to fill.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXNATION = 80;
constexpr int NATIONS = 69;   // rows 0..68 hold the built-in nations
constexpr int NATFX = 50;
constexpr int NATREC = 42;
constexpr int SHORTNAMELEN = 8;
constexpr int NATIONUNUSED = -998;  // `inuse` of an empty row
constexpr int SPECIALMON1 = 23;     // "Special Monsters"
constexpr int SPECIALMON2 = 24;     // "Special Monsters"; the side of mercenaries for hire
constexpr int INDEPENDENTS = 25;
constexpr int REC_COMS = -2;  // separates the unit types from the commander types
constexpr int REC_END = -1;

constexpr int ERA_EARLY = 1;
constexpr int ERA_MIDDLE = 2;
constexpr int ERA_LATE = 3;

struct nationrow {
    char name[NAMELEN];
    char epithet[NAMELEN];
    char shortname[SHORTNAMELEN];
    const char *filestem;  // names the nation's turn and orders files
    int16_t inuse;         // NATIONUNUSED for an empty row
    float color[3];        // red, green, blue in 0..1
    int32_t era;           // 1..3; 0 for the special rows
    int32_t fxid[NATFX];   // land attributes; ends at the first key 0; keys may repeat
    int32_t fxval[NATFX];
    int32_t rec[NATREC];   // unit types, REC_COMS, commander types, REC_END
};

extern nationrow nation[MAXNATION];

// The local recruitment lists of the independents kinds: a province's
// population type picks one, laid out as a nation's list.
constexpr int POPKINDS = 100;
struct popkindrow {
    char name[NAMELEN];
    int32_t rec[NATREC];  // unit types, REC_COMS, commander types, REC_END
};

extern popkindrow popkind[POPKINDS];

// A row that no mod may change.
constexpr bool specialnation(int n) { return n == SPECIALMON1 || n == SPECIALMON2 || n == INDEPENDENTS; }
