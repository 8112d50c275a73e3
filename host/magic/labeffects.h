// The effect codes of the ritual dispatcher, by what they act on. Each
// returns true when the whole cast ends (nothing chained follows).
#pragma once

#include "host/magic/labspell.h"

bool labsummon(const labcast &c, int effect);
bool labtravel(const labcast &c, int effect);
bool labself(const labcast &c, int effect);
bool labench(const labcast &c, int effect);
bool labwish(const labcast &c, int effect);
// Strikes on the armies in the target and on the province itself.
bool labstrike(const labcast &c, int effect);
// Attacks on single commanders in the target.
bool labattack(const labcast &c, int effect);
// Whether the caster's body of the cast still lives.
bool casteralive(const labcast &c);
