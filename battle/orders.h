// Unit orders in battle and the commanders' battle scripts.
#pragma once

// The unit carries out its order once in a step: 1 when it did something.
int exeord(int unr);
// The side's commanders pick their orders for the round from their scripts.
void compturn(int side);
// Orders given before the first round.
void preord(int side);
