// Statistics of units derived on demand from their type, commander record,
// items, province and the game state. Nothing is stored.
#pragma once

#include <cstdint>

// Path sums that getpathlvl answers besides the paths 0..8.
constexpr int PATHS_ALL = 55;      // 0..8
constexpr int PATHS_MAGIC = 53;    // 0..7
constexpr int PATHS_NOBLOOD = 56;  // 0..6

// The commander's level in the path with its blessings, items, type and
// afflictions; 0 for no commander.
int getpathlvl(int cnr, int path);
// The nation's pretender's bless level in the path; 0 for nations outside
// 0..79 and for the special sides.
int getbless(int nation, int path);
// 1 for a living-table unit that carries its god's blessing and is not the
// god itself.
int isblessed(int unr);
// Maximum hit points, at least 1; a unit outside 0..highestunit is fatal.
int getmaxhp(int unr);
// The highest path level among the nation's commanders whose bodies live in
// the province; 0 when there is none.
int maxpathlvl(int nation, int lnr, int path);
// Experience levels 0..5: one for each of 15, 50, 100, 200 and 400 reached.
int xplevel(int xp);

// Skills. A negative unit has 0; where a unit outside the table or a bad
// type would give nonsense the program stops with the getter's message.
int getprec(int unr);
int getmr(int unr);
int getatt(int unr);
// Defence; mode 0 lets a shield cost its encumbrance instead of adding its
// defence, mode 2 adds the melee weapons' defence, mode 3 leaves out the
// armour.
int getdef(int unr, int mode);
// Encumbrance: armour weighs double in battle and nothing on a mount
// outside it.
int getenc(int unr, int inbattle);
int getstr(int unr);
int getmaxmorale(int unr);
// Action points of a battle round, at least 2.
int getmaxap(int unr, int inbattle);
int getsize(int unr);
int getmapmove(int unr);
// The slowest map move among the commander and the units it leads in its
// province; 0 for a missing or dead commander.
int armymove(int cnr);
// The type flag bits the commander and every unit it leads there share.
uint32_t armyflags(int cnr);
// Stealth: 40 for a stealthy type, 65 for a stealthy illusion, and the
// stealth bonus; a negative unit is fatal.
int getstealth(int unr);

// Conditions, 0 or 1.
int canburn(int unr);
int canfreeze(int unr);
// Too tired, paralysed, asleep, stuck or otherwise out of the fight.
int isdisabled(int unr);
int canfly(int unr);
int invoid(int unr);
// Its province's waste, swamp, forest or mountains are home ground to its type.
int nativeter(int unr);

// The battle order and preferred target: a commander's own, or its squad's
// in the commander that leads it; 0 for anyone else.
int ubp(int unr);
int ubtarget(int unr);

// Body-part losses. A type that can lose a weapon-bearing part of its body
// names the natural weapon lost, the weapon left in its place (0 none),
// whether the loss may come as a random affliction, and a text of at most
// UASTEXT - 1 characters; every output may be null and is cleared first.
// 1 when the type has such a loss.
constexpr int UASTEXT = 101;
int uas(int unr, int *lost, int *repl, int *randloss, int *zero, char *text);

// The 16-bit status colour of the unit's marker: red for wounds, green for
// poison, blue for fatigue.
int unitcolour(int unr);
// The gems and blood slaves the commander carries.
int nbrofgems(int cnr);
