/*
 * Runs the yearless turn phase of the global enchantments: host_ench looks up each enchantment in
 * a fixed order and hands its slot number to the matching step. A step reads the owning nation
 * from the slot, changes provinces or strikes units, and reports the outcome. Steps that strike
 * many units walk them nation by nation through bynation, whose lists are shared by the whole
 * file, and ask stands() again before touching a unit because earlier blows may have changed it.
 * Raids, the arena and the expiry of enchantments follow once the steps are done.
 */
#include "host/magic/globalench.h"

#include <algorithm>
#include <span>
#include <vector>

#include "battle/damage/btlfx.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/getters.h"
#include "core/rules/landquery.h"
#include "core/rules/magicclass.h"
#include "core/rules/population.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/scales.h"
#include "core/state/terrain.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/bodies/ageing.h"
#include "host/magic/arena.h"
#include "host/magic/enchraids.h"
#include "host/driver/host.h"
#include "host/battles/hostbattle.h"
#include "host/magic/sites.h"
#include "host/events/stage.h"
#include "core/state/messages.h"

int16_t arenarequest = 0;

namespace {

constexpr int ENCH_FOULAIR = 10, ENCH_WRATH = 14, ENCH_NEXUS = 19, ENCH_FOREST = 24, ENCH_PURGATORY = 26,
              ENCH_SEAOFICE = 28, ENCH_BURDEN = 29, ENCH_HEALTH = 30, ENCH_HELL = 42, ENCH_LURE = 50,
              ENCH_THETIS = 59, ENCH_STRANDS = 79;
constexpr int VINEMAN = 361, DEVIL = 304;
constexpr int FX_PENETRATION = 161, FX_FEAR = 183;
// The looming hell step tests at most 5 soldiers a turn. The draw limit ends its search when too
// few units qualify.
constexpr int HELLDRAWS = 10000, HELLTAKES = 5;

bool inplay(int n) { return n >= 0 && n < MAXNATIONS && kingdom[n].controller > 0; }
// Serves as a bounds check and also as the loop condition of the province walks, which start at 1.
// Province 0 is not on the map; convert() uses it as a battlefield.
bool onmap(int lnr) { return lnr >= 1 && lnr <= nbrlands && lnr < MAXLANDS; }
// Indexes land directly, so the caller must know that lnr is a valid province. The unit loops test
// onmap first for that reason.
bool insovrant(int lnr, int n) { return land[lnr].sovnation == n && land[lnr].sovstr > 0; }
// Checks the range before reading the unit, so a commander record with a negative body number can
// be passed in.
bool living(int u) { return u >= 0 && u <= highestunit && u < MAXUNITS && unit[u].hp > 0; }
bool undead(int u) { return (monster[unit[u].type].mflags & MF_UNDEAD) != 0; }
// Only the upper end is capped, as callers pass increases: 498 plus 4 gives 500.
int16_t unrestplus(int unrest, int v) { return int16_t(std::min(500, unrest + v)); }

// Opens a new message on each call, so the steps call it once per nation and only when there is
// something to say.
int tell(int nation) { return newmsg(-1, nation, MSG_PLAIN, 0); }

// The living units on the map of each nation that the step may touch, in
// unit order: one pass over the table serves a step's walk nation by
// nation, and the walk visits only those units. The steps take turns with
// the one set of lists.
int picked[MAXUNITS], listed[MAXUNITS];
// The owner of the unit at the same index in picked, as it was when the unit was collected.
int8_t pickedby[MAXUNITS];
// Nation n's units lie in listed from liststart[n] up to, but not including, liststart[n + 1]. The
// extra entry closes the last nation's range.
int liststart[MAXNATIONS + 1];

// A counting sort of units by owner. The object holds no data of its own: of() returns views into
// the shared arrays, so building a second bynation changes what the spans of the first one show.
struct bynation {
    template <class Keep>
    explicit bynation(Keep keep)
    {
        int count[MAXNATIONS] = {}, n = 0;
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
            const unitrec &r = unit[u];
            // The keep test comes last, so a predicate may index land by the unit's province and
            // rely on a living unit with a valid owner.
            if (r.hp <= 0 || r.owner < 0 || r.owner >= MAXNATIONS || !onmap(r.lnr) || !keep(u)) continue;
            picked[n] = u;
            pickedby[n++] = r.owner;
            count[r.owner]++;
        }
        liststart[0] = 0;
        // Running sums: counts of 2, 0 and 3 give starts of 0, 2 and 2, with 5 as the end.
        for (int k = 0; k < MAXNATIONS; k++) liststart[k + 1] = liststart[k] + count[k];
        int at[MAXNATIONS];
        // The fill below advances these positions, so it works on a copy and leaves liststart
        // intact for of(). Filling in picked order keeps each nation's units in unit order.
        std::copy(liststart, liststart + MAXNATIONS, at);
        for (int i = 0; i < n; i++) listed[at[pickedby[i]]++] = picked[i];
    }
    bynation() : bynation([](int) { return true; }) {}
    std::span<const int> of(int nation) const
    {
        return {listed + liststart[nation], size_t(liststart[nation + 1] - liststart[nation])};
    }
};

// The unit still stands for its nation on the map when the walk reaches it.
bool stands(int u, int n) { return unit[u].hp > 0 && unit[u].owner == n && onmap(unit[u].lnr); }

// First searches N's castle provinces for sites with the caster's own paths, then tries every
// enemy mage who stands where insovrant holds for N. The attacks end at once when the caster is
// feebleminded. Each attacked nation gets its own counts, and N gets the sums.
void strands(int e)
{
    dbgprint1("  strands of arcane power\n");
    int N = ench[e].nation, caster = ench[e].unr;
    fatalif(caster < 0 || caster >= MAXUNITS, "strands got no owner");
    int cnr = unit[caster].cnr;
    // The link must hold both ways: the unit names a commander record, and that record names this
    // unit as its body. Otherwise the record may belong to someone else.
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr != caster) {
        // A caster who lost his commander record (an enslaved mage) keeps
        // his enchantments: the strands end with him.
        dbgprint("***** Warning: strands got no com, enchantment %d freed\n", e);
        ench[e].id = 0;
        ench[e].nation = -1;
        return;
    }
    const char *name = com[cnr].name;
    // A is used twice below: whole in the duel against astral mages, and halved, with P added, as
    // the penetration of the blow against the others.
    int A = getpathlvl(cnr, PATH_ASTRAL), P = getitemfx(cnr, FX_PENETRATION, 1);
    int sites = 0;
    if (N >= 0 && N < MAXNATIONS)
        for (int l = 1; onmap(l); l++) {
            if (land[l].castle != N || !insovrant(l, N)) continue;
            for (int p = 0; p <= 8; p++) {
                int L = getpathlvl(cnr, p);
                if (L <= 0) continue;
                // Path level 3 with a roll of 9 makes 12, a level 1 search; 16 is needed for level
                // 2 and 21 for level 3. Below 11 that path finds nothing here.
                int t = L + openroll(10);
                int level = t >= 21 ? 3 : t >= 16 ? 2 : t >= 11 ? 1 : 0;
                if (level > 0) sites += searchsites(N, l, p, level);
            }
        }
    auto feeble = [](int u) { return (unit[u].aff & AFF_FEEBLEMIND) != 0; };
    int mages = 0, killed = 0, feebled = 0;
    // The caster's state is part of both loop conditions. If he is already feebleminded when the
    // step begins, the site search has still been made but no mage is attacked.
    for (int n = 0; n < MAXNATIONS && !feeble(caster); n++) {
        if (n == N || !inplay(n)) continue;
        int attacked = 0, dead = 0, mad = 0;
        for (int c = 0; c <= highestcom && c < MAXCOMS && !feeble(caster); c++) {
            int b = com[c].unr;
            // The order matters: living() bounds b before the unit is read, and onmap bounds the
            // province before insovrant indexes land.
            if (!living(b) || unit[b].owner != n || !onmap(unit[b].lnr) || !insovrant(unit[b].lnr, N)) continue;
            if (!ismage(c)) continue;
            int defence = getmr(b) + openrolls(6, 2);
            // The mage resists on a tie. With a getmr of 12 and a roll of 7 he has 19, so the
            // attack needs a roll of at least 10. Types with mor 50 are exempt and do not count as
            // attacked.
            if (defence >= openrolls(6, 2) + 10 || monster[unit[b].type].mor == 50) continue;
            attacked++;
            int astral = getpathlvl(c, PATH_ASTRAL);
            if (astral <= 0) {
                // A mage for whom this lookup gives nothing either is counted as attacked but
                // comes to no harm.
                if (getpathlvl(c, PATHS_NOBLOOD) > 0) {
                    hitunit(-1, b, 10, 2, 0x21080, A / 2 + P, 4, 0);
                    if (unit[b].hp < 1) dead++;
                }
            } else if (astral + roll(6) > A + roll(6)) {
                // The mage must be strictly better to turn the attack back. Astral 3 with a roll
                // of 4 against A 5 with a roll of 2 is 7 to 7, and the mage loses his mind
                // instead.
                unit[caster].aff |= AFF_FEEBLEMIND;
            } else {
                unit[b].aff |= AFF_FEEBLEMIND;
                mad++;
            }
        }
        // Still reached when the caster has just fallen, since the loop conditions are tested only
        // at the next round. So the nation whose mage beat him gets its report, and with it the
        // extra lines.
        if (attacked > 0) {
            int m = tell(n);
            t2msg(m,
                  "A powerful astral mage has been attacking our troops mentally from a great distance. %d units were "
                  "attacked and of these %d were killed and %d were feeble minded.",
                  attacked, dead, mad);
            if (feeble(caster))
                t2msg(m, "\n\nOne of our highly talented astral mages managed to retaliate at the hostile presence "
                         "and ruin his mind. Hopefully this threat is over now.");
        }
        mages += attacked;
        killed += dead;
        feebled += mad;
    }
    // With no valid nation the attacks have still taken place; only the summary is left out.
    if (N < 0 || N >= MAXNATIONS) return;
    int m = tell(N);
    if (sites == 0 && mages == 0)
        t2msg(m, "%s didn't find any new magic sites or any enemy mages to attack.", name);
    else if (sites == 0)
        t2msg(m,
              "%s found %d enemy mages with the help of his arcane power strands. %d enemy mages were killed and %d "
              "were feeble minded. No new magic sites were found.",
              name, mages, killed, feebled);
    else if (mages == 0)
        t2msg(m, "%s found %d new magic sites with the help of %s arcane power strands. No enemy mages were found.",
              name, sites, hisher(caster));
    else
        t2msg(m,
              "%s found %d new magic sites and %d enemy mages with the help of his arcane power strands. The mages "
              "were mentally attacked by %s, %d were killed and %d were feeble minded.",
              name, sites, mages, name, killed, feebled);
    if (feeble(caster))
        t2msg(m, "\n\nOne of our highly talented astral mages managed to retaliate at the hostile presence and ruin "
                 "his mind. Hopefully this threat is over now.");
}

void wrath(int e)
{
    dbgprint1("  wrath of god\n");
    int W = ench[e].nation;
    bynation all;
    int wounded = 0, dead = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (n == W || !inplay(n)) continue;
        int struck = 0, killed = 0;
        for (int u : all.of(n)) {
            if (!stands(u, n)) continue;
            const landrec &l = land[unit[u].lnr];
            // A flat 2% everywhere, and more where W holds the province: a sovstr of 5 gives 12%.
            int chance = l.sovnation == W ? 2 + 2 * l.sovstr : 2;
            if (rnd(100) >= chance) continue;
            hitunit(-1, u, 8, 2, 0x880, 1, 1, 0);
            // Counts every unit hit, dead or not. The reports take the dead off again, so wounded
            // and killed never overlap.
            struck++;
            if (unit[u].hp < 1) killed++;
        }
        if (struck > 0)
            t2msg(tell(n),
                  "Lightning from a malicious pretender god has been striking our troops. %d units were wounded and "
                  "%d units were killed.",
                  struck - killed, killed);
        wounded += struck - killed;
        dead += killed;
    }
    if (W >= 0 && W < MAXNATIONS) t2msg(tell(W), "The wrath of god has wounded %d heretics and killed %d.", wounded, dead);
}

void lure(int e)
{
    dbgprint1("  lure of the deep\n");
    int L = ench[e].nation;
    // An owner out of range silences only the reports to him; the drowning goes on.
    bool tellL = L >= 0 && L < MAXNATIONS;
    // While either of these two enchantments is found the lure does nothing, and the owner is told
    // why.
    if (findench(ENCH_SEAOFICE, -1, -1) >= 0) {
        if (tellL) t2msg(tell(L), "The Lure of the Deep is of no use as all seas are frozen.");
        return;
    }
    if (findench(ENCH_THETIS, -1, -1) >= 0) {
        if (tellL) t2msg(tell(L), "The Lure of the Deep is of no use as the people lured into the depths do no longer drown.");
        return;
    }
    bynation all([](int u) { return lic(unit[u].lnr) != 0; });
    int drowned = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (n == L || !inplay(n)) continue;
        int lost = 0;
        for (int u : all.of(n)) {
            if (!stands(u, n)) continue;
            const landrec &l = land[unit[u].lnr];
            // In L's provinces a sovstr of 4 already makes 100%. Elsewhere the chance falls from
            // 20% at 0 to nothing at 1, so a foreign sovstr protects the units there.
            int chance = l.sovnation == L ? (l.sovstr + 1) * 20 : 20 - 20 * l.sovstr;
            if (rnd(100) >= chance) continue;
            hitunit(-1, u, 999, 2, 0x1010000, 3, 2, 0);
            // Only units that really died are counted. One that survives the blow appears in no
            // report.
            if (unit[u].hp < 1) lost++;
        }
        if (lost > 0)
            t2msg(tell(n), "Our units have felt the great lure of the sea. %d units have wandered into the depths and died.",
                  lost);
        drowned += lost;
    }
    if (tellL) t2msg(tell(L), "The Lure of the Deep has drowned %d enemy units.", drowned);
}

void nexus(int e)
{
    dbgprint1("  arcane nexus\n");
    int X = ench[e].nation;
    fatalif(X < 0 || X >= MAXKINGDOMS, "host_ench: no one owns nexus");
    // Whole gems only: a ritualpower of 103 gives 25.
    int gems = ritualpower / 4;
    // Summed as an int and clamped before narrowing, so a full treasury stays at 32767 and does
    // not turn negative.
    kingdom[X].treasury[PATH_ASTRAL] = int16_t(std::clamp(kingdom[X].treasury[PATH_ASTRAL] + gems, -32768, 32767));
    t2msg(tell(X), "The Arcane Nexus has absorbed magic power equal to %d astral gems.", gems);
}

void forest(int e)
{
    dbgprint1("  enchanted forest\n");
    int E = ench[e].nation;
    for (int l = 1; onmap(l); l++) {
        if (land[l].owner != E || !insovrant(l, E)) continue;
        // insovrant has made sure that sovstr is positive, which the draw needs. With a sovstr of
        // 6 a draw of 3 and a growth scale of -2 give 5 vinemen; a positive scale lowers the
        // number and can leave none.
        int n = rnd(land[l].sovstr) - land[l].scale[SC_GROWTH];
        if (n > 0) popgang(VINEMAN, -1, n, E, l);
    }
}

void health(int e)
{
    dbgprint1("  gift of health\n");
    int H = ench[e].nation;
    if (H < 0 || H >= MAXNATIONS) return;
    // H's units by province, each in unit order.
    std::vector<std::vector<int>> at(nbrlands + 1);
    // Collected first and healed afterwards, so that the healing runs province by province. The
    // province must be owned by H and also pass insovrant.
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (stands(u, H) && land[unit[u].lnr].owner == H && insovrant(unit[u].lnr, H)) at[unit[u].lnr].push_back(u);
    for (int l = 1; onmap(l); l++)
        for (int u : at[l])
            if (stands(u, H) && unit[u].lnr == l) healaff(u);
}

void purgatory(int e)
{
    dbgprint1("  purgatory\n");
    int P = ench[e].nation;
    bynation all([P](int u) { return undead(u) && land[unit[u].lnr].sovnation == P; });
    int total = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (n == P || !inplay(n)) continue;
        int struck = 0, killed = 0;
        for (int u : all.of(n)) {
            if (!stands(u, n)) continue;
            // Ten percent for each point of sovstr, so 3 gives 30% and from 10 on every undead
            // unit is hit.
            if (rnd(100) >= 10 * land[unit[u].lnr].sovstr) continue;
            hitunit(-1, u, 6, 24, 0x60, 1, 0, 0);
            struck++;
            if (unit[u].hp < 1) killed++;
        }
        if (struck > 0)
            t2msg(tell(n),
                  "Holy fire from a malicious pretender god has been striking our troops. %d unit(s) was wounded and "
                  "%d unit(s) was killed.",
                  struck - killed, killed);
        total += struck;
    }
    // The owner hears nothing when no unit was struck, unlike the wrath step, which reports zeros.
    if (P < 0 || P >= MAXNATIONS || total == 0) return;
    if (total == 1) t2msg(tell(P), "The Purgatory has struck one undead creature.");
    else t2msg(tell(P), "The Purgatory has struck %d undead creatures.", total);
}

// The soldier u of commander c's squad turns on him in a copy of the
// province, led by a new Devil of D.
void convert(int u, int c, int D)
{
    // Both values are taken before the soldier changes sides and place below.
    int lnr = unit[u].lnr, victim = unit[com[c].unr].owner;
    int m1 = stagereport(victim, MSG_BATTLE, 0, lnr);
    t2msg(m1, "%s was the victim of an assassination attempt made by a mad devil worshipper from our own ranks.",
          com[c].name);
    int m2 = stagereport(D, MSG_BATTLE, 0, lnr);
    t2msg(m2, "The looming devils managed to convert an enemy soldier in %s.", land[lnr].name);
    repland(lnr);
    // Either call may yield a negative number. Without a devil the soldier fights alone; without a
    // squad he gets the negative number as his snr and the devil leads nobody.
    int devil = newcom(DEVIL, D);
    int sqd = newsquad(D);
    if (devil >= 0) {
        unit[com[devil].unr].lnr = 0;
        if (sqd >= 0) com[devil].sqd[0] = sqd;
    }
    unit[u].owner = int8_t(D);
    unit[u].snr = sqd;
    unit[u].lnr = 0;
    // Owner and province were written straight into the unit, so the index is declared stale
    // before the moves and the battle that follow.
    staleunitindex();
    // The victim joins the battle in province 0 and is taken back to lnr right after it. This must
    // happen before killand(0) disposes of the copy.
    movetoland(c, lnr, 0, 1);
    int seed = h_b(0, BATTLE_FIELD, 0, lnr);
    movetoland(c, 0, lnr, 1);
    killand(0);
    // Both reports were opened before the battle, when the seed was not yet known, so it is
    // attached to them here.
    stageseed(m1, seed);
    stageseed(m2, seed);
}

void hell(int e)
{
    dbgprint1("  looming hell\n");
    int D = ench[e].nation;
    if (D < 0 || D >= MAXNATIONS) return;
    int taken = 0;
    // The draw needs a positive range, hence the test of highestunit. Unsuitable units cost a draw
    // but not one of the five takes.
    for (int i = 0; i < HELLDRAWS && taken < HELLTAKES && highestunit > 0; i++) {
        int u = rnd(highestunit);
        const unitrec &r = unit[u];
        if (r.hp <= 0 || r.owner == D || !onmap(r.lnr) || !insovrant(r.lnr, D) || undead(u)) continue;
        // Only a soldier whose squad has a commander qualifies, as that commander is the one to be
        // attacked.
        int c = squad2com(r.snr);
        if (c < 0) continue;
        // Counted before the morale test, so a soldier who resists also uses up one of the five.
        taken++;
        int bonus = (getitemfx(c, FX_FEAR, 0) > 0 ? 4 : 0) + ((monster[r.type].mflags & MF_HOLY) ? 1 : 0);
        int s = land[r.lnr].sovstr;
        // He stays loyal on a tie. Morale 10, a bonus of 1 and a roll of 7 make 18; against a roll
        // of 7 and a sovstr of 4 that faces 21, and he is converted.
        if (openrolls(6, 2) + bonus + getmaxmorale(u) >= openrolls(6, 2) + 10 + s) continue;
        convert(u, c, D);
    }
}

void burden(int e)
{
    dbgprint1("  burden of time\n");
    int B = ench[e].nation;
    for (int l = 1; onmap(l); l++) {
        landrec &r = land[l];
        r.unrest = unrestplus(r.unrest, roll(4));
        // One in this many people dies: 50 at growth scale 0, 35 at 3 and 65 at -3. The scale must
        // stay below 10, or the division below breaks.
        int per = 5 * (10 - r.scale[SC_GROWTH]);
        // Rounded up, so a populated province loses at least 1: a pop of 1010 at scale 0 loses 21.
        int lost = r.pop > 0 ? (r.pop + per - 1) / per : 0;
        r.pop = int16_t(r.pop - lost);
        r.corpses[0] = int16_t(std::min(32767, r.corpses[0] + lost));
    }
    bynation all;
    int total = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        // Unlike the strikes above, this one does not skip the owner: B's units age too.
        if (!inplay(n)) continue;
        int suffering = 0, killed = 0;
        for (int u : all.of(n)) {
            if (!stands(u, n)) continue;
            ageunit(u, roll(5 + land[unit[u].lnr].scale[SC_GROWTH]), 0);
            // Asked after the ageing and whether or not the unit survived it, so one unit can
            // count both as suffering and as killed.
            if (oldage(u) > 0) suffering++;
            if (unit[u].hp <= 0) killed++;
        }
        if (suffering > 0) {
            if (killed > 0)
                t2msg(tell(n), "Old age plagues our troops. %d units have suffered badly. %d units were killed.",
                      suffering, killed);
            else
                t2msg(tell(n), "Old age plagues our troops. %d units have suffered badly.", suffering);
        }
        total += suffering;
    }
    if (B < 0 || B >= MAXNATIONS) return;
    if (total == 0) t2msg(tell(B), "People are suffering the Burden of Time.");
    else t2msg(tell(B), "%d units have suffered badly from the Burden of Time.", total);
}

void foulair(int)
{
    dbgprint1("  foul air\n");
    // Works without an owner and without a report, so the slot number is not used.
    for (int l = 1; onmap(l); l++)
        if (!(geo[l].spec & GEO_SEA)) land[l].unrest = unrestplus(land[l].unrest, roll(4));
}

}  // namespace

void host_ench(int turn)
{
    dbgprint("host: enchar\n");
    // The order of the rows is the order in which the enchantments act, and later ones see the
    // units and provinces as the earlier ones left them.
    constexpr struct {
        int id;
        void (*run)(int e);
    } steps[] = {{ENCH_STRANDS, strands}, {ENCH_WRATH, wrath},   {ENCH_LURE, lure},     {ENCH_NEXUS, nexus},
                 {ENCH_FOREST, forest},   {ENCH_HEALTH, health}, {ENCH_PURGATORY, purgatory}, {ENCH_HELL, hell},
                 {ENCH_BURDEN, burden},   {ENCH_FOULAIR, foulair}};
    for (const auto &s : steps) {
        // Looked up just before its step, not all at once, so an enchantment removed by an earlier
        // step no longer runs.
        int e = findench(s.id, -1, -1);
        if (e >= 0) s.run(e);
    }
    // Expiry comes after the steps and the raids, so an enchantment in its last turn still acts.
    // Scheduling comes after deathmatch(), so a match set up here is not fought in the same call.
    enchraids(turn);
    deathmatch();
    endmatchorders();
    expireench();
    schedulematch(turn);
}
