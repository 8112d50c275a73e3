// Victory and elimination: the end of a game once a god has won or no human
// is left, the nations whose god has lost every foothold, and automatic
// taxation.
#pragma once

// Kills every living unit of the nation.
void killnationunits(int nation);
// Puts the nation out of the game: its provinces, castles and Sovrant are
// lost and its units die. A human nation gets one last turn file.
void killnation(int nation);
void host_winners();
void autotax();
void host_loosers();
