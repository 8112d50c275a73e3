/*
 * Holds the overkill flags, one signed byte per kingdom, initially zero.
 */
#include "battle/targeting.h"

int8_t overkill[MAXKINGDOMS];

void calcoverkill(int side) {}
