#include "host/enchraids.h"

// None of these enchantments acts yet.
void enchraids(int) {}
