// The Nation Overview (F1 on the map screen, or the statistics menu): one
// scrolling table of every province the nation owns or holds the castle of,
// with its figures, sites and searches, and under each province the
// nation's commanders there with their status, order, items, gems and
// paths. Its clicks open the tax, defence, site, unit and item boxes and
// the order menu, or return to the map.
#pragma once

#include <vector>

// Ids of the table's items. A right click gives the negative id.
enum {
    OV_TAB = 1, OV_SEARCH = 100, OV_PATH = 120, OV_SITE = 2000, OV_TAX = 4000, OV_DEFENCE = 6000,
    OV_PROVINCE = 8000, OV_COMMANDER = 10000, OV_ORDER = 20000, OV_ITEM = 30000, OV_EXIT = 999,
};

// 0 when left with Exit; a province whose name was clicked (the map
// centres on it); -(commander + 1) for a commander whose name or icon was
// clicked (the map selects him).
int nationoverview(int nation);

// The show-commanders switch: Tab flips it, and it keeps its state for the
// rest of the run.
extern int overviewcoms;

// The table's rows, without the toolkit: a province row (cnr -1) with its
// figures when the nation owns the province or holds its castle, else a
// bare header over the nation's commanders there; and, with coms, a row
// for each of the nation's commanders with a living unit in the province,
// in commander order.
struct overviewrow {
    int lnr = 0;
    int cnr = -1;
    bool figures = false;
};
std::vector<overviewrow> overviewrows(int nation, int coms);

// Icons for an army of n: one per 25 started, at most four (100 units).
int armyiconcount(int n);
// The experience stars of a unit: one for each of 15, 50, 100, 200, 400
// reached.
int xpstars(int xp);

// Builders of a row of the table (the box being built).
// The search markers of the nation in the province, from x on.
void searchinfo(int nation, int lnr, float x);
// Up to four army icons for the nation's units there that are in no squad
// and are no commanders.
void armyicons(int nation, int lnr);
// The commander's status: hero, experience stars and the icons of the
// units he leads. A negative commander is fatal "acs: bad cnr", one
// without a unit "acs: bad unr".
void acs(int cnr);
