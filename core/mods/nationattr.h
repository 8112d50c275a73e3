// Changes to a nation's attribute list and recruitment list.
#pragma once

// Stores (key, value) in nation n's attribute list. With replace the entry
// that already has the key takes the value; otherwise, and when there is
// none, the first empty slot does. Returns the slot, or -1 for a bad nation
// or key and when all 50 slots are in use.
int setnationattr(int n, int key, int value, bool replace);
// Removes every entry with the key from nation n's list (every entry for
// key -1), moving the later entries up.
void delnationattr(int n, int key);
// Adds a unit type to nation n's recruitment list: before the separator for
// a unit, before the end for a commander. A full list loses its last
// commander to a new entry, and takes none when that would cost a marker.
void addrecruit(int n, int mnr, bool commander);
