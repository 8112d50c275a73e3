// What the message screens show and change, worked out without the toolkit:
// the rows of the report list, the date line, and the player's outgoing
// messages with the goods they carry.
#pragma once

#include <string>
#include <vector>

#include "core/state/messages.h"

// Ids of the report list.
enum {
    ID_RESEARCH = 10,    // "View research"
    ID_MSGEXIT = 999,
    ROW_READ = 1000,     // + msg: read the whole report
    ROW_GOTO = 3000,     // + msg: go to what the report is about, or view its battle
    ROW_BATTLELAND = 5000,  // + msg: go to the battle's province
};
static_assert(ROW_READ + MAXMSG <= ROW_GOTO && ROW_GOTO + MAXMSG <= ROW_BATTLELAND);
static_assert(ROW_BATTLELAND + MAXMSG <= 7000);

// The report of an id of the band that starts at base, -1 outside it.
int rowof(int id, int base);

struct msgrow {
    int msg;
    int sprfile, sprnr;     // the kind's icon
    std::string text;       // the report's first row, "..." when it shows nothing
    int action;             // 0 none, else the id of the action at tab 390
    const char *actiontext;
    int battle;             // "View Battle" (tab 518): its id, 0 none
};

// The player's rows in store order: the reports the list shows the player.
std::vector<msgrow> msgrows(int player);

// The date of the turn counter: "Fall in the year 3 of the vorquill wars".
std::string msgdate(int turn);
// The month's name, 0 Early Spring .. 11 Late Winter.
const char *monthname(int month);

// ---- Outgoing messages: the player's slots of pmess.

// Whether the slot carries something that hosting delivers.
int pmessused(int player, int slot);
// The first empty slot of the player's, -1 when all are used.
int freepmess(int player);
int usedpmess(int player);

// Each send takes the first empty slot: its number, or -1 when there is
// none or nothing is sent. A letter of no text is not sent; a letter is
// kept to its first 1,400 characters.
int sendletter(int player, int target, const char *text);
// Gold (PM_GOLD), gems (PM_GEMS + path 0..6) or blood slaves (PM_SLAVES):
// a positive amount up to what the treasury holds, taken from it at once.
int sendgoods(int player, int target, int type, int amount);
// The item at that position of the player's store, taken out of it.
int senditem(int player, int target, int storepos);
// Every used slot emptied, its goods given back to the treasury or the
// store. An item the full store cannot take keeps its slot (the player is
// told): the slots kept.
int refundpmess(int player);
