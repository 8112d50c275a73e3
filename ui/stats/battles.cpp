// A province's battles: the nation's battle records fought there, listed
// from its turn file, and the chosen one replayed. A replay replaces the
// whole game state, so the player's state, with the turn not yet ended,
// is kept in the temporary directory first and read back afterwards.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base/fatal.h"
#include "core/base/okmsg.h"
#include "core/base/paths.h"
#include "core/content/nation.h"
#include "core/files/fileheader.h"
#include "core/files/vcr.h"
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
    keptturn kept;
    if (const char *why = kept.keep()) {
        OkMsg("The battle cannot be replayed: the turn could not be kept in %s (%s).", kept.path, why);
        return;
    }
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
    kept.restore("viewvcrs");
}
