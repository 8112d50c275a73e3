// Mods: ".sm" text files in the mod directory that change the content
// tables and the general constants. This keeps the mods found on disk,
// applies the enabled ones (core/base/modlist.h) to freshly restored tables, and
// keeps the mods a game was created with inside that game.
#pragma once

#include <cstdint>

#include "core/mods/general.h"
#include "core/base/modlist.h"
#include "core/mods/modtables.h"

constexpr int MODTITLELEN = 50;
constexpr int MODICONLEN = 100;
constexpr int MODDESCLEN = 1000;

struct modheadrec {
    char file[MODNAMELEN];
    char name[MODTITLELEN];
    char icon[MODICONLEN];
    char description[MODDESCLEN];
    int16_t major, minor;  // version
};

extern modheadrec modhead[MAXMODS];
extern int hfm;  // highest index of the mods found, -1 when none

// The highest battle sprite number of the unit types, set before the mods
// run; each new unit type takes the number two above it.
extern int highsprite;

// Whether a name may stand for a file of the mod directory: a bare file name
// ending in ".sm", without separators, "..", or a drive.
bool modfilenameok(const char *name);

// Rebuilds modhead from the mod directory. A file that cannot be read or
// has no "#modname" is left out with a message naming it.
void scanmods();
// Reads one mod's header into modhead[index]; 0 (with a message) when the
// file is not a usable mod.
int readmodheader(int index, const char *name);
// Index in modhead, or -1.
int findmod(const char *name);

// Applies every enabled mod in list order, one table after the other.
void execmods();
// Applies the mods again only when the enabled list changed since the last
// time.
void updatemods();

// Records the enabled mods in the game information when a game is created.
void EM2GI();
// Makes the enabled list exactly the game's mods: 1, or -1 after telling the
// user why a mod of the game cannot be used (the list is then unchanged).
// The host refuses to run a game for which this fails.
int EnableGameInfoMods();
// 1 when every mod of the game can be used, -1 after telling the user which
// one cannot; the enabled list is not changed.
int ConfirmGameInfoMods();
