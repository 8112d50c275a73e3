/*
 * Hands control to sov3main; SDL.h is needed here because it may rename main.
 */
#include <SDL.h>

#include "core/base/startup.h"

int main(int argc, char **argv) { return sov3main(argc, argv); }
