// Upkeep, the aftermath of the turn, shape changes and provinces that revert.
#pragma once

// The nation's upkeep in gold per turn; a living unit of a type outside the
// table is fatal "upk: bad m".
int upk(int nation);

void host_upkeep();
void revertlands();
void host_aftermath();
