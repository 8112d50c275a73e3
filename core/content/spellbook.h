// Each player's spellbook: the spells the player may cast, a list of spell
// numbers in spellstuff[player].spellbook ended by -1, at most 999 spells.
// A player number outside 0..84 ends the program.
#pragma once

constexpr int BOOKSIZE = 1000;

// Position of the spell in the book; appended when it is not there yet.
int addtospellbook(int splnr, int player);
// addtospellbook(name2spell(name), player).
int addspellname(const char *name, int player);
// Position of the spell in the book, or -1.
int inspellbook(int player, int splnr);
// 1 when a spell of that name (case-insensitive) is in the book, else 0.
int hasspell(int player, const char *name);

// The book every player starts from: the first spell of each path 0..7, the
// holy spells the nation may use and the nation's own spells.
void defspellbook(int player);
// The default book and every research spell the player's research reaches,
// with the restrictions and grants of the spells' attributes.
void cspellbook(int player);
// The default book and the fixed lists of the player's mages in land lnr:
// the book of a special or independent side in a battle.
void cispellbook(int player, int lnr);
