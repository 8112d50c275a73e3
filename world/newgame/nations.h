// The nations of a new game set up in the world: capital, god, fort,
// starting army and sites, further start provinces, starting treasury and
// letters, and the check of every human god.
#pragma once

// Nation k, with controller 1 or 2, takes its start province and is given
// its capital, its god (a human's from the game's orders file of the
// nation, a computer's made at random), its fort, spellbook, army and
// start sites. net tells the log that the god came from the network.
void setupnation(int k, const char *gname, int net);
// Ends the program with a message naming the cause when a unit or
// commander of the new world could not be made for want of a free slot.
void checkroom();
// Pass r of the further start provinces: each nation walks at random from
// its capital to the first free province it may take.
void extraprovinces();
// Scales of the capitals, starting gold and gems, and the two letters of
// the game's start.
void startgoods();
// Every human god the designer could not have made is reduced, and every
// nation is told.
void checkgods();
