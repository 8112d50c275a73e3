#include "core/rng.h"

#include <cstdlib>
#include <ctime>

// Placeholder draws until the deterministic generator lands.
const uint32_t randtab[500] = {};
rngstaterec rngstate = {0, 0, 0};

int rnd(int n) { return n > 0 ? rand() % n : 0; }
void srand_time() { srand(unsigned(time(nullptr)) + unsigned(rand())); }
void seedrnd_time() {}
