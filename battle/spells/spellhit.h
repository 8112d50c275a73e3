// A battle spell taking effect on a square when its missile lands: each
// link of the spell's chain is a blast there, its damage and area grown by
// the level the missile carries.
#pragma once

// The most links of a chain followed: a mod can make a chain a loop.
constexpr int MAXSPELLLINKS = 100;

// cnr may be no commander: the blast then has no caster and power 1.
void mspellhit(int cnr, int splnr, int level, int x, int y);
