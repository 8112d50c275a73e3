/*
 * Picks and casts one spell for a commander: comp_castspell goes through his nation's book and
 * then his items' spells, has evalspell price each one it does not skip, keeps the highest
 * positive score with its aim square, settles the gems and hands the result to castspell.
 * evalspell turns away what cannot be cast with a negative code, then takes a raw worth from
 * enchantment, summonworth or spellscore and weighs it against fatigue. Scores contain random
 * rolls, so the order in which spells are weighed and tests are made is part of the result.
 */
#include "battle/spells/spellchoice.h"

#include <algorithm>
#include <optional>

#include "core/state/btlstate.h"
#include "battle/spells/castspell.h"
#include "battle/spells/coverage.h"
#include "battle/damage/slaves.h"
#include "battle/spells/spellscore.h"
#include "battle/view/btlview.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/item.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/spellbook.h"
#include "core/content/spells.h"
#include "core/content/summons.h"
#include "core/rules/combat.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "gfx/battlemsg/battlemsg.h"
#include "battle/spells/communion.h"

namespace {

constexpr uint32_t SPEC_UNDERWATER = 0x800000;
constexpr uint32_t SPEC_ONLYWATER = 0x2000000;
constexpr int FAVOURITE = 100000;
// Marks for book spells that are passed over unweighed; being negative, they lose to a best score
// that starts at 0.
constexpr int NOEVAL_RITUAL = -13, NOEVAL_RANDOM = -12, NOEVAL_GEMS = -11;
constexpr int NOTHING = -9, FAILED = -10;
constexpr int MAXSHAPESTEPS = 100;

bool ritual(int s) { return spell[s].effect >= EFF_RITUAL; }
bool sealand(int lnr) { return lnr >= 0 && lnr < MAXLANDS && (geo[lnr].spec & GEO_SEA); }

// The water tests: -5 a spell that does not work under water in a sea
// land, -6 one that works only there, else 0.
int watercode(int s, int lnr)
{
    uint32_t spec = uint32_t(spell[s].spec);
    if (sealand(lnr) && !(spec & SPEC_UNDERWATER)) return EV_DRY;
    if ((spec & SPEC_ONLYWATER) && !sealand(lnr)) return EV_WET;
    return 0;
}

// The gems of the path the commander has to put in: blood slaves on the
// field for blood, else those he carries.
int carried(int c, int path)
{
    if (path == PATH_BLOOD) return nofslaves(c);
    return path >= 0 && path < 9 ? com[c].gems[path] : 0;
}

int level(int c, int path) { return path >= 0 ? getpathlvl(c, path) : 0; }
int bonus(int c, int path) { return path >= 0 ? commbonus(c, path) : 0; }

const int16_t *bookof(int c)
{
    int o = unit[com[c].unr].owner;
    return o >= 0 && o < MAXKINGDOMS ? spellstuff[o].spellbook : nullptr;
}

// An enchantment of the battle: its worth by id.
int32_t enchantment(int id, int c, int own, int lnr)
{
    // An enchantment that findench already finds here for this owner is worth 0, and evalspell
    // then returns before any roll, so it is not chosen.
    if (findench(id, lnr, own) >= 0) return 0;
    bool undead = monster[unit[com[c].unr].type].mflags & MF_UNDEAD;
    switch (id) {
    case 4: return undead ? openroll(1000) + 150 : 1;
    case 12: return openroll(1000) + 100;
    case 10:
    case 13: return openroll(1000) + 75;
    case 5: return openroll(1000) + 200;
    case 2: return openroll(1000) + 50;
    // Coverage of 1 or 2 earns the high roll and 0 leaves openroll(5); just one of the two rolls
    // is drawn.
    case 6: return owncoverage(own, lnr, 0x200, 0x400) > 0 ? openroll(1000) + 100 : openroll(5);
    case 25: return owncoverage(own, lnr, 0x200, 0x400) > 0 ? openroll(1000) + 200 : openroll(5);
    case 45: return owncoverage(own, lnr, 0x400, 0x1000000) > 0 ? openroll(1000) + 75 : openroll(5);
    case 9: return owncoverage(own, lnr, 0x40, 0x1000) > 0 ? openroll(1000) + 100 : openroll(5);
    case 34: return owncoverage(own, lnr, 0x40000, 0x800) > 0 ? openroll(1500) + 75 : openroll(5);
    case 68: return owncoverage(own, lnr, 0x20, 0) > 0 ? openroll(1500) + 75 : openroll(5);
    case 7: return btlstate.rain ? 0 : openroll(5);
    case 3:
    case 11:
    case 21:
    case 85: return openroll(5);
    // Still positive: evalspell ends at a score of 1 for it, so an id without a case can be cast
    // when nothing scores higher.
    default: return 1;
    }
}

// Where a summons or a horror call is aimed: up to k squares ahead of the
// caster, a little to either side.
void placeahead(const unitrec &c, int k, int *x, int *y)
{
    int ahead = rnd(k + 1);
    *x = c.facing == 0 ? c.x + ahead : c.x - ahead;
    // The sideways drift stops growing at 2 squares: k = 5 gives rnd(5) - 2, k = 1 gives rnd(3) -
    // 1.
    int kk = std::min(k, 2);
    *y = c.y + rnd(2 * kk + 1) - kk;
}

// The worth of the beings a summons calls, every shape of them counted.
int32_t summonworth(int own, int lnr, int d)
{
    int32_t s = 0;
    int t = sumtype(own, lnr, d);
    // Follows second shapes until the type leaves the table; the step limit ends a ring of shapes
    // that lead back to each other.
    for (int k = 0; t > 0 && t < MAXMONSTER && k < MAXSHAPESTEPS; k++) {
        const monsterrow &m = monster[t];
        // With att, def and str of 10 each and 15 hit points this adds 2 * (30 + 30) = 120; an
        // ethereal being adds 60 more.
        s = wadd(s, 2 * (m.att + m.def + m.str + 2 * m.hp));
        if (m.mflags & MF_ETHEREAL) s = wadd(s, 4 * m.hp);
        if ((m.mflags & MF_TRAMPLE) || m.fxid[0] == UFX_FIRESHIELD) s = wadd(s, 4 * m.hp);
        t = monfx(t, UFX_SECONDSHAPE, lnr);
    }
    return s;
}

}  // namespace

int gispl(int cnr, int n)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "gispl: bad cnr");
    int k = 0;
    for (int it : com[cnr].items) {
        // Slots without a usable spell name are not counted, so n numbers spells and not slots:
        // with spells in the first and fourth slots, n = 1 gives the fourth slot's.
        if (it <= 0 || it >= MAXITEM || !item[it].spell1 || !item[it].spell1[0]) continue;
        int s = name2spell(item[it].spell1);
        if (s < 1) continue;
        if (k++ == n) return s;
    }
    return 0;
}

// Bare path levels count here, without gems, so the number esc builds from this is an estimate of
// what evalspell will accept.
int bsmc(int cnr, int s)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "bsmc: bad cnr");
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "bsmc: bad unr");
    if (ritual(s)) return EV_RITUAL;
    if (int w = watercode(s, unit[u].lnr)) return w;
    const spellrow &sp = spell[s];
    if (sp.path[1] >= 0 && level(cnr, sp.path[1]) < sp.pathlevel[1]) return EV_PATH2;
    if (sp.path[0] >= 0 && level(cnr, sp.path[0]) < sp.pathlevel[0]) return EV_PATH1;
    return 1;
}

int esc(int cnr)
{
    fatalif(cnr < 0 || cnr >= MAXCOMS, "esc: bad cnr");
    int u = com[cnr].unr;
    fatalif(u < 0 || u >= MAXUNITS, "esc: bad unr");
    fatalif(unit[u].owner < 0 || unit[u].owner >= MAXKINGDOMS, "esc: bad o");
    const int16_t *book = spellstuff[unit[u].owner].spellbook;
    int n = 0;
    for (int i = 0; i < BOOKSIZE && book[i] != -1; i++)
        if (book[i] >= 0 && book[i] < MAXSPELL && bsmc(cnr, book[i]) > 0) n++;
    return n;
}

// The aim starts at the caster's own square and stays there for a refused spell or an enchantment.
// Refusals come before any roll, so a spell that cannot be cast draws nothing.
int evalspell(int c, int s, int byitem, int turn, int gems, int *x, int *y)
{
    fatalif(c < 0 || c >= MAXCOMS, "evalspell: bad cnr");
    int u = com[c].unr;
    fatalif(u < 0 || u >= MAXUNITS, "evalspell: bad unr");
    const unitrec &me = unit[u];
    fatalif(me.type < 0 || me.type >= MAXMONSTER, "evalspell: bad monster");
    const spellrow &sp = spell[s];
    *x = me.x;
    *y = me.y;
    if (ritual(s)) return EV_RITUAL;
    if (int w = watercode(s, me.lnr)) return w;

    int f, L;
    int p = sp.path[0];
    if (!byitem) {
        int p2 = sp.path[1];
        if (p2 >= 0 && level(c, p2) + bonus(c, p2) < sp.pathlevel[1]) return EV_PATH2;
        int lv = level(c, p), cb = bonus(c, p);
        // One gem may stand in for one missing level, provided the bare level exceeds the gems the
        // spell itself costs. Level 2 against a required 3 at cost 100: 2 > 1, so b stays 1 and
        // the margin is 0.
        int b = carried(c, p) > 0 && gems > 0 ? 1 : 0;
        if (lv <= sp.fatiguecost / 100) b = 0;
        int margin = b - sp.pathlevel[0] + lv + cb;
        if (margin < 0) return EV_PATH1;
        if (sp.fatiguecost >= 100 && gems == 0) {
            dbgprint2("Don't waste  vis for %s\n", sp.name);
            return EV_GEMS;
        }
        // The gem that made up the missing level cannot also pay the cost, so in that example he
        // must carry two: G = 2 - 1 covers 100 / 100.
        int G = carried(c, p);
        if (lv + cb < sp.pathlevel[0]) G--;
        if (G < sp.fatiguecost / 100) {
            dbgprint2("Not enough vis for %s\n", sp.name);
            return EV_GEMS;
        }
        // The margin is at least 0 here, so the divisor is at least 1. A cost of 60 with a margin
        // of 2 gives 60 / 3 = 20.
        f = sp.fatiguecost / (margin + 1);
        L = lv + cb;
    } else {
        // An item's spell skips the path and gem tests and counts as a flat 5 fatigue.
        f = 5;
        L = sp.pathlevel[0];
    }

    int R = scaledval(sp.range, L);
    int n = scaledval(sp.nreff, L);
    // Thousands are cut off to find the kind of effect, 4021 becoming 21; the summons branch reads
    // them again from sp.effect for its multiplier.
    int e = sp.effect;
    while (e >= 1000 && e < 10000) e -= 1000;
    int d = sp.damage;
    int own = me.owner, lnr = me.lnr;

    int32_t v;
    if (e == 81) {
        v = enchantment(d, c, own, lnr);
        if (v < 1) return v;
    } else if (e == 1 || e == 43 || e == 21) {
        v = wmul(n, summonworth(own, lnr, d));
        if (sp.effect >= 4000) v = wmul(v, 3);
        else if (sp.effect >= 2000) v = wmul(v, 2);
        if (v < 1) return v;
        // Scales the worth by a rolled percentage, a roll of 60 leaving it unchanged, and never
        // lets a summons fall below 10.
        v = std::max<int32_t>(wmul(roll(120) + 40, v) / 100, 10);
        placeahead(me, std::min(R / 2, 5), x, y);
    } else if (e == 31) {
        v = openroll(10);
        placeahead(me, std::min(R, 7), x, y);
    } else {
        v = spellscore(c, s, turn, x, y);
        if (v < 1) return 0;
    }

    // Of two spells equally good, the less tiring wins: a worth of 200 stays 200 at f = 10 but
    // becomes 133 at f = 60.
    v = wmul(v, 100) / (f + 90);
    // Reaching 100 fatigue bars him from casting in comp_castspell, so such a spell keeps a third
    // of its score: 133 becomes 44.
    if (me.fatigue + f >= 100 && e != 103) {
        int32_t was = v;
        v /= 3;
        dbgprint2("Spell punished for excessive fatigue %d -> %d\n", was, v);
    }
    // Division may have reached 0, or a product wrapped below it; a spell that got this far must
    // stay positive to be eligible.
    if (v < 1) v = 1;
    battletick();
    dbgprint2("Eval: %s score %d (fat %d)\n", sp.name, v, f);
    return v;
}

int comp_castspell(int c, int fav, int sound, int turn, int gems)
{
    fatalif(c < 0 || c >= MAXCOMS, "com_castspl: bad cnr");
    int u = com[c].unr;
    if (u < 0 || u >= MAXUNITS) return NOTHING;
    const unitrec &me = unit[u];
    if (me.fatigue >= 100 || me.ap <= 0 || me.hp <= 0 || me.lnr < 0) return NOTHING;
    if (!ismagic(c) && !hasitemspell(c)) return NOTHING;
    dbgprint1("com %s cast spell (favspell %s) (mayusegems %d)\n", com[c].name, fav > 0 && fav < MAXSPELL ? spell[fav].name : "none",
              gems);
    int k = esc(c);
    dbgprint1("  est. choices %d\n", k);

    int32_t best = 0;
    int chosen = 0, bx = me.x, by = me.y;
    bool fromitem = false;
    // Nothing changes while the spells are weighed: the units' protections
    // are worked out once for all of them.
    std::optional<spellchoicememo> weighing(std::in_place);
    const int16_t *book = bookof(c);
    for (int i = 0; book && i < BOOKSIZE && book[i] != -1; i++) {
        int s = book[i];
        if (s < 0 || s >= MAXSPELL) continue;
        int32_t v;
        int x = me.x, y = me.y;
        // With more than 50 castable spells some are skipped at random, k = 80 skipping those with
        // rnd(100) below 30 and k >= 100 those below 50. The favourite is exempt and draws no
        // number here.
        if (ritual(s)) {
            v = NOEVAL_RITUAL;
        } else if (k > 50 && s != fav && rnd(100) < std::min(50, k - 50)) {
            dbgprint2("comp_castspell: No eval %s, choices %d\n", spell[s].name, k);
            v = NOEVAL_RANDOM;
        } else if (spell[s].fatiguecost < 100 || gems != 0) {
            v = evalspell(c, s, 0, turn, gems, &x, &y);
            dbgprint2("comp_castspell: eval %s  result %d\n", spell[s].name, v);
            // The bonus goes to a positive score alone, so a favourite that cannot be cast is not
            // forced through.
            if (v > 0 && s == fav) v = wadd(v, FAVOURITE);
        } else {
            dbgprint2("comp_castspell: No eval %s due to gems\n", spell[s].name);
            v = NOEVAL_GEMS;
        }
        // Strictly greater, so on a tie the earlier spell stands, and a book spell stands against
        // an item's.
        if (v > best) {
            best = v;
            chosen = s;
            bx = x;
            by = y;
            dbgprint1("best spell so far  %s (score%d)\n", spell[s].name, v);
        } else if (v > 0) {
            dbgprint2("looser spell %s (score %d)\n", spell[s].name, v);
        }
    }
    for (int n = 0; n < 50; n++) {
        int s = gispl(c, n);
        if (s < 1) break;
        int x = me.x, y = me.y;
        int32_t v = evalspell(c, s, 1, turn, 0, &x, &y);
        if (v > 0 && s == fav) v = wadd(v, FAVOURITE);
        if (v > best) {
            best = v;
            chosen = s;
            bx = x;
            by = y;
            fromitem = true;
            dbgprint1("best spl so far (item) %s (score%d)\n", spell[s].name, v);
        } else if (v > 0) {
            dbgprint2("looser spell (item) %s (score %d)\n", spell[s].name, v);
        }
    }
    // The kept protections hold only while no unit changes, so they are dropped before castspell
    // acts.
    weighing.reset();
    if (best <= 0) return NOTHING;
    const spellrow &sp = spell[chosen];
    battlemsg("%s casts %s", com[c].name, sp.name);

    int g = 0;
    int p = sp.path[0];
    if (gems > 0) {
        int lv = level(c, p);
        // The gems the spell costs, plus one when the bare level is too low.
        g = sp.fatiguecost / 100 + (lv < sp.pathlevel[0] ? 1 : 0);
        int d = std::max(1, sp.pathlevel[0] - lv + 1);
        int fc = sp.fatiguecost;
        if (fc / d + me.fatigue > 70) {
            // Each further gem raises the divisor by one. With fc = 100 and d = 1, 100 and then 50
            // are too high, so two gems are added if he carries enough, and 33 stops it.
            while (((fc / d > 19 && d < 2) || (fc / d > 39 && d < 4)) && g < carried(c, p) - 1) {
                g++;
                d++;
            }
            // Counts encumbrance too: 5 + 100 / 3 + 60 = 98 takes another step, and d = 4 gives
            // 90.
            while (getenc(u, 1) + fc / d + me.fatigue > 95 && d < 8) {
                d++;
                g++;
            }
            g = std::max(g, 0);
        }
    }
    // Gems put in are capped by level plus communion bonus, whatever was worked out above.
    g = std::min(g, level(c, p) + bonus(c, p));
    int r = castspell(c, chosen, g, bx, by, fromitem ? CAST_ITEM : CAST_SKILL, sound);
    if (r >= 0) return chosen;
    dbgprint1("Spell casted (returned %d)\n", r);
    return FAILED;
}
