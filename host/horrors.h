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
