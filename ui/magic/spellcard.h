// The spell card: a box describing one spell, opened by a right click on a
// spell wherever one is listed or shown.
#pragma once

// Shows the card until the player answers it; nothing for a spell below 0.
// A spell past the table is skipped with a warning in the log.
void spellcard(int spell);
