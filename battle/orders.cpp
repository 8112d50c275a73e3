/*
 * Answers 0 for every unit order and changes no state.
 */
#include "battle/orders.h"

int exeord(int unr) { return 0; }
void compturn(int side) {}
void preord(int side) {}
