/*
 * Gathers the facts about one commander that order checks need and answers yes-or-no questions
 * from them. orderctxof takes a snapshot, so a context must be built anew if the unit or province
 * changes; the predicates combine it with live tables.
 */
#include "ui/orders/orderctx.h"

#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/combatterms.h"
#include "core/rules/economy.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"

orderctx orderctxof(int cnr)
{
    orderctx o{};
    o.cnr = cnr;
    o.u = com[cnr].unr;
    const unitrec &u = unit[o.u];
    o.nation = u.owner;
    o.lnr = u.lnr;
    const landrec &l = land[o.lnr];
    o.owns = l.owner == o.nation;
    o.holds = l.castle == o.nation;
    // An invalid type counts as having no flags, so such a commander is mobile, not undead and not
    // aquatic.
    uint32_t f = validtype(u.type) ? monster[u.type].mflags : 0;
    o.mobile = !(f & MF_IMMOBILE);
    o.undead = f & MF_UNDEAD;
    o.aquatic = f & MF_AQUATIC;
    o.holy = getpathlvl(cnr, PATH_HOLY);
    return o;
}

bool maycallgod(const orderctx &o)
{
    if (o.nation < 0 || o.nation >= MAXNATIONS || !ispriest(o.cnr)) return false;
    int g = kingdom[o.nation].king_cnr;
    if (g < 0 || g >= MAXCOMS) return false;
    int u = com[g].unr;
    // The god's unit must still be a valid entry, with no hit points left.
    return u >= 0 && u < MAXUNITS && unit[u].hp <= 0 && sovrant[o.nation].awake == 0;
}

bool maypreach(const orderctx &o) { return o.holy >= 1 && !o.undead && nationfx(o.nation, LFX_NOPREACH) <= 0; }

bool othersordered(const orderctx &o, int order)
{
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        // The commander himself is skipped, so his own standing order never blocks him from being
        // given it again.
        if (c == o.cnr || u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        if (unit[u].owner == o.nation && unit[u].lnr == o.lnr && com[c].hostord == order) return true;
    }
    return false;
}

bool hasfx(const orderctx &o, int id) { return getunitfx(o.u, id, 0) > 0; }

bool callsallies(const orderctx &o)
{
    // Relies on the allies attributes having consecutive ids.
    for (int id = UFX_ALLIES1; id <= UFX_ALLIES5; id++)
        if (hasfx(o, id)) return true;
    return false;
}
