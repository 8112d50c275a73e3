// The parked forces: before a battle hosting parks every unit and
// commander that takes no part in it, so the battle runs with the
// participants alone, and puts them back afterwards. The forces file
// "tmp_fl" is their form on file; hosting, which reads them back in the
// same process, keeps them in memory in the same form.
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

// The same in memory: parkforces keeps the records sf writes (and leaves the
// tables as they are), unparkforces puts them back as loadfor reads them,
// the fields the file does not hold included: a unit's battle state and a
// commander's script position start afresh, the commander links are made
// again, and what the file leaves alone (a unit slot's morale counter, a
// commander's name past its end and screen mark) stays as the slot has it.
// One park at a time: the next parkforces drops what was not put back.
void parkforces(int lnr);
// parkforces, and every unit slot that does not fight in lnr (a unit of
// another place, a dead one anywhere) emptied in the same pass, as hosting
// leaves the table for the battle: one walk of the unit table instead of two.
void parkforcesclearing(int lnr);
void unparkforces();
