#include "core/rules/transfer.h"

#include "core/state/armies.h"
#include "core/rules/leadership.h"
#include "core/rules/create.h"
#include "core/base/fatal.h"
#include "core/content/monster.h"
#include "core/state/unitindex.h"
#include "core/state/units.h"
#include "host/orders/moverules.h"

tusourcerec tusource = {0, 0, 0, 0};

constexpr int MERCENARYHOME = -2;
constexpr int ORDER_MOVE = 1;
constexpr int ORDER_SNEAK = 2;

// No live member of the squad stands outside the province.
static bool squadhere(int sqd, int lnr)
{
    bool here = true;
    forsquad(sqd, [&](int u) { here = here && unit[u].lnr == lnr; });
    return here;
}

// Room for one more unit of its kind under the commander.
static bool hasroom(int cnr, int type)
{
    int led[3];
    led[LC_NORMAL] = comunits(cnr, &led[LC_UNDEAD], &led[LC_MAGIC]);
    return led[leadclass(type)] < leadcap(cnr, type);
}

int tu1(int unr, int cnr, int sqd, int drop)
{
    fatalif(unr < 0 || unr >= MAXUNITS, "tu1");
    unitrec &u = unit[unr];
    const int old = u.snr;
    u.snr = -1;
    if (cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS) return 0;
    comrec &c = com[cnr];
    const unitrec &body = unit[c.unr];
    auto fail = [&]() {
        if (!drop) u.snr = old;
        return 0;
    };
    if (body.lnr != u.lnr || (sqd >= 0 && !squadhere(sqd, u.lnr))) return fail();

    int made = -1;  // the link of a squad made for this unit
    if (sqd < 0) {
        for (int k = 0; k < 5 && made < 0; k++) {
            if (c.sqd[k] != -1) continue;
            int s = newsquad(body.owner);
            if (s < 0) break;
            c.sqd[k] = s;
            c.sqdord[k] = tusource.ord;
            c.sqdtarg[k] = tusource.targ;
            c.sqdxpos[k] = tusource.x;
            c.sqdypos[k] = tusource.y;
            made = k;
            sqd = s;
        }
        if (sqd < 0) sqd = c.sqd[0];
    }
    auto unmake = [&]() {
        if (made >= 0) c.sqd[made] = -1;
    };
    if (body.home == MERCENARYHOME) {
        unmake();
        return 0;
    }
    if (sqd < 0 || !hasroom(cnr, u.type)) {
        unmake();
        return fail();
    }
    u.snr = sqd;
    notesquad(unr);
    if (c.hostord == ORDER_SNEAK && !(u.type >= 0 && u.type < MAXMONSTER && (monster[u.type].mflags & MF_STEALTHY)))
        c.hostord = ORDER_MOVE;
    // A bigger army may be a slower one: a move it can no longer make this
    // turn is given up rather than left for hosting to refuse. Outside the
    // screens nobody is asked about the army on the way.
    if ((c.hostord == ORDER_MOVE || c.hostord == ORDER_SNEAK) && !mapmove(cnr, c.hosta1)) c.hostord = 0;
    return u.snr == sqd ? 1 : 0;
}
