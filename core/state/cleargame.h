// Puts every game table into its empty state before a game is created or
// loaded. full != 0 also empties the report store and the player messages.
#pragma once

void cleargame(int full);
