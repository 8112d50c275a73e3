// Distances between provinces in neighbour steps, for spreading the
// victory-point provinces of a new world.
#pragma once

constexpr int NODIST = 999;  // farther than the search looks
constexpr int VPDISTMAX = 6;

// The fewest neighbour steps from a to b, following a's neighbour lists,
// when at most VPDISTMAX; else NODIST.
int landdist(int a, int b);
// The fewest steps (at most VPDISTMAX) from another province with victory
// points to lnr; NODIST when none is that near.
int vpdist(int lnr);
