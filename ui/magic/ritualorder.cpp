#include "ui/magic/ritualorder.h"

// Not built yet: returns at once, and the commander keeps his order.
void ritualorder(int, int) {}
