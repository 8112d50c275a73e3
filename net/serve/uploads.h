// Orders uploaded by the players, judged before they are stored.
#pragma once

// Why the received orders file at path cannot be the nation's orders of
// this turn of this game, or null when it can: its header must name the
// game, the nation and the turn, its checksum must hold, and its body must
// be one that hosting would take over the loaded world.
const char *judgeorders(const char *path, int nation);

// Takes the orders-file field of the packet for the nation of the game and
// puts it in place when the judge finds nothing wrong with it: 1 stored, 0
// refused (the old file stays; the log names what was refused and why), -1
// the field is malformed.
int receivejudged(const char *gname, int nation, const char *(*judge)(const char *path, int nation),
                  const char *what);
// receivejudged of the served game's orders by judgeorders.
int receiveorders(int nation);
