// The hiring of mercenary bands: the bands for hire are auctioned to the
// highest bidder, hired ones serve out their contracts, unhired ones drift
// off or disband, and now and then a new band comes.
#pragma once

// The turn's contracts, auctions and new bands; turn is the turn being
// hosted.
void hostm(int turn);
// Every nation's bid on the band slot goes back to its gold and the slot
// becomes free.
void refundbids(int slot);
// The nations in play: those of a human or computer player.
int nofplaying();
