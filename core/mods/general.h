// The general constants of the game rules, which mods may change.
#pragma once

#include <cstdint>

struct generalrec {
    int32_t poppergold;      // population per gold of income
    int32_t resourcemult;
    int32_t supplymult;
    int32_t unresthalfinc;   // unrest that halves income
    int32_t unresthalfres;   // unrest that halves resources
    int32_t eventisrare;
    int32_t turmoilincome;
    int32_t turmoilevents;
    int32_t deathincome;
    int32_t deathsupply;
    int32_t deathdeath;
    int32_t slothincome;
    int32_t slothresources;
    int32_t coldincome;
    int32_t coldsupply;
    int32_t misfortune;
    int32_t luckevents;
    int32_t researchscale;
};

extern generalrec generalvals;

// Puts every constant back to its built-in value.
void defaultgeneral();

// The general pass over one mod's text: every "#<constant> <number>", in or
// out of blocks, sets that constant within its accepted range; a missing or
// non-numeric number is ignored and the last one read wins.
void parsegeneral(const char *text, int len, const char *modname);
