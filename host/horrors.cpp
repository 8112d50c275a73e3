#include "host/horrors.h"

#include <algorithm>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/spell.h"
#include "core/state/units.h"
#include "host/host.h"

// Not written yet: each phase only marks its place in the turn.
void host_horrors() { dbgprint("host: horror attacks\n"); }
void host_spechorrors2() { dbgprint("host: special horrors2\n"); }
void host_spechorrors1() { dbgprint("host: special horrors1\n"); }
void host_assassin() { dbgprint("host: assassin\n"); }

// Whether a living unit of a type between first and last exists.
static bool abroad(int first, int last)
{
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++)
        if (unit[u].hp > 0 && unit[u].type >= first && unit[u].type <= last) return true;
    return false;
}

int greathorror()
{
    for (int i = 0; i < 50; i++) {
        int r = rnd(3);
        if (r == 0 && !abroad(651, 651)) return 651;
        if (r == 1 && !abroad(1148, 1150)) return 1148;
        if (r == 2 && !abroad(1151, 1151)) return 1151;
    }
    return 308;
}

int randhorror(int nation, int lnr, int percent)
{
    static constexpr int rare[5] = {314, 718, 1005, 1006, 1093};
    static constexpr int common[6] = {313, 712, 713, 715, 716, 717};
    if (rnd(100) < percent) return rare[rnd(5)];
    return common[rnd(6)];
}

// The horrors are not loose before their global enchantment is cast: the
// spending only feeds the turn's ritual power.
void hgu(int cnr, int path, int gems)
{
    fatalif(cnr < 0, "hgu: bad cnr");
    if (cnr >= MAXCOMS) return;
    int u = com[cnr].unr;
    if (u < 0 || u >= MAXUNITS || unit[u].hp <= 0) return;
    if (path != PATH_ASTRAL && path != PATH_BLOOD)
        ritualpower = int16_t(std::clamp(ritualpower + gems, -32768, 32767));
}
