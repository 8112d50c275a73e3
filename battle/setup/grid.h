// The battlefield grid: which units stand in each square, which squares are
// blocked, the size of the field and the queries every battle rule uses.
#pragma once

#include <cstdint>

constexpr int BGW = 120;   // columns the grid can hold
constexpr int BGH = 220;   // rows
constexpr int BGSLOTS = 6; // units in one square; also the size points it holds

// Unit numbers by column, row and slot; -1 ends a square's list.
extern int32_t bg[BGW][BGH][BGSLOTS];
struct bgsizerec {
    int16_t w, h;  // the columns and rows in use
};
extern bgsizerec bgsize;
// Non-zero for a blocked square, indexed x * BGH + y.
extern uint8_t bgmask[BGW * BGH];
// The deployment lines of the attacker (left) and the defender (right).
extern int leftline, rightline;

// Beside bg, each square's size points and the owner of its first unit,
// kept by the routines below that put units into squares and take them out
// (deploy, bgremove, squareremove); emptying the grid, a unit made or
// changing hands (btlsidegen) and a unit changing type (btltypegen) have
// them worked out again from bg at the next asking. Nothing else writes bg.
// Takes the unit out of the square (the later slots move up); its x and y
// stay.
void squareremove(int unr, int x, int y);
// The owner of the first unit of the square; -1 for an empty one.
int squareowner(int x, int y);
// deploy's two questions of a square on the field, for a unit of the owner
// and size: -2 its first unit is another owner's, -3 too little room, 0
// neither.
int squareroom(int x, int y, int owner, int size);
// Notes the unit deploy has just put into the slot of the square.
void squareplaced(int unr, int x, int y, int slot);

// Sizes and empties the field for the battle prepared in batland, clears
// the per-battle counters and sets the weather; castlemode 1 fights at the
// castle.
void bgsetup(int castlemode);
// Takes the unit out of its square (the later slots move up) and off the
// field.
void bgremove(int unr);
int squarecount(int x, int y);
// The sum of the type sizes of the units in the square.
int squaresize(int x, int y);
// Steps between two squares, a diagonal counting less than its two sides.
int sqdist(int x1, int y1, int x2, int y2);
// Where slot `slot` of a square holding n units stands, in 1/32 of a
// square from its corner.
void slotpos(int n, int slot, int *ox, int *oy);
// Empties every square and unblocks it, the unused part of the grid too.
void bgclearall();

// Deployment. deploy: 1 placed (clamped to columns 1..w-2 and rows
// 1..h-2), -1 every slot taken, -2 another owner's square, -3 too little
// room, -4 blocked. A unit outside the table is fatal "deploy: bad unr", a
// dead one "deploying dead guy".
int deploy(int unr, int x, int y);
// Deploys at or near the point by a random walk: side 0 keeps to the left
// half, side 1 to the right half; deploynear keeps to no half.
void deploy_side(int unr, int x, int y, int side);
int deploynear(int unr, int x, int y);
// Deploys next to a squad mate in a rectangle that grows until it finds room.
int spiralplace(int unr, int x, int y, int side);
// Deploys every not yet placed unit of the player in the province.
void deployunits(int player, int lnr, int side);
// Forgets which squad the last spiralplace rectangle belonged to.
void spiralreset();
