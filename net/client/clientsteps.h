// The steps of the client that several of its stages take.
#pragma once

#include <cstdint>

#include "net/client/screens.h"

// Uploads the nation's orders file of the game and reads the server's
// acknowledgement; the turn loop logs the wait and words a refusal more
// briefly.
void uploadorders(int n, bool inloop);
// The turn loop, from the first downloads to the player's "Exit": 1 after
// a normal end, 1 as well when a second wrong password ended it, 0 when the
// map picture the server sent was refused.
int clientloop();
// A screen every client stage needs; fatal when none was set.
const clientscreensrec &screens();
// The time passed since the last call with the same mark, in ms (a step
// of the clock backwards or of more than 5 s counts as none and 5 s).
int elapsedsince(uint32_t &mark);
