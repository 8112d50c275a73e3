// A battle spell taking effect on a square when its missile lands.
#pragma once

void mspellhit(int cnr, int splnr, int value, int x, int y);
