// The units of a square of a watched battle in the unit box, read-only.
#pragma once

// The first unit's box, the square's others a click away; nothing for an
// empty square or one off the field.
void sqinfo(int x, int y);
