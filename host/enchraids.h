// The global enchantments that raid, hunt and raise the dead: the second half
// of the enchantments phase, after the strikes, gifts and curses.
#pragma once

void enchraids(int turn);
