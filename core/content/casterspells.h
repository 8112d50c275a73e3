// The fixed spell lists of the independent caster types: the spells a mage
// of the special and independent sides brings to a battle. Built-in content
// (content/casterspells.txt), read once at start-up after the content tables.
#pragma once

constexpr int MAXCASTERLISTS = 200;
constexpr int MAXCASTERSPELLS = 3000;  // spell names over all lists

// Reads the built-in lists; a fault in the text ends the program with the
// file and line.
void loadcasterspells();
// Reads the lists from a text instead (for tests); file names the text in
// fault messages.
void loadcasterspellsfrom(const char *file, const char *text);

// The spell names of the list for unit type mnr: the list keyed by that
// number, else the first list keyed by the type's name, else the default
// list. Sets *n to the number of names; null with *n 0 when there is none.
const char *const *casterspells(int mnr, int *n);
