// The random event table `event`: windfalls and disasters that befall a
// province, each with the requirements a province must meet, the effects it
// has and the text told to the owner. Built-in content (content/event.txt),
// read once at start-up.
#pragma once

#include <cstdint>

constexpr int MAXEVENT = 1000;  // a scan never goes beyond row 999
constexpr int EVENTREQS = 5;
constexpr int EVENTEFFS = 6;
constexpr int EVENTTEXTLEN = 1000;  // characters of one event's text

// `kind`
constexpr int EVK_GOOD = -1;
constexpr int EVK_RAREGOOD = -2;
constexpr int EVK_BAD = 1;
constexpr int EVK_RAREBAD = 2;
constexpr int EVK_END = 0;

struct eventrow {
    const char *text;
    int8_t kind;
    int8_t req[EVENTREQS];  // the first code of 0 or below ends the list
    int16_t reqval[EVENTREQS];
    int8_t eff[EVENTEFFS];  // likewise
    int16_t effval[EVENTEFFS];
};

extern eventrow event[MAXEVENT];

// Requirement codes.
enum {
    EVQ_LAB = 2, EVQ_POPULATION = 3, EVQ_COAST = 4, EVQ_MINUNREST = 5, EVQ_TEMPLE = 6, EVQ_LAND = 7,
    EVQ_MAXUNREST = 8, EVQ_MAXUNITS = 9, EVQ_GEM = 10, EVQ_COMMANDER = 11, EVQ_SOVRANT = 12, EVQ_MOUNTAIN = 13,
    EVQ_FOREST = 14, EVQ_FORT = 15, EVQ_SOVRANTATMOST = 16, EVQ_NATIVEOWNER = 17, EVQ_NATION = 18,
    EVQ_HASSOVRANT = 19, EVQ_TURN = 20, EVQ_FULLOWNER = 21, EVQ_NONEALIVE = 22, EVQ_SWAMP = 24, EVQ_WASTE = 25,
    EVQ_PRESENT = 26, EVQ_SEASON = 27, EVQ_NOTSEASON = 28, EVQ_FREESITES = 29, EVQ_FRESHWATER = 30, EVQ_ERA = 31,
    EVQ_NOTERA = 32,
    EVQ_SCALEMIN = 40,  // 40..44: scale (code - 40) >= v
    EVQ_SCALEMAX = 50,  // 50..54: scale (code - 50) <= -v
};

// Effect codes.
enum {
    EVE_SIDE = 1, EVE_ATTACK = 2, EVE_INCOME = 8, EVE_POPKILL = 10, EVE_MIGRATE = 11, EVE_UNREST = 12, EVE_LAB = 13,
    EVE_GEMS = 16,       // 16..19: 1..4 open-ended d6 gems of path v
    EVE_COMMANDERS = 20, // 20..23: 1, 2, 4 or 5 commanders of type v
    EVE_UNITS = 24,      // 24..39: (code - 23) open-ended d6 units of type v
    EVE_RITUAL = 40, EVE_ITEM = 41, EVE_GOLD = 42, EVE_SOVRANTROLL = 43, EVE_EQUIP = 44, EVE_FORT = 47,
    EVE_SOVRANTTO = 48, EVE_DEFENCE = 50, EVE_TEMPLE = 51, EVE_REVOLT = 52, EVE_GEMLOSS = 53,
    EVE_SHIFTUP = 54,    // 54..56: scale v + 1..3
    EVE_SHIFTDOWN = 57,  // 57..59: scale v - 1..3
    EVE_HEROES = 60, EVE_CURSE = 61, EVE_DISEASE = 62, EVE_SLAY = 63, EVE_SOVRANTCHANGE = 64, EVE_SITE = 65,
};
constexpr int EVE_ALLGEMS = 53;  // the value of EVE_GEMLOSS that takes gems of every path

// Reads the built-in table; a fault in the text ends the program with the
// file and line. Runs after the content tables that the rows name.
void loadevents();
// Reads the table from a text instead (for tests); file names the text in
// fault messages.
void loadeventsfrom(const char *file, const char *text);

// The number of rows before the end row.
int eventcount();
