// Kingdoms, spell books with research, and Sovrant records on file.
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/state/kingdoms.h"
#include "core/files/recio.h"
#include "core/files/records.h"

// The 108 shorts from the god's commander through the first short of the
// army set-up memory, in record order; writer and reader walk the same list.
template <class Each>
static void kingdomshorts(kingdomrec &k, Each each)
{
    for (int16_t *s : {&k.king_cnr, &k.deadgod, &k.prophet, &k.capital, &k.spare0, &k.controller})
        each(*s);
    for (int16_t &s : k.treasury) each(s);
    for (int16_t &s : k.scores) each(s);
    for (int16_t &s : k.store) each(s);
    for (int16_t &s : k.aispare) each(s);
    for (int16_t *s : {&k.ailevel, &k.aifront, &k.aitarget, &k.aitargetturns, &k.aggression,
                       &k.aibonus})
        each(*s);
    for (int16_t &s : k.aispare2) each(s);
    each(k.mapfilter);
    each(k.maywin);
    for (int16_t &s : k.bid) each(s);
    for (int16_t &s : k.bidlnr) each(s);
    each(k.armymem[0].kind);
}

// The 81 shorts of the army set-up memory and the short after it.
template <class Each>
static void armyshorts(kingdomrec &k, Each each)
{
    for (armymemrec &a : k.armymem) {
        each(a.kind);
        each(a.order);
        each(a.target);
        for (int16_t &s : a.script) each(s);
    }
    each(k.selfnr);
}

void put_kingdom(int knr, FILE *f)
{
    fatalif(knr < 0 || knr >= MAXKINGDOMS, "put_kingdom: bad knr");
    kingdomrec &k = kingdom[knr];
    auto put = [f](int16_t &s) { writeshort(s, f); };
    writeshort(RECMARK, f);
    writeint(k.gold, f);
    kingdomshorts(k, put);
    putname(k.godname, f);
    putmany(k.godpaths, 1, 9, f);
    armyshorts(k, put);
    writeshort(k.vp, f);
}

void get_kingdom(int knr, FILE *f)
{
    fatalif(knr < 0 || knr >= MAXKINGDOMS, "get_kingdom: bad knr");
    kingdomrec &k = kingdom[knr];
    auto get = [f](int16_t &s) { s = getshort(f); };
    fatalif(getshort(f) != RECMARK, "get_kingdom: corrupted file");
    k.gold = readint(f);
    kingdomshorts(k, get);
    getname(k.godname, f);
    getmany(k.godpaths, 1, 9, f);
    armyshorts(k, get);
    k.vp = fileversion >= 285 ? getshort(f) : 0;
    k.runtime = 0;
}

constexpr int OLDBOOKLEN = 600;  // spell book entries before version 254

static void research(researchrec &r, FILE *f, bool write)
{
    for (int16_t *a : {r.level, r.points, r.pct}) {
        if (write) putmany(a, 2, 8, f);
        else getmany(a, 2, 8, f);
    }
}

void put_spellstuff(int knr, FILE *f)
{
    fatalif(knr < 0 || knr >= MAXKINGDOMS, "put_spellstuff");
    spellstuffrec &s = spellstuff[knr];
    putmany(s.spellbook, 2, 1000, f);
    research(s.research, f, true);
}

void get_splstf(int knr, FILE *f)
{
    fatalif(knr < 0 || knr >= MAXKINGDOMS, "get_splstf");
    spellstuffrec &s = spellstuff[knr];
    int n = fileversion < 254 ? OLDBOOKLEN : 1000;
    getmany(s.spellbook, 2, n, f);
    // A shorter book ends where the file's does.
    for (int i = n; i < 1000; i++) s.spellbook[i] = -1;
    research(s.research, f, false);
}

void put_sovrants(int n, FILE *f)
{
    fatalif(n < 0, "put_sovrants: bad nation");
    const sovrantrec &s = sovrant[n < MAXNATIONS ? n : MAXNATIONS - 1];
    writeshort(RECMARK, f);
    putmany(s.scale, 1, 6, f);
    putname(s.title, f);
    writeint(s.awake, f);
    writeint(s.extra, f);
}

void get_sovrants(int n, FILE *f)
{
    // Records of the slots past the nations are read and dropped.
    static sovrantrec scratch;
    dbgprint2("get_sovrants %d\n", n);
    fatalif(n < 0, "get_sov");
    sovrantrec &s = n < MAXNATIONS ? sovrant[n] : scratch;
    fatalif(getshort(f) != RECMARK, "get_sovrants: corrupted file");
    getmany(s.scale, 1, 6, f);
    getname(s.title, f);
    s.awake = readint(f);
    s.extra = readint(f);
}
