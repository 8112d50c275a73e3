// The province names of the world's terrains: seven lists, each ended by the
// entry "end", from which new provinces are named. Built-in content
// (content/landnames.txt), read once at start-up; core/content/landnames.h
// lays them out for the map makers.
#pragma once

#include "core/content/content.h"

constexpr int LANDNAMELISTS = 7;    // plains, farm, swamp, forest, mountain, sea, deep sea
constexpr int MAXLANDNAMES = 2000;  // names of one list, the "end" left out

// The names of list k, then "end".
extern const char *landnamelist[LANDNAMELISTS][MAXLANDNAMES + 1];

// The word of list k in the content file ("plains", "deepsea", ...).
const char *landlistword(int k);

// Reads the built-in lists; a fault in the text ends the program with the
// file and line.
void loadlandnames();
// Reads the lists from a text instead (for tests); file names the text in
// fault messages.
void loadlandnamesfrom(const char *file, const char *text);
