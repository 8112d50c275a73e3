/*
 * Both functions are empty, so no preferences are read or written.
 */
#include "core/config.h"

void readconfig() {}
void writeconfig() {}
