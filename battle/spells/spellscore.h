// How much a battle spell is worth: its value on one unit, and on the best
// square a commander could aim it at.
//
// Score arithmetic is 32-bit and wraps (sums of square values times the
// spread weights outgrow it): it is done on unsigned values and cast back,
// so that hosting and replays agree whatever the compiler makes of it.
#pragma once

#include <cstdint>

inline int32_t wadd(int32_t a, int32_t b) { return int32_t(uint32_t(a) + uint32_t(b)); }
inline int32_t wmul(int32_t a, int32_t b) { return int32_t(uint32_t(a) * uint32_t(b)); }

// The calls of spellunitscore so far, and the unit values the 64 square
// slots of spellscore asked for, whether counted then or taken from a
// square's kept sum (for measurement; nothing reads them).
extern long spellunitscores, spellslotvalues;
// Whether a scoring keeps each unit's protection and the caster's level
// once worked out (the same scores either way; off for the plain form the
// replay tests compare with), and the start of a new scoring.
extern bool spellmemo;
void spellmemoreset();
// While one lives (a caster weighing every spell of his book), the units'
// protections worked out by one scoring are kept for the next ones too:
// nothing changes between them. A scoring that changes a unit (the nested
// one of a ward against cold) forgets them as before.
struct spellchoicememo {
    spellchoicememo();
    ~spellchoicememo();
    spellchoicememo(const spellchoicememo &) = delete;
    spellchoicememo &operator=(const spellchoicememo &) = delete;
};
// A unit changed for a scoring and put back: nothing kept survives it.
void spellmemoforget();

// The best square within the spell's range for the commander to aim at
// (x, y; the caster's own square for a self or battlefield-wide spell) and
// its score. Its square sums are kept for the call in 64 slots, slot
// (x + 4y) & 63, a square of the same slot overwriting another's; a square
// read from a slot does not note again whether an enemy raised its sum.
// With spellmemo a square the slots would count again is taken from the
// call's own record of every square (not for a spell that may nest).
// Fatal "spellscore: bad caster" or "spellscore: bad unr" for a commander
// or body outside the tables.
int spellscore(int cnr, int splnr, int turn, int *x, int *y);
// The same at a depth: 1 is the call nested inside a unit's value, in which
// the benefit against cold counts nothing, so that it nests once.
int spellscoreat(int cnr, int splnr, int turn, int *x, int *y, int depth);
// The spell's worth on unit u: positive when good for the caster's side.
// A benefit that guards against cold weighs in the worth of the content's
// "area10 cold dmg3" at the unit, found by a second spellscore in which the
// same benefit scores nothing further. Fatal "spellunitscore: bad unr".
int spellunitscore(int cnr, int splnr, int u, int turn);
