// The on-file forms of the game records: one writer and one reader per
// record kind. Every saved-game file is a sequence of these records framed
// by the file's own sections. Readers of records whose form changed between
// file versions look at `fileversion`, the version of the file being read.
#pragma once

#include <cstdio>

// The version of the file being read; set by the file header reader.
extern int fileversion;

// Texts of reports and player messages are read back into this many
// characters (terminator included); the writers keep to it.
constexpr int RECTEXTREAD = 1500;

// Units and commanders. With keep set the readers leave the unit's commander
// link alone, and get_com reads the own-unit number into a scratch value
// instead of the record.
void put_unit(int unr, FILE *f);
void get_unit(int unr, FILE *f, int keep);
// What a unit read back from the file starts with: nothing of a battle
// (fatigue, poison, moves, animation, position) outlives the file. The
// commander link is the caller's.
struct unitrec;
void clearbattlefields(unitrec &u);
void put_com(int cnr, FILE *f);
void get_com(int cnr, FILE *f, int keep);
// A commander of a saved-god file: no own unit (the caller links one).
void get_com_nu(int cnr, FILE *f);

// Players: the kingdom record, its spell book with research, and the Sovrant
// record of a nation.
void put_kingdom(int knr, FILE *f);
void get_kingdom(int knr, FILE *f);
void put_spellstuff(int knr, FILE *f);
void get_splstf(int knr, FILE *f);
// The writer writes the record of nation min(n, 79); the reader drops the
// record of a nation 80 or above.
void put_sovrants(int n, FILE *f);
void get_sovrants(int n, FILE *f);

// A province with its geometry. The reader leaves the searched levels that
// the file does not list as they were: clear the province first.
void put_land(int lnr, FILE *f);
void getland(int lnr, FILE *f);

// The game settings with the game's mods.
void put_gameinfo(FILE *f);
void get_gameinfo(FILE *f);

// The small per-game lists.
void put_merc(int i, FILE *f);
void get_merc(int i, FILE *f);
void put_ench(int i, FILE *f);
void get_ench(int i, FILE *f);
void put_score(int i, FILE *f);
void get_score(int i, FILE *f);
void put_itemsinplay(FILE *f);
void get_itemsinplay(FILE *f);
void put_relations(FILE *f);
void get_relations(FILE *f);
void put_history(FILE *f);
void get_history(FILE *f);

// Reports and player-to-player messages. A report read back keeps the
// sender its slot held.
void put_mess(int i, FILE *f);
void get_mess(int i, FILE *f);
void put_pmess(int from, int msgnr, FILE *f);
void get_pmess(int from, int msgnr, FILE *f);

// The vegetation records of a battle-map file.
void put_mo(int i, FILE *f);
void get_mo(int i, FILE *f);
void put_mb(int i, FILE *f);
void get_mb(int i, FILE *f);
