/*
 * Defines the enchantment table, zeroed at start so every slot is free.
 */
#include "core/state/ench.h"

enchrec ench[MAXENCH];
int highestench = -1;
