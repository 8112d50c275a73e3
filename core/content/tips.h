// The tips of the progress screen: keyboard and mouse hints, and play
// advice. Built-in content (content/tips.txt), read once at start-up.
#pragma once

constexpr int TIPLISTS = 2;
constexpr int TIPS_INTERFACE = 0;
constexpr int TIPS_GAME = 1;
constexpr int MAXTIPS = 500;   // tips of one list, the "end" left out
constexpr int TIPLEN = 250;    // characters of one tip

// The tips of list k, then "end".
extern const char *tips[TIPLISTS][MAXTIPS + 1];
// The number of tips of list k.
int tipcount(int k);

// Reads the built-in lists; a fault in the text ends the program with the
// file and line.
void loadtips();
// Reads the lists from a text instead (for tests); file names the text in
// fault messages.
void loadtipsfrom(const char *file, const char *text);
