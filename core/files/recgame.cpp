// The game settings and the small per-game lists on file.
#include "core/state/ench.h"
#include "core/base/fatal.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/files/recio.h"
#include "core/files/records.h"

// The order of the writes below is the file format, and get_gameinfo must take the fields back in
// the same order. hghextra and hghmod are highest indices, not lengths: the loops run up to and
// including them, so -1 writes no entries and 0 writes one.
void put_gameinfo(FILE *f)
{
    const gameinforec &g = gameinfo;
    // The counts decide how many entries follow; one past the tables would
    // write what lies behind them.
    fatalif(g.hghextra >= MAXGAMEEXTRA, "put_gameinfo: se");
    fatalif(g.hghmod >= MAXGAMEMODS, "put_gameinfo: mm");
    int n = g.hghextra;

    for (int b : {g.gametype, g.wraparound, g.autohost, g.indepstr, g.sitefreq, g.eventrarity,
                  g.hofsize, g.researchdiff, g.battleflag, g.winner, g.startprovs})
        writebyte(b, f);
    putshorts(f, {g.hghextra, g.victorycond, g.victoryvalue, g.goldmult, g.resmult,
                  g.supplymult});
    // The extras go out column by column, not entry by entry: first the shorts of all entries,
    // then era and options, then all the ints, then all the texts.
    for (int i = 0; i <= n; i++) putmany(g.extra[i].s, 2, 2, f);
    writeshort(g.era, f);
    writeint(int(g.options), f);
    for (int i = 0; i <= n; i++) putmany(g.extra[i].v, 4, 4, f);
    for (int i = 0; i <= n; i++) putname(g.extra[i].text, f);
    writeint(g.extraint, f);
    writeshort(g.hghmod, f);
    for (int i = 0; i <= g.hghmod; i++) {
        const gamemodrec &m = g.mod[i];
        putshorts(f, {m.major, m.minor});
        putname(m.name, f);
        writeint(m.crc, f);
        writeint(m.kind, f);
    }
    putname(g.mappic, f);
    for (float c : g.textcolor) putfloat(c, f);
}

// Overwrites the settings in place. Table entries above the highest index read keep what they
// held, so only hghextra and hghmod tell which entries count.
void get_gameinfo(FILE *f)
{
    gameinforec &g = gameinfo;
    for (int8_t *b : {&g.gametype, &g.wraparound, &g.autohost, &g.indepstr, &g.sitefreq,
                      &g.eventrarity, &g.hofsize, &g.researchdiff, &g.battleflag, &g.winner,
                      &g.startprovs})
        *b = getbyte(f);
    // Read apart from the shorts that follow it, because it must be checked before it bounds the
    // loops that fill the extra table.
    g.hghextra = getshort(f);
    fatalif(g.hghextra >= MAXGAMEEXTRA, "get_gameinfo: se");
    int n = g.hghextra;
    getshorts(f, {&g.victorycond, &g.victoryvalue, &g.goldmult, &g.resmult, &g.supplymult});
    for (int i = 0; i <= n; i++) getmany(g.extra[i].s, 2, 2, f);
    g.era = getshort(f);
    // The cast mirrors the writer's, so all 32 option bits survive, the top one included.
    g.options = uint32_t(readint(f));
    for (int i = 0; i <= n; i++) getmany(g.extra[i].v, 4, 4, f);
    for (int i = 0; i <= n; i++) getname(g.extra[i].text, f);
    // A file below version 274 has no such int. Reading one anyway would swallow the mod index
    // that comes next and shift the rest of the record.
    g.extraint = fileversion >= 274 ? readint(f) : 0;
    g.hghmod = getshort(f);
    fatalif(g.hghmod >= MAXGAMEMODS, "get_gameinfo: mm");
    for (int i = 0; i <= g.hghmod; i++) {
        gamemodrec &m = g.mod[i];
        getshorts(f, {&m.major, &m.minor});
        getname(m.name, f);
        m.crc = readint(f);
        m.kind = readint(f);
    }
    getname(g.mappic, f);
    if (fileversion >= 280) {
        for (float &c : g.textcolor) c = getfloat(f);
    } else {
        // A first component of -1 means the map sets no colour of its own.
        for (float &c : g.textcolor) c = -1;
    }
}

// The slot number is not part of the record, so the caller has to know on reading which slot comes
// next.
void put_merc(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXMERCSLOTS, "put_merc");
    const mercslotrec &m = mercslot[i];
    putname(m.name, f);
    putshorts(f, {m.cnr, m.owner, m.minprice, m.specnation, m.bidfactor, m.turnsleft,
                  m.sizelimit});
}

void get_merc(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXMERCSLOTS, "get_merc");
    mercslotrec &m = mercslot[i];
    getname(m.name, f);
    getshorts(f, {&m.cnr, &m.owner, &m.minprice, &m.specnation, &m.bidfactor, &m.turnsleft,
                  &m.sizelimit});
}

void put_ench(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXENCH, "put_ench");
    const enchrec &e = ench[i];
    writeshort(RECMARK, f);
    writeint(e.unr, f);
    putshorts(f, {e.id, e.xid, e.nation, e.lnr, e.value, e.might});
    putmany(e.data, 4, 5, f);
}

void get_ench(int i, FILE *f)
{
    fatalif(i < 0 || i >= MAXENCH, "get_ench");
    enchrec &e = ench[i];
    // Tested before any field is stored, so a misplaced record is noticed while the entry still
    // holds its old values.
    fatalif(getshort(f) != RECMARK, "get_ench: corrupted file");
    e.unr = readint(f);
    getshorts(f, {&e.id, &e.xid, &e.nation, &e.lnr, &e.value, &e.might});
    getmany(e.data, 4, 5, f);
}

void put_score(int i, FILE *f)
{
    fatalif(i < 0 || i >= HOFLEN, "put_score");
    writeshort(score[i], f);
}

void get_score(int i, FILE *f)
{
    fatalif(i < 0 || i >= HOFLEN, "get_score");
    score[i] = getshort(f);
}

// The whole table goes out at one byte an item, with no count or marker before it. MAXITEMS is
// thus part of the file format: another value would make the reader misplace everything that
// follows.
void put_itemsinplay(FILE *f) { putmany(itemsinplay, 1, MAXITEMS, f); }
void get_itemsinplay(FILE *f) { getmany(itemsinplay, 1, MAXITEMS, f); }
// A full square of one byte for each ordered pair of nations, 6400 bytes for 80 nations, again
// without a count.
void put_relations(FILE *f) { putmany(relations, 1, MAXNATIONS * MAXNATIONS, f); }
void get_relations(FILE *f) { getmany(relations, 1, MAXNATIONS * MAXNATIONS, f); }

void put_history(FILE *f)
{
    // lastturn is an index, so the count is one more: a lastturn of -1 gives 0, and the count
    // alone is written.
    int n = endstats.lastturn + 1;
    // A game longer than the table keeps its first MAXSTATTURNS turns, and reading it back sets
    // lastturn to MAXSTATTURNS - 1.
    if (n > MAXSTATTURNS) n = MAXSTATTURNS;
    writeint(n, f);
    if (n <= 0) return;
    // Each series gives its first n * MAXNATIONS shorts, 240 of them for 3 turns and 80 nations.
    for (auto &s : endstats.series) putmany(s, 2, n * MAXNATIONS, f);
}

void get_history(FILE *f)
{
    int n = readint(f);
    // The count sizes the reads into the fixed series, so it is checked before it is used.
    fatalif(n > MAXSTATTURNS, "get_history: too many turns");
    // Any count of none or less is the empty history.
    endstats.lastturn = int16_t(n > 0 ? n - 1 : -1);
    if (n <= 0) return;
    for (auto &s : endstats.series) getmany(s, 2, n * MAXNATIONS, f);
}
