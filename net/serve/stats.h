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

// The line of "Recent Game Activity" for a stored value of a nation in the
// row of that turn ("" for a nation not playing); its kind: 0 none, 1
// played, 2 a human that did not play, 3 a computer player.
int activityline(int value, int n, int turn, char *out, int size);
