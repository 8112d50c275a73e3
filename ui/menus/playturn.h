// Local turn play: the loop that plays the turns of one game on this
// machine and hosts them.
#pragma once

// Runs until the game is left; with --host it ends the program after one
// hosted turn, with --superhost it hosts turn after turn.
void playturn(char *gname);

// Plays one nation's turn from its turn file on the map screen and writes
// its orders file: 1 played, -1 cancelled at the already-played question,
// -2 a wrong password. The network client calls it for a downloaded turn.
int ppt(int nation, char *gname);
// The password each nation's turn was opened with in this run (the
// nation's own or the master password): it is not asked again.
extern char knownpass[85][50];

// The map screen's requests: the province to show and the commander to
// select when it is next drawn, -1 none.
extern int gotoland, gotocom;

// Acts on a report of the list: mode 0 its main action (the province, the
// commander or the battle's replay), mode 1 the battle's province; a
// request it sets is for the map screen.
void gotomsg(int nation, const char *gname, int msg, int mode);
