// The choosers not written yet: each leaves the nation's orders as they
// are, draws nothing and logs nothing, so that the driver runs its whole
// sequence. A chooser leaves this file when it is written.
#include "ai/choosers.h"

void ai_forge(int) {}
