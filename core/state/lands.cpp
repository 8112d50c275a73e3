#include "core/state/lands.h"
#include "core/state/guards.h"

landrec land[MAXLANDS];
int32_t guardword3;
georec geo[MAXLANDS];
int nbrlands = -1;

// Independents hold every province until the map or the game gives it away.
static constexpr landrec makeemptyland()
{
    landrec l{};
    l.owner = 25;
    l.castle = 25;
    l.sovnation = -1;
    l.poptype = -1;
    l.tax = 100;
    l.pop = -1;
    l.corpses[0] = -1;
    l.corpses[1] = -1;
    return l;
}

static constexpr landrec emptyland = makeemptyland();

void clearlands()
{
    for (landrec &l : land) l = emptyland;
}
