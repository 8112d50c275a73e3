// The global state of the one running battle, which the rest of the game
// reads or sets, and the battle checksums.
#pragma once

#include <cstdint>

constexpr int MAXSHAPES = 100;
// From this battle turn on the side of the attacker dies at its round.
constexpr int LASTTURN = 75;
// A battle still undecided at this turn goes to the defender.
constexpr int GIVEUPTURN = 150;

struct btlstaterec {
    int32_t endcondition;  // kept with each replay record; 1: exhausted units do not count
    int32_t winner;        // the side that won the last battle; 24 the special monsters
    int32_t watching;      // non-zero while a battle is being shown
    int16_t storm;         // weather of the battle
    int16_t rain;
    int16_t underwater;
    int32_t turn;          // 0 at the start
    int32_t mayabort;      // the viewer may break the battle off (a replay)
    int32_t abortreq;      // set by the viewer
    int32_t watchfrom;     // 0 none, else drawing starts at this turn
    int32_t speed;         // viewer speed in per cent; only pacing reads it
    int32_t fortkind;      // the fort type when fought at the castle, else 0
    int32_t starthp[2];    // the defender's and the attacker's hit points after the set-up
    int32_t deaths[2];     // units of the attacker and of the defender that died
    int32_t avenger[2];    // holy avenger strikes due to the attacker and the defender
    int16_t spare[2];      // the last two arguments of initbtl
    int32_t shape[MAXSHAPES];  // units that changed shape in this battle
    int32_t hghshape;      // -1 none
    int32_t stepcount;     // steps of the round under way
    int32_t voidbattle;    // fought in The Void
    int32_t cave;          // fought on a cave map
    int32_t sides[3];      // the order of the rounds in a turn
    int32_t spawncount;    // lowers the chance of the spawns of enchantment 78
};
extern btlstaterec btlstate;

// The province the battle is fought in, -1 between battles; 0 is the
// scratch land.
extern int batland;
// The attacker (deployed on the left, facing towards larger x) and the
// defender (on the right).
extern int leftplayer;
extern int rightplayer;

constexpr int NBTLCHECKS = 75;
// [0] after the set-up, [t] after battle turn t; the entries before the
// first 0 belong to a fought battle.
extern int32_t btlchecks[NBTLCHECKS];

// The battle view: whether the battlefield's square grid is drawn, and the
// highest entry in use of the battle's lingering effects (battlespr), -1
// when none, which the game reset clears.
struct bviewstate {
    int grid;  // draw the battlefield's square grid
    int spritepool;
    int terrain = 1;  // draw the ground and what stands on it
};
extern bviewstate bview;
