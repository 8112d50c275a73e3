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
extern participantsrec participants;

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
