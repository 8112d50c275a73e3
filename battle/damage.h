// Loss of hit points and death: the one way a unit is hurt or killed, in
// battle and outside it.
#pragma once

// Special bits of a blow.
constexpr int DMG_UNAVOIDABLE = 0x2000;  // disease, starvation, exhaustion, homesickness
constexpr int DMG_PHYSICAL = 0x200000;   // a weapon's blow
// Points that kill outright.
constexpr int DMG_KILL = 9999;

// Takes points from the unit (kinds 3 and 4 never more than its type's base
// hit points), rolls the affliction the wound may leave and, when the unit
// dies, ends its battle effects, drops a commander's items and frees his
// record (a pretender god or a hero of the Hall of Fame keeps it, waiting
// at place -7). 1 when the unit died. A negative or dead unit is left
// alone; a unit number past the table is fatal. The negation of blows by
// protections and the effects that may save a dying unit are applied by the
// battle's own rules before they call this.
int damage(int unr, int points, int spec, int kind);
// Kills a living unit outright.
int killunit(int unr);
// The unit takes the shape its shapechange attribute names, keeping the
// hit points it had lost (at least 1 left): 1. 0, unchanged, without such
// a shape, or when a shape of fewer base hit points would not survive the
// loss. A negative unit is fatal "shapechange: bad unr".
int shapechange(int unr);
