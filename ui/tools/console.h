// The debug console of the Main Menu ('!'): a line of text a command, the
// test battles in the scratch province 0 (the arena), content checks and
// descriptions.
#pragma once

#include <cstdint>

// Kept for the whole run, between openings of the console.
struct consolerec {
    int access = 0;  // the access word was typed; never cleared
    // The good side (nation 3) defends, the evil side (nation 4) storms; a
    // troop type of -1 is the built-in spell-test team.
    int goodtype = 11, goodcount = 10, goodcom = 158, spellcom = 302;
    int eviltype = 144, evilcount = 25, evilcom = 158;
    // The arena: fort type, terrain bits, heat-cold and growth-death
    // scales, kind (0 the test arena, 1 The Arena, 2 The Void, 3 Inferno,
    // 4 Cocytos).
    int fort = 0;
    uint32_t terrain = 0;
    int heat = 0, growth = 0, kind = 0;
};
extern consolerec console;

// The console until it is closed, the number in its title (the Main Menu
// passes -1).
int debugconsole(int number);
// The console's action on one typed line: 1 when it closes the console.
int consoleline(const char *line);
// The file in the configuration directory whose one line is the access
// word; missing or empty, no line gives access.
constexpr const char *CONSOLEWORDFILE = "sov3console";

// Province 0 made from the arena settings, emptied first.
void setuparena();
// The test battles: the two sides in the arena fought in the open and at
// the fort, as hosting fights them. kind 0 the plain battle, 1 with the
// item the player names, 2 with n spells the player names.
enum { TEST_FIGHT, TEST_ITEM, TEST_SPELL };
void testbattle(int kind, int n);

// A unit type described on the debug log and standard output.
void mondesc(int type, int withmagic);
// Their texts to standard output.
void flagsdesc(uint32_t flags);
void abilitydesc(int id, int value);
void pathsdesc(int path, int level);
