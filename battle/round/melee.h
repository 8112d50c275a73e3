// One melee attack of a unit on an adjacent square: what the defenders do
// to an attacker before he strikes, trampling, and every blow of every
// melee weapon with its repels, shields, weapon chains and retaliation.
#pragma once

// The blows that hit; 0 when none did or the attack was stopped, -1 when
// the last blow was repelled, -2 when the attacker was hurt by a repel.
// Fatal "atkman: bad unr", "atkman: bad m1", "attackman: bad vic".
int atkman(int unr, int x, int y);
// Whether a and b face each other (or stand in one column).
int faceoff(int a, int b);
