/*
 * Defines the game settings and master password, both zero-filled at program start.
 */
#include "core/state/gameinfo.h"

gameinforec gameinfo;
char masterpass[50];
