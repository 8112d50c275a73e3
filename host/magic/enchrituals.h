// The rituals that lay enchantments: global ones that contest the world's
// others and are announced to every nation, the dispel, the blinding of
// the Eyes of God, and enchantments on one province.
#pragma once

// The name of the nation's pretender's throne ("throne" for most); one
// shared buffer, overwritten by the next call.
const char *thronename(int nation);
// Appends to the recipient's message the news of the caster nation's new
// global enchantment id: a plain line for the caster's own nation, else a
// dire portent with the enchantment's prophecy. A caster nation outside
// 0..84 is fatal "GEM: bad ep", one without a pretender "GEM: bad godunr".
void GEM(int msg, int recipient, int casternation, int id);
