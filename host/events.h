// Random events, conscription and random heroes.
#pragma once

#include <cstdint>

void luck();
void host_conscription();
void host_heroes();

// The events rituals call forth this turn, for the random events phase.
constexpr int MAXSPELLEVENTS = 143;
struct spelleventrec {
    int16_t lnr;
    int16_t event;
};
extern spelleventrec spellevents[MAXSPELLEVENTS];
extern int hghspellevent;  // -1 when the list is empty
