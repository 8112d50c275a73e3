// Battle replay records: for each nation that may watch a battle fought in
// hosting, the battle's parameters, its seed and the state the battle
// engine needs (the Hall of Fame's heroes and the turn it was fought in
// among it), followed after the battle by the battle's checksums. They
// live in the temporary directory as "%d_%d.vcr" (viewing nation, number)
// during one hosting and travel appended to the nations' turn files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

constexpr int MAXVCRS = 999;        // record numbers 0..998 per nation
constexpr int MAXVCRSINTRN = 100;   // the first this many go into a turn file

// Creates nation to's next record and writes everything up to the battle;
// the caller fights the battle, adds writechecksums and closes the file.
// Null when all numbers are taken.
FILE *crvcr(int to, int lnr, int def, int att, int castlemode, int seed, int lsatt, int lsdef, int extra);
void writechecksums(FILE *f);
// Loads a checksum block into btlchecks: the count, or -1 (table zeroed)
// when the block is missing.
int readchecksums(FILE *f);
// The readers start after a record's "_vcr" marker. readvcr with full 0
// reads only up to the provinces; with full 1 it restores the heroes and
// the current turn (the season) too, when the record has them: older
// records do not, and the Hall and the turn are left alone. Both readers
// end the program on bytes they cannot read: a record from outside is
// judged by takevcr first.
void readvcrhead(int *lnr, int *def, int *att, FILE *f);
void readvcr(int *lnr, int *def, int *att, int *castlemode, int *seed, int *lsatt, int *lsdef, int *extra, int full,
             FILE *f);
// Takes the record that follows f's position (just after its "_vcr"
// marker) into rec and judges its bytes whole, as readvcr and
// readchecksums would read them with the file's version: null when they
// can read rec without fault (rec then holds exactly the record, f is left
// after it), else why not (rec is left empty). Nothing reaches the tables.
const char *takevcr(FILE *f, std::vector<uint8_t> &rec);
// Leaves a turn file after the n-th (from 0) record marker that follows the
// current position: 1, or 0 and the file at its end when there is none.
// Markers are looked for only after the end of the file's body.
int findvcr(int n, FILE *f);
// Deletes every battle record of the temporary directory.
void delvcrs();
// Appends nation n's records of this hosting, numbers 0..99 up to the first
// missing one. A record made in this hosting that is missing is warned of
// in the log, by its name, and counted in lostvcrs.
void appendvcrs(int n, FILE *f);
// The battle records of this hosting that did not reach their turn files;
// delvcrs sets it to 0.
extern int lostvcrs;
