// The largest game as its largest nation's player sees it: bench/make-map-game's
// game (1,495 provinces, 24 nations, turn 46 with a turn file for every
// nation), the turn of the nation holding most provinces loaded as the
// client loads it, its map picture read and the map screen entered at its
// capital. SOV3_AIBENCH names another folder of the AI games (default:
// aibench beside the program).
#pragma once

// The viewing nation, or -1 when the game is not there (run
// bench/make-map-game first). Loads the content; the game stays in the
// tables until the next call.
int loadmapgame();
