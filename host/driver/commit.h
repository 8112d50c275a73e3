// The files of a new turn are written whole before any of them replaces the
// last turn's: each is finished under its temporary name, and only then do
// they take their places in the order they were made, the world file last.
// An end of the program before that leaves the last turn as it was.
#pragma once

#include <cstdio>

// Starts an empty list.
void newturn();
// A file made with createtempfileheader for path joins the list.
void turnfile(const char *path);
// A new file of the turn under its temporary name, in the list; null when
// it cannot be made.
FILE *newturnfile(const char *path);
// Finishes a file of the list (see finishfile); crc appends the checksum.
void doneturnfile(FILE *f, const char *path, int crc);
// Renames every finished file of the list into its place, last at the end
// (null: none kept for the end).
void placeturn(const char *last);
