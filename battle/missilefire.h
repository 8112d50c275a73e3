// Missile fire: a unit's missile weapons shot at a square.
#pragma once

// Fires the unit's missile weapons at (x, y): -2 when nothing could fire,
// else the number of shots taken.
int shoot(int unr, int x, int y);
