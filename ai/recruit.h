// What the computer players' recruitment asks of a province besides its
// recruitment lists: the troops standing there that no commander leads.
#pragma once

// The nation's living units in the province (anywhere for -1) that are in
// no squad and are no commander's body; units of undead types only when
// undead is non-zero. Within the computer players' phase the units of each
// province are listed at the first call.
int ai_freeunits(int nation, int lnr, int undead);
