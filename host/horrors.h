// Horror attacks and assassinations.
#pragma once

void host_horrors();
void host_spechorrors2();
void host_spechorrors1();
void host_assassin();

// A greater horror of which no living unit exists yet; after 50 tries that
// find every one abroad, a plain horror (308).
int greathorror();
// One of the carrion creatures: with the chance in per cent one of the
// rarer kind. The nation and province do not matter.
int randhorror(int nation, int lnr, int percent);

// gems of the path spent by the commander on a ritual or forging: the
// ritual power of the turn grows, and while horrors are loose he may draw
// one. A negative commander is fatal "hgu: bad cnr".
void hgu(int cnr, int path, int gems);
