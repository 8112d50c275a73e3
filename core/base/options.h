// Command-line switches, one argument at a time. A switch that takes values
// leaves them pending, and the following arguments are read as its values.
#pragma once

void parsearg(const char *arg);
// Whether the next argument is taken as a value of the last switch.
int argpending();
// Forgets a pending value and starts a new command line (the first
// "--enablemod" of a command line empties the enabled-mod list).
void resetparsearg();
