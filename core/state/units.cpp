#include "core/state/units.h"
#include "core/state/guards.h"

#include "core/base/fatal.h"

unitrec unit[MAXUNITS];
int32_t guardword1;
comrec com[MAXCOMS];
int32_t guardword2;
int highestunit = -1;
int highestcom = -1;

// The empty records. Every field not named here is 0, so nothing of a former
// occupant survives into the next game.
static constexpr unitrec makeemptyunit()
{
    unitrec u{};
    u.snr = -1;
    u.lnr = -1;
    u.home = -1;
    u.owner = -1;
    u.cnr = -1;
    return u;
}

static constexpr comrec makeemptycom()
{
    comrec c{};
    c.unr = -1;
    for (int32_t &s : c.sqd) s = -1;
    return c;
}

// Not const: a copy from memory fills the 100,000 slots twice as fast as the
// field-by-field stores a compile-time constant turns into.
static constinit unitrec emptyunit = makeemptyunit();
static constinit comrec emptycom = makeemptycom();
const unitrec &emptyunitrec = emptyunit;

void clearunit(int unr)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "clearunit: bad unr");
    unit[unr] = emptyunit;
}

void clearcom(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "clearcom: bad cnr");
    com[cnr] = emptycom;
}

void clearallunits()
{
    for (unitrec &u : unit) u = emptyunit;
}

void clearallcoms()
{
    for (comrec &c : com) c = emptycom;
}
