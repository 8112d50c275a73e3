// The one game the screen tests play: the starter map eye.map (150
// provinces, 1600 x 1200, wrapping around as new games do) with a human nation and two
// computer nations of the early era, made by the program's own new-game
// code at a fixed seed and written to disk; then the human's turn read back
// as the client reads it, with the map screen's caches filled.
//
// Use it as a test fixture (TEST_F(FixtureGame, ...)) or, from a fixture
// of one's own, through makefixturegame() and loadfixtureturn().
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "core/tests/scratchdir.h"

class ScriptedWindow;

constexpr const char *FIXTUREGAME = "fixture";
constexpr int FIXHUMAN = 0;                 // the human nation, no password
constexpr int FIXCOMPUTERS[2] = {1, 2};     // computer players of level 2
constexpr int FIXSEED = 75;
constexpr int FIXERA = 1;

// The build's generated data (the map, pictures and sprites).
std::string fixturedata();
// The build's content and its tables, loaded once a run.
void loadfixturecontent();

// The 800 x 600 window the screen tests run in, over whatever game the test
// has loaded: the window shown (not text-only), frames unpaced, the data
// from the build and the GUI's state fresh. Fails the test when it does
// not open.
void openfixturewindow(std::unique_ptr<ScriptedWindow> &win);

// Loads the content once, sets the run's directories (saves into save, the
// maps and data from the build) and makes the game "fixture" in save: the
// world file and the human's turn file of turn 1. The same bytes every time.
void makefixturegame(const std::string &save);

// The nation's turn as the client loads it: cleared tables, the game's
// settings and mods from the world file, the turn file read (its battle
// records marked on their provinces), the map picture's size known, and
// what the map screen works out on entry (the army caches, the visibility
// of every province). Fails the test when the turn file is missing or
// damaged.
void loadfixtureturn(int nation = FIXHUMAN);

// A battle record appended to the human's turn file, made from the tables
// as they stand: the attacker's army of its capital stands in the province
// lnr while the state is recorded, then goes back.
void recordbattle(int lnr, int def, int att, int seed);

// The fixture game's world file's turn and game number, read without
// touching the tables (a fatal failure when there is none).
void worldheader(int *turn, int *gnumber);

// The world of the game changed as hosting would have left it: the world
// file loaded, change() run on the tables, the world file and the human's
// turn file written again, and the human's turn loaded (loadfixtureturn).
void changeworld(const std::function<void()> &change);

// The human's turn ended as the client ends it and read as hosting reads
// it: the orders file written from the tables as the screens left them
// (write2h), the world loaded afresh (loadworld) and the file read through
// the intake (readorders). The tables are then the world with the orders
// taken. It fails the test when the file is not taken, when the intake's
// checks cancel an order ("***** Warning: order"), or when the nation's
// value as the wealth check takes it is higher after the file than before
// (something minted) or, unless maylose, lower.
struct endturnrec {
    int before, after;  // hostvalue before and after the orders were read
};
endturnrec endturn(int nation = FIXHUMAN, bool maylose = false);

class FixtureGame : public testing::Test {
public:
    ScratchDir dir;
    // Made in dir/save and the human's turn loaded.
    void SetUp() override;
    void TearDown() override;

    static int capital(int nation = FIXHUMAN);
    std::string savedir() const { return dir.path("save"); }
    std::string gamedir() const { return savedir() + "/" + FIXTUREGAME; }
};
