// A game of computer players written to disk by the game's own writers: a
// 6 x 5 map with a lake, six computer nations (0..5) each with a god, a
// commander and troops in its capital and two provinces beside it, the
// independents holding the rest. The nations' troops cost more than their
// poor provinces bring in, so that each of them looks for a war.
#pragma once

#include <string>

#include "core/tests/scratchdir.h"

constexpr int AIGNUMBER = 5150;
constexpr int AITURN = 1;
constexpr const char *AIGAME = "aigame";
constexpr int AINATIONS = 6;

// Fills the game tables (content loaded first) with the game.
void aigame();
// aigame, then writes its world file of turn AITURN into the save
// directory (savepath) under gname.
void writeaigame(const char *gname = AIGAME);
// Loads the game's world file as hosting does, over cleared tables; its
// turn becomes the current turn.
void loadaigame(const char *gname = AIGAME);
// The world file body of the tables as they are.
std::string worldbody();
