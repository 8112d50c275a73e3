// The magic research screen: how the nation's research points are shared
// among the schools, set by the player as percentages.
#pragma once

#include <vector>

// Shows the nation's research until the player leaves it. Fatal
// "viewresearch: bad player" for a nation outside 0..84.
void viewresearch(int nation);

// Adds step to the school's percentage until the school's points change,
// stopping at 0 or 100. Nothing for a negative nation or school or a step
// of 0, nor for a school outside the seven.
void stepschoolpct(int nation, int school, int step);

// One school's row of the screen.
struct researchrow {
    int school;
    int pct;       // its share of the nation's points, per cent
    int rp;        // the points it gets this turn
    int level;     // research level 0..9
    int points;    // gathered towards the next level
    int cost;      // points the next level needs
    bool completed;
};
// The seven rows; a completed school (above level 8) gathers nothing, so
// its points are set to 0 first.
std::vector<researchrow> researchrows(int nation);
