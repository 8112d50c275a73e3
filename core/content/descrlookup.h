// Look-ups in the two description tables. Each returns an index into its
// table; 0, the general table's "no description available", when no key
// matches.
#pragma once

// The entry of the general table keyed by the printf-formatted text (at most
// 2500 characters), e.g. getdscr("mon%d", mnr) or getdscr("fortadmin").
int getdscr(const char *format, ...) __attribute__((format(printf, 1, 2)));
// getdscr("mon%d", mnr) when that key exists, else the unit type's name.
int getmondscr(int mnr);
// The entry of the spell description table keyed by the spell's name.
int getspldscr(int splnr);
// The lookup itself: the first key (":" + text, case-insensitive) up to
// ":end"; a run of keys shares the text that follows the last of them.
int finddescr(const char *const *table, int size, const char *text);
