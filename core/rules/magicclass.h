// What kind of spellcaster a commander is, read from its stored path levels,
// and the holy level it may use for the priestly rituals. All answer 0 for
// a missing commander.
#pragma once

// Any of the nine paths.
int hasmagic(int cnr);
// The same, unless its magic is taken from it (affliction bit 25).
int ismagic(int cnr);
// Paths fire .. blood, unless its magic is taken.
int ismage(int cnr);
// The holy path, unless its magic is taken.
int ispriest(int cnr);
// An equipped item lets it cast a spell.
int hasitemspell(int cnr);

// The holy level usable to reanimate the dead, to reanimate with the
// second rite, and to call spirits; 0 when not allowed.
int reanimlvl(int cnr);
int reanimlvl2(int cnr);
int callspiritlvl(int cnr);
