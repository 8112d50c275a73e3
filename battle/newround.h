// The start of one side's round: fresh action points, fatigue, and the end
// of battles that last too long.
#pragma once

// setup 1 during the set-up, aftermath 1 after the battle. 1 when missiles
// flew.
int newround(int side, int setup, int aftermath);
// The per-round effects on one living unit: poison, burning, freezing,
// regeneration and the like, one point harder in the aftermath.
void roundfx(int unr, int aftermath);
