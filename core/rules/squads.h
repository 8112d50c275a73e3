// Squads: a commander lists up to five squad numbers and every unit carries
// the number of the squad it belongs to; these resolve the links, count and
// measure squads, and keep the battle's table of squad sizes.
#pragma once

#include <cstdint>

// The commander in use that lists the squad, or -1 (also for squad -1). When
// link is given it receives the index 0..4 of the squad among that
// commander's links (-1 when there is no commander), which selects the
// squad's order and target bytes. The last answer is kept and reused while
// that commander is still in use and still lists the squad.
int squadcom(int sqd, int *link = nullptr);
// Forgets the kept answer of squadcom.
void squadcomreset();
// While one is open (they nest), nothing may write the commander table or
// its highest mark: squadcom then gives a squad the answer its walk gave
// earlier in the stretch instead of walking again, with the same link and
// the same kept answer left behind as the plain queries.
struct squadcomstretch {
    squadcomstretch();
    ~squadcomstretch();
    squadcomstretch(const squadcomstretch &) = delete;
    squadcomstretch &operator=(const squadcomstretch &) = delete;
};

// The next living unit of the squad after the one the cursor stands on
// (start with -1), or -1 at the end; lowest numbers first.
int squadwalk(int sqd, int *cursor);
// Lists every squad's units for the battle; forgets the lists.
void squadindexbuild();
void squadindexclear();
// The unit's squad number changed during a battle: keep the lists in step.
void squadnote(int u);

// Living units carrying the squad number; -1 for squad -1.
int squadcount(int sqd);
// The sum of the type sizes of the squad's living units.
int squadsize(int sqd);
// The lowest-numbered living unit of the squad, or -1.
int squadfirst(int sqd);
// One of the first 20 living units of the squad in the battle province, by
// one draw (made also when there is none, which gives -1).
int squadrandom(int sqd);
// The mean morale of the squad's living units, each counted at most 35,
// rounded half up; 0 for an empty squad.
int squadmorale(int sqd);
// The hit points of the player's living units in the battle province that
// are not broken.
int sidehp(int player);

// Largest, cleared and raised morale-problem counters of a squad's living
// units; -1 and nothing for squad -1.
int sqdmaxprob(int sqd);
void sqdclearprob(int sqd);
void sqdaddprob(int sqd, int amount);

constexpr int MAXSQDSIZES = 1000;
struct sqdsizerec {
    int32_t sqd;     // -1 free
    int32_t fullss;  // the most living units the squad has had in this battle
};
struct sqdsizetabrec {
    sqdsizerec row[MAXSQDSIZES];
    int32_t routed;  // the side that has routed; -1 none
};
extern sqdsizetabrec sqdsizetab;
extern int hsm;  // the highest row in use; -1 empty

// Frees the rows of squads without living units in the battle, raises the
// others' fullss to their present count and adds a row for every squad in
// the battle not yet listed (none when the table is full).
void mksqdsizes();
// fullss of the squad: 1 for squad -1, 0 when it is not listed.
int getfullss(int sqd);
// Every row free.
void clearsqdsizes();

// The battle's own squads, from the block of player 200.
// The player's units in the battle that have no squad (commanders' own
// bodies aside) join one new squad; none left is fatal "cms failed".
void cms(int player);
// Each of the player's commanders in the battle turns the blood slaves he
// carries into a squad of slaves guarding him (not under water).
void css(int player);
// count temporary troops of the type for the commander, in a new squad;
// the squad, or -1 when nothing was asked for.
int nt2c(int cnr, int mnr, int count);
