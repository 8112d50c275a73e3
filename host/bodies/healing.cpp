#include "host/bodies/healing.h"

#include <cstring>

#include "battle/damage/damage.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/getters.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "core/rules/afflict.h"
#include "battle/damage/shapes.h"
#include "core/state/messages.h"

// Diseased units whose word carries this bit fall ill of more.
constexpr uint32_t AFF_FRAIL = 0x8000;
constexpr uint32_t BEN2_TWISTFATE = 0x1;
constexpr int PATH_ASTRAL = 4;

static bool alive(int unr) { return unit[unr].hp > 0; }

// The disease goes on: it hurts a unit that cannot regenerate and may bring
// a new affliction. A commander it kills is reported to his nation.
static void disease(int unr)
{
    unitrec &u = unit[unr];
    // An ordinary commander's record is freed when his body dies: his name
    // and province are taken first.
    int c = unit2com(unr);
    char who[sizeof com[0].name] = "";
    if (c >= 0) strcpyn(who, com[c].name, sizeof who);
    int lnr = u.lnr;
    int m = 10;
    if (getunitfx(unr, UFX_REGENERATION, 0) <= 0) {
        damage(unr, 1, DMG_UNAVOIDABLE, 0);
        m = 15;
    }
    if (alive(unr)) {
        if (u.aff & AFF_FRAIL) m += 50;
        if (rnd(100) < m) {
            if (rnd(100) < m) randaff2(unr, 0);
            else randaff(unr, 0);
        }
    } else if (c >= 0) {
        int msg = newmsg(-1, u.owner, MSG_LAND, lnr);
        t2msg(msg, "%s the %s died from a disease.\n\n%s was located in %s during the incident.", who,
              monster[u.type].name, who, lnr >= 0 && lnr < MAXLANDS ? land[lnr].name : "");
    }
}

// Healthy (or never ill of it): a unit away from a home it pines for
// wastes; any other mends, unless its kind never heals outside a
// laboratory.
static void mend(int unr)
{
    unitrec &u = unit[unr];
    const monsterrow &t = monster[u.type];
    int pine = getunitfx(unr, UFX_HOMEREGEN, 0);
    if (pine > 0 && u.lnr != u.home) {
        damage(unr, t.hp * pine / 100, DMG_UNAVOIDABLE, 0);
        return;
    }
    bool lab = u.lnr > 0 && u.lnr < MAXLANDS && land[u.lnr].lab && (t.mflags2 & MF2_MAGICBEING);
    if ((t.mflags & MF_NOHEAL) && !lab) return;
    int max = getmaxhp(unr);
    if (u.hp < max) u.hp = int16_t(max);
    else if (u.hp > max) u.hp = int16_t((max + u.hp) / 2);
}

void unitheal(int unr)
{
    if (unr < 0 || unr > highestunit || unr >= MAXUNITS || !alive(unr)) return;
    unitrec &u = unit[unr];
    if (u.type < 0 || u.type >= MAXMONSTER) return;
    const monsterrow &t = monster[u.type];
    if ((u.aff & AFF_DISEASED) && (t.mflags & MF_DEMON)) u.aff &= ~AFF_DISEASED;
    if ((u.aff & AFF_DISEASED) && !(t.mflags & (MF_UNDEAD | MF_INANIMATE))) disease(unr);
    else mend(unr);
    if (alive(unr) && (t.mflags & MF_HEAL) && oldage(unr) < 1) healaff(unr);
    if (alive(unr) && (t.mflags & MF_IMMORTAL)) healaff(unr);
    if (isblessed(unr) && getbless(u.owner, PATH_ASTRAL) > 8) u.ben2 |= BEN2_TWISTFATE;
    formchange(unr);
}

void hallelujah()
{
    dbgprint("host: heal\n");
    for (int u = 0; u <= highestunit && u < MAXUNITS; u++) {
        unitrec &r = unit[u];
        if (r.hp <= 0) continue;
        fatalif(r.type < 0 || r.type >= MAXMONSTER, "hallelujah: bad m");
        if (monster[r.type].mor != 50 && r.xp < 32767) r.xp++;
        unitheal(u);
    }
    fixunitsquads();
}
