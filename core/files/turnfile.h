// The turn file ".trn" of a nation: everything that nation's player may see
// of the game after a turn was hosted, with the nation's battle records.
#pragma once

#include <cstdio>
#include <string>

// The body for nation n (0..79): written only while the nation plays
// (controller above 0) or is due its last turn file (-2); otherwise the
// file holds its header and checksum alone. The nation's battle records of
// the turn follow the body.
// The parts of the body that are the same for every nation (game settings,
// provinces, kingdoms, gods, bands, enchantments, Hall of Fame, items,
// relations, history), as the tables hold them now: a hosting that writes
// many turn files at once writes these once and copies them into each.
struct trnshared {
    std::string gameandmap, gods, bandsandfame, lastparts;
};
trnshared sharedtrnparts();
// With shared (made from the same tables), the same bytes as without.
void puttrndta(int n, FILE *f, const trnshared *shared = nullptr);
void gettrndta(int n, FILE *f);
// Only the game settings at the start of a turn-file body.
void gettrninfo(FILE *f);
void readgameinfo(FILE *f);

// Judges nation n's turn file of the game whole, as a player's game takes
// it before reading a byte of it into the tables: its checksum, its header
// and its body walked to the end. 1 when gettrndta can read it (a file of
// the header alone, of a nation that does not play, too), 0 when there is
// no such file, -1 with why (the file named) when it is refused.
int judgeturnfile(const char *gname, int n, char *why, int size);

// Writes nation n's turn file of the game: header with the nation's
// password, body and checksum, put in place whole (see commitfile).
void writetrn(int n, const char *gname, int gnumber, int turn);
