// The players: one kingdom record per player slot (nations 0..79, 23 and 24
// the two special monster sides, 25 the independents, up to 84), the Sovrant
// record of each nation, each player's spell book and research, the nation
// passwords and the relations between nations.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/state/scales.h"

constexpr int MAXKINGDOMS = 85;
constexpr int MAXNATIONS = 80;
constexpr int INDEPS = 25;  // the independents' player slot

struct armymemrec {          // one remembered army set-up
    int16_t kind;            // 0 unused
    int16_t order;
    int16_t target;
    int16_t script[5];
};

// The score figures of a nation, recomputed every turn.
enum {
    SCORE_PROVINCES,
    SCORE_FORTS,
    SCORE_SOVRANT,
    SCORE_ARMY,
    SCORE_GEMINCOME,
    SCORE_RESEARCH,
    SCORE_INCOME,
    SCORE_SOVPROVINCES,
    SCORE_VP,
    NSCOREFIGS
};

struct kingdomrec {
    int32_t gold;
    int16_t king_cnr;        // the god's commander; -1 none
    int16_t deadgod;         // dead-god counter
    int16_t prophet;         // -1 none
    int16_t capital;         // province; -1 none
    int16_t spare0;          // kept and saved
    int16_t controller;      // 0 open, 1 human, 2 computer, 3 special side, -1 eliminated,
                             // -2 eliminated this turn (one last turn file), -3 closed
    int16_t treasury[9];     // gems by path; 7 holds blood slaves
    int16_t scores[12];      // the nine score figures (SCORE_), then three kept and saved
    int16_t store[50];       // item store; -1 empty
    int16_t aispare[10];     // kept and saved
    int16_t ailevel;         // 0 none, 1 easy .. 5 impossible
    int16_t aifront;         // first magnet province; 0 none
    int16_t aitarget;        // second magnet province; 0 none
    int16_t aitargetturns;   // turns before aitarget is dropped
    int16_t aggression;      // 0 not chosen, 1 standard, 2 defensive, 3 aggressive
    int16_t aibonus;         // difficulty bonus in per cent
    int16_t aispare2[2];
    int16_t mapfilter;       // map filter bits
    int16_t maywin;          // 0 when the map says the nation cannot win
    int16_t bid[5];          // gold bid on each mercenary slot
    int16_t bidlnr[5];       // where each bid band shall go; -1 none
    armymemrec armymem[10];
    int16_t selfnr;          // the kingdom's own number at reset; a loaded god sets it
    int16_t vp;              // stored victory points
    char godname[36];
    int8_t godpaths[9];      // the god's path levels, copied when the game is created
    int16_t runtime;         // cleared on loading
};

struct sovrantrec {
    int8_t scale[NSCALES];   // the scales the god's Sovrant pushes provinces towards (SC_)
    char title[250];
    int32_t awake;           // 0 awake, 1 dormant, 2 imprisoned
    int32_t extra;
};

struct researchrec {         // one entry per school
    int16_t level[8];
    int16_t points[8];
    int16_t pct[8];
};

struct spellstuffrec {
    int16_t spellbook[1000]; // spell numbers; -1 ends the list
    researchrec research;
};

// The saved forms write these runs as single blocks.
static_assert(offsetof(kingdomrec, armymem) - offsetof(kingdomrec, king_cnr) == 107 * 2);
static_assert(offsetof(kingdomrec, vp) - offsetof(kingdomrec, armymem) == 81 * 2);
static_assert(sizeof(armymemrec) == 16);
static_assert(offsetof(spellstuffrec, research) == 2000 && sizeof(researchrec) == 48);

extern kingdomrec kingdom[MAXKINGDOMS];
extern sovrantrec sovrant[MAXNATIONS];
extern spellstuffrec spellstuff[MAXKINGDOMS];
extern char nationpass[MAXNATIONS][50];
// Row: the nation that feels; column: the other. Above 0 hostile, 0 peace,
// -1 allied by the map.
extern int8_t relations[MAXNATIONS][MAXNATIONS];
