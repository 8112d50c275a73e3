// Victory and elimination: the end of a game once a god has won or no human is left, the
// nations whose god has lost every foothold, and automatic taxation.
#pragma once

void host_winners();
void autotax();
void host_loosers();
