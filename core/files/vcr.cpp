#include "core/files/vcr.h"

#include <cerrno>
#include <cstdarg>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "core/state/btlstate.h"
#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/state/ench.h"
#include "core/base/fatal.h"
#include "core/files/fileheader.h"
#include "core/base/files.h"
#include "core/files/formwalk.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/base/paths.h"
#include "core/files/records.h"
#include "core/files/sections.h"
#include "core/rules/getters.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/units.h"

constexpr int CHECKSMAGIC = 88288;
constexpr int CHECKSEND = 123678;
// The blocks that follow the record's closing 12345, before the checksums,
// each when the record has it: the heroes, then the turn.
constexpr int HEROESMAGIC = 61616;
constexpr int TURNMAGIC = 61617;

static void vcrpath(char *dst, int size, int n, int k) { snprintf(dst, size, "%s/%d_%d.vcr", temppath, n, k); }

// The records made in this hosting, by nation: numbers 0 up to this.
static int16_t madevcrs[MAXNATIONS];
int lostvcrs = 0;

FILE *crvcr(int to, int lnr, int def, int att, int castlemode, int seed, int lsatt, int lsdef, int extra)
{
    fatalif(to < 0 || to >= MAXNATIONS, "crvcr: bad vcrgod");
    char path[PATHLEN + 40];
    int k = 0;
    // A number is taken by a record of this turn, a plain file; anything
    // else under its name (a link, which is never followed) is removed and
    // the record made there, on a name nobody else made.
    for (; k < MAXVCRS; k++) {
        vcrpath(path, sizeof path, to, k);
        struct stat st;
        if (lstat(path, &st) != 0 || !S_ISREG(st.st_mode)) break;
    }
    if (k >= MAXVCRS) return nullptr;
    FILE *f = freshfile(path, false, 0600);
    if (!f) {
        char why[sizeof path + 100];
        snprintf(why, sizeof why, "crvcr: can't open file %s: %s", path, strerror(errno));
        fatal(why);
        return nullptr;
    }
    if (k + 1 > madevcrs[to]) madevcrs[to] = int16_t(k + 1);
    fwrite("_vcr_VCR", 1, 8, f);
    for (int v : {lnr, def, att, castlemode, seed, lsatt, lsdef, extra}) writeint(v, f);
    writeint(btlstate.endcondition, f);

    // The battle province and the two capitals the battle may read.
    int lands[3] = {lnr, -1, -1};
    for (int s = 0; s < 2; s++) {
        int n = s == 0 ? att : def;
        if (n >= 0 && n < MAXKINGDOMS) lands[s + 1] = kingdom[n].capital;
    }
    for (int s = 0; s < 3; s++) {
        int l = lands[s];
        if (s > 0 && (l < 1 || l > MAXLANDS - 1)) continue;
        writeint(l, f);
        put_land(l, f);
    }
    writeint(SECTIONEND, f);

    auto side = [def, att](int k) { return k == def || k == att || k == 24; };
    putsection(f, 0, MAXNATIONS - 1, side, [f](int i) {
        put_kingdom(i, f);
        put_sovrants(i, f);
    });
    putsection(f, 0, MAXNATIONS - 1, side, [f](int i) { put_spellstuff(i, f); });
    putsection(f, 0, highestunit, [](int u) { return unit[u].hp > 0; }, [f](int i) { put_unit(i, f); });
    putsection(f, 0, highestcom, [](int c) { return com[c].unr >= 0; }, [f](int i) { put_com(i, f); });
    putsection(f, 0, highestench, [](int i) { return ench[i].id > 0; }, [f](int i) { put_ench(i, f); });
    if (writeint(BODYCHECK, f) != 4) fatal("Write error! Disc full???");
    // The heroes of the Hall of Fame: a fallen hero keeps his commander,
    // anyone else loses his, so the battle reads them.
    int heroes = hoflength(gameinfo.hofsize);
    writeint(HEROESMAGIC, f);
    writeshort(heroes, f);
    for (int i = 0; i < heroes; i++) put_score(i, f);
    // The turn: the season strengthens and weakens units by their type.
    writeint(TURNMAGIC, f);
    writeint(curturn, f);
    if (fflush(f) != 0 || ferror(f)) fatal("Write error! Disc full???");
    return f;
}

// The heroes block of a record, when it has one: the Hall of Fame becomes
// the heroes the battle was fought with, and nobody else. A record
// without one leaves the file where it was.
static void readheroes(FILE *f)
{
    long at = ftell(f);
    if (readint(f) != HEROESMAGIC) {
        fseek(f, at, SEEK_SET);
        return;
    }
    int n = readushort(f);
    if (n > HOFLEN) fatal("readvcr: bad heroes");
    for (int i = 0; i < HOFLEN; i++) score[i] = -1;
    for (int i = 0; i < n; i++) get_score(i, f);
    gameinfo.hofsize = int8_t(n);
    dbgprint1("heroes %d ", n);
}

// The turn block, when the record has one: the battle is fought again in
// the turn it was fought in.
static void readturn(FILE *f)
{
    long at = ftell(f);
    if (readint(f) != TURNMAGIC) {
        fseek(f, at, SEEK_SET);
        return;
    }
    curturn = readint(f);
    dbgprint1("turn %d ", curturn);
}

void writechecksums(FILE *f)
{
    int n = 0;
    while (n < NBTLCHECKS && btlchecks[n] != 0) n++;
    writeint(CHECKSMAGIC, f);
    writeshort(n, f);
    for (int i = 0; i < n; i++) writeint(btlchecks[i], f);
    // A record cut short would fail its replay instead of playing it.
    if (writeint(CHECKSEND, f) != 4 || fflush(f) != 0 || ferror(f)) fatal("Write error! Disc full???");
}

int readchecksums(FILE *f)
{
    int magic = readint(f);
    dbgprint("readchecksum %d 0x%x (checkmagic=88288 0x%x)\n", magic, unsigned(magic), unsigned(CHECKSMAGIC));
    if (magic != CHECKSMAGIC) {
        memset(btlchecks, 0, sizeof btlchecks);
        return -1;
    }
    int n = readushort(f);
    dbgprint("readchecksum %d checksums\n", n);
    for (int i = 0; i < n; i++) {
        int v = readint(f);
        if (i < NBTLCHECKS) btlchecks[i] = v;
    }
    int kept = n < NBTLCHECKS ? n : NBTLCHECKS;
    for (int i = kept; i < NBTLCHECKS; i++) btlchecks[i] = 0;
    if (readint(f) != CHECKSEND) fatal("readchecksums: bad check");
    return kept;
}

static void vcrtag(FILE *f)
{
    char tag[4] = {};
    if (fread(tag, 1, 4, f) != 4 || memcmp(tag, "_VCR", 4) != 0) fatal("bad vcr header");
}

void readvcrhead(int *lnr, int *def, int *att, FILE *f)
{
    vcrtag(f);
    *lnr = readint(f);
    *def = readint(f);
    *att = readint(f);
}

void readvcr(int *lnr, int *def, int *att, int *castlemode, int *seed, int *lsatt, int *lsdef, int *extra, int full,
             FILE *f)
{
    const char *who = "readvcr";
    vcrtag(f);
    for (int *v : {lnr, def, att, castlemode, seed, lsatt, lsdef, extra}) *v = readint(f);
    btlstate.endcondition = readint(f);
    int lands = getsection(f, who, MAXLANDS - 1, "readvcr: bad lnr", [f](int i) { getland(i, f); });
    dbgprint1("lands %d ", lands);
    if (!full) return;
    int kingdoms = getsection(f, who, MAXKINGDOMS - 1, "readvcr: bad kdm", [f](int i) {
        get_kingdom(i, f);
        get_sovrants(i, f);
    });
    dbgprint1("kingdoms %d ", kingdoms);
    int books = getsection(f, who, MAXKINGDOMS - 1, "readvcr: bad kdm2", [f](int i) { get_splstf(i, f); });
    dbgprint1("Spellbooks %d ", books);
    int units = getunitsection(f, who, "readvcr: bad unr");
    dbgprint1("units %d ", units);
    int coms = getcomsection(f, who, "readvcr: bad cnr");
    dbgprint1("coms %d ", coms);
    getenchsection(f, who);
    if (readint(f) != BODYCHECK) fatal("readvcr: bad CHECK");
    readheroes(f);
    readturn(f);
    dbgprint1("...\n");
}

// Reads the file from offset from to its end.
static std::vector<uint8_t> readfrom(FILE *f, long from)
{
    std::vector<uint8_t> b;
    if (fseek(f, from, SEEK_SET) != 0) return b;
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + got);
    return b;
}

static char vcrwhy[200];

// Why a record cannot be read; always false.
static bool refuse(const char *fmt, ...) __attribute__((format(printf, 1, 2)));
static bool refuse(const char *fmt, ...)
{
    va_list ap;
    va_start(ap, fmt);
    vsnprintf(vcrwhy, sizeof vcrwhy, fmt, ap);
    va_end(ap);
    return false;
}

static bool nextis(const formwalk &w, int v) { return w.n - w.at >= 4 && int(peek_u32_le(w.p + w.at)) == v; }

// (index, record) pairs up to -1, each index within 0..max, as the section
// readers of readvcr take them.
template <class Each>
static bool walksection(formwalk &w, const char *what, int max, Each each)
{
    for (;;) {
        int i = w.i32();
        if (!w.ok()) return refuse("it ends among its %ss", what);
        if (i == SECTIONEND) return true;
        if (i < 0 || i > max) return refuse("it holds %s %d, which cannot be", what, i);
        each();
        if (!w.ok()) return refuse("%s %d is damaged (%s)", what, i, w.err);
    }
}

// The whole record from its "_VCR" through its checksums, as the readers
// read it.
static bool walkvcr(formwalk &w)
{
    if (!w.skip(4) || memcmp(w.p + w.at - 4, "_VCR", 4) != 0) return refuse("it has no record header");
    if (!w.skip(9 * 4)) return refuse("it ends in its header");
    bool fine = walksection(w, "province", MAXLANDS - 1, [&] { w.land(); }) &&
                walksection(w, "kingdom", MAXKINGDOMS - 1, [&] {
                    w.kingdom();
                    w.sovrant();
                }) &&
                walksection(w, "spell book", MAXKINGDOMS - 1, [&] { w.splstf(); }) &&
                walksection(w, "unit", MAXUNITS - 1, [&] { w.unit(); }) &&
                walksection(w, "commander", MAXCOMS - 1, [&] { w.com(); }) &&
                walksection(w, "enchantment", MAXENCH - 1, [&] { w.ench(); });
    if (!fine) return false;
    if (w.i32() != BODYCHECK) return refuse("its state does not end where it should");
    if (nextis(w, HEROESMAGIC)) {
        w.skip(4);
        int n = w.i16() & 0xFFFF;
        if (n > HOFLEN) return refuse("it names %d heroes", n);
        if (!w.skip(2L * n)) return refuse("it ends among its heroes");
    }
    if (nextis(w, TURNMAGIC) && !w.skip(8)) return refuse("it ends in its turn");
    // Without its checksums a record is fought without comparisons.
    if (nextis(w, CHECKSMAGIC)) {
        w.skip(4);
        int n = w.i16() & 0xFFFF;
        if (!w.skip(4L * n)) return refuse("it ends among its checksums");
        if (w.i32() != CHECKSEND || !w.ok()) return refuse("its checksums do not end where they should");
    }
    return true;
}

const char *takevcr(FILE *f, std::vector<uint8_t> &rec)
{
    long at = ftell(f);
    rec = readfrom(f, at);
    formwalk w(rec.data(), long(rec.size()), fileversion);
    if (!walkvcr(w)) {
        rec.clear();
        fseek(f, at, SEEK_SET);
        return vcrwhy;
    }
    rec.resize(size_t(w.at));
    fseek(f, at + w.at, SEEK_SET);
    return nullptr;
}

// Where the records of a turn file may begin: after the body's closing
// 12345. A file that is no game file is searched from its start; a body
// that does not walk to its end holds no record that can be trusted.
static long recordsstart(FILE *f)
{
    std::vector<uint8_t> b = readfrom(f, 0);
    formwalk w(b.data(), long(b.size()), FILEVERSION);
    w.header();
    if (!w.ok()) return 0;
    w.turnbody();
    return w.ok() ? w.at : long(b.size());
}

int findvcr(int n, FILE *f)
{
    long pos = ftell(f);
    long start = recordsstart(f);
    if (pos > start) start = pos;
    std::vector<uint8_t> b = readfrom(f, start);
    for (size_t i = 0; i + 4 <= b.size(); i++) {
        if (memcmp(&b[i], "_vcr", 4) != 0) continue;
        if (n-- == 0) {
            fseek(f, start + long(i) + 4, SEEK_SET);
            return 1;
        }
        i += 3;
    }
    fseek(f, 0, SEEK_END);
    return 0;
}

void delvcrs()
{
    memset(madevcrs, 0, sizeof madevcrs);
    lostvcrs = 0;
    char path[PATHLEN + 40];
    for (int n = 0; n < MAXNATIONS; n++)
        for (int k = 0; k < MAXVCRS; k++) {
            vcrpath(path, sizeof path, n, k);
            if (!fileexists("%s", path)) break;
            unlink(path);
        }
}

void appendvcrs(int n, FILE *f)
{
    char path[PATHLEN + 40];
    for (int k = 0; k < MAXVCRSINTRN; k++) {
        vcrpath(path, sizeof path, n, k);
        FILE *r = fopen(path, "rb");
        if (!r && n >= 0 && n < MAXNATIONS && k < madevcrs[n]) {
            // Made in this hosting and gone since (the temporary directory
            // removed under the program): the turn file goes without them.
            for (int lost = k; lost < madevcrs[n] && lost < MAXVCRSINTRN; lost++) {
                vcrpath(path, sizeof path, n, lost);
                dbgprint("***** Warning: battle record %s could not be added to the turn file of nation %d\n", path,
                         n);
                lostvcrs++;
            }
        }
        if (!r) break;
        uint8_t chunk[65536];
        size_t got;
        while ((got = fread(chunk, 1, sizeof chunk, r)) > 0) fwrite(chunk, 1, got, f);
        fclose(r);
    }
}
