// Questions about the players as a whole: who is in play, what a nation's
// assets are worth, its mercenary contracts and the nations of an era.
#pragma once

// A nation 0..79 played by a human or the computer.
int isplaying(int nation);
// The nation's wealth: gold, mercenary bids, gems valued by path and the
// alchemy it commands, and the gold cost of its recruitment queues.
int kdv(int nation);
// The same with more gems by path (eight counts) valued as if in the
// treasury.
int kdvwith(int nation, const int *moregems);
// The player's mercenary bids above 0 on the band slot (-1 any). A
// negative player is fatal.
int recmercs(int player, int band);
// Hired bands with fewer than two turns of contract left.
int nbrofmercs();
// Nations that may be played in the era, each logged.
int eranations(int era);
