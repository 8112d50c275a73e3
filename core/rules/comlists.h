// Questions about commanders by their orders, owner and items.
#pragma once

// The first live commander with the host order code, of the nation (-1 any)
// in the province (-1 any); -1 if none.
int findcomorder(int nation, int lnr, int order);
// How many there are.
int nbrcomorder(int nation, int lnr, int order);
// The owner of the commander; -1 for a free or out-of-range commander.
int comnation(int cnr);
// Where a live commander with a move order is going; -1 otherwise.
int comdest(int cnr);
// 1 when the item (above 0) is in one of the commander's eight slots.
int hasitem(int cnr, int it);
// Global enchantments the unit maintains as their caster.
int nbrofglobals(int unr);
