/*
 * Casts nothing and answers -9 whatever it is asked.
 */
#include "battle/spellchoice.h"

int comp_castspell(int cnr, int fav, int sound, int turn, int mayusegems) { return -9; }
