// Where a map's files are looked for: the game's directory under the save
// directory (for a non-empty game name), the local map directory, the map
// directory.
#pragma once

// The first of the three paths where the file exists (1), or the last one
// tried (0).
int findmapfile(char *path, int size, const char *gname, const char *name);
