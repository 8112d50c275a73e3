// The choosers not written yet: each leaves the nation's orders as they
// are, draws nothing and logs nothing, so that the driver runs its whole
// sequence. A chooser leaves this file when it is written.
#include "ai/choosers.h"

void ai_arena(int) {}
void ai_prophet(int) {}
void ai_search(int) {}
void ai_callgod(int) {}
void ai_forge(int) {}
void ai_castrit(int) {}
void ai_makemonster(int) {}
void ai_slaves(int) {}
void ai_schools(int) {}
void ai_research(int) {}
void ai_bloodhunt(int) {}
void ai_train(int) {}
void ai_reanimate(int) {}
void ai_preach(int) {}
void ai_entersite(int) {}
