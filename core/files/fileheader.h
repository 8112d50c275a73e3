// The common header of world, turn, orders and saved-god files, and the
// verification reports of a game.
#pragma once

#include <cstdio>

constexpr int FILEVERSION = 302;
constexpr int PASSLEN = 50;
constexpr int MAXNEWLORDS = 200;

// What the last header read said; callers read these right after the call.
extern int fileversion;
extern int lastgamenbr;
extern char lastgamename[100];  // the game the header names
extern char lastmasterpass[PASSLEN];
extern int rfhstatus;  // 0, -1 bad magic, -2 wrong game
extern char lastfilepath[2500];
// The game's master password that createfileheader writes.
extern char gamemasterpass[PASSLEN];
// The saved-god slot the header reader opens.
extern int newlordslot;

FILE *createfileheader(const char *gname, int gnumber, int turn, int turnfile, int nation, const char *password,
                       int compnbr);
FILE *readfileheader(const char *gname, int gnumber, int turn, int turnfile, int nation, int *outturn,
                     char *password, int *compnbr, int *serial);
// readfileheader for a file that comes from a player: a header that
// readfileheader would end the program on (a version of another program, a
// header cut short or without its check) gives null, rfhstatus -3 and the
// fault in rfhfault instead.
FILE *readplayerheader(const char *gname, int gnumber, int turn, int turnfile, int nation, int *outturn,
                       char *password, int *compnbr, int *serial);
extern char rfhfault[200];
// readplayerheader of the file at path, wherever it lies (a file received
// under a temporary name, judged before it takes its place).
FILE *readplayerheaderat(const char *path, int gnumber, int turn, int n, int *outturn, char *password);
// The same header in a temporary twin "<path>.tmp" of the file, where path
// (left in lastfilepath) is where the file belongs. commitfile finishes such a
// file: it appends the checksum when crc is set, flushes it to the disc and
// renames it over path, returning the checksum. A crash or a full disc while
// the file is written leaves the old file whole; any failed write ends the
// program ("Can't write to file! Disc full???") without touching path.
FILE *createtempfileheader(const char *gname, int gnumber, int turn, int turnfile, int nation,
                           const char *password, int compnbr);
int commitfile(FILE *f, const char *path, int crc);
// commitfile in two halves, so that several files can be finished before
// any of them takes its place: finishfile completes and closes the twin and
// returns the checksum, placefile renames the twin over path. Either ends
// the program on failure, leaving path as it was.
int finishfile(FILE *f, const char *path, int crc);
void placefile(const char *path);
// finishfile for a file finished with others: finishfilestart completes and
// closes the twin as finishfile does but only starts its way to the disc,
// returning a descriptor of it; finishfilewait waits until it is there and
// closes the descriptor. Every file's writeback runs while the next is
// written; after the waits the twins are on the disc as after finishfile.
// Either ends the program on failure, leaving path as it was.
int finishfilestart(FILE *f, const char *path, int crc, int *sum);
void finishfilewait(int fd, const char *path);
// An empty temporary twin of any file, for writing; null when it cannot be
// made.
FILE *createtempfile(const char *path);
// The name of path's twin, and the removal of a closed twin that is not to
// take path's place after all.
void twinname(char *dst, int size, const char *path);
void discardfile(const char *path);
// The closed twin of path is no longer this run's to remove when it ends:
// a commit record names it, and the next run places it.
void keeptwin(const char *path);
// Removes every twin not yet placed (the program's exit does this), so
// that an ended run leaves no half-made or unplaced file behind.
void droptempfiles();
void setfileversion(int v);
// The path of a nation's file of a game: the world file for nation -1.
void gamefilepath(char *dst, int size, const char *gname, int turnfile, int nation, const char *ext = nullptr);
// The nation's file stem, or "nation<n>" for a row without one.
const char *nationstem(int nation);
int freenewlordslot(int nation);
int verifygame(const char *gname);
