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
// What the auction counts a nation's bid on the band of the slot 0..4
// as: the current employer's doubled, the favoured nation's scaled by its
// percent, nation 40's by four fifths.
int weighbid(int slot, int nation, int bid);
// The nations in play: those of a human or computer player.
int nofplaying();
