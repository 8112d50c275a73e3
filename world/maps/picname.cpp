/*
 * Rejects a name by length, forbidden characters and control bytes before comparing its last four
 * characters, which the length check guarantees exist.
 */
#include "world/maps/picname.h"

#include <cstring>

#include "core/base/str.h"

int validpicname(const char *name)
{
    if (!name) return 0;
    size_t n = strlen(name);
    if (n <= 4 || n >= PATHLEN) return 0;
    if (strpbrk(name, "/\\~") || strstr(name, "..")) return 0;
    for (size_t i = 0; i < n; i++)
        if ((unsigned char)name[i] < 32) return 0;
    const char *ext = name + n - 4;
    return nocasecmp(ext, ".tga") == 0 || nocasecmp(ext, ".rgb") == 0;
}
