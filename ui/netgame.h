// The network menu's entries: this computer as the server of a game.
#pragma once

// Sets the network up as a server, asks for the game's name when the
// command line gave none, and runs the server; the program ends with it.
void hostgame();
