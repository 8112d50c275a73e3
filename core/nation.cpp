/*
 * Storage for the nation and popkind tables, fixed in size.
 */
#include "core/nation.h"

nationrow nation[MAXNATION];
popkindrow popkind[POPKINDS];
