// Crossings of the world map that the movement rules allow a sailing army.
#pragma once

// 1 when the land province to can be reached from from across one sea
// province that neighbours both; 0 otherwise (also for from = to). The
// commander is not read. from outside 0..1504 is fatal "boatmove: bad from".
int boatmove(int cnr, int from, int to);
