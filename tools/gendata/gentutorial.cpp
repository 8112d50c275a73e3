// gentutorial DATADIR: the tutorial game, made by the program's own
// new-game code on the starter map at a fixed seed: one human nation of
// the early era, its god designed at random within a player's budget,
// against two computer players. Its world file and the human's turn file
// of the first turn go to DATADIR/tutdata, from where "Game Tools" ->
// "Tutorial" copies them into a saved game. The same bytes every build.
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "core/base/clock.h"
#include "core/base/dbg.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/loadall.h"
#include "core/files/fileheader.h"
#include "core/mods/general.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "ui/menus/gametools.h"
#include "world/gods/cost.h"
#include "world/gods/random.h"
#include "world/gods/save.h"
#include "world/maps/bigmap.h"
#include "world/maps/mapinfo.h"
#include "world/newgame/cng.h"

namespace fs = std::filesystem;

constexpr int TUTSEED = 75;
constexpr int TUTERA = 1;
constexpr int TUTCOMPUTERS[2] = {1, 2};

int main(int argc, char **argv)
{
    if (argc != 2) {
        fprintf(stderr, "usage: gentutorial DATADIR\n");
        return 2;
    }
    const std::string data = fs::absolute(argv[1]).string();
    // Everything the new game writes goes into a folder of its own here;
    // only the two files are kept.
    const fs::path work = fs::current_path() / "tutwork";
    std::error_code ec;
    fs::remove_all(work, ec);
    fs::create_directories(work / "save" / TUTGAME);
    fs::create_directories(work / "localmaps");

    dbglevel = 0;
    defaultsettings();
    dbgreset();
    setpaths();
    settings.textonly = 1;
    settings.soundsystem = 0;
    strcpyn(savepath, (work / "save").c_str(), PATHLEN);
    strcpyn(datapath, data.c_str(), PATHLEN);
    strcpyn(mappath, (data + "/maps").c_str(), PATHLEN);
    strcpyn(localmappath, (work / "localmaps").c_str(), PATHLEN);
    strcpyn(modpath, (work / "mods").c_str(), PATHLEN);
    strcpyn(temppath, (work / "tmp").c_str(), PATHLEN);
    utilinit();
    loadgamecontent();
    defaultgeneral();
    clearmapinfo();
    freebigmap();
    bigmap.name[0] = 0;
    seedrnd(TUTSEED);
    vsrand(TUTSEED);

    // The human's god waits in the game's folder as the designer leaves it.
    cleargame(1);
    gameinfo.era = TUTERA;
    randgod(TUTNATION, GODPOINTS);
    dl(TUTNATION, TUTGAME, 0, TUTNATION, "");

    cleargame(1);
    gameinfo.era = TUTERA;
    kingdom[TUTNATION].controller = 1;
    for (int n : TUTCOMPUTERS) {
        kingdom[n].controller = 2;
        kingdom[n].ailevel = 2;
    }
    strcpyn(settings.mapfile, "eye.map", sizeof settings.mapfile);
    if (cng(TUTGAME, 0, nullptr) != 1) {
        fprintf(stderr, "gentutorial: the tutorial game was not made\n");
        return 1;
    }

    const fs::path out = fs::path(data) / "tutdata";
    fs::create_directories(out);
    const std::string trn = std::string(nationstem(TUTNATION)) + ".trn";
    for (const std::string &f : {std::string("ftherlnd"), trn}) {
        fs::copy_file(work / "save" / TUTGAME / f, out / f, fs::copy_options::overwrite_existing, ec);
        if (ec) {
            fprintf(stderr, "gentutorial: %s: %s\n", f.c_str(), ec.message().c_str());
            return 1;
        }
    }
    fs::remove_all(work, ec);
    return 0;
}
