/*
 * Gives the global fort table its storage of MAXFORT rows.
 */
#include "core/fort.h"

fortrow fort[MAXFORT];
