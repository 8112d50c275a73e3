// The wealth check: what the orders file of a nation (a human one, or a
// computer one read under --comptrn) could not have made it gain is taken
// back, and every nation hears of it.
#pragma once

// A nation's value before its orders were read (checked nations only).
extern int valuebefore[80];

// What the nation owns and has committed: its assets (kdv), what its
// orders hold back at the price the screens charge, the defence it has
// bought in its provinces and the gifts it is sending.
int hostvalue(int nation);
// Stores valuebefore for every nation whose orders file is checked, and
// what each held as the world has it, for wealthcheck.
void storevalues();
// For every checked nation whose orders were taken: blood slaves and holy
// gems, which have no value here, never rise above what the world held; no
// gift gives more of a kind than the nation could have held; a gain in
// value is paid for out of the nation's gold, and a gain worth more than
// its gold is not taken (the file's treasury, gold and resources, its
// commanders' gems, defence and gifts stay as the world had them, and its
// bids, recruitment queues and the orders that hold back wealth when even
// that is not enough).
void wealthcheck();
