// Whole files carried inside packets: a turn file ('+', length, bytes) and
// an orders or saved-god file (',', length, bytes).
#pragma once

constexpr int TURNFILEMARK = '+';
constexpr int ORDERSFILEMARK = ',';

// Server: appends the nation's turn file of the game to the packet being
// built; one that is missing or cannot be read goes as length 0.
void tcp_putturn(const char *gname, int nation);

// Server: the orders-file field of the packet being read, stored under the
// temporary twin of the nation's orders file "<save>/<game>/<stem>.2h"
// (whose path goes to final): 1 stored there, 0 nothing to store (a length
// below 1, or the disc refused it), -1 the field is malformed (a marker
// other than ',', a length past the bytes left), so that its sender is
// given up. The twin is not yet in place: placefile puts it there,
// discardfile drops it.
int tcp_get2hfile(const char *gname, int nation, char *final, int size);
