// The arena death match between the champions the nations send, the end of
// the champions' orders, the running out of enchantments and the
// announcement of the next match.
#pragma once

// Commander order of a champion.
constexpr int ORD_DEATHMATCH = 49;
// The enchantment on the scratch province that announces a match.
constexpr int ENCH_ARENA = 38;

// Bouts until one champion is left; the last one wins the match and the
// prize. Champions who cannot beat each other are stopped after ten bouts
// for each champion who came.
void deathmatch();
// Every commander's death-match order ends, whether he fought or not.
void endmatchorders();
// Every enchantment with turns left (0 or more) loses one; below 1 it ends.
void expireench();
// Announces a match for the next turn, on request or now and then on every
// fourth turn; the request is cleared either way.
void schedulematch(int turn);

// One bout of champions a and b in the scratch province, named for the bout;
// both are brought back afterwards. The loop calls it through arenafight,
// which tests may point elsewhere.
void arenabout(int bout, int a, int b);
extern void (*arenafight)(int bout, int a, int b);
