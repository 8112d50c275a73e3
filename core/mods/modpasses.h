// The per-table passes over one mod's text, in the order they run. Each
// gets the whole file text (terminated), its length and the file name.
#pragma once

void parseweapons(const char *text, int len, const char *modname);
void parsearmors(const char *text, int len, const char *modname);
void parseunits(const char *text, int len, const char *modname);
void parsespells(const char *text, int len, const char *modname);
void parseitems(const char *text, int len, const char *modname);
void parsenames(const char *text, int len, const char *modname);
void parsesites(const char *text, int len, const char *modname);
void parsenations(const char *text, int len, const char *modname);
// The general constants: core/mods/general.h (parsegeneral).
