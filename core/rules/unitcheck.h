// Internal checks of unit and commander records that stop the program with a
// dump of the broken record, and the making of texts safe to pass as a
// format.
#pragma once

// Writes the unit's main fields to the debug log.
void dumpunit(int unr);
// When the low 16 bits of cond are set: dumps the unit, shows the message
// and ends the program with it.
void uniterror(int cond, const char *message, int unr);
// Ends the program, naming the caller's tag, for a unit outside the table
// in use, one of no nation, or one with negative hit points (0 is accepted).
void checkunit(int unr, const char *tag);
// The same for a commander outside the table in use, then for its body.
void checkcom(int cnr, const char *tag);

// Replaces every '%' of the text by a blank; the number replaced (0 for no
// text).
int nopercent(char *text);
