/*
 * Resolves site searching, the naming of prophets, the return of dead or dormant gods and the
 * blood hunt. The search, prophet, rebirth and blood hunt passes pick out commanders by their
 * hostord, while the awakening pass goes by nation and turn number. What must last between turns
 * is kept in the land and kingdom records: the levels searched, the points gathered for a dead
 * god, the countdown to a new prophet. Rebirth and awakening share deadgod and returngod, so both
 * bring a god back to the capital in the same way.
 */
#include "host/magic/sites.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/rules/unitfx.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "battle/damage/btlfx.h"
#include "core/rules/afflict.h"
#include "host/orders/orderrules.h"
#include "core/rules/gemcosts.h"
#include "core/state/messages.h"

constexpr int ORD_SEARCH = 7, ORD_BLOODHUNT = 8, ORD_PROPHET = 10, ORD_CALLGOD = 14;
constexpr uint32_t BEN_PROPHET = 1u << 25;
constexpr int SITE_LAB = 15, SITE_TEMPLE = 16, SITE_FORT = 17;
// Holy levels that must be gathered before a dead god returns; ten callers of level 5 reach it in
// a single pass.
constexpr int CALLGODNEEDS = 50;
constexpr int GEMCAP = 30;

namespace {

bool living(int c)
{
    if (c < 0 || c >= MAXCOMS) return false;
    int u = com[c].unr;
    return u >= 0 && u < MAXUNITS && unit[u].hp > 0;
}

void tellall(const char *text)
{
    for (int n = 0; n < MAXNATIONS; n++) t2msg(newmsg(-1, n, MSG_PLAIN, 0), "%s", text);
}

// Unrest is kept within 0 to 500: 498 plus 6 gives 500, and a negative change stops at 0.
void addunrest(landrec &l, int v) { l.unrest = int16_t(std::clamp(l.unrest + v, 0, 500)); }

}  // namespace

void sitefound(int lnr, int slot)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS || slot < 0 || slot > 3, "sitefound: bad site");
    landrec &l = land[lnr];
    // The mark is set before the site number is checked, so a slot with no valid site is marked
    // too but gives the province nothing.
    l.sitefound[slot] = 1;
    int s = l.site[slot];
    if (s <= 0 || s >= MAXSITE) return;
    for (int i = 0; i < SITEFX; i++) {
        int kind = site[s].fxid[i], v = site[s].fxval[i];
        if (kind == SITE_LAB) l.lab = 1;
        else if (kind == SITE_TEMPLE) l.temple = 1;
        else if (kind == SITE_FORT && l.fort == 0) l.fort = int8_t(v);
    }
}

int searchsites(int nation, int lnr, int path, int level)
{
    fatalif(nation < 0 || nation >= MAXNATIONS || lnr < 0 || lnr >= MAXLANDS || path < 0 || path > 8,
            "searchsites: bad args");
    landrec &l = land[lnr];
    // The recorded level can only rise: a search at 2 after one at 4 leaves the 4 in place.
    l.searched[nation][path] = int8_t(std::max<int>(l.searched[nation][path], level));
    int found = 0;
    // Sites fill the slots from the front; the first empty slot ends the scan.
    for (int i = 0; i < 4 && l.site[i] > 0; i++) {
        int s = l.site[i];
        if (s >= MAXSITE || l.sitefound[i] || site[s].path != path || site[s].level > level) continue;
        sitefound(lnr, i);
        found++;
    }
    return found;
}

void host_se()
{
    dbgprint("host: search\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || com[c].hostord != ORD_SEARCH) continue;
        fatalif(u >= MAXUNITS, "host_se: bad u");
        int n = unit[u].owner, lnr = unit[u].lnr;
        fatalif(n < 0 || n >= MAXKINGDOMS, "host_se: bad p");
        // The dead, those in no valid province and owners beyond the playing nations are passed
        // over, whereas an owner outside the kingdom table stops the program just above.
        if (unit[u].hp <= 0 || lnr <= 0 || lnr >= MAXLANDS || n >= MAXNATIONS) continue;
        landrec &l = land[lnr];
        // All nine paths are recorded at the searcher's own levels, whether or not a site turns
        // up; ritualtarget reads these records to choose its next province.
        for (int p = 0; p < 9; p++)
            l.searched[n][p] = int8_t(std::max(l.searched[n][p], int8_t(getpathlvl(c, p))));
        int found = 0;
        for (int i = 0; i < 4 && l.site[i] > 0; i++) {
            int s = l.site[i];
            // The site's own path decides which of the mage's levels counts, so one search can
            // uncover sites of several paths.
            if (s >= MAXSITE || l.sitefound[i] || site[s].level > getpathlvl(c, site[s].path)) continue;
            sitefound(lnr, i);
            found++;
        }
        int m = newmsg(-1, n, MSG_COM, c);
        if (found >= 2) t2msg(m, "%s has found %d magic sites in %s.", com[c].name, found, l.name);
        else if (found == 1) t2msg(m, "%s has found a magic site in %s.", com[c].name, l.name);
        else
            t2msg(m,
                  "%s has searched %s for magic sites, but none was found.\n\nEither there are no more magic sites "
                  "here, or a more skilled mage is required to reveal them.",
                  com[c].name, l.name);
        rho(c);
    }
}

namespace {

// The form a prophet of the type takes; the type itself when it keeps its form.
int prophetform(int type)
{
    // The old type comes first, the prophet's form second. Several types may share a form, as 85,
    // 86 and 89 share 327.
    static constexpr int16_t table[][2] = {
        {170, 321}, {119, 118}, {87, 121},  {85, 327},  {86, 327},  {89, 327},  {160, 328},
        {177, 328}, {274, 436}, {112, 374}, {202, 415}, {203, 415}, {204, 416}, {311, 382}, {323, 324},
    };
    for (const auto &r : table)
        if (r[0] == type) return r[1];
    return type;
}

void proclaim(int n, int p)
{
    int u = com[p].unr;
    const char *form;
    // Both exalted wordings need a nonzero heroab; the feared one also needs nation 28 or 50 and
    // either a fear effect above 4 or more than 25 kills.
    if (com[p].heroab == 0)
        form = "A proclamation from %s!\n\n%s the %s shall hereby be known as the prophet of %s.";
    else if ((n == 28 || n == 50) && (getitemfx(p, UFX_FEAR, 0) > 4 || com[p].kills > 25))
        form = "A proclamation from %s!\n\n%s the %s, the world's most feared killer of men, shall hereby be known as "
               "the prophet of %s.";
    else
        form = "A proclamation from %s!\n\n%s the %s, the world's most beloved hero, shall hereby be known as the "
               "prophet of %s.";
    for (int k = 0; k < MAXNATIONS; k++)
        t2msg(newmsg(-1, k, MSG_PLAIN, 0), form, nation[n].name, com[p].name, monster[unit[u].type].name,
              kingdom[n].godname);
}

void appoint(int n, int p)
{
    int u = com[p].unr;
    dbgprint("appointing %d as prophet\n", p);
    fatalif(unit[u].hp < 0, "host_app: prophet is dead");
    // The proclamation names the monster type, so it has to go out before the type changes below.
    proclaim(n, p);
    unit[u].ben |= BEN_PROPHET;
    int8_t &holy = com[p].paths[PATH_HOLY];
    // Levels 0 to 2 are lifted to 3, while higher ones gain a single level: 3 becomes 4.
    holy = holy < 3 ? 3 : int8_t(holy + 1);
    kingdom[n].prophet = int16_t(p);
    unit[u].type = int16_t(prophetform(unit[u].type));
    // Hit points are read from the new form, so this must follow the change of type.
    unit[u].hp = monster[unit[u].type].hp;
}

}  // namespace

void host_app()
{
    dbgprint("host: appoint\n");
    int chosen[MAXNATIONS];
    std::fill(chosen, chosen + MAXNATIONS, -1);
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        int u = com[c].unr;
        if (u < 0 || u >= MAXUNITS || com[c].hostord != ORD_PROPHET) continue;
        int n = unit[u].owner;
        if (n < 0 || n >= MAXNATIONS) continue;
        com[c].hostord = 0;
        // With several candidates in one nation the last in commander order wins; the earlier ones
        // have lost their order as well.
        chosen[n] = c;
    }
    for (int n = 0; n < MAXNATIONS; n++) {
        if (chosen[n] >= 0) appoint(n, chosen[n]);
        int16_t &pr = kingdom[n].prophet;
        // A value below -1 is a countdown that rises by one each pass. From -3 it goes to -2, then
        // to -1, where the nation is told it may appoint again; an index of 0 or more is a prophet
        // in office and is left alone.
        if (pr < -1 && ++pr == -1)
            t2msg(newmsg(-1, n, MSG_PLAIN, 0), "The remnants of the dead prophet's power have left this world. You can "
                                               "now appoint a new prophet among your followers.");
    }
}

namespace {

// The nation's god commander whose body is dead, or -1. A god gone for
// good (his commander record free) is no god to call back.
int deadgod(int n, const char *bad)
{
    int g = kingdom[n].king_cnr;
    if (g < 0 || g >= MAXCOMS || com[g].unr < 0) return -1;
    int u = com[g].unr;
    fatalif(u >= MAXUNITS, bad);
    return unit[u].hp <= 0 ? g : -1;
}

// The god's body stands again in the capital, whole.
void returngod(int n, int g)
{
    int u = com[g].unr;
    unit[u].lnr = kingdom[n].capital;
    // The body is given 1 hit point before getmaxhp is called, so that call sees a living unit.
    unit[u].hp = 1;
    unit[u].hp = int16_t(getmaxhp(u));
}

}  // namespace

void host_reb()
{
    dbgprint("host: rebirth\n");
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (!living(c) || com[c].hostord != ORD_CALLGOD) continue;
        int n = unit[com[c].unr].owner;
        fatalif(n < 0 || n >= MAXKINGDOMS, "host_reb: bad p");
        // Points are gathered only while the god is dead, so calling for a living one stores
        // nothing. The cap keeps the sum within 16 bits.
        if (deadgod(n, "host_reb: bad god unr") >= 0)
            kingdom[n].deadgod = int16_t(std::min(kingdom[n].deadgod + getpathlvl(c, PATH_HOLY), 32767));
    }
    // Gods are judged after all callers have added their levels, so commander order does not
    // matter. A total below the need stays in the kingdom record for a later pass.
    for (int n = 0; n < MAXNATIONS; n++) {
        int g = deadgod(n, "host_reb: bad god unr");
        if (g < 0 || kingdom[n].deadgod < CALLGODNEEDS) continue;
        kingdom[n].deadgod = 0;
        returngod(n, g);
        int u = com[g].unr;
        cureaffs(u);
        int para = unitfx(u, UFX_PARALYZED);
        // Adding the negative of the present value takes the paralysis off entirely.
        if (para) addunitfx(u, UFX_PARALYZED, -para, 1);
        // The price of the return is one level in each of paths 0 to 7 that the god has.
        for (int p = 0; p < 8; p++)
            if (com[g].paths[p] > 0) com[g].paths[p]--;
        // The nation's callers are released once the god is back; while the total falls short they
        // keep the order and go on calling.
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
            if (com[c].unr >= 0 && com[c].unr < MAXUNITS && unit[com[c].unr].owner == n &&
                com[c].hostord == ORD_CALLGOD)
                com[c].hostord = 0;
    }
}

void host_awa()
{
    dbgprint("host: awakening\n");
    // The first awakening turn lives in the settings' spare integer.
    int32_t &firstawake = gameinfo.extraint;
    int T = curturn;
    for (int n = 0; n < MAXNATIONS; n++) {
        int ctrl = kingdom[n].controller;
        if (ctrl != 1 && ctrl != 2) continue;
        int g = deadgod(n, "host_awa: bad god unr");
        // A god with awake at 0 or below is not dormant, so his death is left to host_reb.
        if (g < 0 || sovrant[n].awake <= 0) continue;
        char text[MSGTEXTLEN + 1];
        if (sovrant[n].awake == 1) {
            // The draw gives 0 to 3, so turn 10 passes one time in four, turn 11 one in two, and
            // from turn 13 on waking is certain.
            if (T < 10 || T < 10 + rnd(4)) continue;
            // The stored turn makes the general announcement go out once, however many gods wake
            // later.
            if (firstawake == 0) {
                firstawake = T;
                tellall("The dormant Pretender Gods are awakening.");
            }
            t2msg(newmsg(-1, n, MSG_PLAIN, 0), "The entire nation rejoices. %s, %s has awakened.", kingdom[n].godname,
                  sovrant[n].title);
        } else {
            // With a draw of 0 to 14, release is possible from turn 28 and certain from turn 42.
            if (T < 28 || T < 28 + rnd(15)) continue;
            snprintf(text, sizeof text, "%s, %s has broken free.", kingdom[n].godname, sovrant[n].title);
            tellall(text);
        }
        returngod(n, g);
        sovrant[n].awake = 0;
    }
}

namespace {

struct hunter {
    int n, lnr, c;
};

void bloodhunt(int n, int P, const std::vector<int> &cs)
{
    landrec &l = land[P];
    int F = gameinfo.sitefreq;
    int caught = 0, letgo = 0, u = 0;
    for (int c : cs) {
        // Unrest is read afresh for each hunter, so those later in the group face what the earlier
        // ones stirred up. The last reading also picks the closing message.
        u = l.unrest;
        int b = getpathlvl(c, PATH_BLOOD);
        // The item bonus helps only a hunter who has blood skill of his own.
        if (b > 0) b += getitemfx(c, UFX_DOUSE, 1);
        int s = 0;
        // All the tests must pass. Skill 2 passes the first 90 times in 100 and skill 3 cannot
        // fail it; a population of 250 passes the second half the time; unrest of 100 passes the
        // third about three times in four.
        bool hit = rnd(100) < 40 * b + 10 && rnd(500) < l.pop && rnd(400) > u && l.pop > 10;
        if (hit) {
            s = openroll(6) + b;
            // Site frequency shifts the catch around a neutral 40: at 20 the range is 25 / 5, so 0
            // to 4 is taken off, and at 60 the same is added. The range is at least 1 on both
            // sides of 40.
            if (F < 40) s -= rnd((45 - F) / 5);
            else if (F > 40) s += rnd((F - 35) / 5);
        }
        if (hit && s >= 1) {
            // Unrest follows the full catch, before the carrying limit cuts it, so even slaves
            // that are let go anger the province.
            addunrest(l, openroll(3 * s + 4));
            // More than he may carry already: he catches none, never a
            // negative number.
            s = std::clamp(GEMCAP - comgems(c), 0, s);
            // Someone already carrying 28 who finds 5 keeps 2; one with no room left is counted
            // here instead.
            if (s == 0) letgo++;
            else caught += s;
            com[c].gems[PATH_BLOOD] = int8_t(std::min(com[c].gems[PATH_BLOOD] + s, 127));
            // The loss of people is the kept catch divided by five, rounded up: 1 to 5 slaves cost
            // 1, 6 cost 2 and none cost 0.
            l.pop = int16_t(std::max(l.pop - (s + 4) / 5, 0));
        } else {
            addunrest(l, openroll(6) - 1);
        }
    }
    int h = int(cs.size());
    // A lone hunter's report is tied to him, a group's to the province. The group is not empty, so
    // cs[0] exists.
    int m = h == 1 ? newmsg(-1, n, MSG_COM, cs[0]) : newmsg(-1, n, MSG_LAND, P);
    if (caught == 0) {
        if (h == 1) t2msg(m, "%s did not find any suitable blood slaves in %s. ", com[cs[0]].name, l.name);
        else t2msg(m, "Our %d blood hunters did not capture any blood slaves in %s. ", h, l.name);
    } else {
        if (h == 1) t2msg(m, "%s has captured %d good blood slaves in %s. ", com[cs[0]].name, caught, l.name);
        else t2msg(m, "%d blood hunters have captured %d good blood slaves in %s. ", h, caught, l.name);
    }
    if (letgo > 0)
        t2msg(m, "%d of the blood hunters found good blood slaves but couldn't handle any more magic resources and had "
                 "to let them go. ",
              letgo);
    if (u >= 51) {
        t2msg(m, "The slave hunt is facing heavy opposition and the hunting has become very difficult.");
    } else {
        // The order scale is added to the catch: 5 slaves at scale 1 reach the stronger complaint.
        // Below a population of 26 nobody complains.
        int t = caught + l.scale[SC_ORDER];
        if (t >= 6 && l.pop >= 26) t2msg(m, "The province is very upset by the slave hunt and demands it to stop.");
        else if (t >= 2 && l.pop >= 26) t2msg(m, "Many villagers have got quite upset by this slave hunt.");
    }
}

}  // namespace

void host_b()
{
    dbgprint("host: blood\n");
    fatalif(nbrlands >= MAXLANDS, "host_b: bad lnr");
    // The hunters, by nation and province, each group in commander order.
    std::vector<hunter> hs;
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        if (com[c].hostord != ORD_BLOODHUNT || !living(c)) continue;
        const unitrec &b = unit[com[c].unr];
        if (b.owner < 0 || b.owner >= MAXNATIONS || b.lnr < 1 || b.lnr > nbrlands) continue;
        // Hunting works only in a province the hunter's own nation owns.
        if (land[b.lnr].owner != b.owner) continue;
        hs.push_back({b.owner, b.lnr, c});
    }
    // A stable sort keeps commander order inside a group, which matters because each hunter
    // changes the unrest and population the next one meets.
    std::stable_sort(hs.begin(), hs.end(),
                     [](const hunter &a, const hunter &b) { return a.n != b.n ? a.n < b.n : a.lnr < b.lnr; });
    std::vector<int> group;
    for (size_t i = 0; i < hs.size();) {
        size_t j = i;
        group.clear();
        while (j < hs.size() && hs[j].n == hs[i].n && hs[j].lnr == hs[i].lnr) group.push_back(hs[j++].c);
        bloodhunt(hs[i].n, hs[i].lnr, group);
        // The next round starts after the whole group, so a province is handled once per nation.
        i = j;
    }
}
