/*
 * Reads the unit, commander and enchantment sections into their tables through getsection,
 * tracking the highest index of each. Units must come before commanders: get_unit clears a unit's
 * commander link, and get_com then sets it.
 */
#include "core/files/sections.h"

#include "core/state/ench.h"
#include "core/files/records.h"
#include "core/state/units.h"

void sectionended(const char *who)
{
    static char msg[200];
    snprintf(msg, sizeof msg, "%s: the file ends early", who);
    fatal(msg);
}

int getunitsection(FILE *f, const char *who, const char *bad)
{
    highestunit = -1;
    return getsection(f, who, MAXUNITS - 1, bad, [f](int i) {
        get_unit(i, f, 0);
        raisehighest(highestunit, i);
    });
}

int getcomsection(FILE *f, const char *who, const char *bad)
{
    highestcom = -1;
    return getsection(f, who, MAXCOMS - 1, bad, [f](int i) {
        get_com(i, f, 0);
        raisehighest(highestcom, i);
    });
}

int getenchsection(FILE *f, const char *who)
{
    highestench = -1;
    // With no bad text the maximum of 0 is not looked at; get_ench checks the index itself.
    return getsection(f, who, 0, nullptr, [f](int i) {
        get_ench(i, f);
        raisehighest(highestench, i);
    });
}
