// Rituals a computer player's mages cast from their laboratories: the
// spellbook sampled, each ritual scored by its kind, the best one ordered
// with its gems and target.
#include "ai/rituals.h"

#include <cstdint>

#include "ai/aiphase.h"
#include "ai/airun.h"
#include "ai/choosers.h"
#include "ai/diplomacy.h"
#include "ai/giveorder.h"
#include "ai/predicates.h"
#include "ai/specimen.h"
#include "ai/strength.h"
#include "battle/spells/castspell.h"
#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/content/spells.h"
#include "core/content/spellbook.h"
#include "core/rules/building.h"
#include "core/rules/combat.h"
#include "core/rules/create.h"
#include "core/rules/economy.h"
#include "core/rules/magicclass.h"
#include "core/rules/unitfx.h"
#include "core/state/armies.h"
#include "core/state/enchlist.h"
#include "core/state/kingdoms.h"
#include "core/state/lands.h"
#include "core/state/units.h"
#include "host/magic/labspell.h"
#include "host/orders/movement.h"
#include "host/magic/rituals.h"
#include "core/rules/ritualcheck.h"

constexpr int ORD_CAST = 9;
constexpr int FIRSTRITUAL = 10000;
constexpr int DEFAULTSUMMON = 193;  // the type when a summoning names none
constexpr int INDEPENDENTS = 25;
constexpr int RICH = 100;            // a treasury above this scales the score
constexpr int GLOBALBASE = 1000;
// Target provinces are drawn at random and may fail the tests below, so the draws are capped to
// make the search end even when no province qualifies.
constexpr int ATTACKTRIES = 150, STRIKETRIES = 250;
constexpr int BOOKLENGTH = 1000;
constexpr int SAMPLECHANCE = 40, CASTCHANCE = 95;
constexpr int TREASURYPATHS = 9;

// Bits of the caster's second benefit word that the personal enchantments
// give.
constexpr int32_t BEN2_LARGE = 0x400;
constexpr int32_t BEN2_SHAPE = 0x400000, BEN2_BODY = 0x800000, BEN2_BLOOD = 0x4000000;

namespace {

// Adds up path levels 0 to 7 only; a level at index 8 does not count towards a mage's worth.
int totalmagic(int cnr)
{
    int t = 0;
    for (int p = 0; p < 8; p++) t += com[cnr].paths[p];
    return t;
}

uint32_t flagsof(int type) { return type >= 0 && type < MAXMONSTER ? monster[type].mflags : 0; }

bool bloodnation(int n) { return nationfx(n, LFX_BLOODNATION) > 0; }

// A summoning's type: the spell's, or the default when it names none.
int summoned(int d) { return d < 0 ? DEFAULTSUMMON : d; }

// Half the strength gained less five points a gem, plus a small random part. A type of strength
// 20, ten units in all, 5 gems and a roll of 40 give (40 + (200 - 25) * 50) / 100 = 87. With 60
// free units reported that falls to 43, with 201 to 21; the result is at least 1, so a summoning
// stays a candidate.
int summonunits(int c, int n, int g, int d, int P, int N)
{
    int type = summoned(d);
    int b = sumbonus(c, type);
    int r = roll(100);
    int v = (r + (typestr(type) * (n + b) - 5 * g) * 50) / 100;
    int free = nbroffreeunits(P, N, type);
    if (free > 200) v /= 4;
    else if (free > 50) v /= 2;
    return v < 1 ? 1 : v;
}

int summoncommander(int g, int d, int P, int N)
{
    int type = summoned(d);
    int64_t w = 0;
    {
        // The block ends the specimen's life before the roll below. Its destructor puts the
        // generator back, so a roll made inside would come from the fixed seed and then be undone.
        specimen one(type, true);
        if (one.cnr >= 0) {
            w = unitstr(one.unr) + (2 - g) * 5 + 25 * totalmagic(one.cnr);
            for (int k = 0; k < 8; k++) {
                int stock = kingdom[N].treasury[k];
                if (stock <= 75) continue;
                // Each path stocked above 75 gems multiplies the worth, so the gains compound:
                // from 100, level 3 with 150 gems adds 3 * 150 * 100 / 225 = 200, making 300.
                // Clamping after each path keeps the next product within 64 bits.
                w += int64_t(com[one.cnr].paths[k]) * stock * w / 225;
                if (w > INT32_MAX) w = INT32_MAX;
                if (w < INT32_MIN) w = INT32_MIN;
            }
        }
    }
    int64_t v = (roll(100) + 50 * w) / 100;
    if (v > INT32_MAX) v = INT32_MAX;
    if (type < MAXMONSTER && mc(type, P, N, 0) > 5) v /= 2;
    return v < 1 ? 1 : int(v);
}

// The score of a personal enchantment; refused sets *no.
int personal(int c, int d, bool *no)
{
    *no = true;
    int body = com[c].unr;
    const unitrec &u = unit[body];
    uint32_t f = flagsof(u.type);
    int N = u.owner;
    // The damage field is a mask of benefit bits here; a caster who already has the benefit is
    // refused.
    if (int32_t(u.ben2) & d) return 0;
    if (d == BEN2_BODY && (f & (MF_IMMOBILE | MF_IMMORTAL))) return 0;
    if (d == BEN2_SHAPE) {
        if (f & (MF_IMMOBILE | MF_IMMORTAL | MF_UNDEAD | MF_INANIMATE)) return 0;
        if (monster[u.type].hp > 19 && (u.ben2 & BEN2_LARGE)) return 0;
    }
    if (d == BEN2_BLOOD && (N == 10 || N == 28 || N == 42 || bloodnation(N) || unitstr(body) > 50)) return 0;
    *no = false;
    // Favours strong mages in frail bodies: six path levels and 10 hit points give 140. The result
    // can be zero or negative, and then it is not chosen.
    if (d == BEN2_SHAPE || d == BEN2_BODY) return 25 * totalmagic(c) - monster[u.type].hp;
    return openroll(100);
}

bool globalallowed(int N, int id)
{
    // A global the nation already has is refused before its own conditions are looked at; ids not
    // listed below are allowed to everybody.
    if (findench(id, -1, N) >= 0) return false;
    switch (id) {
    case 16:
    case 18: return N == 46 || N == 47 || N == 28;
    case 59: return !isuwnation(N);
    case 26: return !bloodnation(N);
    case 28: return false;
    case 29: return nationfx(N, LFX_DEATHS) > 0;
    case 10: return nationfx(N, LFX_FAVOURDEATH) > 0;
    case 41: return getidealcold(N) < -1;
    case 44: return getidealcold(N) >= 1;
    default: return true;
    }
}

bool attackritual(int e)
{
    switch (e) {
    case 10040: case 10041: case 10049: case 10050: case 10052: case 10053:
    case 10057: case 10086: case 10091: case 10094: case 10110: return true;
    default: return false;
    }
}

bool strike(int e) { return e == 10037 || e == 10038 || e == 10042 || e == 10092; }

// An enemy province for the nation, or 0 (and then perhaps a war).
int enemyland(int N)
{
    int t = randenemyland(N);
    if (t < 1 && otsw(N)) declarewar(N);
    return t;
}

// Draws enemy provinces until one holds a commander of its owner and passes the tests for this
// effect. The tests are made afresh on each draw, and 0 means that every draw failed.
int attacktarget(int c, int s, int N)
{
    int e = spell[s].effect;
    for (int i = 0; i < ATTACKTRIES; i++) {
        int t = enemyland(N);
        if (t < 1) continue;
        int owner = land[t].owner;
        if (nbrofcoms(t, owner) < 1 || stc(c, s, t, 0) < 0) continue;
        // This effect needs Mind Burn in the spellbook; without Soul Slay as well, only about a
        // quarter of the draws go on. The commander sampled must have no astral magic, but only
        // his province is returned, not the commander.
        if (e == 10057) {
            if (inspellbook(N, name2spell("Mind Burn")) < 0) continue;
            if (inspellbook(N, name2spell("Soul Slay")) < 0 && rnd(100) < 75) continue;
            int victim = randenmcom(t, N, 0);
            if (victim < 0 || com[victim].paths[PATH_ASTRAL] > 0) continue;
        }
        if (e == 10053) {
            int victim = randenmcom(t, N, 0);
            if (victim < 0 || com[victim].kills == 0) continue;
        }
        return t;
    }
    return 0;
}

int striketarget(int c, int s, int N)
{
    int t = 0;
    for (int i = 0; i < STRIKETRIES; i++) {
        t = enemyland(N);
        if (t < 1) continue;
        // Populous provinces come first: draws 0 to 8 want at least 750 people, draws 9 to 23 at
        // least 500, and later ones take any number.
        if (i < 9 && land[t].pop < 750) continue;
        if (i < 24 && land[t].pop < 500) continue;
        if (stc(c, s, t, 0) >= 0) break;
    }
    return t;
}

}  // namespace

// The effect number picks the scoring, and a case that refuses leaves the score at 0. Nothing is
// ordered or paid here, but the random rolls are used up and the search for a target may declare
// war, so a call is not a mere query.
int evallabspell(int cnr, int s, int *gems, int *target, int *extra)
{
    fatalif(cnr < 0, "evallabspell: bad cnr");
    fatalif(s < 0, "evallabspell: bad spellnr");
    fatalif(cnr >= MAXCOMS || com[cnr].unr < 0 || com[cnr].unr >= MAXUNITS, "evallabspell: bad cnr");
    fatalif(s >= MAXSPELL, "evallabspell: bad spellnr");
    *gems = *target = *extra = 0;
    const spellrow &sp = spell[s];
    int d = sp.damage, e = sp.effect, p = sp.path[0], g = sp.fatiguecost / 100;
    int body = com[cnr].unr;
    int N = unit[body].owner, P = unit[body].lnr;
    // The treasury has nine paths: a spell of another first path is worth
    // nothing here.
    if (e < FIRSTRITUAL || p < 0 || p >= TREASURYPATHS || P < 1 || N < 0 || N >= MAXKINGDOMS) return 0;
    // The number of effects grows with the caster's level in the spell's first path, which the
    // check above has shown to be a valid index.
    int n = scaledval(sp.nreff, getpathlvl(cnr, p));
    int v = 0;
    switch (e) {
    case 10001:
        v = summonunits(cnr, n, g, d, P, N);
        *gems = g;
        break;
    case 10021:
        v = summoncommander(g, d, P, N);
        *gems = g;
        break;
    case 10023: {
        bool refused = true;
        v = personal(cnr, d, &refused);
        if (!refused) *gems = g;
        break;
    }
    case 10081:
        if (!globalallowed(N, d)) break;
        *gems = g;
        // Extra gems go in only when the stock exceeds the cost by more than 50, so that the added
        // roll can still be paid.
        if (kingdom[N].treasury[p] > g + 50) *gems += roll(50);
        // The base lifts a global far above ordinary scores, to the level of the orders for
        // sieges, which are compared through the same aibest.
        v = openroll(100) + GLOBALBASE;
        break;
    case 10082:
    case 10083:
    case 10084:
        if (findench(d, P, N) >= 0 || stc(cnr, s, P, 0) < 0) break;
        *gems = g;
        if (e == 10082) *gems += openrolls(6, 3);
        *target = P;
        v = openroll(100);
        break;
    default:
        if (attackritual(e)) {
            int t = attacktarget(cnr, s, N);
            if (t < 1) break;
            *gems = g;
            *target = t;
            v = openroll(100);
        } else if (strike(e)) {
            *target = striketarget(cnr, s, N);
            *gems = g;
            // Dearer strikes, above ten gems' worth of fatigue, roll on a larger die.
            v = openroll(sp.fatiguecost <= 1000 ? 75 : 125);
        }
        break;
    }
    int stock = kingdom[N].treasury[p];
    // A full treasury makes its own path more attractive: with 250 gems a score of 80 becomes 200,
    // while 100 gems or fewer change nothing. The product is taken in 64 bits before dividing.
    if (v > 0 && stock > RICH) v = int(int64_t(stock) * v / 100);
    dbgprint2("%s evaluating %s %dpts (%d vis)\n", com[cnr].name, sp.name, v, *gems);
    return v;
}

// Each magic commander standing at a laboratory in a castle of the nation gets at most one ritual.
// Commanders are handled in turn and the gems leave the treasury at once, so later ones score
// their spells against what is left.
void ai_castrit(int nation)
{
    forowncoms(nation, [&](int c, int u) {
        int P = unit[u].lnr;
        if (P < 1 || P >= MAXLANDS || !land[P].lab || land[P].castle != nation || !ismagic(c)) return;
        if (!(rnd(100) < CASTCHANCE)) return;
        int best = 0, chosen = -1, gems = 0, target = 0, extra = 0;
        const int16_t *book = spellstuff[nation].spellbook;
        for (int i = 0; i < BOOKLENGTH && book[i] != -1; i++) {
            int s = book[i];
            // Each spell is looked at with a 40 percent chance, so mages sharing one spellbook
            // need not all settle on the same ritual.
            if (!(rnd(100) < SAMPLECHANCE)) continue;
            if (s < 0 || s >= MAXSPELL || ccls(c, s, nullptr) <= 0) continue;
            int g = 0, t = 0, x = 0;
            int v = evallabspell(c, s, &g, &t, &x);
            // Only a strictly better score replaces the choice: worthless spells never beat the
            // initial 0, and on a tie the earlier spell in the book stays.
            if (v > best) best = v, chosen = s, gems = g, target = t, extra = x;
        }
        if (chosen < 0 || aibest[c] >= best) return;
        // The gems are taken only once the order has been accepted; a refused order costs nothing.
        if (!giveorder(c, best, ORD_CAST, chosen, gems, target, extra)) return;
        dbgprint1("%s cast spl %s (good %d  vis %d)\n", com[c].name, spell[chosen].name, best, gems);
        int p = spell[chosen].path[0];
        int16_t &stock = kingdom[nation].treasury[p];
        stock = int16_t(stock - gems);
    });
}
