// The orders files of a turn: which nations' files are read, what a nation
// is told when its file cannot be used, and the checks that keep a file,
// which comes from a player, to what the player could have ordered.
#pragma once

#include <cstdint>

// 1 for a nation whose orders were taken this turn.
extern int16_t played[80];

// Reads the orders file of every nation entitled to give orders: human
// nations, and computer nations with --comptrn. gnumber is the world
// file's game number.
void readallorders(const char *gname, int gnumber);
// Reads nation n's file; 1 when its orders were taken.
int readorders(const char *gname, int gnumber, int n);

// The order of the commander within what the order codes allow: an unknown
// code, or an argument outside its table, cancels it (1 when cancelled).
int checkorder(int cnr);
// The order of the commander as the screens could have given it where his
// army stands (a reachable destination, an attack on his own province, the
// fortress his nation builds there): otherwise cancelled (1).
int checkplace(int cnr);
