/*
 * Empty sound calls: starting, stopping and setting the volume do nothing.
 */
#include "gfx/sound.h"

void sound_init(int system, const char *datapath) {}
void sound_quit() {}
void sound_mastervol(int percent) {}
