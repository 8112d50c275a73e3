// The game's deterministic random numbers and dice, and the visual generator.
#pragma once

#include <cstdint>

extern const uint32_t randtab[500];

struct rngstaterec {
    int index;      // 0..499
    int shift;      // 0..16
    uint32_t xorw;  // grows by 0x1011 at each full cycle of shifts
};
extern rngstaterec rngstate;

int rnd(int n);
int peekrnd(int n);
void seedrnd(int s);
void seedrnd_time();
int roll(int n);
int rolls(int n, int k);
int openroll(int n);
int openrolls(int n, int k);

void srand_time();
void vsrand(int s);
int vrnd(int n);
float vfrnd();
