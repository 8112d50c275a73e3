// Commanders lost in time and space, and in some hell, and the astral cord
// of a mage who projects himself into a province.
#pragma once

void host_lostintime();
void host_lostinhell();

// Whether a hostile astral mage in the province severs the cord of the
// scrying commander: one roll against each hostile commander there, the
// first success ends it (1) and leaves the scryer feeble minded. msg is
// the scryer's open report to add the news to, or -1 for a new one. A
// commander whose body is outside the unit table is fatal "acc: bad unr".
int acc(int cnr, int lnr, int msg);
