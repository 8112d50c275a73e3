// How strong a unit, a commander's army and a province's defence are, in
// one measure that the computer players compare armies by; hosting and the
// battle engine read it too.
#pragma once

// Combat strength of one unit, at least 5.
int unitstr(int unr);
// The commander's own unit plus every living unit of his squads that stands
// in his province (a squad listed twice counts twice). A commander without
// a unit is fatal "comstr: bad unr". While the unit lists are open and
// their squads fresh (core/state/unitindex.h), squads are found there.
int comstr(int cnr);
// The strength of a fresh unit of the type (a specimen, which leaves the
// world as it was); 10 when none can be made. Kept per type within the
// computer players' phase.
int typestr(int mnr);
// The province's defence: ten times the defence recorded at the last
// hosting, and every living unit there of the province's owner; 0 for a
// province outside 0..nbrlands.
int landstr(int lnr);
// The part of it that cannot march away: the recorded defence and the
// owner's units there whose type is immobile (all of them for the special
// sides and the independents).
int fixedlandstr(int lnr);

