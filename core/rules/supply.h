// Supply: what a province can feed and what an army there eats. Computed on
// every call like the rest of the economy.
#pragma once

// Supply reaching province lnr (1..nbrlands) from the nation's fortresses:
// four times a fortress's administration, divided by the distance, along
// the nation's own provinces up to maxdepth steps; from and from2 are the
// provinces the search came through.
int supline(int lnr, int nation, int from, int from2, int depth, int maxdepth);
// supline(lnr, nation, 0, 0, 1, maxdepth), the search from the province
// itself, found in one pass over the provinces within reach.
int supplyreach(int lnr, int nation, int maxdepth);
// The province's supply for the nation: from its people, the death and
// heat/cold scales; with full (low 16 bits) also the fortress's share: the
// owner's supply lines, or a holder's stores during a siege.
int gs(int lnr, int nation, int full);
// Supply the nation's units in the province eat, less their supply bonus.
int supused(int lnr, int nation);
// One living unit's part of supused: what it eats, in halves (0 for a kind
// that need not eat), and the supply bonus it brings. supused is the sum of
// the first over the nation's living units there, halved, less the sum of
// the second.
int unithunger(int unr);
int unitsupplybonus(int unr);
