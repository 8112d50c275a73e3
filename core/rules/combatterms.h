// Terms the combat getters share: where a unit stands, what its commander
// record gives it and the bits and attributes many rules read.
#pragma once

#include <cstdint>

#include "core/state/lands.h"
#include "core/content/monster.h"
#include "core/state/terrain.h"
#include "core/state/units.h"

// Enchantments the getters ask about.
constexpr int EN_FRIENDLYCURRENTS = 2;
constexpr int EN_DARKSKIES = 32;
constexpr int EN_BLOODRAIN = 68;
constexpr int EN_QUAGMIRE = 85;

constexpr bool bitset(uint32_t w, int b) { return (w >> b) & 1u; }
inline bool validtype(int type) { return type >= 0 && type < MAXMONSTER; }
// A place in the province table (the scratch province 0 included).
inline bool inland(int lnr) { return lnr >= 0 && lnr < MAXLANDS; }
inline bool seaprov(int lnr) { return inland(lnr) && (geo[lnr].spec & GEO_SEA); }
inline bool watertype(int type) { return validtype(type) && (monster[type].mflags & (MF_AMPHIBIAN | MF_AQUATIC)); }
inline bool raging(const unitrec &u) { return bitset(u.ben, 8); }

// The Sovrant's strength where the unit's owner holds it, its negation
// under another's, 0 off the map.
int sovvalue(int unr);
// The berserk value of a raging unit, at least 1.
int berserkbonus(int unr);
// The unit's commander's level in the path; 0 for a unit that is none.
int unitpath(int unr, int path);
// The hero ability and level of the unit's commander (0 and 0 for others).
void unithero(int unr, int *ab, int *lvl);
