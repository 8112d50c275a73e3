// The unit and commander tables. A unit is one soldier or creature; a
// commander is a unit with a name, orders, items and up to five squads. The
// two records point at each other: the commander's `unr` names its body and
// the body's `cnr` names the commander.
#pragma once

#include <cstddef>
#include <cstdint>

constexpr int MAXUNITS = 100000;
constexpr int MAXCOMS = 6000;

struct unitrec {
    uint32_t aff;       // affliction bits
    uint32_t ben;       // benefit bits: 25 prophet, 29 communion master, 30 communion slave
    uint32_t ben2;      // second benefit word: 10 pretender god
    int32_t snr;        // squad: nation * 5000 + k; -1 none
    int16_t type;       // monster type (mnr)
    int16_t hp;         // hit points; 0 or less marks a free slot
    int16_t lnr;        // province; negative places off the map (-1 none, -6 .. -13)
    int16_t home;       // home province; -2 a unit of a mercenary band
    int16_t xp;
    int16_t fxid[4];    // the unit's own effect attributes
    int16_t fxval[4];
    int16_t age;        // years
    int8_t owner;       // nation; -1 in an empty slot
    int8_t order;       // battle order
    int32_t a1;         // battle order argument
    int8_t tmp;         // made for one battle only
    int16_t morbns;     // morale bonus
    union {             // battle counter of morale problems
        int16_t mc;
        int16_t mprob;
    };
    int8_t atk;         // attacks received this battle round
    int8_t facing;      // the per-battle byte: side and facing on the field
    int32_t a2, a3;     // further battle order arguments
    int32_t cnr;        // the commander whose body this is; -1 otherwise
    int16_t ap;         // action points this battle round
    int16_t x, y;       // battlefield square; -1 off the field
    int16_t fatigue;
    int8_t am0, am1, am2, am3;  // ammunition of the four weapon slots
    int8_t psn;         // poison counter
    int8_t acted;       // acted this round
    int8_t path;        // wall-following state of battle movement
    int8_t animkind;    // drawing state of the battle view
    int16_t animtime;
};

struct comrec {
    char name[36];
    int32_t unr;            // own unit; -1 marks a free slot
    int32_t sqd[5];         // squads; -1 none
    int16_t items[8];       // item in each slot; 0 empty
    int32_t hosta1, hosta2, hosta3, hosta4;  // host order arguments
    int16_t kills;
    int16_t script[5];      // own orders for the first battle rounds
    int16_t heroab;         // hero ability; also a personal enchantment's kind
    int16_t hlvl;           // hero level; also that enchantment's magnitude
    int16_t armynr;         // group number the player gave, 0 none
    int8_t extra;           // kept and saved
    int8_t sovstr;          // Sovrant strength of a pretender god
    int8_t paths[9];        // Fire, Air, Water, Earth, Astral, Death, Nature, Blood, Holy
    int8_t hostord;         // host order code
    int8_t gems[9];         // carried gems by path; 7 holds blood slaves
    int8_t deathcount;      // times the body died and came back
    int8_t sqdxpos[5], sqdypos[5];  // formation position of each squad
    int8_t sqdord[5], sqdtarg[5];   // battle order and preferred target of each squad
    int8_t cxpos, cypos;    // own deployment position
    int8_t cord, ctarg;     // own battle order and target
    int16_t spellpos;       // position in the battle script
    int32_t arrowtime;      // run-time: start of the order arrow's animation, ms
    int32_t provmark;       // run-time: mark of the province screen
};

// The saved forms write these runs as single blocks.
static_assert(offsetof(unitrec, ben2) - offsetof(unitrec, aff) == 8);
static_assert(offsetof(unitrec, snr) - offsetof(unitrec, aff) == 12);
static_assert(offsetof(unitrec, age) - offsetof(unitrec, type) == 13 * 2);
static_assert(offsetof(unitrec, order) - offsetof(unitrec, owner) == 1);
static_assert(offsetof(comrec, armynr) - offsetof(comrec, kills) == 8 * 2);
static_assert(offsetof(comrec, ctarg) - offsetof(comrec, extra) == 45);
static_assert(offsetof(comrec, hosta1) - offsetof(comrec, items) == 16);

extern unitrec unit[MAXUNITS];
extern comrec com[MAXCOMS];
extern int highestunit;  // -1 when the table is empty
extern int highestcom;

inline bool unitfree(int unr) { return unit[unr].hp <= 0; }
inline bool comfree(int cnr) { return com[cnr].unr < 0; }

void clearunit(int unr);
// What clearunit writes, for a pass that empties many slots.
extern const unitrec &emptyunitrec;
void clearcom(int cnr);
// clearunit and clearcom of every slot, at the speed of a block fill.
void clearallunits();
void clearallcoms();
