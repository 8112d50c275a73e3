// The fortress type table `fort`.
#pragma once

#include <cstdint>

constexpr int FORTS = 44;      // rows 0..43; row 44 ends the table
constexpr int MAXFORT = FORTS + 1;
constexpr int FORT_NOTUW = 1;    // `flags`: not for underwater nations
constexpr int FORT_UWONLY = 2;   // only for underwater nations
constexpr int FORT_SPECIAL = 4;  // only for nations with the special-forts key, which build only these
constexpr int FORT_NOBUILD = 999;  // `buildable`: cannot be built

struct fortrow {
    const char *name;     // empty in the end row
    const char *mapfile;  // its battle map, a ".d3m" file
    int16_t pic;          // -1 in the end row
    int16_t admin;
    int16_t def;          // base defence; the shown defence is this + 200
    int16_t supply;       // supply storage
    int16_t buildable;
    int16_t buildtime;    // months; the gold cost is this x 200 + 200
    int16_t unread;       // 999 in most rows; no rule reads it
    int16_t flags;        // FORT_ bits
};

extern fortrow fort[MAXFORT];
