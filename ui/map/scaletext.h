// What a Sovrant scale's value does, in the words the Sovrant boxes and the
// god designer show beside its icon.
#pragma once

constexpr int SCALETEXTLEN = 1000;

// The effect of scale 0..5 at the value for the nation, into buffer (1,000
// characters): empty for 0, and for heat or cold at the nation's preferred
// temperature; "Unknown effect" for another scale with a value. The
// numbers are the game's scale constants as the mods leave them.
void scaletext(int nation, int scale, int value, char *buffer);
// The name of the side of scale k a value lies on: "Order" .. "Magic" for
// 0 and below, "Turmoil" .. "Drain" above.
const char *scalename(int k, int value);
