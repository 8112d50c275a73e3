// New-game creation: from a chosen map, an era, the participants and the
// settings to a saved game at its first turn, the world file and a turn
// file per nation that gets one.
#pragma once

// Creates a game. preset names it (the command line's all-computer game,
// the network lobby; null: the name is asked for); net is set for the
// network server, whose lobby has chosen the era and the nations. The
// name goes to out (100 characters) when given. 1 when the game was
// written, 0 when the map chooser was cancelled.
int cng(const char *preset, int net, char *out);

// The provinces of a random map of the kind ("__smallrandommap" 10 per
// player, "__largerandommap" 20, else 15) times 0.8 + 0.4 r, held to 10..500.
int randmapprovinces(const char *kind, int players, float r);

// Called with the name of each stage of the world's making as it begins
// ("map", "seedlands", "start", "god", "nation", "scenario", "files") and
// with "done" at the end, when set (the benchmark times the stages).
extern void (*newgamestagehook)(const char *stage);
void newgamestage(const char *stage);
