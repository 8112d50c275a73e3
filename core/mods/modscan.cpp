/*
 * Reads the leading decimal numbers of a command line into an int array.
 */
#include "core/mods/modscan.h"

#include <climits>
#include <cstdlib>

#include "core/mods/tokenize.h"

int modints(const char *args, int *v, int n)
{
    char line[RESTOFLINELEN];
    if (restofline(args, line) == 0) return -1;
    const char *p = line;
    int got = 0;
    while (got < n) {
        char *end;
        long x = strtol(p, &end, 10);
        if (end == p) break;
        // A long may be wider than an int, so it is limited before the cast.
        if (x > INT_MAX) x = INT_MAX;
        if (x < INT_MIN) x = INT_MIN;
        v[got++] = int(x);
        p = end;
    }
    return got;
}
