#include "host/magic/labspell.h"

#include <bitset>

#include "battle/spells/castspell.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"
#include "host/magic/labeffects.h"
#include "core/state/messages.h"

// A chain that names a spell again, or runs this long, is a mod's mistake:
// it is cut short rather than cast for ever.
constexpr int MAXCHAIN = 100;

// The amounts of these effects are counts or points; the others hold a
// unit type, a bit mask or an enchantment id, which the caster's level
// must not change.
static bool scalesdamage(int effect)
{
    switch (effect) {
    case 10040: case 10041: case 10070: case 10091: case 10092: case 10094: case 10101:
        return true;
    default:
        return false;
    }
}

static int firstlevel(int cnr, int splnr)
{
    int p = spell[splnr].path[0];
    return p >= 0 && p <= 8 ? getpathlvl(cnr, p) : 0;
}

bool casteralive(const labcast &c)
{
    return unit[c.body].hp > 0 && com[c.cnr].unr == c.body;
}

// Carries out one spell; true when the whole cast ends.
static bool labeffect(const labcast &c)
{
    int effect = spell[c.spell].effect;
    switch (effect) {
    case 10001: case 10021: case 10026: case 10035: case 10039: case 10068: case 10076:
    case 10089: case 10093: case 10100:
        return labsummon(c, effect);
    case 10019: case 10077: case 10078: case 10079: case 10080: case 10090: case 10095:
        return labtravel(c, effect);
    case 10023: case 10044: case 10101:
        return labself(c, effect);
    case 10022: case 10030: case 10081: case 10082: case 10083: case 10084: case 10085: case 10086: case 10087:
        return labench(c, effect);
    case 10025:
        return labwish(c, effect);
    case 10041: case 10042: case 10048: case 10063: case 10064: case 10070: case 10075: case 10091: case 10092:
    case 10094: case 10102:
        return labstrike(c, effect);
    case 10040: case 10050: case 10052: case 10053: case 10057: case 10062: case 10098: case 10110:
    case 10037: case 10038: case 10049:
        return labattack(c, effect);
    default:
        return false;
    }
}

void castlabspell(int cnr, int splnr, int gems)
{
    bool wanted = gems >= 0;
    int report = -1;
    std::bitset<MAXSPELL> cast;
    for (int link = 0;; link++) {
        fatalif(splnr < 0 || splnr >= MAXSPELL, "castlabspell: bad spellnr");
        fatalif(cnr < 0 || cnr >= MAXCOMS, "castlabspell: bad cnr");
        int u = com[cnr].unr;
        fatalif(u < 0 || u >= MAXUNITS, "castlabspell: bad unr");
        const spellrow &s = spell[splnr];
        dbgprint("Labspell: %s casts %s\n", com[cnr].name, s.name);
        cast.set(splnr);
        // A dead caster casts nothing, and his record may be another's
        // soon.
        if (unit[u].hp <= 0) return;

        labcast c{};
        c.cnr = cnr;
        c.body = u;
        c.nation = unit[u].owner;
        c.lnr = unit[u].lnr;
        c.spell = splnr;
        if (gems < s.fatiguecost / 100) gems = s.fatiguecost / 100;
        c.gems = gems;
        int level = firstlevel(cnr, splnr);
        c.damage = scalesdamage(s.effect) ? scaledval(s.damage, level) : s.damage;
        c.count = scaledval(s.nreff, level);
        c.pen = level / 2 + getitemfx(cnr, UFX_PENETRATION, 1);
        c.target = com[cnr].hosta3;
        if (link == 0 && s.effect >= 10000 && wanted) {
            report = newmsg(-1, c.nation, MSG_COM, cnr);
            if (s.effect != 10081) t2msg(report, "%s has cast %s.\n\n", com[cnr].name, s.name);
        }
        c.report = report;

        if (labeffect(c)) return;
        if (!casteralive(c)) return;
        int next = s.nextspell;
        if (next < 1) return;
        if (next >= MAXSPELL || cast.test(next) || link + 1 >= MAXCHAIN) {
            dbgprint("***** Warning: spell %d chains to %d; the chain ends there\n", splnr, next);
            return;
        }
        splnr = next;
    }
}
