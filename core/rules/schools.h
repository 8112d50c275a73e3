// How a nation's research points are shared among its seven schools of
// magic, kept the same for the research screen and for hosting.
#pragma once

#include <cstdint>

constexpr int NSCHOOLS = 7;  // Conjuration .. Blood Magic; Divine takes no research

// "Conjuration" .. "Blood Magic", then "Divine".
extern const char *const schoolname[8];

// Points the nation's researchers give this turn: the share of the school
// 0..6, or the whole for any other school.
int schoolrp(int nation, int school);
// What the commander gives this turn: his research points plus what his
// order adds, when he lives and researches; else 0.
int researcherrp(int cnr);
// The nation's points of this turn: the sum over its commanders.
int totalrp(int nation);
// The share of each school 0..6 of total points by the percentages.
void splitrp(const int16_t pct[NSCHOOLS], int total, int rp[NSCHOOLS]);
// Brings the nation's seven percentages to a total of exactly 100, never
// changing school keep (-1 keeps none). When all of them are 0 one of the
// first six schools, drawn at random, gets 100.
void fixschoolpct(int nation, int keep);
// Points needed for the next level of a school at the level, at the game's
// research difficulty.
int nextlevelcost(int level);
