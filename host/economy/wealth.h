// The wealth check: what a human nation's orders could not have made it
// gain is taken back, and every nation hears of it.
#pragma once

// A nation's value before its orders were read (human nations only).
extern int valuebefore[80];

// What the nation owns and has committed: its assets (kdv), what its
// orders hold back at the price the screens charge, the defence it has
// bought in its provinces and the gifts it is sending.
int hostvalue(int nation);
// Stores valuebefore for every human nation.
void storevalues();
void wealthcheck();
