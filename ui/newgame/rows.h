// What the new-game and designer screens show, row by row, worked out from
// the game's state without the toolkit, so that tests can read them.
#pragma once

#include <string>
#include <vector>

struct screenrow {
    int id;             // 0 plain text
    std::string text;
    int greyed = 0;     // shown, not offered
    std::string tip;    // "" none
    int selected = 0;   // a list row chosen
};
using screenrows = std::vector<screenrow>;

// The row with the id, or null.
const screenrow *findrow(const screenrows &rows, int id);
// The box's texts and ids in the toolkit: greyed rows without their id,
// each tooltip behind its row.
void addrow(const screenrow &r);

// A nation as the lists name it: "Random" for -1, else its name and a
// comma and its epithet (or the name alone).
std::string nationlabel(int n);
// The nation's brief: "brief<era> nation<n>", else "brief<era> <name>".
std::string nationbrief(int n);
// A description by key, or "" when the table has none.
std::string description(const char *key);
// The frame function until the GUI answers.
int waitanswer();
// One '*' a character.
std::string stars(const char *text);
