// What a province can recruit, derived from its fortress, laboratory,
// temple, terrain, sites and the nation holding it, and small helpers of
// provinces and commanders: army numbers and adding sites (the temple count
// is in core/rules/provcounts.h).
#pragma once

#include <cstdint>

#include "core/content/nation.h"

// Purposes of a recruitment list.
constexpr int SL_UNITS = 0;        // units the province can recruit
constexpr int SL_TEMPLEUNITS = 2;  // sacred units it could recruit with a temple
constexpr int SL_COMS = 10;        // commanders it can recruit
constexpr int SL_AICOMS = 11;      // commanders, as the computer players see them
constexpr int SL_BUILDCOMS = 12;   // commanders it could recruit with a laboratory or temple

// The recruitment list: rebuilt by every createslist, not saved.
constexpr int MAXSLIST = 50;
extern int16_t slist[MAXSLIST];
extern int hghslist;  // highest entry; -1 empty

// The local recruitment lists of the independents kinds are the content
// table `popkind` (core/content/nation.h), chosen by a province's poptype.

// Fills the recruitment list of the province for the purpose. A negative
// province, or a castle holder that is no nation, is fatal.
void createslist(int lnr, int purpose);
// Appends the unit type when it fits the purpose there; types below 1 are
// ignored.
void slau(int lnr, int type, int purpose);
// Appends the commander type when it fits the purpose there.
void slac(int lnr, int type, int purpose);

// 1 when one of the nation's commanders carries the army number.
int armynrused(int nation, int armynr);
// An army number 1..30000 that the nation does not use yet.
int getfreearmynr(int nation);

// Puts the site into the province's first empty site slot (the last slot
// when all are taken), found at once when it needs no search; the slot, or
// -1 for no site. A province outside 0..1504 is fatal.
int addfeatnr(int lnr, int site);
// The same for a site given by name; -1 when no site has the name.
int addfeatname(int lnr, const char *name);
