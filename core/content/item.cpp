/*
 * Searches the item table from row 1, as 0 means no item, up to the first row whose constlevel
 * exceeds ITEMNONE.
 */
#include "core/content/item.h"

#include "core/base/str.h"

itemrow item[MAXITEM];

int itemend()
{
    for (int i = 1; i < MAXITEM; i++)
        if (item[i].constlevel > ITEMNONE) return i;
    return MAXITEM;
}

int name2item(const char *name)
{
    if (!name || !name[0]) return 0;
    for (int i = 1; i < MAXITEM && item[i].constlevel <= ITEMNONE; i++)
        if (item[i].name && nocasecmp(item[i].name, name) == 0) return i;
    return 0;
}
