// Provinces on file, with their geometry.
#include "core/base/fatal.h"
#include "core/state/lands.h"
#include "core/files/recio.h"
#include "core/files/records.h"

constexpr int SEARCHEND = 0xFF;  // ends the list of searched levels
constexpr int MAXUQUE = 100;

void put_land(int lnr, FILE *f)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "put_land: bad lnr");
    landrec &l = land[lnr];
    const georec &g = geo[lnr];
    // The queue count decides how many queue shorts follow; one past the
    // queue would write what lies behind it.
    fatalif(l.nuque > MAXUQUE, "put_land: bad uque count");
    l.runtime[0] = l.runtime[1] = 0;

    putname(l.name, f);
    writeshort(l.kept0, f);
    putmany(l.site, 2, 4, f);
    putshorts(f, {l.sovstr, l.unrest, l.ncque, l.nuque, l.incbonus, l.bres});
    for (int b : {l.owner, l.castle, l.siege, l.lab, l.temple, l.fort, l.defence, l.sovnation})
        writebyte(b, f);
    putmany(l.scale, 1, 6, f);
    writebyte(l.poptype, f);
    putmany(l.sitefound, 1, 4, f);
    for (int p = 0; p < 80; p++)
        for (int a = 0; a < 9; a++)
            if (l.searched[p][a] != 0) {
                writebyte(p, f);
                writebyte(a, f);
                writebyte(l.searched[p][a], f);
            }
    writebyte(SEARCHEND, f);
    writeshort(l.cque, f);
    putmany(l.uque, 2, l.nuque, f);
    putshorts(f, {l.recres, l.tax, l.runtime[0], l.runtime[1], l.pop, l.walls, l.flags,
                  l.corpses[0], l.corpses[1]});
    writebyte(l.fortbuild, f);
    writebyte(l.fortdef, f);
    writeint(int(g.spec), f);
    putshorts(f, {g.x, g.y});
    putmany(g.nbor, 2, 20, f);
    putmany(l.abil, 4, 4, f);
}

// The searched levels: triples of nation, path and level up to the end byte.
static void getsearched(landrec &l, FILE *f)
{
    for (;;) {
        int p = getc_unlocked(f);
        // Without its end byte the list would never end.
        fatalif(p == EOF, "getland: end of file in searched levels");
        if (p == SEARCHEND) return;
        int a = getc_unlocked(f);
        int v = readsbyte(f);
        fatalif(p >= 80, "getland: bad p");
        fatalif(a < 0 || a >= 9, "getland: bad a");
        l.searched[p][a] = int8_t(v);
    }
}

void getland(int lnr, FILE *f)
{
    fatalif(lnr < 0 || lnr >= MAXLANDS, "getland: bad lnr");
    landrec &l = land[lnr];
    georec &g = geo[lnr];

    getname(l.name, f);
    l.kept0 = getshort(f);
    getmany(l.site, 2, 4, f);
    getshorts(f, {&l.sovstr, &l.unrest, &l.ncque, &l.nuque, &l.incbonus, &l.bres});
    fatalif(l.nuque > MAXUQUE, "getland: bad uque count");
    for (int8_t *b : {&l.owner, &l.castle, &l.siege, &l.lab, &l.temple, &l.fort, &l.defence,
                      &l.sovnation})
        *b = getbyte(f);
    getmany(l.scale, 1, 6, f);
    l.poptype = getbyte(f);
    getmany(l.sitefound, 1, 4, f);
    getsearched(l, f);
    l.cque = getshort(f);
    getmany(l.uque, 2, l.nuque, f);
    getshorts(f, {&l.recres, &l.tax, &l.runtime[0], &l.runtime[1], &l.pop, &l.walls, &l.flags,
                  &l.corpses[0], &l.corpses[1]});
    l.fortbuild = getbyte(f);
    // Older files kept the fort's defence in the byte after the fort type.
    l.fortdef = fileversion >= 259 ? getbyte(f) : l.defence;
    g.spec = uint32_t(readint(f));
    getshorts(f, {&g.x, &g.y});
    getmany(g.nbor, 2, 20, f);
    if (fileversion >= 281) getmany(l.abil, 4, 4, f);
    else for (int32_t &c : l.abil) c = 0;
}
