// The lobby: a game that does not exist yet gathers its players. Clients
// upload a pretender god for a nation of the era; the operator's presets
// make nations computer players or close them; when the lobby's timer runs
// out with at least one human god, the game is created.
#pragma once

// A nation's place in the lobby.
constexpr int LOBBYOPEN = 0;
constexpr int LOBBYHUMAN = 1;
constexpr int LOBBYAI = 2;       // a computer player at lobbylevel
constexpr int LOBBYCLOSED = -3;

extern int lobbystate[80];
extern int lobbylevel[80];       // 1 easy .. 5 impossible
extern int lobbytimer;           // ms until the game is created, -1 none

// The lobby from start to end: the number of human nations, or -1 when
// the operator cancelled.
int ngserver(const char *gname);
// The lobby in its steps: lobbystart sets it up for the game and era,
// lobbypass runs one pass (1: the lobby is over, 2: the operator cancelled
// it in the window), lobbyend gives the
// nations their controllers and returns the number of humans.
void lobbystart(const char *gname, int era);
int lobbypass();
int lobbyend();

// Why the received saved-god file at path cannot be nation n's god, or
// null when it can: it must be whole as the god reader reads it (header
// of a saved god of that nation, checksum, unit of a type in use,
// commander, Sovrant record, two numbers and the closing 123), so that
// creating the game cannot end on it.
const char *judgegod(const char *path, int n);

// A new game: the era, the lobby until it has a human, the creation. 0
// when the operator cancelled.
int gatherandcreate(const char *gname);
