// The screens that spend a nation's magic gems at a laboratory: forging an
// item, alchemy and empowerment, opened for a commander in the province.
#pragma once

#include <vector>

void forge(int lnr, int cnr);
void alch(int lnr, int cnr);
void train(int lnr, int cnr);

// The forge's seven categories 0..6 and the slot class each lists.
constexpr int FORGECATEGORIES = 7;
extern const int forgeclass[FORGECATEGORIES];

// The items of category 0..6 the forge lists for the commander, in table
// order: a first path level above 0, and mayforge 1, -2 or -3.
std::vector<int> forgeitems(int cnr, int category);

// The commander chooses the item at the forge: mayforge's answer; on 1 he
// has order 11 (the item and the two prices) and the prices are taken from
// the treasury, unless cancelling his old order was refused (then 0). Any
// other answer gives no order and leaves his old one.
int forgechoice(int cnr, int item);

// Alchemy choice id for the nation with the bonus (the commander's
// alchemy attribute): 100 + kind two astral pearls to one gem, 200 + kind
// two gems to one pearl, 300 a fire gem and 303 an earth gem to gold. 1 when
// the treasury changed; 0 when it holds too few or the result would not fit
// a count (nothing moves then).
int alchemy(int nation, int id, int bonus);

// The commander's empowerment in the path 0..7: his order is cancelled
// first (its gems come back); with traincost gems of the path in the
// treasury he gets order 5 and they are taken: 1. 0 too few gems, -1 the
// order could not be cancelled.
int empower(int cnr, int path);
