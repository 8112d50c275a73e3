// The mercenary screens' view of a band slot, kept apart from the game
// lists so the screens need not see their tables.
#pragma once

#include <cstddef>

struct mercview {
    char name[100];
    int cnr, owner, minprice, turnsleft;
};
// A copy of the slot 0..4; another slot is fatal ("mercbox: bad mercnr").
mercview mercof(int slot);
int mercslots();
// The slot emptied: no band, no employer.
void clearmercslot(int slot);

// The band box's sentence about the band for the nation.
void mercbandtext(int slot, int n, char *out, size_t len);
// The nation's bid on the slot goes back to its gold: bid 0, province -1.
void refundbid(int slot, int n);
// A new bid: the old one given back, then the nation's price (or all its
// gold when less) taken, moved one gold at a time in the number chooser,
// and stored with the province when above 0.
void mercbid(int slot, int n, int lnr);
