/*
 * Gives the lobby godfilefault's verdict on a god file, unchanged.
 */
#include "core/files/godfile.h"
#include "net/serve/lobby.h"

const char *judgegod(const char *path, int n) { return godfilefault(path, n); }
