// The recruitment list of a province.
#include "core/rules/recruit.h"

#include <initializer_list>

#include "core/rules/building.h"
#include "core/rules/landquery.h"
#include "core/base/dbg.h"
#include "core/rules/economy.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/base/rng.h"
#include "core/content/site.h"
#include "core/state/terrain.h"

// The result of createslist, shared by all callers and overwritten by the next call. Valid entries
// are 0..hghslist, and -1 means an empty list.
int16_t slist[MAXSLIST];
int hghslist = -1;



// Does not look for duplicates: a type that comes from two sources is listed twice.
static void append(int type)
{
    fatalif(hghslist + 1 >= MAXSLIST, "slist overflow");
    slist[++hghslist] = (int16_t)type;
}

void slau(int lnr, int type, int purpose)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "slau: bad lnr");
    // Anything that is no monster number is dropped quietly, which lets callers pass effect values
    // without testing them.
    if (type < 1 || type >= MAXMONSTER) return;
    bool temple = land[lnr].temple > 0;
    if (monster[type].mflags & MF_HOLY) {
        // A holy unit is listed under exactly one of the two purposes: SL_UNITS with a temple,
        // SL_TEMPLEUNITS while the temple is missing.
        if ((temple && purpose == SL_UNITS) || (!temple && purpose == SL_TEMPLEUNITS)) append(type);
    } else if (purpose == SL_UNITS) {
        append(type);
    }
}

void slac(int lnr, int type, int purpose)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "slac: bad lnr");
    if (type < 1 || type >= MAXMONSTER) return;
    const monsterrow &m = monster[type];
    bool mage = monmagic(type, MMQ_NONHOLY) > 0;
    bool holy = m.mflags & MF_HOLY;
    bool lab = land[lnr].lab > 0, temple = land[lnr].temple > 0;
    bool recruit = purpose == SL_COMS || purpose == SL_AICOMS;
    bool ok;
    if (mage || holy) {
        // A mage needs the laboratory, a holy commander the temple, and one who is both needs
        // both. With a laboratory alone such a commander is left out of the recruits and appears
        // under SL_BUILDCOMS.
        bool have = (!mage || lab) && (!holy || temple);
        ok = recruit ? have : purpose == SL_BUILDCOMS && !have;
    } else if ((m.mflags2 & MF2_NOLEADER) && m.fxid[0] != UFX_ASSASSIN) {
        // Scouts: the computer players seldom see them.
        int r = rnd(100);
        ok = purpose == SL_COMS || (purpose == SL_AICOMS && r > 94);
    } else {
        ok = recruit;
    }
    if (ok) append(type);
}

// The entries of a recruitment list (units, REC_COMS, commanders, REC_END)
// that the purpose takes.
static void addlist(int lnr, const int32_t *rec, int purpose)
{
    bool coms = false;
    // REC_COMS switches from units to commanders and is not itself listed. The split by purpose
    // here and below relies on the unit purposes having values under SL_COMS.
    for (int i = 0; i < NATREC && rec[i] != REC_END; i++) {
        if (rec[i] == REC_COMS) {
            coms = true;
            continue;
        }
        if (purpose < SL_COMS && !coms) slau(lnr, rec[i], purpose);
        else if (purpose >= SL_COMS && coms) slac(lnr, rec[i], purpose);
    }
}

// Nation attributes: recruits by terrain.
static void addterrain(int lnr, int nation, std::initializer_list<int> units, std::initializer_list<int> coms,
                       int purpose)
{
    if (purpose < SL_COMS)
        for (int id : units) slau(lnr, nationfx(nation, id), purpose);
    else
        for (int id : coms) slac(lnr, nationfx(nation, id), purpose);
}

// Fills slist from the holder's own list, his terrain attributes, the local population and the
// sites, in that order, so positions in the list follow it.
void createslist(int lnr, int purpose)
{
    hghslist = -1;
    fatalif(lnr < 0 || lnr >= MAXLANDS, "csl: bad lnr");
    const landrec &l = land[lnr];
    // A province without a castle holder is fatal, so callers must ask only about held ones.
    int holder = l.castle;
    fatalif(holder < 0 || holder >= MAXNATION, "csl: bad player");
    dbgprint2("createslist lnr %d\n", lnr);
    bool fort = l.fort > 0;
    bool sea = geo[lnr].spec & GEO_SEA;
    bool capital = kingdom[holder].capital == lnr;

    // The own list needs both tests to agree: a nation for which isuwnation is 0 gets it in a land
    // fortress, but in a sea fortress only the sea recruits below.
    if (fort && sea == (isuwnation(holder) != 0)) addlist(lnr, nation[holder].rec, purpose);
    if (fort) {
        if (sea) {
            addterrain(lnr, holder, {LFX_SEAUNIT1, LFX_SEAUNIT2, LFX_SEAUNIT3}, {LFX_SEACOM1, LFX_SEACOM2, LFX_SEACOM3},
                       purpose);
        } else {
            // Coast recruits come on top of the land recruits, not in their place.
            if (lic(lnr))
                addterrain(lnr, holder, {LFX_COASTUNIT1, LFX_COASTUNIT2}, {LFX_COASTCOM1, LFX_COASTCOM2}, purpose);
            addterrain(lnr, holder, {LFX_LANDUNIT1, LFX_LANDUNIT2}, {LFX_LANDCOM1, LFX_LANDCOM2}, purpose);
        }
    }
    if (!capital && l.poptype >= 0 && l.poptype < POPKINDS) addlist(lnr, popkind[l.poptype].rec, purpose);

    for (int s = 0; s < 4; s++) {
        int nr = l.site[s];
        // A site adds nothing until it has been found.
        if (nr < 0 || nr >= MAXSITE || !l.sitefound[s]) continue;
        const siterow &r = site[nr];
        // The effects end at the first id of 0. The home kinds count only in the holder's capital,
        // the recruit kinds in any province with the site.
        for (int i = 0; i < SITEFX && r.fxid[i] != 0; i++) {
            int kind = r.fxid[i], v = r.fxval[i];
            if (purpose < SL_COMS) {
                if (kind == LFX_RECUNIT || (capital && kind == LFX_HOMEMON)) slau(lnr, v, purpose);
            } else {
                if (kind == LFX_RECCOM || (capital && kind == LFX_HOMECOM)) slac(lnr, v, purpose);
            }
        }
    }
}
