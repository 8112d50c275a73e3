// The network menu's entries: this computer as the server of a game, or
// as a client joining one.
#pragma once

// Sets the network up as a server, asks for the game's name when the
// command line gave none, and runs the server; the program ends with it.
void hostgame();
// Sets the network up as a client and joins the server's game through the
// client's screens (clientscreens); the sockets are closed afterwards and
// the caller goes on.
void joingame();
