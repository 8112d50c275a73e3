// The spread of the gods' Sovrant: candles start in the provinces of a
// nation's god, capital, prophet, temples and sacrificing priests, and each
// wanders from neighbour to neighbour until it raises its own Sovrant or
// lowers a foreign one.
#pragma once

// The turn's candles of every nation, in a fixed order.
void h_sd();
// One candle of the nation from the province that starts with the chance in
// per cent; nothing for a province outside 1..nbrlands.
void host_sd(int nation, int lnr, int chance);
// The god's own Sovrant value, as the candles take it; 0 for a nation
// without a god.
int godsov(int nation);
