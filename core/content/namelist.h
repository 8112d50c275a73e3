// The name lists `namelist`: personal names for commanders, one list per
// name type 0..49, each ended by the name "end".
#pragma once

constexpr int NAMELISTS = 50;
constexpr int NAMELISTLEN = 1500;  // at most 1499 names and the "end"

extern const char *namelist[NAMELISTS][NAMELISTLEN];

// Whether the built-in content fills list n.
constexpr bool builtinnamelist(int n) { return (n >= 0 && n <= 26) || (n >= 29 && n <= 37) || (n >= 39 && n <= 41); }
