#include "core/state/cleargame.h"

#include <cstring>
#include <initializer_list>

#include "core/state/btlstate.h"
#include "core/state/ench.h"
#include "core/state/gameinfo.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/popstate.h"
#include "core/base/str.h"
#include "core/state/units.h"
#include "core/state/messages.h"
#include "core/content/landnames.h"

static void clearkingdom(int k)
{
    kingdomrec &kd = kingdom[k];
    // Everything a reset does not name goes to 0, so no part of the previous
    // game (stored victory points, the computer player's targets) survives.
    kd = kingdomrec{};
    kd.king_cnr = -1;
    kd.prophet = -1;
    kd.capital = -1;
    kd.spare0 = -1;
    kd.maywin = 1;
    kd.selfnr = k;
    kd.mapfilter = 861;
    strcpyn(kd.godname, "unknown", sizeof kd.godname);
    for (int16_t &s : kd.store) s = -1;
    for (int16_t &b : kd.bidlnr) b = -1;
    if (k < MAXNATIONS) nationpass[k][0] = 0;

    spellstuffrec &ss = spellstuff[k];
    for (int16_t &s : ss.spellbook) s = -1;
    ss.research = researchrec{};
}

static void cleargameinfo()
{
    gameinforec &g = gameinfo;
    g.gametype = 2;
    g.wraparound = 1;
    g.autohost = 0;
    g.indepstr = 5;
    g.sitefreq = 40;
    g.eventrarity = 1;
    g.researchdiff = 1;
    g.battleflag = 0;
    g.winner = -1;
    g.startprovs = 1;
    g.hghextra = -1;
    g.victorycond = 0;
    g.goldmult = 100;
    g.resmult = 100;
    g.supplymult = 100;
    g.era = 0;
    g.options = 0;
    g.extraint = 0;
    // The previous game's mods must not pass for this one's.
    g.hghmod = -1;
}

void cleargame(int full)
{
    highestunit = -1;
    highestcom = -1;
    highestench = -1;
    nbrlands = -1;
    hghusedheroes = -1;
    popcur.cnr = -1;
    bview.spritepool = -1;
    btlstate.endcondition = 0;
    // The previous game's history must not show in this one's score graphs.
    endstats.lastturn = -1;

    for (enchrec &e : ench) e.id = 0;
    clearallunits();
    clearallcoms();

    for (int k = 0; k < MAXKINGDOMS; k++) clearkingdom(k);
    for (int k : {23, 24, 25}) {
        kingdom[k].controller = 3;
        kingdom[k].spare0 = 10;
    }

    countlandnames();

    // Titles stay: they belong to the nations, not to the game.
    for (sovrantrec &s : sovrant) {
        memset(s.scale, 0, sizeof s.scale);
        s.awake = 0;
        s.extra = 0;
    }

    for (mercslotrec &m : mercslot) {
        m.cnr = -1;
        m.name[0] = 0;
    }
    memset(mercbandused, 0, sizeof mercbandused);

    clearlands();

    cleargameinfo();
    for (int16_t &s : score) s = -1;
    memset(itemsinplay, 0, sizeof itemsinplay);
    memset(relations, 0, sizeof relations);

    if (full) resetmsgstores();
}
