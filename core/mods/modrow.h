// Argument reading shared by the table passes of the mod files: the number
// a command needs, a row named by number or by quoted name, and the name of
// the open row.
#pragma once

#include <algorithm>

constexpr int clampi(int v, int lo, int hi) { return std::clamp(v, lo, hi); }

// Reads the number of a command that needs one; the program ends with msg
// when the line holds nothing after the keyword. False (and *v untouched)
// when the argument is not a number.
bool modneedint(const char *args, int *v, const char *msg);

// The row a select command names: a quoted name is looked up with byname
// (which gives -1 for no such row, after which notfound is logged with the
// name), anything else is read as a number. -1 when the argument names no
// row: a missing, unknown or non-numeric argument. The range is the
// caller's to check.
int modrowarg(const char *args, int (*byname)(const char *), const char *notfound);

// Stores the quoted name of the argument (at most 35 characters); an empty
// or missing name ends the program with "#name, empty name".
void modname(const char *args, char *name);
