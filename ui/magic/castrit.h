// A ritual ordered on screen: its target (a province picked on the map, a
// unit, a global enchantment to dispel, the wish) and its gems, written as
// the cast order hosting carries out, with the codes and arguments the
// computer players give.
#pragma once

// 1 when the order was written (code 9, hosta1 the spell, hosta2 the gems,
// hosta3 the target or 0, hosta4 0 or the wish's value); 0 when a choice
// was cancelled or the target refused, nothing taken; a negative code of
// ccls when the ritual cannot be cast where the commander stands. An
// item-granted ritual costs nothing, and only the codes below -3 stop it.
// A commander outside 0..highestcom is fatal "castrit: bad cnr".
int castrit(int cnr, int splnr, int itemgranted);

// Whether the ritual is aimed at a province picked on the map: never the
// gift of reason (a unit) nor the dispel (an enchantment).
bool needsland(int splnr);

// The global enchantments, one a line, and "Cancel": the entry of the
// enchantment list chosen, -1 for Cancel. A right click on a line shows
// the card of its spell.
int choosedispel(const char *title);
// The spell that made the enchantment list's entry, -1 when none is known.
int enchspell(int e);
