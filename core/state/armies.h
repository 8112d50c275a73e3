// Armies are links, not records: a commander lists up to five squad numbers
// and each unit carries its squad number. These queries follow the links both
// ways, count units and commanders, repair broken links and keep the army
// sizes one player can see for the map and the nation overview.
#pragma once

#include "core/state/units.h"

// A unit of the monster type: the first live one, else the first at all
// (a dead unique is still found), else -1.
int findmonunit(int type);
// Live units in the province (-1 any) of the nation (-1 any).
int nbrofunits(int lnr, int nation);
// Live units there that are in no squad and are no commander, of the type
// (-1 any).
int nbroffreeunits(int lnr, int nation, int type);
// The sum of the type sizes of the live units there.
int sumunittypeval(int lnr, int nation);
// Commanders in use whose unit lives there.
int nbrofcoms(int lnr, int nation);

// Ordinary units the commander leads in its province; undead and demons go
// to *undead, magic beings to *magic (either may be null). Fatal for a
// commander outside 0..highestcom or one without a unit.
int comunits(int cnr, int *undead, int *magic);
// 1 when any of the commander's squad links is set; the same checks.
int comhassquad(int cnr);

// The commander whose own unit this is, -1 if none; a link that does not
// point back is fatal. Asked by every getter of a unit's values: the links
// that hold are answered here, a broken one by unit2combroken.
int unit2combroken(int unr);
inline int unit2com(int unr)
{
    if (unr < 0 || unr >= MAXUNITS) return -1;
    int c = unit[unr].cnr;
    if (c < 0) return -1;
    if (c <= highestcom && c < MAXCOMS && com[c].unr == unr) return c;
    return unit2combroken(unr);
}
// The first commander that is this unit or lists the unit's squad; -1.
int unit2leader(int unr);
// The first commander in use listing the squad; -1 (also for squad -1).
int squad2com(int sqd);
// While one lives, squad2com answers from a table of each squad's first
// commander, made at its first asking: for a stretch in which no
// commander's squads or body change (the computer players' military
// choosers give orders and gems only), where the movement rules ask of the
// same commanders' squads again and again. Memos do not nest.
struct squad2commemo {
    squad2commemo();
    ~squad2commemo();
    squad2commemo(const squad2commemo &) = delete;
    squad2commemo &operator=(const squad2commemo &) = delete;
};

// A live unit loses a squad that no commander owns, or whose commander is
// dead, of another owner or in another province (province 0 counts as
// everywhere).
void fixunitsquads();
// A commander drops every squad link that no live unit carries.
void fixcomsquads();

// Refills the army-size cache with what the player can see in each province.
void cas(int player);
// The cached figures; 0 for provinces outside 1..nbrlands.
int casarmysize(int lnr);
void casinfo(int lnr, int *type1, int *count1, int *type2, int *count2);
int cascoms(int lnr);
