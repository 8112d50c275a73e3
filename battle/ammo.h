// Ammunition of the four missile weapon slots of a unit.
#pragma once

// The most shots a counter holds; above it the weapon is reloading.
constexpr int AMMOFULL = 30;

// Fills each counter am0..am3 with the ammunition of the unit's missile
// weapon of that slot (at most AMMOFULL), or 0 where it has none. A unit
// outside 0..99999 is fatal.
void fullammo(int unr);
