// The names of the nine kinds of gems (by magic path: fire .. nature, then
// blood slaves and holy gems), as the screens write them.
#pragma once

constexpr int NGEMKINDS = 9;
// "Fire Gems" .. "Holy Gems": headings and counts of many.
extern const char *const gemname[NGEMKINDS];
// "fire gem" .. "holy gem": one gem, made plural by pluralname.
extern const char *const gemword[NGEMKINDS];
