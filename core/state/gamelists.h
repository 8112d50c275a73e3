// The smaller per-game lists: the Hall of Fame, the score history, the
// mercenary slots and bands, the national heroes that have appeared and the
// unique items in play.
#pragma once

#include <cstdint>

constexpr int HOFLEN = 15;
constexpr int NSTATSERIES = 8;
constexpr int MAXSTATTURNS = 250;
constexpr int MAXMERCSLOTS = 5;
constexpr int MAXMERCBANDS = 100;
constexpr int MAXUSEDHEROES = 200;
constexpr int MAXITEMS = 400;

// Commanders of the Hall of Fame, best first; -1 empty.
extern int16_t score[HOFLEN];
// 1 when the commander is among the first entries of the Hall of Fame, as
// many as the game's Hall of Fame size.
int ishero(int cnr);

// Score history, one short per series, turn and nation. Series: Provinces,
// Forts, Income, Gem Income, Research, Sovrant, Army Size, Victory Points.
struct endstatsrec {
    int16_t lastturn;  // highest turn stored; -1 none
    int16_t series[NSTATSERIES][MAXSTATTURNS][80];
};
extern endstatsrec endstats;

struct mercslotrec {   // a band for hire or hired
    char name[100];    // band name
    int16_t cnr;       // the band's commander; below 0 a free slot
    int16_t owner;     // -1 none
    int16_t minprice;
    int16_t specnation;
    int16_t bidfactor; // per cent
    int16_t turnsleft; // 0 for hire
    int16_t sizelimit;
};
extern mercslotrec mercslot[MAXMERCSLOTS];
extern uint8_t mercbandused[MAXMERCBANDS];  // the band has appeared in this game

extern int16_t usedheroes[MAXUSEDHEROES];
extern int hghusedheroes;  // -1 none

extern uint8_t itemsinplay[MAXITEMS];  // per item number
