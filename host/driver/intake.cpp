#include "host/driver/intake.h"

#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/files.h"
#include "core/base/settings.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/nation.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/ordersfile.h"
#include "core/rules/building.h"
#include "core/rules/getters.h"
#include "core/state/ench.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "core/base/okmsg.h"
#include "host/orders/moverules.h"
#include "host/orders/orderrules.h"
#include "core/state/progress.h"
#include "core/state/messages.h"

int16_t played[80];

constexpr int CTRL_HUMAN = 1;
constexpr int CTRL_COMPUTER = 2;
constexpr int MINORDERSFILE = 10;  // a header alone is longer
constexpr int MAXRESERVE = 32767;  // gems an order may hold back, as a treasury can
constexpr int MAXGOLDGIFT = 10000000;

static const char *nname(int n) { return nation[n].name; }

// A report from the host to the nation; the text is never a format.
static void tell(int n, const char *text)
{
    int m = newmsg(-1, n, MSG_PLAIN, 0);
    t2msg(m, "%s", text);
}

// A note for whoever runs the host, which goes away by itself.
static void note(const char *fmt, const char *name)
{
    SetMsgTimeout(20);
    char text[300];
    snprintf(text, sizeof text, fmt, name);
    OkMsg("%s", text);
}

static const char *const CORRUPTED =
    "Corrupted 2h file\n\nYour 2h file containing all your orders was corrupted. Your orders have not been executed.";

static void corrupted(int n)
{
    note("2h file for %s is corrupted!", nname(n));
    tell(n, CORRUPTED);
}

// The ends of the content tables, found once for each file read.
static int itemlimit = 0, spelllimit = 0, typelimit = 0;

static void findlimits()
{
    itemlimit = itemend();
    spelllimit = countspells();
    typelimit = monsterend();
}

static int validitem(int it) { return it > 0 && it < itemlimit && item[it].constlevel < ITEMUNUSED; }
static int validspell(int s) { return s > 0 && s < spelllimit; }
static int validtype(int m) { return m >= 0 && m < typelimit && monster[m].name[0]; }
static int validland(int l) { return l >= 1 && l <= nbrlands; }
static int gemamount(int v) { return v >= 0 && v <= MAXRESERVE; }

static int checkorder1(int cnr);
static bool ownscom(int n, int c);
static bool carried(int n, int c);

// Whether the order's arguments lie within their tables; why not, if not.
static const char *badorder(const comrec &c)
{
    switch (c.hostord) {
    case 0: case 3: case 4: case 6: case 7: case 8: case 10: case 12: case 14: case 16: case 17:
    case 18: case 19: case 21: case 22: case 23: case 24: case 25: case 26: case 27:
    case 30: case 31: case 32: case 33: case 34: case 43: case 44: case 45: case 48: case 49:
    case 51: case 54: case 55: case 56: case 57: case 58: case 61:
        return nullptr;
    case 1: case 46: case 47:
        return validland(c.hosta1) ? nullptr : "no such destination";
    case 2:
        return c.hosta1 <= 0 || validland(c.hosta1) ? nullptr : "no such destination";
    case 5:
        return c.hosta1 >= 0 && c.hosta1 <= 7 ? nullptr : "no such path";
    case 9: case 60:
        if (!validspell(c.hosta1)) return "no such spell";
        if (!gemamount(c.hosta2)) return "gems that cannot be";
        // Gems of its path are held back for it every month.
        if (c.hostord == 60 && (spell[c.hosta1].path[0] < 0 || spell[c.hosta1].path[0] > 7))
            return "a spell without gems";
        // The promotion ritual aims at a unit, the dispel at an entry of
        // the enchantment list, the wish holds what is wished for (its
        // grant checks the rest); the others aim at a province.
        if (spell[c.hosta1].effect == 10025)
            return c.hosta3 >= 10000 && c.hosta3 <= 10018 ? nullptr : "no such wish";
        if (spell[c.hosta1].effect == 10039) return c.hosta3 >= 0 && c.hosta3 < MAXUNITS ? nullptr : "no such unit";
        if (spell[c.hosta1].effect == 10030)
            return c.hosta3 >= 0 && c.hosta3 < MAXENCH ? nullptr : "no such enchantment";
        return c.hosta3 <= 0 || validland(c.hosta3) ? nullptr : "no such target";
    case 11:
        if (!validitem(c.hosta1)) return "no such item";
        return gemamount(c.hosta2) && gemamount(c.hosta3) ? nullptr : "gems that cannot be";
    case 15:
        return gemamount(c.hosta2) ? nullptr : "gems that cannot be";
    case 20:
        return c.hosta1 >= 1 && c.hosta1 <= 100 ? nullptr : "no such fort";
    case 50:
        if (c.hosta1 < 0 || c.hosta1 > 3) return "no such site";
        return c.hosta2 <= 0 || validland(c.hosta2) ? nullptr : "no such target";
    case 62:
        return c.hosta1 >= 0 ? nullptr : "no such stage";
    default:
        return "no such order";
    }
}

int checkorder(int cnr)
{
    findlimits();
    return checkorder1(cnr);
}

static void cancelorder(int cnr, const char *why)
{
    comrec &c = com[cnr];
    dbgprint("***** Warning: order %d of commander %d cancelled (%s)\n", c.hostord, cnr, why);
    c.hostord = 0;
    c.hosta1 = c.hosta2 = c.hosta3 = c.hosta4 = 0;
}

static int checkorder1(int cnr)
{
    const char *why = badorder(com[cnr]);
    if (!why) return 0;
    cancelorder(cnr, why);
    return 1;
}

// Whether the screens could have given the order where the army stands: a
// destination the movement rules let it reach, an attack on the province it
// stands in, the fortress its nation builds there.
static const char *unplaced(int cnr)
{
    comrec &c = com[cnr];
    int n = unit[c.unr].owner, here = unit[c.unr].lnr;
    switch (c.hostord) {
    case 1: case 46:
        return mapmove(cnr, c.hosta1) ? nullptr : "a destination the army cannot reach";
    case 2:
        return c.hosta1 <= 0 || c.hosta1 == here || mapmove(cnr, c.hosta1) ? nullptr
                                                                          : "a destination the army cannot reach";
    case 47:
        return c.hosta1 == here ? nullptr : "an attack away from the commander's province";
    case 20: {
        if (!validland(here)) return "a fortress off the map";
        const landrec &l = land[here];
        bool begun = l.fort < 0 && c.hosta1 == l.fortbuild;
        bool fresh = l.fort == 0 && c.hosta1 == forttype(n, here);
        return begun || fresh ? nullptr : "a fortress the nation does not build there";
    }
    default:
        return nullptr;
    }
}

int checkplace(int cnr)
{
    const char *why = unplaced(cnr);
    if (!why) return 0;
    cancelorder(cnr, why);
    return 1;
}

// Commanders ordered into magic sites: each needs a site he may enter,
// and the first one ordered into a site keeps it.
static void checksites(int n)
{
    static int entering[MAXCOMS];
    int k = 0;
    for (int c = 0; c <= highestcom; c++)
        if (carried(n, c) && com[c].hostord == 50) {
            entering[k++] = c;
            com[c].hostord = 0;
        }
    for (int i = 0; i < k; i++) {
        int c = entering[i];
        bool may = ces(c, com[c].hosta1) == 1;
        com[c].hostord = 50;
        if (!may) cancelorder(c, "a site the commander cannot enter");
    }
}

// A commander with a living body of the nation.
static bool ownscom(int n, int c)
{
    if (comfree(c) || com[c].unr >= MAXUNITS) return false;
    const unitrec &u = unit[com[c].unr];
    return u.hp > 0 && u.owner == n;
}

// A commander whose record the nation's file may carry: his body is the
// nation's unit, alive or not, as the orders reader takes it. Every check
// walks these.
static bool carried(int n, int c)
{
    if (comfree(c) || com[c].unr < 0 || com[c].unr >= MAXUNITS) return false;
    return unit[com[c].unr].owner == n;
}

// What the nation held before its orders were read: the items of its
// commanders and its store, its provinces' defence, and the gems and
// orders of its dead commanders.
struct deadrec {
    int8_t gems[9];
    int8_t hostord;
    int32_t hosta1, hosta2, hosta3, hosta4;
};
static int16_t olditems[MAXCOMS][8];
static deadrec olddead[MAXCOMS];
static int16_t oldstore[50];
static int8_t olddefence[MAXLANDS];
static int16_t held[MAXITEM];

static deadrec deadof(const comrec &c)
{
    deadrec d{};
    memcpy(d.gems, c.gems, sizeof d.gems);
    d.hostord = c.hostord;
    d.hosta1 = c.hosta1;
    d.hosta2 = c.hosta2;
    d.hosta3 = c.hosta3;
    d.hosta4 = c.hosta4;
    return d;
}

static void remember(int n)
{
    memset(held, 0, sizeof held);
    for (int c = 0; c <= highestcom; c++) {
        if (!carried(n, c)) continue;
        memcpy(olditems[c], com[c].items, sizeof olditems[c]);
        olddead[c] = deadof(com[c]);
        for (int16_t it : com[c].items)
            if (validitem(it)) held[it]++;
    }
    memcpy(oldstore, kingdom[n].store, sizeof oldstore);
    for (int16_t it : oldstore)
        if (validitem(it)) held[it]++;
    for (int l = 1; l <= nbrlands; l++) olddefence[l] = land[l].defence;
}

static void dropmsg(int n, int s, const char *why)
{
    dbgprint("***** Warning: message %d of nation %d dropped (%s)\n", s, n, why);
    pmess[n][s].target = -1;
}

// Items only move between the nation's commanders, its store and its
// gifts: none may appear. Otherwise they stay where the world had them, as
// they do when the file moved items to or from a dead commander.
static void checkitems(int n, bool dead)
{
    static int16_t left[MAXITEM];
    memcpy(left, held, sizeof left);
    for (int s = 0; s < NPMESS; s++) {
        pmessrec &p = pmess[n][s];
        if (p.target == -1 || p.type != PM_ITEM) continue;
        if (!validitem(p.amount) || left[p.amount] <= 0) dropmsg(n, s, "an item the nation did not hold");
        else left[p.amount]--;
    }
    bool appeared = false;
    for (int c = 0; c <= highestcom; c++) {
        if (!carried(n, c)) continue;
        for (int16_t &it : com[c].items) {
            if (it != 0 && !validitem(it)) it = 0;
            if (it != 0 && left[it]-- <= 0) appeared = true;
        }
    }
    for (int16_t &it : kingdom[n].store) {
        if (it > 0 && !validitem(it)) it = -1;
        if (it > 0 && left[it]-- <= 0) appeared = true;
    }
    if (!appeared && !dead) return;
    if (appeared) dbgprint("***** Warning: nation %d: items would appear; they stay where they were\n", n);
    for (int c = 0; c <= highestcom; c++)
        if (carried(n, c)) memcpy(com[c].items, olditems[c], sizeof olditems[c]);
    memcpy(kingdom[n].store, oldstore, sizeof oldstore);
    for (int s = 0; s < NPMESS; s++)
        if (pmess[n][s].target != -1 && pmess[n][s].type == PM_ITEM)
            dropmsg(n, s, appeared ? "items would appear" : "items of a dead commander");
}

static void checkmessages(int n)
{
    for (int s = 0; s < NPMESS; s++) {
        pmessrec &p = pmess[n][s];
        if (p.target == -1) continue;
        if (p.target != -2 && (p.target < 0 || p.target >= 80)) {
            dropmsg(n, s, "no such nation");
            continue;
        }
        bool goods = p.type == PM_GOLD || p.type == PM_ITEM || (p.type >= PM_GEMS && p.type <= PM_SLAVES);
        if (p.type != PM_TEXT && !goods) dropmsg(n, s, "no such kind");
        // Only letters go to every nation at once: a gift would reach each.
        else if (goods && p.target == -2) dropmsg(n, s, "a gift to every nation");
        else if (goods && p.amount <= 0) dropmsg(n, s, "a gift of nothing");
        else if (goods && p.type != PM_ITEM && p.amount > (p.type == PM_GOLD ? MAXGOLDGIFT : MAXRESERVE))
            dropmsg(n, s, "more than a treasury holds");
    }
}

static void checkland(int n, int l)
{
    landrec &r = land[l];
    if (r.tax < 0 || r.tax > 200) {
        dbgprint("***** Warning: tax %d of province %d set within 0..200\n", r.tax, l);
        r.tax = int16_t(r.tax < 0 ? 0 : 200);
    }
    int most = olddefence[l] > 125 ? olddefence[l] : 125;
    if (r.defence > most || r.defence < olddefence[l]) {
        dbgprint("***** Warning: defence %d of province %d set within %d..%d\n", r.defence, l, olddefence[l], most);
        r.defence = int8_t(r.defence > most ? most : olddefence[l]);
    }
    if (r.nuque < 0) r.nuque = 0;
    int k = 0;
    for (int i = 0; i < r.nuque; i++) {
        if (validtype(r.uque[i])) r.uque[k++] = r.uque[i];
        else dbgprint("***** Warning: queued unit type %d of province %d dropped\n", r.uque[i], l);
    }
    r.nuque = int16_t(k);
    if (r.ncque < 0 || r.ncque > 1 || (r.ncque > 0 && !validtype(r.cque))) {
        dbgprint("***** Warning: commander queue of province %d emptied\n", l);
        r.ncque = 0;
    }
}

// Holdings below zero would let wealth move unseen by the wealth check.
static void checkholdings(int n)
{
    kingdomrec &k = kingdom[n];
    for (int16_t &t : k.treasury)
        if (t < 0) t = 0;
    for (int16_t &b : k.bid)
        if (b < 0) b = 0;
    for (int c = 0; c <= highestcom; c++)
        if (carried(n, c))
            for (int8_t &g : com[c].gems)
                if (g < 0) g = 0;
}

// A dead commander does nothing and is shown on no screen: his record
// takes no new item, gem or order, whatever the file says.
static bool checkdead(int n)
{
    bool moved = false;
    for (int c = 0; c <= highestcom; c++) {
        if (!carried(n, c) || ownscom(n, c)) continue;
        comrec &r = com[c];
        const deadrec &d = olddead[c];
        bool same = !memcmp(olditems[c], r.items, sizeof olditems[c]) && !memcmp(r.gems, d.gems, sizeof d.gems) &&
                    r.hostord == d.hostord && r.hosta1 == d.hosta1 && r.hosta2 == d.hosta2 &&
                    r.hosta3 == d.hosta3 && r.hosta4 == d.hosta4;
        if (same) continue;
        moved = moved || memcmp(olditems[c], r.items, sizeof olditems[c]) != 0;
        dbgprint("***** Warning: commander %d of nation %d is dead: his items, gems and order stay as they were\n", c,
                 n);
        memcpy(r.items, olditems[c], sizeof olditems[c]);
        memcpy(r.gems, d.gems, sizeof r.gems);
        r.hostord = d.hostord;
        r.hosta1 = d.hosta1;
        r.hosta2 = d.hosta2;
        r.hosta3 = d.hosta3;
        r.hosta4 = d.hosta4;
    }
    return moved;
}

// What the screens could not have made is undone, with a warning line each.
static void checkmerged(int n)
{
    unitindexscope index;
    noquestions quiet;
    bool dead = checkdead(n);
    for (int c = 0; c <= highestcom; c++)
        if (carried(n, c) && !checkorder1(c)) checkplace(c);
    checksites(n);
    for (int l = 1; l <= nbrlands; l++)
        if (land[l].owner == n) checkland(n, l);
    checkholdings(n);
    checkmessages(n);
    checkitems(n, dead);
}

// The three ways a file may not be there for this turn.
static void stale(int n, bool computer, const char *why, const char *text)
{
    char line[200];
    snprintf(line, sizeof line, why, nname(n));
    dbgprint("%s", line);
    if (!computer) tell(n, text);
}

int readorders(const char *gname, int gnumber, int n)
{
    bool computer = kingdom[n].controller == CTRL_COMPUTER;
    char path[PATHLEN];
    gamefilepath(path, sizeof path, gname, 0, n);

    // A header is longer than this: such a file is too short to be anything.
    if (fileexists("%s", path) && filesize("%s", path) < MINORDERSFILE) {
        note("%s's 2h file is too short and will not be used", nname(n));
        tell(n, "Stale Turn\n\nYour 2h file was too short and could not be used. You have not given any new orders "
                "this last turn.");
        return 0;
    }

    int fturn = 0;
    char pass[PASSLEN] = "";
    FILE *f = readplayerheader(gname, gnumber, curturn, 0, n, &fturn, pass, nullptr, nullptr);
    if (!f && rfhstatus == -3) {
        dbgprint("***** Warning: %s's 2h file: %s\n", nname(n), rfhfault);
        corrupted(n);
        return 0;
    }
    if (!f) {
        dbgprint("failed reading 2h file from %d, error %d\n", n, rfhstatus);
        if (rfhstatus == -2) {
            stale(n, computer, "%s's 2h file was from another saved game\n",
                  "Stale Turn\n\nYour 2h file was from another saved game. You have not given any new orders this "
                  "last turn.");
            return 0;
        }
        int anyturn = -1;
        FILE *g = readplayerheader(gname, gnumber, -1, 0, n, &anyturn, nullptr, nullptr, nullptr);
        if (g) fclose(g);
        if (!g || anyturn == curturn)
            stale(n, computer, "%s's 2h file was not found\n",
                  "Stale Turn\n\nYou had no 2h file. You have not given any new orders this last turn.");
        else
            stale(n, computer, "%s's 2h file is too old\n",
                  "Stale Turn\n\nYour 2h file was too old. You have not given any new orders this last turn.");
        return 0;
    }

    if (nationpass[n][0] && strcmp(pass, nationpass[n]) != 0) {
        fclose(f);
        note("%s's 2h file has an incorrect password and will not be used", nname(n));
        char text[400];
        snprintf(text, sizeof text,
                 "Stale Turn\n\nYour 2h file had an incorrect password (%s). You have not given any new orders this "
                 "last turn.",
                 pass);
        tell(n, text);
        return 0;
    }
    fclose(f);
    if (!checkcrc(path)) {
        corrupted(n);
        return 0;
    }

    // The file may have changed since it was checked: it is damaged then.
    f = readplayerheader(gname, gnumber, curturn, 0, n, &fturn, pass, nullptr, nullptr);
    if (!f) {
        dbgprint("***** Warning: %s's 2h file changed while it was read\n", nname(n));
        corrupted(n);
        return 0;
    }
    findlimits();
    remember(n);
    int taken = get2hdata(n, f, 0);
    fclose(f);
    if (!taken) {
        dbgprint("***** Warning: %s\n", refused2h);
        corrupted(n);
        return 0;
    }
    checkmerged(n);
    played[n] = 1;
    return 1;
}

void readallorders(const char *gname, int gnumber)
{
    memset(played, 0, sizeof played);
    for (int n = 0; n < 80; n++) {
        int ctrl = kingdom[n].controller;
        if (ctrl != CTRL_HUMAN && !(ctrl == CTRL_COMPUTER && settings.comptrn)) continue;
        readorders(gname, gnumber, n);
        progress("Loading 2h files");
    }
}
