// The start of one side's round: fresh action points and fatigue, the
// auras and the per-round effects on each unit, escapes from what holds
// it, the fort batteries and the every-round item spells, the holy
// avenger, the battle-wide enchantments, morale and rout, and the end of
// battles that last too long.
//
// Every draw is made in the written order and only when its test is
// reached; none depends on watching.
#pragma once

// setup 1 during the set-up, aftermath 1 after the battle (no auras then,
// and poison works one point harder). 1 when missiles flew.
int newround(int side, int setup, int aftermath);
// The per-round effects on one living unit: poison, ageing, burning,
// freezing, exhaustion, disease and regeneration. The burning, freezing and
// disease tests read the affliction word as it was when the call began
// (what this round's damage leaves waits for the next round); the ageing
// tests read it as it is.
void roundfx(int unr, int aftermath);
