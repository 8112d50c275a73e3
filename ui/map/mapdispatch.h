// What the map screen does with the id its pass returned: the move order
// of a click on the map, the province chosen by a right click, the filter
// keys, the order keys, the next idle commander and the sub-screens.
#pragma once

// The filter mask after the filter key's id (51..55, 58, 59); other ids
// leave it. A two-bit group turns both on when its first bit is off, else
// flips both.
int filterkey(int mask, int id);
// The order key's id for the province: 'P' preaches (6) where the nation
// owns the province or holds its castle, else gives 43.
int preachid(int nation, int lnr);

// A left click on the map at province target (-1 none) with Ctrl held or
// not: every selected commander whose order can be cancelled moves,
// sneaks, defends or hides.
void moveorder(int target, int ctrl);
// A right click on the map at province lnr (-1 none): it becomes current,
// the selection, the anchor and the arrows cleared.
void selectprovince(int lnr);
// The next commander of the nation that defends or hides, from after the
// first selected one: made the go-to requests. 0 when there is none.
int nextidle();

// The requests of gotoland and gotocom acted on (a new current province,
// a commander selected alone) and cleared.
void takerequests();

// Acts on the id; 1 when the screen ends (end of turn).
int dispatchmap(int id);
