// The weapon and armour commands of mod files.
#include <cstdio>
#include <cstring>

#include "core/content/armor.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/mods/modfile.h"
#include "core/mods/modpasses.h"
#include "core/mods/modrow.h"
#include "core/mods/modscan.h"
#include "core/mods/modtables.h"
#include "core/content/weapon.h"

namespace {

using kw = const char *;

// The missile and effect code follows a weapon's secondary effects from
// weapon to weapon, so a chain that comes back on itself would never end.
// Every loop is cut at the link that closes it.
void cutloopingeffects()
{
    // Static, so it still holds the marks of the previous call and has to be zeroed before each
    // use.
    static unsigned char state[MAXWEAPON];  // 0 unseen, 1 on the chain being walked, 2 done
    memset(state, 0, sizeof state);
    // The link to follow. The sign only tells the two kinds of secondary effect apart, so it is
    // dropped, and a number past the table counts as the end of the chain, like 0.
    auto next = [](int w) {
        int n = weapon[w].secondaryeffect;
        if (n < 0) n = -n;
        return n < MAXWEAPON ? n : 0;
    };
    // Starts at 1 because 0 stands for no weapon.
    for (int start = 1; start < MAXWEAPON; start++) {
        int w = start, last = 0;
        // Stops at the end of a chain or at a weapon seen before, with last holding the weapon
        // whose link led there.
        while (w != 0 && state[w] == 0) {
            state[w] = 1;
            last = w;
            w = next(w);
        }
        // A stop on a 1 means this very walk came back to itself; a 2 only means it ran into a
        // chain already dealt with. With 5 leading to 8 and 8 back to 5, the walk from 5 stops at
        // w 5 with last 8, so weapon 8 loses its link and 5 keeps its own.
        if (w != 0 && state[w] == 1) {
            char msg[200];
            snprintf(msg, sizeof msg, "The secondary effects of weapon %d lead back to it: weapon %d loses its secondary effect",
                     w, last);
            modfault(msg);
            weapon[last].secondaryeffect = 0;
        }
        // Walks the same chain again to mark it done. This has to come after the cut, which gives
        // the chain an end; the next start then never mistakes these weapons for its own walk.
        for (w = start; w != 0 && state[w] == 1; w = next(w)) state[w] = 2;
    }
}

// A weapon whose damage were the end marker would end every lookup there.
constexpr int MINDMG = ENDDMG + 1;

// Applies one command to the row nr, or opens a row when nr is -1; the caller keeps nr between
// commands. The tests run from top to bottom on the start of the word, so a longer keyword has to
// be tested before one that begins it.
void weaponcommand(const char *word, int &nr)
{
    auto is = [word](kw k) { return modkeyword(word, k); };
    auto args = [word](kw k) { return modargs(word, k); };
    int v;
    if (nr < 0) {
        if (is("selectweapon")) {
            openmodtable(MT_WEAPON);
            v = modrowarg(args("selectweapon"), name2wpn, "Nonexisting weapon type: %s\n");
            if (v < 0 || v >= MAXWEAPON) fatal("Bad #selectweapon command");
            nr = v;
        } else if (is("newweapon")) {
            if (modint(args("newweapon"), &v) != 1 || v < FIRSTNEWWEAPON || v >= MAXWEAPON)
                fatal("Bad #newweapon command");
            // Comes before clearweapon so that the copy holds the row as it was.
            openmodtable(MT_WEAPON);
            clearweapon(v);
            nr = v;
        }
        return;
    }
    weaponrow &w = weapon[nr];
    if (is("end")) {
        nr = -1;
    } else if (is("name")) {
        modname(args("name"), w.name);
        dbgprint1("  #name weapon %d\n", nr);
    } else if (is("dmg")) {
        // Numbers out of range are moved to the nearest limit, not ignored: 1500 becomes 999. The
        // other clamped fields below work the same way.
        if (modneedint(args("dmg"), &v, "bad dmg for new weapon")) w.dmg = clampi(v, MINDMG, 999);
    } else if (is("att")) {
        if (modneedint(args("att"), &v, "bad att for new weapon")) w.att = int16_t(clampi(v, -25, 25));
    } else if (is("def")) {
        if (modneedint(args("def"), &v, "bad def for new weapon")) w.def = int16_t(clampi(v, -25, 25));
    } else if (is("nratt")) {
        if (modneedint(args("nratt"), &v, "bad nratt for new weapon")) w.nratt = int16_t(clampi(v, -3, 100));
    } else if (is("len")) {
        if (modneedint(args("len"), &v, "bad len for new weapon")) w.len = int16_t(clampi(v, 0, 7));
    } else if (is("range")) {
        if (modneedint(args("range"), &v, "bad range for new weapon") && v >= 0) {
            w.range = int16_t(v < 100 ? v : 100);
            // A weapon with a range has no length, and gets 12 shots if it had none. The order of
            // commands counts: an #ammo given before is kept, and a #len or #ammo given after
            // replaces what is set here. #range 0 changes the range alone.
            if (v >= 1) {
                w.len = 0;
                if (w.ammo == 0) w.ammo = 12;
            }
        }
    } else if (is("ammo")) {
        if (modneedint(args("ammo"), &v, "bad ammo for new weapon")) w.ammo = int16_t(clampi(v, 0, 40));
    } else if (is("nostr")) {
        // This and #magic take a bit away, where the other flag commands add one.
        w.wflags &= ~WF_STR;
    } else if (is("magic")) {
        w.wflags &= ~WF_MUNDANE;
    } else if (is("armorpiercing")) {
        w.wflags |= WF_ARMORPIERCING;
    } else if (is("armornegating")) {
        w.wflags |= WF_ARMORNEGATING;
    } else if (is("flail")) {
        w.wflags |= WF_FLAIL;
    } else if (is("cold")) {
        w.wflags |= WF_COLD;
    } else if (is("fire")) {
        w.wflags |= WF_FIRE;
    } else if (is("shock")) {
        w.wflags |= WF_SHOCK;
    } else if (is("poison")) {
        w.wflags |= WF_POISON;
    } else if (is("dt_cap")) {
        // The dt commands share one field, so the last one in a block wins, while the flags above
        // add up.
        w.dt = DT_CAPPED;
    } else if (is("dt_demon")) {
        w.dt = DT_DEMON;
    } else if (is("dt_holy")) {
        w.dt = DT_HOLY;
    } else if (is("dt_normal")) {
        w.dt = DT_NORMAL;
    } else if (is("dt_paralyze")) {
        w.dt = DT_PARALYSE;
    } else if (is("dt_poison")) {
        w.dt = DT_POISON;
    } else if (is("dt_stun")) {
        w.dt = DT_STUN;
    } else if (is("bonus")) {
        w.wflags |= WF_BONUS;
    } else if (is("explspr")) {
        if (modneedint(args("explspr"), &v, "bad explspr for weapon")) {
            // -1 is let through as it is; everything else is forced into 10000..10257, so 5
            // becomes 10000.
            w.explspr = int16_t(v == -1 ? -1 : clampi(v, 10000, 10257));
            w.explframes = 5;
        }
    } else if (is("sound")) {
        if (modneedint(args("sound"), &v, "bad sound for weapon")) {
            // Negative numbers become 0 and are stored. Those above 87 become 88, which the next
            // test rejects along with 55..76, so #sound 200 keeps the old sound.
            v = v <= 0 ? 0 : v > 87 ? 88 : v;
            if (v <= 54 || (v >= 77 && v <= 87)) w.sound = int16_t(v);
        }
    } else if (is("flyspr")) {
        int ab[2];
        int got = modints(args("flyspr"), ab, 2);
        if (got < 0) fatal("bad flyspr");
        // The last test keeps the first sprite plus the frame count within 430: 420 with 10 frames
        // is taken, 420 with 11 is ignored. A single number is ignored too.
        if (got == 2 && ab[0] >= 0 && ab[0] <= 429 && ab[1] >= 0 && ab[1] <= 430 - ab[0]) {
            w.flyspr = int16_t(ab[0]);
            w.flyframes = int16_t(ab[1]);
        }
    } else if (is("rcost")) {
        if (modneedint(args("rcost"), &v, "bad rcost for new weapon")) w.rcost = int16_t(clampi(v, 0, 1000));
    } else if (is("secondaryeffectalways")) {
        // The negative sign marks the effect as one that always happens; 0 removes the effect. A
        // weapon can't name itself, and longer loops are left to cutloopingeffects.
        if (modneedint(args("secondaryeffectalways"), &v, "bad secondaryeffectalways for new weapon") && v >= 0 &&
            v < MAXWEAPON && v != nr)
            w.secondaryeffect = int16_t(-v);
    } else if (is("secondaryeffect")) {
        if (modneedint(args("secondaryeffect"), &v, "bad secondaryeffect for new weapon") && v >= 0 &&
            v < MAXWEAPON && v != nr)
            w.secondaryeffect = int16_t(v);
    }
}

// Follows the same scheme as weaponcommand, with nr as the open armour row or -1.
void armorcommand(const char *word, int &nr)
{
    auto is = [word](kw k) { return modkeyword(word, k); };
    auto args = [word](kw k) { return modargs(word, k); };
    int v;
    if (nr < 0) {
        if (is("selectarmor")) {
            openmodtable(MT_ARMOR);
            v = modrowarg(args("selectarmor"), name2armor, "Nonexisting armor type: %s\n");
            if (v < 0 || v >= MAXARMOR) fatal("Bad #selectarmor command");
            nr = v;
        } else if (is("newarmor")) {
            if (modint(args("newarmor"), &v) != 1 || v < FIRSTNEWARMOR || v >= MAXARMOR)
                fatal("Bad #newarmor command");
            openmodtable(MT_ARMOR);
            cleararmor(v);
            nr = v;
        }
        return;
    }
    armorrow &a = armor[nr];
    if (is("end")) {
        nr = -1;
    } else if (is("name")) {
        modname(args("name"), a.name);
        dbgprint1("  #name armor %d\n", nr);
    } else if (is("type")) {
        // Anything outside shield to helmet leaves the type as it was. #prot reads the type, so
        // #type has to come before it in a block.
        if (modneedint(args("type"), &v, "bad type for new armor") && v >= ARMTYPE_SHIELD && v <= ARMTYPE_HELMET)
            a.type = int16_t(v);
    } else if (is("prot")) {
        if (modneedint(args("prot"), &v, "bad prot for new armor")) {
            auto p = int16_t(clampi(v, -50, 50));
            // Empties every entry first, since the new type may use fewer of them than the old.
            // #prot 12 then gives a helmet one entry for the head, and body armour three entries
            // of 12 for body, arms and legs.
            memset(a.prot, 0, sizeof a.prot);
            if (a.type == ARMTYPE_SHIELD) {
                a.prot[0] = {LOC_SHIELD, p};
            } else if (a.type == ARMTYPE_HELMET) {
                a.prot[0] = {LOC_HEAD, p};
            } else {
                a.prot[0] = {LOC_BODY, p};
                a.prot[1] = {LOC_ARMS, p};
                a.prot[2] = {LOC_LEGS, p};
            }
        }
    } else if (is("def")) {
        if (modneedint(args("def"), &v, "bad def for new armor")) a.def = int16_t(clampi(v, -20, 20));
    } else if (is("enc")) {
        if (modneedint(args("enc"), &v, "bad enc for new armor")) a.enc = int16_t(clampi(v, -50, 50));
    } else if (is("rcost")) {
        if (modneedint(args("rcost"), &v, "bad rcost for new armor")) a.rcost = int16_t(clampi(v, 0, 1000));
    }
}

}  // namespace

void parseweapons(const char *text, int len, const char *modname)
{
    int nr = -1;
    bool opened = false;
    eachmodcommand(text, len, [&](const char *word) {
        weaponcommand(word, nr);
        // Stays true after #end has put nr back to -1.
        opened |= nr >= 0;
    });
    // Runs after the whole text, when every link is known. Without an opened block it is skipped,
    // because the table may not have been backed up and must not be written to.
    if (opened) cutloopingeffects();
}

void parsearmors(const char *text, int len, const char *modname)
{
    dbgprint1(" Parsing Armors %d %s\n", len, modname);
    // Begins at -1 for each text, so a block left open does not reach into the next.
    int nr = -1;
    eachmodcommand(text, len, [&](const char *word) { armorcommand(word, nr); });
}
