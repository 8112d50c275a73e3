#include "ui/magic/research.h"

// The screen is not drawn yet: it returns at once.
void viewresearch(int nation) {}
