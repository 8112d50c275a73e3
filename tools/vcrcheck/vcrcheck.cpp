// vcrcheck GAMEDIR: every battle record of every nation's turn file of the
// game, fought again as that nation's player would watch it, must give the
// checksums recorded with it. Each turn file is judged whole first; one
// that fails is refused with a line that names it, and the others are still
// checked. Then one line a record (matched, mismatched or refused) and a
// summary. The exit status is 0 only when every record of every turn file
// was fought again and matched (or the game has no record at all), 1 when
// anything mismatched or was refused, 2 when GAMEDIR is no game.
#include <cstdio>
#include <cstring>
#include <string>
#include <sys/stat.h>
#include <vector>

#include "battle/setup/driver.h"
#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/files.h"
#include "core/base/paths.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/loadall.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/mods/general.h"
#include "core/mods/mods.h"
#include "core/state/cleargame.h"
#include "core/state/kingdoms.h"
#include "ui/vcrplay.h"

namespace {

constexpr const char *REFUSEDPREFIX = "Battle record refused: ";

FILE *turnfile(const char *gname, int n)
{
    int turn = 0;
    return readfileheader(gname, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
}

// The game's mods, named in the first sound turn file, enabled as a
// player's client enables them: false when one is missing.
bool gamemods(const char *gname, int n)
{
    FILE *f = turnfile(gname, n);
    if (!f) return true;
    gettrninfo(f);
    fclose(f);
    if (ConfirmGameInfoMods() <= 0) return false;
    EnableGameInfoMods();
    updatemods();
    return true;
}

bool isfolder(const std::string &path)
{
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

struct tally {
    int records = 0, matched = 0, mismatched = 0, refused = 0, files = 0, refusedfiles = 0;
};

// Fights record k of nation n's turn file again and prints its line.
void checkrecord(const char *gname, int n, int k, tally &t)
{
    vcrreport r;
    playvcr(n, gname, k, &r);
    t.records++;
    char who[120];
    if (r.lnr >= 0)
        snprintf(who, sizeof who, "nation %d vcr %d lnr %d def %d att %d", n, k, r.lnr, r.def, r.att);
    else
        snprintf(who, sizeof who, "nation %d vcr %d", n, k);
    const btlcomparerec &c = btlcompare;
    if (r.refused[0]) {
        const char *why = r.refused;
        if (!strncmp(why, REFUSEDPREFIX, strlen(REFUSEDPREFIX))) why += strlen(REFUSEDPREFIX);
        printf("%s: refused: %s\n", who, why);
        t.refused++;
    } else if (r.recorded <= 0) {
        printf("%s: refused: it holds no checksums to compare with\n", who);
        t.refused++;
    } else if (c.compared == r.recorded && c.matched == r.recorded && r.beyond == 0) {
        printf("%s: winner %d checksums %d/%d ok\n", who, r.winner, c.matched, r.recorded);
        t.matched++;
    } else {
        // The first battle turn that differs, or where one fight ended and
        // the other went on.
        int turn = c.firstbad >= 0 ? c.firstbad : c.compared;
        printf("%s: MISMATCH turn %d, checksums %d/%d\n", who, turn, c.matched, r.recorded);
        t.mismatched++;
    }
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
    if (!isfolder(dir)) {
        printf("vcrcheck: there is no folder %s\n", dir.c_str());
        return 2;
    }

    dbglevel = 0;
    defaultsettings();
    dbgreset();
    setpaths();
    settings.textonly = 1;
    settings.soundsystem = 0;
    strcpyn(savepath, parent.c_str(), PATHLEN);
    utilinit();
    loadgamecontent();
    defaultgeneral();
    scanmods();
    cleargame(1);

    // Every turn file judged whole before a byte of any is read.
    tally t;
    std::vector<int> sound;
    for (int n = 0; n < MAXNATIONS; n++) {
        char why[400];
        int j = judgeturnfile(gname.c_str(), n, why, sizeof why);
        if (j == 0) continue;
        t.files++;
        if (j > 0) {
            sound.push_back(n);
        } else {
            printf("nation %d: %s\n", n, why);
            t.refusedfiles++;
        }
    }
    if (t.files == 0 && !fileexists("%s/ftherlnd", dir.c_str())) {
        printf("vcrcheck: %s is no game: it holds neither a world file nor a turn file\n", dir.c_str());
        return 2;
    }
    if (!sound.empty() && !gamemods(gname.c_str(), sound[0])) {
        printf("The game's mods are not all here\n");
        return 1;
    }

    for (int n : sound) {
        int count = countvcrs(n, gname.c_str());
        if (count == 0) continue;
        // The nation's game as its player has it when watching.
        cleargame(1);
        FILE *f = turnfile(gname.c_str(), n);
        if (!f) continue;
        gettrndta(n, f);
        fclose(f);
        for (int k = 0; k < count; k++) checkrecord(gname.c_str(), n, k, t);
    }
    if (t.records == 0 && t.refusedfiles == 0)
        printf(t.files == 0 ? "The game has no turn files, so no battle records\n" : "The game has no battle records\n");
    printf("%d records, %d matched, %d mismatched, %d refused", t.records, t.matched, t.mismatched, t.refused);
    if (t.refusedfiles > 0) printf("; %d of %d turn files refused", t.refusedfiles, t.files);
    printf("\n");
    return t.mismatched == 0 && t.refused == 0 && t.refusedfiles == 0 ? 0 : 1;
}
