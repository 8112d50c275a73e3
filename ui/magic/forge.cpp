#include "ui/magic/forge.h"

// Not built yet: each screen returns at once and gives no order.
void forge(int, int) {}
void alch(int, int) {}
void train(int, int) {}
