// Casting a battle spell: the checks and the price of a cast, and the spell
// missiles it sends to the squares it reaches, each taking effect where it
// lands (battle/spells/spellhit.h).
#pragma once

// Cast by skill, from an item (the spell's own levels stand for the
// caster's; 5 fatigue and a round's action points), and before the battle
// (no fatigue, no action points, no casting pose).
constexpr int CAST_SKILL = 0, CAST_ITEM = 1, CAST_PREBATTLE = 2;

// Results of castspell.
constexpr int CS_CAST = 0, CS_NOAP = -1, CS_TIRED = -2, CS_RANGE = -3, CS_LEVEL = -4, CS_GEMS = -5, CS_DEAD = -6;

// A spell value written 1000 k + v: v plus k times the level.
int scaledval(int v, int level);

// The commander casts the spell at (x, y) with the gems (or blood slaves)
// he puts in; sound asks for its sample. The range is checked before any
// gem is taken. A result of the table above; the missiles have landed when
// it returns. Fatal for a negative commander or spell, and for a body, its
// land or its type outside their tables.
int castspell(int cnr, int splnr, int gems, int x, int y, int mode, int sound);
