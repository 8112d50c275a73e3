// The choosers that turn a summoning or reanimation request into a unit
// type: raised dead that depend on the nation and on a land's corpses, and
// the unique beings of the summon groups. They draw from the game's own
// generator, so a replayed battle chooses alike.
#pragma once

// The number of beings in the group last asked of getuniquecom: 0 for a code
// that names no group, 1 for a single type.
extern int uniquegroupsize;

// A raised Soulless: from the land's second corpse counter (Soulless
// Warriors) with secondchance per cent when it holds any, else from the
// fuller counter, using up amount corpses; with variantchance per cent the
// nation's own kind. A land below 0 uses no counter.
int getsoulless(int nation, int lnr, int variantchance, int secondchance, int amount);
// A raised Longdead; with variantchance per cent the nation's own kind.
int getlongdead(int nation, int variantchance);
// A raised ghoul; with variantchance per cent the nation's own kind.
int getghoul(int nation, int variantchance);
// One unique being of summon group 1..13 drawn at random; a code of 100 or
// more is itself the type; -1 otherwise.
int getuniquecom(int group);
// The unit type of a summoning code: codes >= 0 are unit types; -1 a
// Soulless from the land's corpses (-1 when a land has none), -2 a Longdead,
// -3 a ghost mage or champion, -4 a ghoul. Water elementals become ice
// elementals in a cold land.
int sumtype(int nation, int lnr, int code);
