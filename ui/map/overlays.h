// What sits on the world map for one province as the viewing nation sees
// it: flags and fort, name, income box and Sovrant candles, temple and
// markers, army figures and the movement arrows of its commanders. Sizes
// follow the view's zoom against the map's default zoom.
#pragma once

#include <span>

#include "ui/map/mapmarks.h"

// Overlay groups of the filter mask.
constexpr int MF_SOVRANT = 0x1;
constexpr int MF_FLAGS = 0x4;
constexpr int MF_ARMIES = 0x8;
constexpr int MF_ARROWS = 0x10;
constexpr int MF_NEIGHBOURS = 0x20;
constexpr int MF_MISC = 0x40;
constexpr int MF_INCOME = 0x80;
constexpr int MF_FORTS = 0x100;
constexpr int MF_TEMPLES = 0x200;
constexpr int MF_NAMES = 0x400;

// The groups the map draws; the map screen sets it from the kingdom's.
extern int mapfilter;

// Sprite files and the sprites the overlays draw.
constexpr int SPR_FLAGS = 8, SPR_UNITS = 11, SPR_ICONS = 24;
enum {
    ICON_VICTORY = 11, ICON_BATTLE = 13, ICON_TEMPLE = 14, ICON_FORT = 15, ICON_ENCH = 109, ICON_RESOURCES = 138,
    ICON_OTHERSOV = 191, ICON_OWNSOV = 194, ICON_INCOME = 224, ICON_QUEUED = 225, ICON_PRESENT = 226,
};

// The marks of the province's overlays (the list is emptied first). Mode 1
// is the map editor's marker flag, mode 2 the full overlay; highlighted
// makes the flags blink. lnr < 0 is fatal "flag: bad lnr".
std::span<const mapmark> flagmarks(int nation, int lnr, int mode, int highlighted);
// The army figures of a province at (x, y), figures of size s, for an army
// of size; appended to the marks. A cached type of 3000 or more is fatal
// "dnab: bad mnr".
void dnabmarks(float x, float y, int nation, int lnr, float s, int size);

// The overlays of the province added to the GUI; the map screen and the
// province picker ask it of every province on each pass.
void flag(int nation, int lnr, int mode, int highlighted);
// The army figures of a province added to the GUI.
void dnab(float x, float y, int nation, int lnr, float s, int size);
