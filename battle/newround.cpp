#include "battle/newround.h"

#include "battle/battlespr.h"
#include "battle/btlstate.h"
#include "battle/btlunits.h"
#include "battle/damage.h"
#include "battle/missiles.h"
#include "battle/squads.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/units.h"

constexpr int SPECIALSIDE = 24;
constexpr uint32_t BEN_BERSERK = 1u << 8;
constexpr int UFX_REINVIG = 117;
constexpr int UFX_LANDREINVIG = 300;  // not under water

// Whether the owner gets a round of its own in a turn.
static bool hasround(int owner)
{
    for (int s : btlstate.sides)
        if (s == owner) return true;
    return false;
}

static void freshen(int u)
{
    unitrec &r = unit[u];
    r.acted = 0;
    r.atk = 0;
    int speed = getmaxap(u, 1);
    int ap = r.ap + speed;
    r.ap = (int16_t)(ap < speed ? ap : speed);
    int fat = r.fatigue;
    if (r.ben & BEN_BERSERK) fat += 2;
    fat -= getunitfx(u, UFX_REINVIG, 1);
    if (!btlstate.underwater) fat -= getunitfx(u, UFX_LANDREINVIG, 1);
    if (fat < 0) fat = 0;
    if (fat >= 100) {
        fat -= 5;
        r.ben &= ~BEN_BERSERK;
        if (r.ap >= 0) r.ap = 0;
    }
    r.fatigue = (int16_t)fat;
    r.morbns = (int16_t)(r.morbns / 2);
}

int newround(int s, int setup, int aftermath)
{
    clearmissiles();
    mksqdsizes();
    battlesprround();

    bool late = btlstate.turn >= LASTTURN;
    for (int u : battleunits()) {
        unitrec &r = unit[u];
        if (r.lnr != batland || r.hp <= 0) continue;
        if (late && r.owner != rightplayer) {
            // Units of a side with no round of its own (summoned for a
            // third nation) would never die: they go with side 24's round.
            if (r.owner == s || (s == SPECIALSIDE && !hasround(r.owner))) {
                damage(u, DMG_KILL, 0, 0);
                continue;
            }
        }
        if (r.owner != s) continue;
        freshen(u);
    }

    for (int u : battleunits()) unit[u].acted = 0;
    return animmissiles();
}

void roundfx(int unr, int aftermath) {}
