/*
 * The call returns at once, reads no file and changes no state.
 */
#include "battle/battlemap.h"

void LoadBattleMap(const char *path, int a, int b, int c) {}
