// The gem transfer screen: magic gems moved one at a time between two
// commanders in a province and, at a laboratory whose castle their nation
// holds, its treasury.
#pragma once

// A commander carries at most this many gems and blood slaves.
constexpr int MAXCARRIED = 30;

// The screen for the commander and a second one (-1: the first other
// commander of his nation in his province). Fatal "tgems: bad cnr1" for a
// negative first commander, "tgems: bad player" and "tgems: bad lnr" for one
// of no nation or off the map.
void tgems(int cnr1, int cnr2);

// Whether the treasury takes part: the province has a laboratory whose
// castle the nation holds.
bool labactive(int nation, int lnr);

// One click on a count of kind 0..7: who 1 or 2 a commander's count, 3 the
// treasury's; right 1 a right click. 1 when a gem moved; 0 when the rules or
// a full count refused it (nothing moves).
int tgemclick(int cnr1, int cnr2, int lab, int who, int kind, int right);
