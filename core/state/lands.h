// The province tables: `land` holds what changes during a game, `geo` the
// geometry read from the map. Province 0 is a scratch province for battles off
// the map; the map's provinces are 1..nbrlands.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/state/scales.h"

constexpr int MAXLANDS = 1505;  // 0..1504

struct landrec {
    char name[36];
    int16_t kept0;          // kept and saved
    int16_t site[4];        // magic sites; 0 or -1 none
    int16_t sovstr;         // Sovrant strength
    int16_t unrest;         // 0..500
    int16_t ncque;          // commanders queued for recruitment
    int16_t nuque;          // units queued in uque
    int16_t incbonus;       // income bonus, written only by random events
    int16_t bres;           // base resources
    int8_t owner;           // nation
    int8_t castle;          // holder of the fortress; differs from owner while besieged
    int8_t siege;           // siege counter
    int8_t lab;
    int8_t temple;
    int8_t fort;            // fort type; negative while under construction
    int8_t defence;         // bought province defence 0..125
    int8_t sovnation;       // whose Sovrant holds the province; -1 none
    int8_t scale[NSCALES];  // -3..3, indexed by SC_ (core/state/scales.h)
    int8_t poptype;         // independents kind; -1 unset
    int8_t sitefound[4];    // whether each site slot has been found
    int8_t searched[80][9]; // per nation and path, the level searched up to
    int16_t cque;           // queued commander type
    int16_t uque[100];      // queued unit types, nuque of them
    int16_t recres;         // resources gathered towards the queues, kept while they are unfinished
    int16_t tax;            // per cent
    int16_t runtime[2];     // cleared each time the province is saved
    int16_t pop;            // population in tens; -1 unset
    int16_t walls;
    int16_t flags;          // low 3 bits: victory points; LAND_AUTOTAX
    int16_t corpses[2];     // the two corpse counters
    int8_t fortbuild;       // fort being built
    int8_t fortdef;         // fort defence
    int32_t abil[4];        // counters of a commander ability
    int16_t pillage;        // gold pillaged this turn; not saved
    int16_t mapdraw;        // used by the world-map drawing; not saved
};

// The flag of a province whose tax rate hosting sets from its unrest.
constexpr int LAND_AUTOTAX = 0x10;

struct georec {
    int16_t x, y;           // centre on the map picture
    int16_t nbor[20];       // neighbours; the list ends at the first value <= 0
    uint32_t spec;          // terrain bits
};

// The saved forms write these runs as single blocks.
static_assert(offsetof(landrec, bres) - offsetof(landrec, kept0) == 10 * 2);
static_assert(offsetof(landrec, sitefound) + 4 - offsetof(landrec, owner) == 19);
static_assert(offsetof(landrec, corpses) + 4 - offsetof(landrec, recres) == 9 * 2);
static_assert(offsetof(georec, nbor) - offsetof(georec, x) == 4);

extern landrec land[MAXLANDS];
extern georec geo[MAXLANDS];
extern int nbrlands;  // the highest province of the map; -1 none

// Every province 0..1504 to its state before a map is read.
void clearlands();
