#include "core/base/gamename.h"

#include <cstring>

#include "core/base/str.h"

// Directories that live beside the games in the save directory or the data
// directory; a game of that name would be mistaken for them.
static const char *const reserved[] = {".",    "..",   "newlords",   "rawsound", "doc", "key",
                                       "debug", "maps", "battlemaps", "mods",     "log"};

int validgamename(const char *name)
{
    if (!name || !name[0]) return 0;
    size_t len = strlen(name);
    if (len >= 100) return 0;
    for (const char *r : reserved)
        if (!nocasecmp(name, r)) return 0;
    for (size_t i = 0; i < len; i++) {
        char c = name[i];
        bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-';
        if (!ok) return 0;
    }
    return 1;
}
