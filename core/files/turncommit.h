// A new turn's files take their places all together or not at all. Each is
// first finished under its temporary twin "<name>.tmp" in the game's
// folder; then a small commit record "turn.commit" naming them is put in
// the folder, the twins are renamed over the files in the record's order
// (the world file last), and the record goes. A run that ends anywhere in
// between leaves either no record, and the last turn stands, or a record
// whose twins are all whole, and the next run on the game finishes the
// renames. While a process writes a game's turn it holds the game's folder
// (an advisory lock the system lets go of when the process ends), so that
// no other run takes its twins for stale ones.
#pragma once

// The commit record's name in the game's folder.
constexpr const char *COMMITRECORD = "turn.commit";

// Takes this process's hold of the game's folder for writing a turn,
// waiting while another process holds it, and finishes what an ended run
// left there (see finishcommit). Holding it already does nothing.
void holdgame(const char *gname);
// Lets go of the hold.
void releasegame();
// Puts the finished twins of the n files at paths (all in the game's
// folder) in their places, paths[n - 1] last, through a commit record.
// Any failure ends the program through fatal, leaving the record, when it
// was made, for the next run to finish.
void committurn(const char *gname, const char *const *paths, int n);
// Unless a living process holds the game's folder: finishes the commit of
// a record found there (every twin it names that is still there is renamed
// into place, in its order) and removes the record, then removes the
// stale twins of a turn's files (the world file, the turn files, the
// statistics and the score page) that no record names. Whatever starts on
// a game calls it first: hosting, the verification, the server, the
// loading of a game.
void finishcommit(const char *gname);

// For tests: called at each step of committurn (0 with every twin whole
// and no record yet, 1 with the record in place, 1 + k after the k-th
// rename); when it returns non-zero the commit stops right there, as an
// ended program would.
extern int (*commitstep)(int step);
