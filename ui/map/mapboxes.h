// The small boxes the map screen opens from its keys and buttons: the list
// of keyboard commands, a province's Sovrant, its tax rate, the statistics
// menu and the map filters. Each is modal and rebuilds its box after every
// click.
#pragma once

// The "Keyboard Commands" box until Exit.
void viewkeys();
// The "Sovrant Info" box of the province as the nation knows it.
void sovinfo(int nation, int lnr);
// The "Tax Rate" box of the province: the rate in steps of 10 within
// 0..200, or set automatically from the unrest (the province's flag
// LAND_AUTOTAX, which hosting's automatic tax reads). Nothing for a
// province below 1.
void taxbox(int nation, int lnr);
// The "Statistics" menu: 0, or what the nation overview returned when it
// was left by a click (a province, or -(commander + 1)).
int statsmenu(int nation);
// The "Map Filters" box: the new mask becomes the one the map draws and
// the kingdom's.
void mapfilters(int nation);

// The filter groups of the box, in its order, and the mask of the groups
// that are on. The Names group is left out of the box, and its bit of the
// mask, when the game's map forbids filtering names.
enum { FG_FLAGS, FG_ARMIES, FG_SOVRANT, FG_INCOME, FG_MISC, FG_NEIGHBOURS, FG_NAMES, NFILTERGROUPS };
int filtermask(const int on[NFILTERGROUPS]);
// Whether each group is on in the mask (a group by its first bit).
void filtergroups(int mask, int on[NFILTERGROUPS]);
