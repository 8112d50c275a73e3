/*
 * Both functions return at once and change no state.
 */
#include "battle/autodefence.h"

void autodefence(int lnr) {}
void prebtlspells(int side, int everyround) {}
