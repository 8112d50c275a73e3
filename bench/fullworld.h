// The at-capacity world of the hosting benchmarks: a map of 1,500
// provinces, every one owned, held by many computer nations whose armies
// fill the whole unit and commander tables. Made field by field (no
// random draws), the same on every call; some provinces are poor, some
// besieged, and the armies carry the wounds, afflictions and items a long
// game leaves behind, so that every phase finds work.
#pragma once

struct fullworldsize {
    int lands = 1500;
    int nations = 60;
    int coms = 6000;     // at most MAXCOMS
    int units = 100000;  // at most MAXUNITS, commanders' bodies included
};

// Loads the built-in content (once) and fills the game tables.
void fullworld(const fullworldsize &size = {});

// A copy of the unit, commander and province tables, for putting a world
// back between the runs of a phase that changes it.
void keepworld();
void restoreworld();
