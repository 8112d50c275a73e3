// Body slots: where a unit type can wear items. A type's slot mask is its
// attribute 182; its set bits, lowest first, are its slots: bits 1..6 hands,
// 7..9 heads, 10 the body, 11 the feet, 12..17 miscellaneous.
#pragma once

constexpr int SLOT_NONE = 0;
constexpr int SLOT_HAND = 1;
constexpr int SLOT_HEAD = 2;
constexpr int SLOT_BODY = 3;
constexpr int SLOT_FEET = 4;
constexpr int SLOT_MISC = 5;

// The type's slot mask, with the defaults for types that name none.
int slotmask(int type);
// The kind of the type's i-th slot (from 0); SLOT_NONE past the last.
int slottype(int type, int i);
// The kind of the unit's n-th usable slot (from 0): a lost arm takes the
// first hand slot, a lost head the first head slot. SLOT_NONE past the last.
int unitslot(int unr, int n);
// How many slots of the kind the type has.
int nbrofslots(int type, int kind);
// The n-th (from 0) item above 0 among the commander's eight item slots
// whose slot is of the kind; 0 when there is none.
int getslotitem(int cnr, int kind, int n);
