// What strikes a battle from above once a turn: the holy avenger that
// answers a fallen holy unit, and the enchantments on the battle province
// and the whole world, which act at the round of side 24.
#pragma once

// The side's avenger strikes once at a random enemy while strikes are due.
void holyavenger(int side);
// Every enchantment on the battle land or global acts once.
void battleenchantments();
// The type one strike of the storm of summons calls: 297 or 298, now and
// then 695 or 696.
int randsummontype();
