// The battle engine's choice of a spell for a commander it controls: every
// spell of its nation's book and of its items is weighed, the best cast
// with the gems it is worth. Every draw is the game generator's, in a
// fixed order: the random skips of a large book, the rolls of enchantments
// and summons, and those of the square scores (battle/spells/spellscore.h).
#pragma once

// Codes of evalspell: path levels too low, gems not allowed or not carried,
// a ritual, not under water, only under water.
constexpr int EV_PATH1 = -1, EV_PATH2 = -2, EV_GEMS = -3, EV_RITUAL = -4, EV_DRY = -5, EV_WET = -6;

// Chooses and casts a spell for the commander (fav: that spell is worth
// 100,000 more, 0 none): the spell cast, -9 when none was worth it, -10
// when the cast failed. mayusegems 0 keeps him to spells that cost no
// gems, cast with none. Fatal "com_castspl: bad cnr".
int comp_castspell(int cnr, int fav, int sound, int turn, int mayusegems);
// The worth of casting the spell (from an item: its own levels), with the
// square to aim at; a code above when it cannot or should not be cast.
int evalspell(int cnr, int splnr, int item, int turn, int gems, int *x, int *y);
// The n-th (from 0) spell the commander's items grant, 0 none: the items of
// the eight slots in order whose spell names a spell. A name of no spell is
// fatal; a commander outside 0..5999 is fatal "gispl: bad cnr".
int gispl(int cnr, int n);
// 1 when the commander can cast the spell where he stands, else -4 a
// ritual, -5/-6 the water, -2/-1 a path level too low (without communion).
int bsmc(int cnr, int splnr);
// The spells of the commander's nation's book that he can cast there.
int esc(int cnr);
