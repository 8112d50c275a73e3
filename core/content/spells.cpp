/*
 * Answers queries by walking the spell table from the front, with no index kept, so a changed row
 * counts at once. The name searches stop at a row named "end", whereas countspells() goes by
 * research level.
 */
#include "core/content/spells.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/spell.h"
#include "core/base/str.h"

int findspellname(const char *name)
{
    for (int i = 0; i < MAXSPELL; i++) {
        // Tested before the match, so a search for "end" itself gives -1.
        if (nocasecmp(spell[i].name, "end") == 0) return -1;
        if (nocasecmp(spell[i].name, name) == 0) return i;
    }
    return -1;
}

int name2spell(const char *name)
{
    for (int i = 0; i < MAXSPELL; i++) {
        if (nocasecmp(spell[i].name, "end") == 0) {
            dbgprint1("name2spell %s\n", name);
            fatal("name2spell: no such spell!!");
            return -1;
        }
        if (nocasecmp(spell[i].name, name) == 0) return i;
    }
    fatal("name2spell");
    return -1;
}

int countspells()
{
    // Row 0 is not tested, so the count is at least 1.
    for (int i = 1; i < MAXSPELL; i++)
        if (spell[i].researchlevel == -1) return i;
    return MAXSPELL;
}

int spellfx(int splnr, int id)
{
    if (splnr < 0 || splnr >= MAXSPELL) return 0;
    const spellrow &s = spell[splnr];
    for (int i = 0; i < SPELLFX && s.fxid[i] != 0; i++)
        if (s.fxid[i] == id) return s.fxval[i];
    return 0;
}
