// The console's longer commands, each on the debug log.
#pragma once

// Every monster type, spell with a school and item without a description,
// then the counts of the tables.
void missingdescriptions();
// "guiborder1.tga" compressed and decompressed, every differing byte named.
void lzhtest();
// A unit type the player names, described on the log and in its box; a
// commander of it when commander.
void describe(bool commander);
