// Sieges: armies inside a besieged castle break out when they are the
// stronger, and besiegers storm a castle whose walls are down.
#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/armies.h"
#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/predicates.h"
#include "ai/strength.h"
#include "core/content/monster.h"
#include "core/state/lands.h"
#include "core/state/units.h"

constexpr int ORD_STORM = 31;
constexpr int ORD_BREAKSIEGE = 32;
constexpr int BREAKSCORE = 2000;
constexpr int STORMSCORE = 1000;

namespace {

// The nation's available commanders in the province against everybody
// else's there.
struct sides {
    long enemy = 0, ours = 0;
};

sides weigh(int nation, int lnr)
{
    sides s;
    forcomsin(lnr, [&](int c) {
        if (unit[com[c].unr].owner != nation) s.enemy += comstr(c);
        else if (ai_avail(c)) s.ours += comstr(c);
    });
    return s;
}

bool immortal(int c)
{
    int t = unit[com[c].unr].type;
    return t >= 0 && t < MAXMONSTER && (monster[t].mflags & MF_IMMORTAL);
}

}  // namespace

void ai_besieged(int nation)
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        if (land[l].castle != nation || land[l].owner == nation) continue;
        sides s = weigh(nation, l);
        bool stronger = s.enemy < s.ours;
        // Weaker defenders stay inside, except the immortal in their own
        // Sovrant, who come back when they fall.
        if (!stronger && land[l].sovnation != nation) continue;
        forcomsin(l, [&](int c) {
            if (unit[com[c].unr].owner != nation || !ai_avail(c) || aibest[c] >= BREAKSCORE) return;
            if (!stronger && !immortal(c)) return;
            if (giveorder(c, BREAKSCORE, ORD_BREAKSIEGE)) ai_givegems(c, stronger ? 2 : 1);
        });
    }
}

void ai_besieging(int nation)
{
    for (int l = 1; l <= nbrlands && l < MAXLANDS; l++) {
        if (land[l].owner != nation || land[l].castle == nation || land[l].walls >= 1) continue;
        sides s = weigh(nation, l);
        if (s.enemy >= s.ours) continue;
        forcomsin(l, [&](int c) {
            if (unit[com[c].unr].owner != nation || !ai_avail(c) || aibest[c] >= STORMSCORE) return;
            giveorder(c, STORMSCORE, ORD_STORM);
        });
    }
}
