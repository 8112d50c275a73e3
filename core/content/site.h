// The magic site table `site`.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXSITE = 1000;
constexpr int SITEEND = 566;       // the end row of the built-in content
constexpr int FIRSTNEWSITE = 750;  // mods create rows 750..999
constexpr int SITEFX = 5;
constexpr int ENDPATH = 99;        // `path` of the end row
constexpr int SITELOC_DEFAULT = 511;
constexpr int SITELOC_UNIQUE = 1 << 14;  // one in the world

struct siterow {
    char name[NAMELEN];
    int16_t path;    // magic path needed to find it 0..8; ENDPATH marks the end row
    int16_t level;   // search level
    int16_t rarity;  // random placement draws only 0, 1 and 2
    int16_t fxid[SITEFX];  // land attributes; the list ends at the first kind 0
    int32_t fxval[SITEFX];
    int32_t loc;  // terrain mask of random placement
};

extern siterow site[MAXSITE];

// Resets a row to the site defaults; rows outside the table are ignored.
void clearsite(int nr);
// The first mod block on sites resets every row from the built-in end row on
// and makes row 999 the end row.
void retermsites();
int siteend();
// Site by name, without regard to case; an absent name is fatal, an unknown
// one logs a warning and gives -1.
int sitename2nr(const char *name);
