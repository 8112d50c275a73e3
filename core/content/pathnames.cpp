/*
 * Holds the path names and guards their lookup against numbers outside the table.
 */
#include "core/content/pathnames.h"

const char *const pathname[NPATHNAMES] = {"Fire", "Air", "Water", "Earth", "Astral", "Death", "Nature", "Blood", "Priest"};

const char *pathnameof(int path) { return path >= 0 && path < NPATHNAMES ? pathname[path] : ""; }
