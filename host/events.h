// Random events, conscription and random heroes.
#pragma once

#include <cstdint>

void luck();
void host_conscription();
void host_heroes();

// One of the province's neighbours at random (the entries of its neighbour
// row above 0), or -1 when it has none or is not a province; nothing is
// drawn then.
int randnbr(int lnr);

// The events rituals call forth this turn, for the random events phase.
constexpr int MAXSPELLEVENTS = 143;
struct spelleventrec {
    int16_t lnr;
    int16_t event;
};
extern spelleventrec spellevents[MAXSPELLEVENTS];
extern int hghspellevent;  // -1 when the list is empty
