// Moving on the battlefield: single steps that pay action points (a step
// into an enemy square is an attack), striking an adjacent square, the walk
// towards a goal with its way around walls, and flight.
#pragma once

// One step of (dx, dy), each -1..1: 1 moved, 2 attacked (an enemy square,
// or with force a full one: the mover stays), -1 off the field's inside, -2
// refused, -3 no action points, -4 exhausted, -5 blocked, -6 disabled. A
// unit outside the table is fatal "move: bad unr".
int move(int unr, int dx, int dy, int force);
// Strikes the first adjacent enemy it can: 1 when it did.
int automeele(int unr);
// Strikes an adjacent square, horror-marked ones first, friend or foe.
int automelee2(int unr);
// One melee attack on the square; pays the unit's speed in action points.
int strike(int unr, int x, int y);
// One step of the walk towards (gx, gy): 1 when the unit moved or attacked.
int oneautomove(int unr, int gx, int gy, int force);
// A step around a wall between the unit and (gx, gy): 0 none, 1 along the
// wall, 2 past it; the step in dx, dy.
int fbp(int unr, int gx, int gy, int *dx, int *dy);
// Whether a walk from (x, y) reaches (gx, gy) keeping a wall on one side
// (mode 1 turning to smaller y, 2 to larger y).
int straightline(int n, int x, int y, int gx, int gy, int mode);
// Flies the unit to or near (gx, gy): 1 when it flew.
int flyunit(int unr, int gx, int gy);

// The sign of a difference: -1, 0 or 1.
inline int sgn(int v) { return (v > 0) - (v < 0); }
