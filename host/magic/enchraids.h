// The global enchantments that raid, hunt and raise the dead: the second half
// of the enchantments phase, after the strikes, gifts and curses; and the
// province enchantments that act every turn (Melancholia, Dome of
// Corruption, Astral Projection).
#pragma once

void enchraids(int turn);

// Every battle of these steps goes through this pointer (h_b by default),
// so that a test can decide the outcome: the raids fight in the province
// itself, the hunts in province 0.
extern int (*raidfight)(int lnr, int castlemode, int reports, int vcrnr);
