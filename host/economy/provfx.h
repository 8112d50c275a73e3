// The effects that a nation's Sovrant (through the nation's attributes) and
// a province's magic sites (through the site attributes) work on the
// province every turn: unrest, plagues and curses, holy fire, shifting
// scales, and the dead, the carrion and the Void that rise there.
#pragma once

// Every attribute of every site in every province, in slot order.
void host_featfx();
// One effect code with its value on the province, for the nation whose
// Sovrant carries it (-1 for a site: the effects of one's own Sovrant do
// not act then). A province outside 0..1504 is fatal.
void dofeat(int nation, int lnr, int code, int value);
// The monster type a Void spawning of the roll brings, and in *count how
// many.
int voidspawn(int roll, int *count);
