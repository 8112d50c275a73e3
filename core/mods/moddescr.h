// Mod changes to the two description tables: entries added or replaced by
// mods are owned copies; the built-in pointer tables are kept aside on the
// first change and put back by restoredescrs.
#pragma once

constexpr int DESCRKEYLEN = 52;    // a key: at most 51 characters
constexpr int DESCRTEXTLEN = 1000; // a text: at most 999 characters

// Replaces the text of the first entry equal to key, or adds key and text at
// the end of the general table; ignored when the table is full.
void adddescr(const char *key, const char *text);
// The same on the spell description table.
void addspelldescr(const char *key, const char *text);
// Puts both built-in tables back and frees every copy a mod made.
void restoredescrs();
