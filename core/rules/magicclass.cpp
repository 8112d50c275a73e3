/*
 * Sorts commanders by the kind of caster they are and gives the holy level they may use in three
 * priestly rituals. Each public function fetches the commander through getcom and handles its null
 * before reading the record. The caster tests read the stored path levels, whereas the ritual
 * levels come from getpathlvl.
 */
#include "core/rules/magicclass.h"

#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/state/units.h"

static const comrec *getcom(int cnr)
{
    // The range test must come first because the later ones index com; the last one keeps the unit
    // number usable as an index into unit.
    if (cnr < 0 || cnr >= MAXCOMS || comfree(cnr) || com[cnr].unr >= MAXUNITS) return nullptr;
    return &com[cnr];
}

// Indexes unit without a check, so it may only be given a record that getcom returned.
static bool magictaken(const comrec &c) { return (unit[c.unr].aff >> 25) & 1u; }

static bool anypath(const comrec &c, int first, int last)
{
    for (int p = first; p <= last; p++)
        if (c.paths[p] > 0) return true;
    return false;
}

int hasmagic(int cnr)
{
    const comrec *c = getcom(cnr);
    return c && anypath(*c, PATH_FIRE, PATH_HOLY);
}

int ismagic(int cnr)
{
    const comrec *c = getcom(cnr);
    return c && !magictaken(*c) && anypath(*c, PATH_FIRE, PATH_HOLY);
}

int ismage(int cnr)
{
    const comrec *c = getcom(cnr);
    return c && !magictaken(*c) && anypath(*c, PATH_FIRE, PATH_BLOOD);
}

int ispriest(int cnr)
{
    const comrec *c = getcom(cnr);
    return c && !magictaken(*c) && c->paths[PATH_HOLY] > 0;
}

int hasitemspell(int cnr)
{
    const comrec *c = getcom(cnr);
    if (!c) return 0;
    // A spell name may be a null pointer or an empty text; both mean that the item has no spell.
    for (int it : c->items)
        if (it > 0 && it < MAXITEM && item[it].spell1 && item[it].spell1[0]) return 1;
    return 0;
}

static uint32_t typeflags(const comrec &c)
{
    int t = unit[c.unr].type;
    return t >= 0 && t < MAXMONSTER ? monster[t].mflags : 0;
}

int reanimlvl(int cnr)
{
    const comrec *c = getcom(cnr);
    int h = c ? getpathlvl(cnr, PATH_HOLY) : 0;
    // A missing commander also has h 0, so this return keeps the null pointer from being used
    // below.
    if (h == 0) return 0;
    uint32_t f = typeflags(*c);
    int n = unit[c->unr].owner;
    bool undead = f & MF_UNDEAD;
    // Undead priests count one level higher: holy 3 reanimates as 4.
    if (undead) h++;
    bool allowed = undead || (f & MF_DEMON) || nationfx(n, LFX_HOLYREANIMATE) > 0;
    // In a nation with the second rite the living and demons lose this one; the undead keep it.
    if (!undead && nationfx(n, LFX_REANIMATION) > 0) allowed = false;
    return allowed ? h : 0;
}

int reanimlvl2(int cnr)
{
    const comrec *c = getcom(cnr);
    int h = c ? getpathlvl(cnr, PATH_HOLY) : 0;
    if (h == 0) return 0;
    // For the undead of such a nation only, and without the extra level that reanimlvl gives.
    return (typeflags(*c) & MF_UNDEAD) && nationfx(unit[c->unr].owner, LFX_REANIMATION) > 0 ? h : 0;
}

int callspiritlvl(int cnr)
{
    const comrec *c = getcom(cnr);
    int h = c ? getpathlvl(cnr, PATH_HOLY) : 0;
    if (h == 0) return 0;
    if (nationfx(unit[c->unr].owner, LFX_CALLSPIRITS) <= 0) return 0;
    uint32_t f = typeflags(*c);
    if (f & MF_UNDEAD) return h + 1;
    // Demons and those with any death level call at their plain holy level, without the extra
    // level of the undead.
    return (f & MF_DEMON) || getpathlvl(cnr, PATH_DEATH) > 0 ? h : 0;
}
