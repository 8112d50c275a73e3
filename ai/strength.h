// How strong a unit and a commander's army are, in one measure that the
// computer players compare armies by; hosting and the battle engine read
// it too.
#pragma once

// Combat strength of one unit, at least 5.
int unitstr(int unr);
// The commander's own unit plus every living unit of his squads that stands
// in his province (a squad listed twice counts twice). A commander without
// a unit is fatal "comstr: bad unr". While the unit lists are open and
// their squads fresh (core/state/unitindex.h), squads are found there.
int comstr(int cnr);

