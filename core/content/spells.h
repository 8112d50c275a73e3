// Queries on the spell table: spells by name, the number of spells and the
// values of their attributes.
#pragma once

// The spell of that name (case-insensitive, first match from row 0). A name
// that no row up to the end row carries ends the program.
int name2spell(const char *name);
// The same lookup without the ending: -1 when no row up to the end row has
// that name.
int findspellname(const char *name);
// The first row after row 0 whose research level is -1 (the end row); this
// is also the number of spell rows before it.
int countspells();
// The value of a spell attribute; 0 when absent or splnr is outside the table.
int spellfx(int splnr, int id);
