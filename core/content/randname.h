// Personal names of commanders: a name list chosen from the unit type's row,
// a draw from it, and the fixed names of the world's unique beings.
#pragma once

constexpr int PERSONALNAMELEN = 36;  // 35 characters and the terminator
constexpr int NAMEDRAWMAX = 900;     // only the first 900 names of a list take part in a draw

// Writes a name for a new commander of unit type mnr into dst, which holds
// PERSONALNAMELEN characters. Draws one number from the game's generator.
void randomname(int mnr, char *dst);
