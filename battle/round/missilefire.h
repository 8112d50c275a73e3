// Missile fire: a unit's missile weapons shot at a square, where each shot
// lands, the hit it makes there, and the fort batteries' volleys.
//
// Draws, each only when reached: shoot draws the animation time of every
// weapon that fires, then the storm test; hitwhere draws the precision
// roll, per try rnd(p) (also for p 0) and the two scatters, then the
// victim rnd(k) of the landing square's k units; shootsq's instant weapon
// draws its own victim the same way. Both victim draws are made for an
// empty square too (rnd(0), which still advances and gives slot 0, where
// an empty square holds -1).
#pragma once

// The landing square of the last hitwhere, kept for the caller.
extern int landx, landy;

// Fires the unit's missile weapons at (x, y): -2 when nothing could fire,
// else 0 plus the number of shots taken (a weapon still reloading counts
// 0). A unit outside the table is fatal "shoot: bad unr", one off the map
// "shoot: bad lnr".
int shoot(int unr, int x, int y);
// Where a shot of precision p from (x, y) at (tx, ty) with range r lands:
// the unit hit there, or -1. Negative squares are fatal.
int hitwhere(int p, int x, int y, int tx, int ty, int r);
// The sum of n values rnd(3) - 1.
int scatter(int n);
// One shot of weapon w by the unit at (x, y): an instant hit, an area blast
// or a missile in flight. Returns 1.
int shootsq(int unr, int w, int x, int y);
// The weapon a unit with flaming missiles fires instead of w (w itself
// when it has no flaming form).
int flamingweapon(int w);
// Every fort battery with shots left fires once at the attackers.
void wallfire();
