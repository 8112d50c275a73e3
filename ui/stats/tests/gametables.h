// The game's lists the statistics tests set, reached from files that
// include the toolkit (whose item count shares its name with the lists').
#pragma once

void setlastturn(int turn);
void setstat(int series, int turn, int nation, int value);
void sethof(int entry, int cnr);
