// The score page "scores.html" of a game.
#pragma once

// Writes the page for the hosted turn; false when it was not written.
bool scoredump(const char *gname, int turn);
