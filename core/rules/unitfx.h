// Effect attributes: (id, value) pairs that units, unit types, items and
// weapons carry (ids in core/content/fxids.h). Nothing derived is stored: a unit's
// value of an attribute is combined from all its sources on every call.
//
// Modes: 0 keeps the largest value met, any other value adds them up; only
// the low 16 bits of a mode count.
#pragma once

// After each getitemfx: the item slot 0..7 of the item that last changed
// the result, or -9 when no item did. The battle engine uses it to destroy
// the item that just saved its bearer.
extern int fxitemslot;

// The unit's value of the attribute: its own slots, its type and its
// blessings and bits; a commander's body is answered by getitemfx. A unit
// whose type regenerates only at home does not regenerate elsewhere.
int getunitfx(int unr, int id, int mode);
// The commander's value: its body and type, its equipped items, its bits,
// and the rules of hero abilities and path levels. A second copy of an item
// adds nothing. A commander above 5999 is fatal.
int getitemfx(int cnr, int id, int mode);

// The unit's own value; 0 when absent or for a unit or id out of range.
int unitfx(int unr, int id);
// The type's value with the bonuses its flags give; province -1 for none.
int monfx(int type, int id, int lnr);
int itemfx(int item, int id);
int wpnfx(int weapon, int id);
// The part that blessings and benefit bits give.
int flagfx(int unr, int id, int mode);
// getunitfx summed over the live units in the province (of the nation, -1
// any).
int sumunitfx(int lnr, int nation, int id);
