// Choosing targets in battle, whether shooting at a unit endangers others
// near it, and whether a side so outnumbers its enemy that its commanders
// stop spending gems early.
#pragma once

#include <cstdint>

#include "core/state/kingdoms.h"

// Target classes.
constexpr int TG_ANY = 0, TG_COMMANDER = 1, TG_ARCHER = 2, TG_CAVALRY = 3, TG_FLIER = 4, TG_CLOSEST = 5,
              TG_MARKED = 6, TG_MAGE = 7, TG_LARGE = 8, TG_REARMOST = 9;
// Firing modes: melee; missile avoiding friendly fire; missile; the two
// within range.
constexpr int FM_MELEE = 0, FM_CAREFUL = 1, FM_MISSILE = 2, FM_CAREFULRANGE = 3, FM_RANGE = 4;

extern int8_t overkill[MAXKINGDOMS];

// A target of the class for unit u (-1 none) of player p by the firing
// mode: a unit, or -1. Draws random units and commanders within fixed
// limits, then scans.
int gettarget(int p, int cls, int u, int mode);
// The calls of gettarget so far (for measurement; nothing reads it).
extern long gettargets;
// 1 when shooting at t's square harms no more others than its own side
// (or t is negative), 0 otherwise.
int friendlyfire(int t);
// 1 when the player's army in the battle is overwhelmingly the stronger.
int calcoverkill(int p);
// The range of a missile weapon of the unit: a range of -k is the type's
// strength divided by k.
int weaponrange(int unr, int w);
