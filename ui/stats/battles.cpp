// A province's battles: the nation's battle records fought there, listed
// from its turn file, and the chosen one replayed. A replay replaces the
// whole game state, so the player's state, with the turn not yet ended,
// is kept in the temporary directory first and read back afterwards.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <utility>
#include <vector>

#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/frame/frame.h"
#include "gfx/window/input.h"
#include "ui/stats/statframe.h"
#include "ui/stats/stats.h"
#include "ui/toolkit/gui.h"
#include "ui/vcrplay.h"

namespace {

constexpr int LISTMODE = 10;

void snapshotpath(char *dst, size_t size) { snprintf(dst, size, "%s/tmp_fl", temppath); }

// What the tables hold that the world file's body does not carry: worked
// out while the turn is played (the map's drawing marks, the battle
// fields of every unit from its morale bonus on, the commanders' arrows),
// and the turn goes on with them.
class runtimefields {
public:
    void keep()
    {
        units = highestunit + 1;
        lands.resize(MAXLANDS);
        for (int l = 0; l < MAXLANDS; l++) lands[l] = {land[l].mapdraw, land[l].pillage};
        tails.resize(size_t(units) * TAIL);
        for (int u = 0; u < units; u++) memcpy(&tails[size_t(u) * TAIL], tail(u), TAIL);
        coms.resize(size_t(highestcom + 1));
        for (size_t c = 0; c < coms.size(); c++) coms[c] = {com[c].arrowtime, com[c].provmark};
    }
    void restore() const
    {
        for (int l = 0; l < MAXLANDS; l++) land[l].mapdraw = lands[l].first, land[l].pillage = lands[l].second;
        for (int u = 0; u < units && u <= highestunit; u++) memcpy(tail(u), &tails[size_t(u) * TAIL], TAIL);
        for (size_t c = 0; c < coms.size() && int(c) <= highestcom; c++)
            com[c].arrowtime = coms[c].first, com[c].provmark = coms[c].second;
    }

private:
    static constexpr size_t FROM = offsetof(unitrec, morbns), TAIL = sizeof(unitrec) - FROM;
    static uint8_t *tail(int u) { return reinterpret_cast<uint8_t *>(&unit[u]) + FROM; }
    int units = 0;
    std::vector<std::pair<int16_t, int16_t>> lands;
    std::vector<uint8_t> tails;
    std::vector<std::pair<int32_t, int32_t>> coms;
};

// The whole game state into the snapshot, whole or not at all: written
// under the file's temporary twin and put in place only when every byte
// reached the disc. Null when kept, else why not.
const char *keepstate(const char *path)
{
    static char why[300];
    FILE *f = createtempfile(path);
    if (!f) {
        snprintf(why, sizeof why, "%s", strerror(errno));
        return why;
    }
    putfather(f);
    bool ok = fflush(f) == 0 && !ferror(f);
    int err = ok ? 0 : errno;
    if (ok && fsync(fileno(f)) != 0) ok = false, err = errno;
    if (fclose(f) != 0 && ok) ok = false, err = errno;
    char twin[PATHLEN + 8];
    twinname(twin, sizeof twin, path);
    if (ok && rename(twin, path) != 0) ok = false, err = errno;
    if (!ok) {
        discardfile(path);
        snprintf(why, sizeof why, "%s", err ? strerror(err) : "write failed");
        return why;
    }
    // In place: no longer a twin for the exit to remove.
    keeptwin(path);
    return nullptr;
}

void readstate(const char *path)
{
    FILE *f = fopen(path, "rb");
    // Written and closed whole a moment ago: a snapshot gone now leaves
    // nothing to go on with.
    fatalif(!f, "viewvcrs: the kept game state is gone");
    setfileversion(302);
    getfather(f);
    fclose(f);
    unlink(path);
}

void buildlist(int nation, const std::vector<battlerow> &rows)
{
    NewBox();
    SetBoxTitle("the battles of %s", nationname(nation));
    BoxAlign(IT_CENTRE);
    for (const battlerow &r : rows) AddBoxText(r.record, "%s", r.text.c_str());
    AddGap(2);
    AddBoxText(STAT_EXIT, "Exit");
    AddShortcut(STAT_EXIT, key_escape);
    AddShortcut(STAT_EXIT, key_return);
    PlaceBox(-1, -1);
}

}  // namespace

std::vector<battlerow> battlerows(int nation, int lnr, int count, const char *game)
{
    std::vector<battlerow> rows;
    int turn = 0;
    FILE *f = readfileheader(game, 0, -1, 1, nation, &turn, nullptr, nullptr, nullptr);
    fatalif(!f, "viewvcrs: readfileheader failed");
    const char *name = lnr >= 0 && lnr < MAXLANDS ? land[lnr].name : "";
    for (int r = 1; r <= count && r <= STAT_MAXRECORD && findvcr(0, f); r++) {
        // A record comes from the server: only one whose bytes read whole
        // is listed.
        std::vector<uint8_t> bytes;
        if (takevcr(f, bytes)) continue;
        FILE *m = fmemopen(bytes.data(), bytes.size(), "rb");
        if (!m) continue;
        int l, def, att;
        readvcrhead(&l, &def, &att, m);
        fclose(m);
        if (l != lnr) continue;
        char text[200];
        snprintf(text, sizeof text, "%s, %s vs %s", name, nationname(att), nationname(def));
        rows.push_back({r, text});
    }
    fclose(f);
    return rows;
}

void viewvcrs(int nation, int lnr, int count, const char *game)
{
    fatalif(nation < 0 || nation > 84, "viewvcrs: bad player");
    std::vector<battlerow> rows = battlerows(nation, lnr, count, game);
    if (rows.empty()) return;
    char path[PATHLEN + 10];
    snapshotpath(path, sizeof path);
    if (const char *why = keepstate(path)) {
        OkMsg("The battle cannot be replayed: the turn could not be kept in %s (%s).", path, why);
        return;
    }
    runtimefields runtime;
    runtime.keep();
    if (rows.size() == 1) {
        playvcr(nation, game, rows[0].record - 1);
    } else {
        for (;;) {
            buildlist(nation, rows);
            int id = RunScreen(1, LISTMODE);
            if (id < 1 || id > STAT_MAXRECORD) break;
            // The list stays as it was made: the replay has cleared the
            // tables its province name came from.
            playvcr(nation, game, id - 1);
        }
    }
    readstate(path);
    runtime.restore();
}
