// Asking the player what the Wish ritual shall grant.
#pragma once

// Asks "what do you wish for" until the answer is a wish the commander's
// order can hold: 1, or -1 when he wishes for nothing (also when the entry
// is cancelled, or in a run without a window when the console's input has
// ended).
int askwish(int cnr);
// One answer: 1 when it was stored as the wish, -1 for nothing, 0 when it
// asks for nothing that can be granted. Leading "a ", "an ", "many ",
// "lots of " and "a lot of " are cut in that order; a wish is tried as
// written, without a leading "the ", and with one.
int wishtext(int cnr, const char *text);
