#include "host/scorepage.h"

// Not written yet: no page.
bool scoredump(const char *gname, int turn) { return false; }
