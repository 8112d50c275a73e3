// The terrain bits of a province (`geo[lnr].spec`), as map files write them
// after #terrain and the map editor toggles them.
#pragma once

#include <cstdint>

constexpr uint32_t GEO_SMALL = 0x1;       // fewer inhabitants
constexpr uint32_t GEO_LARGE = 0x2;       // more inhabitants
constexpr uint32_t GEO_SEA = 0x4;         // underwater
constexpr uint32_t GEO_FRESHWATER = 0x8;  // a lake or a river
constexpr uint32_t GEO_MOUNTAIN = 0x10;
constexpr uint32_t GEO_SWAMP = 0x20;
constexpr uint32_t GEO_WASTE = 0x40;
constexpr uint32_t GEO_FOREST = 0x80;
constexpr uint32_t GEO_FARM = 0x100;
constexpr uint32_t GEO_NOSTART = 0x200;   // no player may have it as home
constexpr uint32_t GEO_MANYSITES = 0x400;
constexpr uint32_t GEO_DEEPSEA = 0x800;   // always together with GEO_SEA
constexpr uint32_t GEO_CAVE = 0x1000;     // inside a mountain
constexpr uint32_t GEO_BORDERMOUNT = 0x400000;  // mountains without the movement cost
