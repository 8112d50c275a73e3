// The worth of a battle spell on one unit: the filters that make it
// worthless, the damage it would do after protection and magic resistance,
// and the value of its effect, with the tables of the blessings, second
// blessings and afflictions it would give.
#include <algorithm>
#include <cstring>

#include "core/state/btlstate.h"
#include "battle/spells/castspell.h"
#include "battle/spells/coverage.h"
#include "battle/damage/slaves.h"
#include "battle/spells/spellscore.h"
#include "core/rules/squads.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/rules/combat.h"
#include "core/rules/landweather.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/rules/unitkind.h"
#include "core/rules/wpnarm.h"
#include "core/state/armies.h"
#include "core/state/enchlist.h"
#include "core/state/units.h"

// Defined at the end of the file, after the tables and the memo it draws on.
int32_t unitvalue(int cnr, int splnr, int u, int turn, int depth);

namespace {

constexpr uint32_t BEN_PROPHET = 1u << 25;
constexpr uint32_t BEN2_GOD = 1u << 10;
constexpr int BLOODSLAVE = 326;
constexpr int ORDER_BROKEN = 5, ORDER_RETREAT = 3;

bool bit(uint32_t w, uint32_t b) { return (w & b) != 0; }

// The values of one unit that the tables read.
struct target {
    // u is the unit scored. a is the body of the casting commander cnr, and owner and lnr are read
    // from that body, not from u.
    int u, a, cnr, owner, lnr;
    const unitrec *r;
    const monsterrow *m;
    // sg is 1 for a unit of the caster's owner and -1 otherwise, so a benefit to a foe counts
    // against the spell. W is 4 on turn 0, 2 on turn 1 and 1 from then on. S is 2 for the caster's
    // own body before turn 2, else 1. hp is the current hit points and P the protection.
    int32_t sg, W, S, hp, P;
    // The caster's level in the spell's first path, or 0 when that path is negative.
    int L;
};

// A sum of terms, the first of which assigns (so that a first term that
// is not reached leaves the value to the next).
struct terms {
    int32_t v = 0;
    bool any = false;
    void add(int32_t x)
    {
        v = any ? wadd(v, x) : x;
        any = true;
    }
};

// Declared early because the tables call them, while the memo they use is defined further down.
int keptenemyhas(int own, int land, uint32_t m, uint32_t b, uint32_t b2, int fx, int path);
int keptcoverage(int own, int land, uint32_t m, uint32_t b);

// A cnr alone does not make the unit a commander: the commander must also name u as its body.
bool ismagebody(int u)
{
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u && ismage(c);
}
bool iscommander(int u)
{
    int c = unit[u].cnr;
    return c >= 0 && c < MAXCOMS && com[c].unr == u;
}
bool hasmelee(int u) { return gmw(u, 0) > 0; }
bool hasmissile(int u) { return grw(u, 0) > 0; }
bool here(int id, int lnr) { return findench(id, lnr, -1) >= 0; }

// The benefit bits of effect 10.
int32_t blessings(const target &t, uint32_t d, int s, int turn, int depth)
{
    const unitrec &r = *t.r;
    const monsterrow &m = *t.m;
    int32_t sg = t.sg, W = t.W, S = t.S, hp = t.hp, P = t.P;
    int own = t.owner, land = t.lnr;
    terms v;
    auto on = [d](uint32_t b) { return (d & b) != 0; };
    if (on(0x1) && !isblessed(t.u)) v.add(hp * sg * W);
    if (on(0x2)) v.add(4 * hp * sg * S * W);
    if (on(0x4)) {
        // A mage at fatigue 70 already falls to the 5 of ordinary units, and from 71 the term is a
        // bare 1 without the sign of the side.
        if (ismagebody(t.u) && r.fatigue <= 69) v.add(30 * sg * W);
        else if (r.fatigue < 71) v.add(5 * sg * W);
        else v.add(1);
    }
    if (on(0x8)) {
        // Without enemy missiles the term is a token. A storm cuts it to an eighth: a friend of 20
        // hp with S and W at 1 gives 10 instead of 80.
        if (enemymissiles(r.owner, r.lnr) == 0) v.add(sg);
        else if (stormench(unit[t.a].lnr)) v.add(hp / 2 * sg * S * W);
        else v.add(wmul(hp * sg * S * W, 4));
        // This divides the whole sum so far, terms of earlier bits included, so the order of the
        // tests matters for a spell with several bits.
        if (getunitfx(t.u, UFX_AIRSHIELD, 0) > 50) v.v /= 4;
    }
    // The bits 0x10, 0x10000 and 0x10000000 and the second blessing 0x2 form a ladder: a rung is
    // worth nothing on a unit that already has a higher one.
    bool barkish = bit(r.ben, 0x10000) || bit(r.ben, 0x10000000) || bit(r.ben2, 0x2);
    if (on(0x10) && !barkish) {
        if (m.prot < 8) {
            v.add(2 * hp * sg * S * W);
            if (getunitfx(t.u, UFX_FIRERES, 0) > 99) v.v /= 4;
        } else {
            v.add(std::max(1, hp / 10) * sg * S * W);
        }
    }
    // The type's own prot decides the size: with 12 hp, sg, S and W at 1, prot 12 gives 48 and
    // prot 13 only 6. The other rungs drop the same way at 8 and 17.
    if (on(0x10000) && !bit(r.ben, 0x10000000) && !bit(r.ben2, 0x2))
        v.add(m.prot < 13 ? 4 * hp * sg * S * W : std::max(1, hp / 2) * sg * S * W);
    if (on(0x10000000) && !bit(r.ben2, 0x2)) v.add(m.prot < 17 ? 8 * hp * sg * S * W : std::max(1, 2 * hp) * sg * S * W);
    if (on(0x20) && getunitfx(t.u, UFX_REGENERATION, 0) < 100) v.add(3 * m.hp * sg * W);
    if (on(0x40) && !bit(r.ben2, 0x2)) v.add((hp + 2 * P) * sg * W);
    if (on(0x80)) v.add(hp * sg * W);
    if (on(0x4000)) v.add(hp * sg * W);
    if (on(0x100) && !(iscommander(t.u) && ismagic(r.cnr))) v.add(3 * hp * sg * W);
    // Up to five slaves count as 1, and ten give 3 * 10 - 15 = 15. At path level 1 the sum so far
    // is halved, rounding 15 up to 8 but -15 toward zero to -7.
    if (on(0x200)) {
        int c = unit2com(t.u);
        int slaves = c >= 0 ? nofslaves(c) : 0;
        v.add(std::max(1, 3 * slaves - 15) * sg * S * W);
        if (t.L == 1) v.v = v.v >= 0 ? (v.v + 1) / 2 : v.v / 2;
    }
    // The four resistance bits share one pattern: nothing from resistance 51 up, the most when a
    // matching enchantment lies on the land, hp when the enemy has a matching source, and
    // otherwise a token.
    if (on(0x1000000) && getunitfx(t.u, UFX_POISONRES, 0) < 51) {
        if (here(45, land)) v.add(3 * hp * sg * S * W);
        else if (keptenemyhas(own, land, 0, 0, 0, 106, 6)) v.add(hp * sg * S * W);
        else v.add(sg);
    }
    if (on(0x400) && getunitfx(t.u, UFX_FIRERES, 0) < 51) {
        if (here(6, land) || here(25, land)) v.add(4 * hp * sg * S * W);
        else if (keptenemyhas(own, land, 0x80, 0, 0x8000, 163, 0)) v.add(hp * sg * S * W);
        else v.add(sg);
    }
    if (on(0x800) && getunitfx(t.u, UFX_SHOCKRES, 0) < 51) {
        if (here(34, land)) v.add(4 * hp * sg * S * W);
        else if (keptenemyhas(own, land, 0, 0, 0, 0, 1)) v.add(hp * sg * S * W);
        else v.add(sg);
    }
    if (on(0x1000) && getunitfx(t.u, UFX_COLDRES, 0) < 51) {
        if (here(9, land)) v.add(4 * hp * sg * S * W);
        else if (keptenemyhas(own, land, 0, 0x2000, 0, 0, 2)) v.add(hp * sg * S * W);
        else v.add(sg);
    }
    if (on(0x2000)) {
        // The enemy's coverage is asked before the caster's own side's, so when both reach 1 the
        // bit is worth only 1.
        if (keptcoverage(r.owner, land, 0x40, 0x1000) >= 1) {
            v.add(1);
        } else if (owncoverage(r.owner, land, 0x40, 0x1000) >= 1) {
            v.add(4 * hp * sg * W);
        } else {
            int32_t x = std::max(1, hp * sg / 3);
            // Only a scoring at depth 0 may start the second one, which is passed 1; at that depth
            // this bit adds nothing, and the recursion ends.
            if (depth == 0) {
                // The worth of a winter blast on those about the unit,
                // were it warded: found by a second scoring of its own.
                dbgprint2("BOW before %d\n", x);
                // The bit goes into the live unit record, so the memo is dropped after it is set
                // and again after it is removed. Otherwise answers found in one state would serve
                // the other. Saving the whole word keeps a bit the unit already had.
                unitrec &w = unit[t.u];
                uint32_t keep = w.ben;
                w.ben |= 0x2000;
                spellmemoforget();
                int bx, by;
                x = wadd(x, spellscoreat(t.cnr, name2spell("area10 cold dmg3"), turn, &bx, &by, 1));
                w.ben = keep;
                spellmemoforget();
                dbgprint2("BOW after %d\n", x);
                v.add(x);
            } else {
                v.add(0);
            }
        }
    }
    // A spell carrying both of these bits gets nothing for either.
    if (on(0x20000000) && !on(0x40000000)) v.add(2);
    if (on(0x40000000) && !on(0x20000000)) v.add(1);
    if (on(0x20000) && !(m.mflags & MF_FLYING)) v.add(1);
    if (on(0x40000)) v.add(4 * hp * sg * S * W);
    if (on(0x80000) && hasmelee(t.u)) v.add((m.att + hp) * sg * W);
    if (on(0x100000) && hasmelee(t.u)) v.add((hp + 2 * m.att) * sg * W);
    if (on(0x200000)) v.add(60 * sg);
    if (on(0x400000)) v.add(5 * hp * sg * W);
    if (on(0x8000) && getmaxmorale(t.u) < 20) v.add(hp * sg);
    if (on(0x800000) && hasmissile(t.u)) v.add(2 * hp * sg * W);
    if (on(0x4000000)) v.add(enemymages(own, land) == 0 ? 2 * sg * S * W : hp * sg * S * W);
    if (on(0x8000000) && !(m.mflags & MF_ETHEREAL)) v.add(10 * hp * sg * S * W);
    (void)s;
    return v.v;
}

// The shred of a defence against armour: k of the second blessings.
int32_t shredvalue(const target &t)
{
    // With hp 30 and P 12 this is 15 * max(154, 2) = 2310. With hp 10 and P 12 it is 15 * 14 =
    // 210, cut to 70 as both are low. Small units can come out negative, so the callers raise the
    // result to at least 1.
    int32_t k = 15 * std::max((t.hp - 8) * 7, t.P - 10);
    if (t.hp < 20 && t.P < 15) k /= 3;
    return k;
}

// The second benefit bits of effect 23.
int32_t secondblessings(const target &t, uint32_t d)
{
    const unitrec &r = *t.r;
    const monsterrow &m = *t.m;
    int32_t sg = t.sg, W = t.W, S = t.S, hp = t.hp, P = t.P;
    int land = t.lnr;
    terms v;
    auto on = [d](uint32_t b) { return (d & b) != 0; };
    if (on(0x1)) v.add(15 * sg * S * W);
    // The cap bounds only the gain: on a foe the product is negative and passes through whole.
    if (on(0x2)) v.add(P < 24 ? std::min<int32_t>(45000, 50 * hp * sg * S * W) : sg);
    // On a body that is no mage this resets the sum to 0, discarding the terms of 0x1 and 0x2;
    // bits tested later still add to it.
    if (on(0x80)) {
        if (!ismagebody(t.u)) {
            v.v = 0;
            v.any = true;
        } else {
            v.add(25 * sg * S * W);
        }
    }
    if (on(0x8)) v.add(getunitfx(t.u, UFX_POISONRES, 0) < 50 ? 2 * hp * sg * S * W : 5 * hp * sg * S * W);
    if (on(0x800)) v.add(friendsnear(t.u, 2) < 1 || foesnear(t.u, 2) != 0 ? 9 * hp * sg * S * W : sg);
    if (on(0x4000)) v.add(30 * sg);
    // A unit that already has a fire shield gets nothing here. Coverage 2 leaves a token and 1
    // leaves hp; any other answer gives the full shred value.
    if (on(0x8000) && getunitfx(t.u, UFX_FIRESHIELD, 0) <= 0) {
        int cov = keptcoverage(r.owner, land, 0x200, 0);
        if (cov == 2) v.add(sg);
        else if (cov == 1) v.add(hp * sg * W);
        else v.add(std::max<int32_t>(1, shredvalue(t)) * sg * W);
    }
    if (on(0x10000000)) v.add(std::max<int32_t>(1, shredvalue(t)) * sg * W);
    if (on(0x20)) v.add(3 * hp * sg * W);
    if (on(0x10000)) v.add(5 * hp * sg * W);
    if (on(0x4)) v.add((hp + 1) * sg * W / 2);
    if (on(0x20000)) v.add(hp * sg * W);
    if (on(0x40000)) v.add(20 * sg * S * W);
    if (on(0x80000)) v.add(20 * sg * S * W);
    if (on(0x1000)) v.add(30 * sg * S * W);
    if (on(0x20000000)) v.add(4 * m.hp * sg * W);
    if (on(0x2000) && (here(1, land) || findench(16, -1, -1) >= 0)) v.add(20 * sg * S * W);
    if (on(0x100000)) v.add(10 * hp * sg * W);
    if (on(0x2000000)) v.add(hp * sg * W);
    if (on(0x10)) v.add(4 * hp * sg * W);
    if (on(0x8000000)) v.add(150 * sg * W);
    // Worth falls as hit points rise: 40 at 10 hp, and never under 5 from 45 hp up, before side
    // and turn are counted.
    if (on(0x1000000)) v.add(std::max(5, 50 - hp) * sg * W);
    return v.v;
}

// The affliction bits of effect 11.
int32_t afflictions(const target &t, uint32_t d)
{
    const monsterrow &m = *t.m;
    int32_t sg = t.sg, hp = t.hp, P = t.P;
    bool slave = t.r->type == BLOODSLAVE;
    terms v;
    auto on = [d](uint32_t b) { return (d & b) != 0; };
    if (on(0x1) && !(m.mflags & MF_UNDEAD)) v.add(-hp * sg);
    if (on(0x2) && !slave) v.add(-hp * sg);
    if (on(0x8)) v.add(-10 * hp * sg);
    if (on(0x20) && !slave) v.add(-3 * hp * sg);
    if (on(0x40)) v.add(-2 * hp * sg);
    if (on(0x80)) v.add(-7 * hp * sg);
    if (on(0x100)) v.add(-7 * hp * sg);
    if (on(0x400)) v.add(-2 * P * sg);
    if (on(0x800)) v.add(-P * sg);
    if (on(0x1000)) v.add(-5 * hp * sg);
    if (on(0x800000)) v.add(-2 * hp * sg);
    if (on(0x4000)) v.add(m.str < 16 ? -4 * hp * sg : -2 * hp * sg);
    if (on(0x10000)) v.add(-3 * hp * sg);
    if (on(0x20000)) v.add(-2 * hp * sg);
    if (on(0x8000000)) v.add(-hp * sg);
    if (on(0x200)) v.add(-3 * P * sg);
    if (on(0x10000000)) v.add(-(P + hp) * sg);
    return v.v;
}

// Whether a filter of the effect or of the spell's `spec` flags makes the spell
// worthless on the unit; D, the amount, may change on the way.
bool filtered(const target &t, const spellrow &sp, int e, int d, int32_t &D)
{
    const unitrec &r = *t.r;
    const monsterrow &m = *t.m;
    uint32_t f = m.mflags;
    bool undead = f & MF_UNDEAD, demon = f & MF_DEMON, magic = m.mflags2 & MF2_MAGICBEING;
    switch (e) {
    case 108: D = 100; break;
    case 24:
        if (undead || demon) D = wmul(D, 3);
        break;
    case 107:
        if (demon) D = wmul(D, 3);
        break;
    case 73:
        if (magic) D = wmul(D, 2);
        break;
    case 96:
        if (!(f & MF_INANIMATE)) return true;
        break;
    case 106:
        if (!demon) return true;
        break;
    case 105:
        if (getunitfx(t.u, UFX_PHANTASM, 0) <= 0) return true;
        break;
    case 99:
        if (getunitfx(t.u, UFX_NOSOUL, 0) > 0) return true;
        break;
    case 27:
        if (!iscommander(t.u) || getpathlvl(r.cnr, PATH_ASTRAL) <= 0) return true;
        break;
    case 4:
        if (m.mor >= 20) return true;
        break;
    case 3:
        if (r.fatigue >= 131) D /= 2;
        break;
    // The unit already is the type that the spell's damage field names.
    case 54:
        if (r.type == d) return true;
        break;
    default: break;
    }
    uint32_t spec = uint32_t(sp.spec);
    bool friendly = t.sg > 0;
    if ((spec & 0x8000) && !isholy(t.u) && !(r.ben & BEN_PROPHET)) return true;
    if ((spec & 0x20) && getunitfx(t.u, UFX_FIRERES, 0) > 70) return true;
    if ((spec & 0x200) && getunitfx(t.u, UFX_COLDRES, 0) > 70) return true;
    if ((spec & 0x2000) && getunitfx(t.u, UFX_POISONRES, 0) > 70) return true;
    if ((spec & 0x800) && getunitfx(t.u, UFX_SHOCKRES, 0) > 70) return true;
    // Only a morale of exactly 50 excludes the unit, unlike effect 4 above, which stops at 20 or
    // more.
    if ((spec & 0x20000) && m.mor == 50) return true;
    if ((spec & 0x4000000) && !undead) return true;
    if ((spec & 0x8) && !undead && !demon) return true;
    if ((spec & 0x80000) && undead) return true;
    if ((spec & 0x20000000) && (f & MF_INANIMATE)) return true;
    if ((spec & 0x10) && !magic) return true;
    if ((spec & 0x10000) && canswim(t.u)) return true;
    if (e == 3 && m.enc == 0) return true;
    if ((spec & 0x400000) && !friendly) return true;
    if ((spec & 0x40000) && friendly) return true;
    if (e == 11 && d == 0x200 && !canburn(t.u)) return true;
    if (e == 11 && d == 0x1000 && getunitfx(t.u, UFX_BLIND, 0) > 0) return true;
    bool god = r.ben2 & BEN2_GOD;
    if (e == 28 && god) return true;
    if (e == 29 && (god || (r.ben & BEN_PROPHET))) return true;
    return false;
}

// Within one scoring no unit changes: a unit's protection and the
// caster's path level are worked out once and kept until the next scoring
// (or the ward's bit is put on and taken off again).
uint32_t memogen = 1;
// The protections' own generation: a caster's choice of spell keeps it
// from one scoring to the next.
uint32_t protmemo = 1;
// While set, spellmemoreset leaves the protections standing; spellmemoforget drops them
// regardless.
bool protheld = false;
// A kept protection counts only while its stamp equals protmemo, so raising that number voids them
// all without touching the table.
uint32_t protgen[MAXUNITS];
int32_t protval[MAXUNITS];
// Generation 0 is never current, so a zero stamp reads as not yet worked out.
uint32_t levelgen = 0;
int levelcnr = -1, levelpath = -1, levelval = 0;

int32_t protection(int u)
{
    if (!spellmemo) return getprot(u);
    if (protgen[u] != protmemo) {
        protgen[u] = protmemo;
        protval[u] = getprot(u);
    }
    return protval[u];
}

// A single entry is kept, and another caster or path replaces it.
int pathlevel(int cnr, int path)
{
    if (path < 0) return 0;
    if (!spellmemo) return getpathlvl(cnr, path);
    if (levelgen != memogen || levelcnr != cnr || levelpath != path) {
        levelgen = memogen;
        levelcnr = cnr;
        levelpath = path;
        levelval = getpathlvl(cnr, path);
    }
    return levelval;
}

// What the enemy has and how much of it a protection covers, asked with
// the same arguments for unit after unit: kept for the scoring.
struct asked {
    uint32_t gen;
    // kind tells the two questions apart, 0 for enemyhas and 1 for enemycoverage, which could
    // otherwise share the same arguments.
    int kind, nation, lnr;
    uint32_t a, b, c;
    int fx, path, answer;
};
asked answers[16];
int nextanswer = 0;

// f runs only when no entry of this generation matches. The key must hold everything f's answer
// depends on, or one question would receive another's answer.
template <class F> int kept(int kind, int nation, int lnr, uint32_t a, uint32_t b, uint32_t c, int fx, int path, F f)
{
    if (!spellmemo) return f();
    for (const asked &k : answers)
        if (k.gen == memogen && k.kind == kind && k.nation == nation && k.lnr == lnr && k.a == a && k.b == b &&
            k.c == c && k.fx == fx && k.path == path)
            return k.answer;
    int v = f();
    answers[nextanswer] = {memogen, kind, nation, lnr, a, b, c, fx, path, v};
    // The table is a ring: the seventeenth new answer overwrites the first, which is simply worked
    // out again if asked.
    nextanswer = (nextanswer + 1) % 16;
    return v;
}

int keptenemyhas(int own, int land, uint32_t m, uint32_t b, uint32_t b2, int fx, int path)
{
    return kept(0, own, land, m, b, b2, fx, path, [&] { return enemyhas(own, land, m, b, b2, fx, path); });
}

int keptcoverage(int own, int land, uint32_t m, uint32_t b)
{
    return kept(1, own, land, m, b, 0, 0, 0, [&] { return enemycoverage(own, land, m, b); });
}

}  // namespace

// When false, protections, path levels and enemy answers are asked afresh on each call and nothing
// is stored.
bool spellmemo = true;

static void newprotmemo()
{
    // When the counter wraps, old stamps could match reused numbers, so they are cleared and
    // counting restarts at 1, which no cleared stamp equals.
    if (++protmemo == 0) {
        memset(protgen, 0, sizeof protgen);
        protmemo = 1;
    }
}

// Starts a new scoring: path levels and enemy answers lapse, and protections too unless a
// spellchoicememo holds them.
void spellmemoreset()
{
    if (++memogen == 0) memogen = 1;
    if (!protheld) newprotmemo();
}

// For use after a unit has been changed in the middle of a scoring, when even held protections are
// stale.
void spellmemoforget()
{
    spellmemoreset();
    newprotmemo();
}

// Begins with fresh protections and then holds them. The hold is a flag, not a count, so two of
// these objects must not overlap.
spellchoicememo::spellchoicememo()
{
    newprotmemo();
    protheld = true;
}

// Ends the hold and voids the protections, so none outlives the choice it was made for.
spellchoicememo::~spellchoicememo()
{
    protheld = false;
    newprotmemo();
}

// Fills in the target, lets the filters return 0, reduces D by armour, resistance and aim, and
// then turns D or a table's sum into a value by effect. Positive is good for the caster. With D 20
// against a foe of 10 hp, P 10 and strength 10, no spec flags and a nonzero aoe, D becomes 11 and
// effect 2 gives 110.
int32_t unitvalue(int cnr, int s, int u, int turn, int depth)
{
    spellunitscores++;
    fatalif(u < 0 || u >= MAXUNITS || cnr < 0 || cnr >= MAXCOMS, "spellunitscore: bad unr");
    const spellrow &sp = spell[s];
    target t;
    t.u = u;
    t.cnr = cnr;
    t.a = com[cnr].unr;
    // The body's index must be checked before the owner and land are read through it.
    fatalif(t.a < 0 || t.a >= MAXUNITS, "spellunitscore: bad unr");
    t.r = &unit[u];
    fatalif(t.r->type < 0 || t.r->type >= MAXMONSTER, "spellunitscore: bad unr");
    t.m = &monster[t.r->type];
    t.owner = unit[t.a].owner;
    t.lnr = unit[t.a].lnr;
    t.sg = t.r->owner == t.owner ? 1 : -1;
    t.W = turn < 2 ? std::max(1, (2 - turn) * 2) : 1;
    t.S = turn < 2 && u == t.a ? 2 : 1;
    t.L = pathlevel(cnr, sp.path[0]);
    t.hp = t.r->hp;
    t.P = protection(u);
    // Effects from 1000 up are valued as their last three digits, so 1010 counts as 10.
    int e = sp.effect >= 1000 ? sp.effect % 1000 : sp.effect;
    int d = sp.damage;
    // How far the caster's level exceeds the spell's requirement; half of it raises the resistance
    // thresholds below.
    int m = t.L - sp.pathlevel[0];
    int32_t D = scaledval(d, t.L);
    const monsterrow &mt = *t.m;
    int32_t sg = t.sg, hp = t.hp, P = t.P, W = t.W, S = t.S;
    uint32_t spec = uint32_t(sp.spec);

    if (filtered(t, sp, e, d, D)) return 0;

    // These effects have no amount of their own, so a huge one is set and the cap below ties it to
    // the type's hit points.
    if (e == 54 || e == 28 || e == 29) D = 999;
    // Flag 0x80 ignores protection and 0x40 halves it: D 15 against P 10 becomes 16, 11 with half
    // protection, or 6 with neither flag.
    if (spec & 0x80) D = wadd(D, 1);
    else D = wadd(D, 1 - ((spec & 0x40) ? P / 2 : P));
    // Damage beyond the type's hit points plus 5 earns nothing more.
    D = std::min<int32_t>(D, mt.hp + 5);
    int mr = mt.mr;
    // With m at 2 the thresholds are 16, 12 and 8: resistance 16 leaves a third of D, 12 a half
    // and 8 two thirds. Below that D stays whole, unless flag 0x1000000 cuts it to a third.
    if (spec & 0x1000) {
        if (mr >= m / 2 + 15) D /= 3;
        else if (mr >= m / 2 + 11) D /= 2;
        else if (mr >= m / 2 + 7) D = D * 2 / 3;
        else if (spec & 0x1000000) D /= 3;
    } else if (spec & 0x1000000) {
        D /= 3;
    }
    if ((spec & 0x100000) || (!(spec & 0x4000) && sp.aoe == 0)) D = D * 2 / 3;
    // Strength 10 leaves D unchanged and 14 adds 4. The floor of 1 keeps a small worth even where
    // armour stops everything.
    D = std::max<int32_t>(D - 10 + mt.str, 1);

    int32_t v = 0;
    bool leaving = t.r->order == ORDER_BROKEN || t.r->order == ORDER_RETREAT;
    switch (e) {
    case 2: case 24: case 73: case 96: case 99: case 105: case 106: case 107: case 109:
        v = wmul(-10 * sg, D);
        break;
    case 27: v = -std::min<int32_t>(D, 10) * sg; break;
    // The caster's fatigue and ten times its missing hit points are added, so the spell gains
    // worth as the caster tires or is hurt.
    case 103: {
        const unitrec &c = unit[t.a];
        v = wadd(wadd(c.fatigue, wmul(-10 * sg, D)), 10 * std::max(0, getmaxhp(t.a) - c.hp));
        break;
    }
    case 4: v = leaving ? 0 : wmul(-5 * sg, D); break;
    case 7: v = wmul(-8 * sg, D); break;
    case 3: v = wmul(getmaxhp(u) * sg, D) / -10; break;
    // A unit already paralyzed for long, or for more than half of D, is worth only a token 2.
    case 66:
        if (getunitfx(u, UFX_PARALYZED, 0) > 9 || getunitfx(u, UFX_PARALYZED, 0) > D / 2) v = 2;
        else v = wmul(hp * sg, D) / -4;
        break;
    case 72: v = -7 * hp * sg; break;
    case 28: case 29: v = wmul(-20 * sg, D); break;
    case 54: v = wmul(-10 * sg, std::max<int32_t>(1, D - 5)); break;
    case 108: v = -100 * hp * sg; break;
    case 13: v = 10 * std::max(0, int(mt.hp) - hp) * sg; break;
    // Relief beyond the fatigue the unit has counts for nothing.
    case 8: v = std::min<int32_t>(D, t.r->fatigue) * sg / 2; break;
    case 17: v = leaving ? 0 : (5 - t.r->morbns) * sg; break;
    case 15: case 20: v = 1; break;
    // Worthless only when all the spell's bits are already there; if even one is missing, the
    // table values them all. Effects 23 and 11 follow the same rule.
    case 10:
        v = (t.r->ben & uint32_t(d)) == uint32_t(d) ? 0 : blessings(t, uint32_t(d), s, turn, depth);
        break;
    case 23: v = (t.r->ben2 & uint32_t(d)) == uint32_t(d) ? 0 : secondblessings(t, uint32_t(d)); break;
    case 11: v = (t.r->aff & uint32_t(d)) == uint32_t(d) ? 0 : afflictions(t, uint32_t(d)); break;
    default:
        if (e >= 500 && e <= 599) {
            int a = getunitfx(u, d, 0);
            // The effect number sets the limit: 503 is worthless once the unit's value for d
            // reaches 4.
            if (a >= e - 499) v = 0;
            else if (d == UFX_BLOODVENGEANCE) v = (a < 1 ? 15 : 10) * hp * sg;
            else if (d == UFX_ENCFATIGUE) v = (a < 1 ? -2 : -1) * hp * sg;
            else v = 1;
        } else if (e >= 600 && e <= 699) {
            if (d == UFX_HORRORMARKED) v = -hp * sg;
            else if (d == UFX_ENTANGLED) v = -hp * std::max<int32_t>(2, P - 17) * sg;
            else v = 0;
        }
        break;
    }
    (void)W;
    (void)S;
    // With routed negative, a leaving unit's worth is quartered but kept at 3 or more: 40 becomes
    // 10 and 8 becomes 3. Otherwise gains against foes are tripled, and leaving units are not
    // marked down.
    if (sqdsizetab.routed < 0) {
        if (v > 3 && leaving) v = std::max<int32_t>(v / 4, 3);
    } else if (v > 0 && sg < 0) {
        v = wmul(v, 3);
    }
    return v;
}
