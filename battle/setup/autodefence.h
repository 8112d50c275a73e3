// The province's own defenders raised for a battle (battle/setup/autodefence.cpp),
// and the spells cast for commanders before the first round and at the
// start of every round (battle/setup/autospells.cpp).
#pragma once

// Raises the defence of the battle province for its owner: by its defence
// level and the owner's defence settings, and the guardians of the owner's
// enchantments. Nothing where the defence may not be raised (defok).
void autodefence(int lnr);
// The side's commanders in the battle cast their autospells: with
// everyround 0 (before the battle) the storm of a stormbringer, each item's
// battle spell once and the commander's own autospell; with 1 (a round
// starts) the battle spells of items that repeat, as often as they say.
void prebtlspells(int side, int everyround);
