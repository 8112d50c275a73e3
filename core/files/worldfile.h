// The world file "ftherlnd": the whole state of a game, written by hosting
// and by new-game creation and read by hosting. Its body also parks the
// whole game state while a battle is replayed.
#pragma once

#include <cstdio>

// The word in the world file's nation-password field.
constexpr const char *WORLDPASSWORD = "hearth";

// The map's default zoom; it travels in the world and turn files.
extern float mapdefaultzoom;

void putfather(FILE *f);
void getfather(FILE *f);

// Writes the world file of the game for the turn: header, body, and then
// the file takes the old one's place whole (see commitfile).
void writefather(const char *gname, int gnumber, int turn);
