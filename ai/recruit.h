// What the computer players' recruitment asks of a province besides its
// recruitment lists: the troops standing there that no commander leads.
#pragma once

// The nation's living units in the province (anywhere for -1) that are in
// no squad and are no commander's body; units of undead types only when
// undead is non-zero.
int ai_freeunits(int nation, int lnr, int undead);
// The same count for every province 0..1504 at once, written to perland
// (one pass over the units).
void ai_freeunitsbyland(int nation, int undead, int *perland);
