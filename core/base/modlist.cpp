/*
 * Keeps the enabled names without gaps in slots 0..hem, so that slot order is the order of
 * applying.
 */
#include "core/base/modlist.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/str.h"

char enabledmods[MAXMODS][MODNAMELEN];
int hem = -1;

int findenabledmod(const char *name)
{
    for (int i = 0; i <= hem; i++)
        if (!strcmp(enabledmods[i], name)) return i;
    return -1;
}

void enablemod(const char *name)
{
    // A name already listed keeps its place, and a full list ignores new ones.
    int found = findenabledmod(name);
    // A name cut to fit would stand for another file.
    if (found < 0 && hem < MAXMODS - 1 && strlen(name) < size_t(MODNAMELEN)) {
        hem++;
        strcpyn(enabledmods[hem], name, MODNAMELEN);
    }
    dbgprint1(" Enabledmod %s (%d) hem %d\n", name, found, hem);
}

void disablemod(const char *name)
{
    int i = findenabledmod(name);
    if (i < 0) return;
    // Later names move down one: removing b from a, b, c leaves a, c.
    for (; i < hem; i++) memcpy(enabledmods[i], enabledmods[i + 1], MODNAMELEN);
    enabledmods[hem][0] = 0;
    hem--;
}

void clearenabledmods()
{
    memset(enabledmods, 0, sizeof enabledmods);
    hem = -1;
}
