/*
 * Writes a commander's battle orders and deployment into his record. fillcoms calls scpo first and
 * ai_formation only after the squads have been filled and sorted, because the places depend on
 * which squad links are set. The squad numbers carry the roles that splitsquads gives them.
 */
#include "ai/battleplan.h"

#include "core/rules/squads.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/rules/combat.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/rules/wpnarm.h"
#include "core/state/units.h"
#include "core/rules/formation.h"

// Battle orders of a commander and of a squad, and the targets they go for.
constexpr int8_t CORD_ATTACK = 1, CORD_FIRE = 2, CORD_FLYATTACK = 3, CORD_CAST = 5, CORD_STAYBEHIND = 10;
constexpr int8_t SQORD_ATTACK = 1, SQORD_HOLDATTACK = 6;
constexpr int8_t TARG_ANY = 0, TARG_CLOSEST = 5, TARG_REARMOST = 9;
constexpr int16_t SCRIPT_SPELLS = 0, SCRIPT_SHAPE = -2, SCRIPT_END = -1;
constexpr int BIGHP = 45;

static bool shapeshifter(int type) { return type == 226 || type == 267 || type == 268; }
constexpr int VIRTUE = 215;

void scpo(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "scpo: bad unr");
    comrec &c = com[cnr];
    int body = c.unr, t = unit[body].type;
    fatalif(t < 0 || t >= MAXMONSTER, "scpo: bad unr");
    const monsterrow &m = monster[t];
    bool magic = ismagic(cnr), immobile = m.mflags & MF_IMMOBILE, flying = m.mflags & MF_FLYING;
    // The branches below fill just the leading slots, so what is left of an old script must be
    // ended first.
    for (int16_t &s : c.script) s = SCRIPT_END;
    auto order = [&](int8_t o, int8_t targ) { c.cord = o, c.ctarg = targ; };
    // The first match wins, so the order of the tests counts: a flyer of 45 hp with a missile
    // weapon takes the flying attack and does not reach the firing branch.
    if (magic && immobile) {
        c.cord = CORD_CAST;
    } else if (shapeshifter(t)) {
        c.script[0] = SCRIPT_SPELLS, c.script[1] = SCRIPT_SHAPE;
        order(CORD_FLYATTACK, TARG_REARMOST);
    } else if (t == VIRTUE) {
        c.script[0] = c.script[1] = c.script[2] = SCRIPT_SPELLS;
        order(CORD_FLYATTACK, TARG_REARMOST);
    } else if (m.hp >= BIGHP && flying) {
        c.script[0] = SCRIPT_SPELLS;
        if (magic) c.script[1] = SCRIPT_SPELLS;
        order(CORD_FLYATTACK, TARG_REARMOST);
    } else if (m.hp >= BIGHP && magic && !immobile) {
        c.script[0] = c.script[1] = SCRIPT_SPELLS;
        order(CORD_ATTACK, TARG_ANY);
    } else if (!magic && grw(body, 0) > 0) {
        order(CORD_FIRE, TARG_CLOSEST);
    } else if (!magic && getunitfx(body, UFX_ASSASSIN, 1) <= 0 &&
               (getmaxap(body, 1) >= 20 || getmaxhp(body) >= 20 || getprot(body) >= 15)) {
        // One of the three limits is enough: with 12 action points, 14 hit points and a protection
        // of 16 he attacks, with a protection of 14 he stays behind.
        c.script[0] = SCRIPT_SPELLS;
        order(CORD_ATTACK, TARG_ANY);
    } else {
        order(CORD_STAYBEHIND, TARG_ANY);
    }
    c.sqdord[2] = SQORD_HOLDATTACK, c.sqdtarg[2] = TARG_REARMOST;
    c.sqdord[4] = SQORD_ATTACK, c.sqdtarg[4] = TARG_REARMOST;
}

void ai_formation(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "enfpos");
    comrec &c = com[cnr];
    auto place = [&](int k, int x, int y) {
        c.sqdxpos[k] = int8_t(x);
        c.sqdypos[k] = int8_t(y);
        enfpos(cnr, k);
    };
    place(0, 1, rnd(18) - 9);
    place(1, -4, rnd(14) - 7);
    place(2, -8, rnd(20) - 10);
    place(3, 1, rnd(18) - 9);
    // splitsquads puts cloud carriers into squad 3 only when sorting by role left it empty, so the
    // first unit is taken to speak for the rest.
    int first = squadfirst(c.sqd[3]);
    if (first >= 0 && getunitfx(first, UFX_POISONCLOUD, 1) > 0) place(3, 8, rnd(20) - 10);
    // Fast troops go to a wing: y is drawn from -10 to -8 or from 8 to 10.
    int y = rnd(100) < 50 ? -8 - rnd(3) : 8 + rnd(3);
    place(4, 3, y);

    auto behind = [&](int k) {
        c.cxpos = int8_t(c.sqdxpos[k] - 1);
        c.cypos = c.sqdypos[k];
    };
    auto has = [&](int k) { return c.sqd[k] != -1; };
    // A mage stands behind his archers when he has them; otherwise foot, squad 3 and archers are
    // tried in turn. With none of these the old place stays and just passes through enfpos.
    if (!ismagic(cnr) || !has(1)) {
        if (has(0)) behind(0);
        else if (has(3)) behind(3);
        else if (has(1)) behind(1);
    } else {
        behind(1);
    }
    enfpos(cnr, -1);
}
