// Tests on one province: the weather of a battle fought there, the coast,
// neighbours and found sites (all answer 0 for a negative province), and a
// neighbour drawn at random.
#pragma once

// The battle's storm or rain (set by the battle engine) over a land province;
// rain also where the Rain enchantment lies.
int isstorm(int lnr);
int israin(int lnr);
// A land province with at least one sea neighbour. A negative province is
// fatal.
int lic(int lnr);
// 1 when other is in the province's neighbour list.
int isnbor(int lnr, int other);
// The province's found sites; 0 outside 1..nbrlands.
int foundsites(int lnr);
// One of the province's neighbours at random (the entries of its neighbour
// row above 0), or -1 when it has none or is not a province; nothing is
// drawn then.
int randnbr(int lnr);
