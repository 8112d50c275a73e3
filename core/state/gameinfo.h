// The settings of the game being played, and its master password.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int MAXGAMEMODS = 100;
constexpr int MAXGAMEEXTRA = 100;

struct gamemodrec {          // a mod the game was created with
    int16_t major, minor;    // version
    char name[100];          // file name
    int32_t crc;
    int32_t kind;
};

struct gameextrarec {        // an entry of the extra list; the program leaves it empty
    int16_t s[2];
    int32_t v[4];
    char text[500];
};

// Option bits.
constexpr uint32_t OPT_NOINFO = 0x1;       // no information on other nations
constexpr uint32_t OPT_NOGRAPHS = 0x2;     // score graphs off
constexpr uint32_t OPT_NONAMEFILTER = 0x4;
constexpr uint32_t OPT_CAPITALVP = 0x8;    // one victory point per capital
constexpr uint32_t OPT_RENAMING = 0x10;    // renaming allowed
constexpr uint32_t OPT_NOCHEATCHECK = 0x20;

struct gameinforec {
    int8_t gametype;
    int8_t wraparound;       // kept and saved
    int8_t autohost;         // host when all turns are in
    int8_t indepstr;         // independents strength 0..9
    int8_t sitefreq;         // magic site frequency 0..75
    int8_t eventrarity;      // 1 common, 2 rare
    int8_t hofsize;          // Hall of Fame entries 5..15
    int8_t researchdiff;     // 0..3
    int8_t battleflag;       // set by battle replays
    int8_t winner;           // nation; -1 none
    int8_t startprovs;       // starting provinces 1..9
    int16_t hghextra;        // highest index of the extra list; -1 empty
    int16_t victorycond;     // 0 standard, 1 victory points, 2 Sovrant, 3 provinces,
                             // 4 research, 5 victory points accumulated
    int16_t victoryvalue;    // the condition's threshold
    int16_t goldmult, resmult, supplymult;  // per cent
    int16_t era;             // 1..3
    uint32_t options;        // OPT_ bits
    int32_t extraint;        // kept and saved
    gameextrarec extra[MAXGAMEEXTRA];
    int16_t hghmod;          // highest index of mod; -1 none
    gamemodrec mod[MAXGAMEMODS];
    char mappic[256];        // the map's province image
    float textcolor[4];      // map text colour: red, green, blue, alpha
};

// The saved form writes the first bytes as one block.
static_assert(offsetof(gameinforec, startprovs) == 10);

extern gameinforec gameinfo;
extern char masterpass[50];  // carried in every file header
