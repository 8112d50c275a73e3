// The messages menu and its sending dialogs.
#include <cstdio>

#include "core/base/dialogs.h"
#include "core/content/item.h"
#include "core/content/nation.h"
#include "core/state/kingdoms.h"
#include "gfx/frame/frame.h"
#include "ui/dialogs/dialogs.h"
#include "ui/messages/messages.h"
#include "ui/messages/msgrows.h"
#include "ui/toolkit/gui.h"

// Runs the messages menu in a loop and leads each sending choice through a chain of boxes: first
// the receiver, then the kind or store position where one is needed, then the amount. Every step
// can cancel, and the call that does the sending comes last, so a cancelled chain sends nothing.
// Choice boxes number their rows from ID_CHOICE and take that offset off the answer again. Limits
// and items on offer are read from the sender's kingdom record when the box is built.
constexpr int KEY_ENTER = 13, KEY_ESCAPE = 27;
constexpr int STORESLOTS = 50;
enum {
    ID_LETTER = 1,
    ID_GOLD,
    ID_GEMS,
    ID_SLAVES,
    ID_ITEM,
    ID_DELETE,
    ID_READ = 10,
    ID_CHOICE = 10,   // + a nation, a gem type's path or a store position
    ID_EVERYONE = 995,
    ID_EXIT = 999,
};
// Rows counted up from ID_CHOICE must stay below "Everyone" and "Cancel", or a nation or item
// would be taken for one of them. ID_READ may share the value 10, since it is used only in the
// main menu.
static_assert(ID_CHOICE + MAXKINGDOMS <= ID_EVERYONE && ID_CHOICE + STORESLOTS <= ID_EVERYONE);

static const char *nationname(int n) { return n >= 0 && n < MAXNATION ? nation[n].name : ""; }

int choosereceiver(int sender, int everyone, int computer)
{
    NewBox();
    AddBoxText(0, "  Send to whom?");
    AddGap(10);
    for (int k = 0; k < MAXKINGDOMS; k++) {
        int c = kingdom[k].controller;
        // Controller 1 is a human nation and 2 a computer one; a nation with any other value is
        // not listed.
        if (k == sender || !(c == 1 || (computer && c == 2))) continue;
        AddBoxText(ID_CHOICE + k, "%s", nationname(k));
    }
    if (everyone) AddBoxText(ID_EVERYONE, "Everyone");
    AddGap(10);
    AddBoxText(ID_EXIT, "Cancel");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
    PlaceBox(-1, -1);
    int id = RunScreen(1, 0);
    if (id <= 0 || id == ID_EXIT) return -1;
    if (id == ID_EVERYONE) return -2;
    // The id carries the nation's number, not its place in the list, so skipped nations do not
    // shift the result.
    return id - ID_CHOICE;
}

static const char *const gemkinds[7] = {"fire", "air", "water", "earth", "astral", "death", "nature"};

// The gem type chosen from the list (PM_GEMS + path), -1 cancelled.
static int choosegems()
{
    NewBox();
    for (int k = 0; k < 7; k++) AddBoxText(ID_CHOICE + k, "Send %s gems", gemkinds[k]);
    AddBoxText(ID_EXIT, "Cancel");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
    PlaceBox(-1, -1);
    int id = RunScreen(1, 0);
    // The "earth" row has id 13 and gives PM_GEMS + 3.
    return id >= ID_CHOICE && id < ID_CHOICE + 7 ? PM_GEMS + id - ID_CHOICE : -1;
}

// The store position of the item chosen, -1 cancelled.
static int chooseitem(int player)
{
    NewBox();
    for (int s = 0; s < STORESLOTS; s++) {
        int it = kingdom[player].store[s];
        // Empty positions get no row, but the id keeps the position: with 0 and 7 filled the ids
        // are 10 and 17, and the second row gives 7.
        if (it > 0 && it < MAXITEM) AddBoxText(ID_CHOICE + s, "%s", item[it].name ? item[it].name : "");
    }
    AddBoxText(ID_EXIT, "Cancel");
    AddShortcut(ID_EXIT, KEY_ESCAPE);
    PlaceBox(-1, -1);
    int id = RunScreen(1, 0);
    return id >= ID_CHOICE && id < ID_CHOICE + STORESLOTS ? id - ID_CHOICE : -1;
}

// An amount of what the treasury holds, asked for with the largest in the
// question: 0 or below when none is sent.
static int amount(const char *question, int held)
{
    char q[200];
    // The question is used as a format and must hold exactly one %d.
    snprintf(q, sizeof q, question, held);
    return inpnbr(0, held, q);
}

static void sendletter(int player)
{
    int to = choosereceiver(player, 1, 0);
    if (to == -1) return;
    char title[200], text[SCROLLTEXT + 1];
    snprintf(title, sizeof title, "A message from %s", nationname(player));
    // The receiver may be -2 here, for everyone. The call with three arguments is a different
    // function from this one.
    if (inpscroll(title, text) == 1) sendletter(player, to, text);
}

static void sendgoods(int player, int what)
{
    int to = choosereceiver(player, 0, 1);
    // Everyone is not offered for goods, so a negative result means cancelled.
    if (to < 0) return;
    kingdomrec &k = kingdom[player];
    switch (what) {
    case ID_GOLD: {
        int n = amount("Enter amount of gold to send (max %d).", k.gold);
        if (n > 0) sendgoods(player, to, PM_GOLD, n);
        break;
    }
    case ID_GEMS: {
        int type = choosegems();
        if (type < 0) break;
        // Taking PM_GEMS off gives the path, 0..6, which indexes the treasury; blood slaves are
        // held at 7, just after the gems.
        int n = amount("Enter nbr of gems to send (max %d).", k.treasury[type - PM_GEMS]);
        if (n > 0) sendgoods(player, to, type, n);
        break;
    }
    case ID_SLAVES: {
        int n = amount("Enter nbr of slaves to send (max %d).", k.treasury[7]);
        if (n > 0) sendgoods(player, to, PM_SLAVES, n);
        break;
    }
    case ID_ITEM: {
        int s = chooseitem(player);
        if (s >= 0) senditem(player, to, s);
        break;
    }
    }
}

int msgmenu(int player, const char *gname)
{
    for (;;) {
        // Counted anew on each pass, so something just sent or deleted shows in the next box.
        int used = usedpmess(player);
        NewBox();
        SetBoxTitle("Messages");
        if (used) {
            SetTextScale(0.9f);
            if (used == 1) AddBoxText(0, "1 message sent");
            else AddBoxText(0, "%d messages sent", used);
            SetTextScale(1);
            AddGap(4);
        }
        AddBoxText(ID_READ, "Read messages");
        AddGap(3);
        AddBoxText(ID_LETTER, "Send text message");
        AddBoxText(ID_GOLD, "Send money");
        AddBoxText(ID_GEMS, "Send magic gems");
        AddBoxText(ID_SLAVES, "Send blood slaves");
        AddBoxText(ID_ITEM, "Send magic item");
        AddBoxText(ID_DELETE, "Delete all messages");
        AddGap(4);
        AddBoxText(ID_EXIT, "Exit");
        AddShortcut(ID_EXIT, KEY_ESCAPE);
        AddShortcut(ID_EXIT, KEY_ENTER);
        PlaceBox(-1, -1);
        int id = RunScreen(1, 5);
        switch (id) {
        case ID_LETTER: sendletter(player); break;
        case ID_GOLD:
        case ID_GEMS:
        case ID_SLAVES:
        case ID_ITEM: sendgoods(player, id); break;
        case ID_DELETE: refundpmess(player); break;
        case ID_READ:
            // A result of 0 or above leaves the menu at once, so that the map can go there; -1
            // means the list was simply closed, and the menu comes back.
            if (int m = viewmsgs(player, gname); m >= 0) return m;
            break;
        default:
            if (id == ID_EXIT || id <= 0) return id;
            break;
        }
    }
}
