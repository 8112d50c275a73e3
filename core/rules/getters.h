// Derived values of units, types and the calendar that several rule groups
// share: the most common types of an army, the month and season, ages and
// the resource cost of a type.
// Nothing here is stored; every call computes from the tables.
#pragma once

// The current turn: the months since the game began. The world-file reader
// and the host driver set it; every phase reads it.
extern int curturn;

// The nation's live units in the province (-1 anywhere): their number, and
// the two types met most often with their counts (-1 and 0 where missing);
// ties keep the order in which the types were first met. At most 50 types
// take part in the ranking.
int commontypes(int nation, int lnr, int *type1, int *count1, int *type2, int *count2);

int getmonth();   // 0..11
int getseason();  // 0..3: spring, summer, autumn, winter

// A pretender god's type: one with a starting Sovrant or a path cost.
int isgodtype(int type);
// The age at which a type grows old.
int maxage(int type);
// The unit's own limit: its type's, changed for a commander by its magic.
int getmaxage(int unr);
// How far past its limit a unit has aged: 0 not old, 1..6 ever older.
int oldage(int unr);
// How old a new unit of the type is: a third of its limit, more for
// innate magic and leadership, then its own years and the die of its
// attributes. A negative type is 20; one above 2999 is fatal.
int startage(int type);

// Monster rows up to the end row.
int nbrofmontypes();
// Resources to recruit one of the type: its own cost and that of its
// natural weapons and armour by its size; at least 0.
int monrescost(int type);
