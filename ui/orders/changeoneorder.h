// One choice of the order menu or of the map screen's order keys applied
// to one commander, with its checks, its price and its dialogs; and the
// rows of those dialogs.
#pragma once

#include "ui/orders/ordermenu.h"

// The code is the menu id - 100 (the map screen passes 100 + the order
// code for its keys; 59 moves the commander's blood slaves into the
// treasury at a held laboratory). The old order is cancelled first with
// its refund (`rho`), except for the rituals, forging and alchemy, whose
// screens cancel it once something is chosen; a choice whose conditions
// fail then leaves the commander defending. A negative commander does
// nothing; one without a unit is fatal "coo: bad unr", one with a negative
// province "coo: bad lnr".
void changeoneorder(int cnr, int code);

// The reanimation sub-menu by the commander's reanimation level, and the
// spirit sub-menu by his spirit-calling level ("Cancel" left out).
void reanimrows(int cnr, menurows &m);
void spiritrows(int cnr, menurows &m);
// The building dialog's entries ("Cancel" left out) and the gold each
// building order costs the nation now.
void buildrows(int cnr, menurows &m);
int buildprice(int cnr, int id);
