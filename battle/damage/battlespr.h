// Lingering effects on battle squares: animations, clouds that stay for
// some rounds, and the blasts some of them apply again at the end of each
// round of their owner.
#pragma once

#include <cstdint>

constexpr int MAXBATTLESPR = 2500;

struct battlesprrec {
    int16_t x, y;
    int16_t kind;      // -1 free; < 10000 first blast sprite; >= 10000 effect row + 10000
    int16_t frames;
    int16_t period;    // 5-ms units
    int16_t frame;
    int16_t countdown; // 5-ms units
    int16_t looping;   // 1 loops, 0 ends after its last frame
    int16_t owner;     // side
    int16_t repblast;  // the blast effect applied again each round, 0 none
    int32_t caster;    // unit, -1 none
    int32_t blastdmg;
    int32_t blastflags;
    int16_t rounds;    // rounds left before the entry ends; 0 lasts the battle
    int16_t ended;     // its animation has run out: no longer drawn
};
extern battlesprrec battlespr[MAXBATTLESPR];
// The highest entry in use is the battle view's sprite pool counter
// (bview.spritepool), -1 when none.

// The first free entry, set to its first values; -1 with the pool full.
int newbattlespr();
// An entry on the square; -1 with the pool full.
int addbattlespr(int x, int y, int kind, int frames, int looping);
// Applies the entry's repeated blast again, credited to its owner in lnr.
void redobattlespr(int lnr, int e);
// Entries cast by the unit forget their caster.
void unlinkbattlespr(int unr);
// Counts down the entries with a number of rounds; frees those that end.
void battlesprround();
void clearbattlespr();
