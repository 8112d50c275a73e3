// How strong a unit and a commander's army are, in one measure that the
// computer players compare armies by; hosting and the battle engine read
// it too.
#pragma once

// Combat strength of one unit, at least 5.
int unitstr(int unr);
// The commander's own unit plus every living unit of his squads that stands
// in his province (a squad listed twice counts twice). A commander without
// a unit is fatal "comstr: bad unr".
int comstr(int cnr);

// Within the computer players' phase comstr finds squads through a list of
// the living units by squad, made at its first use. Whoever puts units into
// squads (or changes a commander's squads) while the phase is open calls
// this before the next comstr; units that die, move or leave a squad are
// seen without it.
void dropsquadindex();
