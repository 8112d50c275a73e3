#include "bench/mapgame.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/base/paths.h"
#include "core/content/loadall.h"
#include "core/base/str.h"
#include "core/files/fileheader.h"
#include "core/files/turnfile.h"
#include "core/mods/general.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "ui/map/mapscreen.h"
#include "world/maps/bigmap.h"

namespace fs = std::filesystem;

namespace {

constexpr const char *GAME = "aibench";

// The nation's turn file read into the tables; its turn, -1 without one.
int readturn(int n)
{
    cleargame(1);
    int turn = -1;
    FILE *f = readfileheader(GAME, 0, -1, 1, n, &turn, nullptr, nullptr, nullptr);
    if (!f) return -1;
    gettrndta(n, f);
    fclose(f);
    return turn;
}

}  // namespace

int loadmapgame()
{
    const char *env = getenv("SOV3_AIBENCH");
    std::string dir = env && env[0] ? env : (fs::canonical("/proc/self/exe").parent_path() / "aibench").string();
    if (!fs::exists(dir + "/mapgame/save/" + GAME + "/ftherlnd")) return -1;
    std::string data = (fs::path(dir).parent_path() / "data").string();
    strcpyn(savepath, (dir + "/mapgame/save").c_str(), PATHLEN);
    strcpyn(localmappath, (dir + "/local").c_str(), PATHLEN);
    // The screen's art is this build's; the game's maps are the games'.
    strcpyn(datapath, SOV3_DATA_DIR, PATHLEN);
    strcpyn(mappath, (data + "/maps").c_str(), PATHLEN);
    loadgamecontent();
    defaultgeneral();

    // Every turn file holds the provinces' owners: the first one there is
    // tells who holds most.
    int first = -1;
    for (int n = 0; n < MAXNATIONS && first < 0; n++)
        if (readturn(n) >= 0) first = n;
    if (first < 0) return -1;
    int best = -1, most = -1;
    for (int n = 0; n < MAXNATIONS; n++) {
        if (kingdom[n].controller != 1 && kingdom[n].controller != 2) continue;
        int held = 0;
        for (int l = 1; l <= nbrlands; l++) held += land[l].owner == n;
        if (held > most) most = held, best = n;
    }
    if (best < 0) return -1;
    int turn = readturn(best);
    if (turn < 0) return -1;
    LoadBigMap(GAME, gameinfo.mappic);
    mapscreenenter(kingdom[best].capital, best, 0, GAME, turn, 0, 0, 0);
    return best;
}
