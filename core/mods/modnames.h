// Names that mods add to the name lists.
#pragma once

// Appends a name (at most 35 characters) to name list 0..49 before its
// "end"; a list that already holds 1499 names takes no more.
void addname(int list, const char *name);
