/*
 * Loads, counts and writes saved gods. lnl checks the header, version and checksum before it fills
 * the unit and commander slots, then takes the fields in the order putnewlord writes them. That
 * order is shared with walkgod, so a change to it must be made in all three.
 */
#include "core/files/newlords.h"

#include "core/base/binio.h"
#include "core/files/crc.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/files/fileheader.h"
#include "core/base/files.h"
#include "core/state/kingdoms.h"
#include "core/content/nation.h"
#include "core/base/paths.h"
#include "core/files/records.h"
#include "core/state/units.h"
#include "core/state/unittable.h"

constexpr int NEWLORDEND = 123;

int lnl(const char *gname, int n, int cnr, int unr, char *password, int slot)
{
    dbgprint("Load newlord %d %d %d %d\n", n, cnr, unr, slot);
    if (cnr < 0 || unr < 0 || n < 0) fatal("lnl");
    // Neither readfileheader nor gamefilepath is handed the slot, so it is set before both.
    newlordslot = slot;
    int turn = 0;
    char scratch[PASSLEN];
    FILE *f = readfileheader(gname, -1, 0, 0, n, &turn, password ? password : scratch, nullptr, nullptr);
    if (!f) return -1;
    char msg[200];
    const char *name = n < MAXNATION ? nation[n].name : "?";
    if (fileversion < 250) {
        fclose(f);
        snprintf(msg, sizeof msg, "God for %s is from an old version of Sov.", name);
        fatal(msg);
        return -1;
    }
    char path[PATHLEN];
    gamefilepath(path, sizeof path, gname, 0, n);
    if (!checkcrc(path)) {
        fclose(f);
        snprintf(msg, sizeof msg, "2h God-file for %s is corrupted", name);
        fatal(msg);
        return -1;
    }
    get_unit(unr, f, 0);
    get_com_nu(cnr, f);
    // The god may land in other slots than it was saved from, so both links are set to the slots
    // given here.
    com[cnr].unr = unr;
    unit[unr].cnr = cnr;
    dbgprint("Get Sovrant\n");
    get_sovrants(n, f);
    readint(f);
    int self = readint(f);
    // putnewlord writes 0 here, so its files reset selfnr to 0.
    if (n < MAXKINGDOMS) kingdom[n].selfnr = int16_t(self);
    if (readint(f) != NEWLORDEND) fatal("corrupted newlord file");
    fclose(f);
    unitcheck(dbglevel);
    return 1;
}

int countnewlords(int n)
{
    const char *stem = nationstem(n);
    int count = 0;
    for (int slot = 0; slot < MAXNEWLORDS; slot++) {
        if (fileexists("%s/newlords/%s_%d.2h", savepath, stem, slot)) count++;
        // Slot 50 is counted before this test, so a lone god there is found, but one in slot 51 is
        // not.
        if (slot >= 50 && count == 0) return 0;
    }
    return count;
}

void putnewlord(int unr, int cnr, int sov, FILE *f)
{
    put_unit(unr, f);
    put_com(cnr, f);
    put_sovrants(sov, f);
    writeint(0, f);
    writeint(0, f);
    writeint(NEWLORDEND, f);
}
