// The report store ("messages") that hosting and the battle engine fill and
// the players read, and each nation's outgoing player-to-player messages.
#pragma once

#include <cstdint>

constexpr int MAXMSG = 2000;
constexpr int MSGTEXTLEN = 1499;  // characters a report holds
constexpr int NPMESS = 20;        // outgoing slots per nation
constexpr int PMESSTEXTLEN = 1400;  // characters a player message is written with

// Report kinds.
constexpr int MSG_FREE = -1;
constexpr int MSG_PLAIN = 0;
constexpr int MSG_LAND = 1;       // value 0: the province
constexpr int MSG_COM = 2;        // value 0: the commander
constexpr int MSG_BATTLE = 4;     // value 0: the battle's seed, value 1: its province
constexpr int MSG_SCOUT = 5;      // found by key (sctmsg); not listed
constexpr int MSG_HIDDEN = 6;     // not listed
constexpr int MSG_RESEARCH = 7;

struct messrec {
    int32_t value[4];
    int8_t sender;        // -1 the host
    int8_t recipient;     // nation 0..79, -2 every nation
    int8_t kind;          // MSG_ kinds; -1 free
    char text[MSGTEXTLEN + 2];
};
extern messrec mess[MAXMSG];
extern int highestmsg;    // -1 when the store is empty; slots above it are free

// Player message types.
constexpr int PM_TEXT = 0;
constexpr int PM_GOLD = 1;
constexpr int PM_ITEM = 2;
constexpr int PM_GEMS = 10;    // 10..16: gems of treasury entry type - 10
constexpr int PM_SLAVES = 17;

struct pmessrec {
    int8_t target;        // receiving nation; -1 empty slot, -2 every nation
    int8_t type;          // PM_ types
    char text[1502];      // empty for goods
    int32_t amount;       // gold, gem or slave count, or the item; 0 for a text
};
extern pmessrec pmess[80][NPMESS];

// A new report for the recipient (0..79, or -2 for everyone): its number, or
// -1 when the recipient is bad or the store is full.
int newmsg(int sender, int recipient, int kind, int value);
// Appends printf text to a report, keeping at most MSGTEXTLEN characters;
// a negative number does nothing.
void t2msg(int msg, const char *fmt, ...) __attribute__((format(printf, 2, 3)));
// Empties the store: the next report takes slot 0.
void clearmsgs();
// Marks every report slot free and every player-message slot empty.
void resetmsgstores();
// Reports the message list shows the player.
int nbrofmsg(int player);
// Whether the list shows the player that report: one to the player or to
// everyone, of a kind other than free, found by key or hidden.
int msglisted(int msg, int player);
// The first report for the player of kind MSG_SCOUT with value 0 = key, or -1.
int sctmsg(int player, int key);
