// The questions of a new game: the era, the participants and the game
// settings. With a window the screens answer (world/newgame/boxes.h);
// without one the era is asked on the console, the participant list is
// taken as it stands and the settings come from the command line.
#pragma once

// 1..3, 0 cancelled. The console asks "Choose era (1-3): " and takes 1..3,
// 0 for any other answer. With grey the screen greys the eras of fewer than
// two playable nations.
int chooseera(int grey);
// The participant list for a new game of the era: the screen starts it
// again from its two default slots. 1 Ok, 0 Cancel.
int participants(int zero, int era);
// The game settings of a game of the type (1 hot seat, 2 play by e-mail)
// from the command line: game type, autohost, events, Hall of Fame,
// research, independents, sites, the multiples, starting provinces,
// renaming, the victory condition with its victory-point provinces, and
// the master password.
void textsettings(int type);
// The settings screen of a game of the type (0: it asks the type first);
// text-only, the command line's settings. 1 Ok, 0 Cancel.
int gamesettings(int type);
// What the settings screen's Ok does beyond the values it set: with the
// special starts turned off the map's start list and special starts go;
// game type 0 clears the game's second setting byte; the victory-point
// provinces go unless the condition counts victory points (1 or 5).
void settingsok(int type, int specialstarts);
