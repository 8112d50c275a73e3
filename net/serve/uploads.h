// Orders uploaded by the players, judged before they are stored.
#pragma once

// Why the received orders file at path cannot be the nation's orders of
// this turn of this game, or null when it can: its header must name the
// game, the nation and the turn, its checksum must hold, and its body must
// be one that hosting would take over the loaded world.
const char *judgeorders(const char *path, int nation);

// Takes the orders-file field of the packet for the nation and puts it in
// place when it passes judgeorders: 1 stored, 0 refused (the old file
// stays), -1 the field is malformed.
int receiveorders(int nation);
