// Who takes part in a new game: the participant list the new-game screens
// fill, and its assignment to the kingdoms.
#pragma once

#include <cstdint>

constexpr int MAXSLOTS = 77;

// One participant: controller (1 human, 2 computer, 3 closed, 0 removed),
// eight computer settings copied to the kingdom from its AI level on (the
// level 1..5 first, the AI type 0 random, 1 standard, 2 defensive, 3
// aggressive fifth), and the nation (-1 random).
struct slotrec {
    int16_t controller;
    int16_t ai[8];
    int16_t nation;
};
struct participantsrec {
    slotrec slot[MAXSLOTS];
    int last;  // index of the last slot; -1 empty
};
extern participantsrec partlist;

// Every kingdom not closed becomes open; then each slot with a nation takes
// it (two slots on one nation, or a nation not available, end the program),
// each random slot draws a nation of the era the map allows, and every
// computer player of AI type 0 gets a type 1..3.
void s2k(int era);
// 1 when the nation may still be taken: open, a row in use, and no nation
// of the same name (the same people in another era) plays already.
int kia(int n);
// 1 when no two slots in use name the same nation, -1 otherwise.
int uniqueslots();

// The participant screen's changes to the list, the same whichever screen
// or test makes them.
enum { SLOT_AILEVEL = 0, SLOT_AITYPE = 4 };
constexpr int AILEVELS = 5, AITYPES = 4;
// The list a new game starts from: a human and a computer (level 2, random
// type), both of a random nation.
void defaultslots();
// 1 while another slot may be added: fewer slots than the era's playable
// nations, and below 77.
int canaddslot(int era);
// A new slot of a random nation with the last slot's controller, AI level
// and AI type (the first: a computer of level 2, random type); 1 when added.
int addslot(int era);
// Slot i plays nation n (-1 random); removeslot takes it out of the list
// (trailing removed slots are dropped from the count).
void setslotnation(int i, int n);
void removeslot(int i);
// The player column: computer levels 1 .. 5, then human, then level 1
// again; a closed slot becomes human. The AI type column: 0 .. 3.
void cycleplayer(int i);
void cycleaitype(int i);
// Every slot in use human; every one a computer of level 2, random type;
// none at all.
void allhuman();
void allcomputer();
void removeall();
// 1 when the list may be taken: a human among the slots and no nation
// named twice.
int slotsready();
