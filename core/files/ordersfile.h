// The orders file ".2h" of a nation: what its player decided in a turn,
// written when the player ends the turn and read by hosting. The file comes
// from outside (from the players, over the network), so its reader takes
// nothing that is not the nation's own.
#pragma once

#include <cstdio>

// The body for nation n (0..79), written only while the nation plays
// (controller above 0) or is due its last turn (-2).
void put2hdata(int n, FILE *f);
// Reads nation n's orders over the loaded game. The whole body is checked
// first: every province, unit and commander in it must be the nation's in
// the loaded game and stay the nation's, the kingdom must be its own, and
// every record must be whole. Then 1, and of each record only what the turn
// screens change is taken: a province's taxes (and whether they are set
// automatically), defence and recruitment queues; the kingdom's gold,
// treasury, item store, map filter, mercenary bids and army memories, and a
// change from human to computer player (with its level 1..5 and type 0..3);
// the research percentages; a unit's squad; a commander's orders, groups,
// squads and formation, battle orders, items, gems and (where the game
// allows it) name; the nation's player messages.
// Squad numbers must be the nation's own. Everything else, owners and
// links among them, stays as the loaded game has it. Otherwise 0, nothing
// is changed and refused2h says why (the orders count as not given). keep
// is no longer needed: the links are never taken from the file.
int get2hdata(int n, FILE *f, int keep);
// The same judgement of the body, and nothing taken: 1 when get2hdata
// would take it, else 0 with refused2h saying why.
int check2hdata(int n, FILE *f);
extern char refused2h[300];

// Whether nation n's player may give commander c a new name: the one rule
// of the unit box and of the orders intake, so that a name the box accepts
// is the name hosting keeps. RENAME_OK, or why not: the game does not
// allow renaming, the commander is the nation's god or prophet, he is
// famous (a hero ability, or a place in the Hall of Fame), or he belongs to
// a mercenary band; RENAME_NOCOM for no such nation or commander.
enum { RENAME_OK, RENAME_OFF, RENAME_GOD, RENAME_PROPHET, RENAME_FAMOUS, RENAME_MERCENARY, RENAME_NOCOM };
int renamerefusal(int n, int c);

// Writes nation n's orders file: header, body and checksum, put in place
// whole (see commitfile). A computer number of 0 takes getcompnbr's.
void write2h(int n, const char *gname, int turn, int gnumber, int compnbr);
// This computer's number for a new orders file: that of an orders file of
// the turn already in the game's directory, else a fresh one.
int getcompnbr(const char *gname, int turn);
