// The ".map" text files: the readers that apply one to the game tables,
// each in its own pass over the text, and the map editor's writer.
//
// The text given to a reader must hold a terminator behind its len
// characters. Every '#' of the text (inside comments and quoted names too)
// starts a command word, matched as a prefix, the longer of two words that
// begin alike first.
#pragma once

enum { MAPSCENARIO = 0, MAPHEADER = 1, MAPEDITSCENARIO = 2, MAPGEOMETRY = 3, MAPALLOWED = 4 };

// Finds the map file in the game's directory (for a non-empty game name),
// the local map directory or the map directory, loads it whole and runs the
// reader of the kind over it; the reader's result.
int readmapfile(const char *gname, const char *mapname, int kind);

// Title, description, picture, zoom, text colour; 1 when an acceptable
// #imagefile was found.
int mapheader(const char *text, int len);
// The #allowedplayer list; the last number read, 80 when none.
int allowedplayers(const char *text, int len);
// Neighbours and terrain; 1 when #sov2title was found.
int mapgeometry(const char *text, int len);
// The scenario commands; withoutgods leaves the gods alone (the map
// editor). 1 when #sov2title was found.
int mapscenario(const char *text, int len, int withoutgods);

// Writes the current world as a map file of the picture.
void cmf(const char *path, const char *imagefile);
