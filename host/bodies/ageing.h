// Growing old: the ageing phase of the turn, a year at a time, with the toll old age takes, and the
// bringing into line of a new unit born older than its kind may live.
#pragma once

// Set while the recruitment phase makes its units: the new recruits are
// given their age without disease or feeblemindedness.
extern int recruiting;

// Ages the unit by years (a negative number makes it younger, not below 0).
// Each year past its maximum age may afflict it, unless quiet; a diseased
// unit loses a hit point every year.
void ageunit(int unr, int years, int quiet);
// A unit older than its maximum age is set to that age and aged again up to
// its old age, so that its years take their toll.
void ageexcess(int unr, int quiet);
// The ageing phase: the bearers of quickening items age now and then, and
// in the tenth month of the year everyone ages a year (and more for kinds
// that age fast); the Gift of Health spares its nation's half the time.
void host_age();
