// What the screens that spend magic gems charge, as hosting must see it too.
#pragma once

// Gems of the path for the commander's next level in it: 50 from level 0,
// else (level + 1) x 15. A commander or path outside the tables is fatal.
int traincost(int cnr, int path);
// The gems the commander carries, blood slaves included, holy gems not.
int comgems(int cnr);

// Whether the commander can forge the item now: 1 yes; -1 he may not forge
// it at all (a path level too low, or beyond his nation's Construction);
// -2 a unique artifact already in play; -3 too few gems in the treasury.
// The two prices (first and second path) are recorded in forgeprices, for
// the forge screen and the order. A commander without a body or an item
// outside the table is fatal "mayforge".
int mayforge(int cnr, int itemnr);
extern int forgeprices[2];
// The gems a path level asks before any discount, the forge's table: level 1
// 5 gems up to level 9 140; levels outside 0..9 count as the nearest end.
int pathgemcost(int level);
// The forge's price of the item for the commander in its first (which 0)
// or second path: the gem cost of the path level, halved under the global
// forge enchantment and lowered by his forge bonus and the province's best
// construction site (80 % at most), unless the item takes no discount; 0
// for no such path. Fatal "forgecost" for a commander without a body or an
// item outside the table.
int forgecost(int cnr, int itemnr, int which);
