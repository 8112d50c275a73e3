// The files of a new turn are written whole before any of them replaces the
// last turn's: each is finished under its temporary name, and only then do
// they take their places together, through the game's commit record, the
// world file last (see core/files/turncommit.h). An end of the program
// before the record leaves the last turn as it was; one after it leaves a
// turn the next run on the game finishes.
#pragma once

#include <cstdio>

// Starts an empty list for the game's new turn.
void newturn(const char *gname);
// A file made with createtempfileheader for path joins the list.
void turnfile(const char *path);
// A new file of the turn under its temporary name, in the list; null when
// it cannot be made.
FILE *newturnfile(const char *path);
// Finishes a file of the list (see finishfile); crc appends the checksum.
void doneturnfile(FILE *f, const char *path, int crc);
// Puts every finished file of the list in its place, last at the end
// (null: none kept for the end).
void placeturn(const char *last);
