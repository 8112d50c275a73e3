// Magic items on a commander's body: putting them into his eight item slots,
// the ability bits they give and the nation's laboratory store (the
// transfer dialog, giveitem, is the screens' own: ui/pickunit.h).
#pragma once

// ORs the three ability words of the equipped items into the body's ben,
// ben2 and aff; two items that each take an eye blind a two-eyed bearer.
// Bits are only added. A commander outside 0..5999 is fatal.
void getiba(int cnr);

// Results of getitem besides the slot 0..7.
constexpr int GI_REFUSED = -20;
// All slots the item needs are taken: -10 - (the first slot of that kind).
constexpr int GI_FULL = -10;

// Puts the item into the first free slot of the kind it needs (a two-handed
// item into a free hand followed by a free hand). Returns the slot, GI_FULL -
// first slot of the kind when all are taken, or GI_REFUSED when the body
// cannot wear it. An item above 399 is fatal.
int getitem(int cnr, int item);
// getitem, but when the slots are full the item takes the first slot of its
// kind by force (a two-handed item also clears the next hand). What it
// pushes out goes to the owner's laboratory store with mode 2, or with mode 1
// when the commander stands at his own laboratory; otherwise it is lost.
int getitemf(int cnr, int item, int mode);
// Stores the item in the nation's store: its first free entry, or entry 49
// with force when all are taken. The entry, or -1.
int item2lab(int nation, int item, int force);
// The n-th (from 0) ritual that the commander's items let him cast, or 0.
int getitemrit(int cnr, int n);
