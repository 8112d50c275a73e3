// The score page "scores.html" of a game: one table per statistic of the
// score history, each nation in the game with its value for the turn.
#pragma once

#include <string>

// Writes the page for the hosted turn as a file of the new turn (it takes
// its place with the turn's other files); false, with a log line, when it
// cannot be made.
bool scoredump(const char *gname, int turn);
// One table: the title and each nation's value of the series at the
// history slot.
void scoretable(std::string &page, const char *title, int series, int slot);
