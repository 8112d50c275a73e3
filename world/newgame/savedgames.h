// Saved games on disk as the interface sees them.
#pragma once

// Deletes the files of the saved game (world file, every nation's turn,
// orders and check files, the score page, a random map of its own) and its
// directory, after asking the question when a world or turn file is there;
// 1 when deleted, 0 when the user kept it. Without a window nobody can be
// asked: the game is deleted after a line on the console and in the log
// names it. A name that is no game name deletes nothing.
int deleteoldgame(const char *name, const char *question);
// The question's box on screen (set by the interface): 1 delete, 0 keep.
extern int (*deletegamebox)(const char *question);
