// Moving one unit into a commander's squad under the leadership rules: the
// army set-up screen, the computer players and unit creation all use it.
#pragma once

#include <cstdint>

// What a squad made by tu1 starts with: the order, target and formation
// place of the squad the player last took units from (zeros for the
// garrison).
struct tusourcerec {
    int8_t ord, targ, x, y;
};
extern tusourcerec tusource;

// Takes the unit out of its squad and puts it into the commander's squad
// sqd (-1: a new squad in his first free link, or his first squad when none
// is free). The commander must stand where the unit stands, the squad may
// have no members elsewhere, and his leadership of the unit's kind (normal,
// undead, magic being) must have room; a mercenary commander takes no one.
// 1 on success. On failure the unit goes back to its old squad, or with
// drop set stays out of every squad. A negative unit is fatal.
// After a success a sneaking commander given a unit without stealth moves
// instead, and one moving or sneaking whose army can no longer reach its
// destination this turn (mapmove) has no order any more.
int tu1(int unr, int cnr, int sqd, int drop);
