// The consistency check of the unit table that new-game creation and the
// saved-god reader run after each step.
#pragma once

// Ends the program with "unit overflow" when the highest unit index is past
// the table; with level above 0 also with "damn inconsistency!" when a
// living unit that heads a commander is not that commander's own unit.
void unitcheck(int level);
