/*
 * Allocates through mytrymalloc, first refusing negative sizes and those above 0x7fff0000 so the
 * cast to int cannot wrap.
 */
#include "world/randmap/rmalloc.h"

#include <cstdio>

#include "core/base/fatal.h"

void *rmalloc(int64_t bytes, const char *what)
{
    void *p = bytes >= 0 && bytes <= 0x7fff0000LL ? mytrymalloc(int(bytes)) : nullptr;
    if (!p) {
        char msg[200];
        snprintf(msg, sizeof msg, "Random map: cannot allocate %lld bytes for %s", (long long)bytes, what);
        fatal(msg);
    }
    return p;
}
