/*
 * Gathers what nations see of foreign armies and writes it as scout reports. host_spy goes through
 * the sources one after another, each with its own accuracy, where 0 is exact and higher numbers
 * are vaguer. Each source passes through scoutmsg, which lets only a more exact view replace an
 * earlier one, and then addscoutinfo, which counts the units and composes the text. Between
 * sources of equal accuracy the earlier one wins, so the order of the phases decides whose opening
 * sentence stays.
 */
#include "host/events/spying.h"

#include <cstring>

#include "ai/strength.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/grammar.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/economy.h"
#include "core/rules/unitfx.h"
#include "core/state/ench.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/rules/stealth.h"
#include "core/state/messages.h"

constexpr int CTRL_HUMAN = 1;
constexpr int EN_ASTRALEYE = 15;
constexpr int EN_SCRYA = 36;
constexpr int EN_SCRYB = 37;
constexpr int MAXNBOR = 20;
constexpr int MAXGROUPS = 50;
constexpr int SPECIALSIDE = 24;

namespace {

// While the phase runs, the report of each nation on each province (-1
// none), so that a report is found without a walk over the store.
int16_t known[MAXNATIONS][MAXLANDS];
// Set only while host_spy runs and after known has been filled. Outside that time the table may be
// out of date, and scoutmsg searches with sctmsg instead.
bool listing = false;
// Keeps the warning about a full store to one line per run; host_spy clears it at its start.
bool warnedfull = false;

// Province 0 is left out, as it is the scratch province for staged fights.
bool mapland(int l) { return l >= 1 && l <= nbrlands && l < MAXLANDS; }
// A nation that has only the land or only the castle does not hold all, so a siege is still
// reported to either side.
bool holdsall(int n, int lnr) { return land[lnr].owner == n && land[lnr].castle == n; }
bool human(int n) { return n >= 0 && n < MAXNATIONS && kingdom[n].controller == CTRL_HUMAN; }

int bodycom(int u)
{
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u ? c : -1;
}

const char *tname(int type) { return monster[type].name; }

// A report with its opening sentence (null none).
void report(int n, int lnr, int accuracy, const char *opening)
{
    // The message must be obtained before the opening is written, because scoutmsg empties the
    // text of a report it replaces.
    int m = scoutmsg(n, lnr, accuracy);
    if (m < 0) return;
    if (opening) t2msg(m, "%s", opening);
    addscoutinfo(m, lnr, n, accuracy);
}

// Units are grouped by name, so types with different numbers but the same name fall together. The
// type and unit met first stand for the whole group when size, strength or flight is judged.
struct group {
    const char *name;
    int type, first, count;
};

}  // namespace

int scoutstr(int unr)
{
    const unitrec &u = unit[unr];
    // An ethereal unit with 20 hit points, fear 5 and no awe scores 40 + 50 = 90. If it is a
    // commander with a magic level of 3, 45 more make it 135.
    int hp = u.hp;
    if (u.type >= 0 && u.type < MAXMONSTER && (monster[u.type].mflags & MF_ETHEREAL)) hp *= 2;
    int s = 10 * getunitfx(unr, UFX_FEAR, 1) + 5 * getunitfx(unr, UFX_AWE, 0) + hp;
    int c = bodycom(unr);
    if (c >= 0) s += 15 * getpathlvl(c, PATHS_MAGIC);
    return s;
}

int scoutmsg(int nation, int lnr, int accuracy)
{
    int m = listing ? known[nation][lnr] : sctmsg(nation, lnr);
    if (m >= 0) {
        // Lower is better: a report of accuracy 30 gives way to one of 10, but not to another of
        // 30 or one of 50.
        if (mess[m].value[1] <= accuracy) return -1;
        // The message keeps its number and only its text is cut, so the entry in known stays
        // right.
        mess[m].text[0] = 0;
        mess[m].value[1] = accuracy;
        return m;
    }
    m = newmsg(-1, nation, MSG_SCOUT, lnr);
    if (m < 0) {
        if (!warnedfull) dbgprint("***** Warning: the report store is full; scout reports are lost\n");
        warnedfull = true;
        return -1;
    }
    mess[m].value[1] = accuracy;
    // Noted at once, so that later sources in the same run find this report instead of opening a
    // second one.
    if (listing) known[nation][lnr] = int16_t(m);
    return m;
}

void addscoutinfo(int msg, int lnr, int nation, int accuracy)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "addscoutinfo: bad lnr");
    fatalif(nation < 0 || nation >= MAXNATIONS, "addscoutinfo: bad player");
    const landrec &l = land[lnr];
    const int a = accuracy;
    // The owner of the land sees the side in the castle, anyone else sees the owner. If nation 7
    // owns the land and nation 9 the castle, 7 is told of the units of 9, and 9 of those of 7.
    int seen = l.owner == nation ? l.castle : l.owner;

    // The visible units of the nation seen, grouped by the name of their type.
    group groups[MAXGROUPS];
    int ngroups = 0, n = 0, leader = -1, power = 0;
    forunitsin(lnr, [&](int u) {
        const unitrec &r = unit[u];
        fatalif(r.type < 0, "asi: bad uni type");
        if (r.owner != seen || isstealthy(u) || (r.type < MAXMONSTER && (monster[r.type].mflags & MF_ILLUSION)))
            return;
        n++;
        // Once there are 50 groups, a unit with a new name still counts in n but gets no group, so
        // the sentences about types leave it out.
        int g = 0;
        while (g < ngroups && strcmp(groups[g].name, tname(r.type)) != 0) g++;
        if (g < ngroups) groups[g].count++;
        else if (ngroups < MAXGROUPS) groups[ngroups++] = {tname(r.type), r.type, u, 1};
        int c = bodycom(u);
        if (c < 0) return;
        // The likely leader is the visible commander with the highest strength plus ten per magic
        // level; on a tie the one met first stays.
        int p = unitstr(u) + 10 * getpathlvl(c, PATHS_ALL);
        if (leader < 0 || p > power) leader = c, power = p;
    });
    if (a > 0) {
        // The count is off by up to a per cent either way, then rounded to tens above 10. With 100
        // units and accuracy 50 the result lies between 50 and 150. Whole-number division leaves a
        // single unit at 1, so the accuracies used here cannot make an army vanish.
        n += n * (rnd(200) - 100) * a / 10000;
        if (n > 10) n = (n + 5) / 10 * 10;
    }
    // The report carries the estimated count, not the true one; the picture stays -1 unless a type
    // is chosen below.
    mess[msg].value[2] = n;
    mess[msg].value[3] = -1;

    if (n < 1) {
        t2msg(msg, "The province is free from hostile military units. ");
    } else {
        bool besieged = l.castle != l.owner;
        if (a == 0) t2msg(msg, besieged ? "The besieging army consists of %d units. " : "The province contains %d hostile units. ", n);
        else if (n == 1)
            t2msg(msg, besieged ? "The besieging army seems to contain only one unit. "
                                : "The province seems to contain only one hostile unit. ");
        else t2msg(msg, besieged ? "The besieging army is about %d units large. " : "The province contains about %d hostile units. ", n);

        // What stands out: the main types, a huge one, a powerful being, a flier.
        bool picked[MAXGROUPS] = {};
        // Each further main type needs a larger group: more than 1, 3, 5, 7 and 9 units. With
        // groups of 12, 6 and 3, the first two are taken and the third round stops, as 3 is not
        // above 5.
        int main[5], nmain = 0;
        for (int k = 0; k < 5; k++) {
            int best = -1;
            for (int g = 0; g < ngroups; g++)
                if (!picked[g] && groups[g].count > 2 * k + 1 && (best < 0 || groups[g].count > groups[best].count))
                    best = g;
            if (best < 0) break;
            picked[best] = true;
            main[nmain++] = best;
        }
        // Only sizes above 3 qualify, with 15 per cent per point: size 4 is noticed in 60 per
        // cent, size 7 for certain. The bar rises only when a group is noticed, so a missed giant
        // does not hide a smaller one.
        int huge = -1, largest = 3;
        for (int g = 0; g < ngroups; g++) {
            int size = monster[groups[g].type].size;
            if (size > largest && rnd(100) < size * 15) huge = g, largest = size;
        }
        // A score must pass 100 and is noticed with s in 200: 150 gives 75 per cent, and 200 is
        // certain.
        int strong = -1, highest = 100;
        for (int g = 0; g < ngroups; g++) {
            int s = scoutstr(groups[g].first);
            if (s > highest && rnd(200) < s) strong = g, highest = s;
        }
        // The flier must differ from the two picks above. Numbers help here: three fliers of score
        // 12 are noticed in 36 per cent.
        int flier = -1;
        highest = 1;
        for (int g = 0; g < ngroups; g++) {
            if (g == strong || g == huge) continue;
            int s = scoutstr(groups[g].first);
            if (s > highest && canfly(groups[g].first) && rnd(100) < groups[g].count * s) flier = g, highest = s;
        }
        // The picture follows the order main type, huge one, powerful one; a flier is not used for
        // it.
        mess[msg].value[3] = nmain ? groups[main[0]].type : huge >= 0 ? groups[huge].type : strong >= 0 ? groups[strong].type : -1;

        // Names are compared, not units, so a powerful or flying group with the leader's type name
        // gets no sentence of its own beside his.
        const char *leadertype = leader >= 0 ? tname(unit[com[leader].unr].type) : nullptr;
        auto ofleader = [&](int g) { return g >= 0 && leadertype && strcmp(groups[g].name, leadertype) == 0; };
        auto ismain = [&](int g) {
            for (int i = 0; i < nmain; i++)
                if (main[i] == g) return true;
            return false;
        };
        char plural[PLURALLEN];
        // This n is the estimate, so more than one unit may really be there; groups[0] is then
        // simply the first type met.
        if (n == 1) {
            if (leader >= 0 && ofleader(strong))
                t2msg(msg, "The enemy force appears to consist of only %s the %s. But %s appears to be very powerful none then less. ",
                      com[leader].name, leadertype, com[leader].name);
            else if (ngroups > 0)
                t2msg(msg, "The enemy force appears to consist of a single %s. ", groups[0].name);
        } else {
            if (nmain > 0) t2msg(msg, "The army consists of mainly ");
            for (int i = 0; i < nmain; i++)
                t2msg(msg, "%s%s", pluralname(10, groups[main[i]].name, plural),
                      i == nmain - 1 ? ". " : i == nmain - 2 ? " and " : ", ");
            // A type already listed among the main ones is not told again, and the same holds for
            // the sentences below.
            if (huge >= 0 && !ismain(huge)) {
                int k = groups[huge].count;
                if (k == 1) t2msg(msg, "A huge %s was seen towering over the army. ", groups[huge].name);
                else t2msg(msg, "%d huge %s were seen towering over the army. ", k, pluralname(k, groups[huge].name, plural));
            }
            if (strong >= 0 && !ismain(strong) && strong != huge && !ofleader(strong))
                t2msg(msg, "A %s was also seen in the army, it radiated power. ", groups[strong].name);
            if (flier >= 0 && !ismain(flier) && !ofleader(flier)) {
                int k = groups[flier].count;
                if (k == 1) t2msg(msg, "Sometimes a %s could be seen flying over the army camp. ", groups[flier].name);
                else t2msg(msg, "Several %s could also be seen flying over the army camp. ", pluralname(k, groups[flier].name, plural));
            }
            // The vaguer the view, the less often the leader is named: 29 in 30 at accuracy 0, 19
            // at 10, 9 at 20 and none from 30 on. A leader whose type stood out as powerful is
            // named regardless.
            if (leader >= 0 && (rnd(30) > a || ofleader(strong)))
                t2msg(msg, power > 100 ? "The army appears to be commanded by %s the %s who radiates power. "
                                       : "The army appears to be commanded by %s the %s. ",
                      com[leader].name, leadertype);
        }
    }

    // The limit of 45 keeps the defence from mere neighbours, who look with 50. A besieged
    // province gets no such sentence either.
    if (l.owner != SPECIALSIDE && l.owner != INDEPS && a < 45 && l.owner == l.castle) {
        if (l.defence == 0) t2msg(msg, "The province has not organized any local defence. ");
        else if (l.defence <= 5) t2msg(msg, "The local defence of this province only consists of one officer and a few loyal henchmen. ");
        else if (l.defence <= 19) t2msg(msg, "The local defence of this province appears to be quite well organized. ");
        else t2msg(msg, "The local defence of this province appears to be exceptionally strong and well organized. ");
    }
    // A nation that holds the castle itself is told nothing about the fort. For others the wording
    // depends on whether the castle is under siege.
    if (l.fort > 0 && l.fort < MAXFORT) {
        const char *f = fort[l.fort].name;
        if (l.castle != nation && l.castle != l.owner) t2msg(msg, "The army is besieging a %s. ", f);
        else if (l.castle != nation)
            t2msg(msg, "There is a %s located here. The %s must be sieged and conquered if we are to take full control of this province. ", f, f);
    }
}

void host_spy()
{
    dbgprint("host: spy\n");
    warnedfull = false;
    unitindexscope index;
    // Reports already in the store are entered first, so this run improves them instead of
    // doubling them. If a nation has several on one province, the one with the lowest number is
    // kept.
    for (auto &row : known)
        for (int16_t &m : row) m = -1;
    for (int m = 0; m <= highestmsg && m < MAXMSG; m++) {
        const messrec &r = mess[m];
        if (r.kind != MSG_SCOUT || r.recipient < 0 || r.recipient >= MAXNATIONS) continue;
        if (r.value[0] >= 0 && r.value[0] < MAXLANDS && known[r.recipient][r.value[0]] < 0)
            known[r.recipient][r.value[0]] = int16_t(m);
    }
    listing = true;

    dbgprint("  godeye\n");
    // Only provinces where the nation is sovereign with a strength above 0 are seen, and not those
    // it wholly holds.
    int e = findench(EN_ASTRALEYE, -1, -1);
    if (e >= 0) {
        int n = ench[e].nation;
        if (n >= 0 && n < MAXNATIONS)
            for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
                if (land[lnr].sovnation == n && land[lnr].sovstr > 0 && !holdsall(n, lnr))
                    report(n, lnr, 0, "The Eyes of God looks upon this province.\n\n");
    }

    dbgprint("  priestesses\n");
    for (int n = 0; n < MAXNATIONS; n++) {
        if (nationfx(n, LFX_PRIESTSCRY) <= 0) continue;
        for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++)
            if (land[lnr].sovnation == n && land[lnr].sovstr > 0 && !holdsall(n, lnr))
                report(n, lnr, 40, "The priestesses have scryed upon our enemies.\n\n");
    }

    dbgprint("  neighbour\n");
    // Only human nations get this view. At 50 it is the vaguest source, so it replaces nothing
    // found so far and gives way to the scouts and sieges that follow.
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        int n = land[lnr].owner;
        if (!human(n)) continue;
        for (int i = 0; i < MAXNBOR; i++) {
            int b = geo[lnr].nbor[i];
            // The list of neighbours is read up to its first entry that is no map province;
            // anything after that is ignored.
            if (!mapland(b)) break;
            if (land[b].owner != n) report(n, b, 50, nullptr);
        }
    }

    dbgprint("  scrying\n");
    for (int i = 0; i <= highestench && i < MAXENCH; i++) {
        const enchrec &r = ench[i];
        if (r.id != EN_SCRYA && r.id != EN_SCRYB) continue;
        // The bounds are tested before holdsall, which uses the province as an index.
        if (!mapland(r.lnr) || r.nation < 0 || r.nation >= MAXNATIONS || holdsall(r.nation, r.lnr)) continue;
        report(r.nation, r.lnr, 0, "Scrying has yielded this information.\n\n");
    }

    dbgprint("  scout/spy\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) continue;
        int lnr = unit[u].lnr, n = unit[u].owner;
        if (!mapland(lnr) || !human(n) || holdsall(n, lnr)) continue;
        // Any living commander of a human nation on foreign land reports, with 30, or 10 if he has
        // the spy effect. Only a spy also reports from land his nation owns while another holds
        // the castle.
        bool spy = getitemfx(c, UFX_SPY, 1) > 0;
        if (!spy && land[lnr].owner == n) continue;
        dbgprint("  %s scouting in (%d)%s\n", com[c].name, lnr, land[lnr].name);
        report(n, lnr, spy ? 10 : 30, nullptr);
    }

    dbgprint("  sieging\n");
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        int h = land[lnr].castle;
        // The garrison looks out at the owner of the land, since addscoutinfo shows the owner to
        // anyone else.
        if (human(h) && land[lnr].owner != h) report(h, lnr, 20, nullptr);
    }
    // From here on units and messages may change without known being kept up, so scoutmsg goes
    // back to searching.
    listing = false;
}
