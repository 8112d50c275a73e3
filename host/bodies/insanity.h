// Insanity: once a turn the insane among the commanders may drop their
// orders for one of their own choosing.
#pragma once

void host_insanity();
// Cancels the commander's order (when it may be cancelled) and gives him a
// random one; nothing for a negative commander or one without a body.
void insanecom(int cnr);
// Adds insanity to the unit: the madder it is already, the less a fright
// adds (from an insanity of 50, or 25 with low thresholds, mode -1); mode 1
// forces the whole amount, past every immunity. Returns the amount asked
// for, 0 for an immune unit or one of no valid type.
int addinsanity(int unr, int amount, int mode);
