#include <SDL.h>

#include "core/startup.h"

int main(int argc, char **argv) { return sov3main(argc, argv); }
