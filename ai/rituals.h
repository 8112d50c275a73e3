// The rituals a computer player's mages cast from their laboratories
// (ai_castrit in choosers.h) and how a ritual is scored.
#pragma once

// The worth of the commander casting the ritual now, 0 when not worth
// casting: summonings by the strength they bring, personal, global and
// province enchantments, and attacks and strikes at enemy provinces (which
// may start a war when there is none to attack). The gems to put in, the
// target province and the extra argument (always 0) are written. A
// negative commander is fatal "evallabspell: bad cnr", a negative spell
// "evallabspell: bad spellnr".
int evallabspell(int cnr, int spell, int *gems, int *target, int *extra);
