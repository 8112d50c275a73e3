// Saved gods: a pretender god designed for a nation, kept for reuse in the
// pseudo-game directory "newlords" as "<nation file stem>_<slot>.2h" (slots
// 0..199), or as a nation's ".2h" file in a game being created.
#pragma once

#include <cstdio>

// Loads the god of slot (in "newlords") or of nation n's file in game gname
// into commander cnr and unit unr; the file's password goes to password
// when given. -1 when there is no such file, 1 when loaded.
int lnl(const char *gname, int n, int cnr, int unr, char *password, int slot);
// The number of saved gods of nation n; 0 when none is among slots 0..50.
int countnewlords(int n);
// The body of a saved-god file: the god's unit and commander and Sovrant
// record sov, closed by 0, 0, 123.
void putnewlord(int unr, int cnr, int sov, FILE *f);
