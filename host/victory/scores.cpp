/*
 * Ranks commanders for the Hall of Fame, works out the score figures and history of the nations,
 * and turns ranked commanders into heroes. The figures and the history both rest on count, which
 * gathers land and unit totals in one sweep, while income, gems and research are asked for nation
 * by nation. host_scorelist refills the Hall of Fame and then the figures; host_becomehero and
 * finalscores read those results, so they need it to have run first.
 */
#include "host/victory/scores.h"

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/rules/getters.h"
#include "core/rules/magicclass.h"
#include "core/rules/research.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/state/messages.h"

constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr int CAP = 32000;
constexpr int NECROLORDS = 32;  // the nation that never gets an undead general

// Limits only the upper end, so that the value fits the int16_t fields it is stored in: 40000
// becomes 32000.
static int cap(long long v) { return int(v > CAP ? CAP : v); }

// Checks both indexes, since callers go on to use com[c].unr as an index into unit. The -1 of an
// empty Hall of Fame entry fails here too.
static bool hascom(int c) { return c >= 0 && c <= highestcom && c < MAXCOMS && com[c].unr >= 0 && com[c].unr < MAXUNITS; }

int heroscore(int c)
{
    if (!hascom(c)) return -1;
    // With 30 experience, 2 kills and 1 death this gives 30 + 2 * (2 + 4) = 42, so one death
    // weighs as much as four kills.
    return unit[com[c].unr].xp + 2 * (com[c].kills + 4 * com[c].deathcount);
}

void sortscorelist()
{
    for (bool swapped = true; swapped;) {
        swapped = false;
        // Passes run from the end to the front, so a newcomer in the last entry climbs to its
        // place in one pass. Equal values are not swapped, which keeps their order and lets the
        // loop end; empty entries count as -1 and sink.
        for (int i = HOFLEN - 1; i >= 1; i--)
            if (heroscore(score[i - 1]) < heroscore(score[i])) {
                int16_t t = score[i];
                score[i] = score[i - 1];
                score[i - 1] = t;
                swapped = true;
            }
    }
}

// What the figures and the history count of every nation at once: one
// pass over the provinces and one over the units.
struct tally {
    int lands[80], forts[80], sovprov[80], vp[80];
    long long sov[80], army[80];
};

static void count(tally &t)
{
    // The callers keep their tally in static storage, so the totals of the last call must be
    // cleared first.
    t = {};
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        const landrec &r = land[l];
        int c = r.castle, s = r.sovnation;
        // Provinces, forts and victory points go to the nation in castle, not to the one in owner.
        if (c >= 0 && c < 80) {
            t.lands[c]++;
            if (r.fort > 0) t.forts[c]++;
            t.vp[c] += r.flags & 7;
        }
        if (s >= 0 && s < 80 && r.sovstr > 0) {
            // Each province adds a flat 10 to its strength: strengths of 25 and 5 make 35 + 15 =
            // 50. A province with no strength adds nothing.
            t.sov[s] += r.sovstr + 10;
            // A province counts double when the same nation also holds its castle. finalscores
            // reports this sum as the points.
            t.sovprov[s] += c == s ? 2 : 1;
        }
    }
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        if (r.hp > 0 && r.owner >= 0 && r.owner < 80 && r.type >= 0 && r.type < MAXMONSTER)
            t.army[r.owner] += monster[r.type].size;
    }
}

static int gemincome(int n)
{
    int g = 0;
    for (int p = 0; p < 8; p++) g += visinc(n, p);
    return g;
}

void scorefigures()
{
    static tally t;
    count(t);
    for (int n = 0; n < 80; n++) {
        // Nations out of play are skipped, so their figures stay as they were last stored.
        if (kingdom[n].controller <= 0) continue;
        int16_t *s = kingdom[n].scores;
        s[SCORE_PROVINCES] = int16_t(cap(t.lands[n]));
        s[SCORE_FORTS] = int16_t(cap(t.forts[n]));
        s[SCORE_SOVRANT] = int16_t(cap(t.sov[n]));
        s[SCORE_ARMY] = int16_t(cap(t.army[n]));
        s[SCORE_GEMINCOME] = int16_t(cap(gemincome(n)));
        s[SCORE_RESEARCH] = int16_t(cap(totresearch(n)));
        s[SCORE_INCOME] = int16_t(cap(getkinc(n)));
        s[SCORE_SOVPROVINCES] = int16_t(cap(t.sovprov[n]));
        s[SCORE_VP] = int16_t(cap(t.vp[n]));
    }
}

void host_scorelist()
{
    dbgprint("host: scorelist\n");
    for (int16_t &s : score) s = -1;
    int best = 0;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!hascom(c)) continue;
        if (heroscore(c) <= best) continue;
        // The last entry is empty or the lowest, so it is the one to overwrite. After sorting, the
        // new last entry sets the value the next commander must exceed; a tie does not displace
        // it.
        score[HOFLEN - 1] = int16_t(c);
        sortscorelist();
        best = heroscore(score[HOFLEN - 1]);
    }
    scorefigures();
}

void updateendstats(int turn)
{
    dbgprint("host: updateendstats (turn %d)\n", turn);
    // Turns from 249 on share the last slot, each overwriting the one before. scoredump makes the
    // same choice.
    int slot = turn < 1 ? 0 : turn > 248 ? MAXSTATTURNS - 1 : turn;
    static tally t;
    count(t);
    for (int n = 0; n < 80; n++) {
        auto put = [&](int series, long long v) { endstats.series[series][slot][n] = int16_t(cap(v)); };
        put(0, t.lands[n]);
        put(1, t.forts[n]);
        put(2, getkinc(n));
        put(3, gemincome(n));
        put(4, totresearch(n));
        put(5, t.sov[n]);
        put(6, t.army[n]);
        // Under victory condition 5 the history shows the points saved up over time by
        // host_loosers, otherwise those of the castles held now.
        put(7, gameinfo.victorycond == 5 ? kingdom[n].vp : t.vp[n]);
    }
    endstats.lastturn = int16_t(slot);
}

void finalscores()
{
    if (settings.hostmode != 2) return;
    for (int k = 0; k < 80; k++) {
        // All 80 nation numbers get the message, but only nations still in play are listed in it.
        int m = newmsg(-1, k, MSG_PLAIN, 0);
        t2msg(m, "%s", "The game has come to an end!\n\n");
        t2msg(m, "%s", "Final Scores\n\n");
        for (int n = 0; n < 80; n++) {
            if (kingdom[n].controller <= 0) continue;
            t2msg(m, "%s of %s %d points\n\n", kingdom[n].godname, nation[n].name, kingdom[n].scores[SCORE_SOVPROVINCES]);
        }
    }
}

// Whether the ability may go to the commander.
static bool fits(int c, int ab)
{
    int u = com[c].unr;
    const monsterrow &m = monster[unit[u].type];
    int n = unit[u].owner;
    switch (ab) {
    case 9: return grw(u, 0) > 0 || ismagic(c);
    case 10: return m.enc != 0;
    case 11: return !(m.mflags & MF_INANIMATE);
    case 102:
        // This nation is refused before the magic paths are looked at, so no path level can make
        // up for it.
        if (n == NECROLORDS) return false;
        return getpathlvl(c, 5) > 0 || getpathlvl(c, 7) > 0 || nationfx(n, LFX_UNDEADGENERAL) > 0;
    case 103: return ismage(c);
    case 104: return getitemfx(c, UFX_EYES, 1) == 0;
    case 105: return !ismagic(c);
    default: return true;
    }
}

int giveheroab(int c)
{
    fatalif(!hascom(c), "giveheroab: bad cnr");
    int ab;
    // Draws again until the ability fits, choosing anew between the common and the rare group each
    // time. Codes that fits does not list suit every commander, so the loop can end.
    do ab = rnd(100) < 5 ? 100 + rnd(7) : 1 + rnd(12);
    while (!fits(c, ab));
    com[c].heroab = int16_t(ab);
    com[c].hlvl = 100;
    // Heroic Toughness makes a living hero whole at once.
    int u = com[c].unr;
    if (ab == 7 && unit[u].hp > 0) {
        int most = getmaxhp(u);
        if (unit[u].hp < most) unit[u].hp = int16_t(most);
    }
    return ab;
}

void host_becomehero()
{
    dbgprint("host: becomehero\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        // Existing heroes grow before new ones are made, so a new hero starts at exactly 100 and
        // first grows at the next call. One who has dropped out of the Hall of Fame keeps his
        // ability but stops growing.
        if (!hascom(c) || com[c].heroab == 0 || !ishero(c)) continue;
        int16_t &l = com[c].hlvl;
        // Growth slows with level: 199 still adds roll(20), 200 adds roll(10) and 300 adds
        // roll(5).
        l = int16_t(l + (l < 200 ? roll(20) : l < 300 ? roll(10) : roll(5)));
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!hascom(c) || unit[com[c].unr].hp <= 0 || !ishero(c) || com[c].heroab != 0) continue;
        const unitrec &u = unit[com[c].unr];
        // Gods and bearers of a unique item never get an ability here, even when they rank high
        // enough.
        if ((u.ben2 & BEN2_GOD) || getitemfx(c, UFX_UNIQUE, 1) > 0) continue;
        giveheroab(c);
    }
}
