// Magic items of the wounded and the dead: items that no longer fit the
// body, a dead commander's items, and the loot list the battle's winner
// picks from.
#pragma once

#include <cstdint>

constexpr int MAXLOOT = 50;

struct lootrec {
    int16_t item;
    int16_t nation;  // -1 free for anyone
};
extern lootrec loot[MAXLOOT];
extern int16_t hghloot;  // highest entry in use; -1 empty

// Puts the item on the loot list: a lost item free for anyone, others for
// the owner (none for a negative owner). Items outside 1..399 are ignored,
// and nothing is listed once the list is full.
void lootdrop(int item, int owner);
// Drops every item of the commander onto the loot list and empties his
// carried gems. Commanders outside the table are ignored.
void looseallitems(int cnr);
// Takes the bits the item gives off the commander's body.
void itemunben(int cnr, int item);
// A commander's body standing in a province: each item in a slot its body
// no longer has (or of the wrong kind) is taken off and equipped again
// where possible; one that does not fit goes onto the loot list (mode 1),
// into the owner's laboratory store when he holds a laboratory there
// (mode 2), or is lost.
void itemcheck(int unr, int mode);
