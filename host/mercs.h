// The hiring of mercenary bands.
#pragma once

void hostm();
// Every nation's bid on the band slot goes back to its gold and the slot
// becomes free.
void refundbids(int slot);
