// The consistency check of the game tables, run between the phases of a
// turn and over the whole game before it is written.
#pragma once

// level 100 is the full check.
void bugcheck(int level);
