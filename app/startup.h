// The program's start-up order, from the command line to the dispatcher.
#pragma once

int sov3main(int argc, char **argv);
// Splits the command line into single switches and the game name.
void readcommandline(int argc, char **argv);
