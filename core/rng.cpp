#include "core/rng.h"

#include <cstdlib>
#include <ctime>

int rnd(int n) { return n > 0 ? rand() % n : 0; }
void srand_time() { srand(unsigned(time(nullptr)) + unsigned(rand())); }
void seedrnd_time() {}
