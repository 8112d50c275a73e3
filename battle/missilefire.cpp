/*
 * Answers -2, nothing fired, whatever unit and square are given.
 */
#include "battle/missilefire.h"

int shoot(int unr, int x, int y) { return -2; }
