// Battle maps (".d3m"): the heightfield a battle is fought on, where the
// grid lies on it, which squares its points block, and the fort batteries
// standing on its walls.
#pragma once

#include <cstdint>
#include <cstdio>

constexpr int MAXWALLDEF = 10;
constexpr int EXTRATAG = 4488;    // starts the extra block of a map file
constexpr int EXTRAVERSION = 102; // written; the vegetation comes with it
constexpr int EXTRACHECK = 1234;
// The key of the particle emitters a drawn map places (its braziers,
// torches and chimneys); a battle's end removes them.
constexpr unsigned MAPFOUNT = 1;

struct walldefrec {
    int16_t x, y;     // the battery's square
    int16_t weapon;
    int16_t shots;
};
extern walldefrec walldef[MAXWALLDEF];
extern int hghwalldef;  // -1 none

// Square (x, y) of the grid lies on height point (bgoriginx + x/2,
// bgoriginz + y/2); the sign tells which way the map faces.
extern float bgoriginx, bgoriginz;
extern int bgorient;
// The file-name part of the last map loaded.
extern char battlemapname[100];

// Loads the map at path for the battle in batland: the grid placed on it,
// its blocked squares marked. flatten, plant and colour level the battle
// area, plant vegetation and colour the ground by the province. Draws two
// numbers before anything else and reseeds from them at the end, so that
// the draws that follow depend on nothing done while loading.
// The steps that change only the picture (levelling, colouring,
// simplifying) run only when the map will be drawn: a window is open and
// the battle is watched or the map is a backdrop.
void LoadBattleMap(const char *path, int flatten, int plant, int colour);
// A map loaded only to be looked at (the menus' backdrops, the frame-rate
// benchmark): drawn when a window is open; the game's generator is left as
// it was found.
void LoadBackdropMap(const char *path, int plant, int colour);
// Whether the map being loaded now will be drawn.
int drawnmap();
// The battle area and a point around it levelled toward a plane, as a
// battle's ground is flattened where the armies stand (a drawn step).
void LevelBattleArea();
// The grid placed by default on the field just read; no objects, no flags.
void placebg();
// Reads the extra block after a field, when there is one.
void GEMD(FILE *f);
// Appends the extra block to the file at path.
void AEMD(const char *path, int withveg);

// The battleground editor's random maps are this many points a side; the
// copy of a map's heights before levelling is a block of 4 MB, the heights
// at x + z * RANDOMMAPSIZE.
constexpr int RANDOMMAPSIZE = 512;
constexpr int RANDOMMAPCOPY = 4 * 1024 * 1024;
// A random map of the size on the field for land lnr's terrain (roughness
// r, negative for the land's own; tag only logged), the grid placed, the
// heights before levelling copied into a new tracked block given through
// out (the caller frees it). Draws from the game's and the visual
// generator: the same seeds of both give the same field.
float *RandomBattleMap(int lnr, int tag, float r, float **out);
// The heights of the random map put back from its copy.
void RestoreRandomHeights(const float *copy);

// Judges a battle-map file whole, as the loader would read it: 1 when it
// is sound, else 0 with the reason in why. The loader's own checks end the
// program; a map a user names is judged here first.
int checkmapfile(const char *path, char *why, int size);

// Batteries on every second wall square of the grid for the defender.
void fortwalls(int defender);
// The nation's own batteries on a wall square, else the plain one.
int nationwalldef(int x, int y, int nation, int size);
// A battery; its index, or -1 with the table full.
int addwalldef(int x, int y, int weapon, int shots);
// The flags of the height point a square lies on; 0 off the field.
int squareflags(int x, int y);
