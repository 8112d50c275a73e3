// The two description tables: the general one (unit types, items, sites,
// nations and help texts) and the spell one. An entry that begins with ':'
// is a key; a run of keys shares the text that follows them; ":end" ends the
// table. Entry 0 of both is the text shown when nothing matches.
#pragma once

constexpr int MAXDESCR = 4500;
constexpr int MAXSPELLDESCR = 2400;

extern const char *descr[MAXDESCR];
extern const char *spelldescr[MAXSPELLDESCR];
