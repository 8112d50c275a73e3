/*
 * Fights a recorded battle again in the running program's own tables and leaves them cleared
 * behind it. playvcr copies the record out of the turn file into memory, reads that copy into the
 * global state, and has vcrfault judge the result before the random numbers are seeded and the
 * battle starts. Since a replay uses the same globals as the live game, a caller with a turn in
 * progress calls keptturn::keep first, replays only if that gives null, and calls restore
 * afterwards.
 */
#include "ui/vcrplay.h"

#include <cerrno>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include <vector>

#include "battle/setup/driver.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/files/fileheader.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"
#include "core/base/paths.h"
#include "core/rules/create.h"
#include "core/rules/getters.h"
#include "core/state/btlstate.h"
#include "core/state/cleargame.h"
#include "core/state/ench.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/window/window.h"

namespace {

constexpr int REFUSED = -3;
// One past the highest squad number accepted. With 3 squad nations of 10 squads each, the extra
// block would make it 40, so 0 to 39 would pass.
constexpr int MAXSQUADNR = (SQUADNATIONS + 1) * SQUADSPERNATION;

char fault[200];

// Each refusal overwrites the one shared buffer, so a caller copies the text before the next call,
// as playvcr does. Formats with a single number ignore b.
const char *refuse(const char *format, int a, int b)
{
    snprintf(fault, sizeof fault, format, a, b);
    return fault;
}

bool inside(int v, int lo, int hi) { return v >= lo && v <= hi; }

// Null when the header read yields no file: countvcrs takes that as no records, playvcr as fatal.
FILE *openturn(int nation, const char *gname)
{
    int turn = 0;
    return readfileheader(gname, 0, -1, 1, nation, &turn, nullptr, nullptr, nullptr);
}

// What the replay keeps of the game it interrupts: the settings, the Hall
// of Fame and the turn, which the game needs again after the replay.
struct kept {
    gameinforec info;
    int16_t hof[HOFLEN];
    int turn;
    void save()
    {
        info = gameinfo;
        memcpy(hof, score, sizeof hof);
        turn = curturn;
    }
    void restore()
    {
        gameinfo = info;
        memcpy(score, hof, sizeof hof);
        curturn = turn;
    }
};

}  // namespace

// Looks at the global tables as readvcr left them, so it runs after the record is loaded and
// before initbtl uses them. The first fault found is the one reported.
const char *vcrfault(int lnr, int def, int att, int castle, int showland)
{
    if (!inside(lnr, 0, MAXLANDS - 1)) return refuse("Battle record refused: province %d outside the map", lnr, 0);
    if (!inside(def, 0, MAXKINGDOMS - 1) || !inside(att, 0, MAXKINGDOMS - 1))
        return refuse("Battle record refused: sides %d and %d", def, att);
    if (!inside(castle, 0, 2)) return refuse("Battle record refused: castle mode %d", castle, 0);
    if (!inside(showland, -1, MAXLANDS - 1)) return refuse("Battle record refused: shown province %d", showland, 0);
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        const unitrec &r = unit[u];
        // Checked before the hit points, so even a dead unit must have a type within the table.
        if (!inside(r.type, 0, MAXMONSTER - 1))
            return refuse("Battle record refused: unit %d of type %d outside the table", u, r.type);
        if (r.hp < 0) return refuse("Battle record refused: unit %d with %d hit points", u, r.hp);
        // A dead unit's owner and places are not looked at. For a living one, -1 passes as
        // province, squad or commander, but not as owner.
        if (r.hp == 0) continue;
        if (!inside(r.owner, 0, MAXKINGDOMS - 1)) return refuse("Battle record refused: unit %d of owner %d", u, r.owner);
        if (!inside(r.lnr, -1, MAXLANDS - 1)) return refuse("Battle record refused: unit %d in province %d", u, r.lnr);
        if (!inside(r.snr, -1, MAXSQUADNR - 1)) return refuse("Battle record refused: unit %d of squad %d", u, r.snr);
        if (!inside(r.cnr, -1, MAXCOMS - 1)) return refuse("Battle record refused: unit %d of commander %d", u, r.cnr);
    }
    for (int c = 0; c <= highestcom && c < MAXCOMS; c++) {
        const comrec &m = com[c];
        // A negative unit number marks a slot without a commander; its items, squads and script
        // are skipped.
        if (m.unr < 0) continue;
        if (m.unr > highestunit || m.unr >= MAXUNITS)
            return refuse("Battle record refused: commander %d of unit %d", c, m.unr);
        for (int it : m.items)
            if (!inside(it, 0, MAXITEM - 1)) return refuse("Battle record refused: commander %d with item %d", c, it);
        for (int s : m.sqd)
            if (!inside(s, -1, MAXSQUADNR - 1)) return refuse("Battle record refused: commander %d with squad %d", c, s);
        // Scripts may hold -5 to -1 beside the spell numbers; a further negative code would need
        // this lower bound moved.
        for (int s : m.script)
            if (!inside(s, -5, MAXSPELL - 1)) return refuse("Battle record refused: commander %d with script %d", c, s);
    }
    for (int k = 0; k < MAXKINGDOMS; k++)
        for (int16_t s : spellstuff[k].spellbook) {
            // -1 ends the book, and what follows it is not checked. A full book without -1 is
            // checked to its last entry.
            if (s == -1) break;
            if (!inside(s, 0, MAXSPELL - 1)) return refuse("Battle record refused: spellbook %d with spell %d", k, s);
        }
    for (int e = 0; e <= highestench && e < MAXENCH; e++) {
        const enchrec &r = ench[e];
        if (r.id > 0 && !inside(r.lnr, -1, MAXLANDS - 1))
            return refuse("Battle record refused: enchantment %d in province %d", e, r.lnr);
    }
    return nullptr;
}

// Each search goes on from where the last one left the file, so asking for record 0 repeatedly
// steps through them all, up to MAXVCRS.
int countvcrs(int nation, const char *gname)
{
    FILE *f = openturn(nation, gname);
    if (!f) return 0;
    int n = 0;
    while (n < MAXVCRS && findvcr(0, f)) n++;
    fclose(f);
    return n;
}

int playvcr(int nation, const char *gname, int index, vcrreport *out)
{
    fatalif(nation < 0 || nation >= MAXKINGDOMS, "playvcr: bad player");
    vcrreport rep{-1, -1, -1, -1, -1, -1, REFUSED, 0, ""};
    kept k;
    k.save();
    // The game's settings stand for what a record does not carry.
    cleargame(0);
    k.restore();

    FILE *f = openturn(nation, gname);
    fatalif(!f, "playvcr: cannot open the turn file");
    fatalif(!findvcr(index, f), "cannot find vcr");
    // A record comes from the server: its bytes are judged whole before
    // any of them reaches the tables.
    std::vector<uint8_t> bytes;
    const char *damaged = takevcr(f, bytes);
    fclose(f);
    // The stream reads straight from the vector's storage, so bytes must stay alive and unresized
    // until m is closed.
    FILE *m = damaged ? nullptr : fmemopen(bytes.data(), bytes.size(), "rb");
    if (damaged) {
        snprintf(rep.refused, sizeof rep.refused, "Battle record refused: %s", damaged);
    } else if (!m) {
        snprintf(rep.refused, sizeof rep.refused, "Battle record refused: out of memory");
    } else {
        int lnr, def, att, castle, seed, spare1, spare2, shown;
        // From here to the battle's last round the record's heroes and turn
        // stand, as they stood when the host fought it.
        readvcr(&lnr, &def, &att, &castle, &seed, &spare1, &spare2, &shown, 1, m);
        // Read from the same stream right after the state, so the order of the two calls matters.
        // The count also sets where rep.beyond starts: with 5 recorded and battle checks in slots
        // 0 to 7, slots 5, 6 and 7 make it 3; with -1 it counts from slot 0.
        int recorded = readchecksums(m);
        fclose(m);
        dbgprint1("Playvcr lnr%d def%d att%d incstle%d seed%d checksums%d\n", lnr, def, att, castle, seed, recorded);
        // Filled in before the check, so a refused record still reports its province, sides and
        // seed. The winner stays REFUSED until dobatl replaces it.
        rep = {lnr, def, att, castle, seed, recorded, REFUSED, 0, ""};
        if (const char *why = vcrfault(lnr, def, att, castle, shown)) {
            snprintf(rep.refused, sizeof rep.refused, "%s", why);
        } else {
            // Seeding comes before initbtl as well as dobatl, so that random draws in either
            // follow from the record's seed.
            seedrnd(seed);
            // Hosting hands the two spare values over in the other order.
            initbtl(lnr, def, att, castle, spare2, spare1);
            // Watched in a window; a check without one fights it unseen.
            rep.winner = dobatl(def, att, 1, HaveGLWindow() ? 0 : 1, 1, shown);
            // Turns fought past the recorded ones were stored, not compared.
            for (int t = recorded > 0 ? recorded : 0; t < NBTLCHECKS && btlchecks[t] != 0; t++) rep.beyond++;
        }
    }
    if (rep.refused[0]) dbgprint("%s\n", rep.refused);
    cleargame(0);
    // Puts back the settings, Hall of Fame and turn a second time, since reading the record may
    // have replaced them.
    k.restore();
    if (out) *out = rep;
    return rep.winner;
}

namespace {

// Everything from morbns to the end of unitrec is copied as raw bytes. A field moved ahead of
// morbns drops out of the snapshot; one added behind it is included.
constexpr size_t TAILFROM = offsetof(unitrec, morbns), TAILSIZE = sizeof(unitrec) - TAILFROM;
uint8_t *tailof(int u) { return reinterpret_cast<uint8_t *>(&unit[u]) + TAILFROM; }

}  // namespace

const char *keptturn::keep()
{
    static char why[300];
    snprintf(path, sizeof path, "%s/tmp_fl", temppath);
    FILE *f = createtempfile(path);
    if (!f) {
        snprintf(why, sizeof why, "%s", strerror(errno));
        return why;
    }
    putfather(f);
    // ferror catches a write that failed earlier, even if this flush succeeds. errno is taken at
    // once, before later calls can change it.
    bool ok = fflush(f) == 0 && !ferror(f);
    int err = ok ? 0 : errno;
    // The data must be on the disc before the rename, or a crash could leave the final name on an
    // incomplete file.
    if (ok && fsync(fileno(f)) != 0) ok = false, err = errno;
    // The file is closed even after a failure, but a close error counts only if nothing failed
    // before, so the first reason is reported.
    if (fclose(f) != 0 && ok) ok = false, err = errno;
    char twin[sizeof path + 8];
    twinname(twin, sizeof twin, path);
    if (ok && rename(twin, path) != 0) ok = false, err = errno;
    if (!ok) {
        discardfile(path);
        snprintf(why, sizeof why, "%s", err ? strerror(err) : "write failed");
        return why;
    }
    // In place: no longer a twin for the exit to remove.
    keeptwin(path);

    units = highestunit + 1;
    lands.resize(MAXLANDS);
    for (int l = 0; l < MAXLANDS; l++) lands[size_t(l)] = {land[l].mapdraw, land[l].pillage};
    // One flat block: unit u's bytes start at u * TAILSIZE, so with a tail of 100 bytes unit 3
    // would begin at 300.
    tails.resize(size_t(units) * TAILSIZE);
    for (int u = 0; u < units; u++) memcpy(&tails[size_t(u) * TAILSIZE], tailof(u), TAILSIZE);
    coms.resize(size_t(highestcom + 1));
    for (size_t c = 0; c < coms.size(); c++) coms[c] = {com[c].arrowtime, com[c].provmark};
    return nullptr;
}

void keptturn::restore(const char *who)
{
    FILE *f = fopen(path, "rb");
    // Written and closed whole a moment ago: a snapshot gone now leaves
    // nothing to go on with.
    char why[100];
    snprintf(why, sizeof why, "%s: the kept game state is gone", who);
    fatalif(!f, why);
    setfileversion(FILEVERSION);
    getfather(f);
    fclose(f);
    // The snapshot serves once: another restore needs another keep, or it ends in the fatal error
    // above.
    unlink(path);
    for (int l = 0; l < MAXLANDS && size_t(l) < lands.size(); l++)
        land[l].mapdraw = lands[size_t(l)].mapdraw, land[l].pillage = lands[size_t(l)].pillage;
    // Must follow getfather, which brings back the unit table these bytes belong to. Both bounds
    // hold the copy to units that were kept and exist again.
    for (int u = 0; u < units && u <= highestunit; u++) memcpy(tailof(u), &tails[size_t(u) * TAILSIZE], TAILSIZE);
    for (size_t c = 0; c < coms.size() && int(c) <= highestcom; c++)
        com[c].arrowtime = coms[c].arrowtime, com[c].provmark = coms[c].provmark;
}
