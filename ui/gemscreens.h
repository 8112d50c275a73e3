// What the screens that spend magic gems charge, as hosting must see it too.
#pragma once

// Gems of the path for the commander's next level in it: 50 from level 0,
// else (level + 1) x 15. A commander or path outside the tables is fatal.
int traincost(int cnr, int path);
// The gems the commander carries, blood slaves included, holy gems not.
int comgems(int cnr);
