// The domes that ward a province against the rituals cast into it: each
// acts in a fixed order, may blast the caster, and tells its owner.
#include <cstring>

#include "battle/damage/btlfx.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/magic/rituals.h"
#include "core/state/messages.h"

namespace {

constexpr int FLAMINGDEATH = 60, SOLIDAIR = 61, FROST = 62, ARCANE = 64, FOREST = 66, CORRUPTION = 67;

// One casting on its way through the domes: the caster's body, the target province, his report and
// whether the spell still passes. The domes only ever turn passes from true to false, so a later
// dome cannot revive a stopped spell.
struct domecast {
    int body, lnr, report, splnr;
    char name[sizeof comrec::name];  // the caster's, kept should a dome free his record
    const char *land;
    bool passes = true;

    // Asked anew by each dome that strikes, because an earlier one may have killed the caster.
    bool alive() const { return unit[body].hp > 0; }
    // A report for the dome's owner, opened with the province's name.
    void tellowner(int e, const char *text) const
    {
        int m = newmsg(-1, ench[e].nation, MSG_LAND, lnr);
        t2msg(m, text, land);
    }
    // The caster's report turns into one about the province his fall or
    // madness happened in; a battle report stays one.
    void aboutprovince() const
    {
        if (report < 0 || report >= MAXMSG || mess[report].kind == MSG_BATTLE) return;
        mess[report].kind = MSG_LAND;
        mess[report].value[0] = lnr;
    }
    void blast(int e, int dmg, int spec, int path, const char *opening, const char *killed, const char *survived);
    void fire(int e);
    void frost(int e);
    void corruption(int e);
};

// Shared by the fire and frost domes. The caster's report is built in pieces, the opening before
// the hit and the ending after it, while the dome's owner gets one whole message chosen by the
// outcome.
void domecast::blast(int e, int dmg, int spec, int path, const char *opening, const char *killed,
                     const char *survived)
{
    t2msg(report, opening, name);
    // Kept to tell a wound from no harm: a caster at 12 before and 12 after "was not injured at
    // all", at 5 he "survived".
    int before = unit[body].hp;
    hitunit(-1, body, dmg, 2, spec, 1, path, 0);
    if (!alive()) {
        tellowner(e, killed);
        t2msg(report, " and %s was killed.\n\n", name);
        aboutprovince();
        return;
    }
    tellowner(e, survived);
    if (unit[body].hp < before) t2msg(report, " but %s survived.\n\n", name);
    else t2msg(report, " but %s was not injured at all.\n\n", name);
}

// This dome only punishes: it leaves passes alone, so the spell goes on even when its caster dies.
void domecast::fire(int e)
{
    if (!alive()) return;
    blast(e, openroll(20), 96, 0, "%s was hit by a powerful fire blast shortly after casting the spell ",
          "A report from %s\n\nA spell has passed through the Dome of Flaming Death which in turn blasted the enemy "
          "spell caster with fire and killed him.",
          "A report from %s\n\nA spell has passed through the Dome of Flaming Death which in turn blasted the enemy "
          "spell caster with fire. However the enemy spell caster survived the fire blast.");
}

void domecast::frost(int e)
{
    // Rolled before the check for life, so the spell of a caster just killed by fire can still be
    // stopped here. The chance is 30 in 100.
    if (rnd(100) < 30) passes = false;
    if (!alive()) return;
    blast(e, openroll(15), 640, 2, "%s was hit by a powerful frost blast shortly after casting the spell ",
          "A report from %s\n\nA spell has been cast at the Frost Dome which in turn blasted the enemy spell caster "
          "with frost and killed him.",
          "A report from %s\n\nA spell has been cast at the Frost Dome which in turn blasted the enemy spell caster "
          "with frost. However the enemy spell caster survived the attack.");
}

void domecast::corruption(int e)
{
    // Stops three spells in four, whether or not the caster is still alive to be struck.
    if (rnd(100) < 75) passes = false;
    if (!alive()) return;
    int t = unit[body].type;
    // Chooses only the pronoun in the report; a type outside the monster table falls back to
    // "his".
    bool female = t >= 0 && t < MAXMONSTER && (monster[t].mflags & MF_FEMALE);
    t2msg(report,
          "When casting this spell %s was struck by horrifying patterns that was very disturbing to %s mind and "
          "sanity.",
          name, female ? "her" : "his");
    // The affliction's bit is handed over in the damage argument, and the flag in aff is then read
    // to learn whether the madness took hold.
    hitunit(-1, body, int(AFF_FEEBLEMIND), 11, 20608, 2, 2, 0);
    if (unit[body].aff & AFF_FEEBLEMIND) {
        tellowner(e, "A report from %s\n\nA spell has been cast at the Dome of Corruption which in turnstruck the "
                     "enemy spell caster with insanity.");
        t2msg(report, " %s was struck insane by the event.\n\n", name);
        aboutprovince();
        return;
    }
    tellowner(e, passes ? "A report from %s\n\nA spell has passed through the Dome of Corruption and the enemy "
                          "spell caster was unharmed."
                        : "A report from %s\n\nA spell has been stopped by the Dome of Corruption. However the "
                          "enemy spell caster was unharmed.");
    t2msg(report, " %s was unharmed by the event.\n\n", name);
}

}  // namespace

// Returns 1 when the spell gets through and 0 when a dome stopped it. Fire, frost and corruption
// act even on a spell already stopped, as they also strike the caster; the other three are asked
// only while it still passes. With frost and corruption both present, 0.7 * 0.25, or 17.5 in 100,
// get past the two.
int passdome(int cnr, int lnr, int report, int splnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "passdome: bad cnr");
    int body = com[cnr].unr;
    fatalif(body < 0 || body >= MAXUNITS, "passdome: bad unr");
    // A caster standing in the target province is not hindered by its domes. The range check also
    // has to come before land[lnr] is read below.
    if (unit[body].lnr == lnr || lnr < 0 || lnr >= MAXLANDS) return 1;
    domecast d;
    d.body = body;
    d.lnr = lnr;
    d.report = report;
    d.splnr = splnr;
    memcpy(d.name, com[cnr].name, sizeof d.name);
    // Ends the copied text even if the name fills its whole field.
    d.name[sizeof d.name - 1] = 0;
    d.land = land[lnr].name;

    int e = findench(FLAMINGDEATH, lnr, -1);
    if (e >= 0) d.fire(e);
    if ((e = findench(FROST, lnr, -1)) >= 0) d.frost(e);
    if ((e = findench(CORRUPTION, lnr, -1)) >= 0) d.corruption(e);
    // Stops half of the spells that reach it; when the roll fails, the owner hears nothing.
    if (d.passes && (e = findench(ARCANE, lnr, -1)) >= 0 && rnd(100) < 50) {
        d.passes = false;
        d.tellowner(e, "A report from %s\n\nA hostile spell has been stopped by the astral dome.");
    }
    if (d.passes && (e = findench(SOLIDAIR, lnr, -1)) >= 0) {
        // Four in five are stopped and leave the dome standing. The fifth breaks it and goes on to
        // the forest dome.
        if (rnd(100) < 80) {
            d.passes = false;
            d.tellowner(e, "A report from %s\n\nA hostile spell has been stopped by the dome of solid air.");
        } else {
            d.tellowner(e, "A report from %s\n\nA spell has passed through the Dome of Solid Air which in turn "
                           "shattered into pieces.");
            // Clearing the id ends the enchantment, so the dome wards off no later spell.
            ench[e].id = 0;
        }
    }
    if (d.passes && (e = findench(FOREST, lnr, -1)) >= 0) {
        // Seven in ten slip through without a message. Returning at once is sound because passes
        // is still true here.
        if (rnd(100) >= 30) return 1;
        d.passes = false;
        // The range check keeps a spell number outside the table from being looked up; such a
        // spell counts as not fire.
        bool fire = splnr >= 0 && splnr < MAXSPELL && spell[splnr].path[0] == 0;
        // The dome burns in half of the cases where it stops a fire spell, which is 15 in 100 of
        // the fire spells that reach it.
        if (fire && rnd(100) < 50) {
            d.tellowner(e, "A report from %s\n\nA fire spell has been absorbed by the Forest Dome which in turn "
                           "caught fire and was destroyed.");
            ench[e].id = 0;
        } else {
            d.tellowner(e, "A report from %s\n\nA spell has been absorbed by the Forest Dome. The dome was not "
                           "damaged in the process.");
        }
    }
    // Added once at the end, however many domes stopped the spell, and only when the caster has a
    // report.
    if (!d.passes && report >= 0)
        t2msg(report, "The spell was destroyed by a dome that protects the province of %s.", d.land);
    return d.passes ? 1 : 0;
}
