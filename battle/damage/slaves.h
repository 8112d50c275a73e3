// Blood slaves on the battlefield that shield their commander or are spent
// by him.
#pragma once

// The commander's nation's living blood slaves in the battle that stand
// within 8 squares of him; 0 for a negative commander, fatal "nofslaves:
// bad u" for one without a body.
int nofslaves(int cnr);
// Kills such slaves, lowest number first, until n are dead; how many died.
// Fatal "killslaves: bad cnr" and "killslaves: bad u".
int killslaves(int cnr, int n);
