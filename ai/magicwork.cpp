// The non-military work of a computer player's mages and priests: the
// research focus, research, training a path, searching and entering magic
// sites, calling allies, reanimating the dead, blood hunts and slaves,
// calling back the god, the prophet, preaching and the arena.
#include <initializer_list>

#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/giveorder.h"
#include "ai/magicwork.h"
#include "ai/predicates.h"
#include "ai/strength.h"
#include "core/base/dbg.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/site.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/magicclass.h"
#include "core/rules/research.h"
#include "core/rules/unitfx.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/terrain.h"
#include "core/state/units.h"
#include "host/orders/orderrules.h"
#include "core/rules/gemcosts.h"

constexpr int ORD_RESEARCH = 4, ORD_TRAIN = 5, ORD_PREACH = 6, ORD_SEARCH = 7, ORD_BLOODHUNT = 8;
constexpr int ORD_PROPHET = 10, ORD_CALLGOD = 14, ORD_ALLIES = 17, ORD_PREACHABROAD = 43;
constexpr int ORD_ARENA = 49, ORD_ENTERSITE = 50, ORD_SLAVES = 51;
// Blood has index 6, so rnd(SCHOOLS), which yields 0 to 5, never draws it.
constexpr int SCHOOLS = 6, BLOODSCHOOL = 6;
constexpr int MAXLEVEL = 8;  // a school above it is finished
// These fixed scores rank the choosers against each other through aibest: a prophet outbids the
// arena, which outbids a search, while preaching yields to nearly any other work.
constexpr int SEARCHSCORE = 150, PROPHETSCORE = 350, ARENASCORE = 300, PREACHSCORE = 7;
constexpr int HOME_MERCENARY = -2;
constexpr uint32_t AFF_FEEBLEMINDED = 0x2000000;
constexpr int ENCH_ARENA = 38;
constexpr int SITESLOTS = 4;

namespace {

bool bloodnation(int n) { return nationfx(n, LFX_BLOODNATION) > 0; }

// Goes by who holds the castle, not by who owns the province, so a laboratory in a besieged castle
// still counts for its holder.
bool heldlab(int nation, int P)
{
    return P >= 1 && P <= nbrlands && P < MAXLANDS && land[P].castle == nation && land[P].lab;
}

bool onmap(int P) { return P >= 1 && P <= nbrlands && P < MAXLANDS; }

int holy(int c) { return getpathlvl(c, PATH_HOLY); }

}  // namespace

// Draws schools at random against a falling threshold, so a well advanced school tends to be taken
// before a neglected one, and puts the whole research share on the first that passes.
void ai_schools(int nation)
{
    researchrec &r = spellstuff[nation].research;
    bool blood = bloodnation(nation);
    for (int k = 7, c = 0;; c++, k--) {
        // k is 7 - c, so at most 100 draws are made; if none passes, the shares stay as they were.
        if (k < -92) return;
        int s;
        // Half the draws of a blood nation without any blood level go straight to that school, but
        // it must still pass the threshold. Other nations can draw it only from the 27th try, when
        // k falls below -18.
        if (blood && r.level[BLOODSCHOOL] == 0 && rnd(100) < 50) s = BLOODSCHOOL;
        else s = k < -18 || blood ? rnd(7) : rnd(6);
        // The threshold runs 7, 6, 5, 4, 3, jumps back to 5 on the sixth draw, then loses one
        // every second draw until it stays at 0 from the fifteenth.
        int t = k < 3 ? 7 - c / 2 : k;
        if (t < 0) t = 0;
        // Points already gathered count as one more level: a school at level 5 with points passes
        // a threshold of 6.
        if (r.level[s] <= MAXLEVEL && t <= r.level[s] + (r.points[s] > 0 ? 1 : 0)) {
            for (int16_t &p : r.pct) p = 0;
            r.pct[s] = 100;
            return;
        }
    }
}

void ai_research(int nation)
{
    const researchrec &r = spellstuff[nation].research;
    forowncoms(nation, [&](int c, int u) {
        if (!heldlab(nation, unit[u].lnr) || !ismagic(c) || !(rnd(100) < 92)) return;
        // With research 5 and a drawn school at level 4 the score is (10 - 4) * 3 = 18; a weak
        // mage still gets 6, so that he beats an idle score below that.
        int score = (2 * getresearch(c, 0) - r.level[rnd(SCHOOLS)]) * 3;
        if (score < 6) score = 6;
        if (aibest[c] >= score) return;
        int s = rnd(SCHOOLS);
        // The drawn school only tests whether there is work left: it is not part of the order.
        // After 25 redraws that all hit finished schools the mage is passed over.
        for (int i = 0; i < 25 && r.level[s] > MAXLEVEL; i++) s = rnd(SCHOOLS);
        if (r.level[s] > MAXLEVEL) return;
        if (giveorder(c, score, ORD_RESEARCH, 0, airesearchbonus))
            dbgprint2("%s researching (good %d)\n", com[c].name, score);
    });
}

// Starting from -1 lets a mage without the path be chosen, and the strict comparison leaves ties
// to the lowest number. An excluded of -1 bars nobody.
int bestlabmage(int nation, int path, int excluded)
{
    int best = -1, bestlevel = -1;
    forowncoms(nation, [&](int c, int u) {
        if (c == excluded || !ismagic(c) || !heldlab(nation, unit[u].lnr) || (unit[u].aff & AFF_FEEBLEMINDED)) return;
        if (com[c].paths[path] > bestlevel) best = c, bestlevel = com[c].paths[path];
    });
    return best;
}

void ai_train(int nation)
{
    kingdomrec &k = kingdom[nation];
    for (int p = 0; p < 8; p++) {
        int stock = k.treasury[p];
        if (stock <= 149) continue;
        int a = bestlabmage(nation, p, -1), b = bestlabmage(nation, p, a);
        // The smallest stock that gets here, 150, scores 300, which outbids a search order. A mage
        // already training for one path changes to a later one only if its stock is larger.
        int score = 2 * stock;
        dbgprint2("maybe train %d or %d (good %d)\n", a, b, score);
        auto fits = [&](int c, int most) { return c >= 0 && com[c].paths[p] <= most && aibest[c] < score; };
        // Lower levels go first: with the best mage at 5 and the second at 2, the second trains.
        // Only when neither is at 3 or below may the best train up to level 8 or the second up to
        // 6.
        int cand = fits(a, 3) ? a : fits(b, 3) ? b : fits(a, 8) ? a : fits(b, 6) ? b : -1;
        int cap = k.capital;
        // With no suitable mage, a random commander at the capital may train instead, provided the
        // nation holds a laboratory there.
        if (cand < 0 && heldlab(nation, cap)) {
            int r = randcom(cap, nation, 0);
            if (r >= 0 && aibest[r] < score) cand = r;
        }
        if (cand < 0 || !giveorder(cand, score, ORD_TRAIN, p)) continue;
        // Paid only once the order has been accepted, so a refusal costs no gems.
        k.treasury[p] = int16_t(k.treasury[p] - traincost(cand, p));
        dbgprint2("%s training (good %d)\n", com[cand].name, score);
    }
}

void ai_search(int nation)
{
    forowncoms(nation, [&](int c, int u) {
        int P = unit[u].lnr;
        // Strong commanders are spared for other work: strength 150 passes half the time, and 300
        // or more never, since the roll ends at 299.
        if (!held(nation, P) || !ismagic(c) || comstr(c) > rnd(300)) return;
        for (int i = 0; i < SITESLOTS; i++) {
            int s = land[P].site[i];
            if (s < 1 || s >= MAXSITE || land[P].sitefound[i]) continue;
            int path = site[s].path;
            if (path < 0 || path > 8 || com[c].paths[path] < site[s].level) continue;
            if (nbrlandorder(P, ORD_SEARCH) == 0 && aibest[c] < SEARCHSCORE &&
                giveorder(c, SEARCHSCORE, ORD_SEARCH))
                dbgprint2("%s searching (good %d)\n", com[c].name, SEARCHSCORE);
            // The first hidden site within his skill ends his walk, even when another searcher in
            // the province or a better order kept him from searching.
            return;
        }
    });
}

void ai_entersite(int nation)
{
    // Scores each found site in the province for one commander. Since giveorder raises aibest, a
    // later slot replaces an earlier one only with a higher value.
    auto slots = [&](int c, int u, bool first) {
        int P = unit[u].lnr;
        int skill = getitemfx(c, UFX_SUMMONINGSKILL, 1);
        bool voidbeing = getitemfx(c, UFX_VOIDBEING, 1) > 0;
        for (int i = 0; i < SITESLOTS; i++) {
            int s = land[P].site[i];
            if (s < 1 || s >= MAXSITE || !land[P].sitefound[i] || ces(c, i) <= 0) continue;
            int value = 0;
            for (int f = 0; f < SITEFX && f < 5; f++) {
                int id = site[s].fxid[f];
                if (first) {
                    // A summoning skill of 3 gives (3 + 5) * 20 = 160, against the flat 75 the
                    // same effect earns in the second pass.
                    if (id == 57 && voidbeing) value += (skill + 5) * 20;
                } else if (id == 18) {
                    value += typestr(site[s].fxval[f]);
                } else if (id == 57 && voidbeing) {
                    value += 75;
                }
            }
            if (aibest[c] >= value || !giveorder(c, value, ORD_ENTERSITE, i)) continue;
            if (first) dbgprint1("%s entersite (cont. voidsum) (good %d)\n", com[c].name, value);
            else dbgprint1("%s entersite (good %d)\n", com[c].name, value);
        }
    };
    // Those who already have the summoning skill are scored first, without a die roll; the general
    // pass can then change their order only by beating that score.
    forowncoms(nation, [&](int c, int u) {
        if (!onmap(unit[u].lnr) || !ismagic(c) || getitemfx(c, UFX_SUMMONINGSKILL, 1) <= 0) return;
        slots(c, u, true);
    });
    forowncoms(nation, [&](int c, int u) {
        if (!onmap(unit[u].lnr) || !ismagic(c) || !(rnd(100) < 90)) return;
        slots(c, u, false);
    });
}

void ai_makemonster(int nation)
{
    forowncoms(nation, [&](int c, int u) {
        if (!onmap(unit[u].lnr) || !(rnd(100) < 90)) return;
        int value = 0, weight = 1;
        for (int id : {UFX_ALLIES1, UFX_ALLIES2, UFX_ALLIES3}) {
            int t = getitemfx(c, id, 0);
            if (t > 0) value += weight * typestr(t);
            // The weight grows even when an effect is absent, so a type of strength 10 under the
            // third effect alone counts 30.
            weight++;
        }
        if (aibest[c] >= value || !giveorder(c, value, ORD_ALLIES)) return;
        dbgprint1("%s makemonster (good %d)\n", com[c].name, value);
    });
}

void ai_reanimate(int nation)
{
    forowncoms(nation, [&](int c, int u) {
        int P = unit[u].lnr;
        if (!onmap(P)) return;
        int h = holy(c);
        bool sea = geo[P].spec & GEO_SEA;
        int corpses = land[P].corpses[0] + land[P].corpses[1];
        int base = 5 * h + 15, order = 0, score = 0;
        // A later call overwrites an earlier one whatever the scores: at holy 4 on land with 50
        // corpses, order 22 scores 70, yet LFX_REANIMATION replaces it with order 27 at 60. The
        // sequence of tests below is therefore the order of preference.
        auto set = [&](int o, int s) { order = o, score = s; };
        bool reanim = reanimlvl(c) != 0;
        if (reanim) {
            if (h >= 2 && !sea && corpses >= 50) set(22, base * 2);
            else if (h >= 3 && rnd(100) < 75) set(23, base);
            else if (h >= 2 && !sea && corpses >= 5) set(22, base);
            else if (h >= 1 && land[P].pop >= 6) set(21, base);
        }
        if (nationfx(nation, LFX_REANIMATION) > 0 && h > 0 && !sea) set(27, 15 * h);
        if (reanim && nationfx(nation, LFX_REANIMHORSES) > 0 && h > 3 && rnd(100) < 75) set(24, base);
        if (callspiritlvl(c) != 0) {
            if (h >= 3) set(56, base * 2);
            else if (h == 2) set(55, 8 * h + 24);
            else if (h == 1) set(54, base);
        }
        if (nationfx(nation, LFX_TOMBWYRMS) > 0 && h > 3 && rnd(100) < 90) set(26, base);
        if (reanim && nationfx(nation, LFX_REANIMLICTORS) > 0 && h > 4 && rnd(100) < 90) set(25, base);
        if (score <= 0 || !giveorder(c, score, order)) return;
        dbgprint2("%s reanimating %d (good %d)\n", com[c].name, order, score);
    });
}

void ai_bloodhunt(int nation)
{
    if (!bloodnation(nation) || spellstuff[nation].research.level[BLOODSCHOOL] <= 0) return;
    forowncoms(nation, [&](int c, int u) {
        int P = unit[u].lnr;
        int b = com[c].paths[PATH_BLOOD];
        if (b <= 0 || !held(nation, P) || !land[P].lab || land[P].pop <= 500 || land[P].unrest >= 35) return;
        // Asked again for each commander rather than once per province, so that hunters ordered
        // earlier in this walk can fill the limit of two.
        if (nbrlandorder(P, ORD_BLOODHUNT) >= 2) return;
        // Blood 2 with a douse bonus of 1 gives 15 before the die is added.
        int score = (getitemfx(c, UFX_DOUSE, 1) + b) * 5 + openroll(40);
        if (giveorder(c, score, ORD_BLOODHUNT)) dbgprint2("%s bloodhunt (good %d)\n", com[c].name, score);
    });
}

void ai_slaves(int nation)
{
    forowncoms(nation, [&](int c, int u) {
        int P = unit[u].lnr;
        if (!held(nation, P) || land[P].pop <= 10 || getitemfx(c, UFX_CAPTURESLAVES, 0) <= 0) return;
        int score = openroll(30) + 5;
        if (giveorder(c, score, ORD_SLAVES)) dbgprint2("%s capture slaves (good %d)\n", com[c].name, score);
    });
}

void ai_callgod(int nation)
{
    int god = kingdom[nation].king_cnr;
    // Goes on only when the god's slot names a valid body that is dead; the index tests must come
    // first because the last one reads the unit table.
    if (god < 0 || god >= MAXCOMS || com[god].unr < 0 || com[god].unr >= MAXUNITS || unit[com[god].unr].hp >= 1)
        return;
    forowncoms(nation, [&](int c, int u) {
        if (!(rnd(100) < 90)) return;
        int h = holy(c), score = 20 * h;
        // The level is tested before giveorder, which would otherwise write the order for a
        // commander who is no priest.
        if (!onmap(unit[u].lnr) || h <= 0 || !giveorder(c, score, ORD_CALLGOD)) return;
        dbgprint2("%s calling god (good %d)\n", com[c].name, score);
    });
}

void ai_prophet(int nation)
{
    const kingdomrec &k = kingdom[nation];
    if (k.prophet >= 0) return;
    // The bar a candidate must exceed: strength 30 with holy 3 makes 50 and qualifies, while with
    // holy 2 it makes 10 and does not. The nation may well go without a prophet this turn.
    int best = -1, bestvalue = 35;
    forowncoms(nation, [&](int c, int u) {
        if (c == k.king_cnr || !onmap(unit[u].lnr) || unit[u].home == HOME_MERCENARY || !(rnd(100) < 75)) return;
        int h = holy(c);
        int value = unitstr(u);
        if (h >= 4) value += 50;
        else if (h == 3) value += 20;
        else if (h == 2) value -= 20;
        int t = unit[u].type;
        if (t >= 0 && t < MAXMONSTER && (monster[t].mflags2 & MF2_NOLEADER)) value -= 40;
        if (sovrant[nation].awake != 0) value += rnd(25);
        if (value > bestvalue) best = c, bestvalue = value;
    });
    // Only the winner is tried; if his present order stands, no runner-up takes his place.
    if (best < 0 || aibest[best] >= PROPHETSCORE || !giveorder(best, PROPHETSCORE, ORD_PROPHET)) return;
    dbgprint1("%s becoming prophet (good %d)\n", com[best].name, PROPHETSCORE);
}

void ai_preach(int nation)
{
    if (nationfx(nation, LFX_NOPREACH) >= 1) return;
    forowncoms(nation, [&](int c, int u) {
        int P = unit[u].lnr;
        if (!onmap(P)) return;
        // Holy 2 beside a temple gives 5, so he preaches while the nation's own sovstr there is
        // below 5, or while sovnation is another nation.
        int p = 2 * holy(c) + (land[P].temple == 1 ? 1 : 0);
        if (p <= 0 || (land[P].sovnation == nation && land[P].sovstr >= p) || aibest[c] >= PREACHSCORE) return;
        int order = land[P].owner == nation || land[P].castle == nation ? ORD_PREACH : ORD_PREACHABROAD;
        if (giveorder(c, PREACHSCORE, order)) dbgprint2("%s preaching (good %d)\n", com[c].name, PREACHSCORE);
    });
}

void ai_arena(int nation)
{
    if (findench(ENCH_ARENA, 0, -1) < 0) return;
    int best = -1, beststr = 0;
    bool sent = false;
    forowncoms(nation, [&](int c, int u) {
        // Noted before the filters, so that a commander already bound for the arena counts even if
        // he is unavailable or fails the roll. The decision waits for the end of the walk, which
        // keeps this chooser from sending a second one.
        sent = sent || com[c].hostord == ORD_ARENA;
        if (!onmap(unit[u].lnr) || !ai_avail(c) || !(rnd(100) < 25)) return;
        int s = unitstr(u);
        if (s > beststr) best = c, beststr = s;
    });
    if (best < 0 || sent || aibest[best] >= ARENASCORE || !giveorder(best, ARENASCORE, ORD_ARENA, 0)) return;
    dbgprint2("%s going to arena (good %d)\n", com[best].name, ARENASCORE);
}
