// Upkeep of the troops, the end-of-turn clean-up, units that cannot live
// where they stand, and besieged provinces that revert to their castle.
#pragma once

// The nation's upkeep in gold per turn.
int upk(int nation);
void host_upkeep();
// Units that cannot live where they stand die, unless their commander can
// keep them (those he cannot leave his squads first).
void drowning();
// An undefended besieged province goes to the holder of its castle.
void revertlands();
// Units in their larger shape go back to the smaller one.
void aftershapes();
void host_aftermath();
