// The questions of a new game that need no screen: the era asked on the
// console, and the game settings taken from the command line.
#pragma once

// Asks "Choose era (1-3): " and returns 1..3, or 0 for any other answer.
// grey belongs to the screen's box (eras with too few nations greyed).
int chooseera(int grey);
// The game settings of a game of the type (1 hot seat, 2 play by e-mail)
// from the command line: game type, autohost, events, Hall of Fame,
// research, independents, sites, the multiples, starting provinces,
// renaming, the victory condition with its victory-point provinces, and
// the master password.
void textsettings(int type);
