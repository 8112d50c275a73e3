// What may save a unit brought to 0 hit points, and what follows its
// death: bursts and second lives, saving items, new shapes, the return of
// the immortal, remains that rise, reincarnation.
#pragma once

// The death effects of a unit at 0 hit points or less hit by points (each
// applied, also after an earlier one restored hit points); 1 when one of
// them means the unit does not die now (a new shape, a return, rising
// remains, rebirth), 0 when it dies unless its hit points came back.
int deatheffects(int unr, int points);

// The unit takes the shape its shapechange attribute names, keeping the
// hit points it had lost (at least 1 left): 1. 0, unchanged, without such
// a shape, or when a shape of fewer base hit points would not survive the
// loss. A negative unit is fatal "shapechange: bad unr".
int shapechange(int unr);
// The monster type the unit's remains rise as, or -1.
int remainstype(int unr);
