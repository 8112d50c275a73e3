// The battle engine's choice of a spell for a commander it controls.
#pragma once

// Chooses and casts a spell for the commander (fav: that spell, 0 any):
// the spell cast, -9 when none was, -10 when the cast failed. mayusegems
// 0 keeps him to spells that cost no gems.
int comp_castspell(int cnr, int fav, int sound, int turn, int mayusegems);
