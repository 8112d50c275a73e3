/*
 * Resolves the rituals that create or end enchantments. labench picks the handler by effect
 * number; new entries go into the ench table with a might made of caster level and extra gems, and
 * that might is what later rivals and dispels have to beat. A global enchantment may first have to
 * push out an existing one, and GEM then writes the news for the other nations. The handlers also
 * write their results into the caster's own report.
 */
#include "host/magic/enchrituals.h"

#include <algorithm>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/grammar.h"
#include "core/content/nation.h"
#include "core/content/prophecy.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/magic/labeffects.h"
#include "core/state/messages.h"

namespace {

constexpr int EYESOFGOD = 15, KINDLYONES = 80;
constexpr int GLOBALTURNS = 1000, LASTINGTURNS = 900;
constexpr int MAXMIGHT = 32767;

int16_t saturate(int v) { return int16_t(std::clamp(v, -32768, 32767)); }

int level(const labcast &c)
{
    int p = spell[c.spell].path[0];
    // A spell whose first path is outside 0 to 8 gives level 0, so only extra gems and the roll
    // count for it.
    return p >= 0 && p <= 8 ? getpathlvl(c.cnr, p) : 0;
}

int extragems(const labcast &c)
{
    // The basic cost is fatiguecost in hundreds: a spell with 5000 costs 50 gems, so 65 paid are
    // 15 extra.
    int e = c.gems - spell[c.spell].fatiguecost / 100;
    return e > 0 ? e : 0;
}

// The ritual's power against the entry's: the caster's roll comes first,
// and only a greater power wins.
bool overpowers(const labcast &c, int e)
{
    int power = level(c) + openroll(20) + extragems(c);
    int resistance = openroll(20) + ench[e].might;
    // A tie favours the existing enchantment. Level 5, a roll of 12 and 10 extra gems make 27,
    // which fails against a might of 15 and a roll of 12.
    return power > resistance;
}

bool isglobal(int e) { return ench[e].id > 0 && ench[e].lnr == -1; }

// The entry a new global enchantment must overpower: one of the same id,
// else, with more than four in the world, one of the first five; -1 none.
int opponent(int id)
{
    int same = findench(id, -1, -1);
    if (same >= 0) return same;
    // Up to four enchantments stand side by side without a contest. Beyond that, k counts down
    // over global entries alone, in table order, so k 2 picks the third.
    if (nbrofench(-1, -1, -1) <= 4) return -1;
    int k = rnd(5);
    for (int e = 0; e <= highestench && e < MAXENCH; e++)
        if (isglobal(e) && k-- == 0) return e;
    return -1;
}

void tellnation(int nation, const char *text)
{
    int m = newmsg(-1, nation, MSG_PLAIN, 0);
    t2msg(m, "%s", text);
}

void globalench(const labcast &c)
{
    const spellrow &s = spell[c.spell];
    const char *name = com[c.cnr].name;
    int id = c.damage;
    int opp = opponent(id);
    if (opp >= 0) {
        if (!overpowers(c, opp)) {
            t2msg(c.report, "%s has cast %s.\n\n", name, s.name);
            t2msg(c.report, "Your global enchantment was overpowered by the existing global enchantment and failed to "
                            "take effect.");
            return;
        }
        tellnation(ench[opp].nation, "Your global enchantment was dispelled when another global enchantment was created.");
        // Released before addench is called, and after the old owner has been told, as the message
        // needs his nation.
        ench[opp].id = 0;
    }
    int e = addench(id, -1, c.body, GLOBALTURNS);
    if (e < 0) return;
    ench[e].xid = saturate(c.spell);
    // The caster's roll is not stored. Later contests roll anew on top of this fixed value.
    ench[e].might = saturate(std::min(level(c) + extragems(c), MAXMIGHT));
    dbgprint("  created global ench %d %s (might %d)\n", e, s.name, ench[e].might);
    // The caster's nation gets its news in the ritual report, so GEM is called for the others
    // only.
    for (int n = 0; n < MAXNATIONS; n++) {
        if (n == c.nation) {
            t2msg(c.report, "%s has cast %s.\n\n", name, s.name);
            t2msg(c.report, "The global enchantment was cast successfully");
        } else {
            int m = newmsg(-1, n, MSG_PLAIN, 0);
            if (m >= 0) GEM(m, n, c.nation, id);
        }
    }
    if (id == KINDLYONES) {
        dbgprint("Awaken the kindly ones\n");
        // These are the life flags of the three sisters, which kindlyones in the raids reads each
        // turn and clears as they die.
        for (int k = 0; k < 3; k++) ench[e].data[k] = 1;
    }
}

void dispel(const labcast &c)
{
    int e = c.target;
    // The target here is an index into the ench table and not a province. An entry freed in the
    // meantime has id 0 and fails isglobal, so the ritual ends without effect.
    if (e < 0 || e > highestench || e >= MAXENCH || !isglobal(e)) return;
    if (!overpowers(c, e)) {
        t2msg(c.report, "The dispel was overpowered by the global enchantment. A more powerful dispel will be "
                        "necessary to remove the global enchantment.");
        return;
    }
    tellnation(ench[e].nation, "Your global enchantment has been dispelled.");
    t2msg(c.report, "The dispel was successful.");
    ench[e].id = 0;
    ench[e].might = 0;
}

void blindeyes(const labcast &c)
{
    int e = findench(EYESOFGOD, -1, -1);
    if (e < 0) return;
    int u = ench[e].unr;
    int holder = u >= 0 && u < MAXUNITS ? unit[u].cnr : -1;
    // He is blinded only if unit and commander still point to each other. The enchantment ends
    // below either way.
    if (holder >= 0 && holder < MAXCOMS && com[holder].unr == u) {
        unit[u].aff |= AFF_BLIND;
        int m = newmsg(-1, ench[e].nation, MSG_PLAIN, 0);
        t2msg(m, "Suddenly blood burst from the eyes of %s. The allseeing eyes are now lost.", com[holder].name);
        t2msg(c.report, "Blood burst from the eyes of %s. The allseeing eyes are now gone.", com[holder].name);
    }
    ench[e].id = 0;
    ench[e].nation = -1;
}

void landench(const labcast &c, int effect)
{
    const char *kind;
    int turns;
    switch (effect) {
    // Extra gems buy time for this kind alone: 3 of them make 5 turns. The other two kinds have a
    // fixed length, and extra gems add only to their might.
    case 10082: case 10085: kind = "land ench"; turns = extragems(c) + 2; break;
    case 10083: case 10086: kind = "qlandench"; turns = 1; break;
    default: kind = "plandench"; turns = LASTINGTURNS; break;
    }
    int lnr = c.target;
    if (lnr < 1 || lnr > nbrlands || lnr >= MAXLANDS) {
        dbgprint("  trying to cast %s in bad lnr (%d)\n", effect == 10082 || effect == 10085 ? "landench" : kind, lnr);
        return;
    }
    int e = addench(c.damage, lnr, c.body, saturate(turns));
    if (e < 0) return;
    ench[e].xid = saturate(c.spell);
    ench[e].might = saturate(std::min(level(c) + extragems(c), MAXMIGHT));
    dbgprint("  created %s %d %s (might %d) (turnsleft %d)\n", kind, e, spell[c.spell].name, ench[e].might,
             ench[e].value);
}

}  // namespace

const char *thronename(int n)
{
    // Callers receive this buffer itself, so a name must fit in 40 bytes with its end mark; GEM
    // copies it into an array of the same size.
    static char buf[40];
    const char *t;
    switch (n) {
    case 2: case 31: case 59: t = "iron throne"; break;
    case 3: t = "oak throne"; break;
    case 4: case 10: case 39: case 60: t = "serpent throne"; break;
    case 7: case 54: t = "blood soaked pyramid"; break;
    case 8: case 37: case 58: t = "burning throne"; break;
    case 9: t = "storm throne"; break;
    case 11: case 40: t = "verdant throne"; break;
    case 12: case 36: case 57: t = "seal"; break;
    case 17: case 38: t = "ice throne"; break;
    case 19: t = "demon throne"; break;
    case 21: t = "basalt throne"; break;
    case 22: case 47: case 67: t = "twisted pillar"; break;
    case 29: t = "emerald throne"; break;
    case 32: case 53: t = "throne of justice"; break;
    case 33: t = "feathered throne"; break;
    case 46: t = "coral throne"; break;
    case 50: t = "throne of darkness"; break;
    case 64: t = "gem throne"; break;
    default: t = "throne"; break;
    }
    strcpy(buf, t);
    return buf;
}

void GEM(int msg, int recipient, int cn, int id)
{
    // The caster's nation must have a king with a body, since his name and gender go into the
    // text. These checks run before the recipient is looked at.
    fatalif(cn < 0 || cn >= MAXKINGDOMS, "GEM: bad ep");
    int god = kingdom[cn].king_cnr;
    fatalif(god < 0 || god >= MAXCOMS || com[god].unr < 0, "GEM: bad godunr");
    const char *godname = com[god].name;
    // Each table is guarded by its own limit, here and at the nation name below, so a kingdom
    // beyond it gets an empty text.
    const char *title = cn < MAXNATIONS ? sovrant[cn].title : "";
    if (recipient == cn) {
        t2msg(msg, "A global enchantment for %s.\n\n", godname);
        return;
    }
    t2msg(msg, "A dire portent.\n\n");
    const char *text = prophecy(id);
    if (!text) {
        t2msg(msg, "%s, %s has cast a global enchantment.", godname, title);
        return;
    }
    char throne[40];
    // Copied because the next call of thronename overwrites the shared buffer.
    strcpy(throne, thronename(cn));
    textfill fill{godname, title, cn < MAXNATION ? nation[cn].name : "", throne,
                  strcmp(hisher(com[god].unr), "her") == 0};
    char out[PROPHECYLEN + 400];
    expandtext(out, sizeof out, text, fill);
    // Passed through "%s" so that a percent sign in the prophecy is not taken as a format.
    t2msg(msg, "%s", out);
}

bool labench(const labcast &c, int effect)
{
    switch (effect) {
    case 10081: globalench(c); break;
    case 10030: dispel(c); break;
    case 10022: blindeyes(c); break;
    case 10082: case 10083: case 10084: case 10085: case 10086: case 10087: landench(c, effect); break;
    default: break;
    }
    // The result is false whether or not the effect was one of those handled here.
    return false;
}
