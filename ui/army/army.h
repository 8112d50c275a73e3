// Spending a nation's gold on new troops: the recruitment queues of a
// province and the bids on the mercenary bands. Gold leaves the treasury
// when a unit is queued or a bid placed and comes back when it is removed,
// so the treasury on the map is always what is left to spend; hosting
// spends the resources when it recruits and gives each band to the best bid.
#pragma once

// The unit queue's length, as the intake and hosting take it.
constexpr int MAXUQUEUE = 100;

// The recruitment screen of the province for the nation, until it is left.
// A negative province or nation is fatal.
void buildarmy(int lnr, int nation);
// Builds and places the recruitment screen without running it.
void buildarmylayout(int lnr, int nation);

// The queue rules the screen follows, without a window. Each answers 1 when
// it changed the queue (the gold taken or given back), 0 when the gold, the
// queue's room or the province's owner does not allow it.
int queueunit(int lnr, int nation, int type);
int queuecom(int lnr, int nation, int type);
int unqueuecom(int lnr, int nation);
int unqueueunit(int lnr, int nation);
// Empties both queues, all their gold given back.
void resetqueues(int lnr, int nation);

// The mercenary list for the nation, opened at the province.
void hiremercs(int nation, int lnr);
// The information and bid box of the band of slot 0..4.
void mercbox(int slot, int nation, int lnr);
// The price the band of the slot asks of the nation: the lowest bid that the
// auction weighs at the band's price at least.
int mercprice(int slot, int nation);
