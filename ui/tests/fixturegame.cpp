/*
 * Makes a small game on disk and takes tests through it: loading a nation's turn, recording a
 * battle, editing the world and ending a turn. The work passes through global state (settings,
 * paths, kingdoms, lands, units), so a game must be made before a turn is loaded, and a turn
 * loaded before its orders are written. The world file's header supplies the turn and game number
 * with which later files are written. A failed ASSERT leaves only the function it stands in, which
 * is why callers test for a fatal failure before going on.
 */
#include "ui/tests/fixturegame.h"

#include <cstdio>
#include <filesystem>
#include <vector>

#include "core/base/dbg.h"
#include "core/content/loadall.h"
#include "core/base/paths.h"
#include "core/base/rng.h"
#include "core/base/settings.h"
#include "core/base/str.h"
#include "core/content/casterspells.h"
#include "core/content/content.h"
#include "core/content/extratables.h"
#include "core/content/monmagic.h"
#include "core/files/crc.h"
#include "core/files/fileheader.h"
#include "core/files/turncommit.h"
#include "core/files/turnfile.h"
#include "core/files/ordersfile.h"
#include "core/files/vcr.h"
#include "core/files/worldfile.h"
#include "core/mods/general.h"
#include "core/mods/mods.h"
#include "core/rules/visibility.h"
#include "core/state/armies.h"
#include "core/state/btlstate.h"
#include "core/state/cleargame.h"
#include "core/state/gameinfo.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "gfx/tests/support/screentest.h"
#include "gfx/window/msgbox.h"
#include "host/driver/intake.h"
#include "ui/toolkit/gui.h"
#include "host/economy/wealth.h"
#include "host/tests/hostgame.h"
#include "world/gods/cost.h"
#include "world/gods/random.h"
#include "world/gods/save.h"
#include "world/maps/bigmap.h"
#include "world/maps/maptiles.h"
#include "world/maps/mapinfo.h"
#include "world/newgame/cng.h"

namespace fs = std::filesystem;

std::string fixturedata() { return (fs::path(SOV3_BINARY).parent_path() / "data").string(); }

void loadfixturecontent()
{
    // Content is loaded once per process; the flag is set last and later calls return at once.
    static bool loaded = false;
    if (loaded) return;
    loadgamecontent();
    loaded = true;
}

void openfixturewindow(std::unique_ptr<ScriptedWindow> &win)
{
    settings.textonly = 0;
    settings.minframems = 0;
    win = std::make_unique<ScriptedWindow>("", 800, 600);
    // On failure the test function returns here, with datapath and guistate untouched.
    ASSERT_TRUE(win->open);
    strcpyn(datapath, fixturedata().c_str(), PATHLEN);
    guistate = guistaterec{};
}

// The directories of a run whose saves go to save; maps and data are the
// build's, and nothing is written there.
static void fixturepaths(const std::string &save)
{
    std::string data = fixturedata();
    // A sibling of the save folder: a save of /tmp/t/saves gives /tmp/t/localmaps.
    std::string local = (fs::path(save).parent_path() / "localmaps").string();
    fs::create_directories(save);
    fs::create_directories(local);
    strcpyn(savepath, save.c_str(), PATHLEN);
    strcpyn(datapath, data.c_str(), PATHLEN);
    strcpyn(mappath, (data + "/maps").c_str(), PATHLEN);
    strcpyn(localmappath, local.c_str(), PATHLEN);
}

void makefixturegame(const std::string &save)
{
    loadfixturecontent();
    defaultsettings();
    defaultgeneral();
    // Set after the defaults, so that resetting them cannot undo it.
    settings.textonly = 1;
    fixturepaths(save);
    clearmapinfo();
    freebigmap();
    bigmap.name[0] = 0;
    // Fixed seeds, set before the first random draw for the god, keep the game repeatable from run
    // to run.
    seedrnd(FIXSEED);
    vsrand(FIXSEED);

    // The human's god, designed at random within a player's budget, waits
    // in the game's folder as the designer leaves it.
    cleargame(1);
    gameinfo.era = FIXERA;
    randgod(FIXHUMAN, GODPOINTS);
    fs::create_directories(save + "/" + FIXTUREGAME);
    dl(FIXHUMAN, FIXTUREGAME, 0, FIXHUMAN, "");

    // The designed god is already on disk, so memory is cleared again for the game proper, and the
    // era has to be set a second time.
    cleargame(1);
    gameinfo.era = FIXERA;
    kingdom[FIXHUMAN].controller = 1;
    for (int n : FIXCOMPUTERS) {
        kingdom[n].controller = 2;
        kingdom[n].ailevel = 2;
    }
    strcpyn(settings.mapfile, "eye.map", sizeof settings.mapfile);
    ASSERT_EQ(cng(FIXTUREGAME, 0, nullptr), 1) << "the fixture game was not made";
    // The map choice served this one game only; emptied, it does not carry over to later code that
    // reads the settings.
    settings.mapfile[0] = 0;
}

void loadfixtureturn(int nation)
{
    // The game's settings and mods, from the world file.
    cleargame(1);
    finishcommit(FIXTUREGAME);
    int worldturn = -1;
    FILE *w = readfileheader(FIXTUREGAME, 0, -1, 0, -1, &worldturn, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr) << "no world file";
    readgameinfo(w);
    fclose(w);
    // The mods named by the world file must be confirmed and enabled before the nation's turn file
    // is read.
    ASSERT_GT(ConfirmGameInfoMods(), 0);
    EnableGameInfoMods();
    updatemods();

    // The nation's turn file, judged whole before it is read.
    cleargame(1);
    char path[PATHLEN];
    gamefilepath(path, sizeof path, FIXTUREGAME, 1, nation);
    ASSERT_TRUE(fs::exists(path)) << path;
    ASSERT_TRUE(checkcrc(path)) << "damaged turn file " << path;
    int turn = -1;
    char password[PASSLEN] = "";
    FILE *f = readfileheader(FIXTUREGAME, 0, -1, 1, nation, &turn, password, nullptr, nullptr);
    ASSERT_NE(f, nullptr) << path;
    gettrndta(nation, f);
    fclose(f);

    // The provinces of the battles the turn file carries records of.
    for (int l = 1; l <= nbrlands; l++) land[l].flags &= ~8;
    // Opened afresh, so that the search for battle records starts just behind the header rather
    // than where the turn data ended.
    f = readfileheader(FIXTUREGAME, 0, -1, 1, nation, &turn, nullptr, nullptr, nullptr);
    ASSERT_NE(f, nullptr);
    while (findvcr(0, f)) {
        int lnr, def, att;
        readvcrhead(&lnr, &def, &att, f);
        // The range check keeps a record's province number from indexing outside land. Setting bit
        // 8 leaves the other flags alone: 5 becomes 13.
        if (lnr >= 1 && lnr <= nbrlands) land[lnr].flags |= 8;
    }
    fclose(f);

    // The map picture: cut into tiles while a window is open; without one
    // only its size is learnt. Either way the picture itself is let go.
    if (WindowIsOpen()) CreateMapTextures(FIXTUREGAME, gameinfo.mappic);
    else LoadBigMap(FIXTUREGAME, gameinfo.mappic);
    freebigmap();

    cas(nation);
    setinfolevels(nation, 1);
}

// Moves the attacker's living units from its capital to the battle province, writes the record
// from that position, then puts them back. An attacker with no such units fails the test before
// anything is written.
void recordbattle(int lnr, int def, int att, int seed)
{
    std::vector<std::pair<int, int>> moved;
    for (int u = 0; u <= highestunit; u++)
        if (unit[u].hp > 0 && unit[u].owner == att && unit[u].lnr == kingdom[att].capital) {
            moved.push_back({u, unit[u].lnr});
            unit[u].lnr = int16_t(lnr);
        }
    ASSERT_FALSE(moved.empty());
    // Zeroed so that checks left by an earlier battle do not end up in this record.
    memset(btlchecks, 0, sizeof btlchecks);
    FILE *v = crvcr(FIXHUMAN, lnr, def, att, 0, seed, 0, 0, lnr);
    ASSERT_NE(v, nullptr);
    writechecksums(v);
    fclose(v);
    for (auto [u, l] : moved) unit[u].lnr = int16_t(l);
}

// The game number comes back through the global lastgamenbr, so it is copied before another header
// can be read. On failure gnumber keeps the caller's value.
void worldheader(int *turn, int *gnumber)
{
    *turn = -1;
    FILE *w = readfileheader(FIXTUREGAME, 0, -1, 0, -1, turn, nullptr, nullptr, nullptr);
    ASSERT_NE(w, nullptr) << "no world file";
    *gnumber = lastgamenbr;
    fclose(w);
}

// Runs change on the whole world, then writes the world file and the human's turn file with the
// turn and game number they had, so no turn passes. Afterwards memory holds the human's loaded
// turn, not the whole world. A failed load returns before anything is written.
void changeworld(const std::function<void()> &change)
{
    int turn = -1, gnumber = 0;
    worldheader(&turn, &gnumber);
    if (testing::Test::HasFatalFailure()) return;
    loadworld(FIXTUREGAME);
    if (testing::Test::HasFatalFailure()) return;
    change();
    writefather(FIXTUREGAME, gnumber, turn);
    writetrn(FIXHUMAN, FIXTUREGAME, gnumber, turn);
    loadfixtureturn(FIXHUMAN);
}

// Returns what log.txt holds from byte from onwards. If the log was 120 bytes and is now 150,
// logtail(120) gives the last 30; a missing file or an offset at or past the end gives an empty
// string.
static std::string logtail(size_t from)
{
    std::string log;
    if (FILE *f = fopen("log.txt", "rb")) {
        char b[4096];
        size_t n;
        while ((n = fread(b, 1, sizeof b, f)) > 0) log.append(b, n);
        fclose(f);
    }
    return from < log.size() ? log.substr(from) : "";
}

endturnrec endturn(int nation, bool maylose)
{
    endturnrec r{0, 0};
    int turn = -1, gnumber = 0;
    worldheader(&turn, &gnumber);
    if (testing::Test::HasFatalFailure()) return r;
    // The orders are written first, while the nation's turn is still in memory; loadworld then
    // replaces it with the host's world.
    write2h(nation, FIXTUREGAME, turn, gnumber, 0);
    loadworld(FIXTUREGAME);
    if (testing::Test::HasFatalFailure()) return r;
    r.before = hostvalue(nation);
    // The log's length before the intake, so that warnings from earlier turns are not counted
    // against this one.
    size_t from = logtail(0).size();
    int taken = readorders(FIXTUREGAME, gnumber, nation);
    std::string log = logtail(from);
    EXPECT_EQ(taken, 1) << "the orders file was not taken:\n" << log;
    EXPECT_EQ(log.find("***** Warning: order"), std::string::npos) << "the intake cancelled an order:\n" << log;
    r.after = hostvalue(nation);
    EXPECT_LE(r.after, r.before) << "the orders made the nation richer";
    // With 500 before, 470 after passes only if maylose is set, while 510 fails either way. These
    // are EXPECTs, so both values still reach the caller.
    if (!maylose) EXPECT_EQ(r.after, r.before) << "the orders cost the nation something";
    return r;
}

void FixtureGame::SetUp()
{
    makefixturegame(savedir());
    if (HasFatalFailure()) return;
    loadfixtureturn(FIXHUMAN);
}

// The map picture and settings are global and would otherwise reach the next test in the same
// process.
void FixtureGame::TearDown()
{
    freebigmap();
    defaultsettings();
}

int FixtureGame::capital(int nation) { return kingdom[nation].capital; }
