#include "ai/airun.h"

// The computer players' order choosers are not written yet: a computer
// nation keeps the orders the world file gives it.
void ai_run(int nation) {}
