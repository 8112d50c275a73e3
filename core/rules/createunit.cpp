// Units: squad numbers, a fresh unit in a free slot, the return of a unique
// being, and units made by the batch.
#include "core/rules/create.h"

#include <vector>

#include "core/rules/ammo.h"
#include "core/state/btlunits.h"
#include "core/rules/squads.h"
#include "core/state/unitindex.h"
#include "core/state/armies.h"
#include "core/rules/combat.h"
#include "core/base/dbg.h"
#include "core/rules/equip.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/state/gamelists.h"
#include "core/rules/getters.h"
#include "core/content/monmagic.h"
#include "core/content/monster.h"
#include "core/base/rng.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "host/bodies/ageing.h"
#include "core/state/messages.h"
#include "core/rules/transfer.h"

int16_t samplemode = 0;

constexpr uint32_t BEN2_GOD = 1u << 10;
// Below this many units a new unit is put behind the last one; from then on
// the slots of the dead are filled first.
constexpr int APPENDLIMIT = 20000;

// During a run of creation (beginunitrun) the squads carried by live units,
// marked once at its start and as units join squads: no unit leaves a squad
// or dies in such a run, so a look at the mark answers as a look over every
// unit would.
constexpr int SQUADNUMBERS = (SQUADNATIONS + 1) * SQUADSPERNATION;
static bool inrun = false;
static std::vector<bool> carried;

static void carry(int sqd)
{
    if (inrun && sqd >= 0 && sqd < SQUADNUMBERS) carried[size_t(sqd)] = true;
}

int sqdfree(int sqd)
{
    if (inrun && sqd >= 0 && sqd < SQUADNUMBERS) return carried[size_t(sqd)] ? 0 : 1;
    if (sqd == -1) {
        for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
            if (unit[u].hp > 0 && unit[u].snr == -1) return 0;
        return 1;
    }
    bool carried = false;
    forsquad(sqd, [&](int) { carried = true; });
    return carried ? 0 : 1;
}

int newsquad(int nation)
{
    if (nation < 0 || nation > SQUADNATIONS) nation = SQUADNATIONS;
    int base = nation * SQUADSPERNATION;
    for (int i = 0; i < 200; i++) {
        int s = base + rnd(SQUADSPERNATION);
        if (sqdfree(s)) return s;
    }
    for (int k = 0; k < SQUADSPERNATION; k++)
        if (sqdfree(base + k)) return base + k;
    dbgprint1("***** Warning: out of squads, player %d\n", nation);
    return -1;
}

static bool isunique(int type) { return monfx(type, UFX_UNIQUE, -1) > 0; }

static bool inhalloffame(int cnr)
{
    if (cnr < 0) return false;
    for (int16_t s : score)
        if (s == cnr) return true;
    return false;
}

// A dead unit's slot stays taken while the being may come back: a hero of
// the Hall of Fame, a pretender god, a unique being.
static bool reserved(int u)
{
    const unitrec &r = unit[u];
    return inhalloffame(r.cnr) || (r.ben2 & BEN2_GOD) || isunique(r.type);
}

// During a run of creation that frees no slot, the search resumes where the
// last one stopped: every slot below it was taken then and still is.
static int runfrom = 0;

void beginunitrun()
{
    carried.assign(size_t(SQUADNUMBERS), false);
    holdmonmagic(1);
    inrun = true;
    runfrom = 0;
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0) carry(unit[u].snr);
}

void endunitrun()
{
    inrun = false;
    holdmonmagic(0);
}

int unitsrefused = 0;

int unitroom()
{
    if (highestunit < MAXUNITS - 1) return 1;
    for (int u = 0; u < MAXUNITS; u++)
        if (unit[u].hp < 1 && !reserved(u)) return 1;
    return 0;
}

static int freeslot()
{
    int u = highestunit < APPENDLIMIT ? highestunit + 1 : inrun ? runfrom : 0;
    for (; u < MAXUNITS; u++) {
        if (u > highestunit) return runfrom = u;
        if (unit[u].hp < 1 && !reserved(u)) return runfrom = u;
    }
    // A full table stays full for the rest of a run.
    if (inrun) runfrom = MAXUNITS;
    dbgprint1("Warning: Out of units!!!!\n");
    return -1;
}

int newunit(int mnr, int owner, int sample)
{
    fatalif(mnr < 0 || mnr >= MAXMONSTER, "newunit: bad mnr");
    int u = freeslot();
    if (u < 0) {
        unitsrefused++;
        return -1;
    }
    return newunitin(u, mnr, owner, sample);
}

int newunitin(int u, int mnr, int owner, int sample)
{
    fatalif(mnr < 0 || mnr >= MAXMONSTER, "newunit: bad mnr");
    fatalif(u < 0 || u >= MAXUNITS, "newunit: bad unr");
    // A commander record left behind on this slot belongs to a being that is
    // gone for good. A slot past highestunit has never held a unit since the
    // game was reset (highestunit only grows), so no record names it: the
    // look over every commander is for reused slots only, which keeps the
    // making of a large world from growing with the square of its units.
    if (u <= highestunit)
        for (int c = 0; c <= highestcom && c < MAXCOMS; c++)
            if (com[c].unr == u) com[c].unr = -1;

    unitrec &r = unit[u];
    r.aff = r.ben = r.ben2 = 0;
    r.type = (int16_t)mnr;
    r.owner = (int8_t)owner;
    r.facing = (int8_t)(owner & 1);
    r.hp = monster[mnr].hp;
    r.lnr = r.home = r.x = r.y = -1;
    r.snr = -1;
    r.cnr = -1;
    r.a1 = r.a2 = r.a3 = -1;
    r.xp = r.morbns = r.fatigue = r.ap = 0;
    r.order = r.tmp = r.psn = r.atk = r.path = r.acted = r.animkind = 0;
    r.animtime = 0;
    for (int i = 0; i < 4; i++) r.fxid[i] = r.fxval[i] = 0;

    int s1 = startage(mnr);
    int spread = sample ? s1 / 10 : openroll(s1 / 5);
    int s2 = startage(mnr);
    r.age = (int16_t)(spread + s2);

    if (u > highestunit) highestunit = u;
    fullammo(u);

    r.aff |= (uint32_t)monfx(mnr, UFX_INBORNAFF, -1);
    int born = monfx(mnr, UFX_BORNAFFLICTED, -1);
    if (!sample) {
        if (born > 0 && rnd(100) > born) randaff(u, 0);
        ageexcess(u, 1);
    }
    r.hp = (int16_t)getmaxhp(u);
    // A being made while a battle runs may join it.
    btlunitadd(u);
    staleunitindex();
    return u;
}

int makeunit(int mnr, int owner)
{
    if (!isunique(mnr)) return newunit(mnr, owner, 0);
    int u = 0;
    while (u <= highestunit && u < MAXUNITS && unit[u].type != mnr) u++;
    if (u > highestunit || u >= MAXUNITS) return newunit(mnr, owner, 0);

    unitrec &r = unit[u];
    dbgprint1("Reusing old unit for %s\n", monster[mnr].name);
    int c = r.cnr >= 0 && r.cnr < MAXCOMS && com[r.cnr].unr == u ? r.cnr : -1;
    if (r.hp < 1) {
        cureaffs(u);
    } else {
        int m = newmsg(-1, r.owner, MSG_LAND, r.lnr);
        if (c >= 0) t2msg(m, "Suddenly %s the %s disappeared in a puff of smoke.", com[c].name, monster[mnr].name);
        else t2msg(m, "Suddenly the %s disappeared in a puff of smoke.", monster[mnr].name);
    }
    r.psn = 0;
    r.order = 0;
    r.hp = monster[mnr].hp;
    r.owner = (int8_t)owner;
    if (c >= 0) getiba(c);
    btlunitadd(u);
    staleunitindex();
    return u;
}

static int addbatch(int mnr, int owner, int count, int lnr, int sqd, bool temp)
{
    int last = -1;
    for (int i = 0; i < count; i++) {
        // Nothing frees a slot in between: when one unit does not fit, the
        // rest would not either, each after a look over the whole table.
        int u = makeunit(mnr, owner);
        if (u < 0) break;
        unit[u].lnr = unit[u].home = (int16_t)lnr;
        unit[u].snr = sqd;
        carry(sqd);
        squadnote(u);
        if (temp) unit[u].tmp = 1;
        last = u;
    }
    return last;
}

int addunits(int mnr, int owner, int count, int lnr, int sqd) { return addbatch(mnr, owner, count, lnr, sqd, false); }

int addtempunits(int mnr, int owner, int count, int lnr, int sqd)
{
    return addbatch(mnr, owner, count, lnr, sqd, true);
}

int addunits2com(int mnr, int owner, int count, int lnr, int sqd)
{
    int c = squad2com(sqd);
    int last = -1;
    for (int i = 0; i < count; i++) {
        int u = makeunit(mnr, owner);
        if (u < 0) break;
        unit[u].lnr = unit[u].home = (int16_t)lnr;
        if (c >= 0) tu1(u, c, sqd, 1);
        if (unit[u].snr == sqd) carry(sqd);
        last = u;
    }
    return last;
}
