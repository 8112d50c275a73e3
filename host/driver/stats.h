// The statistics text files of hosting: "stats.txt" in the game's directory
// (who played the turn) and "superstats.txt" in the working directory (how
// the computer nations fare, at a few turns of the game).
#pragma once

// Writes "stats.txt" for the hosted turn as a file of the new turn.
void writestats(const char *gname);
// Prepares this turn's block of "superstats.txt" (with --superhost only);
// appendsuperstats adds it once the new turn is in place.
void host_addstats(const char *gname);
void appendsuperstats();
