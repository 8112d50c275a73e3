// The message screens: the reports listed and read, and the menu that sends
// letters, gold, gems, blood slaves and items to other nations.
#pragma once

// The list of the player's reports until "Exit" (-1), or the number of the
// report whose go-to action gave the map screen somewhere to go.
int viewmsgs(int player, const char *gname);
#include <vector>

#include "ui/messages/msgrows.h"

// The list's box of the player's rows as viewmsgs shows it, built and
// placed (list-scroll slot 0 used), not yet run.
void msglistbox(int player, const std::vector<msgrow> &rows);
// One report's whole text until "Exit"; 0. A report outside the store is
// fatal.
int readmsg(int msg);
// The messages menu: 999 "Exit" (or an answer of 0 or below), or what
// viewmsgs returned when it gave the map somewhere to go.
int msgmenu(int player, const char *gname);
// A receiver other than the sender among the human nations (and the
// computer ones when allowed): the nation, -2 everyone (when allowed) or -1
// cancelled.
int choosereceiver(int sender, int everyone, int computer);
