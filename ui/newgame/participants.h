// "Choose Participants": who plays a new game, a row a slot of the
// participant list (world/newgame/participants.h).
#pragma once

#include "ui/newgame/rows.h"
#include "world/newgame/participants.h"

enum {
    PART_ADD = 1, PART_OK = 2, PART_CANCEL = 3, PART_HUMANS = 4, PART_COMPUTERS = 5, PART_REMOVEALL = 6,
    PART_KEYS = 7,
    ROW_NATION = 100, ROW_PLAYER = 200, ROW_AITYPE = 300,
};
static_assert(ROW_NATION + MAXSLOTS <= ROW_PLAYER && ROW_PLAYER + MAXSLOTS <= ROW_AITYPE);

// The slot a row id names (base one of the ROW_ columns), or -1.
int slotof(int id, int base, int n);
// The slots' cells (nation with its brief, player, and the AI type of a
// computer), then "<Add new player>", "Ok" and "Cancel", each greyed with
// the rule's reason where the list refuses it.
screenrows participantrows(int era);
// The box on those rows, built and placed (every rebuild does this).
void placeparticipants(const screenrows &rows);
// The box on the list as it stands (the new-game hook starts it from its two
// default slots): 1 Ok, 0 Cancel.
int participantsbox(int era);
