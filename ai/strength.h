// How strong a unit, a commander's army and a province's defence are, in
// one measure that the computer players compare armies by; hosting and the
// battle engine read it too.
#pragma once

// Combat strength of one unit, at least 5. While the computer players'
// phase is open (ai/aiphase.h) each answer is kept as ai/troopmemo.h
// says: a troop's by its record, a commander's own unit's by the
// commander's slot with both records.
int unitstr(int unr);
// The commander's own unit plus every living unit of his squads that stands
// in his province (a squad listed twice counts twice). A commander without
// a unit is fatal "comstr: bad unr". While the unit lists are open and
// their squads fresh (core/state/unitindex.h), squads are found there.
int comstr(int cnr);
// While one lives, comstr remembers its answer for each commander: the
// military choosers of a computer player's turn give orders and gems, which
// change no army's strength, and ask of the same armies again and again.
// Nothing that moves units, squads, items or hit points may run inside.
struct comstrmemo {
    comstrmemo();
    ~comstrmemo();
    comstrmemo(const comstrmemo &) = delete;
    comstrmemo &operator=(const comstrmemo &) = delete;
};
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

