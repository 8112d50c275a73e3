// A small game written to disk by the game's own writers, for the hosting
// tests: nations 0 and 1 human (0 with the password "alpha", 1 with none),
// nation 2 a computer player, the independents holding the rest of a ring
// of eight provinces. Each nation has a god with troops in its capital and
// a second commander; nation 0 also carries an item and a queue.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "core/tests/scratchdir.h"

constexpr int FIXGNUMBER = 4711;
constexpr int FIXTURN = 3;
constexpr const char *FIXGAME = "fixture";

// The provinces each nation starts with, and its commanders.
struct FixNation {
    int n;
    int capital;
    int god;       // the god's commander
    int second;    // the other commander
};
extern FixNation fixnations[3];

// Fills the game tables (content loaded first) with the fixture game.
void fixturegame();
// fixturegame, then writes its world file of turn FIXTURN into the save
// directory (savepath) and the human nations' orders files for that turn.
void writefixture(const char *gname = FIXGAME);

// The fixture game with battles due: replays on (game type 2), nation 2
// human and far from them. Nation 1's second commander and its three men
// march into nation 0's province 2, held by nation 0's three men; nation
// 0's second commander stands alone in nation 1's province 4, which only
// its province defence holds.
void battlefixture();
// battlefixture, written with the orders files of nations 0, 1 and 2.
void writebattlefixture(const char *gname = FIXGAME);

// The fixture game on the march, replays on: nation 0's second commander
// in province 2 and nation 1's in province 3, each with a large army, move
// into each other's province and meet on the road; nation 0's god, alone,
// sneaks into the independents' province 8 and scouts it; nation 2's
// second commander attacks nation 1's three men in province 4.
void marchfixture();
// marchfixture, written with the orders files of nations 0 and 1.
void writemarchfixture(const char *gname = FIXGAME);

// The world as the host has it and nation 0's orders as its player's
// screens wrote them: world() changes the fixture game before its world
// file is written, player() the tables before the orders are.
void writeturn(const std::function<void()> &world, const std::function<void()> &player);

// Loads the game's world file as hosting does, over cleared tables; the
// world file's turn becomes the current turn and the report store is empty.
void loadworld(const char *gname = FIXGAME);
// The bytes of a turn or orders file without its checksum, with a good
// checksum appended.
std::string withcrc(std::string body);

// The texts of the reports nation n has in the store, each followed by "|".
std::string reports(int n);

// Every file of a directory by name, with its bytes.
std::vector<std::pair<std::string, std::string>> dirfiles(const std::string &dir);
// The first difference of two directories' files: "" when alike, else the
// file and the offset (or which file only one of them has).
std::string firstdifference(const std::string &a, const std::string &b);

// The program run on a game of its own save directory: save is the save
// directory, args the command line; the environment names everything the
// run may touch (home, data, configuration, temporary directory, seed).
RunResult hostrun(const std::string &save, const std::string &args, const std::string &env = "");
