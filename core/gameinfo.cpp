/*
 * Holds the current game's information record and the masterpass text buffer.
 */
#include "core/gameinfo.h"

gameinforec gameinfo;
char masterpass[50];
