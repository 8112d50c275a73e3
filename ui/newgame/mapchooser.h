// "Choose Map": the maps a new game may be played on, with their sizes, and
// the three random maps.
#pragma once

#include "ui/newgame/rows.h"

enum { CHOOSE_CANCEL = 1 };

// The random maps (5..7) when offered, then one row per entry offered
// (1000 + entry: its title cut to 48 characters; the size in tip), then
// Cancel.
screenrows maprows(int offerrandom);
// The window: the element chosen, as the chooser reads it.
int choosemapbox(int offerrandom);
