// The per-turn driver of a computer-controlled nation.
#pragma once

// Chooses every order of the nation for the coming turn.
void ai_run(int nation);
