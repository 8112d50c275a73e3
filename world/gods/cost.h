// The price of a pretender god's design in design points, and the test that a
// god brought into a new game is one the designer could have made.
#pragma once

constexpr int GODPOINTS = 500;      // the design budget of a human god
constexpr int GODMAXPATH = 10;      // the highest level a design may buy
constexpr int GODMAXSOVSTR = 10;
constexpr int DEFAULTPATHCOST = 10; // the price of a new path when the form names none lower

// Design points of the nation's god: form, Sovrant, magic and awakening.
int gdp(int nation);
// The Sovrant part: strength above base and the six scales of the nation.
int sovcost(int nation, int cnr, int base);
// The commander's base Sovrant strength: its startsov, at least 1.
int basesovstr(int cnr);
// The commander's price of a new path: its pathcost when at least 10, else 10.
int newpathcost(int cnr);
// 1 when the nation's god is illegal, 0 when legal; any turn of 0 or more
// is legal untested.
int fg(int nation, int turn);
// Forces the nation's god scales into the nation's limits; returns 1.
int fsds(int nation);
// The lowest and highest value scale k of the nation's god may take:
// -3..3 narrowed by the nation's limits.
int scalelow(int nation, int k);
int scalehigh(int nation, int k);
