#include "core/nation.h"

nationrow nation[MAXNATION];
