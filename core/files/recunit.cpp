// Units and commanders on file.
#include "core/base/fatal.h"
#include "core/files/recio.h"
#include "core/files/records.h"
#include "core/state/units.h"

// A unit on file: 4 ints, 5 shorts, the 8 effect shorts, the age, two
// bytes, an int and a byte.
constexpr int UNITBYTES = 4 * 4 + 5 * 2 + 8 * 2 + 2 + 2 + 4 + 1;

void put_unit(int unr, FILE *f)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "put_unit");
    const unitrec &u = unit[unr];
    unsigned char b[UNITBYTES], *p = b;
    mput32(p, int(u.aff));
    mput32(p, int(u.ben));
    mput32(p, int(u.ben2));
    mput32(p, u.snr);
    mput16(p, u.type);
    mput16(p, u.hp);
    mput16(p, u.lnr);
    mput16(p, u.home);
    mput16(p, u.xp);
    mput16s(p, u.fxid);
    mput16s(p, u.fxval);
    mput16(p, u.age);
    mput8(p, u.owner);
    mput8(p, u.order);
    mput32(p, u.a1);
    mput8(p, u.tmp);
    putmany(b, 1, UNITBYTES, f);
}

void get_unit(int unr, FILE *f, int keep)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "get_unit: bad unr");
    unitrec &u = unit[unr];
    unsigned char b[UNITBYTES];
    const unsigned char *p = b;
    getmany(b, 1, UNITBYTES, f);
    u.aff = uint32_t(mget32(p));
    u.ben = uint32_t(mget32(p));
    u.ben2 = uint32_t(mget32(p));
    u.snr = mget32(p);
    u.type = mget16(p);
    u.hp = mget16(p);
    u.lnr = mget16(p);
    u.home = mget16(p);
    u.xp = mget16(p);
    mget16s(p, u.fxid);
    mget16s(p, u.fxval);
    u.age = mget16(p);
    u.owner = mget8(p);
    u.order = mget8(p);
    u.a1 = mget32(p);
    u.tmp = mget8(p);

    clearbattlefields(u);
    if (!keep) u.cnr = -1;
}

void clearbattlefields(unitrec &u)
{
    u.a2 = u.a3 = 0;
    u.fatigue = 0;
    u.psn = 0;
    u.acted = 0;
    u.path = 0;
    u.animkind = 0;
    u.animtime = 0;
    u.am0 = u.am1 = u.am2 = u.am3 = 0;
    u.morbns = 0;
    u.ap = 0;
    u.atk = 0;
    u.facing = 0;
    u.x = u.y = -1;
}

void put_com(int cnr, FILE *f)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "put_com");
    const comrec &c = com[cnr];
    putname(c.name, f);
    writeint(c.unr, f);
    putmany(c.sqd, 4, 5, f);
    putmany(c.items, 2, 8, f);
    putints(f, {c.hosta1, c.hosta2, c.hosta3, c.hosta4});
    writeshort(c.kills, f);
    putmany(c.script, 2, 5, f);
    putshorts(f, {c.heroab, c.hlvl, c.armynr});
    writebyte(c.extra, f);
    writebyte(c.sovstr, f);
    putmany(c.paths, 1, 9, f);
    writebyte(c.hostord, f);
    putmany(c.gems, 1, 9, f);
    writebyte(c.deathcount, f);
    putmany(c.sqdxpos, 1, 5, f);
    putmany(c.sqdypos, 1, 5, f);
    putmany(c.sqdord, 1, 5, f);
    putmany(c.sqdtarg, 1, 5, f);
    writebyte(c.cxpos, f);
    writebyte(c.cypos, f);
    writebyte(c.cord, f);
    writebyte(c.ctarg, f);
}

// The oldest form stored the items, the host arguments and the fields after
// them as one run of 21 shorts, each argument as its two halves, low first.
static void getoldrun(comrec &c, FILE *f)
{
    getmany(c.items, 2, 8, f);
    for (int32_t *a : {&c.hosta1, &c.hosta2, &c.hosta3, &c.hosta4}) {
        uint32_t lo = uint32_t(readushort(f));
        uint32_t hi = uint32_t(readushort(f));
        *a = int32_t(lo | hi << 16);
    }
    c.kills = getshort(f);
    getmany(c.script, 2, 4, f);
    // Fields the form did not have yet start empty rather than keep a
    // former occupant's values.
    c.script[4] = 0;
    c.heroab = 0;
    c.hlvl = 0;
    c.armynr = 0;
}

// Reads the commander form of the file's version; returns the own-unit
// number as stored.
static int getcomform(comrec &c, FILE *f)
{
    getname(c.name, f);
    int own = readint(f);
    getmany(c.sqd, 4, 5, f);
    if (fileversion < 287) {
        getoldrun(c, f);
    } else {
        if (fileversion >= 289) getmany(c.items, 2, 8, f);
        else for (int16_t &i : c.items) i = 0;
        c.hosta1 = readint(f);
        c.hosta2 = readint(f);
        c.hosta3 = readint(f);
        c.hosta4 = readint(f);
        c.kills = getshort(f);
        getmany(c.script, 2, 5, f);
        getshorts(f, {&c.heroab, &c.hlvl, &c.armynr});
    }
    c.extra = getbyte(f);
    c.sovstr = getbyte(f);
    getmany(c.paths, 1, 9, f);
    c.hostord = getbyte(f);
    getmany(c.gems, 1, 9, f);
    c.deathcount = getbyte(f);
    getmany(c.sqdxpos, 1, 5, f);
    getmany(c.sqdypos, 1, 5, f);
    getmany(c.sqdord, 1, 5, f);
    getmany(c.sqdtarg, 1, 5, f);
    c.cxpos = getbyte(f);
    c.cypos = getbyte(f);
    c.cord = getbyte(f);
    c.ctarg = getbyte(f);
    c.spellpos = 0;
    return own;
}

void get_com(int cnr, FILE *f, int keep)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "get_com");
    comrec &c = com[cnr];
    int own = getcomform(c, f);
    // The animation clock of this run has nothing to do with the writer's.
    c.arrowtime = 0;
    if (keep) return;
    // The link back indexes the unit table: a number past it is a broken file.
    fatalif(own >= MAXUNITS, "get_com: bad unr");
    c.unr = own;
    if (own >= 0) unit[own].cnr = cnr;
}

void get_com_nu(int cnr, FILE *f)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "get_com_nu");
    comrec &c = com[cnr];
    getcomform(c, f);
    c.unr = -1;
}
