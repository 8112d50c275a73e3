// Research: the points a mage gives each turn, and the points a player has
// spent on its seven schools.
#pragma once

// The research effect of a magic scale (-3 magic .. 3 drain).
int scaleeff(int scale);
// The commander's research points with bonus added to its path levels: 0
// for a missing commander or when paths and bonus come to nothing, else at
// least 1.
int getresearch(int cnr, int bonus);
// The commander's strongest path 0..7; the lowest path wins a tie.
int bestpath(int cnr);

// The cost of reaching level j (1..10) of a school at the game's research
// difficulty.
int researchcost(int level);
// Research points the player has spent on its schools so far.
int totresearch(int player);
