// The tables read after the content tables that their rows name: random
// events, mercenary bands, epithets, province names, tips and prophecies.
#pragma once

// Reads the six built-in tables; a fault in any ends the program with its
// file and line.
void loadextratables();
