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

// Client: the turn file field of the packet being read, kept as the
// nation's turn file "<save>/<game>/<stem>.trn": 1 stored, 0 none came (a
// length below 1), -2 its checksum was bad. The file is written under a
// temporary name and takes its place only when whole and good, so that a
// bad one leaves the old file as it was and nothing beside it.
int tcp_getturnfile(const char *gname, int nation);
// Client: appends the nation's orders file of the game (slot < 0), or its
// saved god of that slot (game "newlords"), to the packet being built; the
// program ends when the file is missing or cannot be read.
void tcp_put2hfile(const char *gname, int nation, int slot);
// Client: asks the server for the map picture and keeps it in the local map
// directory under the name (a picture name, else nothing is asked): 1 kept,
// 0 the server had none, -1 what came is no picture the map can use (why
// says what is wrong with it): it was not stored, and a picture already
// there is left as it was.
int tcp_downloadmap(const char *name, const char **why = nullptr);

// Writes the bytes to the temporary twin of path (directories made as
// needed), flushed to the disc; false when the disc refused them, and then
// no twin is left.
bool writetwin(const char *path, const unsigned char *data, int len);
