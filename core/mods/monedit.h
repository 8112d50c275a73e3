// Edits of one unit-type row that the mod commands are made of: its
// attribute list, a copy of another type, and its flag groups.
#pragma once

#include <cstdint>

// Sets attribute id of unit type mnr to value: an existing entry takes the
// value, and a value of 0 removes it (the later entries move down one slot,
// keeping their order); a new entry goes into the first free slot. Returns
// the slot, or -1 when nothing was stored (a bad type or id, a new 0, or a
// full list).
int setmonattr(int mnr, int id, int value);

// Makes unit type to a copy of from, all but its sprite: name, statistics,
// costs, equipment, flag words, attributes and innate magic.
void copystats(int to, int from);

// Clears the given bits of a unit type's `mflags`; a type outside the table
// ends the program.
void removeres(int mnr, uint32_t bits);

// Each leadership group holds at most one bit: these clear the group.
void clearleader(int mnr);
void clearmagicleader(int mnr);
void clearundeadleader(int mnr);
