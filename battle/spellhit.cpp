/*
 * Landing on a square changes nothing here: the body is empty.
 */
#include "battle/spellhit.h"

void mspellhit(int cnr, int splnr, int value, int x, int y) {}
