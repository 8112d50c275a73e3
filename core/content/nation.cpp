/*
 * Defines the nation and recruitment tables, zeroed until something fills them.
 */
#include "core/content/nation.h"

nationrow nation[MAXNATION];
popkindrow popkind[POPKINDS];
