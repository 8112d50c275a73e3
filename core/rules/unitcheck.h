// Internal checks of unit and commander records that stop the program with a
// dump of the broken record, and the making of texts safe to pass as a
// format.
#pragma once

// Writes the unit's main fields to the debug log.
void dumpunit(int unr);
// When the low 16 bits of cond are set: dumps the unit, shows the message,
// while a window is shown shows the unit's box, and ends the program with
// the message.
void uniterror(int cond, const char *message, int unr);
// The unit box the screens show there (they set it as the program loads;
// null without them). A fault met while it is up ends the program at once.
extern void (*uniterrorbox)(int unr);
// Ends the program, naming the caller's tag, for a unit outside the table
// in use, one of no nation, or one with negative hit points (0 is accepted).
void checkunit(int unr, const char *tag);
// The same for a commander outside the table in use, then for its body.
void checkcom(int cnr, const char *tag);

// Replaces every '%' of the text by a blank; the number replaced (0 for no
// text).
int nopercent(char *text);
