/*
 * Defines the allowed-nation list, which starts switched off with no nation marked.
 */
#include "core/state/mapallowed.h"

int allowedlist = 0;
int8_t allowedplayer[80];
