// Who played the last 20 hosted turns.
#pragma once

constexpr int NETSTATROWS = 20;

struct netstatsrec {
    // Per nation: 1 played, 0 a human that did not play, -1 a computer
    // player, -2 not playing.
    int row[NETSTATROWS][80];
    int last;       // index of the newest row, -1 none
    int lastturn;   // the turn of the newest row
};
extern netstatsrec netstats;

// Records who played the turn about to be hosted.
void update_stats(const char *gname);
