// The files a new game is written to. A game exists once its world file is
// in place: the turn files take their places before it, and a creation
// that ends before that removes every file it made and the game's
// directory when it made that too.
#pragma once

// Starts the creation of the game's files (the game's directory is made
// when missing); again for the game under way, nothing.
void beginnewgame(const char *gname);
// A file of the new game written in place (the random map's picture and
// map file, the designed gods): removed again unless the game is finished.
void newgamefile(const char *path);
// Writes the world file and the turn files of the nations that get one
// (humans, and computers with --comptrn), each under a temporary name,
// then puts them in place, the world file last.
void writenewgame(const char *gname, int gnumber);
// Removes what an unfinished creation made; nothing once the game is
// written. The program's exit calls it.
void dropnewgame();
