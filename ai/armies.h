// How a computer player keeps its armies in shape: free units put under
// the commanders of their province, each commander's units sorted into
// squads by role, and gems handed to commanders who will need them. The
// regrouping step of a run (fillcoms) is in choosers.h.
#pragma once

// Puts the free units of the commander's province under him (squad 0, a new
// squad when he has none), a type that failed to fit skipped until another
// fails, then sorts his squads. Nothing for a mercenary or an immobile
// commander. A commander whose unit lies outside the table is fatal
// "fc: bad unr".
void fc(int cnr);
// The same for units that can go where he can: a unit that differs from
// him in entering or leaving the sea is refused, as is an immobile one.
// Fatal "cfc: bad unr".
void cfc(int cnr);
// Sorts the units of the commander's squads by role: 0 slow foot, 1
// archers, 2 flyers, 3 units of morale 50 (and the poison-cloud carriers of
// his old squads when no unit of morale 50 is there), 4 fast troops. Links
// 1..4 get new squads first, link 0 is kept; links left empty are dropped.
// Nothing for a commander without squads; one without a unit is fatal
// "splitsquads: bad cnr".
void splitsquads(int cnr);
// Living units of the province's owner there that are in no squad and are
// no commander's own unit.
int landfreeunits(int lnr);
// Hands the commander, when he stands alive in a province with a
// laboratory, gems of each path he knows from the treasury: his level, more
// when the treasury is rich, times factor, less what he carries, at most 20;
// carrying more than that gives the surplus back.
void ai_givegems(int cnr, int factor);
