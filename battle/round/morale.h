// Morale at the start of a side's round: the squads shaken by their losses
// are tested, beings nobody can lead break, and an army that has lost its
// commanders, most of its strength or the time to win breaks and flees.
#pragma once

// Each squad of the side with morale problems takes one test.
void moraletests(int side);
// Undead, demons and magic beings without a commander able to lead them
// break.
void leadership(int side);
// Whether the side's army routs, in part or whole.
void armyrout(int side);
// 1 when a commander of the side fighting in the battle (alive, neither
// broken nor retreating) can lead undead and demons, respectively magic
// beings.
int comleadsundead(int side);
int comleadsmagic(int side);
// The side's name in the battle's messages and log.
const char *sidename(int side);
