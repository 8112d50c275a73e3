// Making an ordinary unit a commander, for rituals and for beings that
// break free.
#pragma once

// The commander whose body the unit is, made if need be for the unit's
// owner with a drawn name and the magic its type is born with; -1 when no
// commander record is free. A unit outside 0..99999 is fatal.
int Commanderize(int unr);
