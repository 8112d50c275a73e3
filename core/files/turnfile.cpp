/*
 * Turns the global game tables into one nation's turn-file body and back, and checks a finished
 * file without touching those tables. The body carries no section names, so puttrndta, gettrndta
 * and the walk in judgeturnfile must keep to one order of parts; a change to one needs the same
 * change in the others. Parts equal for every nation come from four put functions, which run
 * either straight into the file or once into memory for many files. BODYCHECK closes the body, and
 * the battle records follow it.
 */
#include "core/files/turnfile.h"

#include "core/base/binio.h"
#include "core/base/files.h"
#include "core/base/dbg.h"
#include "core/state/ench.h"
#include "core/base/fatal.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/formwalk.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/files/records.h"
#include "core/files/sections.h"
#include "core/files/staged.h"
#include "core/base/str.h"
#include "core/state/units.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"
#include "core/state/messages.h"

#include <cstdlib>
#include <cstring>
#include <vector>

static bool any(int) { return true; }

// What nation n sees of the units: its own and the mercenary bands, living;
// and the bodies of the Hall of Fame's commanders, living or not.
static bool seesunit(int n, int u)
{
    const unitrec &r = unit[u];
    if (inhalloffame(r.cnr)) return true;
    return (r.owner == n || r.home == -2) && r.hp >= 1;
}

// A commander goes with its unit, but hp is not asked here: one whose unit has fallen is still
// written while that unit is not. The range test comes first because unr indexes unit[], so a
// commander without a unit is left out even when in the Hall of Fame.
static bool seescom(int n, int c)
{
    int own = com[c].unr;
    if (own < 0 || own >= MAXUNITS) return false;
    return unit[own].owner == n || unit[own].home == -2 || inhalloffame(c);
}

// Recipient -2 passes for whichever nation is asked about.
static bool reportfor(int n, int m)
{
    const messrec &r = mess[m];
    return r.kind != MSG_FREE && (r.recipient == n || r.recipient == -2);
}

// The parts of a body that do not depend on the nation, in file order.
static void putgameandmap(FILE *f)
{
    put_gameinfo(f);
    writefixed(mapdefaultzoom, f);
    putsection(f, 0, nbrlands, any, [f](int i) { put_land(i, f); });
    putsection(f, 0, MAXKINGDOMS - 1, any, [f](int i) { put_kingdom(i, f); });
}

static void putgods(FILE *f) { putsection(f, 0, MAXNATIONS - 1, any, [f](int i) { put_sovrants(i, f); }); }

static void putbandsandfame(FILE *f)
{
    putsection(f, 0, MAXMERCSLOTS - 1, [](int i) { return mercslot[i].cnr >= 0; }, [f](int i) { put_merc(i, f); });
    putsection(f, 0, highestench, [](int i) { return ench[i].id > 0; }, [f](int i) { put_ench(i, f); });
    // These entries have neither indexes nor an end mark; the reader counts to the same HOFLEN.
    for (int i = 0; i < HOFLEN; i++) put_score(i, f);
}

static void putlastparts(FILE *f)
{
    put_itemsinplay(f);
    put_relations(f);
    // Either option keeps the history out. The flag tells the reader which case it has: on 0 it
    // sets endstats.lastturn to -1 instead of reading on.
    if (gameinfo.options & (OPT_NOINFO | OPT_NOGRAPHS)) {
        writeint(0, f);
    } else {
        writeint(1, f);
        put_history(f);
    }
    writeint(BODYCHECK, f);
}

static std::string written(void (*put)(FILE *))
{
    char *buf = nullptr;
    size_t len = 0;
    FILE *f = open_memstream(&buf, &len);
    fatalif(!f, "out of memory");
    put(f);
    // buf and len are settled only by the closing, so the string is made after it. It takes the
    // length because the bytes may hold zeros, and the buffer is ours to free.
    fclose(f);
    std::string bytes(buf, len);
    free(buf);
    return bytes;
}

// The order here is that of trnshared's fields. The strings are a snapshot: once a table they
// cover changes, they must be made again.
trnshared sharedtrnparts()
{
    return {written(putgameandmap), written(putgods), written(putbandsandfame), written(putlastparts)};
}

static void putpart(FILE *f, const std::string *bytes, void (*put)(FILE *))
{
    if (bytes) fwrite(bytes->data(), 1, bytes->size(), f);
    else put(f);
}

void puttrndta(int n, FILE *to, const trnshared *shared)
{
    fatalif(n < 0 || n >= MAXNATIONS, "puttrndta: bad knr");
    int ctrl = kingdom[n].controller;
    if (ctrl <= 0 && ctrl != -2) return;
    // The stage's last bytes reach the target when it goes out of scope at the return, so the
    // caller may add the checksum only after this function. Until then everything is written to f,
    // not to the target.
    stagedwrite stage(to);
    FILE *f = stage.file();

    putpart(f, shared ? &shared->gameandmap : nullptr, putgameandmap);
    putsection(f, 0, highestunit, [n](int u) { return seesunit(n, u); }, [f](int i) { put_unit(i, f); });
    putsection(f, 0, highestcom, [n](int c) { return seescom(n, c); }, [f](int i) { put_com(i, f); });
    putpart(f, shared ? &shared->gods : nullptr, putgods);
    // A range of one: for nation 5 the section is the index 5, its book and the end mark.
    putsection(f, n, n, any, [f](int i) { put_spellstuff(i, f); });
    putpart(f, shared ? &shared->bandsandfame : nullptr, putbandsandfame);
    // reportfor indexes mess[], so a highestmsg that has reached MAXMSG is brought down to the
    // last slot.
    int top = highestmsg < MAXMSG ? highestmsg : MAXMSG - 1;
    putsection(f, 0, top, [n](int m) { return reportfor(n, m); }, [f](int i) { put_mess(i, f); });
    putpart(f, shared ? &shared->lastparts : nullptr, putlastparts);
    appendvcrs(n, f);
}

// Expects f just behind the header. The tables are overwritten as the reading goes and a misfit
// ends in fatal, so a doubtful file belongs before judgeturnfile first. n serves the log lines
// alone.
void gettrndta(int n, FILE *f)
{
    const char *who = "gettrndta";
    get_gameinfo(f);
    dbgprint("got turn info for player %d\n", n);
    mapdefaultzoom = readfixed(f);
    dbgprint("get turn data for player %d global_mappic %s fileversion %d\n", n, gameinfo.mappic, fileversion);

    // Starts below the first index, so that the provinces read set it anew; the bound is tested
    // before getland stores anything.
    nbrlands = -1;
    int lands = getsection(f, who, 0, nullptr, [f, n](int i) {
        if (i > MAXLANDS - 1) {
            dbgprint("getturndata getland%d for knr%d\n", i, n);
            fatal("gettrndta: bad lnr");
        }
        getland(i, f);
        raisehighest(nbrlands, i);
    });
    dbgprint1("lands %d ", lands);
    int kingdoms = getsection(f, who, MAXKINGDOMS - 1, "gettrndta: bad kdm", [f](int i) { get_kingdom(i, f); });
    dbgprint1("kingdoms %d ", kingdoms);
    int units = getunitsection(f, who, "gettrndta: bad unr");
    dbgprint1("units %d ", units);
    int coms = getcomsection(f, who, "gettrndta: bad cnr");
    dbgprint1("coms %d ", coms);
    getsection(f, who, 0, nullptr, [f](int i) { get_sovrants(i, f); });
    // The one-book section is read by hand: either its index or, with no book, the end mark at
    // once.
    int book = readint(f);
    if (book != SECTIONEND) {
        get_splstf(book, f);
        // One book only: anything else means the reader has lost its place.
        if (readint(f) != SECTIONEND) fatal("gettrndta: bad spellbook");
    }
    getsection(f, who, 0, nullptr, [f](int i) { get_merc(mercindex(i), f); });
    getenchsection(f, who);
    for (int i = 0; i < HOFLEN; i++) get_score(i, f);
    // Reports keep their slot numbers, so this becomes the highest slot read and not a count:
    // reports 3 and 17 give 17.
    highestmsg = -1;
    getsection(f, who, 0, nullptr, [f](int i) {
        get_mess(i, f);
        raisehighest(highestmsg, i);
    });
    get_itemsinplay(f);
    get_relations(f);
    if (readint(f) == 1) get_history(f);
    else endstats.lastturn = -1;
    if (readint(f) != BODYCHECK) fatal("getturndata: bad CHECK");
    dbgprint("[eof]\n");
}

void gettrninfo(FILE *f)
{
    get_gameinfo(f);
    dbgprint("got turn info from trn file\n");
}

void readgameinfo(FILE *f) { get_gameinfo(f); }

void writetrn(int n, const char *gname, int gnumber, int turn)
{
    fatalif(n < 0 || n >= MAXNATIONS, "writetrn: bad knr");
    FILE *f = createtempfileheader(gname, gnumber, turn, 1, n, nationpass[n], 0);
    // Copied out of the global before the body is written, so that commitfile gets this file's
    // path whatever the calls between do to lastfilepath.
    char path[sizeof lastfilepath];
    strcpyn(path, lastfilepath, sizeof path);
    puttrndta(n, f);
    commitfile(f, path, 1);
}

int judgeturnfile(const char *gname, int n, char *why, int size)
{
    char path[PATHLEN];
    gamefilepath(path, sizeof path, gname, 1, n);
    if (!fileexists("%s", path)) return 0;
    const char *name = strrchr(path, '/') ? strrchr(path, '/') + 1 : path;
    auto refuse = [&](const char *fault, const char *detail) {
        snprintf(why, size_t(size), "turn file %s refused: %s%s%s%s", name, fault, detail[0] ? " (" : "", detail,
                 detail[0] ? ")" : "");
        return -1;
    };
    // The checksum is the last two bytes; a shorter file cannot hold one.
    if (filesize("%s", path) < 2 || !checkcrc(path)) return refuse("its checksum is wrong", "");
    int turn = 0;
    FILE *f = readplayerheader(gname, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
    if (!f) {
        if (rfhstatus == -3) return refuse(rfhfault, "");
        return refuse(rfhstatus == -1 ? "it is not a game file" : "its header is another nation's", "");
    }
    std::vector<uint8_t> b;
    uint8_t chunk[65536];
    size_t got;
    while ((got = fread(chunk, 1, sizeof chunk, f)) > 0) b.insert(b.end(), chunk, chunk + got);
    fclose(f);
    // The body ends before the two bytes of the checksum; a nation that
    // does not play has none.
    long body = long(b.size()) - 2;
    // With 2 bytes left after the header the body is 0 long and the file is accepted; with 1 left
    // it is -1, and the header has run into the checksum.
    if (body <= 0) return body == 0 ? 1 : refuse("it ends in its header", "");
    // The walk is given the length without the checksum and stops at the body's end, so the battle
    // records behind it are not judged here; takevcr walks those.
    formwalk w(b.data(), body, fileversion);
    w.judgetypes = true;
    w.turnbody();
    if (!w.ok()) return refuse("its body is damaged", w.err);
    return 1;
}
