// The network server's window: the status screen of every serving pass,
// "Host Schedule" and "Recent Game Activity".
#pragma once

#include "net/serve/serverscreens.h"

// The window's record of boxes.
extern const serverscreensrec windowserverscreens;

// One frame of the status screen: a SERVE_ choice.
int serverstatus();
// "Host Schedule": the operator edits the schedule; it closes on "Exit"
// or after 60 s without a choice, so that serving goes on.
void hostschedule();
// "Recent Game Activity" of the stored rows, the newest labelled turn;
// closes on "Exit" or after 60 s.
void recentactivity(int turn);
