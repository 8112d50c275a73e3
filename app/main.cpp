/*
 * Passes the command line to sov3main and returns its result as exit status. SDL.h is included
 * because SDL renames main on some platforms.
 */
#include <SDL.h>

#include "app/startup.h"

int main(int argc, char **argv) { return sov3main(argc, argv); }
