#include "host/bugcheck.h"

// Not written yet: the tables are taken as they are.
void bugcheck(int level) {}
