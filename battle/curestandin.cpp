// Until the healing rules are in, a unit taking its second shape is cured
// of what cureaffs cures; the full cure replaces this.
#include "host/afflict.h"

__attribute__((weak)) void cureall(int unr) { cureaffs(unr); }
