// Faults that a map file's content causes are reported with the file's name.
#pragma once

// The path of the map file being read, "" when a text is read directly.
const char *readingmap();
void setreadingmap(const char *path);
// The line that names the map file, on stderr and in the log, ahead of a
// fatal the map caused.
void mapfaultline();
// mapfaultline, then fatal(message).
void mapfatal(const char *message);

// Shared by the readers. Numbers after a command word: the letters that
// continue the word (#neighbours read as #neighbour) are stepped over; how
// many were read, -1 for an empty line.
int mapints(const char *args, int *v, int n);
// The picture a map names, into dst when it passes the picture-name rule
// (1); a name that does not counts as none, with a warning naming the file.
int takepicname(const char *args, char *dst);
// #sovversion: a map newer than this program ends it.
void mapversion(const char *args);
