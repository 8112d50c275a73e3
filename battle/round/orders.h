// Battle orders: the orders units start with, the commanders' scripts run
// each round, keeping orders valid, and carrying out one step of an order.
#pragma once

// Unit order codes.
constexpr int ORD_NONE = 0, ORD_MOVE = 1, ORD_ATTACK = 2, ORD_RETREAT = 3, ORD_FIRE = 4, ORD_BROKEN = 5,
              ORD_FLY = 6, ORD_GUARD = 8, ORD_LEAVING = 10, ORD_FIREFLEE = 11, ORD_FLYATTACK = 12,
              ORD_RANDOMFIRE = 13, ORD_REAR = 14;

// The squads' first orders at the start of a battle.
void preord(int player);
// 0 when the side's commanders may cast only spells that cost no gems:
// another side has routed, or the side is overwhelming and the battle young.
int mayusegems(int side);
// The side's commanders run their scripts for the round; 1.
int compturn(int side);
// A commander left without an order takes one by his own setting; 1.
int giveselford(int cnr);
// A unit that may act gets a target for its order, or an order.
void ensureord(int unr);
// Chooses an order for a unit without one: at the closest enemy.
void cro(int unr);
// Checks the side's orders: targets gone, ammunition spent, fleeing.
void roo(int side);
// The order for the unit's squad, or for the unit alone (a commander or a
// unit without squad).
void putgrouporder(int unr, int order, int a1, int a2, int a3);
// Every living unit of the squad takes the order.
void setsqdorder(int sqd, int order, int a1, int a2, int a3);
// One step of the unit's order: nonzero when it did something.
int exeord(int unr);
// The unit leaves the battle: a mercenary is killed, any other stands off
// the field at place -9 until the aftermath.
void leavebattle(int unr);
