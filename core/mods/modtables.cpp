/*
 * Holds one slot per content table and fills it the first time openmodtable or the unit-type pass
 * asks for a copy. A null copy pointer marks an empty slot, and that one test decides both whether
 * a table still has to be copied and whether restoretables has something to put back. Copies must
 * be taken before the first write to a table, since whatever it holds at that moment is what comes
 * back later.
 */
#include "core/mods/modtables.h"

#include <cstring>

#include "core/content/armor.h"
#include "core/base/fatal.h"
#include "core/mods/general.h"
#include "core/content/item.h"
#include "core/base/mem.h"
#include "core/mods/moddescr.h"
#include "core/content/monster.h"
#include "core/content/namelist.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/content/weapon.h"
#include "core/mods/sprites.h"

namespace {

struct tablebackup {
    void *table;  // where the copy goes back to
    int size;
    void *copy;   // null until the first block
};

tablebackup backups[MT_TABLES];

void restore(modtableid t)
{
    const tablebackup &b = backups[t];
    if (b.copy) memcpy(b.table, b.copy, size_t(b.size));
}

}  // namespace

void backuptable(modtableid t, void *table, int size)
{
    tablebackup &b = backups[t];
    if (b.copy) return;
    b.table = table;
    b.size = size;
    b.copy = mymalloc(size);
    memcpy(b.copy, table, size_t(size));
}

bool hasbackup(modtableid t) { return backups[t].copy != nullptr; }

void droptablebackups()
{
    for (tablebackup &b : backups) {
        if (b.copy) myfree(b.copy);
        // Resetting the slot makes hasbackup false again; a pointer left here would be freed twice
        // and restored from.
        b = {};
    }
}

void openmodtable(modtableid t)
{
    // Leaves before the re-termination as well, so that happens once per copy. It precedes the
    // copy, so a restored table keeps its end at full capacity.
    if (hasbackup(t)) return;
    switch (t) {
    case MT_WEAPON: retermweapons(); backuptable(t, weapon, int(sizeof weapon)); break;
    case MT_ARMOR: retermarmors(); backuptable(t, armor, int(sizeof armor)); break;
    case MT_MONSTER: retermmonsters(); backuptable(t, monster, int(sizeof monster)); break;
    case MT_SPELL: backuptable(t, spell, int(sizeof spell)); break;
    case MT_ITEM: backuptable(t, item, int(sizeof item)); break;
    case MT_NAMES: backuptable(t, namelist, int(sizeof namelist)); break;
    case MT_SITE: retermsites(); backuptable(t, site, int(sizeof site)); break;
    case MT_NATION: backuptable(t, nation, int(sizeof nation)); break;
    default: fatal("openmodtable: bad table"); break;
    }
}

void restoretables()
{
    restore(MT_WEAPON);
    restore(MT_ARMOR);
    restore(MT_MONSTER);
    restore(MT_MONMAGIC);
    clearrs();
    restore(MT_SPELL);
    restore(MT_ITEM);
    restore(MT_NAMES);
    restore(MT_SITE);
    restore(MT_NATION);
    restoredescrs();
    defaultgeneral();
}
