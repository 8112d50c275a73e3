// The text of the blessing a nation's holy troops receive from its god's
// magic, as the designer and the unit box show it.
#pragma once

// Writes the effects of every path at bless level 4 or more (and the major
// effect at 9 or more), joined by ", ", into buffer; the number of paths at
// level 4 or more.
int blesstext(int nation, char *buffer, int size);
