// The message lines of the battle view: the last few things the battle
// announced (a rout, a spell cast), shown at the foot of the screen while a
// battle is watched. The battle writes them watched or not; nothing in the
// battle reads them.
#pragma once

constexpr int BTLMSGLINES = 4;
constexpr int BTLMSGLEN = 200;

struct battlemsgstate {
    char line[BTLMSGLINES][BTLMSGLEN + 1];
    int count;  // -1 none
};
extern battlemsgstate btlmsgs;

// Formats at most 1,000 characters and appends them as a line cut to 200
// characters; a fifth line pushes out the first. An empty text clears
// every line.
void battlemsg(const char *format, ...) __attribute__((format(printf, 1, 2)));
// Clears every line.
void clearbattlemsg();
