// vcrcheck GAMEDIR: every battle record of every nation's turn file of the
// game, fought again as that nation's player would watch it, must give the
// checksums recorded with it. One line a record; the exit status is 0 only
// when every record matched.
#include <cstdio>
#include <cstring>
#include <string>

#include "battle/setup/driver.h"
#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/mods/general.h"
#include "core/mods/mods.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "ui/vcrplay.h"

namespace {

FILE *turnfile(const char *gname, int n)
{
    int turn = 0;
    return readfileheader(gname, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
}

// The game's mods, named in its turn files, enabled as a player's client
// enables them: false when one is missing.
bool gamemods(const char *gname)
{
    for (int n = 0; n < MAXNATIONS; n++) {
        FILE *f = turnfile(gname, n);
        if (!f) continue;
        gettrninfo(f);
        fclose(f);
        if (ConfirmGameInfoMods() <= 0) return false;
        EnableGameInfoMods();
        updatemods();
        return true;
    }
    return true;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: vcrcheck GAMEDIR\n");
        return 2;
    }
    std::string dir = argv[1];
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    size_t slash = dir.rfind('/');
    std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : dir.substr(0, slash);
    std::string gname = slash == std::string::npos ? dir : dir.substr(slash + 1);

    dbglevel = 0;
    defaultsettings();
    dbgreset();
    setpaths();
    settings.textonly = 1;
    settings.soundsystem = 0;
    strcpyn(savepath, parent.c_str(), PATHLEN);
    utilinit();
    loadcontent();
    loadmonmagic();
    loadcasterspells();
    loadextratables();
    defaultgeneral();
    scanmods();
    cleargame(1);
    if (!gamemods(gname.c_str())) {
        printf("The game's mods are not all here\n");
        return 1;
    }

    int records = 0, bad = 0;
    for (int n = 0; n < MAXNATIONS; n++) {
        int count = countvcrs(n, gname.c_str());
        if (count == 0) continue;
        cleargame(1);
        FILE *f = turnfile(gname.c_str(), n);
        if (!f) continue;
        gettrndta(n, f);
        fclose(f);
        for (int k = 0; k < count; k++) {
            vcrreport r;
            playvcr(n, gname.c_str(), k, &r);
            records++;
            const btlcomparerec &c = btlcompare;
            if (r.refused[0]) {
                printf("vcr %d nation %d: %s\n", k, n, r.refused);
                bad++;
            } else if (r.recorded > 0 && c.compared == r.recorded && c.matched == r.recorded) {
                printf("vcr %d lnr %d def %d att %d winner %d checksums %d/%d ok\n", k, r.lnr, r.def, r.att, r.winner,
                       c.matched, r.recorded);
            } else {
                printf("MISMATCH turn %d\n", c.firstbad >= 0 ? c.firstbad : c.compared);
                bad++;
            }
        }
    }
    printf("%d records, %d bad\n", records, bad);
    return bad == 0 ? 0 : 1;
}
