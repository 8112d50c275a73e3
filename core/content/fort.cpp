/*
 * Holds the storage of the fort table, zeroed until it is filled.
 */
#include "core/content/fort.h"

fortrow fort[MAXFORT];
