// The check of a saved-god file before it is read: such a file may come
// from another player or another copy of the program, and the god reader
// ends the program on a file it cannot read.
#pragma once

// Why the saved-god file at path cannot be nation n's god, or null when it
// can: it must be whole as the god reader reads it (header of a saved god of
// that nation, checksum, unit of a type in use, commander, Sovrant record,
// two numbers and the closing 123).
const char *godfilefault(const char *path, int n);
