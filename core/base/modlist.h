// The enabled mods: file names in the order they are applied.
#pragma once

constexpr int MAXMODS = 100;
constexpr int MODNAMELEN = 100;

extern char enabledmods[MAXMODS][MODNAMELEN];
extern int hem;  // highest index in use, -1 when none

int findenabledmod(const char *name);
void enablemod(const char *name);
void disablemod(const char *name);
void clearenabledmods();
