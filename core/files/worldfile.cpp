/*
 * Saves and restores a whole game as one body whose parts follow a fixed order. getfather mirrors
 * putfather step by step, so a part added, moved or resized in one must change in the other too,
 * with a test on fileversion if older files are still to be read. Both work on a stage's file
 * instead of the caller's, and both end with BODYCHECK. writefather puts the body behind a header
 * in a temporary file and then commits it.
 */
#include "core/files/worldfile.h"

#include "core/base/binio.h"
#include "core/base/dbg.h"
#include "core/state/ench.h"
#include "core/base/fatal.h"
#include "core/files/fileheader.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/files/recio.h"
#include "core/files/records.h"
#include "core/files/sections.h"
#include "core/files/staged.h"
#include "core/base/str.h"
#include "core/state/units.h"

float mapdefaultzoom = 1.0f;

constexpr int OLDPASSWORDS = 85;  // files before version 302 kept five more

static bool any(int) { return true; }

void putfather(FILE *to)
{
    stagedwrite stage(to);
    FILE *f = stage.file();
    put_gameinfo(f);
    writefixed(mapdefaultzoom, f);
    putsection(f, 0, nbrlands, any, [f](int i) { put_land(i, f); });
    putsection(f, 0, MAXKINGDOMS - 1, any, [f](int i) { put_kingdom(i, f); });
    putsection(f, 0, highestunit, any, [f](int i) { put_unit(i, f); });
    putsection(f, 0, highestcom, any, [f](int i) { put_com(i, f); });
    putsection(f, 0, MAXNATIONS - 1, any, [f](int i) { put_sovrants(i, f); });
    putsection(f, 0, MAXKINGDOMS - 1, any, [f](int i) { put_spellstuff(i, f); });
    putsection(f, 0, MAXMERCSLOTS - 1, [](int i) { return mercslot[i].cnr >= 0; },
               [f](int i) { put_merc(i, f); });
    putmany(mercbandused, 1, MAXMERCBANDS, f);
    putsection(f, 0, highestench, [](int i) { return ench[i].id > 0; }, [f](int i) { put_ench(i, f); });
    // The number of scores is not stored: both sides work it out from gameinfo.hofsize, which is
    // why the game information has to come first in the body.
    for (int i = 0; i < hoflength(gameinfo.hofsize); i++) put_score(i, f);
    put_itemsinplay(f);
    put_relations(f);
    // hghusedheroes is the highest index in use, so heroes + 1 entries follow and -1 means none.
    // The cap keeps the number below the limit at which getfather gives up.
    int heroes = hghusedheroes < MAXUSEDHEROES ? hghusedheroes : MAXUSEDHEROES - 1;
    writeint(heroes, f);
    putmany(usedheroes, 2, heroes + 1, f);
    for (auto &p : nationpass) putrtext(p, sizeof p, sizeof p, f);
    put_history(f);
    writeint(BODYCHECK, f);
}

void getfather(FILE *from)
{
    stagedread stage(from);
    FILE *f = stage.file();
    const char *who = "getfather";
    get_gameinfo(f);
    mapdefaultzoom = readfixed(f);
    // Starts below the first land so that the highest number comes from this file and not from the
    // game held before.
    nbrlands = -1;
    int lands = getsection(f, who, 0, nullptr, [f](int i) {
        getland(i, f);
        raisehighest(nbrlands, i);
    });
    int kingdoms = getsection(f, who, 0, nullptr, [f](int i) { get_kingdom(i, f); });
    int units = getunitsection(f, who, nullptr);
    int coms = getcomsection(f, who, nullptr);
    dbgprint1("lands %d ", lands);
    dbgprint1("kingdoms %d ", kingdoms);
    dbgprint1("units %d ", units);
    dbgprint1("coms %d ", coms);
    getsection(f, who, 0, nullptr, [f](int i) { get_sovrants(i, f); });
    getsection(f, who, 0, nullptr, [f](int i) { get_splstf(i, f); });
    getsection(f, who, 0, nullptr, [f](int i) { get_merc(mercindex(i), f); });
    getmany(mercbandused, 1, MAXMERCBANDS, f);
    getenchsection(f, who);
    for (int i = 0; i < hoflength(gameinfo.hofsize); i++) get_score(i, f);
    get_itemsinplay(f);
    get_relations(f);
    int heroes = readint(f);
    fatalif(heroes >= MAXUSEDHEROES, "too many usedheroes");
    // Anything below -1 becomes -1, so the count passed on the next line is 0 and not negative.
    hghusedheroes = heroes < -1 ? -1 : heroes;
    getmany(usedheroes, 2, hghusedheroes + 1, f);
    for (auto &p : nationpass) get_rstring(p, f, sizeof p);
    // The extra passwords have no slot in nationpass but must still be read, or the history would
    // start at the wrong byte.
    if (fileversion < 302) {
        char dropped[sizeof nationpass[0]];
        for (int i = MAXNATIONS; i < OLDPASSWORDS; i++) get_rstring(dropped, f, sizeof dropped);
    }
    get_history(f);
    if (readint(f) != BODYCHECK) fatal("getfather: bad CHECK");
}

void writefather(const char *gname, int gnumber, int turn)
{
    FILE *f = createtempfileheader(gname, gnumber, turn, 1, -1, WORLDPASSWORD, 0);
    // Copied before the body is written, so commitfile gets this file's path whatever lastfilepath
    // holds by then.
    char path[sizeof lastfilepath];
    strcpyn(path, lastfilepath, sizeof path);
    putfather(f);
    commitfile(f, path, 0);
}
