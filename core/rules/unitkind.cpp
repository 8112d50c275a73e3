/*
 * Answers questions about a unit from its type's flags, its commander, its attributes and the
 * enchantments in force. The tests build on one another: canswim asks monswim about the type first
 * and isholy last. Tests that take a unit turn away an index hasunit rejects before they read the
 * table. Nothing is written, so an answer holds only while the tables stay as they are.
 */
#include "core/rules/unitkind.h"

#include "core/state/armies.h"
#include "core/rules/economy.h"
#include "core/state/enchlist.h"
#include "core/content/fxids.h"
#include "core/state/lands.h"
#include "core/rules/magicclass.h"
#include "core/content/monster.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

constexpr int EN_THETISBLESSING = 59;

static bool hasunit(int unr) { return unr >= 0 && unr <= highestunit && unr < MAXUNITS; }
static uint32_t typeflags(int type) { return type >= 0 && type < MAXMONSTER ? monster[type].mflags : 0; }

int isholy(int unr)
{
    if (!hasunit(unr)) return 0;
    const unitrec &u = unit[unr];
    if (typeflags(u.type) & MF_HOLY) return 1;
    int c = unit2com(unr);
    // Bit 25 of ben counts only on a commander; an ordinary unit with it is not holy.
    return c >= 0 && (ispriest(c) || ((u.ben >> 25) & 1u));
}

int monswim(int type) { return (typeflags(type) & (MF_AMPHIBIAN | MF_AQUATIC | MF_POORAMPHIBIAN)) != 0; }

int canleavesea(int unr)
{
    if (!hasunit(unr)) return 0;
    return !(typeflags(unit[unr].type) & MF_AQUATIC) || monfx(unit[unr].type, UFX_LEAVESEA, -1) > 0;
}

int canswim(int unr)
{
    if (!hasunit(unr)) return 0;
    const unitrec &u = unit[unr];
    if (monswim(u.type)) return 1;
    // A type that swims has already answered, so this bar stops only the attribute, the
    // enchantment and the holy rule below. A sum of 99 does not bar yet.
    if (getunitfx(unr, UFX_NOSEA, 1) >= 100) return 0;
    if (getunitfx(unr, UFX_SWIMMING, 1) > 0 || findench(EN_THETISBLESSING, -1, -1) >= 0) return 1;
    if (!isholy(unr) || nationfx(u.owner, LFX_HOLYSWIM) <= 0) return 0;
    if (u.lnr < 0 || u.lnr >= MAXLANDS) return 0;
    const landrec &l = land[u.lnr];
    return l.sovnation == u.owner && l.sovstr > 0;
}

int nbrofaffl(int unr)
{
    if (!hasunit(unr)) return 0;
    static constexpr int bits[] = {0, 4, 12, 18, 19, 20, 21, 22, 23, 24, 25, 26, 30, 31};
    int n = 0;
    for (int b : bits)
        if ((unit[unr].aff >> b) & 1u) n++;
    return n;
}
