// The province's own defenders raised for a battle, and the spells cast
// before the first round and at the start of every round.
#pragma once

// Raises the defence of the battle province for its owner.
void autodefence(int lnr);
// The side's commanders cast the spells of their items: the pre-battle
// spells, or with everyround the spells cast at every round.
void prebtlspells(int side, int everyround);
