// Units that exist for one battle only: summoned beings, spawned creatures
// and the commanders some spells raise. They stand in the battle province
// and leave it after the battle (ratu).
#pragma once

// A temporary unit of type m for player p, in squad s (-1: a fresh squad
// of the battle's own), placed at or near (x, y). The unit, or a negative
// value when none could be made. A type outside the table is fatal
// "newtempunit: bad mnr".
int newtempunit(int m, int x, int y, int p, int s);
// A temporary commander of type m for p placed at or near (x, y); the
// commander, or a negative value when none could be made.
int ntc(int m, int x, int y, int p);
