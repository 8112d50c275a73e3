// The mercenary band table `mercband`: the bands that may come into the
// world to be hired, each a commander with his troops. Built-in content
// (content/mercband.txt), read once at start-up.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXMERCBAND = 100;   // at most 100 rows are scanned, the end row among them
constexpr int MERCENDLEVEL = 99;   // `level` of the end row
constexpr int MERCBANDNAMELEN = 61;  // a band name: 60 characters and the terminator
constexpr int MERCITEMS = 4;

// `eramask`
constexpr int MERC_EARLY = 1;
constexpr int MERC_MIDDLE = 2;
constexpr int MERC_LATE = 4;
constexpr int MERC_ALLERAS = 7;

struct mercbandrow {
    uint8_t eramask;
    uint8_t level;           // 0, 1 or 2; MERCENDLEVEL ends the table
    char name[MERCBANDNAMELEN];
    char leader[NAMELEN];    // empty keeps the commander type's name
    int32_t comtype;
    int32_t trooptype;       // unused when count is 0
    int32_t count;
    int32_t sizelimit;       // troops above this and an unhired band may disband
    int32_t minprice;
    int32_t xp;              // the troops get this, the leader twice this
    int32_t specnation;      // -1 none
    int32_t bidfactor;       // per cent: that nation's bids count bid x 100 / factor
    int32_t equip;           // level of the random gear the leader gets
    char items[MERCITEMS][NAMELEN];  // the first empty name ends the list
};

extern mercbandrow mercband[MAXMERCBAND];

// Reads the built-in table; a fault in the text ends the program with the
// file and line. Runs after the content tables that the rows name.
void loadmercbands();
// Reads the table from a text instead (for tests); file names the text in
// fault messages.
void loadmercbandsfrom(const char *file, const char *text);
