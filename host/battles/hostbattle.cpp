/*
 * Fights one battle of hosting in a province and carries its result into the world. h_b picks
 * attacker and defender from the units present and their orders, marks those that stay out with
 * place -8, parks what does not fight and runs the battle on the tables that remain. Then it
 * brings the parked forces back, writes reports, changes ownership and returns the held-out units.
 * The order matters: survivors are counted while the others are still parked, and the messages
 * read the province before conquest rewrites it.
 */
#include "host/battles/hostbattle.h"

#include <cstdio>
#include <cstring>
#include <sys/stat.h>

#include "core/state/btlstate.h"
#include "core/state/btlunits.h"
#include "battle/record/checksum.h"
#include "battle/damage/damage.h"
#include "battle/setup/driver.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/forces.h"
#include "core/files/vcr.h"
#include "core/state/armies.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/battles/conquest.h"
#include "host/economy/mercs.h"
#include "battle/damage/shapes.h"
#include "core/rules/stealth.h"
#include "core/state/messages.h"
#include "core/rules/visibility.h"

int16_t spellbattlecaster = -1;
int16_t arenabattle = 0;
int32_t combatants[4][4];
// The places start at -1, which no drawn seed equals, so unused ones never block a draw.
int32_t vcrseeds[VCRSEEDS] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1,
                              -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
int vcrseedpos = 0;

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int ORD_PATROL = 3;
constexpr int ORD_STORM = 31;
constexpr int ORD_BREAKSIEGE = 32;
constexpr int PLACE_HELDOUT = -8;
constexpr int HOME_MERCENARY = -2;
constexpr int PROPHET_DIED = -6;
constexpr int MSG_REPORT_KIND = MSG_BATTLE;

namespace {

const char *nname(int n) { return n >= 0 && n < MAXNATION ? nation[n].name : ""; }
bool independent(int n) { return n == INDEPS || n >= MAXNATIONS; }

// The commander whose body the unit is, or -1.
int bodyof(int u)
{
    // The number in cnr is not proof enough: the commander must also point back at this unit.
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u ? c : -1;
}

// A unit that is no commander's body gives -1, which matches none of the order constants, so plain
// troops never count as patrolling, storming or breaking a siege by themselves.
int ordof(int c) { return c >= 0 ? com[c].hostord : -1; }

const char *unitname(int u)
{
    int c = bodyof(u);
    if (c >= 0) return com[c].name;
    int t = unit[u].type;
    return t >= 0 && t < MAXMONSTER ? monster[t].name : "";
}

bool godalive(int n)
{
    // Follows the nation to its king_cnr commander and on to that commander's unit; a link out of
    // range at either step counts as not alive.
    if (n < 0 || n >= MAXNATIONS) return false;
    int c = kingdom[n].king_cnr;
    if (c < 0 || c >= MAXCOMS) return false;
    int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0;
}

bool comdead(int c)
{
    // A commander number or unit link out of range counts as dead, so callers may pass a raw
    // number.
    if (c < 0 || c >= MAXCOMS) return true;
    int u = com[c].unr;
    return u < 0 || u >= MAXUNITS || unit[u].hp <= 0;
}

// Replays are written to the temporary directory, which someone may have
// removed since the program made it: it is made again, for us alone.
void ensuretempdir()
{
    if (direxists("%s", temppath)) return;
    dbgprint("********** Warning: Temp directory doesn't exist, recreating it\n");
    int made = mkdir(temppath, 0700) == 0 ? 1 : -1;
    dbgprint("  createdir %d\n", made);
}

// Everything that does not fight in lnr is parked and leaves the tables.
// The parked records stay in memory: only this process reads them back.
void park(int lnr)
{
    dbgprint("  saving unused units\n");
    dbgprint("  erase non participating units\n");
    parkforcesclearing(lnr);
    dbgprint("  erase non participating coms\n");
    // This has to follow the parking of the units, since a commander is dropped here when his body
    // is no longer a living unit in the table. The two high marks are then lowered past empty
    // records, so later walks end at the last one in use.
    int lastc = highestcom < MAXCOMS ? highestcom : MAXCOMS - 1;
    for (int c = 0; c <= lastc; c++) {
        int u = com[c].unr;
        if (u >= 0 && (u >= MAXUNITS || unit[u].hp <= 0)) clearcom(c);
    }
    dbgprint("  recalc highcom highunit\n");
    while (highestunit >= 0 && (highestunit >= MAXUNITS || unit[highestunit].hp <= 0)) highestunit--;
    while (highestcom >= 0 && (highestcom >= MAXCOMS || com[highestcom].unr < 0)) highestcom--;
}

// A battle report: kind 4 with the replay seed and the province.
int report(int to, int seed, int lnr)
{
    int m = newmsg(-1, to, MSG_REPORT_KIND, seed);
    // A negative message number means there is no record to hold the province.
    if (m >= 0) mess[m].value[1] = lnr;
    return m;
}

// A replay seed not among the last ones taken. 0 is never one: h_b's 0
// says that no battle was fought.
int drawseed()
{
    int seed;
    bool taken;
    do {
        seed = rnd(50000);
        taken = seed == 0;
        for (int32_t s : vcrseeds) taken |= s == seed;
    } while (taken);
    // The list is a ring: after place 39 the next seed goes to place 0 and overwrites the oldest,
    // so a seed stays barred for the following 40 draws.
    vcrseeds[vcrseedpos] = seed;
    vcrseedpos = (vcrseedpos + 1) % VCRSEEDS;
    return seed;
}

// Units of a hired band whose leader died die with him; the band's bids go back.
void orphanedmercs()
{
    for (int k = 0; k < MAXMERCSLOTS; k++) {
        mercslotrec &s = mercslot[k];
        // Passes over slots without a leader or an owner, and bands whose leader still lives.
        if (s.cnr < 0 || s.owner < 0 || !comdead(s.cnr)) continue;
        int boss = s.cnr;
        dbgprint("  merc boss dead for %s (cnr%d unr%d)\n", s.name, boss, boss < MAXCOMS ? com[boss].unr : -1);
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            unitrec &r = unit[u];
            // Commanders among the mercenaries are spared; only troops die with a lost leader.
            if (r.hp <= 0 || r.home != HOME_MERCENARY || bodyof(u) >= 0) continue;
            int c = squadcom(r.snr);
            // A squad under another commander spares the unit. A mercenary for whom squadcom finds
            // no commander dies too.
            if (c >= 0 && c != boss) continue;
            dbgprint("Merc %s was killed due to dead boss\n", unitname(u));
            killunit(u);
        }
        refundbids(k);
    }
    fixunitsquads();
    for (int n = 0; n < MAXNATIONS; n++) {
        kingdomrec &k = kingdom[n];
        if (k.controller != CTRL_HUMAN && k.controller != CTRL_COMPUTER) continue;
        // The mark is negative, so a later pass no longer enters here and the death is logged
        // once.
        if (k.prophet >= 0 && comdead(k.prophet)) {
            dbgprint("  Disciple for kingdom %d has died\n", n);
            k.prophet = PROPHET_DIED;
        }
    }
}

}  // namespace

void clearbattle() { memset(btlchecks, 0, sizeof btlchecks); }

// Which of the four counters a living unit adds to.
static int forcekind(int u)
{
    const unitrec &r = unit[u];
    // The order of the tests decides: a commander counts as one even when undead, and an undead
    // magic being counts as undead.
    if (bodyof(u) >= 0) return 0;
    if (r.type >= 0 && r.type < MAXMONSTER && (monster[r.type].mflags & MF_UNDEAD)) return 3;
    if (r.type >= 0 && r.type < MAXMONSTER && (monster[r.type].mflags2 & MF2_MAGICBEING)) return 2;
    return 1;
}

void countforces(int nation, int lnr, int slot)
{
    (void)lnr;
    int32_t *c = combatants[slot];
    c[0] = c[1] = c[2] = c[3] = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner != nation) continue;
        c[forcekind(u)]++;
    }
}

void countsides(int attacker, int defender, int after)
{
    // The slots of one side lie next to each other, before and then after, which lets
    // combatantsmsg find the second count at slot + 1.
    int32_t *a = combatants[after ? 1 : 0], *d = combatants[after ? 3 : 2];
    for (int k = 0; k < 4; k++) a[k] = d[k] = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp <= 0 || (r.owner != attacker && r.owner != defender)) continue;
        int k = forcekind(u);
        if (r.owner == attacker) a[k]++;
        if (r.owner == defender) d[k]++;
    }
}

void combatantsmsg(int msg, int own, int enemy)
{
    static const char *const lines[4] = {"commanders %d, killed %d.\n\n", "regular units %d, killed %d\n\n",
                                         "magic beings %d, killed %d\n\n", "undead beings %d, killed %d\n\n"};
    auto side = [msg](int slot, const char *first) {
        for (int k = 0; k < 4; k++) {
            int before = combatants[slot][k], after = combatants[slot + 1][k];
            // A kind that was absent before the battle gets no line. With 12 regular units before
            // and 9 after, the line says 12, killed 3.
            if (before > 0) t2msg(msg, k == 0 ? first : lines[k], before, before - after);
        }
    };
    auto any = [](int slot) {
        return combatants[slot][0] + combatants[slot][1] + combatants[slot][2] + combatants[slot][3] > 0;
    };
    if (any(own)) {
        t2msg(msg, "\n\n");
        t2msg(msg, "Friendly Combatants\n\n");
        side(own, lines[0]);
    }
    if (any(enemy)) {
        t2msg(msg, "\n");
        t2msg(msg, "Enemy Combatants\n\n");
        side(enemy, "commanders %d, killed %d\n\n");
    }
}

// Works in stages: choose the sides, settle an undefended place at once, hold out and park the
// rest, fight, restore, report, and clean up. An early 0 leaves the province untouched.
int h_b(int lnr, int castlemode, int reports, int vcrnr)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "h_b: bad lnr");
    const int P = lnr, mode = castlemode;
    int caster = spellbattlecaster;
    // Cleared ahead of every return below, so a caster never carries over to a later battle.
    spellbattlecaster = -1;
    landrec &l = land[P];
    bool fort = l.fort > 0;
    if (!fort && mode == BATTLE_STORM) return 0;

    // Who defends and who attacks.
    int O = fort && mode == BATTLE_STORM ? l.castle : l.owner;
    // With a siege the land's owner is the besieger and the castle belongs to someone else. If
    // nation 5 owns the land and nation 7 the castle, a commander of 7 with order 32 makes 7 the
    // attacker and 5 the defender.
    bool siege = fort && mode != BATTLE_STORM && l.castle != l.owner;
    // The province's own defence makes it defended even without units, but not in a storm, nor
    // when the fortress is in other hands.
    bool defended = (!fort || (mode != BATTLE_STORM && !siege)) && l.defence > 0;
    int A = -1;
    forunitsin(P, [&](int u) {
        // Hidden units neither defend nor attack, except in province 0, where stealth does not
        // count.
        if (P != 0 && isstealthy(u)) return;
        int n = unit[u].owner;
        int ord = ordof(bodyof(u));
        if (!fort) {
            // Without a fortress the owner's presence is enough to defend, and the first foreign
            // unit met in the walk sets the attacker. Units of further nations are held out later.
            if (n == O) defended = true;
            else if (A < 0) A = n;
        } else if (mode == BATTLE_STORM) {
            // In a storm the attacker comes from a commander with the storm order; foreign troops
            // without one start nothing.
            if (n == O) defended = true;
            else if (A < 0 && ord == ORD_STORM) A = n;
        } else if (!siege) {
            // When the owner also holds the fortress, units in the province defend the open land
            // only if a commander among them patrols. Otherwise the land can fall while the
            // fortress stands.
            if (n == O && ord == ORD_PATROL) defended = true;
            else if (n != O && A < 0) A = n;
        } else {
            if (n == O) defended = true;
            // A spell needs no order, but it must bring a third party: neither the besieger nor
            // the holder of the castle can be the attacker here.
            if (mode == BATTLE_SPELL) {
                if (A < 0 && n != O && n != l.castle) A = n;
            } else if (A < 0 && n != O && ord == ORD_BREAKSIEGE) {
                A = n;
            }
        }
    });
    // O stays the nominal owner; D is -1 when nobody stands up for the place, and that leads to
    // the conquest without a battle.
    int D = defended ? O : -1;
    dbgprint("host_battle att %d def %d\n", A, D);
    if (A < 0) return 0;

    if (D < 0) {
        if (P > 0) {
            if (!fort || mode != BATTLE_STORM) {
                dbgprint("  Undefended land %d was conqered by %d\n", P, A);
                // The messages come before conquer, which overwrites the owner and can clear the
                // temple that they read.
                int m = newmsg(-1, l.owner, MSG_LAND, P);
                t2msg(m, "Our undefended province %s has been conquered by the enemy.\n\n", l.name);
                m = newmsg(-1, A, MSG_LAND, P);
                t2msg(m, "We have now taken control of the province %s. Our forces met no resistance.\n\n", l.name);
                if (l.temple && !fort) t2msg(m, "An enemy Temple was found and it was swiftly razed.\n\n");
                conquer(P, A);
            } else {
                dbgprint("  Undefended castle conquered\n");
                // The old holder is kept aside because his message is written after the castle has
                // changed hands.
                int prev = l.castle;
                l.castle = int8_t(A);
                l.temple = 0;
                int m = newmsg(-1, A, MSG_LAND, P);
                t2msg(m, "We have now taken control of the fortress in %s. Our forces met no resistance.\n", l.name);
                m = newmsg(-1, prev, MSG_LAND, P);
                t2msg(m, "Our undefended fortress in %s has been conquered by the enemy.\n", l.name);
            }
        }
        // This path ends without a fight, yet bands without a living leader are still cleared up,
        // and -1 tells the caller that something happened.
        orphanedmercs();
        return -1;
    }

    // The battle.
    bool attgod = A < MAXNATIONS && godalive(A), defgod = D < MAXNATIONS && godalive(D);
    // Both flags are set in province 0; elsewhere only the defender of a stormed fortress gets
    // his.
    int lsdef = mode == BATTLE_STORM || P == 0, lsatt = P == 0;
    dbgprint("  %d vs %d in lnr %d (castlemode %d) laststand_att%d laststand_def%d\n", A, D, P, mode, lsatt,
             lsdef);
    bool viewer[MAXNATIONS] = {};
    for (int n = 0; n < MAXNATIONS; n++) {
        // Replays go to human nations, and to computer nations when the comptrn setting asks for
        // it. Such a nation must be a party to the battle, cause it by a spell, see armies in the
        // province, or be watching an arena fight.
        int ctrl = kingdom[n].controller;
        if (ctrl != CTRL_HUMAN && !(ctrl == CTRL_COMPUTER && settings.comptrn)) continue;
        viewer[n] = n == A || n == D || arenabattle || n == caster || (infolevel(P, n, 1) & SEE_ARMIES);
    }

    terrshape();
    int castleside = l.castle;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        // Dead records lose their place, so no leftover location can bring them into the battle.
        if (r.hp <= 0) {
            r.lnr = -1;
            continue;
        }
        if (r.lnr != P) continue;
        // Just two nations fight. Everyone else in the province gets place -8, which
        // reposimmortals turns back into this province after the battle.
        if (r.owner != A && r.owner != D) {
            r.lnr = PLACE_HELDOUT;
            dbgprint("  creature %s removed from combat\n", unitname(u));
        } else if (P != 0 && isstealthy(u)) {
            r.lnr = PLACE_HELDOUT;
            dbgprint("  sneaker %s removed from combat\n", unitname(u));
        } else if (fort && mode == BATTLE_STORM) {
            // Only attackers are sorted out in a storm, by the order of the unit's leader, so a
            // squad goes in or stays behind with its commander. The defenders all take part,
            // whatever their orders.
            if (r.owner == A && ordof(unit2leader(u)) != ORD_STORM) {
                r.lnr = PLACE_HELDOUT;
                dbgprint("  non-sieger %s removed from combat\n", unitname(u));
            }
        } else if (fort && r.owner == castleside) {
            // In the field the castle's own units stay inside unless their leader patrols or
            // breaks the siege. This holds whether that nation attacks or defends.
            int c = unit2leader(u);
            if (ordof(c) != ORD_BREAKSIEGE && ordof(c) != ORD_PATROL) {
                r.lnr = PLACE_HELDOUT;
                dbgprint("  coward %s removed from combat (c=%d)\n", unitname(u), c);
            }
        }
    }
    // The loop above wrote places directly, so the index by province no longer matches them and is
    // marked stale before the parking.
    staleunitindex();
    park(P);

    // Counted after the parking, when the tables hold the combatants alone; countsides itself
    // looks at the owner and not at the place.
    countsides(A, D, 0);
    clearbattle();
    // Two message slots are taken before the fight and given free after it. Those still free at
    // the end of h_b become hidden.
    int reserved[2] = {newmsg(-1, 0, MSG_PLAIN, 0), newmsg(-1, 0, MSG_PLAIN, 0)};

    int seed = -1;
    FILE *vcr[MAXNATIONS] = {};
    // Without both settings no seed is drawn: the battle is fought unrecorded, and -1 goes into
    // the reports and back to the caller.
    if (gameinfo.gametype > 0 && gameinfo.wraparound) {
        seed = drawseed();
        // The generator is seeded before the setup and the fight, so both draw from the sequence
        // that the seed written to the replays stands for.
        seedrnd(seed);
        for (int n = 0; n < MAXNATIONS; n++)
            if (viewer[n]) {
                // One viewer is enough to need the directory, so the loop stops at the first.
                ensuretempdir();
                break;
            }
        for (int n = 0; n < MAXNATIONS; n++) {
            if (!viewer[n]) continue;
            dbgprint("  createvcr to%d lnr%d def%d att%d cstlmode%d seed%d\n", n, P, D, A, mode, seed);
            // Each viewer gets a file of his own, with the same sides, mode and seed.
            vcr[n] = crvcr(n, P, D, A, mode, seed, lsatt, lsdef, vcrnr);
        }
    }

    dbgprint("  setup battle\n");
    initbtl(P, D, A, mode, lsdef, lsatt);
    btlunitsholdall();
    dbgprint2("  setup done, checksum %d\n", btlchecksum());
    int nowatch = settings.textonly || gameinfo.gametype == 2;
    // The defender is passed first. The battle is not shown in text-only runs or in game type 2.
    int winner = dobatl(D, A, gameinfo.gametype > 0, nowatch, 0, vcrnr);
    // The survivors must be counted before unparkforces, or units that never fought would be
    // counted with them.
    countsides(A, D, 1);
    // The checksums exist only once the battle is over, so they close each replay file.
    for (FILE *&f : vcr) {
        if (!f) continue;
        writechecksums(f);
        fclose(f);
        f = nullptr;
    }
    setfileversion(FILEVERSION);
    unparkforces();
    for (int m : reserved)
        if (m >= 0) mess[m].kind = MSG_FREE;

    // What came of it.
    const char *name = l.name;
    // A battle without a winner counts as held by the defender, and the province does not change
    // hands.
    if (winner < 0 || winner == D) {
        if (P > 0) {
            if (reports) {
                int m = report(A, seed, P);
                if (independent(D))
                    t2msg(m, "There was a battle in %s.\n\n\nOur forces did not manage to capture the independent "
                             "province.\n", name);
                else
                    t2msg(m, "There was a battle in %s.\n\n\nOur forces were beaten by the defending forces of %s.\n",
                          name, nname(D));
                combatantsmsg(m, 0, 2);
                m = report(D, seed, P);
                if (independent(A))
                    t2msg(m, "There was a battle in %s.\n\n\nOur forces defeated the independent attacking force.\n",
                          name);
                else
                    t2msg(m, "There was a battle in %s.\n\n\nOur forces defeated the attacking force from %s.\n", name,
                          nname(A));
                combatantsmsg(m, 2, 0);
            }
            // Unrest moves by the dice total less 5 and stops at 0: from 10, a total of 7 gives 12
            // and a total of 3 gives 8. From 1, a total of 2 would give -2 and is stored as 0.
            int u = l.unrest + openrolls(6, 2) - 5;
            l.unrest = int16_t(u < 0 ? 0 : u);
        } else if (reports) {
            // Province 0 cannot be held or lost in the text, so both sides get the same plain
            // wording and no unrest is rolled.
            int m = report(A, seed, P);
            t2msg(m, "There was a battle in %s.\n", name);
            combatantsmsg(m, 0, 2);
            m = report(D, seed, P);
            t2msg(m, "There was a battle in %s.\n", name);
            combatantsmsg(m, 2, 0);
        }
    } else if (mode == BATTLE_STORM) {
        // These two reports are sent even when reports is 0. Only the castle changes hands
        // afterwards; the owner of the land stays.
        int m = report(A, seed, P);
        t2msg(m, "There was a battle at the fortress of %s.\n\n\nWe captured the fortress!\n", name);
        m = report(D, seed, P);
        t2msg(m, "There was a battle at our fortress in %s.\n\n\nThe Enemy captured our fortress!\n", name);
        setowner(P, winner);
    } else {
        if (reports) {
            int ma = report(A, seed, P), md = report(D, seed, P);
            t2msg(ma, "There was a battle in %s.\n", name);
            t2msg(md, "There was a battle in %s.\n", name);
            // There are three outcomes to tell apart: the castle's holder has driven off the
            // besieger, the land is lost around a fortress that still stands, or an open province
            // falls whole. The texts need the temple and castle as they were, so conquer comes
            // after them.
            if (P > 0 && fort && l.castle == winner) {
                t2msg(ma, "\n\nThe siegeing force has been beaten by our forces.\n");
                t2msg(md, "\n\nOur sieging force has been beaten by a stronger enemy force. The enemy is now in full "
                          "control of this province.\n");
            } else if (P > 0 && fort) {
                t2msg(ma, "\n\nMost of the province has been conquered by our forces, but there is a strong fortress "
                          "that is still held by the enemy.\n");
                t2msg(md, "\n\nOur patrolling forces have been beaten by the enemy, but we still have our fortress.\n");
            } else if (P > 0) {
                t2msg(ma, "\n\nThe province previously owned by %s has been conquered by our forces. \n", nname(D));
                if (l.temple) t2msg(ma, "An enemy Temple was found and it was swiftly razed.\n");
                if (independent(A))
                    t2msg(md, "\n\nOur military force has been beaten by a stronger independent force. The enemy now "
                              "controls our province.\n");
                else
                    t2msg(md, "\n\nOur military force has been beaten by a stronger force from %s. The enemy now "
                              "controls our province.\n", nname(A));
            }
            combatantsmsg(ma, 0, 2);
            combatantsmsg(md, 2, 0);
        }
        conquer(P, winner);
    }
    if (reports)
        for (int n = 0; n < MAXNATIONS; n++) {
            // The two parties have their own reports; other viewers get a neutral one with the
            // same seed.
            if (!viewer[n] || n == A || n == D) continue;
            int m = report(n, seed, P);
            t2msg(m, "There was a battle in %s.\n\n%s attacked %s.", name, nname(A), nname(D));
        }
    // Runs after the change of ownership, so an immortal whose capital has just fallen here stays
    // dead. The same call brings the held-out units back.
    reposimmortals(P);
    // Places were changed during the battle and the return, so the index is rebuilt before later
    // code asks who stands where.
    reindexunits();
    // Later rolls of the turn must not go on along the sequence fixed by the battle seed.
    seedrnd_time();

    // The relations table and the gods are looked up only when both sides are numbers of real
    // nations.
    bool both = A >= 0 && A < MAXNATIONS && D >= 0 && D < MAXNATIONS;
    // Compares with the state noted before the fight, so a god who was dead already sets off no
    // new message. The attacker's case comes first, then the same for the defender.
    if (both && attgod && kingdom[A].controller == CTRL_COMPUTER && !godalive(A)) {
        int m = newmsg(A, D, MSG_PLAIN, 0);
        t2msg(m, "A message from %s\n\nYou killed our God!\n\nThis war will not end until every one of your people is "
                 "dead!", nname(A));
        relations[A][D] = 75;
    }
    if (both && defgod && kingdom[D].controller == CTRL_COMPUTER && !godalive(D)) {
        int m = newmsg(D, A, MSG_PLAIN, 0);
        t2msg(m, "A message from %s\n\nYou killed our God!\n\nThis war will not end until the nation of %s is "
                 "annihilated!", nname(D), nname(A));
        relations[D][A] = 75;
    }
    // A slot that a report has taken in the meantime is no longer free and keeps its kind.
    for (int m : reserved)
        if (m >= 0 && mess[m].kind == MSG_FREE) mess[m].kind = MSG_HIDDEN;

    // Leaders and prophets can have died in the fight, so this waits until the whole world is back
    // in the tables.
    orphanedmercs();
    return seed;
}
