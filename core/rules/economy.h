// The province economy: land attributes of sites and nations, income,
// resources, gem income and Sovrant strength. Nothing here is stored; every
// value is computed from the province records, the fortress table, the
// sites, the global enchantments and the general constants on each call,
// with integers, left to right, every division truncating toward zero.
//
// The order and productivity scales lean to the good side (negative) only
// under the asking nation's own Sovrant; elsewhere a negative value counts
// as 0, while turmoil and sloth always count.
#pragma once

// The nation's value of the land attribute, 0 when absent or for a nation
// outside 0..79.
int nationfx(int nation, int id);
int nationfx2(int nation, int id);  // the same
// The attribute over the province's found sites (every site with allsites),
// added up (sum) or the largest from 0, combined the same way with the
// Sovrant nation's attribute while its Sovrant stands there; 0 for
// provinces outside 0..1504.
int landfx(int lnr, int id, int sum, int allsites);
// The ideal heat/cold scale of the nation's people.
int getidealcold(int nation);

// Base income of the province from its people, events and sites.
int gbi(int lnr);
// Gold the nation gets from the province: the base income through the
// fortress, the scales, the wonders, unrest and the division between owner
// and fortress holder during a siege.
int gi(int lnr, int nation);
// The player's income: gi over every province it owns or whose fortress
// it holds.
int getkinc(int player);

// Base resources of the province for the nation.
int gbr(int lnr, int nation);
// Administration of the neighbouring fortresses of the province's owner
// that draw on its resources.
int grd(int lnr);
// Resources the nation can use in the province.
int gr(int lnr, int nation);
// Resource cost of the province's two recruitment queues; 0 for a negative
// province.
int rq(int lnr);

// Sovrant strength of the player's god: its own strength and one point for
// every five temples.
int getsovstr(int player);

// Gems of the path (0..7) the nation gets each turn from its sites and the
// wonders it maintains.
int visinc(int nation, int path);
