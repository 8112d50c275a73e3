/*
 * Defines the zeroed table ench; highestench starts below its first index.
 */
#include "core/ench.h"

enchrec ench[MAXENCH];
int highestench = -1;
