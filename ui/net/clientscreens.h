// The network client's screens in the window: the boxes behind every
// question the client asks (net/client/screens.h), from "Connecting to
// Server" to the status screen and its local turns.
#pragma once

#include "net/client/screens.h"

// The window's record of boxes.
extern const clientscreensrec windowclientscreens;

// Plays a downloaded turn of the nation on the map screen (ppt); a test
// puts its own turn here.
extern int (*localturn)(int nation, char *gname);

// Puts the window's screens of network play in place, the client's and
// the server's: called once a window is open.
void installnetscreens();
