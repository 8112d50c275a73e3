// Adding to and searching the list of active enchantments (core/state/ench.h).
// Hosting frees an entry by setting its id to 0; addench reuses such slots.
#pragma once

// A new entry for enchantment id in land lnr (-1 global), cast by unit
// caster (-1 none; the entry's nation is the caster's owner), with value.
// Returns its index, or -1 when all 100 entries are in use.
int addench(int id, int lnr, int caster, int value);
// The first entry in use with that id (-1 any), exactly that land (-1 only
// the global ones) and that nation (-1 any); -1 if none.
int findench(int id, int lnr, int nation);
// How many entries match as for findench.
int nbrofench(int id, int lnr, int nation);
