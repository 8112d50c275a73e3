/*
 * Composes a god's title by drawing random rows of the epithet table until enough of them fit. ge
 * runs the draw: epitetimp weighs a row against a minimum that sinks as tries go by, epitetok
 * tests its conditions through holds, epitetfx marks its groups, and phrase fills in the title
 * word and pronoun. The groups and epithets already used are kept in file-wide arrays that ge
 * clears at its start, so one title must be finished before the next is begun.
 */
#include "world/gods/title.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/base/dbg.h"
#include "core/base/fatal.h"
#include "core/base/rng.h"
#include "core/base/str.h"
#include "core/content/epithets.h"
#include "core/content/fxids.h"
#include "core/content/monster.h"
#include "core/content/spell.h"
#include "core/rules/combat.h"
#include "core/rules/unitfx.h"
#include "core/state/kingdoms.h"
#include "core/state/units.h"

namespace {

constexpr int MAXROWS = 9998;
constexpr int MAXTAKEN = 10;
constexpr int TITLELEN = sizeof(sovrantrec::title);
constexpr int FRONTIMP = 9;      // epithets this weighty go in front
constexpr int GIVEUP = 10000;    // tries before a god is "Ruler of nothing"

bool groupused[EPIGROUPS];
int taken[MAXTAKEN];

const char *const words[2][4] = {{"God", "Lord", "King", "Prince"}, {"Goddess", "Lady", "Queen", "Princess"}};
const char *const eastwords[2][4] = {{"God", "Lord", "Emperor", "Minister"},
                                     {"Goddess", "Lady", "Empress", "Minister"}};

bool eastern(int n) { return n == 5 || n == 34 || n == 55; }

bool female(int u) { return (monster[unit[u].type].mflags & MF_FEMALE) != 0; }

bool hasflag(int u, uint32_t f) { return (monster[unit[u].type].mflags & f) != 0; }

bool flagcond(int u, uint32_t f, int v) { return v == 1 ? hasflag(u, f) : !hasflag(u, f); }

bool allpaths(int c, int first, int last, int v)
{
    for (int p = first; p <= last; p++)
        if (getpathlvl(c, p) < v) return false;
    return true;
}

bool sorcery(int c, int v)
{
    for (int p : {PATH_ASTRAL, PATH_DEATH, PATH_NATURE, PATH_BLOOD})
        if (getpathlvl(c, p) < v) return false;
    return true;
}

bool holds(int n, int c, int u, int kind, int v)
{
    const int8_t *scale = sovrant[unit[u].owner].scale;
    switch (kind) {
    case EPC_SOVRANT: return com[c].sovstr >= v;
    case EPC_MALE: return v == 0 ? female(u) : !female(u);
    case EPC_NATION: return n == v;
    case EPC_GROUP: {
        // Clamped the same way as in epitetfx, so that both reach the same flag for a group number
        // out of range.
        int g = v < 0 ? 0 : v >= EPIGROUPS ? EPIGROUPS - 1 : v;
        if (groupused[g]) return false;
        groupused[g] = true;
        return true;
    }
    case EPC_FEAR: return getunitfx(u, UFX_FEAR, 1) >= v;
    case EPC_AWE: return getunitfx(u, UFX_AWE, 1) >= v;
    case EPC_STRENGTH: return getstr(u) >= v;
    case EPC_UNDEAD: return flagcond(u, MF_UNDEAD, v);
    case EPC_DEMON: return flagcond(u, MF_DEMON, v);
    case EPC_IMMORTAL: return flagcond(u, MF_IMMORTAL, v);
    case EPC_IMMOBILE: return flagcond(u, MF_IMMOBILE, v);
    case EPC_INANIMATE: return flagcond(u, MF_INANIMATE, v);
    case EPC_ELEMENTS: return allpaths(c, PATH_FIRE, PATH_EARTH, v);
    case EPC_SORCERY: return sorcery(c, v);
    case EPC_ALLPATHS: return allpaths(c, PATH_FIRE, PATH_BLOOD, v);
    }
    // These kinds are blocks of consecutive ids, one for each path or scale. A value of 2 in the
    // last block asks for a scale of -2 or lower.
    if (kind >= EPC_PATH && kind <= EPC_PATH + PATH_BLOOD) return getpathlvl(c, kind - EPC_PATH) >= v;
    if (kind >= EPC_SCALEUP && kind < int(EPC_SCALEUP) + NSCALES) return scale[kind - EPC_SCALEUP] >= v;
    if (kind >= EPC_SCALEDOWN && kind < int(EPC_SCALEDOWN) + NSCALES) return scale[kind - EPC_SCALEDOWN] <= -v;
    // Kinds not handled above count as met, so they never bar an epithet.
    return true;
}

// The epithet's text with its title word and pronoun in place.
void phrase(int n, int u, int e, char *out, int size)
{
    char text[TITLELEN];
    strcpyn(text, epithet[e].text, sizeof text);
    int fem = female(u) ? 1 : 0;
    int len = int(strlen(text));
    // A '#' at the start or, failing that, at the end gives way to a random title word: "# of
    // Storms" becomes "Lord of Storms" for a male god when w is 1. The result goes through done
    // because snprintf may not write over its own source.
    if (text[0] == '#' || (len > 0 && text[len - 1] == '#')) {
        int w = rnd(4);
        const char *word = eastern(n) ? eastwords[fem][w] : words[fem][w];
        char done[TITLELEN];
        if (text[0] == '#') snprintf(done, sizeof done, "%s%s", word, text + 1);
        else snprintf(done, sizeof done, "%.*s%s", len - 1, text, word);
        strcpyn(text, done, sizeof text);
    }
    if (text[0] == '!') snprintf(out, size, "%s%s", fem ? "She" : "He", text + 1);
    else strcpyn(out, text, size);
}

}  // namespace

// Sovrant strength 3 with a path at 2 makes 5, and a value of 1 in all paths makes 8. Kinds not
// named here add nothing, so an epithet made of those alone weighs 0 and must wait until the
// minimum in ge has sunk that far.
int epitetimp(int e)
{
    int imp = 0;
    for (int i = 0; i < EPICONDS; i++) {
        int k = epithet[e].kind[i], v = epithet[e].val[i];
        if (k == EPC_SOVRANT || (k >= EPC_PATH && k <= EPC_PATH + PATH_BLOOD)) imp += v;
        else if (k == EPC_ELEMENTS || k == EPC_SORCERY) imp += 4 * v;
        else if (k == EPC_ALLPATHS) imp += 8 * v;
        else if (k == EPC_NATION) imp += 2;
    }
    return imp;
}

int epitetok(int n, int c, int e)
{
    if (c < 0 || c > highestcom || c >= MAXCOMS) fatal("epitetok: bad cnr");
    if (e < 0 || e >= MAXEPITHET) fatal("epitetok: bad epnr");
    int u = com[c].unr;
    if (u < 0 || u > highestunit || u >= MAXUNITS) fatal("epitetok: bad unr");
    if (unit[u].owner < 0 || unit[u].owner >= MAXNATIONS) fatal("epitetok: bad player");
    // ge fills the unused slots with -1, which an e that passed the check above can't equal.
    for (int t : taken)
        if (t == e) return 0;
    for (int i = 0; i < EPICONDS; i++)
        if (!holds(n, c, u, epithet[e].kind[i], epithet[e].val[i])) return 0;
    return 1;
}

void epitetfx(int n, int c, int e)
{
    for (int i = 0; i < EPICONDS; i++)
        if (epithet[e].kind[i] == EPC_GROUP) {
            int v = epithet[e].val[i];
            groupused[v < 0 ? 0 : v >= EPIGROUPS ? EPIGROUPS - 1 : v] = true;
        }
}

int ge(int n, int c)
{
    int u = c >= 0 && c < MAXCOMS ? com[c].unr : -1;
    if (u < 0 || u > highestunit || u >= MAXUNITS) fatal("ge: bad unr");
    if (unit[u].type < 0) fatal("ge: bad mnr");
    int owner = unit[u].owner;
    if (owner < 0 || owner >= MAXNATIONS) fatal("ge: bad player");
    for (bool &g : groupused) g = false;
    for (int &t : taken) t = -1;
    int rows = 0;
    while (rows < MAXEPITHET && epithet[rows].text && strcmp(epithet[rows].text, "end") != 0) rows++;
    if (rows > MAXROWS) fatal("ge: bang");
    char *title = sovrant[owner].title;
    memset(title, 0, TITLELEN);  // the whole record is saved: no bytes of an older title

    int strength = com[c].sovstr;
    int minimp = strength;
    int target = 1;
    // The first draw only decides whether the target is drawn at all; otherwise it stays 1. For
    // strength 5 the second draw gives 5 / 2, 6 / 2 or 7 / 2, so 2 or 3 epithets.
    int first = rnd(3);
    if ((strength + first) / 2 > 0) {
        int second = rnd(3);
        target = (strength + second) / 2;
    }
    int count = 0;
    for (int t = 0;; t++) {
        int e = rnd(rows);
        // The weight is tested before epitetok, which marks groups as it tests: the other way
        // round, epithets too light to be used would block their groups.
        if (rows > 0 && epitetimp(e) >= minimp && epitetok(n, c, e)) {
            epitetfx(n, c, e);
            char text[TITLELEN];
            phrase(n, u, e, text, sizeof text);
            char joined[TITLELEN];
            if (count == 0) strcpyn(joined, text, sizeof joined);
            else if (epitetimp(e) < FRONTIMP) snprintf(joined, sizeof joined, "%s, %s", title, text);
            else snprintf(joined, sizeof joined, "%s, %s", text, title);
            strcpyn(title, joined, TITLELEN);
            if (count < MAXTAKEN) taken[count] = e;
            count++;
            minimp--;
        }
        // The minimum sinks on try 0 and on every eighth after it, besides once for each epithet
        // taken. From strength 6 with nothing taken it reaches 0 at t = 40, and weightless
        // epithets come into play.
        if (t % 8 == 0) {
            minimp--;
            dbgprint("k%d tries%d minimp%d\n", count, t, minimp);
        }
        int tries = t + 1;
        // The target relaxes with time, but never below one epithet: with a target of 4, 3 will do
        // from try 150 and 2 from try 250.
        if (count > 0) {
            if (count >= target) break;
            if (tries >= 150 && count >= std::max(1, target - 1)) break;
            if (tries >= 250 && count >= std::max(1, target - 2)) break;
        }
        if (tries >= GIVEUP) {
            if (count > 0) break;  // a table too small for the target would never end
            strcpyn(title, "Ruler of nothing", TITLELEN);
            return 1;
        }
    }
    return count;
}
