// Upkeep, the aftermath of the turn, shape changes and provinces that revert.
#pragma once

void host_upkeep();
void revertlands();
void host_aftermath();
