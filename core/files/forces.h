// The forces file "tmp_fl" of the temporary directory: before a battle
// hosting parks there every unit and commander that takes no part in it,
// so the battle runs with the participants alone, and reads them back
// afterwards.
#pragma once

#include <cstdio>

// Whether a unit outside the battle province is parked: it lives, or it is
// a pretender god, or its commander stands in the Hall of Fame, or its type
// is a unique one (attribute 275) whose unit is reused when created again.
bool keepsunit(int unr);
// Writes the parked units and commanders of a battle in province lnr.
void sf(int lnr, FILE *f);
// Reads them back with their links, raising the highest-used counters.
void loadfor(FILE *f);
