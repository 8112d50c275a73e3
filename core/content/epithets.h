// The epithet table: the phrases a pretender god's title is made of, each
// with the conditions a god must meet to carry it. Built-in content
// (content/epithet.txt), read once at start-up.
#pragma once

#include <cstdint>

#include "core/content/content.h"

constexpr int MAXEPITHET = 1000;  // rows, the end row among them
constexpr int EPICONDS = 5;

// Condition kinds; a kind of 0 or one not listed always holds.
enum {
    EPC_SOVRANT = 1,    // the god's Sovrant strength >= value
    EPC_MALE = 2,       // value 1: the form is not female; 0: it is
    EPC_NATION = 3,     // the nation is the value
    EPC_GROUP = 4,      // exclusive group value not yet used in this title
    EPC_FEAR = 5,       // unit attribute fear >= value
    EPC_AWE = 6,        // unit attribute awe >= value
    EPC_STRENGTH = 7,   // the unit's strength >= value
    EPC_UNDEAD = 11, EPC_DEMON = 12, EPC_IMMORTAL = 14, EPC_IMMOBILE = 15, EPC_INANIMATE = 16,  // value 1 has, 0 lacks
    EPC_PATH = 1000,    // 1000 + path 0..7: the path level >= value
    EPC_ELEMENTS = 1051,  // fire, air, water and earth each >= value
    EPC_SORCERY = 1052,   // astral, nature, death and blood each >= value
    EPC_ALLPATHS = 1053,  // all eight paths >= value
    EPC_SCALEUP = 2000,   // 2000 + scale: scale >= value (Turmoil, Sloth, Cold, Death, Misfortune, Drain)
    EPC_SCALEDOWN = 2100, // 2100 + scale: scale <= -value (Order, Productivity, Heat, Growth, Luck, Magic)
};
constexpr int EPIGROUPS = 20;

struct epithetrow {
    const char *text;  // a leading or trailing '#' stands for a title word, a leading '!' for a pronoun
    int16_t kind[EPICONDS];
    int16_t val[EPICONDS];
};

extern epithetrow epithet[MAXEPITHET];

// Reads the built-in table; a fault in the text ends the program with the
// file and line.
void loadepithets();
// Reads the table from a text instead (for tests); file names the text in
// fault messages.
void loadepithetsfrom(const char *file, const char *text);

// The number of rows before the end row (its text is "end").
int epithetcount();
