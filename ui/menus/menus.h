// The Main Menu and the saved-game screens around it.
#pragma once

// The Main Menu until the user quits (the program ends from here).
[[noreturn]] void mainmenu();

// The saved games of the save directory, up to MAXFOUNDGAMES names in
// listing order; foundlast is the highest used index, -1 when empty.
constexpr int MAXFOUNDGAMES = 250;
extern char foundgames[MAXFOUNDGAMES][100];
extern int foundlast;
// Fills the list from the sub-directories of dir that are valid game names
// and directories of the save directory.
void findgames(const char *dir);

// "Choose Game": the chosen name (at most 99 characters) in out, or "".
void choosegame(char *out);

// A "Confirm" box with the text: 1 for "Yes", 0 otherwise.
int confirm(const char *text);

// Before a downloaded game is stored under name: 1 go on, 0 cancel.
int checkoldgame(const char *name);

// Waits until no mouse button is held, so that the click that left a
// screen does not reach the next one.
void waitrelease();

// The Network box: connect to a server or set one up.
void networkmenu();
