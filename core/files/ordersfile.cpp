#include "core/files/ordersfile.h"

#include <cstdarg>
#include <cstdlib>
#include <vector>

#include <cstring>

#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/files/fileheader.h"
#include "core/content/monster.h"
#include "core/files/formwalk.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/files/records.h"
#include "core/rules/create.h"
#include "core/files/sections.h"
#include "core/base/str.h"
#include "core/state/units.h"
#include "core/state/messages.h"

char refused2h[300];

// Far more than every province, unit and commander of one nation take.
constexpr size_t MAXORDERSBODY = 64u << 20;

static bool plays(int n)
{
    int ctrl = kingdom[n].controller;
    return ctrl > 0 || ctrl == -2;
}

static bool ownsunit(int n, int u) { return u >= 0 && u <= highestunit && unit[u].owner == n && unit[u].hp > 0; }

// The commander's body is the nation's unit, alive or not.
static bool ownscom(int n, int c)
{
    if (c < 0 || c > highestcom) return false;
    int own = com[c].unr;
    return own >= 0 && own < MAXUNITS && unit[own].owner == n;
}

void put2hdata(int n, FILE *f)
{
    fatalif(n < 0 || n >= MAXNATIONS, "put2hdata: bad knr");
    if (!plays(n)) return;
    putsection(f, 1, nbrlands, [n](int l) { return land[l].owner == n; }, [f](int i) { put_land(i, f); });
    putsection(f, n, n, [](int) { return true; }, [f](int i) {
        put_kingdom(i, f);
        put_spellstuff(i, f);
    });
    putsection(f, 0, highestunit, [n](int u) { return ownsunit(n, u); }, [f](int i) { put_unit(i, f); });
    putsection(f, 0, highestcom, [n](int c) { return ownscom(n, c); }, [f](int i) { put_com(i, f); });
    putsection(f, 0, NPMESS - 1, [n](int s) { return pmess[n][s].target != -1; },
               [f, n](int s) { put_pmess(n, s, f); });
    writeint(BODYCHECK, f);
}

static bool ownsquad(int n, int sqd) { return sqd == -1 || (sqd >= n * SQUADSPERNATION && sqd < (n + 1) * SQUADSPERNATION); }

// What the turn screens change of each record; the rest of it stays as the
// loaded game has it, whatever the file says.
static void takeland(landrec &w, const landrec &f)
{
    w.tax = f.tax;
    // The tax box's automatic rate is the one flag a player sets; the rest
    // of the word (victory points among them) is the world's.
    w.flags = int16_t((w.flags & ~LAND_AUTOTAX) | (f.flags & LAND_AUTOTAX));
    w.defence = f.defence;
    w.cque = f.cque;
    w.ncque = f.ncque;
    w.nuque = f.nuque;
    memcpy(w.uque, f.uque, sizeof w.uque);
}

static void takekingdom(kingdomrec &w, const kingdomrec &f)
{
    w.gold = f.gold;
    memcpy(w.treasury, f.treasury, sizeof w.treasury);
    memcpy(w.store, f.store, sizeof w.store);
    w.mapfilter = f.mapfilter;
    memcpy(w.bid, f.bid, sizeof w.bid);
    memcpy(w.bidlnr, f.bidlnr, sizeof w.bidlnr);
    memcpy(w.armymem, f.armymem, sizeof w.armymem);
    // A player may hand the nation to the computer from the Settings, and
    // only that: the other way, or any other controller, stays the host's.
    if (w.controller == 1 && f.controller == 2) {
        if (f.ailevel >= 1 && f.ailevel <= 5 && f.aggression >= 0 && f.aggression <= 3) {
            w.controller = 2;
            w.ailevel = f.ailevel;
            w.aggression = f.aggression;
        } else {
            dbgprint("***** Warning: the nation asks for a computer player of level %d, type %d: it stays human\n",
                     f.ailevel, f.aggression);
        }
    }
}

int renamerefusal(int n, int c)
{
    if (!(gameinfo.options & OPT_RENAMING)) return RENAME_OFF;
    if (n < 0 || n >= MAXKINGDOMS || c < 0 || c >= MAXCOMS || com[c].unr < 0 || com[c].unr >= MAXUNITS)
        return RENAME_NOCOM;
    if (kingdom[n].king_cnr == c) return RENAME_GOD;
    if (kingdom[n].prophet == c) return RENAME_PROPHET;
    if (com[c].heroab != 0 || ishero(c)) return RENAME_FAMOUS;
    if (unit[com[c].unr].home == -2) return RENAME_MERCENARY;
    return RENAME_OK;
}

static void takecom(int n, int c, comrec &w, const comrec &f)
{
    // w is still the world's record: com[c] as the rule reads it.
    if (renamerefusal(n, c) == RENAME_OK) memcpy(w.name, f.name, sizeof w.name);
    for (int k = 0; k < 5; k++)
        if (ownsquad(n, f.sqd[k])) w.sqd[k] = f.sqd[k];
    memcpy(w.items, f.items, sizeof w.items);
    w.hostord = f.hostord;
    w.hosta1 = f.hosta1;
    w.hosta2 = f.hosta2;
    w.hosta3 = f.hosta3;
    w.hosta4 = f.hosta4;
    memcpy(w.script, f.script, sizeof w.script);
    w.armynr = f.armynr;
    memcpy(w.gems, f.gems, sizeof w.gems);
    memcpy(w.sqdxpos, f.sqdxpos, sizeof w.sqdxpos);
    memcpy(w.sqdypos, f.sqdypos, sizeof w.sqdypos);
    memcpy(w.sqdord, f.sqdord, sizeof w.sqdord);
    memcpy(w.sqdtarg, f.sqdtarg, sizeof w.sqdtarg);
    w.cxpos = f.cxpos;
    w.cypos = f.cypos;
    w.cord = f.cord;
    w.ctarg = f.ctarg;
}

// Why the orders are refused; always false.
static bool refuse(int n, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
static bool refuse(int n, const char *fmt, ...)
{
    char why[200];
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(why, sizeof why, fmt, ap);
    va_end(ap);
    snprintf(refused2h, sizeof refused2h, "The orders of nation %d are refused: %s", n, why);
    return false;
}

// The sections of a body: (index, record) pairs up to -1. each(i) judges
// and walks one record and returns false to stop.
template <class Each>
static bool walksection(formwalk &w, Each each)
{
    for (;;) {
        int i = w.i32();
        if (!w.ok()) return false;
        if (i == SECTIONEND) return true;
        if (!each(i)) return false;
        if (!w.ok()) return false;
    }
}

// Walks the whole body and judges every record against the loaded game.
static bool check2h(int n, formwalk &w)
{
    bool fine = walksection(w, [&](int l) {
        if (l < 1 || l > nbrlands) return refuse(n, "province %d is not on the map", l);
        if (land[l].owner != n) return refuse(n, "province %d is not the nation's", l);
        int owner = w.land();
        if (w.ok() && owner != n) return refuse(n, "province %d would go to nation %d", l, owner);
        return true;
    });
    fine = fine && walksection(w, [&](int k) {
        if (k != n) return refuse(n, "it holds the kingdom of nation %d", k);
        w.kingdom();
        w.splstf();
        return true;
    });
    fine = fine && walksection(w, [&](int u) {
        if (!ownsunit(n, u)) return refuse(n, "unit %d is not the nation's", u);
        int type = 0;
        int owner = w.unit(&type);
        if (w.ok() && owner != n) return refuse(n, "unit %d would go to nation %d", u, owner);
        // The type is not taken from the file, but a file that names one
        // outside the table is no honest file.
        if (w.ok() && (type < 0 || type >= MAXMONSTER)) return refuse(n, "unit %d is of type %d, which does not exist", u, type);
        return true;
    });
    fine = fine && walksection(w, [&](int c) {
        if (!ownscom(n, c)) return refuse(n, "commander %d is not the nation's", c);
        int own = w.com();
        if (w.ok() && own != com[c].unr) return refuse(n, "commander %d would take unit %d as body", c, own);
        return true;
    });
    fine = fine && walksection(w, [&](int s) {
        if (s < 0 || s >= NPMESS) return refuse(n, "message slot %d cannot be", s);
        w.pmess();
        return true;
    });
    if (fine && w.i32() != BODYCHECK && w.ok()) return refuse(n, "get2hdata: bad CHECK");
    if (!w.ok()) return refuse(n, "the file is damaged (%s)", w.err);
    return fine;
}

// The rest of the file into body, judged whole against the loaded game.
static bool readbody(int n, FILE *f, std::vector<uint8_t> &body)
{
    refused2h[0] = 0;
    uint8_t chunk[65536];
    size_t got;
    bool toolong = false;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0 && !toolong) {
        body.insert(body.end(), chunk, chunk + got);
        toolong = body.size() > MAXORDERSBODY;
    }
    formwalk w(body.data(), long(body.size()), fileversion);
    return n < 0 || n >= MAXNATIONS ? refuse(n, "no such nation")
           : toolong                ? refuse(n, "the file is longer than any orders can be")
                                    : check2h(n, w);
}

int check2hdata(int n, FILE *f)
{
    std::vector<uint8_t> body;
    return readbody(n, f, body) ? 1 : 0;
}

int get2hdata(int n, FILE *f, int keep)
{
    dbgprint("get 2h data for player %d\n", n);
    std::vector<uint8_t> body;
    bool fine = readbody(n, f, body);
    FILE *m = fine ? fmemopen(body.data(), body.size(), "rb") : nullptr;
    if (fine && !m) fine = refuse(n, "out of memory");
    if (!fine) {
        dbgprint("%s\n", refused2h);
        return 0;
    }

    // Known whole and the nation's: the record readers cannot fail now.
    // Each record is read over its slot and then put back as it was, but
    // for what the turn screens change.
    landrec oldland;
    georec oldgeo;
    getsection(m, "get2hdata", 0, nullptr, [m, &oldland, &oldgeo](int i) {
        oldland = land[i];
        oldgeo = geo[i];
        getland(i, m);
        takeland(oldland, land[i]);
        land[i] = oldland;
        geo[i] = oldgeo;
    });
    static kingdomrec oldkingdom;
    static spellstuffrec oldbook;
    getsection(m, "get2hdata", 0, nullptr, [m](int i) {
        oldkingdom = kingdom[i];
        oldbook = spellstuff[i];
        get_kingdom(i, m);
        get_splstf(i, m);
        takekingdom(oldkingdom, kingdom[i]);
        memcpy(oldbook.research.pct, spellstuff[i].research.pct, sizeof oldbook.research.pct);
        kingdom[i] = oldkingdom;
        spellstuff[i] = oldbook;
    });
    getsection(m, "get2hdata", 0, nullptr, [m, n](int i) {
        unitrec old = unit[i];
        get_unit(i, m, 1);
        if (ownsquad(n, unit[i].snr)) old.snr = unit[i].snr;
        unit[i] = old;
    });
    getsection(m, "get2hdata", 0, nullptr, [m, n](int i) {
        comrec old = com[i];
        get_com(i, m, 1);
        takecom(n, i, old, com[i]);
        com[i] = old;
    });
    getsection(m, "get2hdata", 0, nullptr, [m, n](int s) { get_pmess(n, s, m); });
    fclose(m);
    dbgprint2("  get 2h done\n");
    return 1;
}

void write2h(int n, const char *gname, int turn, int gnumber, int compnbr)
{
    fatalif(n < 0 || n >= MAXNATIONS, "write2h: bad knr");
    if (compnbr == 0) compnbr = getcompnbr(gname, turn);
    FILE *f = createtempfileheader(gname, gnumber, turn, 0, n, nationpass[n], compnbr);
    if (!f) {
        fatal("ppt: error creating turn file");
        return;
    }
    char path[sizeof lastfilepath];
    strcpyn(path, lastfilepath, sizeof path);
    put2hdata(n, f);
    commitfile(f, path, 1);
}

int getcompnbr(const char *gname, int turn)
{
    dbgprint("getcompnbr %s %d\n", gname, turn);
    for (int n = 0; n < MAXNATIONS; n++) {
        int fturn = 0, comp = 0;
        FILE *f = readfileheader(gname, 0, turn, 0, n, &fturn, nullptr, &comp, nullptr);
        if (!f) continue;
        fclose(f);
        dbgprint("  got nbr %d\n", comp);
        return comp;
    }
    // Not 0, which asks for this very number.
    int c = vrand() & 0x7FFFFFFF;
    return c ? c : 1;
}
