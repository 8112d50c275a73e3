// The small questions every chooser of the computer players asks: may a
// commander be given an order, is the nation ready for war, and the map
// predicates and random province choices built on the relations between
// nations.
#pragma once

// Whether the nation owns the province 1..nbrlands and holds its castle.
bool held(int nation, int lnr);

// Whether the computer player may give the commander a new order: not a
// free slot, not building a fortress, not immobile; the pretender god only
// with an army of strength 100 and some research behind him.
int ai_avail(int cnr);
// Whether the nation is ready to start a war now (draws for the standard
// and defensive kinds); a nation below 0 is fatal "otsw: bad p".
int otsw(int nation);

// Whether an army with the movement word may enter the province's kind of
// terrain (sea or land).
int landpassable(int lnr, int moveflags);
// Whether the holder of the province's castle is hostile to the nation:
// never the nation itself; always the special sides, the independents and
// any holder that is no nation; otherwise by the nation's relations.
int ishostile(int nation, int lnr);
// The playing nations the nation is hostile to.
int nbrofwars(int nation);
// The nation's provinces with a neighbour of the same kind (sea or land)
// owned by other; other -1 counts a neighbour owned by any other playing
// nation. Each province counts once.
int borderlands(int nation, int other);
// Living commanders in the province whose order is the given one.
int nbrlandorder(int lnr, int order);

// A province of the nation (any province for -1) chosen by one draw
// rnd(count) in province order; -1 when there is none, and then nothing is
// drawn.
int randland(int nation);
// A province hostile to the nation and owned by a playing nation, chosen by
// one draw rnd(count), made even when there is none; 0 then.
int randenemyland(int nation);

// Whether the player slot is a nation 0..79 in play (human or computer).
bool playing(int n);
