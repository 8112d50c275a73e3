// The two phases the province scales drive besides the random events:
// orderly provinces under their god raise their own defence, and lucky
// capitals draw national heroes to their gates.
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fort.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/building.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/state/gamelists.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/events/events.h"
#include "core/state/messages.h"

bool heroused(int type)
{
    for (int i = 0; i <= hghusedheroes && i < MAXUSEDHEROES; i++)
        if (usedheroes[i] == type) return true;
    return false;
}

void usehero(int type)
{
    fatalif(hghusedheroes + 1 >= MAXUSEDHEROES, "too many usedheroes");
    usedheroes[++hghusedheroes] = int16_t(type);
}

void host_conscription()
{
    dbgprint("host: conscription\n");
    for (int lnr = 1; lnr <= nbrlands && lnr < MAXLANDS; lnr++) {
        landrec &l = land[lnr];
        int owner = l.owner;
        if (owner < 0 || owner >= MAXNATIONS || l.castle != owner) continue;
        int n = nationfx(owner, LFX_CONSCRIPTION);
        if (n <= 0 || l.sovnation != owner || l.sovstr <= 0) continue;
        if ((geo[lnr].spec & GEO_SEA) && !isuwnation(owner)) continue;
        int t = l.scale[SC_ORDER];
        if (t >= 0) continue;
        int d = l.defence > 1 ? l.defence : 1;
        if (rnd(100) < -(t * l.sovstr * n / d) && l.defence < 125) l.defence++;
    }
}

// A national hero of the nation, drawn until one of its hero entries is
// set or the eighth face says none; 0 for none.
static int drawhero(int nation)
{
    for (;;) {
        int d = rnd(8);
        if (d == 7) return 0;
        int h = nationfx(nation, LFX_HERO1 + d);
        if (h != 0) return h;
    }
}

void host_heroes()
{
    dbgprint("host: heroes\n");
    for (int n = 0; n < MAXNATIONS; n++) {
        const kingdomrec &k = kingdom[n];
        int cap = k.capital;
        if (k.controller <= 0 || cap < 1 || cap > nbrlands || cap >= MAXLANDS || land[cap].castle != n) continue;
        if (rnd(100) >= 3 - land[cap].scale[SC_LUCK]) continue;
        int hero = drawhero(n);
        if (hero <= 0 || hero >= MAXMONSTER || heroused(hero)) continue;
        if (hero != nationfx(n, LFX_MULTIHERO1) && hero != nationfx(n, LFX_MULTIHERO2)) usehero(hero);
        int c = newcom(hero, n);
        if (c < 0) continue;
        unitrec &u = unit[com[c].unr];
        u.lnr = u.home = int16_t(cap);
        int f = land[cap].fort > 0 && land[cap].fort < MAXFORT ? land[cap].fort : 0;
        t2msg(newmsg(-1, n, MSG_COM, c), "Suddenly %s the %s appeared at the gates of your %s and wanted to fight for your cause!",
              com[c].name, monster[hero].name, fort[f].name);
    }
}
