#include "host/bodies/promote.h"

#include "core/base/fatal.h"
#include "core/rules/create.h"
#include "core/state/armies.h"
#include "core/state/units.h"

// The body a new commander record is first made with, then given up.
constexpr int PLACEHOLDERTYPE = 13;

int Commanderize(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "Commanderize: bad unr");
    int c = unit2com(unr);
    if (c >= 0) return c;
    c = newcom(PLACEHOLDERTYPE, unit[unr].owner);
    if (c < 0) return -1;
    unitrec &stand = unit[com[c].unr];
    stand.hp = -1;
    stand.lnr = -1;
    stand.cnr = -1;
    com[c].unr = unr;
    unit[unr].snr = -1;
    unit[unr].cnr = c;
    ccm(c);
    return c;
}
