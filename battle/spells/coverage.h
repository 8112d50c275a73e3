// What the battle's computer-led commanders know of the field when they
// choose a spell: how much of an army a kind of protection covers, whether
// the enemy shoots, has mages or has some kind of being, and who stands
// near a unit. Two answers are kept for a round (reset by resetaicache):
// whether the enemy shoots and whether it has mages, the first asker's
// answer standing for everyone; and the last own coverage, kept by its two
// masks alone.
#pragma once

#include <cstdint>

// Forgets the kept answers.
void resetaicache();
// 2 when every living unit of the nation in the land has a type flag of the
// first mask or a benefit bit of the second (or none lacks it), 1 when
// those without are fewer than a third of those with, else 0.
int owncoverage(int nation, int lnr, uint32_t flagmask, uint32_t benmask);
// The same over the units of every other owner; never kept.
int enemycoverage(int nation, int lnr, uint32_t flagmask, uint32_t benmask);
// 1 when a living unit of another owner in the land has a missile weapon.
int enemymissiles(int nation, int lnr);
// 1 when a commander of another owner in the land has magic.
int enemymages(int nation, int lnr);
// 1 when an enemy commander there has a level in the path (path >= 0, while
// the enemy has mages), or when any living unit in the land matches a mask
// or has the attribute (scanned only when a benefit mask or the attribute
// is given).
int enemyhas(int nation, int lnr, uint32_t flagmask, uint32_t benmask, uint32_t ben2mask, int fx, int path);
// Living units of the unit's side, respectively of the other sides, within
// r columns and rows of it (the unit itself among its friends).
int friendsnear(int unr, int r);
int foesnear(int unr, int r);
