// The game's deterministic random numbers and dice, and the visual generator.
#pragma once

int rnd(int n);
void srand_time();
void seedrnd_time();
