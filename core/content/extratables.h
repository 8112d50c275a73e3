// The tables read after the content tables that their rows name: random
// events, mercenary bands, epithets, province names, tips, prophecies and
// the independent garrisons.
#pragma once

// Reads the built-in tables; a fault in any ends the program with its
// file and line.
void loadextratables();
