// How many units a commander can lead, in the three classes of leadership:
// ordinary units, magic beings and undead (with demons).
#pragma once

// The commander's capacity for ordinary units; the undead capacity goes to
// *undead and the magic-being capacity to *magic (either may be null). A
// commander outside 0..5999 or without a unit is fatal.
int maxcomunits(int cnr, int *undead, int *magic);
// The commander's capacity, as maxcomunits gives it, in the type's class
// (leadclass).
int leadcap(int cnr, int type);
// All units the commander leads.
int totcomunits(int cnr);
// 1 when the commander has no room left in any class (and for a negative
// commander); 0 while any class has room.
int leadok(int cnr);
// The commander's squad links in use; 0 for a commander not in use.
int nbrofsquads(int cnr);
