// Checks of a game of computer players made and hosted by the program, run
// after every hosted turn: two copies of the game hosted alike must hold the
// same files, the consistency check must have reported nothing, and every
// battle fought must be fought again from its replay record to the same
// checksums.
#pragma once

#include <string>
#include <vector>

// Two copies of one game, each in its own directory with its own save and
// temporary directories, home, configuration and log, hosted side by side
// by the program under different heap layouts (MALLOC_PERTURB_).
struct GameTwins {
    std::string dir[2];   // each copy's working directory (its log.txt)
    std::string save[2];  // each copy's save directory
    std::string game;
    std::string seed;
    // Makes the directories under root.
    GameTwins(const std::string &root, const std::string &game, int seed);
    // Runs the program with args in both copies at once; "" when both ended
    // well, else which failed, its error output and the end of its log.
    std::string run(const std::string &args);
    long peakkb[2] = {0, 0};  // each copy's peak memory in the last run
    // Copy i's directory of the game.
    std::string gamedir(int i) const { return save[i] + "/" + game; }
    // Copy i's log and output of the last run.
    std::string log(int i) const;
    std::string out(int i) const;
};

// Where the game's files in the two save directories first differ: "" when
// alike; for the world file the table (lands, units, commanders,
// kingdoms...) and its record that differ first.
std::string gamedifference(const std::string &savea, const std::string &saveb, const std::string &game);

// The first line of a hosting log by which the consistency check reported
// a fault it repaired, or "".
std::string consistencyreport(const std::string &log);

// The battles a hosting log shows fought with a nation on at least one side
// (a nation's player watches each from a record of its own).
int nationbattles(const std::string &log);
// Those of them with one of the nations on a side: a nation vanquished in
// the turn gets no turn file, and the records of its battles go with it.
int nationbattles(const std::string &log, const std::vector<int> &nations);

// Every battle record in the turn files of the game's world turn fought
// again as the nation's player watches it: the nation's turn file read,
// then each record replayed from the state, heroes, turn and seed it holds
// (playvcr): its checksums must be those the hosting recorded.
struct Refights {
    int records = 0;
    std::vector<int> seeds;  // the distinct battles (seeds) recorded
    std::vector<int> players;  // the nations whose turn files were read
    std::string fault;       // the first record that differs, or ""
};
Refights refightturn(const std::string &save, const std::string &game);

// The host's progress lines of a run: the seconds of each phase by name
// (reading and writing included), in order.
std::vector<std::pair<std::string, double>> phasetimes(const std::string &out);
