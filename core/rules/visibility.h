// What a nation may know of a province, as one mask of bits that the map
// screens, the order texts and hosting's battle recording read.
#pragma once

// Bits of the mask.
constexpr int SEE_NAME = 0x1;
constexpr int SEE_ARMIES = 0x4;      // a battle there is recorded for the nation
constexpr int SEE_ECONOMY = 0x8;
constexpr int SEE_TAXES = 0x10;
constexpr int SEE_SITES = 0x20;
constexpr int SEE_SOVRANT = 0x80;
constexpr int SEE_EYES = 0x200;      // gives the neighbours their names
constexpr int SEE_CORPSES = 0x400;
constexpr int SEE_DEFENCE = 0x800;

// The mask of the nation for the province (-1, every bit, once the game has
// a winner). With nonbors 0 the nation's commanders there may add the
// corpses bit. lnr outside 0..1504 is fatal "infolevel: bad lnr".
int infolevel(int lnr, int nation, int nonbors);
// The nation's mask of every province 1..nbrlands into the province's
// mapdraw field, which the world map's overlays read.
void setinfolevels(int nation, int nonbors);
// 2 when a living commander of the nation there is a spy (attribute 214),
// 1 when it has any living commander there, else 0.
int unitsinland(int lnr, int nation);
// 1 when province defence may be bought and raised there: any land, and a
// sea province only for an underwater nation or one with sea defenders.
int defok(int nation, int lnr);
